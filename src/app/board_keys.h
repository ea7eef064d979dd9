// Keys and game pads on the board. The board itself is played with the stylus;
// this puts a cursor in front of it for players without one: the arrow keys
// move a cursor point over the field (cell by cell in the swap scheme and the
// bonus level, block corner by block corner in the turn scheme, the places the
// stylus cursor snaps to), Enter taps there and Space is the second stylus
// button. The taps reach the window tree as the very events a stylus makes, so
// the board, its rules and the stylus are untouched.
#pragma once
#include "host/host.h"

enum {
    BOARDKEY_TAP = VK_RETURN,    // Enter, pad A
    BOARDKEY_SECOND = VK_SPACE,  // Space, pad X
};

// For HOST_MSG_KEYDOWN and HOST_MSG_KEYUP events after the arrows were turned with
// the picture. Returns 1 when the key drove the board cursor (the caller then
// keeps it from the window tree), 0 when it goes on as usual: whenever the
// board is not the top screen, and for every other key.
int boardKeyEvent(int kind, int key, int data);
// The stylus moved or pressed: the cursor's frame goes until the next key.
void boardKeysStylusUsed();
// Forgets the cursor (a new run).
void boardKeysReset();
