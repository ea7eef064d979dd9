/*
 * Holds the fifteen match patterns and the move templates, and turns each template's digit rows
 * into per-group cell lists. parse reads a template column by column, so each group's cells come
 * out in column-major order. Tables parses all three template sets in one pass, and tables()
 * builds that object only once, on the first call to any of the three accessors, which then hand
 * out references into it.
 */
#include "game/field_tables.h"

// Rows run top to bottom; startX, startY name an 'X' cell that the walks leave from, e.g. pattern
// 1 starts at (0, 0) and walks right along the top row and down the left column.
const MatchPattern kMatchPatterns[15] = {
    {{".X.", "XXX", ".X."}, 1, 1, {WALK_LEFT, WALK_RIGHT, WALK_UP, WALK_DOWN}},
    {{"XXX", "X..", "X.."}, 0, 0, {WALK_RIGHT, WALK_DOWN, -1, -1}},
    {{"X..", "X..", "XXX"}, 0, 2, {WALK_RIGHT, WALK_UP, -1, -1}},
    {{"XXX", "..X", "..X"}, 2, 0, {WALK_LEFT, WALK_DOWN, -1, -1}},
    {{"..X", "..X", "XXX"}, 2, 2, {WALK_LEFT, WALK_UP, -1, -1}},
    {{".X.", ".X.", "XXX"}, 1, 2, {WALK_LEFT, WALK_RIGHT, WALK_UP, -1}},
    {{"XXX", ".X.", ".X."}, 1, 0, {WALK_LEFT, WALK_RIGHT, WALK_DOWN, -1}},
    {{"X..", "XXX", "X.."}, 0, 1, {WALK_UP, WALK_DOWN, WALK_RIGHT, -1}},
    {{"..X", "XXX", "..X"}, 2, 1, {WALK_UP, WALK_DOWN, WALK_LEFT, -1}},
    {{"...", "...", "XXX"}, 1, 2, {WALK_LEFT, WALK_RIGHT, -1, -1}},
    {{"...", "XXX", "..."}, 1, 1, {WALK_LEFT, WALK_RIGHT, -1, -1}},
    {{"XXX", "...", "..."}, 1, 0, {WALK_LEFT, WALK_RIGHT, -1, -1}},
    {{"X..", "X..", "X.."}, 0, 1, {WALK_UP, WALK_DOWN, -1, -1}},
    {{".X.", ".X.", ".X."}, 1, 1, {WALK_UP, WALK_DOWN, -1, -1}},
    {{"..X", "..X", "..X"}, 2, 1, {WALK_UP, WALK_DOWN, -1, -1}},
};

// Directions other than left or right give dx 0; y grows downward, so WALK_UP steps (0, -1).
int walkDx(int dir) { return dir == WALK_LEFT ? -1 : dir == WALK_RIGHT ? 1 : 0; }
int walkDy(int dir) { return dir == WALK_UP ? -1 : dir == WALK_DOWN ? 1 : 0; }

namespace {

// Each string is one row, indexed by x in parse; equal digits mark the cells of one group.
const char* const kSwapRows[SWAP_TEMPLATES][3] = {
    {"1..", "211", ".22"}, {"12.", ".12", ".12"}, {".22", "211", "1.."},
    {"..1", "112", "22."}, {"21.", "21.", ".21"}, {".21", "21.", "21."},
    {"22.", "112", "..1"}, {"21.", ".21", "21."}, {".1.", "121", "2.2"},
    {"2.2", "121", ".1."}, {".12", "12.", ".12"}, {".12", ".12", "12."},
};

const char* const kBigRows[BIG_TEMPLATES][4] = {
    {"1234", "....", "1234", "1234"}, {"1.11", "2.22", "3.33", "4.44"},
    {"1234", "1234", "....", "1234"}, {"11.1", "22.2", "33.3", "44.4"},
    {"123.", "123.", "....", ".123"}, {".231", ".231", "....", "231."},
    {"11..", "22.1", "33.2", "...3"}, {"...3", "33.2", "22.1", "11.."},
    {".123", "....", "123.", "123."}, {"321.", "....", ".321", ".321"},
    {"..11", "1.22", "2.33", "3..."}, {"3...", "2.33", "1.22", "..11"},
};

const char* const kTurnRows[TURN_TEMPLATES][3] = {
    {"2..", "122", ".11"}, {"12.", "12.", ".12"}, {".11", "122", "2.."},
    {".12", ".12", "12."}, {"..1", "112", "22."}, {"22.", "112", "..1"},
    {"12.", ".12", ".12"}, {".21", "21.", "21."}, {"212", "2..", ".11"},
    {"1.2", "2.2", "11."}, {".11", "2.2", ".12"}, {"221", "...", "211"},
    {"21.", "2.2", "11."}, {".11", "2.2", "2.1"}, {"22.", "1.1", ".21"},
    {"1.1", "2.1", "2.2"}, {".2.", "221", "1.1"}, {".11", ".22", ".21"},
    {"...", ".11", "..1"}, {"...", "11.", ".1."}, {"..1", ".11", "..."},
    {"11.", ".1.", "..."}, {"...", "11.", "1.."}, {"1..", "11.", "..."},
    {".1.", ".11", "..."}, {"...", "...", "..."},
};

// Reads the digits of a template into its groups, cells in column-major order
// like the grid itself.
MoveTemplate parse(const char* const* rows, int size) {
    // Zero-initialised, so groups and any unfilled cell entries start at 0.
    MoveTemplate t{};
    t.size = size;
    int filled[4] = {0, 0, 0, 0};
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            char c = rows[y][x];
            if (c < '1' || c > '4') continue;
            int g = c - '1';
            // Only a group's first three cells are stored; a fourth still raises filled, so
            // cells[g] reads 4 for it.
            if (filled[g] < 3) {
                t.cell[g][filled[g]][0] = x;
                t.cell[g][filled[g]][1] = y;
            }
            ++filled[g];
            // groups is the highest digit seen: a template using only '1' and '3' gets three
            // groups, group 2 with a count of 0, and an all-dot template gets none.
            if (g + 1 > t.groups) t.groups = g + 1;
        }
    for (int g = 0; g < 4; ++g) t.cells[g] = filled[g];
    return t;
}

struct Tables {
    MoveTemplate swap[SWAP_TEMPLATES];
    MoveTemplate big[BIG_TEMPLATES];
    MoveTemplate turn[TURN_TEMPLATES];
    Tables() {
        for (int i = 0; i < SWAP_TEMPLATES; ++i) swap[i] = parse(kSwapRows[i], 3);
        for (int i = 0; i < BIG_TEMPLATES; ++i) big[i] = parse(kBigRows[i], 4);
        for (int i = 0; i < TURN_TEMPLATES; ++i) turn[i] = parse(kTurnRows[i], 3);
    }
};

const Tables& tables() {
    // A function-local static is initialised once, on first use.
    static const Tables t;
    return t;
}

}  // namespace

// i must be below the set's count (SWAP_TEMPLATES, BIG_TEMPLATES or TURN_TEMPLATES).
const MoveTemplate& swapTemplate(int i) { return tables().swap[i]; }
const MoveTemplate& bigTemplate(int i) { return tables().big[i]; }
const MoveTemplate& turnTemplate(int i) { return tables().turn[i]; }
