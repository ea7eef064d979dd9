// The rules of the timed modes that run inside the board's step: the arcade
// bar that rises with time, the freeze that stops it, the fire leaves of
// strategy mode, and the hint.
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/switch.h"

// ---------------------------------------------------------------- arcade

void GameWnd::stepArcade() {
    // The bar only moves while the board waits for a move and no freeze, bonus level or stopped
    // bar holds it; it changes levelTarget, which step() eases the shown bar toward.
    if (frozen || field.state != GS_WAIT || field.bonusLevel || field.barStopped) return;
    // level counts from 0, so from the ninth shown level on the bar rises twice as fast: 0.0012
    // per step instead of 0.0006, about 0.048 per second at 25 ms steps.
    bool late = level >= 8;
    // In the alarm zone the target alternates between rising and a small
    // pull back, which slows the bar down near the top.
    if (!field.alarm)
        field.setLevelTarget(field.levelTarget + (late ? 0.0012f : 0.0006f));
    else
        field.setLevelTarget(field.levelTarget - field.barValue * (late ? 0.0005f : 0.000075f));
    // The test is for exactly 1.0, the value step() reads back from the level bar; the gameOver
    // check keeps the loss from firing a second time.
    if (field.barValue == 1.0f && !field.gameOver) loseGame(GAME_OVER_BAR);
}

// Runs only while frozen; the call that finds frozenSteps at 0 ends the freeze, and the decrement
// below then takes the count to -1.
void GameWnd::stepFreeze() {
    if (frozenSteps == 0) {
        frozen = false;
        freezeBarValue = 1.0f;
        if (freezeBar) freezeBar->SetValue(1.0f);
        playSound("freezeend", false);
    }
    --frozenSteps;
    // The freeze bar drains 0.03 per step only while above the level bar less 0.02, so it sinks to
    // meet the level bar and stays; e.g. bar 0.5, freeze 1.0: 0.48 < 1.0, so freeze drops to 0.97.
    if (field.barValue - 0.02f < freezeBarValue) {
        freezeBarValue -= 0.03f;
        if (freezeBar) freezeBar->SetValue(freezeBarValue);
    }
    // The snow follows the freeze bar: 3 pixels in from its left edge and 17 above the point
    // barFill gives.
    if (freezeBar) {
        snow.originX = freezeBar->x + 3;
        snow.originY = freezeBar->y + barFill(freezeBar) - 17;
    }
    // The snow draws from the board's own generator, so a freeze advances the sequence the board
    // uses.
    snow.step(field.rng);
}

// ---------------------------------------------------------------- strategy

void GameWnd::stepFire() {
    int& st = field.state;
    // slots is the highest slot index the loops visit (i <= slots), capped at FIELD_FIRE_SLOTS -
    // 1; e.g. fireSlots 3 visits slots 0 to 3.
    int slots = field.params.fireSlots < FIELD_FIRE_SLOTS - 1 ? field.params.fireSlots : FIELD_FIRE_SLOTS - 1;

    // A leaf cools down once no fire leaf stands on it any more.
    if (st == GS_WAIT && !field.fallWave) {
        for (int x = 0; x < FIELD_SIZE; ++x)
            for (int y = 0; y < FIELD_SIZE; ++y) {
                Leaf* l = field.at(x, y);
                if (!l || l->heat <= 0 || l->onFire) continue;
                // The fire leaf that heats a leaf stands one row above it; with none there the
                // leaf's heat goes back to 0 and it idles.
                Leaf* above = field.at(x, y - 1);
                if (above && above->onFire) continue;
                l->heat = 0;
                l->state = LEAF_IDLE;
            }
    }

    // Strategy mode is also lost when no fire leaf is on the board and no move remains.
    if (field.fireCount == 0 && !field.bonusLevel && !field.gameOver && !field.movesLeft()) loseGame(GAME_OVER_NO_MOVES);

    for (int i = 0; i <= slots; ++i) {
        field.fireUnder[i] = nullptr;
        Leaf* f = field.fireLeaf[i];
        if (!f) continue;
        // Leaf positions are pixels; a fire leaf at y = 3 * FIELD_CELL is in row 3.
        int cx = (int)f->x / FIELD_CELL, cy = (int)f->y / FIELD_CELL;
        // fireDepth keeps the deepest row a fire leaf reached, plus one; stepWaves resets it when
        // a wave ends.
        if (cy + 1 > fireDepth) fireDepth = cy + 1;
        // A fire leaf on the bottom row loses the game, but only once the board waits with no fall
        // wave.
        if (cy == FIELD_SIZE - 1) {
            if (st == GS_WAIT && !field.fallWave && !field.gameOver) {
                loseGame(GAME_OVER_FIRE);
                break;
            }
        } else if (f->heat == 0) {
            // Only a fire leaf with no heat of its own heats the leaf below it; the loop below
            // reads fireUnder.
            field.fireUnder[i] = field.at(cx, cy + 1);
        }
    }

    if (field.fireTimerRestart) {
        fireMark = elapsed;
        field.fireTimerRestart = false;
    }
    // A new fire leaf is due 6000 ms after the mark, 240 steps since elapsed grows 25 per step,
    // and only while fewer than fireSlots are on the board.
    field.fireDue = elapsed >= fireMark + 6000 && field.fireCount < field.params.fireSlots;

    if (field.burning || field.gameOver) return;
    for (int i = 0; i <= slots; ++i) {
        // Heat rises one per step only at rest: waiting, no fall wave, no leaf moving, no turn
        // running.
        if (st != GS_WAIT || field.fallWave || animating || field.turnRunning) continue;
        Leaf* b = field.fireUnder[i];
        if (!b || b->heat >= 300) continue;
        ++b->heat;
        // The looks change at fixed heats: 60 steps (1.5 s), 100 and 150.
        if (b->heat == 60) b->state = LEAF_HINT;
        if (b->heat == 100) b->state = LEAF_HOT;
        if (b->heat == 150) b->state = LEAF_BURNING;
        // At 277 the leaf burns out; burning stops all heating until a wave ends in waiting and
        // clears it, and the return keeps a second leaf from burning in the same step.
        if (b->heat == 277) {
            field.burning = true;
            playSound("fire", false);
            b->state = LEAF_BURNT;
            b->bonus = BONUS_NONE;
            return;
        }
    }
}

// ---------------------------------------------------------------- hint

void GameWnd::stepHint() {
    if (field.hintShown) {
        // A shown hint stays 80 steps, 2 seconds, then goes.
        if (++hintSteps >= 80) field.hideHint();
        return;
    }
    ++field.idleSteps;
    // hintThreshold is set per mode in startLevel: 300 steps in arcade and strategy, 900 in
    // classic.
    if (field.idleSteps >= hintThreshold) showHint();
}

void GameWnd::showHint() {
    // The hint key in KeyDown calls this too; idleSteps is reset only when a hint is actually
    // shown, so a refused call from stepHint is tried again each step.
    if (field.hintShown || !field.moveExists || field.levelComplete || field.gameOver || field.bonusLevel ||
        field.state != GS_WAIT)
        return;
    field.idleSteps = 0;
    field.hintShown = true;
    hintSteps = 0;
    // Only hint leaves that are idle change look; a leaf hot or burning keeps its state.
    for (Leaf* h : field.hint)
        if (h && h->state == LEAF_IDLE) h->state = LEAF_HINT;
}
