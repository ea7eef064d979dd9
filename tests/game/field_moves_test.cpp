// Swaps, block turns, move counting with the hint, and the arcade rescue.
#include "game/field_fixture.h"

namespace {

std::vector<Leaf*> snapshot(const GameField& f) {
    return std::vector<Leaf*>(f.grid, f.grid + FIELD_CELLS);
}

void expectAtRest(TestField& f) {
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* l = f.at(x, y);
            EXPECT_EQ(l->x, fieldRestX(x)) << x << "," << y;
            EXPECT_EQ(l->y, fieldRestY(y)) << x << "," << y;
            EXPECT_EQ(l->motion, MOTION_NONE);
        }
}

}  // namespace

TEST(FieldSwap, RefusesWhatIsNotASwap) {
    struct Case {
        int selX, selY, x, y;
        bool burning, burnt;
        int result;
    } cases[] = {
        {3, 3, 5, 3, false, false, 0},   // two apart: the tap selects instead
        {3, 3, 4, 4, false, false, 0},   // diagonal
        {3, 3, 3, 3, false, false, -1},  // the selected cell again
        {3, 3, 4, 3, true, false, -1},   // a leaf is burning somewhere
        {3, 3, 4, 3, false, true, -1},   // the neighbour is burnt
    };
    for (const Case& c : cases) {
        TestField f;
        f.load(quietBoard());
        f.selX = c.selX, f.selY = c.selY;
        f.burning = c.burning;
        if (c.burnt) f.at(c.x, c.y)->state = LEAF_BURNT;
        std::vector<Leaf*> before = snapshot(f);
        EXPECT_EQ(f.trySwap(c.x, c.y), c.result);
        EXPECT_EQ(snapshot(f), before);
        EXPECT_FALSE(f.anyMoving());
        EXPECT_FALSE(f.swapRunning);
        EXPECT_TRUE(f.sounds.empty());
    }
}

TEST(FieldSwap, FailedSwapGoesBackAndScoresNothing) {
    for (int vertical = 0; vertical < 2; ++vertical) {
        TestField f;
        f.load(quietBoard());
        std::vector<Leaf*> before = snapshot(f);
        Leaf* a = f.at(2, 4);
        Leaf* b = vertical ? f.at(2, 5) : f.at(3, 4);
        f.selX = 2, f.selY = 4;
        ASSERT_EQ(f.trySwap(vertical ? 2 : 3, vertical ? 5 : 4), 1);
        EXPECT_TRUE(f.played(FIELD_SWAP_STARTED));
        EXPECT_TRUE(f.swapRunning);
        EXPECT_EQ(a->motion, vertical ? MOTION_DOWN : MOTION_RIGHT);
        EXPECT_EQ(b->motion, vertical ? MOTION_UP : MOTION_LEFT);
        EXPECT_EQ(f.at(2, 4), b);
        EXPECT_EQ(f.settle(), 10);
        EXPECT_FALSE(f.findAndRemoveMatch());
        // The selection is unchanged, so the same tap swaps back.
        ASSERT_EQ(f.trySwap(vertical ? 2 : 3, vertical ? 5 : 4), 1);
        f.settle();
        EXPECT_EQ(snapshot(f), before);
        expectAtRest(f);
        EXPECT_EQ(f.score, 0);
    }
}

TEST(FieldSwap, SwapIntoALineRemovesIt) {
    TestField f;
    std::vector<std::string> rows = quietBoard();
    rows[6][1] = '4';
    rows[6][2] = '4';
    rows[5][3] = '4';   // drops into (3, 6)
    f.load(rows);
    f.selX = 3, f.selY = 5;
    ASSERT_EQ(f.trySwap(3, 6), 1);
    f.settle();
    ASSERT_TRUE(f.findAndRemoveMatch());
    EXPECT_EQ(f.markedCount, 3);
    EXPECT_EQ(f.score, 30);
}

TEST(FieldTurn, FourQuarterTurnsRestoreTheBlock) {
    for (int dir = 0; dir < 2; ++dir) {
        TestField f;
        f.load(quietBoard());
        std::vector<Leaf*> before = snapshot(f);
        Leaf* tl = f.at(2, 3);
        Leaf* tr = f.at(3, 3);
        Leaf* bl = f.at(2, 4);
        Leaf* br = f.at(3, 4);
        ASSERT_EQ(f.turnBlock(2, 3, dir), 0);
        if (dir == 0) {   // counter-clockwise as seen on screen
            EXPECT_EQ(f.at(2, 4), tl);
            EXPECT_EQ(f.at(3, 4), bl);
            EXPECT_EQ(f.at(3, 3), br);
            EXPECT_EQ(f.at(2, 3), tr);
        } else {
            EXPECT_EQ(f.at(3, 3), tl);
            EXPECT_EQ(f.at(3, 4), tr);
            EXPECT_EQ(f.at(2, 4), br);
            EXPECT_EQ(f.at(2, 3), bl);
        }
        EXPECT_EQ(f.settle(), 10);
        for (int i = 1; i < 4; ++i) {
            ASSERT_EQ(f.turnBlock(2, 3, dir), 0);
            f.settle();
        }
        EXPECT_EQ(snapshot(f), before);
        expectAtRest(f);
        EXPECT_EQ(f.sounds, std::vector<fieldEvent>(4, FIELD_TURN_STARTED));
    }
}

TEST(FieldTurn, BurntLeafStopsTheTurn) {
    TestField f;
    f.load(quietBoard());
    f.at(3, 4)->state = LEAF_BURNT;
    std::vector<Leaf*> before = snapshot(f);
    EXPECT_EQ(f.turnBlock(2, 3, 0), -1);
    EXPECT_EQ(snapshot(f), before);
    EXPECT_FALSE(f.anyMoving());
}

TEST(FieldCount, CountsTemplatesAndHintsTheLastOneFound) {
    struct Case {
        const char* name;
        int scheme;
        std::vector<std::pair<int, int>> cells;   // kind 4 over the quiet board
        int moves;
    } cases[] = {
        {"none", 0, {}, 0},
        // Two of a kind in a row with a third one diagonal to its end: one
        // swap of the third completes the row. Both groups of the template
        // have that shape, so two windows count it.
        {"end of a row", 0, {{2, 5}, {3, 5}, {4, 4}}, 2},
        // The 4 x 4 template holds the row at three heights, and each window
        // that holds it counts it.
        {"gap in a row", 0, {{1, 2}, {3, 2}, {4, 2}}, 3},
        {"middle from above", 0, {{2, 6}, {4, 6}, {3, 5}}, 2},
        {"none for a turn", 1, {}, 0},
    };
    for (const Case& c : cases) {
        TestField f;
        f.scheme = c.scheme;
        std::vector<std::string> rows = quietBoard();
        for (auto [x, y] : c.cells) rows[y][x] = '4';
        f.load(rows);
        EXPECT_EQ(f.countMoves(), c.moves) << c.name;
        EXPECT_EQ(f.moveCount, c.moves) << c.name;
        int hinted = 0;
        for (Leaf* l : f.grid) hinted += l->hinted;
        EXPECT_EQ(hinted, c.moves ? 3 : 0) << c.name;
        for (Leaf* h : f.hint) {
            if (!c.moves) {
                EXPECT_EQ(h, nullptr);
                continue;
            }
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->kind, 4) << c.name;
        }
    }
}

TEST(FieldCount, MarkedLeavesAndLevelEndsCountNothing) {
    TestField f;
    std::vector<std::string> rows = quietBoard();
    rows[5][2] = rows[5][3] = rows[4][4] = '4';
    f.load(rows);
    ASSERT_EQ(f.countMoves(), 2);
    f.at(2, 5)->marked = 1;
    EXPECT_EQ(f.countMoves(), 0);
    f.at(2, 5)->marked = 0;
    f.levelComplete = true;
    EXPECT_EQ(f.countMoves(), 0);
    EXPECT_EQ(f.hint[0], nullptr);
}

TEST(FieldCount, GroupsOfWildcardsAloneCountOnlyInTheSwapScheme) {
    // Every group of every template in every window: 36 windows x 12
    // templates x 2 groups, and 25 windows x 4 templates x 4 groups.
    const int everyGroup = 36 * 12 * 2 + 25 * 4 * 4;
    for (int scheme = 0; scheme < 2; ++scheme) {
        TestField f;
        f.scheme = scheme;
        f.load(quietBoard());
        for (Leaf* l : f.grid) l->bonus = BONUS_WILD;
        EXPECT_EQ(f.countMoves(), scheme == 0 ? everyGroup : 0) << "scheme " << scheme;
        // One real leaf makes its groups count in both schemes.
        if (scheme == 1) {
            f.at(0, 0)->bonus = BONUS_NONE;
            EXPECT_GT(f.countMoves(), 0);
        }
    }
}

TEST(FieldForce, ArcadeRescuePaintsWaitingLeavesIntoAMove) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        TestField f;
        f.rng.seed = seed;
        f.params.kinds = 8;
        f.load(quietBoard());
        ASSERT_EQ(f.countMoves(), 0);
        // The top row has just been refilled: its leaves wait above.
        for (int x = 0; x < FIELD_SIZE; ++x) f.at(x, 0)->y = (float)LEAF_WAIT_Y;
        ASSERT_TRUE(f.forceMove()) << seed;
        EXPECT_GE(f.countMoves(), 1) << seed;
        EXPECT_GE(f.lastForced, 0);
        // Settled leaves keep their kinds.
        std::vector<std::string> rows = quietBoard();
        for (int x = 0; x < FIELD_SIZE; ++x)
            for (int y = 1; y < FIELD_SIZE; ++y) EXPECT_EQ(f.kindAt(x, y), rows[y][x] - '0');
    }
    // Nothing waits: nothing can be painted.
    TestField f;
    f.load(quietBoard());
    EXPECT_FALSE(f.forceMove());
}

TEST(FieldForce, ArcadeRemovalWithNoMoveLeftForcesOne) {
    // Find draws after which a removal leaves no move in classic mode; the
    // same draws in arcade mode end with a move.
    int stuck = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        int moves[2];
        for (int mode = 0; mode < 2; ++mode) {
            TestField f;
            f.mode = mode;
            f.rng.seed = seed;
            f.load(quietBoard());
            f.at(3, 0)->marked = 1;
            f.markedCount = 1;
            f.removeMarked();
            moves[mode] = f.moveCount;
        }
        if (moves[0] > 0) continue;
        ++stuck;
        EXPECT_GE(moves[1], 1) << "seed " << seed;
    }
    EXPECT_GT(stuck, 0);
}

TEST(FieldPoint, StylusPointsFindTheirCell) {
    struct Case {
        int sx, sy;
        bool on;
        int cx, cy;
    } cases[] = {
        {20, 20, true, 0, 0}, {44, 44, true, 0, 0}, {45, 45, true, 1, 1},
        {215, 215, true, 7, 7}, {216, 220, true, 7, 7}, {220, 20, true, 7, 0},
        {19, 100, false, 0, 0}, {100, 221, false, 0, 0},
    };
    for (const Case& c : cases) {
        int cx = -1, cy = -1;
        EXPECT_EQ(fieldCellAt(c.sx, c.sy, &cx, &cy), c.on) << c.sx << "," << c.sy;
        if (c.on) {
            EXPECT_EQ(cx, c.cx) << c.sx;
            EXPECT_EQ(cy, c.cy) << c.sy;
        }
    }
    int bx, by;
    fieldBlockAt(0, 300, &bx, &by);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(by, 6);
    fieldBlockAt(100, 60, &bx, &by);
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(by, 1);
}
