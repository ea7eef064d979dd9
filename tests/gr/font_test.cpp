// Fonts: metrics files (complete, truncated, missing), measuring, bands,
// alignment and where glyphs land.
#include <gtest/gtest.h>
#include <string>
#include "gr_support.h"

namespace {

// 32 x 36 image of three 12-row bands. Pixel (x, y) of band b is RGB565 with
// red b + 1, green x, blue the row inside the band, so a drawn pixel tells
// where it came from.
std::vector<uint8_t> fontImage() {
    std::vector<uint8_t> rows;
    for (int y = 0; y < 36; y++)
        for (int x = 0; x < 32; x++) rows.insert(rows.end(), {(uint8_t)((y % 12) << 3), (uint8_t)(x << 2), (uint8_t)((y / 12 + 1) << 3)});
    return tgaFile(32, 36, 24, true, rows);
}
int bandOf(uint16_t v) { return v ? (v >> 11) - 1 : -1; }
int colOf(uint16_t v) { return v ? (v >> 5) & 63 : -1; }
int rowOf(uint16_t v) { return v ? v & 31 : -1; }

struct Fonts : ::testing::Test {
    void SetUp() override {
        testRoot();
        grSpriteTableClear();
        writeFile("data/f.tga", fontImage());
    }
    void TearDown() override { grSpriteTableClear(); }
    grFont* load(const std::string& metrics, const char* name = "data/f.tga") {
        writeText("data/f.fh", metrics);
        return grGetFont(name);
    }
};

TEST_F(Fonts, TheLetterA) {
    grFont* f = load("2, 0, 12, 1, 65, 10, 0, -1, 8, 2");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(grFontHeight(f), 12);
    EXPECT_EQ(f->clipRight, 6);  // space advance
    EXPECT_EQ(f->period, 3);     // bands
    EXPECT_EQ(f->glyphPos['A'][0], 10);
    EXPECT_EQ(f->glyphWidth['A'], 8);
    EXPECT_EQ(grTextWidth(f, "A"), 9);
    EXPECT_EQ(grTextWidth(f, "\tA "), 21);
    EXPECT_EQ(grTextWidth(f, "\tA ", 2), 15);
    const uint16_t wide[] = {0x141, 'A', 0};  // no glyph above 255: a space
    EXPECT_EQ(grTextWidthW(f, wide), 15);
    EXPECT_EQ(grTextWidth(nullptr, "A"), 0);
    EXPECT_EQ(grFontHeight(nullptr), 0);

    Canvas cv(200, 100);
    grDrawText(f, 100, 50, "A", 0, -1, -1);
    EXPECT_EQ(cv.at(98, 50), 0);
    EXPECT_EQ(colOf(cv.at(99, 50)), 10);  // one pixel left of x
    EXPECT_EQ(colOf(cv.at(106, 61)), 17);
    EXPECT_EQ(rowOf(cv.at(106, 61)), 11);
    EXPECT_EQ(bandOf(cv.at(99, 50)), 0);
    EXPECT_EQ(cv.at(107, 50), 0);
    EXPECT_EQ(cv.at(99, 62), 0);

    Canvas cw(200, 100);
    grDrawTextW(f, 100, 50, wide, 0, -1, -1);
    EXPECT_EQ(colOf(cw.at(105, 50)), 10);
    EXPECT_EQ(cw.at(104, 50), 0);
}

TEST_F(Fonts, BandsStylesAndAlignment) {
    grFont* f = load("2 0 12 1 65 10 0 0 8 0");
    struct Case { int style, band, drop; } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 1}};
    for (auto& c : cases) {
        Canvas cv(64, 64);
        grDrawText(f, 10, 20, "A", c.style, -1, -1);
        EXPECT_EQ(cv.at(10, 20 + c.drop - 1), 0) << c.style;
        EXPECT_EQ(bandOf(cv.at(10, 20 + c.drop)), c.band) << c.style;
        EXPECT_EQ(rowOf(cv.at(10, 20 + c.drop)), 0) << c.style;
    }
    struct Align { int h, v, x, y; } aligns[] = {
        {0, 0, 30 - 4, 20 - 6}, {1, 1, 30 - 8, 20 - 12}, {-1, 0, 30, 14}, {1, -1, 22, 20},
    };
    for (auto& a : aligns) {
        Canvas cv(64, 64);
        grDrawText(f, 30, 20, "A", 0, a.h, a.v);
        EXPECT_EQ(colOf(cv.at(a.x, a.y)), 10) << a.h << " " << a.v;
        EXPECT_EQ(rowOf(cv.at(a.x, a.y)), 0) << a.h << " " << a.v;
        EXPECT_EQ(cv.at(a.x - 1, a.y), 0) << a.h << " " << a.v;
    }
}

TEST_F(Fonts, CentredTextAndFormatWithoutBearings) {
    // Height 16 gives a space of 8; "B " is 9 + 8 = 17 wide, centred at 100 from 92.
    grFont* f = load("1;0;16;2;66;0;0;9;123;67;12;0;5;0");
    EXPECT_EQ(f->glyphWidth['B'], 9);
    EXPECT_EQ(f->glyphBearing['B'], 0);
    EXPECT_EQ(f->glyphPos['C'][0], 12);
    EXPECT_EQ(f->period, 2);  // 36 / 16
    Canvas cv(200, 40);
    grDrawText(f, 100, 0, "B ", 0, 0, -1);
    EXPECT_EQ(cv.at(91, 0), 0);
    EXPECT_EQ(colOf(cv.at(92, 0)), 0);
    EXPECT_EQ(colOf(cv.at(100, 0)), 8);
    EXPECT_EQ(cv.at(101, 0), 0);
    // With two bands style 2 picks band 1, which starts at row 16.
    Canvas c2(64, 40);
    grDrawText(f, 0, 0, "B", 2, -1, -1);
    EXPECT_EQ(bandOf(c2.at(0, 0)), 1);
    EXPECT_EQ(rowOf(c2.at(0, 0)), 4);
}

TEST_F(Fonts, BrokenOrMissingMetricsKeepDefaults) {
    {
        // Height 13: space 6. The record is cut short and ignored; code 300 has no entry.
        grFont* f = load("2 0 13 3 300 1 1 0 4 0 65 10 0 -1 8");
        EXPECT_EQ(f->clipRight, 6);
        EXPECT_EQ(grFontHeight(f), 13);
        EXPECT_EQ(f->glyphWidth['A'], 32);  // the default: the image width
        EXPECT_EQ(f->glyphWidth[300 & 255], 32);
        EXPECT_EQ(f->glyphPos['A'][1], 65 * 36);
        Canvas cv(64, 64);
        grDrawText(f, 0, 0, "A,", 0, -1, -1);  // default cells lie outside the image: nothing
        for (uint16_t v : cv.px) ASSERT_EQ(v, 0);
        grSpriteTableClear();
    }
    struct Case { const char* what; std::string text; } cases[] = {
        {"empty", ""}, {"header only", "2 0 12"}, {"zero height", "2 0 0 1 65 10 0 -1 8 2"},
        {"negative height", "2 0 -4 0"}, {"no numbers", "font metrics, none here."},
    };
    for (auto& c : cases) {
        grFont* f = load(c.text);
        EXPECT_EQ(grFontHeight(f), 36) << c.what;  // the whole image
        EXPECT_EQ(f->clipRight, 18) << c.what;
        EXPECT_EQ(f->period, 1) << c.what;
        grSpriteTableClear();
    }
    removeFile("data/f.fh");
    grFont* f = grGetFont("data/f.tga");
    EXPECT_EQ(grFontHeight(f), 36);
    EXPECT_EQ(grTextWidth(f, "ab"), 64);
}

TEST_F(Fonts, NumbersAndMetricsFileNames) {
    // "-" starts a number, "." does not, runs of digits, '.' and '-' are one number.
    grFont* f = load("2x0x12x2x65x1.5x-3x--2x7-1x2x66x..4x0x0x3x0");
    EXPECT_EQ(f->glyphPos['A'][0], 1);
    EXPECT_EQ(f->glyphPos['A'][1], (uint16_t)-3);
    EXPECT_EQ(f->glyphWidth['A'], 7);        // "7-1" is one number
    EXPECT_EQ(f->glyphBearing['A'], 2 << 5);  // pre-advance "--2" reads as 0, post-advance 2
    EXPECT_EQ(f->glyphPos['B'][0], 4);
    EXPECT_EQ(f->glyphWidth['B'], 3);
    grSpriteTableClear();

    // Bearings beyond 7 keep their magnitude modulo 8.
    f = load("2 0 12 1 65 0 0 -9 4 10");
    EXPECT_EQ(grTextWidth(f, "A"), -1 + 4 + 2);
    grSpriteTableClear();

    writeFile("data/plain", fontImage());
    writeText("data/plain.fh", "2 0 18 0");
    EXPECT_EQ(grFontHeight(grGetFont("data/plain")), 18);
    writeFile("data/sub/k.tga", fontImage());
    writeText("data/sub/k.fh", "2 0 9 0");
    EXPECT_EQ(grFontHeight(grGetFont("data/sub/k.tga")), 9);
}

}  // namespace
