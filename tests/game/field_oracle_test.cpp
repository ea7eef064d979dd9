// countMoves against brute force: try every possible move on many random
// settled boards and see whether any of them makes a line.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>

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
    for (int tries = 0; tries < 1500 && moves > target; ++tries) {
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

// CANOPY_ORACLE_SCALE=n multiplies the number of boards for a deeper run.
int scale() {
    const char* s = std::getenv("CANOPY_ORACLE_SCALE");
    int n = s ? std::atoi(s) : 1;
    return n > 0 ? n : 1;
}

struct Tally {
    int boards = 0, withMove = 0, missed = 0, phantom = 0, misjudged = 0;
};

Tally compare(int scheme, int wildPercent, int perKinds, bool sparse, uint32_t seed) {
    std::mt19937 rnd(seed);
    Tally t;
    for (int kinds = 4; kinds <= 8; ++kinds)
        for (int n = 0; n < perKinds * scale(); ++n) {
            Board b = sparse ? sparseSettled(rnd, scheme, kinds, wildPercent, n % 3)
                             : randomSettled(rnd, kinds, wildPercent);
            TestField f;
            f.scheme = scheme;
            f.params.kinds = kinds;
            loadBoard(f, b);
            bool templates = f.countMoves() > 0;
            bool exists = movesFor(scheme, b) > 0;
            ++t.boards;
            // What ends a game must know every move, counted or not.
            if (f.moveExists != exists && t.misjudged++ == 0) {
                std::printf("scheme %d: a move %s, moveExists says otherwise:\n", scheme,
                            exists ? "exists" : "does not exist");
                printBoard(b);
            }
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
    std::printf("scheme %d, %s boards, %d%% wildcards: %d boards, %d with a move, %d missed, %d phantom, "
                "%d misjudged\n",
                scheme, sparse ? "sparse" : "random", wildPercent, t.boards, t.withMove, t.missed, t.phantom,
                t.misjudged);
    return t;
}

}  // namespace

// Boards are random settled boards, which nearly always hold a move, and
// boards thinned out to at most two moves, where a template gap would show.
TEST(FieldOracle, SwapTemplatesAgreeWithBruteForce) {
    struct Run {
        bool sparse;
        int wildPercent, perKinds;
    } runs[] = {{false, 0, 150}, {true, 0, 120}, {true, 5, 60}};
    uint32_t seed = 20240601;
    for (const Run& r : runs) {
        Tally t = compare(0, r.wildPercent, r.perKinds, r.sparse, seed++);
        EXPECT_GT(t.withMove, 0);
        if (r.sparse) {
            EXPECT_LT(t.withMove, t.boards);
        }
        EXPECT_EQ(t.missed, 0);
        EXPECT_EQ(t.phantom, 0);
        EXPECT_EQ(t.misjudged, 0);
    }
}

// Every possible move, one at a time: the three leaves that a swap or turn
// would bring into line are given a kind of their own on a board with no move
// at all, and countMoves must see them.
namespace {

struct Cell {
    int x, y;
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
};
using Group = std::vector<Cell>;   // sorted

// The cells whose leaves end up on line `line` after the move `from` -> `to`
// (each moved cell's leaf comes from the paired cell).
Group sourceOf(const std::vector<Cell>& line, const std::vector<Cell>& to, const std::vector<Cell>& from) {
    Group g;
    for (Cell c : line) {
        Cell src = c;
        for (size_t i = 0; i < to.size(); ++i)
            if (to[i] == c) src = from[i];
        g.push_back(src);
    }
    std::sort(g.begin(), g.end());
    return g;
}

bool straight(const Group& g) {
    return (g[0].x == g[1].x && g[1].x == g[2].x && g[2].y - g[0].y == 2) ||
           (g[0].y == g[1].y && g[1].y == g[2].y && g[2].x - g[0].x == 2);
}

// Source groups of every move of the scheme that makes a line.
std::set<Group> moveGroups(int scheme) {
    std::set<Group> groups;
    auto addMove = [&](const std::vector<Cell>& to, const std::vector<Cell>& from) {
        for (Cell c : to)
            for (int s = -2; s <= 0; ++s)
                for (int d = 0; d < 2; ++d) {
                    std::vector<Cell> line;
                    for (int i = 0; i < 3; ++i)
                        line.push_back(d == 0 ? Cell{c.x + s + i, c.y} : Cell{c.x, c.y + s + i});
                    if (line[0].x < 0 || line[0].y < 0 || line[2].x >= FIELD_SIZE || line[2].y >= FIELD_SIZE)
                        continue;
                    Group g = sourceOf(line, to, from);
                    std::vector<Cell> sortedLine = line;
                    std::sort(sortedLine.begin(), sortedLine.end());
                    if (g != sortedLine && !straight(g)) groups.insert(g);
                }
    };
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            if (scheme == 0) {
                if (x + 1 < FIELD_SIZE) addMove({{x, y}, {x + 1, y}}, {{x + 1, y}, {x, y}});
                if (y + 1 < FIELD_SIZE) addMove({{x, y}, {x, y + 1}}, {{x, y + 1}, {x, y}});
                continue;
            }
            if (x + 1 >= FIELD_SIZE || y + 1 >= FIELD_SIZE) continue;
            // Counter-clockwise order tl, bl, br, tr; one, two or three quarter turns.
            const std::vector<Cell> ring = {{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}};
            for (int shift = 1; shift <= 3; ++shift) {
                std::vector<Cell> from(4);
                for (int j = 0; j < 4; ++j) from[j] = ring[(j - shift + 4) % 4];
                addMove(ring, from);
            }
        }
    return groups;
}

// Groups whose move countMoves does not see.
std::vector<Group> unseen(int scheme, int* total) {
    std::set<Group> groups = moveGroups(scheme);
    *total = (int)groups.size();
    std::vector<Group> missed;
    std::vector<std::string> quiet = quietBoard();
    for (const Group& g : groups) {
        std::vector<std::string> rows = quiet;
        Board b{};
        for (int x = 0; x < FIELD_SIZE; ++x)
            for (int y = 0; y < FIELD_SIZE; ++y) b.kind[x][y] = quiet[y][x] - '0';
        for (Cell c : g) {
            rows[c.y][c.x] = '4';
            b.kind[c.x][c.y] = 4;
        }
        EXPECT_GT(movesFor(scheme, b), 0) << "the move really exists";
        TestField f;
        f.scheme = scheme;
        f.load(rows);
        if (f.countMoves() == 0) missed.push_back(g);
    }
    return missed;
}

}  // namespace

TEST(FieldOracle, EveryPossibleSwapIsCounted) {
    int total = 0;
    std::vector<Group> missed = unseen(0, &total);
    std::printf("swap scheme: %d kinds of move, %zu not counted\n", total, missed.size());
    EXPECT_EQ(total, 664);
    EXPECT_TRUE(missed.empty());
}

// The turn templates do not cover three shapes of an L next to the edge: XX/X.
// on the two top rows, .X/XX and X./XX on the two bottom rows. Those 18 moves
// are not counted, and a board whose only move is one of them counts none.
TEST(FieldOracle, TurnTemplatesMissEighteenMovesAtTheTopAndBottom) {
    int total = 0;
    std::vector<Group> missed = unseen(1, &total);
    std::printf("turn scheme: %d kinds of move, %zu not counted:\n", total, missed.size());
    std::set<Group> expected;
    for (int x = 1; x <= 6; ++x) {
        expected.insert({{x, 0}, {x, 1}, {x + 1, 0}});           // XX / X.  on rows 0-1
        expected.insert({{x - 1, 7}, {x, 6}, {x, 7}});           // .X / XX  on rows 6-7
        expected.insert({{x, 6}, {x, 7}, {x + 1, 7}});           // X. / XX  on rows 6-7
    }
    for (const Group& g : missed) {
        std::printf("  (%d,%d) (%d,%d) (%d,%d)\n", g[0].x, g[0].y, g[1].x, g[1].y, g[2].x, g[2].y);
        EXPECT_TRUE(expected.count(g));
    }
    EXPECT_EQ(total, 1304);
    EXPECT_EQ(missed.size(), expected.size());
}

TEST(FieldOracle, TurnTemplatesNeverCountAMoveThatDoesNotExist) {
    struct Run {
        bool sparse;
        int wildPercent, perKinds;
    } runs[] = {{false, 0, 60}, {true, 0, 30}};
    uint32_t seed = 20240701;
    for (const Run& r : runs) {
        Tally t = compare(1, r.wildPercent, r.perKinds, r.sparse, seed++);
        EXPECT_GT(t.withMove, 0);
        EXPECT_EQ(t.phantom, 0);
        EXPECT_EQ(t.misjudged, 0);
    }
}

// The game goes on while any move is left, and a move the templates miss is
// the hint: its three leaves are the ones that would line up.
TEST(FieldOracle, EveryMoveIsKnownAndAnUncountedOneIsHinted) {
    for (int scheme = 0; scheme < 2; ++scheme) {
        int uncounted = 0;
        for (const Group& g : moveGroups(scheme)) {
            std::vector<std::string> rows = quietBoard();
            for (Cell c : g) rows[c.y][c.x] = '4';
            TestField f;
            f.scheme = scheme;
            f.load(rows);
            int counted = f.countMoves();
            EXPECT_TRUE(f.moveExists);
            if (counted > 0) continue;
            ++uncounted;
            Group hinted;
            for (Leaf* h : f.hint)
                for (int x = 0; x < FIELD_SIZE; ++x)
                    for (int y = 0; y < FIELD_SIZE; ++y)
                        if (h && f.at(x, y) == h) hinted.push_back({x, y});
            std::sort(hinted.begin(), hinted.end());
            EXPECT_EQ(hinted, g) << "scheme " << scheme << " group at (" << g[0].x << "," << g[0].y << ")";
        }
        EXPECT_EQ(uncounted, scheme == 0 ? 0 : 18);
    }
    TestField quiet;
    quiet.scheme = 1;
    quiet.load(quietBoard());
    EXPECT_FALSE(quiet.movesLeft());
    EXPECT_EQ(quiet.hint[0], nullptr);
}
