// Leaf motion, pulses and burning, one 25 ms step at a time.
#include "game/field_fixture.h"
#include "core/math.h"

// Fifteen falling steps each raise y and keep the fall going, with no sound. The sixteenth step
// ends the fall: y goes back from 23 to 18, speed returns to 5, dropTarget is set to 4 and the
// landing sound is queued once.
TEST(LeafMotion, FallFromAboveTakesFifteenMovesAndSnapsOnTheSixteenth) {
    TestField f;
    f.load(quietBoard());
    Leaf* l = f.at(0, 0);
    l->y = (float)LEAF_WAIT_Y;
    l->setMotion(MOTION_FALL);
    for (int step = 1; step <= 15; ++step) {
        float before = l->y;
        f.stepLeaf(l);
        EXPECT_GT(l->y, before) << "step " << step;
        EXPECT_EQ(l->motion, MOTION_FALL);
    }
    EXPECT_NEAR(l->y, 23.0f, 1e-3);   // 5.15 + 5.3 + ... + 7.25 = 93 past -70
    EXPECT_TRUE(f.sounds.empty());
    // This is the only step that stops the fall. It moves the leaf backwards to its rest row
    // rather than adding one more increment.
    f.stepLeaf(l);
    EXPECT_EQ(l->y, 18.0f);
    EXPECT_EQ(l->motion, MOTION_NONE);
    EXPECT_EQ(l->speed, 5.0f);
    EXPECT_EQ(l->dropTarget, 4);   // the landing bounce
    EXPECT_EQ(f.sounds, std::vector<fieldEvent>{FIELD_LEAF_LANDED});

    // Quietly at a level end.
    f.levelComplete = true;
    l->y = 0.0f;
    l->setMotion(MOTION_FALL);
    // The loop stops on the first step that clears motion, or after ten steps if the fall never
    // finishes.
    for (int i = 0; i < 10 && l->motion; ++i) f.stepLeaf(l);
    EXPECT_EQ(f.sounds.size(), 1u);
}

// For each of the four directions, a one-cell slide lasts exactly ten steps. After the ninth step
// the leaf sits 2 pixels beyond its target on the moving axis, and the tenth step lands it exactly
// on the target.
TEST(LeafMotion, OneCellSlideTakesTenStepsOvershootingOnTheNinth) {
    struct Case {
        int motion;
        int fromX, fromY, toX, toY;
    } cases[] = {
        {MOTION_LEFT, 1, 0, 0, 0}, {MOTION_RIGHT, 0, 0, 1, 0},
        {MOTION_DOWN, 0, 0, 0, 1}, {MOTION_UP, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TestField f;
        f.load(quietBoard());
        Leaf* l = f.at(0, 0);
        l->x = fieldRestX(c.fromX);
        l->y = fieldRestY(c.fromY);
        l->targetX = fieldRestX(c.toX);
        l->targetY = fieldRestY(c.toY);
        l->setMotion(c.motion);
        int steps = 0;
        // The cap of 50 ends a slide that never stops. The step count then fails the check below
        // instead of hanging the test.
        while (l->motion && steps < 50) {
            f.stepLeaf(l);
            ++steps;
            if (steps == 9) {
                // The moving axis is x when the start and target columns differ, and y otherwise.
                // Only the distance along that axis is measured.
                float past = (c.toX != c.fromX) ? (l->x - l->targetX) : (l->y - l->targetY);
                EXPECT_EQ(past < 0 ? -past : past, 2.0f) << c.motion;
            }
        }
        EXPECT_EQ(steps, 10) << c.motion;
        EXPECT_EQ(l->x, l->targetX);
        EXPECT_EQ(l->y, l->targetY);
        EXPECT_TRUE(f.sounds.empty()) << "slides are silent outside the bonus level";
    }
}

// A burnt leaf with height 25 reaches burnDepth 25 after ten steps. It stays in its cell through
// step 25. Step 26 moves it to the top of its column as an idle leaf and puts the board into
// settling with the fall wave on. Burning ends, and score and levelTarget are unchanged.
TEST(LeafBurn, BurntLeafIsCutAfterTenStepsAndRemovedAfterTwentySix) {
    TestField f;
    f.mode = 2;
    f.load(quietBoard());
    Leaf* l = f.at(4, 5);
    ASSERT_EQ(l->height, 25.0f);
    f.burning = true;
    f.state = 0;
    l->state = LEAF_BURNT;
    for (int i = 0; i < 10; ++i) f.stepLeaf(l);
    EXPECT_EQ(l->burnDepth, 25.0f);
    for (int i = 10; i < 25; ++i) f.stepLeaf(l);
    EXPECT_EQ(l->burntTime, 25);
    EXPECT_EQ(f.at(4, 5), l);
    f.stepLeaf(l);   // the 26th step
    EXPECT_NE(f.at(4, 5), l);
    EXPECT_EQ(f.at(4, 0), l) << "reused as the new top leaf";
    EXPECT_EQ(l->state, LEAF_IDLE);
    EXPECT_EQ(l->burntTime, 0);
    EXPECT_EQ(f.state, GS_SETTLE);
    EXPECT_FALSE(f.burning);
    EXPECT_TRUE(f.outsideMove);
    EXPECT_EQ(f.score, 0);
    EXPECT_EQ(f.levelTarget, 1.0f) << "the bar stays while the leaf burns away";
    EXPECT_TRUE(f.fallWave);
}

// A pulse of size 8 peaks at squeezeH 8 on step 8 and never goes higher. It reports pulsing on
// every step up to 16 and stops afterwards.
TEST(LeafAnimation, PulseRunsUpAndDownInSixteenSteps) {
    TestField f;
    Leaf* l = f.owners[0];
    l->pulse(8, 8, 0);
    int peak = 0;
    for (int i = 1; i <= 16; ++i) {
        EXPECT_TRUE(l->pulsing()) << i;
        f.stepLeaf(l);
        if (l->squeezeH > peak) peak = l->squeezeH;
        if (i == 8) {
            EXPECT_EQ(l->squeezeH, 8);
        }
    }
    EXPECT_EQ(peak, 8);
    EXPECT_FALSE(l->pulsing());
}

TEST(LeafAnimation, ShakingDrawsFromTheBoardAndFlamesFromTheLeaf) {
    struct Case {
        int state;
        int boardDraws;
        bool burst;
    } cases[] = {
        {LEAF_IDLE, 0, false}, {LEAF_HINT, 0, false}, {LEAF_HOT, 2, true},
        {LEAF_BURNING, 2, true}, {LEAF_SHAKING, 2, false},
    };
    for (const Case& c : cases) {
        TestField f;
        f.load(quietBoard());
        Leaf* l = f.at(2, 2);
        l->state = c.state;
        // The generators are copied before the step. Each copy is then advanced by the expected
        // number of draws and its seed compared, which counts exactly how many draws the step
        // made.
        coreRandom board = f.rng, leaf = l->rng;
        f.stepLeaf(l);
        for (int i = 0; i < c.boardDraws; ++i) board.next();
        EXPECT_EQ(f.rng.seed, board.seed) << c.state;
        // A burning leaf starts all 31 flames at once, three draws each.
        if (c.state == LEAF_BURNING)
            for (int i = 0; i < 3 * LEAF_PARTICLES; ++i) leaf.next();
        EXPECT_EQ(l->rng.seed, leaf.seed) << c.state;
        EXPECT_EQ(f.played(FIELD_LEAF_SHAKING), c.burst) << c.state;
        // The jitter offset is either 0 or -2, whatever the state.
        EXPECT_TRUE(l->jitterX == 0 || l->jitterX == -2);
    }
}

// Flash and glow counters rise together each step. The tenth step clears both counters and the
// flash flag.
TEST(LeafAnimation, FlashAndGlowCountToTen) {
    TestField f;
    Leaf* l = f.owners[0];
    l->flash = 1;
    l->state = LEAF_HINT;
    for (int i = 0; i < 9; ++i) f.stepLeaf(l);
    EXPECT_EQ(l->flashTime, 9);
    EXPECT_EQ(l->glowTime, 9);
    f.stepLeaf(l);
    EXPECT_EQ(l->flash, 0);
    EXPECT_EQ(l->flashTime, 0);
    EXPECT_EQ(l->glowTime, 0);
}

// Reset is called after burning and after makeFire. It must still restore the waiting defaults and
// free every particle slot.
TEST(LeafLifecycle, ResetTakesTheLeafOutOfPlay) {
    TestField f;
    f.load(quietBoard());
    Leaf* l = f.at(1, 1);
    l->bonus = BONUS_X2;
    l->marked = 1;
    l->state = LEAF_BURNING;
    f.stepLeaf(l);
    l->makeFire();
    l->reset();
    EXPECT_EQ(l->kind, LEAF_NONE_KIND);
    EXPECT_EQ(l->y, (float)LEAF_WAIT_Y);
    EXPECT_EQ(l->bonus, BONUS_NONE);
    EXPECT_FALSE(l->marked);
    EXPECT_FALSE(l->onFire);
    EXPECT_EQ(l->state, LEAF_IDLE);
    EXPECT_EQ(l->speed, 5.0f);
    for (int i = 0; i < LEAF_PARTICLES; ++i) EXPECT_TRUE(l->free[i]);
}

TEST(LeafParticles, FlamesSpreadFromTheCentreAndSmokeRises) {
    mathInit();
    TestField f;
    f.load(quietBoard());
    Leaf* l = f.at(3, 3);
    l->state = LEAF_BURNING;
    f.stepLeaf(l);
    for (int i = 0; i < LEAF_PARTICLES; ++i) {
        ASSERT_FALSE(l->free[i]);
        EXPECT_GE(l->pangle[i], 0);
        EXPECT_LT(l->pangle[i], 359);
        EXPECT_GE(l->pspeed[i], 0.0f);
        EXPECT_LT(l->pspeed[i], 5.0f);
        // Whole pixels per step, never faster than the speed.
        EXPECT_EQ(l->pdx[i], (float)(int)l->pdx[i]);
        // The squared step length may not exceed the squared speed. The 1e-3 allows for float
        // rounding.
        EXPECT_LE(l->pdx[i] * l->pdx[i] + l->pdy[i] * l->pdy[i], l->pspeed[i] * l->pspeed[i] + 1e-3f);
        EXPECT_NEAR(l->px[i], l->x + 8.0f, 5.0f);
        EXPECT_NEAR(l->py[i], l->y + 8.0f, 5.0f);
        EXPECT_LT(l->pframe[i], 40);
    }
    // Every flame is freed within 26 steps of its start and restarts.
    for (int step = 0; step < 26; ++step) f.stepLeaf(l);
    for (int i = 0; i < LEAF_PARTICLES; ++i) EXPECT_LE(l->pframe[i], 25);

    // A fresh field checks smoke from a burnt leaf. Each particle starts within 10 pixels left of
    // the leaf span and no lower than the burnt cut line, and rises 10 pixels per step.
    TestField g;
    g.load(quietBoard());
    Leaf* s = g.at(3, 3);
    g.burning = true;
    s->state = LEAF_BURNT;
    g.stepLeaf(s);
    for (int i = 0; i < LEAF_PARTICLES; ++i) {
        ASSERT_FALSE(s->free[i]);
        EXPECT_NEAR(s->pdy[i], -10.0f, 0.01f);   // straight up
        EXPECT_GE(s->px[i], s->x - 10.0f);
        EXPECT_LT(s->px[i], s->x + s->width - 10.0f);
        EXPECT_LE(s->py[i], s->y + s->height - s->burnDepth);
    }
    float before = s->py[0];
    int frame = s->pframe[0];
    g.stepLeaf(s);
    // A particle whose frame was below 20 moves by exactly pdy. One at frame 20 or later is freed
    // instead.
    if (frame < 20) {
        EXPECT_EQ(s->py[0], before + s->pdy[0]);
    } else {
        EXPECT_TRUE(s->free[0]);
    }
}
