// The high-score table: the ten best results of each of the six game
// configurations (three modes times two control schemes), kept in
// "highscore.dat" beside the program as the table's exact 960-byte image.
#pragma once
#include "res/modes.h"
#include <cstdint>

enum {
    HISCORE_TABLES = MODE_COUNT * SCHEME_COUNT,  // table = mode + 3 * scheme
    HISCORE_ENTRIES = 10,     // entry 0 is the best
    HISCORE_NAME_SIZE = 12,   // 11 characters and the terminating 0
    HISCORE_FILE_SIZE = 960,  // 720 bytes of names, then 240 bytes of scores
};
// The stored file is the tables' exact image: every mode and scheme has its
// names and 4-byte scores in it.
static_assert(HISCORE_TABLES * HISCORE_ENTRIES * (HISCORE_NAME_SIZE + 4) == HISCORE_FILE_SIZE,
              "highscore.dat holds every table");

// Stored when a game ends while no player profile is current.
#define HISCORE_DEFAULT_NAME "Player"

// Reads "highscore.dat" from the program directory (never from a pack). A
// missing, empty or unreadable file leaves the table as it is; a short one
// replaces only the part it holds. A file of any size but 960 bytes is kept
// aside first as damaged (res/saved.h).
void hiscoreLoad();
// Writes the whole table to "highscore.dat", then reads it back.
void hiscoreSave();
// Enters a finished game. Returns the position it took (0..9) or -1 when the
// score does not beat the tenth entry (or mode/scheme are out of range); the
// file is written only when the table changed. A null or empty name stores
// HISCORE_DEFAULT_NAME; longer names are cut to 11 characters.
int hiscoreSubmit(int score, const char* name, int mode, int scheme);
// The same for a game that may have a row already: a game given up, continued
// and given up again stands once. entered is the score it was entered with
// (0 for none); its row, the first one with that name and score, is replaced
// when the new score is higher and kept otherwise. A row pushed out of the
// table meanwhile is no longer the game's. Returns the score the game has in
// the table now, 0 for none.
int hiscoreSubmitGame(int score, const char* name, int mode, int scheme, int entered);
// The place (0..9) hiscoreSubmitGame would give the game now, when that
// enters it or raises its row; -1 when the table would keep it where it is
// or leave it out. Changes nothing, so a page can say so before the score is
// recorded.
int hiscoreNewPlace(int score, const char* name, int mode, int scheme, int entered);

// What the score pages show. Out-of-range indexes give "" and 0.
const char* hiscoreName(int table, int entry);
int32_t hiscoreScore(int table, int entry);

// Empties every table (start-up state).
void hiscoreClear();
