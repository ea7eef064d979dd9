// Arcade bar, alarm and freeze; strategy fire leaves; the hint.
#include "board_support.h"
#include "chars/hero.h"
#include "ui/switch.h"

TEST_F(BoardTest, ArcadeBarTargetClimbsFromHalfToEightTenthsInFiveHundredSteps) {
    Begin(1, 0, 0, plainRows());
    EXPECT_FLOAT_EQ(b->field.levelTarget, 0.5f);
    Step(500);
    EXPECT_NEAR(b->field.levelTarget, 0.8f, 1e-4);
    // The bar itself follows at 0.0005 a step.
    EXPECT_NEAR(b->levelBar->GetValue(), 0.75f, 1e-3);
    EXPECT_FALSE(b->field.gameOver);
}

TEST_F(BoardTest, ArcadeAlarmBlinksEverySecondStepInItsZone) {
    Begin(1, 0, 0, plainRows());
    b->field.levelTarget = b->levelBarShown = 0.85f;
    std::vector<bool> alarm;
    int flashes = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        alarm.push_back(b->field.alarm);
        flashes += b->levelBar->state == WND_ACTIVE && b->flareOn;
    }
    for (size_t i = 1; i < alarm.size(); ++i) EXPECT_NE(alarm[i], alarm[i - 1]) << i;
    EXPECT_EQ(b->count("alarma"), 2);
    EXPECT_GT(flashes, 0);
    // Below the zone there is no alarm.
    b->field.levelTarget = b->levelBarShown = 0.5f;
    Step(2);
    EXPECT_FALSE(b->field.alarm);
}

TEST_F(BoardTest, ArcadeIsLostWhenTheBarIsFull) {
    Begin(1, 0, 0, plainRows());
    b->field.levelTarget = b->levelBarShown = 1.2f;
    Step();
    EXPECT_TRUE(b->field.gameOver);
    EXPECT_EQ(b->field.overReason, GAME_OVER_BAR);
    EXPECT_EQ(State(), GS_GAME_OVER_PAUSE);
}

// A player who turns a block at every step the board waits (as the
// autoplayer does) never lets the board be seen waiting by the step; the level
// must still end once the bar is empty.
TEST_F(BoardTest, ArcadeIsWonByAPlayerWhoNeverPauses) {
    Begin(1, 1, 0, plainRows());
    b->field.levelTarget = b->levelBarShown = 0.05f;
    int turns = 0;
    for (int i = 0; i < 400 && !b->field.levelComplete; ++i) {
        if (State() == GS_WAIT && !b->field.turnRunning && !b->field.anyMoving()) {
            Tap(3, 3);
            ++turns;
        }
        Step();
    }
    EXPECT_GT(turns, 0);
    EXPECT_TRUE(b->field.levelComplete);
    EXPECT_FALSE(b->field.gameOver);
}

TEST_F(BoardTest, FreezeHoldsTheArcadeBarForFourHundredSteps) {
    Begin(1, 0, 0, plainRows());
    b->field.onBoardFreeze = 1;
    b->fireBonus(3, 3, BONUS_FREEZE, 0);
    EXPECT_TRUE(b->frozen);
    EXPECT_EQ(b->frozenSteps, 400);
    EXPECT_EQ(b->field.onBoardFreeze, 0);
    EXPECT_EQ(b->count("freeze"), 1);
    for (const Snowflake& f : b->snow.flakes) {
        EXPECT_LE(std::abs(f.x - b->snow.originX), 14);
        EXPECT_LE(std::abs(f.y - b->snow.originY), 14);
    }
    float target = b->field.levelTarget;
    Step(400);
    EXPECT_TRUE(b->frozen);
    EXPECT_EQ(b->field.levelTarget, target);
    EXPECT_EQ(b->count("freezeend"), 0);
    Step();
    EXPECT_FALSE(b->frozen);
    EXPECT_EQ(b->count("freezeend"), 1);
    EXPECT_GT(b->field.levelTarget, target);
}

TEST_F(BoardTest, StrategyLeafUnderAFireLeafBurnsAfter277Steps) {
    Begin(2, 0, 0, plainRows());
    Leaf* fire = b->field.at(3, 2);
    fire->makeFire();
    b->field.fireLeaf[0] = fire;
    b->field.fireCount = 1;
    Leaf* under = b->field.at(3, 3);
    under->bonus = BONUS_X2;
    Step(59);
    EXPECT_EQ(under->state, LEAF_IDLE);
    Step();
    EXPECT_EQ(under->state, LEAF_HINT);   // glowing
    Step(40);
    EXPECT_EQ(under->state, LEAF_HOT);
    Step(50);
    EXPECT_EQ(under->state, LEAF_BURNING);
    Step(126);
    EXPECT_EQ(under->heat, 276);
    EXPECT_FALSE(b->field.burning);
    Step();
    EXPECT_EQ(under->state, LEAF_BURNT);
    EXPECT_TRUE(b->field.burning);
    EXPECT_EQ(under->bonus, BONUS_NONE);
    EXPECT_EQ(b->count("fire"), 1);
    // The burnt leaf goes like a match, without score, and the fire leaf
    // takes its place.
    ASSERT_GE(StepUntil([&] { return !b->field.burning; }, 100), 0);
    EXPECT_EQ(b->field.score, 0);
    ASSERT_GE(StepUntil([&] { return State() == GS_WAIT && !b->field.fallWave && !b->field.anyMoving(); }, 300), 0);
    EXPECT_EQ(b->field.at(3, 3), fire);
}

TEST_F(BoardTest, StrategyIsLostWhenAFireLeafReachesTheBottomRow) {
    Begin(2, 0, 0, plainRows());
    Leaf* fire = b->field.at(3, 6);
    fire->makeFire();
    b->field.fireLeaf[0] = fire;
    b->field.fireCount = 1;
    Leaf* under = b->field.at(3, 7);
    under->heat = 276;
    under->state = LEAF_BURNING;
    ASSERT_GE(StepUntil([&] { return b->field.gameOver; }, 400), 0);
    EXPECT_EQ(b->field.at(3, 7), fire);
    EXPECT_EQ(fire->y, fieldRestY(7));
    EXPECT_EQ(heroState(), 5);
    EXPECT_EQ(b->field.overReason, GAME_OVER_FIRE);
}

TEST_F(BoardTest, StrategyIsLostWithNoMoveAndNoFireLeaf) {
    Begin(2, 0, 0, plainRows());
    ASSERT_EQ(b->field.fireCount, 0);
    Step();
    EXPECT_TRUE(b->field.gameOver);
    EXPECT_EQ(b->field.overReason, GAME_OVER_NO_MOVES);
}

TEST_F(BoardTest, HintShowsAfterNineHundredIdleStepsInClassicAndHidesAfterEighty) {
    Begin(0, 0, 0, withCells(plainRows(), {{0, 7}, {1, 7}, {2, 6}}));
    ASSERT_GE(b->field.moveCount, 1);
    ASSERT_NE(b->field.hint[0], nullptr);
    Step(899);
    EXPECT_FALSE(b->field.hintShown);
    Step();
    EXPECT_TRUE(b->field.hintShown);
    for (Leaf* h : b->field.hint) EXPECT_EQ(h->state, LEAF_HINT);
    Step(79);
    EXPECT_TRUE(b->field.hintShown);
    Step();
    EXPECT_FALSE(b->field.hintShown);
    for (Leaf* h : b->field.hint) EXPECT_EQ(h->state, LEAF_IDLE);
}

TEST_F(BoardTest, HintComesAfterThreeHundredStepsInTheTimedModes) {
    Begin(1, 0, 0, withCells(plainRows(), {{0, 7}, {1, 7}, {2, 6}}));
    b->field.barStopped = true;
    Step(299);
    EXPECT_FALSE(b->field.hintShown);
    Step();
    EXPECT_TRUE(b->field.hintShown);
}

// Blocks turned: an L of three in the two top rows (XX over X.) is a move the
// board's count misses. The modes that end for want of a move play on, and
// the hint shows those three leaves.
TEST_F(BoardTest, AnUncountedTurnMoveKeepsTheGameGoingAndIsHinted) {
    for (int mode : {0, 2}) {
        Begin(mode, 1, 0, withCells(plainRows(), {{1, 0}, {2, 0}, {1, 1}}));
        ASSERT_EQ(b->field.fireCount, 0);
        EXPECT_EQ(b->field.moveCount, 0) << "the count stays the templates' count";
        Step(2);
        EXPECT_FALSE(b->field.gameOver) << "mode " << mode;
        ASSERT_GE(StepUntil([&] { return b->field.hintShown; }, 1000), 0) << "mode " << mode;
        for (Leaf* h : b->field.hint) {
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->kind, 9);
            EXPECT_EQ(h->state, LEAF_HINT);
        }
        EXPECT_FALSE(b->field.gameOver);
    }
}
