// The picture zoom of the level pages and the progress kept in a profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "res/prof.h"
#include "screens/progress.h"
#include "screens/zoom.h"

TEST(Zoom, GrowsFromTheCentreOvershootsAndEndsOnItsRectangle) {
    ZoomAnim z;
    zoomStart(z, 40, 92, 240, 56, 96, 4);
    EXPECT_EQ(z.ratio, 4);
    EXPECT_EQ(z.curRect.x, 160);
    EXPECT_EQ(z.curRect.y, 120);
    EXPECT_EQ(z.curRect.w, 0);
    zoomStep(z);
    EXPECT_EQ(z.curRect.w, 16);
    EXPECT_EQ(z.curRect.h, 4);
    EXPECT_EQ(z.curRect.x, 152);
    EXPECT_EQ(z.curRect.y, 118);
    int steps = 1, tallest = 0;
    while (z.running && steps < 1000) {
        zoomStep(z);
        ++steps;
        if (z.running && z.curRect.h > tallest) tallest = z.curRect.h;
    }
    // The counter passes maxUp + 10 = 106 on the 27th step of 4.
    EXPECT_EQ(steps, 27);
    EXPECT_EQ(tallest, 72);  // grown past the picture's 56 before settling back
    EXPECT_EQ(z.curRect.x, 40);
    EXPECT_EQ(z.curRect.y, 92);
    EXPECT_EQ(z.curRect.w, 240);
    EXPECT_EQ(z.curRect.h, 56);
    zoomStep(z);  // nothing once it has ended
    EXPECT_EQ(z.curRect.w, 240);
}

TEST(Zoom, ShrinkPhaseMovesTheOtherWay) {
    ZoomAnim z;
    zoomStart(z, 0, 0, 30, 10, 40, 10);  // grows while the counter is below 20
    zoomStep(z);                         // 10: grow
    EXPECT_EQ(z.curRect.w, 30);
    EXPECT_EQ(z.curRect.h, 10);
    EXPECT_EQ(z.curRect.x, 15 - 15);
    EXPECT_EQ(z.curRect.y, 5 - 5);
    zoomStep(z);  // 20: shrink, and up by 3 less than half the speed
    EXPECT_EQ(z.curRect.w, 0);
    EXPECT_EQ(z.curRect.h, 0);
    EXPECT_EQ(z.curRect.x, 15);
    EXPECT_EQ(z.curRect.y, 2);
    zoomStep(z);  // 30: shrink again
    zoomStep(z);  // 40: hold
    EXPECT_TRUE(z.running);
    EXPECT_EQ(z.curRect.h, -10);
    zoomStep(z);  // 50 >= maxUp + 10: done
    EXPECT_FALSE(z.running);
    EXPECT_EQ(z.curRect.w, 30);
}

// A picture without height has no ratio, and a zoom without speed would
// never end: both show the picture at its place at once.
TEST(Zoom, NoHeightOrNoSpeedEndsAtOnce) {
    struct Case { int w, h, speed; } cases[] = {{240, 0, 4}, {0, 0, 4}, {240, 56, 0}, {240, 56, -3}};
    for (const Case& c : cases) {
        ZoomAnim z;
        zoomStart(z, 5, 6, c.w, c.h, 96, c.speed);
        EXPECT_FALSE(z.running) << c.w << "x" << c.h << " speed " << c.speed;
        EXPECT_EQ(z.curRect.x, 5);
        EXPECT_EQ(z.curRect.w, c.w);
        EXPECT_EQ(z.curRect.h, c.h);
        zoomStep(z);
        EXPECT_EQ(z.curRect.w, c.w);
    }
}

TEST(Progress, SlotAndStartedMarkerFollowModeAndScheme) {
    struct Case { int mode, scheme, started; } cases[] = {{0, 0, 41}, {2, 0, 43}, {0, 1, 21}, {1, 1, 22}};
    for (const Case& c : cases) {
        Profile p{};
        progressSave(p, c.mode, c.scheme, 7, 1234, true);
        EXPECT_EQ(p.levels[c.scheme][c.mode], 7);
        EXPECT_EQ(p.scores[c.scheme][c.mode], 1234);
        EXPECT_EQ(p.started, c.started);
        EXPECT_STREQ(p.data[c.scheme][c.mode], "");  // no history asked for
        int others = 0;
        for (int s = 0; s < 2; ++s)
            for (int m = 0; m < 3; ++m)
                if (s != c.scheme || m != c.mode) others += p.levels[s][m] + p.scores[s][m];
        EXPECT_EQ(others, 0);

        progressClear(p, c.mode, c.scheme);
        EXPECT_EQ(p.levels[c.scheme][c.mode], 0);
        EXPECT_EQ(p.scores[c.scheme][c.mode], 0);
        EXPECT_EQ(p.started, 0);
    }
}

TEST(Progress, HistoryGrowsByOneItemAndStartsOverAt230Characters) {
    Profile p{};
    progressSave(p, 1, 0, 1, 150, false);
    progressSave(p, 1, 0, 2, 420, false);
    EXPECT_STREQ(p.data[0][1], "150||420||");
    progressSave(p, 1, 0, 3, 5, true);
    EXPECT_STREQ(p.data[0][1], "150||420||");

    std::string full(229, '1');
    std::strcpy(p.data[0][1], full.c_str());
    progressSave(p, 1, 0, 4, 99, false);
    EXPECT_EQ(std::string(p.data[0][1]), full + "99||");  // 229: still appended
    progressSave(p, 1, 0, 5, 2147483647, false);
    EXPECT_STREQ(p.data[0][1], "2147483647||");  // 233: starts over
    progressClear(p, 1, 0);
    EXPECT_STREQ(p.data[0][1], "");
}

TEST(Progress, OutOfRangeModeOrSchemeChangesNothing) {
    Profile p{};
    p.started = 42;
    for (auto ms : {std::make_pair(3, 0), std::make_pair(-1, 0), std::make_pair(0, 2), std::make_pair(0, -1)}) {
        progressSave(p, ms.first, ms.second, 9, 9, false);
        progressClear(p, ms.first, ms.second);
    }
    EXPECT_EQ(p.started, 42);
    Profile empty{};
    empty.started = 42;
    EXPECT_EQ(std::memcmp(&p, &empty, sizeof p), 0);
}
