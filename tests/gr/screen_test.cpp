// Back buffer and presentation: copy modes, present sizes, pixel placement
// on turned and doubled screens, screen flags, and PNG shots.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include "gr_support.h"
#include "host/host.h"

namespace {

TEST(Screen, CopyModeAndPresentSize) {
    struct Case { int flags, sw, sh, mode, pw, ph; } cases[] = {
        {3, 240, 320, 1, 240, 320}, {5, 240, 320, 2, 240, 320}, {7, 240, 320, 1, 240, 320},
        {1, 640, 480, 3, 640, 480}, {1, 480, 640, 0, 320, 240}, {3, 480, 640, 4, 480, 640},
        {4, 480, 640, 5, 480, 640}, {0, 176, 220, 0, 175, 131}, {0, 320, 240, 0, 320, 240},
        {1, 800, 600, 0, 640, 480}, {2, 200, 150, 1, 112, 150},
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

// Screen pixel (X, Y) of a bottom-up surface sw x sh.
uint16_t onScreen(const std::vector<uint16_t>& surf, int sw, int sh, int X, int Y) {
    return surf[(size_t)(sh - 1 - Y) * sw + X];
}

TEST(Screen, TurnedAndDoubledPlacement) {
    const int W = 320, H = 240;
    std::vector<uint16_t> src((size_t)W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) src[(size_t)y * W + x] = (uint16_t)(y * 331 + x * 7 + 1);
    auto at = [&](int x, int y) { return src[(size_t)y * W + x]; };
    for (int mode = 1; mode <= 5; mode++) {
        int sw, sh;
        grTurnSurfaceSize(mode, W, H, &sw, &sh);
        std::vector<uint16_t> surf((size_t)sw * sh, 0);
        grTurnCopy(mode, src.data(), W, H, W * 2, surf.data());
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                int X = 0, Y = 0;
                switch (mode) {
                case 1: X = y, Y = W - 1 - x; break;
                case 2: X = H - 1 - y, Y = x; break;
                case 3: X = 2 * x, Y = 2 * y; break;
                case 4: X = 2 * y, Y = 2 * (W - 1 - x); break;
                case 5: X = 2 * (H - 1 - y), Y = 2 * x; break;
                }
                int n = mode >= 3 ? 2 : 1;
                for (int dy = 0; dy < n; dy++)
                    for (int dx = 0; dx < n; dx++)
                        ASSERT_EQ(onScreen(surf, sw, sh, X + dx, Y + dy), at(x, y))
                            << "mode " << mode << " pixel " << x << "," << y;
            }
    }
    // A band of changed rows turned on its own gives the same surface as
    // turning the whole changed picture.
    for (int mode = 1; mode <= 5; mode++) {
        int sw, sh;
        grTurnSurfaceSize(mode, W, H, &sw, &sh);
        std::vector<uint16_t> whole((size_t)sw * sh, 0), band((size_t)sw * sh, 0);
        grTurnCopy(mode, src.data(), W, H, W * 2, band.data());
        std::vector<uint16_t> changed = src;
        for (int y = 37; y < 61; y++)
            for (int x = 0; x < W; x++) changed[(size_t)y * W + x] ^= 0x5A5A;
        grTurnCopy(mode, changed.data(), W, H, W * 2, whole.data());
        grTurnCopy(mode, changed.data(), W, H, W * 2, band.data(), 37, 61);
        ASSERT_EQ(band, whole) << "mode " << mode;
    }
    // The corners as a player sees them on a 240 x 320 screen.
    std::vector<uint16_t> surf(240 * 320);
    grTurnCopy(1, src.data(), W, H, W * 2, surf.data());
    EXPECT_EQ(onScreen(surf, 240, 320, 0, 319), at(0, 0));    // top-left at bottom-left
    EXPECT_EQ(onScreen(surf, 240, 320, 0, 0), at(319, 0));    // top-right at top-left
    grTurnCopy(2, src.data(), W, H, W * 2, surf.data());
    EXPECT_EQ(onScreen(surf, 240, 320, 239, 0), at(0, 0));    // top-left at top-right
}

TEST(Screen, ChangedRowsBand) {
    const int rows = 12, w = 5;
    std::vector<uint16_t> a((size_t)rows * w, 7);
    int top = -1, bottom = -1;
    EXPECT_FALSE(grChangedRows(a.data(), a.data(), rows, w, &top, &bottom));
    struct Case { std::vector<int> changed; int top, bottom; } cases[] = {
        {{0}, 0, 1}, {{11}, 11, 12}, {{4}, 4, 5}, {{2, 9}, 2, 10}, {{0, 11}, 0, 12},
    };
    for (auto& c : cases) {
        std::vector<uint16_t> b = a;
        for (int r : c.changed) b[(size_t)r * w + (r % w)] = 8;  // one pixel somewhere in the row
        ASSERT_TRUE(grChangedRows(a.data(), b.data(), rows, w, &top, &bottom));
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
    }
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
    EXPECT_EQ(grCopyMode(), 0);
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
    EXPECT_EQ(grCopyMode(), 1);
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
