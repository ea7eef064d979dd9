// Back buffer and presentation: copy modes, present sizes, pixel placement
// on turned and doubled screens, screen flags, and PNG shots.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include "gr_support.h"
#include "host/host.h"

namespace {

TEST(Screen, CopyModeAndPresentSize) {
    struct Case { int flags, sw, sh; grCopy mode; int pw, ph; } cases[] = {
        {3, 240, 320, GRCOPY_TURN_CCW, 240, 320},
        {5, 240, 320, GRCOPY_TURN_CW, 240, 320},
        {7, 240, 320, GRCOPY_TURN_CCW, 240, 320},
        {1, 640, 480, GRCOPY_DOUBLE, 640, 480},
        {1, 480, 640, GRCOPY_STRAIGHT, 320, 240},
        {3, 480, 640, GRCOPY_DOUBLE_TURN_CCW, 480, 640},
        {4, 480, 640, GRCOPY_DOUBLE_TURN_CW, 480, 640},
        {0, 176, 220, GRCOPY_STRAIGHT, 175, 131},
        {0, 320, 240, GRCOPY_STRAIGHT, 320, 240},
        {1, 800, 600, GRCOPY_STRAIGHT, 640, 480},
        {2, 200, 150, GRCOPY_TURN_CCW, 112, 150},
    };
    for (auto& c : cases) {
        EXPECT_EQ(grChooseCopyMode(c.flags, c.sw, c.sh), c.mode) << c.sw << "x" << c.sh << " flags " << c.flags;
        int pw, ph;
        grPresentSize(c.flags, 320, 240, c.sw, c.sh, &pw, &ph);
        EXPECT_EQ(pw, c.pw) << c.sw << "x" << c.sh << " flags " << c.flags;
        EXPECT_EQ(ph, c.ph) << c.sw << "x" << c.sh << " flags " << c.flags;
    }
}

TEST(Screen, FlagsThatSuitThePicture) {
    struct Case { int w, h, sw, sh, flags; } cases[] = {
        {320, 240, 320, 240, 1}, {320, 240, 640, 480, 1}, {320, 240, 240, 320, 3}, {320, 240, 480, 640, 3},
        {240, 320, 240, 320, 1}, {240, 320, 320, 240, 3}, {320, 240, 1024, 768, 1}, {320, 240, 100, 100, 1},
    };
    for (auto& c : cases) EXPECT_EQ(grScreenFlagsFor(c.w, c.h, c.sw, c.sh), c.flags) << c.sw << "x" << c.sh;
}

// The corners as a player sees them on turned screens (every pixel of every
// combination is compared with the window in tests/host).
TEST(Screen, TurnedPictureCorners) {
    const int W = 320, H = 240;
    struct Case { int mode, pw, ph, wx, wy, bx, by; } cases[] = {
        {GRCOPY_TURN_CCW, 240, 320, 0, 319, 0, 0},     // top-left at the bottom-left
        {GRCOPY_TURN_CCW, 240, 320, 0, 0, 319, 0},     // top-right at the top-left
        {GRCOPY_TURN_CW, 240, 320, 239, 0, 0, 0},     // top-left at the top-right
        {GRCOPY_TURN_CW, 240, 320, 0, 319, 319, 239}, // bottom-right at the bottom-left
        {GRCOPY_DOUBLE_TURN_CCW, 480, 640, 1, 638, 0, 0},     // doubled: a block of four at the bottom-left
        {GRCOPY_DOUBLE_TURN_CW, 480, 640, 478, 1, 0, 0},     // and at the top-right
        {GRCOPY_DOUBLE, 640, 480, 639, 479, 319, 239},
        {GRCOPY_DOUBLE, 240, 320, 239, 319, 119, 159},  // a doubled picture in a smaller window: its top-left only
    };
    for (const Case& c : cases) {
        std::vector<int32_t> cols((size_t)c.pw), rows((size_t)c.ph);
        grPresentMap(c.mode, W, H, c.pw, c.ph, cols.data(), rows.data());
        EXPECT_EQ(rows[(size_t)c.wy] + cols[(size_t)c.wx], c.by * W + c.bx) << "mode " << c.mode;
    }
}

TEST(Screen, ChangedBox) {
    const int rows = 12, w = 9;
    std::vector<uint16_t> a((size_t)rows * w, 7);
    int box[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(grChangedBox(a.data(), a.data(), w, rows, w, box));
    // Changed pixels (x, y) and the box around them.
    struct Case { std::vector<std::pair<int, int>> changed; int x0, y0, x1, y1; } cases[] = {
        {{{0, 0}}, 0, 0, 1, 1},
        {{{8, 11}}, 8, 11, 9, 12},
        {{{4, 5}}, 4, 5, 5, 6},
        {{{6, 2}, {1, 9}}, 1, 2, 7, 10},          // rows between unchanged
        {{{3, 4}, {5, 4}, {2, 6}}, 2, 4, 6, 7},   // a later row reaches further left
        {{{0, 3}, {8, 3}}, 0, 3, 9, 4},
    };
    for (auto& c : cases) {
        std::vector<uint16_t> b = a;
        for (auto [x, y] : c.changed) b[(size_t)y * w + x] = 8;
        ASSERT_TRUE(grChangedBox(a.data(), b.data(), w, rows, w, box));
        EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{c.x0, c.y0, c.x1, c.y1}));
    }
    // Rows further apart than the width: the pixels past it are not compared.
    std::vector<uint16_t> wide((size_t)rows * 16, 7), wide2 = wide;
    wide2[3 * 16 + 12] = 9;
    EXPECT_FALSE(grChangedBox(wide.data(), wide2.data(), w, rows, 16, box));
}

struct Presented : ::testing::Test {
    hostOptions saved;
    void SetUp() override {
        testRoot();
        saved = hostGetOptions();
        grDone();
    }
    void TearDown() override {
        grDone();
        hostSetOptions(saved);
    }
    void screen(int w, int h) {
        hostOptions o = hostGetOptions();
        o.screenW = w, o.screenH = h;
        hostSetOptions(o);
    }
};

TEST_F(Presented, InitPlacesTheBackBufferAndTheWindow) {
    screen(480, 640);
    ASSERT_EQ(grInit(320, 240, 16, 1), 0);
    grSprite* b = grGetTarget();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(grSpriteTableAt(0), b);
    EXPECT_EQ(b->pitch, 640);
    EXPECT_EQ(b->clipRight, 320);
    EXPECT_EQ(b->clipBottom, 240);
    EXPECT_EQ(grCopyMode(), GRCOPY_STRAIGHT);
    EXPECT_EQ(grPresentWidth(), 320);
    int x, y, w, h;
    hostWindowGetRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 80);  // centred
    EXPECT_EQ(y, 200);
    EXPECT_EQ(grScreenFlags(-1, -1), 1);
    EXPECT_EQ(grScreenFlags(320, 240), 3);

    // Again with new flags on the same back buffer: surfaces made anew.
    screen(240, 320);
    ASSERT_EQ(grInit(320, 240, 16, 3), 0);
    EXPECT_EQ(grGetTarget(), b);
    EXPECT_EQ(grCopyMode(), GRCOPY_TURN_CCW);
    EXPECT_EQ(grPresentHeight(), 320);
    EXPECT_EQ(grAppliedFlags(), 3);
    grFillRect(0, 0, 320, 240, 0xFFFF0000);
    grFlip();
    // Releasing the back buffer by mistake does not take it away.
    grReleaseSprite(b);
    EXPECT_EQ(grSpriteTableAt(0), b);

    writeFile("data/one.tga", tgaFile(1, 1, 24, true, {1, 2, 3}));
    grSprite* s = grGetSprite("data/one.tga");
    grAddRef(s);
    EXPECT_EQ(grSpriteTableAt(1), s);
    grDone();  // releases everything whatever the counts
    EXPECT_EQ(grGetTarget(), nullptr);
    EXPECT_EQ(grSpriteTableCount(), 0);
    grFlip();  // after grDone: nothing to show, no harm
}

TEST_F(Presented, NoSurfaceMeansNothingIsDrawn) {
    screen(640, 480);
    EXPECT_EQ(grInit(9000, 240, 16, 1), -1);  // the host refuses surfaces that large
    grSprite* b = grGetTarget();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pixels, nullptr);
    grFillRect(0, 0, 100, 100, 0xFFFFFFFF);
    TestSprite t(2, 2);
    grDrawSprite(0, 0, &t.s, 0);
    grFlip();
    EXPECT_EQ(grSaveShot((testRoot() + "/none.png").c_str()), -1);
}

TEST_F(Presented, ShotWidensEachChannel) {
    screen(320, 240);
    ASSERT_EQ(grInit(320, 240, 16, 0), 0);
    uint16_t* px = (uint16_t*)grGetTarget()->pixels;
    px[0] = 0xF800;
    px[1] = 0x0841;
    px[2] = 0xFFFF;
    px[320 * 239 + 319] = 0x07E0;
    std::string path = testRoot() + "/shot.png";
    ASSERT_EQ(grSaveShot(path.c_str()), 0);

    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&img, path.c_str()), 0);
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_NE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr), 0);
    EXPECT_EQ(img.width, 320u);
    EXPECT_EQ(img.height, 240u);
    std::vector<uint8_t> first(rgb.begin(), rgb.begin() + 9);
    EXPECT_EQ(first, (std::vector<uint8_t>{255, 0, 0, 8, 8, 8, 255, 255, 255}));
    size_t last = rgb.size() - 3;
    EXPECT_EQ(rgb[last], 0);
    EXPECT_EQ(rgb[last + 1], 255);
    EXPECT_EQ(grSaveShot((testRoot() + "/no/such/dir/x.png").c_str()), -1);

    uint16_t row[2] = {0x8410, 0x39E7};  // 16,32,16 and 7,15,7
    uint8_t out[6];
    grRowToRGB(row, 2, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{132, 130, 132, 57, 60, 57}));
}

}  // namespace
