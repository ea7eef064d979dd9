// The rules of the timed modes that run inside the board's step: the arcade
// bar that rises with time, the freeze that stops it, the fire leaves of
// strategy mode, and the hint.
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/switch.h"

// ---------------------------------------------------------------- arcade

void GameWnd::stepArcade() {
    if (frozen || GameField::state != GS_WAIT || bonusLevel || barStopped) return;
    bool late = level >= 8;
    // In the alarm zone the target alternates between rising and a small
    // pull back, which slows the bar down near the top.
    if (!alarm)
        setLevelTarget(levelTarget + (late ? 0.0012f : 0.0006f));
    else
        setLevelTarget(levelTarget - barValue * (late ? 0.0005f : 0.000075f));
    if (barValue == 1.0f && !gameOver) loseGame();
}

void GameWnd::stepFreeze() {
    if (frozenSteps == 0) {
        frozen = false;
        freezeBarValue = 1.0f;
        if (freezeBar) freezeBar->SetValue(1.0f);
        playSound("freezeend", false);
    }
    --frozenSteps;
    if (barValue - 0.02f < freezeBarValue) {
        freezeBarValue -= 0.03f;
        if (freezeBar) freezeBar->SetValue(freezeBarValue);
    }
    if (freezeBar) {
        snow.originX = freezeBar->x + 3;
        snow.originY = freezeBar->y + barFill(freezeBar) - 17;
    }
    snow.step(rng);
}

// ---------------------------------------------------------------- strategy

void GameWnd::stepFire() {
    int& st = GameField::state;
    int slots = params.fireSlots < FIELD_FIRE_SLOTS - 1 ? params.fireSlots : FIELD_FIRE_SLOTS - 1;

    // A leaf cools down once no fire leaf stands on it any more.
    if (st == GS_WAIT && !fallWave) {
        for (int x = 0; x < FIELD_SIZE; ++x)
            for (int y = 0; y < FIELD_SIZE; ++y) {
                Leaf* l = at(x, y);
                if (!l || l->heat <= 0 || l->onFire) continue;
                Leaf* above = at(x, y - 1);
                if (above && above->onFire) continue;
                l->heat = 0;
                l->setState(LEAF_IDLE);
            }
    }

    if (fireCount == 0 && !bonusLevel && !gameOver && !movesLeft()) loseGame();

    for (int i = 0; i <= slots; ++i) {
        fireUnder[i] = nullptr;
        Leaf* f = fireLeaf[i];
        if (!f) continue;
        int cx = (int)f->x / FIELD_CELL, cy = (int)f->y / FIELD_CELL;
        if (cy + 1 > fireDepth) fireDepth = cy + 1;
        if (cy == FIELD_SIZE - 1) {
            if (st == GS_WAIT && !fallWave && !gameOver) {
                loseGame();
                break;
            }
        } else if (f->heat == 0) {
            fireUnder[i] = at(cx, cy + 1);
        }
    }

    if (fireTimerRestart) {
        fireMark = elapsed;
        fireTimerRestart = false;
    }
    fireDue = elapsed >= fireMark + 6000 && fireCount < params.fireSlots;

    if (burning || gameOver) return;
    for (int i = 0; i <= slots; ++i) {
        if (st != GS_WAIT || fallWave || animating || turnRunning) continue;
        Leaf* b = fireUnder[i];
        if (!b || b->heat >= 300) continue;
        ++b->heat;
        if (b->heat == 60) b->setState(LEAF_HINT);
        if (b->heat == 100) b->setState(LEAF_HOT);
        if (b->heat == 150) b->setState(LEAF_BURNING);
        if (b->heat == 277) {
            burning = true;
            playSound("fire", false);
            b->setState(LEAF_BURNT);
            b->bonus = BONUS_NONE;
            b->bonusImage = nullptr;
            return;
        }
    }
}

// ---------------------------------------------------------------- hint

void GameWnd::stepHint() {
    if (hintShown) {
        if (++hintSteps >= 80) hideHint();
        return;
    }
    ++idleSteps;
    if (idleSteps >= hintThreshold && moveExists && !levelComplete && !gameOver && !bonusLevel &&
        GameField::state == GS_WAIT) {
        idleSteps = 0;
        hintShown = true;
        hintSteps = 0;
        for (Leaf* h : hint)
            if (h && h->state == LEAF_IDLE) h->setState(LEAF_HINT);
    }
}
