// The replay command "dump FILE": a text snapshot of what the player sees.
#pragma once
#include <cstdio>

// Registers the "dump" script command (start-up does this once the window
// tree exists).
void dumpRegister();
// The class name of the top screen ("MainMenu", "GameWnd", ...), or "none".
const char* dumpTopScreenName();
// Writes the snapshot to f: "screen <name>", then the board's lines.
void dumpWrite(FILE* f);

// The board's part of the snapshot after its mode, scheme, level and score:
// "state", "moveCount" and the kinds and bonuses tables. Defined with the board.
void boardDumpTail(FILE* f) __attribute__((weak));
