/*
 * Stands in for the game board: boardCreate makes a 320x240 screen whose Escape pushes the
 * new-game menu, and the other board calls only count themselves or store values in one shared
 * log, which fakeBoard exposes and fakeBoardReset clears.
 */
#include "fake_board_support.h"

#include <new>

#include "gr/sprite.h"
#include "screens/screens.h"
#include "ui/root.h"

namespace {
FakeBoardLog logged;
grSprite* leafSlots[8];
}  // namespace

class FakeBoard : public ieScreen {
public:
    FakeBoard() { xs = 320, ys = 240; }
    int KeyDown(int key, int) override {
        if (key == 27 && screenRoot()) screenRoot()->PushScreen(screenNewGameMenu());
        return 1;
    }
};

FakeBoardLog& fakeBoard() { return logged; }

void fakeBoardReset() {
    logged = FakeBoardLog();
    for (grSprite*& s : leafSlots) s = nullptr;  // the sprite table went with grDone
}

ieWnd* boardCreate() {
    logged.created++;
    return new (std::nothrow) FakeBoard();
}
void boardLoadResources() { logged.resources++; }
// Only fields 0 to 8 exist, matching the log's nine values; any other field reads as 0, and
// boardSet ignores writes to it.
int boardGet(int field) { return field >= 0 && field < 9 ? logged.values[field] : 0; }
void boardSet(int field, int value) {
    if (field == BOARD_LEAF_SET) logged.leafSetHanded = true;
    if (field >= 0 && field < 9) logged.values[field] = value;
}
void boardStartLevel() {
    logged.starts++;
    // The level and start score are copied at this call, so later boardSet calls do not change
    // what the tests read back.
    logged.startedLevel = logged.values[BOARD_LEVEL];
    logged.startedScore = logged.values[BOARD_START_SCORE];
    logged.values[BOARD_ACTIVE] = 1;
}
void boardReloadSkin() { logged.skins++; }
void boardResetGrid() { logged.gridResets++; }
grSprite** boardLeafImages() { return leafSlots; }
