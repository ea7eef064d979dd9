// What the board draws where: the cursor in both schemes, the dim overlay,
// score popups, explosion emitters and their star.
#include <cstring>

#include "board_support.h"
#include "gr/gr.h"

namespace {
// Red and blue of an RGB565 pixel, 0..31.
int red(uint16_t p) { return p >> 11; }
int blue(uint16_t p) { return p & 31; }
}  // namespace

TEST_F(BoardTest, SwapCursorFramesTheSelectedCell) {
    Begin(0, 0, 0, plainRows());
    Tap(2, 3);
    b->Draw();
    // (a, b) = (75, 100): corners at a - 7, a + 12 and b - 7, b + 10.
    EXPECT_EQ(Pixel(68, 93), rgb565(kCornerTL));
    EXPECT_EQ(Pixel(87, 93), rgb565(kCornerTR));
    EXPECT_EQ(Pixel(96, 121), rgb565(kCornerBR));
    EXPECT_EQ(Pixel(68, 110), rgb565(kCornerBL));
    EXPECT_EQ(Pixel(67, 93), rgb565(kBackground));
    EXPECT_EQ(b->cursorCellX, 2);
    EXPECT_EQ(b->cursorCellY, 3);
    // The selected leaf pulses.
    Step();
    EXPECT_TRUE(b->field.at(2, 3)->pulsing());
}

TEST_F(BoardTest, TurnCursorFollowsTheStylusOverTheBlock) {
    Begin(1, 1, 0, plainRows());
    b->field.barStopped = true;
    b->Stylus(0, wndPackPoint(120, 120));   // block (3, 3): bottom-right cell (4, 4) at (125, 125)
    b->Draw();
    EXPECT_EQ(Pixel(93, 93), rgb565(kCornerTL));
    EXPECT_EQ(Pixel(137, 93), rgb565(kCornerTR));
    EXPECT_EQ(Pixel(137, 135), rgb565(kCornerBR));
    EXPECT_EQ(Pixel(93, 135), rgb565(kCornerBL));
    EXPECT_EQ(Pixel(116, 115), rgb565(kCentre));
    EXPECT_TRUE(b->field.at(3, 3)->flash);   // the block's top-left leaf flashes once
    // A turn hides it until the stylus moves again.
    b->KeyDown(1, wndPackPoint(120, 120));
    ASSERT_GE(StepUntil([&] { return !b->field.turnRunning; }, 400), 0);
    b->Draw();
    EXPECT_EQ(Pixel(116, 115), rgb565(kBackground));
    b->Stylus(0, wndPackPoint(70, 70));
    EXPECT_EQ(b->cursorX[4], 75 - 9);
}

TEST_F(BoardTest, DimOverlayDarkensTheWholeFrame) {
    Begin(0, 0, 0, plainRows());
    b->Draw();
    uint16_t plain = Pixel(300, 230);
    ASSERT_EQ(plain, rgb565(kBackground));
    b->dimmed = true;
    b->Draw();
    uint16_t dim = Pixel(300, 230);
    int g0 = (plain >> 5) & 63, g1 = (dim >> 5) & 63;
    EXPECT_LT(g1, g0);
    EXPECT_GT(g1, g0 / 2);   // a veil, not black
    EXPECT_NE(Pixel(5, 5), plain);
    b->field.active = false;       // an inactive board draws nothing
    grFillRect(0, 0, 320, 240, 0xFF000000u);
    b->Draw();
    EXPECT_EQ(Pixel(300, 230), 0);
}

TEST_F(BoardTest, ScorePopupRisesThirtySevenPixelsThroughItsBandsAndDisappears) {
    ScorePopups p;
    p.add(100, 100, 40);
    EXPECT_STREQ(p.entries[0].text, "+40");
    int shownIn[7] = {0};
    int steps = 0;
    while (p.entries[0].shown && steps < 100) {
        ++shownIn[p.entries[0].band];
        p.step();
        ++steps;
    }
    EXPECT_EQ(steps, 37);
    EXPECT_EQ(p.entries[0].y, 100 - 37);
    int expect[7] = {16, 16, 1, 1, 1, 1, 1};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shownIn[i], expect[i]) << "band " << i;

    ScorePopups burst;
    for (int i = 0; i < 11; ++i) burst.add(i, 0, i + 1);
    EXPECT_STREQ(burst.entries[0].text, "+11");   // the eleventh reuses the first entry
    EXPECT_EQ(burst.entries[0].x, 10);
    EXPECT_STREQ(burst.entries[1].text, "+2");
    burst.clear();
    for (const auto& e : burst.entries) EXPECT_FALSE(e.shown);
}

TEST_F(BoardTest, RemovingFourLeavesStartsTwelveEmittersAndOnePopup) {
    Begin(0, 0, 0, withCells(plainRows(), {{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
    ASSERT_TRUE(b->field.findAndRemoveMatch());
    int active = 0;
    for (const Emitter& e : b->emitters) active += e.active;
    EXPECT_EQ(active, 12);
    int shown = 0;
    for (const auto& e : b->popups.entries)
        if (e.shown) {
            ++shown;
            EXPECT_STREQ(e.text, "+40");
        }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(b->emitterGroup, 4);
    // All emitters stop at the next level start.
    b->startLevel();
    for (const Emitter& e : b->emitters) EXPECT_FALSE(e.active);
}

TEST_F(BoardTest, ExplosionStarShrinksThroughZeroAndComesBackMirrored) {
    grSprite* star = b->starImage;
    ASSERT_NE(star, nullptr);
    grSprite* debris[3] = {nullptr, nullptr, nullptr};
    Emitter e;
    coreRandom r;
    e.start(r, 4, 4, star, debris);
    EXPECT_EQ(e.starW, 25);
    for (int i = 1; i <= 12; ++i) {
        e.step(i);
        EXPECT_EQ(e.starW, 25 - 3 * i);
        EXPECT_EQ(e.starX, 120 + i);
    }
    grFillRect(0, 0, 320, 240, 0xFF000000u);
    e.draw();   // 11 wide at (132, 132), mirrored: the blue half on the left
    EXPECT_GT(blue(Pixel(133, 137)), 0);
    EXPECT_EQ(red(Pixel(133, 137)), 0);
    EXPECT_GT(red(Pixel(141, 137)), 0);

    Emitter f;
    f.start(r, 4, 4, star, debris);
    f.step(1);
    f.step(2);
    grFillRect(0, 0, 320, 240, 0xFF000000u);
    f.draw();   // 19 wide at (122, 122): red on the left
    EXPECT_GT(red(Pixel(123, 130)), 0);
    EXPECT_GT(blue(Pixel(139, 130)), 0);

    // Once the leaves fall (13 steps after the removal) the star goes out.
    e.step(13);
    EXPECT_FALSE(e.starShown);
}

TEST_F(BoardTest, DebrisThrownStraightUpFallsBackOnItsColumn) {
    Emitter e;
    e.active = true;
    e.vx[0] = 0;
    e.vy[0] = -6;
    e.drift[0] = 0;
    e.x[0] = 50;
    e.y[0] = 50;
    for (int i = 0; i < 40; ++i) e.step(0);
    EXPECT_EQ(e.x[0], 50.0f);
    EXPECT_EQ(e.drift[0], 0.0f);
    EXPECT_GT(e.y[0], 50.0f);
}

TEST_F(BoardTest, FrameShowsBarsLeavesAndCursorWhereTheLayoutPutsThem) {
    static const uint32_t kKind[8] = {0xF80000, 0x00F800, 0x0000F8, 0xF8F800, 0xF800F8, 0x00F8F8, 0x800000, 0x008000};
    for (int k = 0; k < 8; ++k) WriteSolidTga("data/leaf/leaf1/" + std::to_string(k) + ".tga", 25, 25, kKind[k]);
    b->loadKindImages(1, false);
    for (int scheme = 0; scheme < 2; ++scheme) {
        Begin(1, scheme, 0, plainRows());
        b->field.barStopped = true;
        b->field.levelTarget = b->levelBarShown = 0.5f;
        Step();
        Tap(6, 5);
        b->Draw();
        // Level bar: the filled part down to row 20 + round(198 * 0.5) + 1.
        EXPECT_EQ(Pixel(5, 25), rgb565(0x808000)) << scheme;
        EXPECT_EQ(Pixel(5, 119), rgb565(0x808000)) << scheme;
        EXPECT_EQ(Pixel(5, 120), rgb565(0x000080)) << scheme;
        EXPECT_EQ(Pixel(5, 219), rgb565(0x000080)) << scheme;
        // Leaves at their cells (the tapped one pulses, so look at others).
        for (int y = 0; y < 8; y += 3)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Pixel(25 * x + 30, 25 * y + 30), rgb565(kKind[(x + 3 * y) % 8])) << x << "," << y;
        // The cursor's top-left corner.
        int cx = scheme == 0 ? (6 + 1) * 25 - 7 : (6 + 1) * 25 - 32;
        int cy = scheme == 0 ? (5 + 1) * 25 - 7 : (5 + 1) * 25 - 32;
        if (scheme == 1) {
            // The block cursor covers the block under the stylus: (5, 4) to (6, 5).
            cx = (5 + 2) * 25 - 32;
            cy = (4 + 2) * 25 - 32;
        }
        EXPECT_EQ(Pixel(cx + 1, cy + 1), rgb565(kCornerTL)) << scheme;
    }
}
