// The player's input on the board: stylus movement (hover over the menu
// button, flashing leaves, the block cursor), taps and the second button
// (moves), Escape and the menu button, key 9 (the hero's repertoire) and
// typed words (the game's own cheats).
#include <cstdlib>

#include "chars/hero.h"
#include "host/host.h"
#include "game/game_wnd.h"

namespace {
int (*g_wordTest)(const char*) = nullptr;

bool insideEdges(const ieWnd* w, int px, int py) {
    return px >= w->x && px <= w->x + std::abs(w->xs) && py >= w->y && py <= w->y + std::abs(w->ys);
}

bool rotationAt(Leaf* l, int cx, int cy) {
    return l && l->bonus == BONUS_ROTATE && cx >= 1 && cx <= 6 && cy >= 1 && cy <= 6;
}
}  // namespace

void gameSetWordTest(int (*test)(const char* word)) { g_wordTest = test; }

bool GameWnd::tapOnField() const {
    int cx, cy;
    return fieldCellAt(stylusX, stylusY, &cx, &cy);
}

int GameWnd::Stylus(int flags, int32_t point) {
    stylusX = wndPointX(point);
    stylusY = wndPointY(point);

    if (menuButton) {
        if (insideEdges(menuButton, stylusX, stylusY)) {
            if (!menuHover) {
                menuHover = true;
                heroEvent(HERO_SPEAK, 26);
                playSound("ButtonActive", false);
            }
            if (menuButton->state != WND_PRESS) menuButton->state = WND_ACTIVE;
        } else {
            menuHover = false;
            if (menuButton->state == WND_ACTIVE) menuButton->state = WND_NORMAL;
        }
    }

    if ((flags & HOST_BUTTON_LEFT) && dragArmed) dragTo(stylusX, stylusY);

    int cx, cy;
    if (!fieldCellAt(stylusX, stylusY, &cx, &cy)) return 0;
    snappedX = (cx + 1) * FIELD_CELL;
    snappedY = (cy + 1) * FIELD_CELL;
    if (field.scheme == SCHEME_SWAP || field.bonusLevel) {
        Leaf* l = field.at(cx, cy);
        if (l && (cx != lastFlashX || cy != lastFlashY) && !l->flash) {
            l->flash = 1;
            l->flashTime = 0;
            l->pulse(8, 8, 0);
            lastFlashX = cx;
            lastFlashY = cy;
        }
    } else {
        int bx, by;
        fieldBlockAt(stylusX, stylusY, &bx, &by);
        setCursor((bx + 2) * FIELD_CELL, (by + 2) * FIELD_CELL);
        if (bx != lastFlashX || by != lastFlashY) {
            if (Leaf* l = field.at(bx, by)) {
                l->flash = 1;
                l->flashTime = 0;
            }
            lastFlashX = bx;
            lastFlashY = by;
        }
    }
    return 0;
}

int GameWnd::KeyDown(int key, int data) {
    (void)data;
    heroResetIdle();
    if (key == VK_STYLUS) dragArmed = false;  // every press starts afresh; a missed release leaves nothing armed
    int& st = field.state;
    if (key == VK_STYLUS && menuButton && menuButton->state == WND_ACTIVE && !field.gameOver) {
        menuButton->state = WND_PRESS;
        playSound("ButtonPress", false);
        return 1;
    }
    if (key == VK_ESCAPE) {
        if (!field.gameOver) openScreen(gameScreens().gameMenu);
        return 1;
    }
    // The hint on demand: its key, or a tap on the count of moves it hints at.
    if (key == GAME_KEY_HINT || (key == VK_STYLUS && canleafText && insideEdges(canleafText, stylusX, stylusY))) {
        showHint();
        return 1;
    }
    if (key != VK_STYLUS && key != VK_STYLUS2 && key != VK_TAB) return 0;
    if (!tapOnField()) return 0;
    int cx, cy;
    fieldCellAt(stylusX, stylusY, &cx, &cy);

    if (key == VK_TAB) {
        static const int kPreview[10] = {HERO_SPEAK, HERO_JUMP1, HERO_IDLE_LATER, HERO_PAUSE_GO, HERO_DEFEAT,
                                          HERO_FIDGET, HERO_CHEER, HERO_JUMP2, HERO_STRETCH, HERO_TOP};
        heroEvent(kPreview[heroPreview], 0);
        heroPreview = (heroPreview + 1) % 10;
        return 1;
    }

    if (key == VK_STYLUS && field.bonusLevel) {
        if (!field.levelComplete && st != GS_CLOSE_COLUMNS && !field.anyMoving() && field.removeGroup(cx, cy)) {
            st = GS_GROUP_REMOVED;
            field.stepCounter = 0;
            field.anchorX = field.anchorY = 0;
            field.markedCount = 0;
        }
        return 1;
    }
    if (key == VK_STYLUS && field.scheme == SCHEME_SWAP && field.swapRunning) {
        pendingTapX = snappedX;
        pendingTapY = snappedY;
        setCursor(pendingTapX, pendingTapY);
        playSound("click", false);
        return 1;
    }

    bool busy = movesBlocked();
    if (key == VK_STYLUS) {
        if (busy) return 1;
        if (field.scheme == SCHEME_SWAP) {
            swapTap(cx, cy);
            // A press that leaves its leaf selected may go on as a drag to a
            // neighbour.
            dragArmed = field.selX == cx && field.selY == cy && !field.swapRunning && st == GS_WAIT;
            dragCellX = cx, dragCellY = cy;
            dragFromX = stylusX, dragFromY = stylusY;
            return 1;
        }
    }
    if (field.scheme == SCHEME_TURN) {
        if (busy || field.bonusLevel) return 1;
        int bx, by;
        fieldBlockAt(stylusX, stylusY, &bx, &by);
        if (!field.at(bx, by) || !field.at(bx + 1, by) || !field.at(bx, by + 1) || !field.at(bx + 1, by + 1)) return 1;
        // Every turn starts afresh: four quarter turns at most until a match.
        field.turnRunning = true;
        turnMatched = false;
        turnRepeats = 0;
        if (field.turnBlock(bx, by, key == VK_STYLUS ? 0 : 1) < 0)
            field.turnRunning = false;
        else
            st = GS_RESOLVE;
        return 1;
    }
    // The second button in the swap scheme selects, and turns a rotation
    // bonus clockwise.
    if (st == GS_WAIT && !field.levelComplete && !field.bonusLevel) {
        playSound("click", false);
        setSelection(cx, cy);
        Leaf* l = field.at(cx, cy);
        if (rotationAt(l, cx, cy) && !dropWave && !field.turnRunning) fireBonus(cx, cy, BONUS_ROTATE, 1);
    }
    return 1;
}

// Nothing starts a move while leaves move, a level ends or the board is not
// waiting for one.
bool GameWnd::movesBlocked() const {
    return dropWave || field.turnRunning || field.levelComplete || field.swapRunning || field.burning ||
           field.state != GS_WAIT;
}

// A tap on a leaf in the swap scheme: select it, or swap it with the selected
// neighbour.
void GameWnd::swapTap(int cx, int cy) {
    if (movesBlocked()) return;
    Leaf* l = field.at(cx, cy);
    if (!l) return;
    int r = field.trySwap(cx, cy);
    if (r == 0) {
        playSound("click", false);
        setSelection(cx, cy);
        pendingTapX = pendingTapY = GAME_NO_TAP;
        if (rotationAt(l, cx, cy)) fireBonus(cx, cy, BONUS_ROTATE, 0);
    } else if (r == 1) {
        pendingTapX = pendingTapY = GAME_NO_TAP;
        field.state = GS_RESOLVE;
    }
}

// The held stylus at (px, py): once it has gone far enough from the pressed
// leaf, mostly along one axis, the neighbour that way is tapped, which swaps
// the two exactly as two taps would. One drag makes one swap at most.
void GameWnd::dragTo(int px, int py) {
    int dx = px - dragFromX, dy = py - dragFromY;
    int ax = std::abs(dx), ay = std::abs(dy);
    if ((ax > ay ? ax : ay) <= GAME_DRAG_START) return;
    int nx = dragCellX, ny = dragCellY;
    if (ax >= GAME_DRAG_AXIS_RATIO * ay) nx += dx > 0 ? 1 : -1;
    else if (ay >= GAME_DRAG_AXIS_RATIO * ax) ny += dy > 0 ? 1 : -1;
    else return;  // diagonal so far: wait for the way to become clear
    dragArmed = false;
    if (nx < 0 || nx >= FIELD_SIZE || ny < 0 || ny >= FIELD_SIZE) return;
    if (field.selX != dragCellX || field.selY != dragCellY) return;
    swapTap(nx, ny);
}

int GameWnd::KeyUp(int key, int data) {
    if (key == VK_STYLUS) dragArmed = false;
    if (key != VK_STYLUS || field.gameOver) return 0;
    if (menuButton) {
        bool pressed = menuButton->state == WND_ACTIVE || menuButton->state == WND_PRESS;
        if (pressed && !field.levelComplete && insideEdges(menuButton, wndPointX(data), wndPointY(data)))
            openScreen(gameScreens().gameMenu);
        if (!field.levelComplete) menuButton->state = WND_NORMAL;
    }
    return 1;
}

int GameWnd::Char(int, int) {
    if (!g_wordTest || !field.active) return 0;
    int& st = field.state;
    if (g_wordTest("zqloseit")) {
        loseGame(GAME_OVER_UNSAID);
    } else if (g_wordTest("zqskip")) {
        field.levelComplete = true;
        heroEvent(HERO_CHEER, 0);
        st = GS_LEVEL_WON;
        startSweep();
    } else if (g_wordTest("chswfyupsl")) {
        field.params.maxBonus = BONUS_CHAIN;
    } else if (g_wordTest("zqbonlvl")) {
        field.bonusLevel = true;
    } else if (g_wordTest("zqhold")) {
        field.barStopped = true;
    } else if (g_wordTest("zqBOM")) {
        field.bonusDrawn[BONUS_TNT] = 0;
        firstBonusPlaced = false;
        field.params.maxBonus = BONUS_TNT;
        field.barStopped = true;
    } else {
        return 0;
    }
    return 1;
}
