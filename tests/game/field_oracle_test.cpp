// countMoves against brute force: try every possible move on many random
// settled boards and see whether any of them makes a line.
#include <cstdio>
#include <random>

#include "game/field_fixture.h"

namespace {

struct Board {
    int kind[FIELD_SIZE][FIELD_SIZE];   // [x][y]
    bool wild[FIELD_SIZE][FIELD_SIZE];
};

// Three cells make a line when the ones that are not wildcards share a kind.
bool triple(const Board& b, int x0, int y0, int dx, int dy) {
    int kind = -1;
    for (int i = 0; i < 3; ++i) {
        int x = x0 + i * dx, y = y0 + i * dy;
        if (b.wild[x][y]) continue;
        if (kind < 0) kind = b.kind[x][y];
        else if (b.kind[x][y] != kind) return false;
    }
    return true;
}

// Every match shape contains a straight line of three.
bool hasLine(const Board& b) {
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            if (x + 2 < FIELD_SIZE && triple(b, x, y, 1, 0)) return true;
            if (y + 2 < FIELD_SIZE && triple(b, x, y, 0, 1)) return true;
        }
    return false;
}

void swapCells(Board& b, int x0, int y0, int x1, int y1) {
    std::swap(b.kind[x0][y0], b.kind[x1][y1]);
    std::swap(b.wild[x0][y0], b.wild[x1][y1]);
}

// On a board without lines, a new line must pass through a moved cell.
bool lineThrough(const Board& b, int x, int y) {
    for (int s = -2; s <= 0; ++s) {
        if (x + s >= 0 && x + s + 2 < FIELD_SIZE && triple(b, x + s, y, 1, 0)) return true;
        if (y + s >= 0 && y + s + 2 < FIELD_SIZE && triple(b, x, y + s, 0, 1)) return true;
    }
    return false;
}

// Number of swaps that make a line.
int swapMoves(Board& b) {
    int moves = 0;
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y)
            for (int d = 0; d < 2; ++d) {
                int x1 = x + (d == 0), y1 = y + (d == 1);
                if (x1 >= FIELD_SIZE || y1 >= FIELD_SIZE) continue;
                swapCells(b, x, y, x1, y1);
                moves += lineThrough(b, x, y) || lineThrough(b, x1, y1);
                swapCells(b, x, y, x1, y1);
            }
    return moves;
}


// A turn that makes no match is repeated in the same direction, so a block can
// end up a quarter turn either way or a half turn from where it was.
int turnMoves(const Board& start) {
    int moves = 0;
    for (int x = 0; x + 1 < FIELD_SIZE; ++x)
        for (int y = 0; y + 1 < FIELD_SIZE; ++y)
            for (int shift = 1; shift <= 3; ++shift) {
                Board b = start;
                // Counter-clockwise order: tl -> bl -> br -> tr -> tl.
                const int cx[4] = {x, x, x + 1, x + 1}, cy[4] = {y, y + 1, y + 1, y};
                for (int i = 0; i < 4; ++i) {
                    int j = (i + shift) % 4;
                    b.kind[cx[j]][cy[j]] = start.kind[cx[i]][cy[i]];
                    b.wild[cx[j]][cy[j]] = start.wild[cx[i]][cy[i]];
                }
                bool line = false;
                for (int i = 0; i < 4 && !line; ++i) line = lineThrough(b, cx[i], cy[i]);
                moves += line;
            }
    return moves;
}

int movesFor(int scheme, Board& b) { return scheme == 0 ? swapMoves(b) : turnMoves(b); }

// A random board with no line on it yet, the way the player finds the field
// between moves.
Board randomSettled(std::mt19937& rnd, int kinds, int wildPercent) {
    Board b;
    do {
        for (int x = 0; x < FIELD_SIZE; ++x)
            for (int y = 0; y < FIELD_SIZE; ++y) {
                b.kind[x][y] = (int)(rnd() % kinds);
                b.wild[x][y] = (int)(rnd() % 100) < wildPercent;
            }
    } while (hasLine(b));
    return b;
}

// Random boards almost always hold a move. To test where it matters, recolour
// single leaves as long as that leaves no more moves than before, until at
// most `target` swaps remain.
Board sparseSettled(std::mt19937& rnd, int scheme, int kinds, int wildPercent, int target) {
    Board b = randomSettled(rnd, kinds, wildPercent);
    int moves = movesFor(scheme, b);
    for (int tries = 0; tries < 3000 && moves > target; ++tries) {
        int x = (int)(rnd() % FIELD_SIZE), y = (int)(rnd() % FIELD_SIZE);
        int old = b.kind[x][y];
        b.kind[x][y] = (int)(rnd() % kinds);
        int now = lineThrough(b, x, y) ? 1000 : movesFor(scheme, b);
        if (now <= moves)
            moves = now;
        else
            b.kind[x][y] = old;
    }
    return b;
}

void loadBoard(TestField& f, const Board& b) {
    int k[FIELD_SIZE][FIELD_SIZE];
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) k[y][x] = b.kind[x][y];
    f.setKinds(k);
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y)
            if (b.wild[x][y]) f.at(x, y)->bonus = BONUS_WILD;
}

void printBoard(const Board& b) {
    for (int y = 0; y < FIELD_SIZE; ++y) {
        for (int x = 0; x < FIELD_SIZE; ++x) std::printf("%c", b.wild[x][y] ? 'W' : '0' + b.kind[x][y]);
        std::printf("\n");
    }
}

struct Tally {
    int boards = 0, withMove = 0, missed = 0, phantom = 0;
};

Tally compare(int scheme, int wildPercent, int perKinds, bool sparse, uint32_t seed) {
    std::mt19937 rnd(seed);
    Tally t;
    for (int kinds = 4; kinds <= 8; ++kinds)
        for (int n = 0; n < perKinds; ++n) {
            Board b = sparse ? sparseSettled(rnd, scheme, kinds, wildPercent, n % 3)
                             : randomSettled(rnd, kinds, wildPercent);
            TestField f;
            f.scheme = scheme;
            f.params.kinds = kinds;
            loadBoard(f, b);
            bool templates = f.countMoves() > 0;
            bool exists = movesFor(scheme, b) > 0;
            ++t.boards;
            t.withMove += exists;
            if (exists && !templates && t.missed++ == 0) {
                std::printf("scheme %d: a move exists, the templates find none:\n", scheme);
                printBoard(b);
            }
            if (!exists && templates && t.phantom++ == 0) {
                std::printf("scheme %d: the templates find a move that does not exist:\n", scheme);
                printBoard(b);
            }
        }
    std::printf("scheme %d, %s boards, %d%% wildcards: %d boards, %d with a move, %d missed, %d phantom\n",
                scheme, sparse ? "sparse" : "random", wildPercent, t.boards, t.withMove, t.missed, t.phantom);
    return t;
}

}  // namespace

// Boards are random settled boards, which nearly always hold a move, and
// boards thinned out to at most two moves, where a template gap would show.
TEST(FieldOracle, SwapTemplatesAgreeWithBruteForce) {
    struct Run {
        bool sparse;
        int wildPercent, perKinds;
    } runs[] = {{false, 0, 1000}, {true, 0, 200}, {true, 5, 100}};
    uint32_t seed = 20240601;
    for (const Run& r : runs) {
        Tally t = compare(0, r.wildPercent, r.perKinds, r.sparse, seed++);
        EXPECT_GT(t.withMove, 0);
        if (r.sparse) {
            EXPECT_LT(t.withMove, t.boards);
        }
        EXPECT_EQ(t.missed, 0);
        EXPECT_EQ(t.phantom, 0);
    }
}

TEST(FieldOracle, TurnTemplatesAgreeWithBruteForce) {
    struct Run {
        bool sparse;
        int wildPercent, perKinds;
    } runs[] = {{false, 0, 200}, {true, 0, 40}};
    uint32_t seed = 20240701;
    for (const Run& r : runs) {
        Tally t = compare(1, r.wildPercent, r.perKinds, r.sparse, seed++);
        EXPECT_GT(t.withMove, 0);
        EXPECT_EQ(t.missed, 0);
        EXPECT_EQ(t.phantom, 0);
    }
}
