// Matching, walks, removal with scoring and refill.
#include "game/field_fixture.h"

namespace {

// Draws a shape of kind `k` at the listed cells over the quiet board.
std::vector<std::string> with(std::vector<std::string> rows, std::initializer_list<std::pair<int, int>> cells, char k) {
    for (auto [x, y] : cells) rows[y][x] = k;
    return rows;
}

}  // namespace

TEST(FieldMatch, FullSearchTakesTheFirstPatternAndWalksTheWholeShape) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> shape;   // kind 4, removed
        std::vector<std::pair<int, int>> other;   // kind 5, must stay
        int removed;
    } cases[] = {
        // A line of three at the top left would be found first by window
        // order, but the cross is pattern 0 and wins over the whole board.
        {"cross before line", {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}, {{0, 0}, {1, 0}, {2, 0}}, 5},
        // The window sees three of the five; the walks take all of them.
        {"row of five", {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, {}, 5},
        {"column of five", {{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}, {}, 5},
        {"long L", {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {0, 6}, {0, 5}}, {}, 6},
        {"T", {{2, 2}, {3, 2}, {4, 2}, {3, 3}, {3, 4}}, {{7, 5}, {7, 6}, {7, 7}}, 5},
    };
    for (const Case& c : cases) {
        TestField f;
        std::vector<std::string> rows = quietBoard();
        for (auto [x, y] : c.shape) rows[y][x] = '4';
        for (auto [x, y] : c.other) rows[y][x] = '5';
        f.load(rows);
        f.nearSearch = false;
        std::vector<Leaf*> shapeLeaves, otherLeaves;
        for (auto [x, y] : c.shape) shapeLeaves.push_back(f.at(x, y));
        for (auto [x, y] : c.other) otherLeaves.push_back(f.at(x, y));

        ASSERT_TRUE(f.findAndRemoveMatch()) << c.name;
        EXPECT_EQ(f.markedCount, c.removed) << c.name;
        EXPECT_EQ(f.score, c.removed * 10) << c.name;
        EXPECT_EQ(f.explosions, c.removed) << c.name;
        EXPECT_EQ(f.cascadeCount, 1) << c.name;
        // Removed leaves are reused as the new top leaves, waiting above.
        for (Leaf* l : shapeLeaves) {
            EXPECT_FALSE(l->marked) << c.name;
            EXPECT_EQ(l->y, (float)LEAF_WAIT_Y) << c.name;
        }
        for (Leaf* l : otherLeaves) EXPECT_EQ(l->kind, 5) << c.name;
    }
}

TEST(FieldMatch, WildcardsJoinTheLineTheyTouch) {
    struct Case {
        const char* row;   // row 3; 'W' a wildcard (kind 7 underneath)
        int removed;
    } cases[] = {
        {"44W.....", 3},
        {"W44.....", 3},
        {"444W....", 4},   // next to a finished line: taken along
        {"4W4W4...", 5},
        {"WWW.....", 3},   // no kind of its own: the walk stays on the wildcards
    };
    for (const Case& c : cases) {
        TestField f;
        std::vector<std::string> rows = quietBoard();
        for (int x = 0; x < 8; ++x)
            if (c.row[x] != '.') rows[3][x] = c.row[x] == 'W' ? '7' : c.row[x];
        f.load(rows);
        for (int x = 0; x < 8; ++x)
            if (c.row[x] == 'W') f.at(x, 3)->bonus = BONUS_WILD;
        f.nearSearch = false;
        ASSERT_TRUE(f.findAndRemoveMatch()) << c.row;
        EXPECT_EQ(f.markedCount, c.removed) << c.row;
    }
}

TEST(FieldMatch, NearSearchLooksAroundTheLastMoveFirst) {
    TestField f;
    // A line at the top left that the full search would take first, and one
    // at the bottom right where the last swap ended.
    std::vector<std::string> rows = with(quietBoard(), {{0, 0}, {1, 0}, {2, 0}}, '5');
    rows = with(rows, {{5, 6}, {6, 6}, {7, 6}}, '4');
    f.load(rows);
    f.firstX = 4, f.firstY = 6, f.secondX = 5, f.secondY = 6;   // swapped left to right
    Leaf* near = f.at(6, 6);
    Leaf* far = f.at(0, 0);
    ASSERT_TRUE(f.findAndRemoveMatch());
    EXPECT_EQ(near->y, (float)LEAF_WAIT_Y);
    EXPECT_EQ(f.at(0, 0), far);
    EXPECT_EQ(far->kind, 5);
    EXPECT_TRUE(f.nearSearch);

    // Nothing near the move: the flag drops, the full search finds the other.
    ASSERT_TRUE(f.findAndRemoveMatch());
    EXPECT_FALSE(f.nearSearch);
    EXPECT_EQ(far->y, (float)LEAF_WAIT_Y);
}

TEST(FieldMatch, NothingFoundSetsTheNearSearchFlagAgain) {
    TestField f;
    f.load(quietBoard());
    f.nearSearch = false;
    f.stepCounter = 40;
    EXPECT_FALSE(f.findAndRemoveMatch());
    EXPECT_TRUE(f.nearSearch);
    EXPECT_EQ(f.stepCounter, 0);
    EXPECT_EQ(f.score, 0);
}

TEST(FieldMatch, ExplosiveBonusGoesOffOnceWhereWalksMeet) {
    TestField f;
    f.load(with(quietBoard(), {{3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}}, '4'));
    f.at(3, 3)->bonus = BONUS_TNT;   // the cross's centre: every walk starts there
    f.at(2, 3)->bonus = BONUS_X2;    // fires in the removal, not in the walk
    f.nearSearch = false;
    ASSERT_TRUE(f.findAndRemoveMatch());
    ASSERT_EQ(f.fired.size(), 2u);
    EXPECT_EQ(f.fired[0].kind, BONUS_TNT);
    EXPECT_EQ(f.fired[0].x, 3);
    EXPECT_EQ(f.fired[0].y, 3);
    EXPECT_EQ(f.fired[1].kind, BONUS_X2);
    EXPECT_EQ(f.fired[1].argument, 5);
    EXPECT_EQ(f.score, 0) << "a score bonus replaces the plain score";
}

TEST(FieldRemove, EachLeafMovesTheBarByTheLevelFactor) {
    struct Case {
        int level;
        float perLeaf;
    } cases[] = {{0, 0.01f}, {10, 0.004f}, {15, 0.001f}, {40, 0.001f}};
    for (const Case& c : cases) {
        TestField f;
        levelParamsFill(f.params, c.level);
        f.params.kinds = 8;
        f.load(with(quietBoard(), {{2, 5}, {3, 5}, {4, 5}}, '4'));
        f.nearSearch = false;
        ASSERT_TRUE(f.findAndRemoveMatch());
        EXPECT_NEAR(f.levelTarget, 1.0f - 3 * c.perLeaf, 1e-6) << "level " << c.level;
    }
}

TEST(FieldRemove, BarStandsStillWhileBurningOrLost) {
    for (int which = 0; which < 3; ++which) {
        TestField f;
        f.burning = which == 0;
        f.gameOver = which == 1;
        f.barStopped = which == 2;
        f.setLevelTarget(0.5f);
        EXPECT_EQ(f.levelTarget, 1.0f) << which;
    }
}

TEST(FieldRemove, ArcadeAlarmBlinksInsideTheZone) {
    TestField f;
    f.mode = 1;
    f.barValue = 0.9f;
    f.setLevelTarget(0.9f);
    EXPECT_TRUE(f.alarm);
    f.setLevelTarget(0.9f);
    EXPECT_FALSE(f.alarm);
    f.setLevelTarget(0.9f);
    EXPECT_TRUE(f.alarm);
    f.barValue = 0.97f;
    f.setLevelTarget(0.9f);
    f.setLevelTarget(0.9f);
    EXPECT_FALSE(f.alarm);
    f.mode = 0;
    f.barValue = 0.9f;
    f.alarm = false;
    f.setLevelTarget(0.9f);
    EXPECT_FALSE(f.alarm);
}

TEST(FieldRemove, ScoreStopsAtTheWholeGrid) {
    struct Case {
        int marked;
        bool bonusLevel;
        int state;
        int score;
    } cases[] = {
        {1, false, 0, 10}, {63, false, 0, 630}, {64, false, 0, 0},
        {5, true, 0, 100}, {5, true, GS_FINAL_CLEAR, 0},
    };
    for (const Case& c : cases) {
        TestField f;
        f.load(quietBoard());
        f.bonusLevel = c.bonusLevel;
        f.state = c.state;
        for (int n = 0; n < c.marked; ++n) f.grid[n]->marked = 1;
        f.markedCount = c.marked;
        f.removeMarked();
        EXPECT_EQ(f.score, c.score) << c.marked << " marked";
        ASSERT_EQ(f.popups.size(), 1u);
        EXPECT_EQ(f.popups[0].gain, c.score);
        EXPECT_EQ(f.explosions, c.marked);
    }
}

TEST(FieldRemove, PopupSitsAtTheAnchorOfTheMatch) {
    TestField f;
    f.load(with(quietBoard(), {{2, 5}, {3, 5}, {4, 5}}, '4'));
    f.nearSearch = false;
    ASSERT_TRUE(f.findAndRemoveMatch());
    // Pattern 9 walks left first from the middle leaf at x = 93, y = 143.
    ASSERT_EQ(f.popups.size(), 1u);
    EXPECT_EQ(f.popups[0].x, 93 - 30 + 3 * 12 - 20);
    EXPECT_EQ(f.popups[0].y, 143);
    EXPECT_EQ(f.anchorX, 0);
    EXPECT_EQ(f.anchorY, 0);
}

TEST(FieldRefill, ThreeRemovalsInOneColumnShiftByThreeAndBringThreeNew) {
    TestField f;
    f.params.kinds = 4;
    f.load(quietBoard());
    Leaf* top0 = f.at(3, 0);
    Leaf* top1 = f.at(3, 1);
    Leaf* gone[3] = {f.at(3, 2), f.at(3, 3), f.at(3, 4)};
    for (Leaf* l : gone) l->marked = 1;
    f.markedCount = 3;
    f.removeMarked();

    EXPECT_EQ(f.at(3, 3), top0);
    EXPECT_EQ(f.at(3, 4), top1);
    EXPECT_EQ(top0->targetY, fieldRestY(3));
    EXPECT_EQ(top1->targetY, fieldRestY(4));
    EXPECT_EQ(top0->y, fieldRestY(0)) << "the fall wave moves it later";
    // Last removed enters last, on top.
    EXPECT_EQ(f.at(3, 0), gone[2]);
    EXPECT_EQ(f.at(3, 1), gone[1]);
    EXPECT_EQ(f.at(3, 2), gone[0]);
    for (int y = 0; y < 3; ++y) {
        Leaf* l = f.at(3, y);
        EXPECT_EQ(l->y, (float)LEAF_WAIT_Y);
        EXPECT_EQ(l->targetY, fieldRestY(y));
        EXPECT_EQ(l->x, fieldRestX(3));
        EXPECT_FALSE(l->marked);
    }
    // The newest leaf differs from the neighbours it entered beside.
    EXPECT_NE(f.kindAt(3, 0), f.kindAt(2, 0));
    EXPECT_NE(f.kindAt(3, 0), f.kindAt(4, 0));
    EXPECT_NE(f.kindAt(3, 0), f.kindAt(3, 1));
    EXPECT_TRUE(f.fallWave);
    EXPECT_EQ(f.waveRow, 4);
}

TEST(FieldRefill, FourKindsAndThreeDifferentNeighboursLeaveOneChoice) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        TestField f;
        f.params.kinds = 4;
        f.rng.seed = seed * 7919;
        std::vector<std::string> rows = quietBoard();
        rows[0][2] = '0';
        rows[0][4] = '1';
        rows[1][3] = '2';
        rows[0][3] = '0';
        f.load(rows);
        f.at(3, 0)->marked = 1;
        f.markedCount = 1;
        f.removeMarked();
        EXPECT_EQ(f.kindAt(3, 0), 3) << "seed " << seed;
    }
    // From five kinds on the leaf two below counts too.
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        TestField f;
        f.params.kinds = 5;
        f.rng.seed = seed * 104729;
        std::vector<std::string> rows = quietBoard();
        rows[0][0] = '4';
        rows[0][1] = '4';
        rows[1][0] = '1';
        rows[2][0] = '2';
        rows[0][2] = '3';
        rows[1][1] = '0';
        f.load(rows);
        f.at(1, 0)->marked = 1;   // neighbours: (0,0)=4, (2,0)=3, (1,1)=0, (1,2)=?
        f.markedCount = 1;
        f.removeMarked();
        int k = f.kindAt(1, 0);
        EXPECT_TRUE(k != 4 && k != 3 && k != 0 && k != f.kindAt(1, 2)) << "seed " << seed;
    }
}

TEST(FieldRefill, ScoreThresholdPlacesABonusOnTheNewLeaf) {
    struct Case {
        int bonus;
        int column;
        bool placed;
    } cases[] = {
        {BONUS_TNT, 3, true}, {BONUS_ROTATE, 3, true}, {BONUS_ROTATE, 0, false},
        {BONUS_ROTATE, 7, false}, {BONUS_FREEZE, 5, true}, {BONUS_NONE, 5, false},
    };
    for (const Case& c : cases) {
        TestField f;
        f.load(quietBoard());
        f.nextBonus = c.bonus;
        f.score = 100;
        f.at(c.column, 4)->marked = 1;
        f.markedCount = 1;
        f.removeMarked();
        EXPECT_EQ(f.bonusChosen, 1);
        EXPECT_EQ(f.bonusThreshold, 200);
        Leaf* l = f.at(c.column, 0);
        EXPECT_EQ(l->bonus, c.placed ? c.bonus : BONUS_NONE) << c.bonus << " in column " << c.column;
        EXPECT_EQ(f.onBoardTnt, c.placed && c.bonus == BONUS_TNT ? 1 : 0);
        EXPECT_EQ(f.onBoardRotation, c.placed && c.bonus == BONUS_ROTATE ? 1 : 0);
        EXPECT_EQ(f.onBoardFreeze, c.placed && c.bonus == BONUS_FREEZE ? 1 : 0);
    }
    TestField below;
    below.load(quietBoard());
    below.score = 99;
    below.at(2, 2)->marked = 1;
    below.markedCount = 1;
    below.removeMarked();
    EXPECT_EQ(below.bonusChosen, 0);
}

TEST(FieldRefill, StrategyFireLeafEntersWhenDueAndLeavesWhenMatched) {
    TestField f;
    f.mode = 2;
    f.params.fireSlots = 2;
    f.fireDue = true;
    f.fireTimerRestart = false;
    f.nextBonus = BONUS_X2;
    f.score = 500;   // a bonus would be due too: a fire leaf takes none
    f.load(quietBoard());
    f.at(2, 5)->marked = 1;
    f.markedCount = 1;
    f.removeMarked();
    Leaf* fire = f.at(2, 0);
    EXPECT_TRUE(fire->onFire);
    EXPECT_EQ(fire->bonus, BONUS_NONE);
    EXPECT_EQ(f.fireLeaf[0], fire);
    EXPECT_EQ(f.fireCount, 1);
    EXPECT_FALSE(f.fireDue);
    EXPECT_TRUE(f.fireTimerRestart);

    // Due again, same column: only one fire leaf per column.
    f.fireDue = true;
    f.at(2, 6)->marked = 1;
    f.removeMarked();
    EXPECT_FALSE(f.at(2, 0)->onFire);
    EXPECT_EQ(f.fireCount, 1);
    // Another column is fine.
    f.at(5, 6)->marked = 1;
    f.removeMarked();
    EXPECT_TRUE(f.at(5, 0)->onFire);
    EXPECT_EQ(f.fireCount, 2);

    // Matched: out of its slot.
    fire->marked = 1;
    f.fireDue = false;
    f.removeMarked();
    EXPECT_EQ(f.fireLeaf[0], nullptr);
    EXPECT_EQ(f.fireCount, 1);
}
