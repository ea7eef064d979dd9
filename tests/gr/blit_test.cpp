// Fill and sprite drawing: the per-pixel arithmetic, thresholds, clipping,
// mirroring, scaling phase, frames and keeping reads inside the sprite.
#include <gtest/gtest.h>
#include <climits>
#include "gr_support.h"
#include "gr/pixel.h"
#include "core/random.h"

namespace {

// The blend and fill exactly as the arithmetic is written down, on 32-bit ints.
uint16_t literalBlend(uint16_t s, uint16_t d, int a) {
    int t = 0;
    for (int M : {0xF800, 0x07E0, 0x001F}) t |= (d & M) + (((((int)(s & M) - (int)(d & M)) * a) >> 8) & M);
    return (uint16_t)t;
}
uint16_t literalFill(uint16_t d, uint32_t c) {
    int a = (int)(c >> 24), R = (c >> 16) & 255, G = (c >> 8) & 255, B = c & 255;
    return (uint16_t)(((((d & 0x001F) * (255 - a) + (B >> 3) * a) & 0x1F00) |
                       (((d & 0xF800) * (255 - a) + ((R & 0xF8) << 8) * a) & 0xF80000) |
                       (((d & 0x07E0) * (255 - a) + ((G & 0xFC) << 3) * a) & 0x7E000)) >>
                      8);
}

TEST(Blend, KnownValuesAndBorrowIntoTheChannelAbove) {
    EXPECT_EQ(pxBlend(0x0000, 0x07E0, 128), 0x0BE0);  // green 31 and the lowest red bit
    EXPECT_EQ(pxBlend(0x0000, 0xFFFF, 128), 0x7BEF);
    EXPECT_EQ(literalBlend(0x0000, 0x07E0, 128), 0x0BE0);
}

TEST(Blend, MatchesTheWrittenArithmeticOnRandomPixels) {
    coreRandom r;
    for (int i = 0; i < 200000; i++) {
        uint16_t s = (uint16_t)(r.next() << 1 ^ r.next()), d = (uint16_t)(r.next() << 1 ^ r.next());
        int a = 16 + r.next() % 240;
        ASSERT_EQ(pxBlend(s, d, a), literalBlend(s, d, a)) << std::hex << s << " " << d << " " << std::dec << a;
    }
}

// The row loops used for drawing against the one-pixel-at-a-time reference,
// on every row length around the eight-pixel groups and alphas that sit on
// each threshold, with whole groups see-through or solid.
template <class Op>
void rowsMatchScalar(const Op& op, const char* what) {
    coreRandom r;
    const int edges[] = {0, 15, 16, 239, 240, 241, 254, 255};
    for (int n = 0; n <= 41; n++)
        for (int round = 0; round < 60; round++) {
            std::vector<uint16_t> s(n + 1), d(n + 1);
            std::vector<uint8_t> a(n + 1);
            int style = round % 3;  // mixed, a see-through start, a solid middle
            for (int i = 0; i < n; i++) {
                s[i] = (uint16_t)(r.next() << 1 ^ r.next());
                if (round % 5 == 0) s[i] = i % 3 ? 0 : s[i];  // keyed holes
                d[i] = (uint16_t)(r.next() << 1 ^ r.next());
                a[i] = (uint8_t)(r.next() % 2 ? edges[r.next() % 8] : r.next() % 256);
                if (style == 1 && i < 11) a[i] = (uint8_t)(r.next() % 17);  // 16 shows, the rest not
                if (style == 2 && i > 3 && i < n - 3) a[i] = 255;
            }
            std::vector<uint16_t> want = d;
            pxRowScalar<pxDirect>(want.data(), s.data(), a.data(), nullptr, n, op);
            pxRow<pxDirect>(d.data(), s.data(), a.data(), nullptr, n, op);
            for (int i = 0; i <= n; i++) ASSERT_EQ(d[i], want[i]) << what << " n=" << n << " i=" << i;
        }
}

// Runs fn with each row-loop width this processor has.
template <class Fn>
void withEachWidth(Fn fn) {
#if defined(PX_AVX2)
    const bool had = pxAvx2;
    for (bool on : {false, true}) {
        pxAvx2 = on && had;
        fn();
    }
    pxAvx2 = had;
#else
    fn();
#endif
}

TEST(Blend, RowLoopsMatchOnePixelAtATime) {
    withEachWidth([] {
        for (unsigned above : {239u, 240u, 254u}) rowsMatchScalar(pxAlpha(above), "alpha");
        rowsMatchScalar(pxAdd(), "add");
        rowsMatchScalar(pxCopyKey(), "key");
        rowsMatchScalar(pxCopy(), "copy");
    });
}

TEST(Fill, AlphaLevels) {
    struct Case { uint32_t colour; uint16_t before, after; } cases[] = {
        {0x00000000, 0x1234, 0x1234},  // alpha 0
        {0x0EFFFFFF, 0x1234, 0x1234},  // alpha 14
        {0x50000000, 0xFFFF, 0xAD75},  // black at 80 over white
        {0xFFFFFFFF, 0x0000, 0xFFFF},
        {0xF0102030, 0xFFFF, grRGB565(0x102030)},  // 240 and above paint solid
        {0x0F000000, 0xFFFF, literalFill(0xFFFF, 0x0F000000)},  // 15 blends
        {0xEFFF8040, 0x0841, literalFill(0x0841, 0xEFFF8040)},
    };
    for (auto& c : cases) {
        Canvas cv(4, 1, c.before);
        grFillRect(0, 0, 4, 1, c.colour);
        EXPECT_EQ(cv.at(2, 0), c.after) << std::hex << c.colour;
    }
    EXPECT_EQ(literalFill(0xFFFF, 0x0F000000), 0xEF7D);  // 29, 59, 29
}

TEST(Fill, MatchesTheWrittenArithmeticOnRandomPixels) {
    coreRandom r;
    Canvas cv(256, 64);
    for (auto& p : cv.px) p = (uint16_t)(r.next() << 1 ^ r.next());
    std::vector<uint16_t> before = cv.px;
    for (int a = 15; a < 240; a += 7) {
        uint32_t c = (uint32_t)a << 24 | (uint32_t)(r.next() & 255) << 16 | (uint32_t)(r.next() & 255) << 8 | (r.next() & 255);
        cv.px = before;
        grFillRect(0, 0, 256, 64, c);
        for (size_t i = 0; i < cv.px.size(); i++) ASSERT_EQ(cv.px[i], literalFill(before[i], c)) << a;
        // Rows of every width around the eight-pixel groups, and nothing beside them.
        cv.px = before;
        for (int w = 1; w <= 40; w++) grFillRect(3, w, 3 + w, w + 1, c);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 256; x++) {
                size_t i = (size_t)y * 256 + x;
                bool in = y >= 1 && y <= 40 && x >= 3 && x < 3 + y;
                ASSERT_EQ(cv.px[i], in ? literalFill(before[i], c) : before[i]) << a << " at " << x << "," << y;
            }
    }
}

TestSprite numbered(int w, int h);

// Solid fills and plain sprite copies go in wide groups whose last one may
// overlap the one before: every width around the group sizes, with each row
// width this processor has, lands exactly on its pixels and nothing beside.
TEST(Fill, SolidAndCopiedRowsOfEveryWidth) {
    withEachWidth([] {
        Canvas cv(64, 44, 0xAAAA);
        for (int w = 1; w <= 41; w++) grFillRect(3, w, 3 + w, w + 1, 0xFF10A0F0);  // 0x151E: no byte fill
        for (int y = 0; y < 44; y++)
            for (int x = 0; x < 64; x++) {
                bool in = y >= 1 && y <= 41 && x >= 3 && x < 3 + y;
                ASSERT_EQ(cv.at(x, y), in ? 0x151E : 0xAAAA) << "fill at " << x << "," << y;
            }
        for (int w = 1; w <= 41; w++) {
            TestSprite t = numbered(w, 3);
            Canvas c2(48, 5, 0xAAAA);
            grDrawSprite(3, 1, &t.s, 0);
            for (int y = 0; y < 5; y++)
                for (int x = 0; x < 48; x++) {
                    bool in = y >= 1 && y <= 3 && x >= 3 && x < 3 + w;
                    ASSERT_EQ(c2.at(x, y), in ? t.px[(size_t)(y - 1) * w + x - 3] : 0xAAAA)
                        << "copy width " << w << " at " << x << "," << y;
                }
        }
    });
}

TEST(Fill, ClipsToTheTargetAndKeepsCornersExclusive) {
    Canvas cv(8, 6, 0x1111);
    grFillRect(-3, 4, 2, 99, 0xFFFFFFFF);
    grFillRect(7, -2, 20, 1, 0xFF000000);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) {
            uint16_t want = (x < 2 && y >= 4) ? 0xFFFF : (x == 7 && y == 0) ? 0x0000 : 0x1111;
            EXPECT_EQ(cv.at(x, y), want) << x << "," << y;
        }
    grFillRect(5, 5, 5, 6, 0xFFFFFFFF);  // empty
    grFillRect(3, 2, 1, 4, 0xFFFFFFFF);  // inverted
    EXPECT_EQ(cv.at(5, 5), 0x1111);
    EXPECT_EQ(cv.at(2, 3), 0x1111);
}

// Source pixels that tell which column and row they came from.
TestSprite numbered(int w, int h) {
    TestSprite t(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) t.set(x, y, (uint16_t)(0x100 * (y + 1) + x + 1));
    return t;
}
int colOf(uint16_t v) { return v ? (v & 0xFF) - 1 : -1; }
int rowOf(uint16_t v) { return v ? (v >> 8) - 1 : -1; }

TEST(Draw, ClipsAtBothEdges) {
    TestSprite t = numbered(10, 3);
    {
        Canvas cv(320, 240);
        grDrawSprite(-5, 0, &t.s, 0);  // loses its first 5 columns
        for (int x = 0; x < 5; x++) EXPECT_EQ(colOf(cv.at(x, 0)), x + 5);
        EXPECT_EQ(cv.at(5, 0), 0);
    }
    {
        Canvas cv(320, 240);
        grDrawSprite(318, 238, &t.s, 0);  // only 2 columns and 2 rows
        EXPECT_EQ(colOf(cv.at(318, 238)), 0);
        EXPECT_EQ(colOf(cv.at(319, 239)), 1);
        EXPECT_EQ(rowOf(cv.at(319, 239)), 1);
        EXPECT_EQ(cv.at(317, 238), 0);
    }
    {
        Canvas cv(20, 20);
        grDrawSprite(2, -2, &t.s, 0);
        EXPECT_EQ(rowOf(cv.at(2, 0)), 2);
        EXPECT_EQ(cv.at(2, 1), 0);
        grDrawSprite(20, 0, &t.s, 0);
        grDrawSprite(-10, 5, &t.s, 0);
        for (uint16_t v : std::vector<uint16_t>(cv.px.begin() + 20, cv.px.end())) EXPECT_EQ(v, 0);
    }
}

TEST(Draw, MirroredRectPutsTheFirstSourceColumnLast) {
    TestSprite t = numbered(30, 4);
    Canvas cv(64, 8);
    grDrawSpriteRect(10, 1, -20, 2, &t.s, 5, 1, 0);
    for (int i = 0; i < 20; i++) EXPECT_EQ(colOf(cv.at(10 + 19 - i, 1)), 5 + i);
    EXPECT_EQ(rowOf(cv.at(10, 1)), 1);
    EXPECT_EQ(rowOf(cv.at(10, 2)), 2);
    EXPECT_EQ(cv.at(9, 1), 0);
    EXPECT_EQ(cv.at(30, 1), 0);

    Canvas cv2(64, 8);
    grDrawSpriteRect(0, 0, 3, -4, &t.s, 0, 0, 0);  // upside down
    for (int y = 0; y < 4; y++) EXPECT_EQ(rowOf(cv2.at(1, y)), 3 - y);
}

TEST(Draw, ScaledAndMirroredClipsKeepTheirSamplingPhase) {
    TestSprite t = numbered(40, 2);
    {
        // 30 columns onto 20: step 1.5. A left clip of 3 starts at 4 (4.5 cut down).
        Canvas cv(320, 4);
        grDrawSpriteScaled(-3, 0, 20, 1, &t.s, 0, 0, 30, 1, 0);
        EXPECT_EQ(colOf(cv.at(0, 0)), 4);
        EXPECT_EQ(colOf(cv.at(1, 0)), 5);
        EXPECT_EQ(colOf(cv.at(2, 0)), 7);
    }
    {
        // Mirrored, 17 columns cut at the right: the start moves by 25.5 rounded up.
        Canvas cv(320, 4);
        grDrawSpriteScaled(317, 0, -20, 1, &t.s, 0, 0, 30, 1, 0);
        EXPECT_EQ(colOf(cv.at(319, 0)), 26);
        EXPECT_EQ(colOf(cv.at(318, 0)), 27);
        EXPECT_EQ(colOf(cv.at(317, 0)), 29);
        EXPECT_EQ(cv.at(316, 0), 0);
    }
    {
        // Mirrored, cut at the left: the source start stays, the far end goes.
        Canvas cv(320, 4);
        grDrawSpriteScaled(-5, 0, -20, 1, &t.s, 0, 0, 20, 1, 0);
        EXPECT_EQ(colOf(cv.at(14, 0)), 0);
        EXPECT_EQ(colOf(cv.at(0, 0)), 14);
    }
    {
        // Doubling: every source pixel twice.
        Canvas cv(16, 4);
        grDrawSpriteScaled(0, 0, 8, 4, &t.s, 3, 0, 4, 2, 0);
        for (int x = 0; x < 8; x++) EXPECT_EQ(colOf(cv.at(x, 3)), 3 + x / 2);
        EXPECT_EQ(rowOf(cv.at(0, 1)), 0);
        EXPECT_EQ(rowOf(cv.at(0, 2)), 1);
    }
}

TEST(Draw, AlphaThresholdsDifferByPath) {
    const uint16_t S = 0xF800, D = 0x001F;
    enum { UNSCALED, SCALED, MIRRORED };
    struct Case { int path, a; uint16_t want; } cases[] = {
        {UNSCALED, 15, D},   {UNSCALED, 16, literalBlend(S, D, 16)},
        {UNSCALED, 240, literalBlend(S, D, 240)}, {UNSCALED, 241, S},
        {SCALED, 241, literalBlend(S, D, 241)},   {SCALED, 254, literalBlend(S, D, 254)}, {SCALED, 255, S},
        {MIRRORED, 239, literalBlend(S, D, 239)}, {MIRRORED, 240, S}, {MIRRORED, 15, D},
    };
    for (auto& c : cases) {
        TestSprite t(1, 1);
        t.set(0, 0, S);
        t.setAlpha(0, 0, (uint8_t)c.a);
        Canvas cv(2, 1, D);
        if (c.path == UNSCALED) grDrawSprite(0, 0, &t.s, 0);
        if (c.path == SCALED) grDrawSpriteScaled(0, 0, 1, 1, &t.s, 0, 0, 1, 1, 0);
        if (c.path == MIRRORED) grDrawSpriteRect(0, 0, -1, 1, &t.s, 0, 0, 0);
        EXPECT_EQ(cv.at(0, 0), c.want) << "path " << c.path << " alpha " << c.a;
        EXPECT_EQ(cv.at(1, 0), D);
    }
}

TEST(Draw, ModesKeyAndPalette) {
    TestSprite t(4, 1);
    t.set(0, 0, 0x0000);
    t.set(1, 0, 0x0841);
    t.set(2, 0, 0xFFFF);
    t.set(3, 0, 0x8000);
    {
        Canvas cv(4, 1, 0x1082);
        grDrawSprite(0, 0, &t.s, 0);  // no key: black is drawn
        EXPECT_EQ(cv.at(0, 0), 0x0000);
        t.keyed(true);
        cv.px.assign(4, 0x1082);
        grDrawSprite(0, 0, &t.s, 0);
        EXPECT_EQ(cv.at(0, 0), 0x1082);
        EXPECT_EQ(cv.at(1, 0), 0x0841);
        cv.px.assign(4, 0x1082);
        grDrawSpriteScaled(0, 0, 4, 1, &t.s, 0, 0, 4, 1, 0);
        EXPECT_EQ(cv.at(0, 0), 0x1082);
    }
    {
        Canvas cv(4, 1, 0x1082);
        grDrawSpriteEx(GRMODE_ADD, 0, 0, 4, 1, &t.s, 0, 0, 4, 1, 0);
        EXPECT_EQ(cv.at(0, 0), 0x1082);  // black adds nothing
        EXPECT_EQ(cv.at(1, 0), 0x18C3);
        EXPECT_EQ(cv.at(2, 0), 0xFFFF);
        EXPECT_EQ(cv.at(3, 0), 0x9082);
        cv.px.assign(4, 0xF81F);
        t.set(3, 0, 0x8410);
        grDrawSpriteEx(GRMODE_ADD, 0, 0, -4, 1, &t.s, 0, 0, 4, 1, 0);
        EXPECT_EQ(cv.at(0, 0), 0xFC1F);  // red and blue saturate, green adds
    }
    {
        // Unknown mode words draw nothing; a word with 0 in bits 8-15 is the default.
        Canvas cv(4, 1, 0x1082);
        grDrawSpriteEx(0x1E010301, 0, 0, 4, 1, &t.s, 0, 0, 4, 1, 0);
        EXPECT_EQ(cv.at(2, 0), 0x1082);
        grDrawSpriteEx(0x12340012, 0, 0, 4, 1, &t.s, 0, 0, 4, 1, 0);
        EXPECT_EQ(cv.at(2, 0), 0xFFFF);
    }
    {
        TestSprite p(3, 1);
        p.set(0, 0, 0), p.set(1, 0, 1), p.set(2, 0, 2);
        p.makeIndexed({0x1234, 0x0000, 0xF00F});
        p.keyed(true);  // palette entry 0 is the key, whatever its index
        Canvas cv(3, 1, 0x5555);
        grDrawSprite(0, 0, &p.s, 0);
        EXPECT_EQ(cv.at(0, 0), 0x1234);
        EXPECT_EQ(cv.at(1, 0), 0x5555);
        EXPECT_EQ(cv.at(2, 0), 0xF00F);
        grDrawSpriteRect(0, 0, -3, 1, &p.s, 0, 0, 0);
        EXPECT_EQ(cv.at(0, 0), 0xF00F);
        EXPECT_EQ(cv.at(2, 0), 0x1234);
    }
}

TEST(Draw, ExplicitModesAgainstTheAlphaPlane) {
    TestSprite t(2, 1);
    t.set(0, 0, 0xF800);
    t.set(1, 0, 0xF800);
    t.setAlpha(0, 0, 0);
    t.setAlpha(1, 0, 128);
    Canvas cv(2, 1, 0x001F);
    grDrawSpriteEx(GRMODE_COPY, 0, 0, 2, 1, &t.s, 0, 0, 2, 1, 0);  // copy ignores alpha
    EXPECT_EQ(cv.at(0, 0), 0xF800);
    TestSprite plain(1, 1);
    plain.set(0, 0, 0x07E0);
    grDrawSpriteEx(GRMODE_ALPHA, 0, 0, 1, 1, &plain.s, 0, 0, 1, 1, 0);  // no plane: copied
    EXPECT_EQ(cv.at(0, 0), 0x07E0);
}

TEST(Draw, FrameSelection) {
    TestSprite t(1, 9);
    t.s.frames = 9;
    t.s.period = 190;
    t.s.height = 1;
    EXPECT_EQ(grSpriteFrame(&t.s, 400), 0);
    EXPECT_EQ(grSpriteFrame(&t.s, 189), 8);
    EXPECT_EQ(grSpriteFrame(&t.s, 21), 0);
    EXPECT_EQ(grSpriteFrame(&t.s, 22), 1);
    EXPECT_EQ(grSpriteFrame(&t.s, -1), 8);  // negative times stay in the cycle
    for (int y = 0; y < 9; y++) t.set(0, y, (uint16_t)(100 + y));
    Canvas cv(1, 1);
    grDrawSprite(0, 0, &t.s, 189);
    EXPECT_EQ(cv.at(0, 0), 108);
    t.s.period = 0;  // never divides by zero
    grDrawSprite(0, 0, &t.s, 5);
    EXPECT_EQ(cv.at(0, 0), 100);
}

TEST(Draw, SourceRectanglesNeverReachOutsideTheFrame) {
    // Two frames of 4 x 2; drawing frame 0 must never show frame 1's rows, nor
    // anything left, right or above the sprite. (Under the sanitizers a stray
    // read outside the pixel vectors also fails.)
    TestSprite t = numbered(4, 4);
    t.setAlpha(0, 0, 255);
    t.s.height = 2;
    t.s.frames = 2;
    t.s.period = 2;
    auto check = [](Canvas& cv, int maxRow) {
        for (uint16_t v : cv.px)
            if (v) {
                EXPECT_GE(colOf(v), 0);
                EXPECT_LT(colOf(v), 4);
                EXPECT_LE(rowOf(v), maxRow);
            }
    };
    {
        Canvas cv(32, 32);
        grDrawSpriteRect(10, 10, 8, 8, &t.s, -2, -3, 0);
        EXPECT_EQ(colOf(cv.at(12, 13)), 0);  // the sprite's corner lands where it belongs
        EXPECT_EQ(cv.at(11, 13), 0);
        EXPECT_EQ(cv.at(12, 12), 0);
        EXPECT_EQ(cv.at(12, 15), 0);  // row 2 is the next frame
        check(cv, 1);
    }
    {
        Canvas cv(32, 32);
        grDrawSpriteScaled(0, 0, 30, 30, &t.s, -1, -1, 9, 9, 0);
        grDrawSpriteEx(GRMODE_ADD, 0, 0, -30, -30, &t.s, 2, 1, 50, 50, 0);
        grDrawSpriteRect(0, 0, -16, -16, &t.s, 3, 1, 0);
        grDrawSpriteRect(0, 0, 16, 16, &t.s, 1000, 1000, 0);
        grDrawSpriteScaled(0, 0, 16, 16, &t.s, -100000, -100000, 30000, 30000, 0);
        check(cv, 1);
    }
    {
        Canvas cv(32, 32);
        grDrawSpriteRect(0, 0, 4, 4, &t.s, 0, 0, 1);  // frame 1 only
        EXPECT_EQ(rowOf(cv.at(0, 0)), 2);
        EXPECT_EQ(cv.at(0, 2), 0);
        check(cv, 3);
    }
    {
        // A frame height that claims more rows than the image holds.
        t.s.height = 3;
        Canvas cv(32, 32);
        grDrawSprite(0, 0, &t.s, 1);
        EXPECT_EQ(rowOf(cv.at(0, 0)), 3);
        EXPECT_EQ(cv.at(0, 1), 0);
    }
}

TEST(Draw, NothingForEmptyInputs) {
    TestSprite t = numbered(4, 4);
    Canvas cv(8, 8);
    grDrawSprite(0, 0, nullptr, 0);
    grDrawSpriteRect(0, 0, 0, 4, &t.s, 0, 0, 0);
    grDrawSpriteScaled(0, 0, 4, 4, &t.s, 0, 0, 0, 4, 0);
    grDrawSpriteScaled(0, 0, 4, 4, &t.s, 0, 0, -4, 4, 0);
    grDrawSpriteRect(0, 0, INT_MIN, 4, &t.s, 0, 0, 0);
    grDrawSpriteScaled(0, 0, 4, INT_MIN, &t.s, 0, 0, 4, 4, 0);
    grSprite empty{};
    grDrawSprite(0, 0, &empty, 0);
    for (uint16_t v : cv.px) EXPECT_EQ(v, 0);
    grSetTarget(nullptr);
    grDrawSprite(0, 0, &t.s, 0);
    grFillRect(0, 0, 8, 8, 0xFFFFFFFF);
}

TEST(Colour, ComponentsAreLimited) {
    EXPECT_EQ(grRGBA(300, 0, 255, 999), 0xFFFF00FFu);
    EXPECT_EQ(grRGBA(-5, 16, 1, 128), 0x80001001u);
    EXPECT_EQ(grRGB565(0xFF08FC10), 0x0FE2);
}

}  // namespace

namespace {

TEST(Draw, LongScaledRowsAcrossTheGatherBuffer) {
    // 300 destination pixels from 100 columns, both ways round: the k-th pixel
    // visited reads column (k * step) >> 16.
    TestSprite t = numbered(100, 1);
    const uint32_t step = (100u << 16) / 300;
    for (int mirror = 0; mirror < 2; mirror++) {
        Canvas cv(320, 1);
        grDrawSpriteScaled(10, 0, mirror ? -300 : 300, 1, &t.s, 0, 0, 100, 1, 0);
        for (int k = 0; k < 300; k++) {
            int x = mirror ? 10 + 299 - k : 10 + k;
            ASSERT_EQ(colOf(cv.at(x, 0)), (int)((k * step) >> 16)) << "mirror " << mirror << " k " << k;
        }
    }
}

TEST(Draw, PaletteSpritesDrawLikeTheirDirectTwins) {
    // Every mode and path, clipped and not: an indexed sprite and the same
    // picture in direct colour must leave identical screens.
    coreRandom r;
    std::vector<uint16_t> pal(256);
    for (int i = 1; i < 256; i++) pal[i] = (uint16_t)(r.next() * 2 + 1);
    pal[7] = 0;  // a key colour besides index 0
    TestSprite ind(37, 21), dir(37, 21);
    for (int y = 0; y < 21; y++)
        for (int x = 0; x < 37; x++) {
            int i = r.next() % 12 == 0 ? 7 : r.next() & 255;
            ind.set(x, y, (uint16_t)i);
            dir.set(x, y, pal[i]);
            uint8_t a = (uint8_t)(r.next() & 255);
            ind.setAlpha(x, y, a);
            dir.setAlpha(x, y, a);
        }
    ind.makeIndexed(pal);
    ind.keyed(true);
    dir.keyed(true);
    struct Draw { int x, y, w, h, sx, sy, sw, sh; } draws[] = {
        {5, 5, 37, 21, 0, 0, 37, 21},   {-9, -4, 37, 21, 0, 0, 37, 21}, {40, 10, 80, 50, 3, 2, 30, 15},
        {-20, 30, -90, 40, 0, 0, 37, 21}, {70, -7, 19, -33, 5, 1, 30, 20}, {10, 10, -300, 9, 0, 0, 37, 21},
    };
    uint32_t modes[] = {GRMODE_DEFAULT, GRMODE_COPY, GRMODE_ALPHA, GRMODE_ADD};
    for (uint32_t mode : modes)
        for (auto& d : draws) {
            Canvas a(96, 64, 0x7BEF);
            grDrawSpriteEx(mode, d.x, d.y, d.w, d.h, &ind.s, d.sx, d.sy, d.sw, d.sh, 0);
            grDrawSpriteRect(d.x, d.y, d.w < 0 ? -20 : 20, 9, &ind.s, d.sx, d.sy, 0);
            Canvas b(96, 64, 0x7BEF);
            grDrawSpriteEx(mode, d.x, d.y, d.w, d.h, &dir.s, d.sx, d.sy, d.sw, d.sh, 0);
            grDrawSpriteRect(d.x, d.y, d.w < 0 ? -20 : 20, 9, &dir.s, d.sx, d.sy, 0);
            ASSERT_EQ(a.px, b.px) << std::hex << mode << std::dec << " draw at " << d.x << "," << d.y;
            int changed = 0;
            for (uint16_t v : a.px) changed += v != 0x7BEF;
            EXPECT_GT(changed, 0);
        }
}

}  // namespace

static void spansMatchWholeRows();

TEST(Draw, SpansLeaveTheSamePictureAsWholeRows) {
    // Shapes like the game's: see-through margins, soft edges, a solid middle,
    // sometimes holes in it; drawn with and without the spans worked out at
    // load, whole, clipped, on several frames, scaled and mirrored.
    withEachWidth(spansMatchWholeRows);
}

static void spansMatchWholeRows() {
    coreRandom r;
    for (int round = 0; round < 60; round++) {
        int w = 1 + r.next() % 40, h = 1 + r.next() % 10, frames = 1 + round % 3;
        TestSprite t(w, h * frames);
        t.s.height = (int16_t)h;
        t.s.frames = (uint16_t)frames;
        t.s.period = (uint16_t)(10 * frames);
        for (int y = 0; y < h * frames; y++) {
            int f = r.next() % (w + 1), l = f + r.next() % (w - f + 1);
            int hole = round % 4 == 3 && l > f ? f + r.next() % (l - f) : -1;  // one pixel that is not solid
            for (int x = 0; x < w; x++) {
                t.set(x, y, (uint16_t)(r.next() << 1 ^ r.next()));
                int a = x < f || x >= l ? r.next() % 16 : x < f + 2 || x >= l - 2 ? 16 + r.next() % 239 : 255;
                if (x == hole) a = r.next() % 255;
                t.setAlpha(x, y, (uint8_t)a);
            }
        }
        struct Place { int x, y, w, h; } places[] = {
            {5, 3, w, h}, {-w / 2, -1, w, h}, {60 - w / 3, 14, w, h}, {4, 2, 2 * w, h}, {30, 4, -w, h}, {2, 9, w, -h},
        };
        for (int frame = 0; frame < frames; frame++)
            for (auto& p : places) {
                Canvas plain(60, 20), spans(60, 20);
                for (size_t i = 0; i < plain.px.size(); i++) plain.px[i] = spans.px[i] = (uint16_t)(r.next() * 3);
                grSetTarget(&plain.s);
                grDrawSpriteScaled(p.x, p.y, p.w, p.h, &t.s, 0, 0, w, h, frame * 10);
                grDrawSprite(p.x + 1, p.y, &t.s, frame * 10);
                grBuildSpans(&t.s);
                ASSERT_NE(t.s.spans, nullptr);
                grSetTarget(&spans.s);
                grDrawSpriteScaled(p.x, p.y, p.w, p.h, &t.s, 0, 0, w, h, frame * 10);
                grDrawSprite(p.x + 1, p.y, &t.s, frame * 10);
                grFreeSpans(&t.s);
                ASSERT_EQ(plain.px, spans.px) << "round " << round << " w " << w << " at " << p.x << "," << p.y;
            }
    }
}
