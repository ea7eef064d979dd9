// The shapes the rules look for: the fifteen match patterns with the walks that
// collect a match, and the templates that spot a possible move. Internal to the
// field rules.
#pragma once

enum { WALK_LEFT, WALK_RIGHT, WALK_UP, WALK_DOWN };

struct MatchPattern {
    const char* rows[3];   // 'X' must hold the common kind
    int startX, startY;    // window cell the walks start from
    int walks[4];          // directions, -1 ends the list
};

// Tried in this order: crosses and T shapes first, then L shapes, then lines.
extern const MatchPattern kMatchPatterns[15];

// A move template: up to four groups of three cells, given as digits '1'..'4'
// in rows top to bottom. A group whose leaves share a kind is one move away
// from a match.
struct MoveTemplate {
    int size;              // 3 or 4
    int groups;            // number of groups
    int cells[4];          // cells found per group (three in every valid table)
    int cell[4][3][2];     // group, cell, (x, y) within the window; column-major order
};

enum { SWAP_TEMPLATES = 12, BIG_TEMPLATES = 12, BIG_SWAP_TEMPLATES = 4, TURN_TEMPLATES = 26 };

// Swap scheme, 3 x 3.
const MoveTemplate& swapTemplate(int i);
// 4 x 4: the swap scheme uses the first four, the block-turn scheme all twelve.
const MoveTemplate& bigTemplate(int i);
// Block-turn scheme, 3 x 3; the last one is empty and never counts.
const MoveTemplate& turnTemplate(int i);

int walkDx(int dir);
int walkDy(int dir);
