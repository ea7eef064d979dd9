// The board cursor for keys and pads: see board_keys.h.
#include "app/app.h"
#include "app/board_keys.h"

#include "game/field.h"
#include "game/game_wnd.h"
#include "host/host.h"
#include "ui/wnd.h"

namespace {
bool placed;             // the cursor has a point on the field
int pointX, pointY;      // where the last key event put the stylus
int held[2];             // tap keys whose press reached the board (Enter, Space)

bool boardOnTop() {
    ieWnd* root = appGetRoot();
    return root && gameBoard && root->SelectedChild() == gameBoard;
}

// The stylus points the cursor stops at: cell centres, or block corners in the
// turn scheme (the corner between the block's four cells).
bool turnScheme() { return gameBoard->field.scheme == SCHEME_TURN && !gameBoard->field.bonusLevel; }

void pointOfCell(int cx, int cy, int* px, int* py) {
    if (turnScheme()) {
        *px = FIELD_EDGE + FIELD_CELL * (cx + 1);
        *py = FIELD_EDGE + FIELD_CELL * (cy + 1);
    } else {
        *px = FIELD_EDGE + FIELD_CELL * cx + FIELD_CELL / 2;
        *py = FIELD_EDGE + FIELD_CELL * cy + FIELD_CELL / 2;
    }
}

// The cell (or block) under a stylus point.
void cellOfPoint(int px, int py, int* cx, int* cy) {
    if (turnScheme()) {
        fieldBlockAt(px, py, cx, cy);
    } else if (!fieldCellAt(px, py, cx, cy)) {
        *cx = *cy = 3;
    }
}

// Where the cursor is, framed on the board for the player to see.
void showFrame() {
    int cx, cy;
    cellOfPoint(pointX, pointY, &cx, &cy);
    gameBoard->showKeyFrame(cx, cy);
}

void stylusTo(int px, int py) {
    pointX = px, pointY = py;
    placed = true;
    appEvent(HOST_MSG_MOUSEMOVE, 0, wndPackPoint(px, py));
    showFrame();
}

// The cursor follows the stylus when the stylus moved last.
void syncFromStylus() {
    int cx, cy;
    if (fieldCellAt(gameBoard->stylusX, gameBoard->stylusY, &cx, &cy) &&
        (gameBoard->stylusX != pointX || gameBoard->stylusY != pointY)) {
        pointX = gameBoard->stylusX, pointY = gameBoard->stylusY;
        placed = true;
    }
}
}  // namespace

void boardKeysReset() {
    placed = false;
    pointX = pointY = 0;
    held[0] = held[1] = 0;
}

void boardKeysStylusUsed() {
    if (gameBoard) gameBoard->hideKeyFrame();
}

int boardKeyEvent(int kind, int key, int data) {
    bool arrow = key >= VK_LEFT && key <= VK_DOWN;
    int tap = key == BOARDKEY_TAP ? 1 : key == BOARDKEY_SECOND ? 2 : 0;
    if (!arrow && !tap) return 0;
    if (kind == HOST_MSG_KEYUP) {
        // A release belongs to the board only if the press did.
        if (!tap || !held[tap - 1]) return 0;
        held[tap - 1] = 0;
        if (!boardOnTop()) return 1;
        int32_t p = wndPackPoint(pointX, pointY);
        appEvent(HOST_MSG_MOUSEMOVE, 0, p);
        appEvent(HOST_MSG_KEYUP, tap, p);
        return 1;
    }
    if (kind != HOST_MSG_KEYDOWN || !boardOnTop()) return 0;
    syncFromStylus();
    int maxCell = turnScheme() ? 6 : 7;
    int cx = 3, cy = 3;
    if (placed) cellOfPoint(pointX, pointY, &cx, &cy);
    if (arrow) {
        if (placed) {
            cx += key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
            cy += key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
        }
        cx = cx < 0 ? 0 : cx > maxCell ? maxCell : cx;
        cy = cy < 0 ? 0 : cy > maxCell ? maxCell : cy;
        int px, py;
        pointOfCell(cx, cy, &px, &py);
        stylusTo(px, py);
        return 1;
    }
    bool repeat = ((uint32_t)data & HOST_KEY_REPEAT) != 0;
    if (repeat || held[tap - 1]) return 1;  // one tap per press
    if (!placed) {
        // The first press only shows where the cursor is.
        int px, py;
        pointOfCell(cx, cy, &px, &py);
        stylusTo(px, py);
        return 1;
    }
    held[tap - 1] = 1;
    showFrame();
    int32_t p = wndPackPoint(pointX, pointY);
    appEvent(HOST_MSG_MOUSEMOVE, 0, p);
    appEvent(HOST_MSG_KEYDOWN, tap, p);
    return 1;
}
