// The order in which the field reports what happens. The board plays each
// sound and starts each explosion (which draws from the field's generator) the
// moment it is reported, so recorded sound and every later draw of a replay
// depend on this order.
#include "game/field_fixture.h"

TEST(FieldEvents, AMoveReportsEachEventWhereItHappens) {
    struct Case {
        const char* name;
        void (*play)(TestField& f);
        std::vector<std::string> log;
    } cases[] = {
        // Removal runs right to left; a bonus fires before its leaf explodes
        // and a new leaf asks for its bonus as it refills the column, all
        // before the score is shown.
        {"swap through a double score",
         [](TestField& f) {
             std::vector<std::string> rows = quietBoard();
             rows[4][2] = rows[4][3] = rows[5][4] = '4';
             f.load(rows);
             f.at(3, 4)->bonus = BONUS_X2;
             f.score = 100;   // the first refill passes the bonus threshold
             f.selX = 4, f.selY = 5;
             ASSERT_EQ(f.trySwap(4, 4), 1);
             f.settle();
             ASSERT_TRUE(f.findAndRemoveMatch());
         },
         {"sound swap", "explode 4,4", "choose", "fire 3,4 0 3", "explode 3,4", "explode 2,4", "popup +0"}},
        {"block turn",
         [](TestField& f) {
             f.load(quietBoard());
             ASSERT_EQ(f.turnBlock(2, 3, 1), 0);
         },
         {"sound turn"}},
        // The bonus level: the tapped group's bombs go off before anything
        // is removed.
        {"group with a row bomb",
         [](TestField& f) {
             std::vector<std::string> rows = quietBoard();
             rows[7][2] = rows[7][3] = rows[7][4] = '5';
             f.bonusLevel = true;
             f.load(rows);
             f.at(3, 7)->bonus = BONUS_TNT_ROW;
             ASSERT_TRUE(f.removeGroup(2, 7));
         },
         {"sound group", "fire 3,7 5 0", "explode 4,7", "explode 3,7", "explode 2,7", "popup +60"}},
        {"lone leaf",
         [](TestField& f) {
             f.bonusLevel = true;
             f.load(quietBoard());
             ASSERT_FALSE(f.removeGroup(2, 7));
         },
         {"sound no group"}},
    };
    for (const Case& c : cases) {
        TestField f;
        c.play(f);
        EXPECT_EQ(f.log, c.log) << c.name;
    }
}

TEST(FieldEvents, ALeafThatBurnsThroughIsRemovedBetweenTheStepsOfItsNeighbours) {
    TestField f;
    f.load(quietBoard());
    f.at(1, 1)->state = LEAF_HOT;   // stepped before the burnt leaf
    Leaf* burnt = f.at(3, 3);
    burnt->state = LEAF_BURNT;
    burnt->burntTime = 25;          // gone in this step
    f.burning = true;
    f.at(5, 5)->state = LEAF_HOT;   // stepped after it
    coreRandom before = f.rng;
    f.stepLeaves();
    EXPECT_EQ(f.log, (std::vector<std::string>{"sound shaking", "explode 3,3", "popup +0", "sound shaking"}));
    // The explosion starts after the first leaf's two shaking draws and before
    // anything else draws.
    before.next();
    before.next();
    EXPECT_EQ(f.seedAtExplosion, before.seed);
    EXPECT_EQ(f.state, GS_SETTLE);
    EXPECT_TRUE(f.outsideMove);
    EXPECT_EQ(f.at(3, 0), burnt) << "back as the new top leaf of its column";
}
