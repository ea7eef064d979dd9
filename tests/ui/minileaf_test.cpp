// The falling mini leaves: how many run, falling through the bottom edge,
// landing and resting on ledges, taps, and the type limit of their INI file.
#include <gtest/gtest.h>

#include <string>

#include "core/math.h"
#include "common/tmp_root.h"
#include "ui/minileaf.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "res/prof.h"
#include "ui/wnd.h"

namespace {

// Resets the global miniLeaves() before and after each test so no leaf or ledge state crosses
// tests. The 12 by 12 sprite carries only a size, which is what the leaves read.
class MiniLeafTest : public TmpRoot {
protected:
    grSprite image{};
    void SetUp() override {
        TmpRoot::SetUp();
        mathInit();
        miniLeaves() = MiniLeaves();
        image.width = 12;
        image.height = 12;
    }
    void TearDown() override {
        miniLeaves() = MiniLeaves();
        TmpRoot::TearDown();
    }
    // One type, so every restarted leaf has an image.
    MiniLeaves withImage(int lastIndex) {
        // lastIndex is the highest leaf index that runs. A single image type means a restarted
        // leaf always gets this image. stopSteps 60 is the rest length that a restart copies into
        // restCounter.
        MiniLeaves m;
        m.lastIndex = (uint8_t)lastIndex;
        m.typeCount = 1;
        m.typeImage[0] = &image;
        m.speed = 3;
        m.stopSteps = 60;
        m.enabled = 1;
        return m;
    }
};

TEST_F(MiniLeafTest, CountComesFromSmallAndZeroRunsNone) {
    MiniLeaves m = withImage(20);
    // Every leaf starts with delay 5, so a leaf stepped by the update shows 4 and an unstepped one
    // keeps 5.
    for (int i = 0; i < MINILEAF_MAX; ++i) m.leaf[i].delay = 5, m.leaf[i].image = &image;
    miniUpdate(m);
    // Leaves 0 through 20 inclusive step, so lastIndex 20 runs 21 leaves.
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(m.leaf[i].delay, 4) << i;
    for (int i = 21; i < MINILEAF_MAX; ++i) EXPECT_EQ(m.leaf[i].delay, 5) << i;
    // lastIndex 0 runs no leaf at all, not even leaf 0.
    m.lastIndex = 0;
    miniUpdate(m);
    EXPECT_EQ(m.leaf[0].delay, 4);  // nothing at all moves
}

TEST_F(MiniLeafTest, RestartDrawsInItsOrder) {
    MiniLeaves m = withImage(1);
    // A fresh generator repeats the draws of m.rng. Each value is scaled by multiplying and
    // shifting right 15, so a draw of 16384 gives x 160 and swing angle 90. The draws come in a
    // fixed order: x, angle, delay, image type, time, amplitude, fall rate.
    coreRandom r;  // the same generator, drawn by hand
    miniRestart(m, 0);
    MiniLeaf& l = m.leaf[0];
    EXPECT_EQ(l.x, (int)((int64_t)r.next() * 320 / 32768));
    EXPECT_EQ(l.baseX, l.x);
    EXPECT_EQ(l.y, -20);
    EXPECT_EQ(l.swingAngle, (r.next() * 180) >> 15);
    EXPECT_EQ(l.fallAngle, l.swingAngle);
    EXPECT_EQ(l.delay, (r.next() * 500) >> 15);
    r.next();  // image type
    EXPECT_EQ(l.time, (r.next() * 100) >> 15);
    EXPECT_EQ(l.amplitude, (r.next() * 40) >> 15);
    EXPECT_EQ(l.fallRate, ((r.next() * 160) >> 15) + 10);
    EXPECT_EQ(l.restCounter, 60);
    EXPECT_EQ(l.visible, 1);
    // Equal seeds show the restart made exactly these seven draws and no more.
    EXPECT_EQ(m.rng.seed, r.seed);
}

// fallRate 100 from y = -20: still at 239 with fallAngle 935, below the
// screen at 936.
TEST_F(MiniLeafTest, FallsBelowTheScreenAtAngle936) {
    for (int angle : {935, 936}) {
        MiniLeaves m = withImage(1);
        m.speed = 1;
        // With the leaves disabled, a leaf that leaves the screen is not restarted, so its hidden
        // state can be checked.
        m.enabled = 0;
        MiniLeaf& l = m.leaf[0];
        l = MiniLeaf{};
        l.image = &image;
        l.baseX = l.x = 100;
        l.baseY = l.y = -20;
        l.fallRate = 100;
        l.fallAngle = angle;
        l.visible = 1;
        miniUpdate(m);
        if (angle == 935) {
            EXPECT_EQ(l.y, 239);
            EXPECT_EQ(l.visible, 1);
        } else {
            EXPECT_EQ(l.y, 240);
            EXPECT_EQ(l.visible, 0);  // switched off: it stays hidden
        }
        // fallAngle advances by one per update, including the step on which the leaf drops below
        // the screen.
        EXPECT_EQ(l.fallAngle, angle + 1);
    }
}

TEST_F(MiniLeafTest, LandsOnALedgeRestsAndStartsAgain) {
    // miniAddLedge and the argument-less miniUpdate act on the global set, so the leaves must live
    // there.
    MiniLeaves& m = miniLeaves();
    m = withImage(1);
    // The leaf starts at x 80, y 100, which is the ledge's height and inside its span, and
    // fallRate 0 keeps it there.
    miniAddLedge(50, 100, 100);
    MiniLeaf& l = m.leaf[0];
    l = MiniLeaf{};
    l.image = &image;
    l.baseX = l.x = 80;
    l.baseY = l.y = 100;
    l.fallRate = 0;  // hovering at the ledge's height
    l.restCounter = 60;
    l.visible = 1;
    miniUpdate();
    EXPECT_EQ(l.landed, 1);
    int y = l.y;
    for (int i = 0; i < 59; ++i) miniUpdate();
    EXPECT_EQ(l.landed, 1);
    EXPECT_EQ(l.y, y);  // resting
    // restCounter 60 is counted down only while landed. The step that reaches zero restarts the
    // leaf at y -20.
    miniUpdate();        // the 60th step on the ledge
    EXPECT_EQ(l.landed, 0);
    EXPECT_EQ(l.y, -20);
}

TEST_F(MiniLeafTest, LedgesAreARingOfSix) {
    MiniLeaves& m = miniLeaves();
    // Seven ledges go into six slots: the seventh (x 6, y 60) overwrites slot 0, and slot 1 still
    // holds the second ledge.
    for (int i = 0; i < 7; ++i) miniAddLedge(i, 10 * i, 5);
    EXPECT_EQ(m.ledges[0].x, 6);
    EXPECT_EQ(m.ledges[0].y, 60);
    EXPECT_EQ(m.ledges[1].x, 1);
}

TEST_F(MiniLeafTest, TapBlowsTheLeafUnderTheStylusAway) {
    MiniLeaves m = withImage(2);
    for (int i = 0; i <= 2; ++i) {
        m.leaf[i] = MiniLeaf{};
        m.leaf[i].image = &image;
        m.leaf[i].x = 40 * i;
        m.leaf[i].y = 50;
        m.leaf[i].fallRate = 30;
    }
    // Point (45, 55) lies inside leaf 1's 12-pixel square at (40, 50). Key 1 is the stylus, and a
    // tap turns fallRate to -2 so the leaf rises.
    miniTap(m, 1, wndPackPoint(45, 55));
    EXPECT_EQ(m.leaf[1].fallRate, -2);
    EXPECT_EQ(m.leaf[0].fallRate, 30);
    miniTap(m, 13, wndPackPoint(5, 55));  // only the stylus counts
    EXPECT_EQ(m.leaf[0].fallRate, 30);
    miniTap(m, 1, wndPackPoint(40, 55));  // edges are outside
    EXPECT_EQ(m.leaf[0].fallRate, 30);
}

TEST_F(MiniLeafTest, TooManyTypesAreCutTo40) {
    // numb 45 is above the 40-type limit. The error box text goes to stderr, which is captured to
    // check the message.
    std::string ini = "[main]\nnumb=45\nspeedofleaf=3\nerasefstop=60\n";
    put("data/minileaf/minileaf.ini", ini);
    // An empty profile table means there is no current player, so no leaf runs.
    profTable = ProfileTable();
    testing::internal::CaptureStderr();
    miniLoad("data/minileaf/minileaf.ini");
    std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(miniLeaves().typeCount, 40);
    EXPECT_EQ(miniLeaves().speed, 3);
    EXPECT_EQ(miniLeaves().stopSteps, 60);
    EXPECT_EQ(miniLeaves().lastIndex, 0);  // no player: none
    EXPECT_NE(box.find("Error: Too much small leafs"), std::string::npos) << box;
}

TEST_F(MiniLeafTest, CountFromTheCurrentPlayer) {
    put("data/minileaf/minileaf.ini", "[main]\nnumb=0\n");
    profTable = ProfileTable();
    profTable.count = 1;
    profTable.current = 0;
    profTable.records[0].small = 20;
    // The current player's "small" value becomes lastIndex: 20 stays 20, and 99 is cut to 40. The
    // table is reset afterwards so later tests see no player.
    miniLoad("data/minileaf/minileaf.ini");
    EXPECT_EQ(miniLeaves().lastIndex, 20);
    profTable.records[0].small = 99;
    miniLoad("data/minileaf/minileaf.ini");
    EXPECT_EQ(miniLeaves().lastIndex, 40);
    profTable = ProfileTable();
}

}  // namespace
