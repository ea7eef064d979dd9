// A stand-in for the game board in these tests: a full-screen screen that
// keeps the values the pages read and write, counts the calls made to it, and
// opens the game menu on Escape as the board does.
#pragma once
#include "screens/screen.h"

struct FakeBoardLog {
    int values[9] = {};
    int created = 0, resources = 0, starts = 0, skins = 0, gridResets = 0;
    int startedLevel = -1, startedScore = -1;  // BOARD_LEVEL, BOARD_START_SCORE at the last start
    bool leafSetHanded = false;                  // BOARD_LEAF_SET was set
};
FakeBoardLog& fakeBoard();
void fakeBoardReset();
