// The host window's pieces: settings and their clamps, the orientation flags
// it settles on, arrow keys and stylus points turned with the picture, and the
// typed-character history.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/hostwnd.h"
#include "common/tmp_root.h"
#include "ui/wnd.h"

namespace {

TEST(KeyRemap, ArrowsFollowTheTurn) {
    struct Row {
        int key, plain, ccw, cw;
    };
    const Row rows[] = {{37, 37, 38, 40}, {38, 38, 39, 37}, {39, 39, 40, 38}, {40, 40, 37, 39}};
    for (const Row& r : rows) {
        EXPECT_EQ(keyRemapFor(r.key, 0), r.plain) << r.key;
        EXPECT_EQ(keyRemapFor(r.key, 1), r.plain) << r.key;  // full screen alone turns nothing
        EXPECT_EQ(keyRemapFor(r.key, 3), r.ccw) << r.key;
        EXPECT_EQ(keyRemapFor(r.key, 2), r.ccw) << r.key;
        EXPECT_EQ(keyRemapFor(r.key, 5), r.cw) << r.key;
        EXPECT_EQ(keyRemapFor(r.key, 6), r.ccw) << r.key;  // bit 1 wins over bit 2
    }
    for (int other : {1, 13, 27, 36, 41, 65})
        for (int f : {0, 3, 5}) EXPECT_EQ(keyRemapFor(other, f), other);
}

TEST(StylusToBuffer, ThreeOrientations) {
    struct Row {
        int flags, w, h, pw, ph, x, y, bx, by;
    };
    const Row rows[] = {
        // Unturned and doubled: 640 x 480 shows 320 x 240.
        {0, 320, 240, 640, 480, 0, 0, 0, 0},
        {0, 320, 240, 640, 480, 639, 479, 319, 239},
        {0, 320, 240, 640, 480, 321, 101, 160, 50},
        // Counter-clockwise on a 240 x 320 screen: the window's bottom-left is
        // the picture's top-left.
        {3, 320, 240, 240, 320, 0, 319, 1, 0},
        {3, 320, 240, 240, 320, 0, 320, 0, 0},
        {3, 320, 240, 240, 320, 239, 0, 320, 239},
        {3, 320, 240, 240, 320, 120, 160, 160, 120},
        // Clockwise: the window's top-right is the picture's top-left.
        {5, 320, 240, 240, 320, 240, 0, 0, 0},
        {5, 320, 240, 240, 320, 0, 319, 319, 240},
        {5, 320, 240, 240, 320, 120, 160, 160, 120},
        // Negative points stay signed and truncate toward zero.
        {0, 320, 240, 640, 480, -3, -5, -1, -2},
    };
    for (const Row& r : rows) {
        int32_t p = stylusToBufferFor(wndPackPoint(r.x, r.y), r.flags, r.w, r.h, r.pw, r.ph);
        EXPECT_EQ(wndPointX(p), r.bx) << "flags " << r.flags << " at " << r.x << "," << r.y;
        EXPECT_EQ(wndPointY(p), r.by) << "flags " << r.flags << " at " << r.x << "," << r.y;
    }
    // Nothing to scale by: the point passes unchanged.
    EXPECT_EQ(stylusToBufferFor(wndPackPoint(7, 9), 0, 320, 240, 0, 0), wndPackPoint(7, 9));
    EXPECT_EQ(stylusToBufferFor(wndPackPoint(7, 9), 0, 0, 0, 640, 480), wndPackPoint(7, 9));
}

TEST(WndSettings, ClampsInTheirOrder) {
    struct Row {
        int sw, sh;
        WndSettings in, out;
    };
    const Row rows[] = {
        // All missing: the screen's size at its top-left corner.
        {240, 320, {"", 0, 0, 0, 0}, {"", 0, 0, 240, 320}},
        // Too wide: clamped first, so x = 500 re-centres with the clamped width.
        {240, 320, {"", 500, 10, 1000, 100}, {"", 0, 10, 240, 100}},
        {640, 480, {"", -1, 480, 320, 240}, {"", 160, 120, 320, 240}},
        {640, 480, {"", 639, 479, 0, -5}, {"", 639, 479, 640, 480}},
        // Odd remainders truncate toward zero.
        {641, 481, {"", 700, -2, 640, 480}, {"", 0, 0, 640, 480}},
        {100, 100, {"", 100, 5, 101, 1}, {"", -0, 5, 100, 1}},
    };
    for (const Row& r : rows) {
        WndSettings s = r.in;
        wndClampSettings(&s, r.sw, r.sh);
        EXPECT_EQ(s.x, r.out.x);
        EXPECT_EQ(s.y, r.out.y);
        EXPECT_EQ(s.xs, r.out.xs);
        EXPECT_EQ(s.ys, r.out.ys);
    }
}

class GameIni : public TmpRoot {};

TEST_F(GameIni, MissingFileNamesTheWindowCanopy) {
    WndSettings s;
    wndReadSettings(&s, 240, 320);
    EXPECT_STREQ(s.name, "Canopy");
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.xs, 240);
    EXPECT_EQ(s.ys, 320);
}

TEST_F(GameIni, ReadsAndClampsTheMainSection) {
    put("game.ini", "[main]\nname=Leaves\nx=500\ny=7\nxs=1000\nys=200\n");
    WndSettings s;
    wndReadSettings(&s, 240, 320);
    EXPECT_STREQ(s.name, "Leaves");
    EXPECT_EQ(s.xs, 240);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 7);
    EXPECT_EQ(s.ys, 200);
}

TEST_F(GameIni, LongNamesAreCutTo255) {
    put("game.ini", "[main]\nname=" + std::string(300, 'n') + "\n");
    WndSettings s;
    wndReadSettings(&s, 640, 480);
    EXPECT_EQ(std::strlen(s.name), 255u);
}

TEST(FlagScreen, SettlesOnlyWhenTheTurnDisagrees) {
    struct Row {
        int configured, suited, result;
    };
    const Row rows[] = {
        {5, 3, 5},  // both turned: the configured direction and full screen stay
        {0, 3, 3},  // portrait screen, unturned configuration: turn it
        {3, 1, 1},  // landscape screen, turned configuration: straighten it
        {0, 1, 0},  // both unturned: a windowed configuration stays windowed
        {1, 1, 1},
        {2, 3, 2},
        {4, 1, 1},
        {1, 3, 3},
    };
    for (const Row& r : rows) EXPECT_EQ(wndSettleFlags(r.configured, r.suited), r.result) << r.configured << "/" << r.suited;
}

TEST(KeyHistory, EndsWithWordIgnoringCase) {
    keyHistoryClear();
    for (char c : std::string("abc")) keyHistoryPush(c);
    EXPECT_EQ(keyHistoryTest("ABC"), 1);
    EXPECT_EQ(keyHistoryTest("bc"), 1);
    EXPECT_EQ(keyHistoryTest("c"), 1);
    EXPECT_EQ(keyHistoryTest("ab"), 0);
    EXPECT_EQ(keyHistoryTest("xabc"), 0);  // more than was typed
    EXPECT_EQ(keyHistoryTest(""), 0);
    EXPECT_EQ(keyHistoryTest(nullptr), 0);
    EXPECT_EQ(keyHistoryTest("abc"), 1);    // testing does not consume
    // Only ASCII letters fold.
    keyHistoryPush('[');
    EXPECT_EQ(keyHistoryTest("{"), 0);
    EXPECT_EQ(keyHistoryTest("c["), 1);
}

TEST(KeyHistory, KeepsTheLast31Characters) {
    keyHistoryClear();
    std::string typed;
    for (int i = 0; i < 40; ++i) typed += (char)('a' + i % 26);
    for (char c : typed) keyHistoryPush(c);
    EXPECT_EQ(keyHistoryTest(typed.substr(typed.size() - 31).c_str()), 1);
    EXPECT_EQ(keyHistoryTest(typed.substr(typed.size() - 32).c_str()), 0);  // longer than the history
    keyHistoryPush(0x141);  // one byte is kept
    EXPECT_EQ(keyHistoryTest("A"), 1);
}

}  // namespace

namespace {

TEST(WndProc, ActivationAndSizeDecideWhetherFramesRun) {
    struct Row {
        int msg, a, active;
    };
    const Row rows[] = {
        {6, 0, 0}, {6, 1, 1}, {6, 0, 0}, {6, 2, 1},  // inactive, active, inactive, activated by a click
        {5, 1, 0}, {5, 0, 1}, {5, 4, 0}, {5, 2, 1},  // minimised, restored, other maximised, maximised
    };
    for (const Row& r : rows) {
        wndProc(r.msg, r.a, 0);
        EXPECT_EQ(wndActive(), r.active) << r.msg << "/" << r.a;
    }
}

TEST(WndProc, CharactersGoToTheHistory) {
    keyHistoryClear();
    for (char c : std::string("idkfa")) wndProc(258, (unsigned char)c, 1);
    EXPECT_EQ(keyHistoryTest("IDKFA"), 1);
}

}  // namespace
