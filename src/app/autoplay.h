// The autoplayer: a bot for replays, demos and soak runs. Each step it reads
// the top screen and the board's public state and answers with input through
// the host's replay path (the same messages a script's tap and key lines
// make), never by calling the rules: on the board it plays the move the hint
// list points at (taps the two leaves of a swap, or taps the block to turn),
// taps groups in bonus levels, and passes the level pages, the game-over page
// and the menus through their buttons, starting a new game of its mode and
// scheme whenever one ends. Like every replay it is deterministic.
#pragma once
#include <cstddef>
#include <cstdio>

class GameField;

struct AutoplayStats {
    long steps = 0;         // steps the bot has seen
    long games = 0;         // games it started
    long levelsWon = 0;     // level-complete pages seen (bonus levels included)
    long bonusLevels = 0;   // bonus levels entered
    long gamesOver = 0;     // game-over pages seen
    long hintMoves = 0;     // moves taken from the hint list
    long ownMoves = 0;      // moves found by the bot's own search (hint gave none)
    long groups = 0;        // group taps in bonus levels
    long pageTaps = 0;      // buttons and keys on pages
    long bestScore = 0;     // highest score seen on the board
    int bestLevel = 0;      // highest level reached (from 0)
    long longestWait = 0;   // most steps without progress
    size_t rssFirst = 0;    // resident bytes at step AUTOPLAY_RSS_STEP
    size_t rssLast = 0;     // resident bytes at the last step
    bool stuck = false;     // no progress for AUTOPLAY_STALL_STEPS
};

enum {
    AUTOPLAY_RSS_STEP = 10000,
    // Without a score, level or page change for this long (three and a half
    // minutes of play) the game is taken to be stuck and the run fails.
    AUTOPLAY_STALL_STEPS = 8400,
};

// Plays mode (0 classic, 1 arcade, 2 strategy) with scheme (0 swap, 1 block
// turn): registers the bot as the host's replay driver. Stats start afresh.
void autoplayStart(int mode, int scheme);
// From now on the bot gives its game up after this many moves (0: never)
// and, offered to continue it, continues every other time: games given up
// and continued, for the recorded-game tests.
void autoplayGiveUpAfter(int moves);
// Removes the driver.
void autoplayStop();
const AutoplayStats& autoplayStats();
// One "autoplay ..." summary line of the stats.
void autoplayReport(FILE* out);
// "M,S" as the command line gives it; false unless both are in range.
bool autoplayParse(const char* text, int* mode, int* scheme);

// --- what the bot reads off a board (pure, for the bot and its tests) ---
// Swap scheme: the two cells to swap so that the hint's three leaves line up;
// false when the hint gives none. The hint's leaves are found by identity in
// the grid.
bool autoplayHintSwap(const GameField& f, int* ax, int* ay, int* bx, int* by);
// Any swap that makes a line of three of one kind (scan order); false if none.
bool autoplaySearchSwap(const GameField& f, int* ax, int* ay, int* bx, int* by);
// Block-turn scheme: the block (top-left cell) and direction (0 counter-
// clockwise, 1 clockwise) that lines up the hint's leaves in the fewest
// quarter turns.
bool autoplayHintTurn(const GameField& f, int* x, int* y, int* direction);
// Any block turn that makes a line of three within four quarter turns.
bool autoplaySearchTurn(const GameField& f, int* x, int* y, int* direction);
// Bonus level: a cell of a group to tap (scan order); false when none is left.
bool autoplayGroup(const GameField& f, int* x, int* y);
