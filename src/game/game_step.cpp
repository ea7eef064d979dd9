// One 25 ms step of the board: the fixed order of the step, the state machine
// that resolves moves, the waves that let leaves fall, and winning and losing.
#include <cmath>

#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/root.h"
#include "ui/switch.h"

int GameWnd::Update(int ms) {
    time += ms;
    if (active) {
        step();
        steppedAt = ieRootWnd::StepSerial();
    }
    return 1;
}

// While the board is on show its explosions animate, and the flames roar
// while a burning leaf under a fire slot is seen.
void GameWnd::StepShown() {
    if (!active) return;
    for (Emitter& e : emitters) e.shown();
    if (mode != MODE_STRATEGY || gameOver) return;
    int slots = params.fireSlots < FIELD_FIRE_SLOTS - 1 ? params.fireSlots : FIELD_FIRE_SLOTS - 1;
    for (int i = 0; i <= slots; ++i) {
        Leaf* under = fireUnder[i];
        if (under && (under->state == LEAF_BURNING || under->state == LEAF_BURNT)) playSound("burfire", true);
    }
}

void GameWnd::step() {
    // The selected leaf keeps pulsing.
    if (Leaf* l = at(cursorCellX, cursorCellY))
        if (!l->pulsing()) l->pulse(8, 8, 0);
    popups.step();

    if (std::fabs(levelTarget - levelBarShown) > 0.001f)
        levelBarShown += levelTarget > levelBarShown ? 0.0005f : -0.0005f;
    if (levelBar) {
        levelBar->SetValue(levelBarShown);
        barValue = levelBar->GetValue();
    } else {
        barValue = levelBarShown;
    }

    animating = anyMoving();
    elapsed += 25;

    // The bar blinks with the flare while it stands in the alarm zone.
    if (GameField::state == GS_WAIT) {
        if (alarm && !frozen) {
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

    for (Emitter& e : emitters) e.step(stepCounter);
    stepLeaves();

    if (bonusLevel && GameField::state != GS_CLOSE_COLUMNS && GameField::state != GS_GROUP_REMOVED &&
        !levelComplete && !hasGroup()) {
        heroEvent(HERO_CHEER, 0);
        levelComplete = true;
        GameField::state = GS_FINAL_CLEAR;
    }

    if (mode == MODE_ARCADE) stepArcade();

    // An arcade level ends once the bar is empty and the board is at rest. At
    // rest also means settled between the parts of a move: a player who turns
    // a block the moment the board waits would otherwise keep it from ever
    // being seen waiting here, and the bar would sink below empty for good.
    bool atRest = GameField::state == GS_WAIT || (GameField::state == GS_SETTLE && !animating && !fallWave);
    if (barValue < 0.07f && mode == MODE_ARCADE && atRest && !bonusLevel && !levelComplete) winByBar();

    if (!moveExists && !fallWave && GameField::state == GS_WAIT && !bonusLevel && mode == MODE_CLASSIC && !gameOver &&
        !levelComplete)
        loseGame();

    if ((GameField::state == GS_WAIT || GameField::state == GS_SETTLE) && !bonusLevel && !animating && !fallWave &&
        !burning && barValue < 0.07f && mode != MODE_ARCADE && !levelComplete)
        winByBar();

    if (mode == MODE_STRATEGY && !levelComplete) stepFire();

    if (scoreText) scoreText->SetTextF(scoreFormat, shownScore);
    if (canleafText) canleafText->SetTextF(canleafFormat, moveCount);

    if (gameOver && shakeOn && GameField::state == GS_WAIT) dropWave = true;

    stepStateMachine();
    stepWaves();

    if (canleafText) {
        if (moveCount > 2 || bonusLevel || levelComplete || gameOver || mode != MODE_CLASSIC) {
            canleafText->state = WND_IGNORE;
            canleafCounter = 0;
        } else if (++canleafCounter >= 8) {
            canleafCounter = 0;
            canleafText->state = canleafText->state == WND_IGNORE ? WND_PRESS : WND_IGNORE;
        }
    }

    stepHint();

    targetScore = score;
    if (shownScore < targetScore) ++shownScore;
}

// ---------------------------------------------------------------- won and lost

void GameWnd::startSweep() {
    sweepColumn = 0;
    sweepRow = 7;
    sweepStep = 2;
}

void GameWnd::winByBar() {
    setLevelTarget(0.07f);
    levelComplete = true;
    heroEvent(HERO_CHEER, 0);
    GameField::state = GS_LEVEL_WON;
    startSweep();
}

void GameWnd::loseGame() {
    heroEvent(HERO_DEFEAT, 0);
    gameOver = true;
    alarm = false;
    clearField();
    GameField::state = GS_GAME_OVER_PAUSE;
    sweepColumn = 0;   // counts the pause
}

void GameWnd::stepLevelWon() {
    if (sweepRow < -2 || (bonusLevel && heroState() != HERO_CHEER)) {
        hideCursor();
        popups.clear();
        for (Leaf* l : owners) {
            l->setState(LEAF_IDLE);
            l->onFire = 0;
            l->heat = 0;
            l->kind = LEAF_NONE_KIND;
        }
        GameField::state = GS_WAIT;
        openScreen(gameScreens().levelComplete);
        return;
    }
    if (bonusLevel) return;
    // Every second cell of each row flashes, zig-zagging up from the bottom;
    // the two rows above the field are the pause before the page.
    if (Leaf* l = at(sweepColumn, sweepRow)) {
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
    int& st = GameField::state;
    switch (st) {
    case GS_RESOLVE:
        stepResolve();
        break;
    case GS_UNDO_SWAP:
        if (!animating) {
            trySwap(secondX, secondY);
            swapBackAllowed = false;
            st = GS_SETTLE;
        }
        break;
    case GS_CLOSE_COLUMNS:
        if (!animating) {
            st = GS_WAIT;
            closeColumns();
        }
        break;
    case GS_TURN_AGAIN:
        turnBlock(turnX, turnY, turnDirection);
        st = GS_SETTLE;
        break;
    case GS_SETTLE:
        if (!fallWave && !animating) st = GS_RESOLVE;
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
            waveRow = 7;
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
            Leaf* l = at(x, y);
            if (!l) continue;
            l->marked = 1;
            removeMarked();
            playSound("bonuskillend", false);
            finalClearDelay = 6;
            return;
        }
    GameField::state = GS_LEVEL_WON;
    levelComplete = true;
}

// Comment on the move that just ended, from its cascades and the size of its
// last match.
void GameWnd::comment() {
    int c = cascadeCount, m = markedCount;
    int t = ((rng.next() * 15) >> 15) / 10;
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
        if ((cx == firstX && cy == firstY) || (cx == secondX && cy == secondY)) {
            selX = selY = FIELD_NO_CELL;
            hideCursor();
        } else {
            setSelection(cx, cy);
        }
    } else if (at(selX, selY)) {
        setSelection(selX, selY);
    } else {
        hideCursor();
    }
    pendingTapX = pendingTapY = GAME_NO_TAP;
}

void GameWnd::stepResolve() {
    int& st = GameField::state;
    if (swapRunning) {
        if (animating || fallWave) return;
        bool found = findAndRemoveMatch();
        if (!found && swapBackAllowed) {
            st = GS_UNDO_SWAP;
            setCursor(pendingTapX, pendingTapY);
            return;
        }
        if (found) {
            st = GS_SETTLE;
            selX = selY = FIELD_NO_CELL;
            setCursor(pendingTapX, pendingTapY);
            swapBackAllowed = false;
            playSound("explode", false);
            heroResetIdle();
            return;
        }
        comment();
        markedCount = cascadeCount = 0;
        st = GS_WAIT;
        swapBackAllowed = true;
        endMoveAtPendingTap();
        swapRunning = false;
        return;
    }
    if (outsideMove) {
        if (animating) return;
        if (findAndRemoveMatch()) {
            setCursor(pendingTapX, pendingTapY);
            st = GS_SETTLE;
            playSound("explode", false);
            heroResetIdle();
        } else {
            if (pendingTapX != GAME_NO_TAP)
                setSelection(pendingTapX / FIELD_CELL - 1, pendingTapY / FIELD_CELL - 1);
            else {
                selX = selY = FIELD_NO_CELL;
                hideCursor();
            }
            pendingTapX = pendingTapY = GAME_NO_TAP;
            comment();
            outsideMove = false;
            cascadeCount = markedCount = 0;
            st = GS_WAIT;
        }
        return;
    }
    if (turnRunning) {
        if (animating) return;
        bool found = findAndRemoveMatch();
        if (turnRepeats == 3) {
            // Four quarter turns: the block is back where it started and the
            // move is over.
            st = GS_WAIT;
            turnRepeats = 0;
            turnMatched = true;
            turnRunning = false;
            snappedX = snappedY = GAME_PARKED;
            hideCursor();
        } else if (!found && !turnMatched) {
            st = GS_TURN_AGAIN;
            ++turnRepeats;
        } else if (!found) {
            comment();
            markedCount = cascadeCount = 0;
            st = GS_WAIT;
            turnRunning = false;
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
    int st = GameField::state;
    return st != GS_SETTLE && st != GS_SHOW_GAME_OVER && st != GS_GAME_OVER_PAUSE && st != GS_LEVEL_WON &&
           st != GS_FINAL_CLEAR;
}

void GameWnd::stepWaves() {
    int& st = GameField::state;
    if (dropWave && (!bonusLevel || stepCounter > 12)) {
        // The level drops in one leaf at a time, row by row from the bottom,
        // in a scattered column order.
        static const int kOrder[FIELD_SIZE] = {0, 2, 6, 7, 1, 5, 3, 4};
        int col = bonusLevel ? waveColumn : kOrder[waveColumn];
        Leaf* l = at(col, waveRow);
        if (l && l->y != l->targetY) l->setMotion(MOTION_FALL);
        if (++waveColumn >= FIELD_SIZE) {
            waveColumn = 0;
            if (--waveRow < 0) {
                dropWave = false;
                waveRow = 7;
                fireDepth = 0;
                if (waveMayEndInWait()) {
                    burning = false;
                    st = GS_WAIT;
                }
            }
        }
    }

    if (bonusFallRequested && stepCounter > 12) {
        for (Leaf* l : grid)
            if (l && l->y != l->targetY && l->motion == MOTION_NONE) l->setMotion(MOTION_FALL);
        bonusFallRequested = false;
        if (!levelComplete && st != GS_FINAL_CLEAR) st = GS_CLOSE_COLUMNS;
    } else if (bonusLevel) {
        ++stepCounter;
    }

    if (fallWave && waveStep > 2 && stepCounter > 12) {
        for (int x = 0; x < FIELD_SIZE; ++x) {
            Leaf* l = at(x, waveRow);
            if (l && l->y != l->targetY) l->setMotion(MOTION_FALL);
        }
        waveStep = 0;
        if (--waveRow < 0) {
            fallWave = false;
            waveRow = 7;
            fireDepth = 0;
            if (!levelComplete) countMoves();
            if (waveMayEndInWait()) {
                st = GS_WAIT;
                burning = false;
            }
        }
    } else {
        ++waveStep;
        ++stepCounter;
    }
}
