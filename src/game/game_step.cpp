// One 25 ms step of the board: the fixed order of the step, the state machine
// that resolves moves, the waves that let leaves fall, and winning and losing.
#include <cmath>

#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/root.h"
#include "ui/switch.h"

int GameWnd::Update(int ms) {
    time += ms;
    if (field.active) {
        step();
        steppedAt = ieRootWnd::StepSerial();
    }
    return 1;
}

// While the board is on show its explosions animate, and the flames roar
// while a burning leaf under a fire slot is seen.
void GameWnd::StepShown() {
    if (!field.active) return;
    for (Emitter& e : emitters) e.shown();
    if (field.mode != MODE_STRATEGY || field.gameOver) return;
    int slots = field.params.fireSlots < FIELD_FIRE_SLOTS - 1 ? field.params.fireSlots : FIELD_FIRE_SLOTS - 1;
    for (int i = 0; i <= slots; ++i) {
        Leaf* under = field.fireUnder[i];
        if (under && (under->state == LEAF_BURNING || under->state == LEAF_BURNT)) playSound("burfire", true);
    }
}

void GameWnd::step() {
    // The selected leaf keeps pulsing.
    if (Leaf* l = field.at(cursorCellX, cursorCellY))
        if (!l->pulsing()) l->pulse(8, 8, 0);
    popups.step();

    if (std::fabs(field.levelTarget - levelBarShown) > 0.001f)
        levelBarShown += field.levelTarget > levelBarShown ? 0.0005f : -0.0005f;
    if (levelBar) {
        levelBar->SetValue(levelBarShown);
        field.barValue = levelBar->GetValue();
    } else {
        field.barValue = levelBarShown;
    }

    animating = field.anyMoving();
    elapsed += 25;

    // The bar blinks with the flare while it stands in the alarm zone.
    if (field.state == GS_WAIT) {
        if (field.alarm && !frozen) {
            if (alarmCounter < 4) {
                ++alarmCounter;
            } else {
                if (levelBar && levelBar->state == WND_NORMAL) {
                    playSound("alarma", false);
                    flareOn = true;
                    levelBar->state = WND_ACTIVE;
                } else if (levelBar && levelBar->state == WND_ACTIVE) {
                    flareOn = false;
                    levelBar->state = WND_NORMAL;
                }
                alarmCounter = 0;
            }
        }
    } else {
        flareOn = false;
        if (levelBar) levelBar->state = WND_NORMAL;
    }

    if (frozen) stepFreeze();

    for (Emitter& e : emitters) e.step(field.stepCounter);
    field.stepLeaves();

    if (field.bonusLevel && field.state != GS_CLOSE_COLUMNS && field.state != GS_GROUP_REMOVED &&
        !field.levelComplete && !field.hasGroup()) {
        heroEvent(HERO_CHEER, 0);
        field.levelComplete = true;
        field.state = GS_FINAL_CLEAR;
    }

    if (field.mode == MODE_ARCADE) stepArcade();

    // An arcade level ends once the bar is empty and the board is at rest. At
    // rest also means settled between the parts of a move: a player who turns
    // a block the moment the board waits would otherwise keep it from ever
    // being seen waiting here, and the bar would sink below empty for good.
    bool atRest = field.state == GS_WAIT || (field.state == GS_SETTLE && !animating && !field.fallWave);
    if (field.barValue < 0.07f && field.mode == MODE_ARCADE && atRest && !field.bonusLevel && !field.levelComplete)
        winByBar();

    if (!field.moveExists && !field.fallWave && field.state == GS_WAIT && !field.bonusLevel &&
        field.mode == MODE_CLASSIC && !field.gameOver && !field.levelComplete)
        loseGame(GAME_OVER_NO_MOVES);

    if ((field.state == GS_WAIT || field.state == GS_SETTLE) && !field.bonusLevel && !animating && !field.fallWave &&
        !field.burning && field.barValue < 0.07f && field.mode != MODE_ARCADE && !field.levelComplete)
        winByBar();

    if (field.mode == MODE_STRATEGY && !field.levelComplete) stepFire();

    if (scoreText) scoreText->SetTextF(scoreFormat, shownScore);
    if (canleafText) canleafText->SetTextF(canleafFormat, field.moveCount);
    if (levelText) levelText->SetTextF(levelFormat, level + 1);

    if (field.gameOver && shakeOn && field.state == GS_WAIT) dropWave = true;

    stepStateMachine();
    stepWaves();

    if (canleafText) {
        if (field.moveCount > 2 || field.bonusLevel || field.levelComplete || field.gameOver ||
            field.mode != MODE_CLASSIC) {
            canleafText->state = WND_IGNORE;
            canleafCounter = 0;
        } else if (++canleafCounter >= 8) {
            canleafCounter = 0;
            canleafText->state = canleafText->state == WND_IGNORE ? WND_PRESS : WND_IGNORE;
        }
    }

    stepHint();

    targetScore = field.score;
    if (shownScore < targetScore) ++shownScore;
}

// ---------------------------------------------------------------- won and lost

void GameWnd::startSweep() {
    sweepColumn = 0;
    sweepRow = 7;
    sweepStep = 2;
}

void GameWnd::winByBar() {
    field.setLevelTarget(0.07f);
    field.levelComplete = true;
    heroEvent(HERO_CHEER, 0);
    field.state = GS_LEVEL_WON;
    startSweep();
}

void GameWnd::loseGame(GameOverReason why) {
    heroEvent(HERO_DEFEAT, 0);
    field.gameOver = true;
    field.overReason = why;
    field.alarm = false;
    clearField();
    field.state = GS_GAME_OVER_PAUSE;
    sweepColumn = 0;   // counts the pause
}

void GameWnd::stepLevelWon() {
    if (sweepRow < -2 || (field.bonusLevel && heroState() != HERO_CHEER)) {
        hideCursor();
        popups.clear();
        for (Leaf* l : field.owners) {
            l->state = LEAF_IDLE;
            l->onFire = 0;
            l->heat = 0;
            l->kind = LEAF_NONE_KIND;
        }
        field.state = GS_WAIT;
        openScreen(gameScreens().levelComplete);
        return;
    }
    if (field.bonusLevel) return;
    // Every second cell of each row flashes, zig-zagging up from the bottom;
    // the two rows above the field are the pause before the page.
    if (Leaf* l = field.at(sweepColumn, sweepRow)) {
        l->flash = 1;
        l->flashTime = 0;
    }
    sweepColumn += sweepStep;
    if (sweepColumn == FIELD_SIZE) {
        sweepStep = -2;
        --sweepRow;
        sweepColumn = FIELD_SIZE - 1;
    } else if (sweepColumn == -1) {
        sweepStep = 2;
        --sweepRow;
        sweepColumn = 0;
    }
}

// ---------------------------------------------------------------- states

void GameWnd::stepStateMachine() {
    int& st = field.state;
    switch (st) {
    case GS_RESOLVE:
        stepResolve();
        break;
    case GS_UNDO_SWAP:
        if (!animating) {
            field.trySwap(field.secondX, field.secondY);
            swapBackAllowed = false;
            st = GS_SETTLE;
        }
        break;
    case GS_CLOSE_COLUMNS:
        if (!animating) {
            st = GS_WAIT;
            field.closeColumns();
        }
        break;
    case GS_TURN_AGAIN:
        field.turnBlock(field.turnX, field.turnY, field.turnDirection);
        st = GS_SETTLE;
        break;
    case GS_SETTLE:
        if (!field.fallWave && !animating) st = GS_RESOLVE;
        break;
    case GS_SHOW_GAME_OVER:
        st = GS_WAIT;
        hideCursor();
        openScreen(gameScreens().gameOver);
        break;
    case GS_INTRO:
        if (!dropWave) {
            heroSetVisible(1);
            heroEvent(HERO_PAUSE_GO, 0);
            dropWave = true;
            field.waveRow = 7;
            waveColumn = 0;
            st = GS_WAIT;
        }
        break;
    case GS_FINAL_CLEAR:
        stepFinalClear();
        break;
    case GS_GAME_OVER_PAUSE:
        if (++sweepColumn >= 80) st = GS_SHOW_GAME_OVER;
        break;
    case GS_LEVEL_WON:
        stepLevelWon();
        break;
    default:
        break;
    }
}

void GameWnd::stepFinalClear() {
    if (finalClearDelay > 0) {
        --finalClearDelay;
        return;
    }
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* l = field.at(x, y);
            if (!l) continue;
            l->marked = 1;
            field.removeMarked();
            playSound("bonuskillend", false);
            finalClearDelay = 6;
            return;
        }
    field.state = GS_LEVEL_WON;
    field.levelComplete = true;
}

// Comment on the move that just ended, from its cascades and the size of its
// last match.
void GameWnd::comment() {
    int c = field.cascadeCount, m = field.markedCount;
    int t = ((field.rng.next() * 15) >> 15) / 10;
    if (c == 1 && heroState() == HERO_IDLE_LOOP) {
        if (m == 5)
            heroEvent(HERO_SPEAK, 34);
        else if (m >= 6)
            heroEvent(HERO_SPEAK, t == 1 ? 36 : 38);
    } else if (c == 2) {
        heroEvent(HERO_SPEAK, 36);
    } else if (c >= 3) {
        heroEvent(t == 1 ? HERO_JUMP2 : HERO_JUMP1, 0);
    }
}

// After a swap: a tap made meanwhile becomes the selection, unless it was one
// of the swapped cells. Without one the selection stays (a swap that found no
// match leaves it where it was) and the cursor shows it.
void GameWnd::endMoveAtPendingTap() {
    if (pendingTapX != GAME_NO_TAP) {
        int cx = pendingTapX / FIELD_CELL - 1, cy = pendingTapY / FIELD_CELL - 1;
        if ((cx == field.firstX && cy == field.firstY) || (cx == field.secondX && cy == field.secondY)) {
            field.selX = field.selY = FIELD_NO_CELL;
            hideCursor();
        } else {
            setSelection(cx, cy);
        }
    } else if (field.at(field.selX, field.selY)) {
        setSelection(field.selX, field.selY);
    } else {
        hideCursor();
    }
    pendingTapX = pendingTapY = GAME_NO_TAP;
}

void GameWnd::stepResolve() {
    int& st = field.state;
    if (field.swapRunning) {
        if (animating || field.fallWave) return;
        bool found = field.findAndRemoveMatch();
        if (!found && swapBackAllowed) {
            st = GS_UNDO_SWAP;
            setCursor(pendingTapX, pendingTapY);
            return;
        }
        if (found) {
            st = GS_SETTLE;
            field.selX = field.selY = FIELD_NO_CELL;
            setCursor(pendingTapX, pendingTapY);
            swapBackAllowed = false;
            playSound("explode", false);
            heroResetIdle();
            return;
        }
        comment();
        field.markedCount = field.cascadeCount = 0;
        st = GS_WAIT;
        swapBackAllowed = true;
        endMoveAtPendingTap();
        field.swapRunning = false;
        return;
    }
    if (field.outsideMove) {
        if (animating) return;
        if (field.findAndRemoveMatch()) {
            setCursor(pendingTapX, pendingTapY);
            st = GS_SETTLE;
            playSound("explode", false);
            heroResetIdle();
        } else {
            if (pendingTapX != GAME_NO_TAP)
                setSelection(pendingTapX / FIELD_CELL - 1, pendingTapY / FIELD_CELL - 1);
            else {
                field.selX = field.selY = FIELD_NO_CELL;
                hideCursor();
            }
            pendingTapX = pendingTapY = GAME_NO_TAP;
            comment();
            field.outsideMove = false;
            field.cascadeCount = field.markedCount = 0;
            st = GS_WAIT;
        }
        return;
    }
    if (field.turnRunning) {
        if (animating) return;
        bool found = field.findAndRemoveMatch();
        if (turnRepeats == 3) {
            // Four quarter turns: the block is back where it started and the
            // move is over.
            st = GS_WAIT;
            turnRepeats = 0;
            turnMatched = true;
            field.turnRunning = false;
            snappedX = snappedY = GAME_PARKED;
            hideCursor();
        } else if (!found && !turnMatched) {
            st = GS_TURN_AGAIN;
            ++turnRepeats;
        } else if (!found) {
            comment();
            field.markedCount = field.cascadeCount = 0;
            st = GS_WAIT;
            field.turnRunning = false;
            turnRepeats = 0;
            snappedX = snappedY = GAME_PARKED;
            hideCursor();
        } else {
            st = GS_SETTLE;
            turnMatched = true;
            playSound("explode", false);
            heroResetIdle();
            snappedX = snappedY = GAME_PARKED;
            hideCursor();
        }
        return;
    }
    // Nothing left to resolve (a move undone by a level end, say).
    st = GS_WAIT;
}

// ---------------------------------------------------------------- waves

// A wave that ends hands the board back to waiting, except while a removal
// settles or the level is ending (won, finally clearing, game-over pause or
// page due): a game can be lost or won while leaves still fall, and going back
// to waiting then would leave it standing for ever.
bool GameWnd::waveMayEndInWait() const {
    int st = field.state;
    return st != GS_SETTLE && st != GS_SHOW_GAME_OVER && st != GS_GAME_OVER_PAUSE && st != GS_LEVEL_WON &&
           st != GS_FINAL_CLEAR;
}

void GameWnd::stepWaves() {
    int& st = field.state;
    if (dropWave && (!field.bonusLevel || field.stepCounter > 12)) {
        // The level drops in one leaf at a time, row by row from the bottom,
        // in a scattered column order.
        static const int kOrder[FIELD_SIZE] = {0, 2, 6, 7, 1, 5, 3, 4};
        int col = field.bonusLevel ? waveColumn : kOrder[waveColumn];
        Leaf* l = field.at(col, field.waveRow);
        if (l && l->y != l->targetY) l->setMotion(MOTION_FALL);
        if (++waveColumn >= FIELD_SIZE) {
            waveColumn = 0;
            if (--field.waveRow < 0) {
                dropWave = false;
                field.waveRow = 7;
                fireDepth = 0;
                if (waveMayEndInWait()) {
                    field.burning = false;
                    st = GS_WAIT;
                }
            }
        }
    }

    if (field.bonusFallRequested && field.stepCounter > 12) {
        for (Leaf* l : field.grid)
            if (l && l->y != l->targetY && l->motion == MOTION_NONE) l->setMotion(MOTION_FALL);
        field.bonusFallRequested = false;
        if (!field.levelComplete && st != GS_FINAL_CLEAR) st = GS_CLOSE_COLUMNS;
    } else if (field.bonusLevel) {
        ++field.stepCounter;
    }

    if (field.fallWave && waveStep > 2 && field.stepCounter > 12) {
        for (int x = 0; x < FIELD_SIZE; ++x) {
            Leaf* l = field.at(x, field.waveRow);
            if (l && l->y != l->targetY) l->setMotion(MOTION_FALL);
        }
        waveStep = 0;
        if (--field.waveRow < 0) {
            field.fallWave = false;
            field.waveRow = 7;
            fireDepth = 0;
            if (!field.levelComplete) field.countMoves();
            if (waveMayEndInWait()) {
                st = GS_WAIT;
                field.burning = false;
            }
        }
    } else {
        ++waveStep;
        ++field.stepCounter;
    }
}
