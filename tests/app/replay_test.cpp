// The real program, started as a player would start it but headless, driven
// by replay scripts in a temporary program directory that links to the
// generated data.
#include <gtest/gtest.h>

#include "common/program_run.h"
#include "common/shot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kOnePlayer = "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=20\nballs=1\n";

class Replay : public ProgramRun {};

// First start: loading page, main menu, the name entry it opens by itself, a
// name typed on the on-screen keyboard, the menu with that name, Escape,
// "yes", the end screen; the program ends by itself and leaves its settings
// and the new profile behind.
TEST_F(Replay, FirstStartThroughTheMenusToTheEnd) {
    std::string s =
        "5 dump d0.txt\n"
        "10 tap 160 120\n"   // the loading page: on to the menu
        "85 dump d1.txt\n"
        "90 tap 240 113\n"   // k
        "92 tap 200 113\n"   // i
        "94 tap 280 113\n"   // m
        "96 tap 160 201\n"   // ok
        "140 dump d2.txt\n"
        "140 shot menu.png\n"
        "150 key escape\n"
        "155 dump d3.txt\n"
        "160 tap 110 161\n"  // "yes"
        "165 dump d4.txt\n"
        "3000 dump never.txt\n";
    ASSERT_EQ(run(s, 4000), 0) << errText;
    EXPECT_EQ(screenIn("d0.txt"), "LoadingPage");
    EXPECT_EQ(screenIn("d1.txt"), "NameEntryPage");
    EXPECT_EQ(screenIn("d2.txt"), "MainMenu");
    EXPECT_EQ(screenIn("d3.txt"), "ExitDialog");
    EXPECT_EQ(screenIn("d4.txt"), "EndScreen");
    EXPECT_FALSE(exists("never.txt"));
    EXPECT_GT(read("menu.png").size(), 1000u);
    std::string ini = read("game.ini");
    for (const char* key : {"FlagScreen=0", "x=0", "y=0", "xs=640", "ys=480"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << " in\n" << ini;
    std::string prof = read("profiles.ini");
    EXPECT_NE(prof.find("num_user=1"), std::string::npos) << prof;
    EXPECT_NE(prof.find("name=kim"), std::string::npos) << prof;
    expectCleanLog();
}

// A hand-edited leaf set that does not exist is read as the nearest one: the
// menu shows its leaves without a "file not found" box.
TEST_F(Replay, ALeafSetOutOfRangeStartsCleanly) {
    put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=20\nballs=99999\n");
    ASSERT_EQ(run("10 tap 160 120\n48 dump d1.txt\n", 50), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "MainMenu");
    expectCleanLog();
    EXPECT_NE(read("profiles.ini").find("balls=8"), std::string::npos) << read("profiles.ini");
}

// Columns x0..x1-1 of rows y0..y1-1 the same in both shots.
bool sameArea(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                if (a[(y * 320 + x) * 3 + c] != b[(y * 320 + x) * 3 + c]) return false;
    return true;
}

// A "highscore.dat" whose sixty rows all hold this name and score.
std::string scoreFile(const std::string& name, int32_t score) {
    std::string f(960, '\0');
    for (int i = 0; i < 60; ++i) {
        f.replace(12 * i, name.size(), name);
        for (int k = 0; k < 4; ++k) f[720 + 4 * i + k] = (char)((uint32_t)score >> (8 * k));
    }
    return f;
}

// The widest name the entry takes stays on the main menu's plate and stops
// before the scores on the high-score page: shots of a long and a one-letter
// name match wherever the name has no business.
TEST_F(Replay, LongNamesStayInTheirPlaces) {
    const std::string wide(11, 'W');
    auto shots = [&](const std::string& name, int32_t score) {
        put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=" + name + "\nsmall=0\nballs=1\n");
        put("highscore.dat", scoreFile(name, score));
        std::string s = "10 tap 160 120\n48 shot menu.png\n50 tap 160 135\n90 shot scores.png\n90 dump d.txt\n";
        EXPECT_EQ(run(s, 91), 0) << errText;
        EXPECT_EQ(screenIn("d.txt"), "ScorePage");
        return std::make_pair(shotPixels(path("menu.png")), shotPixels(path("scores.png")));
    };
    auto wideShots = shots(wide, 1999999999);
    auto oneShots = shots("W", 1999999999);
    auto noScore = shots("W", 1);
    ASSERT_FALSE(wideShots.first.empty());
    ASSERT_FALSE(oneShots.first.empty());
    ASSERT_FALSE(noScore.second.empty());
    // Main menu: the plate ends at x = 132, the "Player" button starts at 140.
    EXPECT_TRUE(sameArea(wideShots.first, oneShots.first, 132, 140, 205, 235));
    // High scores: where the ten-digit scores are drawn (what differs from a
    // table of ones), a long name draws nothing, in both columns.
    for (int column = 0; column < 2; ++column) {
        int from = 160 * column, to = from + 160, first = to;
        for (int x = from; x < to; ++x)
            if (!sameArea(oneShots.second, noScore.second, x, x + 1, 60, 180)) {
                first = x;
                break;
            }
        ASSERT_LT(first, to - 40) << "column " << column;
        EXPECT_TRUE(sameArea(wideShots.second, oneShots.second, first - 2, to, 60, 180))
            << "column " << column << " from x = " << first - 2;
    }
}

// Luma of a shot's pixel, 0..255.
int luma(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(y * 320 + x) * 3];
    return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
}

// The ring at `inset` pixels inside the square [x0, x0 + size) at y0 (its
// 4 * (size - 2 * inset) points, corners twice): how many are light (luma >=
// 200) and dark (luma <= 40).
std::pair<int, int> ringShades(const std::vector<uint8_t>& px, int x0, int y0, int size, int inset) {
    int light = 0, dark = 0;
    int a = inset, b = size - 1 - inset;
    for (int i = a; i <= b; ++i) {
        const int pts[4][2] = {{x0 + i, y0 + a}, {x0 + i, y0 + b}, {x0 + a, y0 + i}, {x0 + b, y0 + i}};
        for (const auto& q : pts) {
            int l = luma(px, q[0], q[1]);
            light += l >= 200;
            dark += l <= 40;
        }
    }
    return {light, dark};
}

// The key cursor's frame: the first key press on the board frames the middle
// cell (swap scheme) or block (turn scheme) with a light band between dark
// lines, on every leaf set; a stylus move takes it away again.
TEST_F(Replay, KeyCursorIsFramedOnEveryLeafSetUntilTheStylusMoves) {
    const std::string toClassic = "10 key enter\n50 key enter\n95 key enter\n";
    const std::string toTurn = "10 key enter\n50 key enter\n95 key down\n98 key down\n101 key down\n104 key right\n"
                               "107 key up\n110 key up\n113 key up\n116 key enter\n";
    struct Case {
        const char* scheme;
        const std::string* start;
        int size;  // the framed square: a cell or a 2 x 2 block from the cursor's first place
    } schemes[] = {{"swap", &toClassic, 25}, {"block turn", &toTurn, 50}};
    const int x0 = 20 + 25 * 3, y0 = x0;  // cell or block (3, 3)
    for (const Case& c : schemes)
        for (int set = 1; set <= 8; ++set) {
            SCOPED_TRACE(std::string(c.scheme) + ", leaf set " + std::to_string(set));
            put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=0\nballs=" +
                                    std::to_string(set) + "\n");
            std::string s = *c.start + "200 key right\n205 shot keys.png\n206 move 300 10\n"
                                       "210 shot stylus.png\n210 dump d.txt\n";
            ASSERT_EQ(run(s, 211), 0) << errText;
            ASSERT_EQ(screenIn("d.txt"), "GameWnd");
            auto keys = shotPixels(path("keys.png")), stylus = shotPixels(path("stylus.png"));
            ASSERT_FALSE(keys.empty());
            ASSERT_FALSE(stylus.empty());
            auto ring = [&](int inset) { return 4 * (c.size - 2 * inset); };
            for (int inset : {0, 3}) EXPECT_EQ(ringShades(keys, x0, y0, c.size, inset).second, ring(inset)) << inset;
            for (int inset : {1, 2}) EXPECT_EQ(ringShades(keys, x0, y0, c.size, inset).first, ring(inset)) << inset;
            // Without the frame the leaves and the board show through its lines.
            EXPECT_LT(ringShades(stylus, x0, y0, c.size, 0).second, ring(0));
            EXPECT_LT(ringShades(stylus, x0, y0, c.size, 1).first, ring(1));
        }
}

// The hint on demand: the H key, a pad's Y and a tap on the count of moves
// each make the same leaves glow at once, at most the three of a move, and
// cost nothing (the dump, score and all, is the one of a board left alone).
TEST_F(Replay, HintOnDemandGlowsAtOnceForFree) {
    put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=0\nballs=1\n");
    const std::string toClassic = "10 key enter\n50 key enter\n95 key enter\n";
    auto play = [&](const std::string& input) {
        std::string s = toClassic + input + "204 shot s.png\n204 dump d.txt\n";
        EXPECT_EQ(run(s, 205), 0) << errText;
        EXPECT_EQ(screenIn("d.txt"), "GameWnd");
        return std::make_pair(shotPixels(path("s.png")), read("d.txt"));
    };
    auto alone = play("");
    ASSERT_FALSE(alone.first.empty());
    std::vector<uint8_t> first;
    for (const char* input : {"200 key h\n", "200 pad y\n", "200 tap 259 49\n"}) {
        SCOPED_TRACE(input);
        auto asked = play(input);
        ASSERT_FALSE(asked.first.empty());
        EXPECT_EQ(asked.second, alone.second);
        // A glowing leaf's ring changes more than half of its cell (about
        // 360 of 625 pixels on this board); what spills into a neighbour, less
        // (at most about 210).
        int cells = 0;
        for (int cy = 0; cy < 8; ++cy)
            for (int cx = 0; cx < 8; ++cx) {
                int changed = 0;
                for (int y = 20 + 25 * cy; y < 45 + 25 * cy; ++y)
                    for (int x = 20 + 25 * cx; x < 45 + 25 * cx; ++x)
                        changed += !sameArea(asked.first, alone.first, x, x + 1, y, y + 1);
                cells += changed > 25 * 25 / 2;
            }
        EXPECT_GE(cells, 1);
        EXPECT_LE(cells, 3);
        if (first.empty()) first = asked.first;
        EXPECT_TRUE(sameArea(asked.first, first, 20, 220, 20, 220));
    }
}

// The falling mini leaves pass behind the plates of the score, the move count
// and the menu button: with forty of them falling, those plates look as they
// do with none, while the leaves do show below them.
TEST_F(Replay, MiniLeavesFallBehindTheBoardPlates) {
    auto shots = [&](int leaves) {
        put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=" + std::to_string(leaves) +
                                "\nballs=1\n");
        std::string s = "10 key enter\n50 key enter\n95 key enter\n";
        for (int step = 150; step <= 450; step += 50) s += std::to_string(step) + " shot s" + std::to_string(step) + ".png\n";
        EXPECT_EQ(run(s, 451), 0) << errText;
        std::vector<std::vector<uint8_t>> v;
        for (int step = 150; step <= 450; step += 50) v.push_back(shotPixels(path("s" + std::to_string(step) + ".png")));
        return v;
    };
    auto none = shots(0), many = shots(40);
    bool seen = false;  // a mini leaf somewhere right of the field, below the plates
    for (size_t i = 0; i < none.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        ASSERT_FALSE(none[i].empty());
        ASSERT_FALSE(many[i].empty());
        EXPECT_TRUE(sameArea(none[i], many[i], 228, 317, 3, 26));   // score
        EXPECT_TRUE(sameArea(none[i], many[i], 228, 274, 28, 51));  // move count
        EXPECT_TRUE(sameArea(none[i], many[i], 275, 319, 28, 51));  // menu button
        seen = seen || !sameArea(none[i], many[i], 222, 320, 52, 140);
    }
    EXPECT_TRUE(seen);
}

// A portrait device: the picture turns, the saved flags say so, and taps aimed
// at back-buffer points still hit their buttons.
TEST_F(Replay, PortraitScreenTurnsThePicture) {
    put("game.ini", "[main]\nname=canopy-portrait\n");
    put("profiles.ini", kOnePlayer);
    std::string s = "10 tap 160 120\n50 tap 160 83\n90 dump d1.txt\n90 shot start.png\n";
    ASSERT_EQ(run(s, 91, "--screen 240x320"), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "StartPage");
    EXPECT_NE(read("game.ini").find("FlagScreen=3"), std::string::npos) << read("game.ini");
    EXPECT_NE(read("game.ini").find("name=canopy-portrait"), std::string::npos);
    expectCleanLog();
}

// A configured full-screen clockwise turn survives on a portrait screen.
TEST_F(Replay, ConfiguredTurnSurvivesWhenTheScreenAgrees) {
    put("game.ini", "[main]\nFlagScreen=5\n");
    put("profiles.ini", kOnePlayer);
    ASSERT_EQ(run("10 tap 160 120\n50 tap 160 83\n90 dump d1.txt\n", 91, "--screen 240x320"), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "StartPage");
    EXPECT_NE(read("game.ini").find("FlagScreen=5"), std::string::npos) << read("game.ini");
}

// A saved classic game continued from the start page, lost with a typed word
// that reaches the board through the host window's character history; the
// game-over page's "ok" enters the score in the high-score table, clears the
// progress and goes back to the main menu.
TEST_F(Replay, LostGameScoresAndClearsTheProgress) {
    put("profiles.ini", std::string(kOnePlayer) + "level00=3\nscores00=4321\n");
    std::string s =
        "10 tap 160 120\n"
        "50 tap 160 83\n"    // start
        "95 tap 160 61\n"    // classic
        "100 key left\n"     // "yes": continue
        "104 key enter\n"
        "200 dump d1.txt\n"
        "200 shot board.png\n"
        "205 type zqloseit\n"
        "215 dump d2.txt\n"
        "460 dump d3.txt\n"
        "470 key enter\n"    // "ok"
        "520 dump d4.txt\n";
    ASSERT_EQ(run(s, 521), 0) << errText;
    std::string d1 = read("d1.txt"), d2 = read("d2.txt");
    EXPECT_EQ(screenIn("d1.txt"), "GameWnd");
    EXPECT_NE(d1.find("level 3\nscore 4321\n"), std::string::npos) << d1;
    EXPECT_EQ(d1.find("state 24\n"), std::string::npos) << d1;
    EXPECT_NE(d2.find("state 24\n"), std::string::npos) << d2;  // the pause before game over
    EXPECT_EQ(screenIn("d3.txt"), "GameOverPage");
    EXPECT_EQ(screenIn("d4.txt"), "MainMenu");
    EXPECT_GT(read("board.png").size(), 1000u);
    std::string hs = read("highscore.dat");
    ASSERT_EQ(hs.size(), 960u);
    EXPECT_EQ(hs.substr(0, 6), std::string("Robin\0", 6));
    EXPECT_EQ((unsigned char)hs[720] | (unsigned char)hs[721] << 8, 4321);
    std::string prof = read("profiles.ini");
    EXPECT_NE(prof.find("level00=0"), std::string::npos) << prof;
    EXPECT_NE(prof.find("scores00=0"), std::string::npos) << prof;
    expectCleanLog();
}

// A new game won with a typed word: the level-complete page, then the
// level-up page, whose "next" starts level index 1 (level 2 on screen) and
// whose arrival saved the progress.
TEST_F(Replay, WonLevelLeadsToTheNextLevel) {
    put("profiles.ini", kOnePlayer);
    std::string s =
        "10 tap 160 120\n"
        "50 tap 160 83\n"
        "95 tap 160 61\n"
        "200 type zqskip\n"
        "260 dump d1.txt\n"
        "400 dump d2.txt\n"
        "410 key enter\n"    // "next"
        "460 dump d3.txt\n";
    ASSERT_EQ(run(s, 461), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "LevelCompletePage");
    EXPECT_EQ(screenIn("d2.txt"), "LevelUpPage");
    EXPECT_EQ(screenIn("d3.txt"), "GameWnd");
    EXPECT_NE(read("d3.txt").find("level 1\n"), std::string::npos) << read("d3.txt");
    std::string prof = read("profiles.ini");
    EXPECT_NE(prof.find("level00=1"), std::string::npos) << prof;
    EXPECT_NE(prof.find("started=41"), std::string::npos) << prof;
    expectCleanLog();
}

// What a player hears through the menus and a lost level, recorded from the
// mixer: music and effects are there all along, and the mix never sits at the
// clipping limit for more than a moment.
TEST_F(Replay, RecordedAudioIsHeardAndNeverClipsForLong) {
    put("profiles.ini", std::string(kOnePlayer) + "music_volume=0.8\nsound_volume=0.6\n");
    std::string s =
        "10 tap 160 120\n"
        "50 tap 160 83\n"    // start
        "95 tap 160 61\n"    // classic
        "200 type zqloseit\n"
        "460 key enter\n";
    ASSERT_EQ(run(s, 520, "--record-audio out.wav"), 0) << errText;
    std::string w = read("out.wav");
    ASSERT_GT(w.size(), 44u);
    ASSERT_EQ(w.substr(0, 4), "RIFF");
    size_t d = w.find("data", 12);
    ASSERT_NE(d, std::string::npos);
    const size_t first = d + 8, count = (w.size() - first) / 2;
    // 520 steps of 25 ms at 22050 Hz, plus the eight buffers queued when the
    // device opens.
    EXPECT_NEAR((double)count, 520 * 0.025 * 22050 + 8 * 256, 512);
    auto sample = [&](size_t i) {
        return (int16_t)((unsigned char)w[first + 2 * i] | (unsigned char)w[first + 2 * i + 1] << 8);
    };
    // Music plays from the loading page on, and the loss is heard (the hero's
    // defeat stops the music; the game-over page is quiet until "ok").
    auto rms = [&](size_t from, size_t n) {
        double sum = 0;
        for (size_t i = from; i < from + n && i < count; ++i) sum += (double)sample(i) * sample(i);
        return std::sqrt(sum / n);
    };
    const size_t step = 22050 / 40;
    for (size_t start = 8 * 256; start + step * 20 <= 200 * step; start += step * 20)
        EXPECT_GT(rms(start, step * 20), 100.0) << "silent half second before the loss at sample " << start;
    EXPECT_GT(rms(200 * step, 40 * step), 100.0) << "the loss is not heard";
    // No run of clipped samples longer than 2 ms.
    size_t run = 0, longest = 0;
    for (size_t i = 0; i < count; ++i) {
        int v = sample(i);
        run = (v >= 32767 || v <= -32767) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 44u);
    expectCleanLog();
}

}  // namespace
