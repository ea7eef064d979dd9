// Recorded games: the text and its reader, the files kept beside the high
// scores, and games played by the autoplayer (given up and continued too)
// proven again by replaying their recordings.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/record.h"
#include "app/record_store.h"
#include "common/in_process.h"
#include "common/program_run.h"
#include "common/shot.h"
#include "host/host.h"

#include <algorithm>
#include <sstream>

namespace {

// A small recording of two segments (a game given up, then continued).
recRecording sample() {
    recRecording r;
    recSegment a;
    a.start.mode = 2, a.start.scheme = 1, a.start.seed = 4000000000u, a.start.history = "Bot\r";
    a.start.heroAnim = 9, a.start.rootTime = 3775;
    auto ev = [](long step, int kind, int x, int y) {
        recEvent e;
        e.step = step, e.kind = kind, e.a = x, e.b = y;
        return e;
    };
    const int p = (int)((120u << 16) | 145u);  // the point (145, 120)
    // A tap, a press held for three steps, a drag's move, Enter as a key
    // and its character, a step of another length, a held arrow.
    a.events = {ev(0, HOST_MSG_KEYUP, VK_RETURN, (int)HOST_KEY_UP_DATA), ev(60, HOST_MSG_MOUSEMOVE, 0, p),
                ev(60, HOST_MSG_KEYDOWN, VK_STYLUS, p), ev(61, HOST_MSG_MOUSEMOVE, 0, p),
                ev(61, HOST_MSG_KEYUP, VK_STYLUS, p), ev(80, HOST_MSG_MOUSEMOVE, 0, p),
                ev(80, HOST_MSG_KEYDOWN, VK_STYLUS, p), ev(83, HOST_MSG_MOUSEMOVE, 0, p),
                ev(83, HOST_MSG_KEYUP, VK_STYLUS, p), ev(85, HOST_MSG_MOUSEMOVE, 1, -p),
                ev(86, HOST_MSG_KEYDOWN, VK_RETURN, (int)HOST_KEY_PRESS), ev(86, HOST_MSG_CHAR, VK_RETURN, 1),
                ev(87, HOST_MSG_KEYUP, VK_RETURN, (int)HOST_KEY_UP_DATA), ev(90, HOST_MSG_CHAR, 'z', 1), ev(95, REC_WAIT, 40, 0),
                ev(95, HOST_MSG_KEYDOWN, VK_LEFT, (int)(HOST_KEY_REPEAT | 1))};
    a.endStep = 120;
    recSegment b = a;
    b.start.continued = 1, b.start.level = 3, b.start.startScore = 1250, b.start.entered = 1400;
    b.scriptStep = REC_FIRST_STEP + 121;
    b.endStep = 130;
    r.segments = {a, b};
    r.score = 1500;
    r.name = "Robin";
    return r;
}

std::string startFields(const recStart& s) {
    std::ostringstream o;
    o << s.continued << ' ' << s.mode << ' ' << s.scheme << ' ' << s.level << ' ' << s.startScore << ' ' << s.entered
      << ' ' << s.seed << ' ' << s.heroAnim << ' ' << s.rootTime << ' ' << s.history;
    return o.str();
}

TEST(RecordText, WrittenAndReadBackIsTheSameGame) {
    recRecording r = sample(), back;
    std::string err;
    ASSERT_TRUE(recParse(recWrite(r), &back, &err)) << err << "\n" << recWrite(r);
    EXPECT_EQ(back.score, r.score);
    EXPECT_EQ(back.name, r.name);
    ASSERT_EQ(back.segments.size(), r.segments.size());
    for (size_t k = 0; k < r.segments.size(); ++k) {
        const recSegment &w = r.segments[k], &g = back.segments[k];
        EXPECT_EQ(startFields(g.start), startFields(w.start));
        EXPECT_EQ(g.scriptStep, w.scriptStep);
        EXPECT_EQ(g.endStep, w.endStep);
        ASSERT_EQ(g.events.size(), w.events.size());
        for (size_t i = 0; i < w.events.size(); ++i)
            EXPECT_TRUE(g.events[i].step == w.events[i].step && g.events[i].kind == w.events[i].kind &&
                        g.events[i].a == w.events[i].a && g.events[i].b == w.events[i].b)
                << "segment " << k << " event " << i;
    }
    // The text is a replay script: its first line names it, and the script
    // reader takes it (its commands are hooks the program registers).
    std::vector<hostScriptLine> lines;
    const std::vector<std::string> hooks = {"start", "end", "t", "k", "p", "r", "m", "d", "u", "c", "w"};
    ASSERT_TRUE(hostScriptParse(recWrite(r), hooks, &lines, &err)) << err;
    EXPECT_EQ(lines.back().step, recLastStep(r));
    EXPECT_FALSE(hostScriptParse("canopy-recording 2\n1 start new\n", hooks, &lines, &err));
    EXPECT_NE(err.find("version"), std::string::npos) << err;
}

// Each damage is refused with the line that shows it.
TEST(RecordText, DamagedOrForeignTextIsRefusedWithOneLine) {
    const std::string good = recWrite(sample());
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "line 0: the file is empty"},
        {"a replay script", "10 key enter\n", "line 1: not a recorded game"},
        {"a later version", replace("canopy-recording 1", "canopy-recording 2"), "line 1: a recording of version '2'"},
        {"cut in the middle", good.substr(0, good.find("+25 end")), "no end line"},
        {"cut inside a line", good.substr(0, good.find("t 145 120") + 5), "'t' is not an event"},
        {"no start line", "canopy-recording 1\n+1 p 1 2 3\n", "line 2: a relative step before the first start line"},
        {"an unknown event", replace("+3 r 1", "+3 x 1"), "'x' is not an event this game records"},
        {"a point out of range", replace("p 1 145 120", "p 1 145 99999"), "'p' is not an event"},
        {"a stylus press of a key", replace("p 1 145 120", "p 13 145 120"), "'p' is not an event"},
        {"a step that is no number", replace("+20 ", "+2x0 "), "'+2x0' is not a step"},
        {"steps that go back", replace("+3 r 1", "0 r 1"), "the steps go back"},
        {"a tap let go after the end",
         good.substr(0, good.find("\n+")) + "\n+5 t 1 2\n+0 end 5 -\n", "a release after the end line"},
        {"a damaged start line", replace("scheme=1", "scheme=7"), "the start line is damaged"},
        {"a start line cut short", replace(" history=", " hist="), "the start line is damaged"},
        {"a damaged end line", replace("end 1500", "end -1500"), "the end line is damaged"},
        {"a second start inside a game", replace("+25 end 1500 526f62696e\n", ""), "a start line inside a game"},
        {"events after the end", good + "+1 c 65\n", "after the end line"},
        {"a step past the largest", good + "+1073741824 c 65\n", "step after the last step"},
        {"a line longer than a script line", replace("# A", "#" + std::string(5000, 'A')), "longer than 4096"},
    };
    for (const auto& c : cases) {
        recRecording r;
        std::string err;
        EXPECT_FALSE(recParse(c.text, &r, &err)) << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), std::string::npos) << c.what << ": " << err;
    }
}

// ---------------------------------------------------------------- the files

class RecordStore : public TmpRoot {
protected:
    void SetUp() override {
        TmpRoot::SetUp();
        hiscoreClear();
        profTable = ProfileTable();
    }
    void TearDown() override {
        hiscoreClear();
        TmpRoot::TearDown();
    }
    // A finished game of this score (its one event tells games apart).
    static recRecording game(int32_t score) {
        recRecording r;
        recSegment s;
        recEvent e;
        e.kind = HOST_MSG_CHAR, e.a = 'a' + score % 26;
        s.events = {e};
        s.endStep = 3;
        r.segments = {s};
        r.score = score;
        return r;
    }
    // The score each row's recording holds ("-" none), table 0.
    std::string rows() {
        std::string out;
        for (int i = 0; i < HISCORE_ENTRIES; ++i) {
            recRecording r;
            std::string err;
            out += (i ? " " : "") +
                   (recLoad(path(recStoreName(0, i)).c_str(), &r, &err) ? std::to_string(r.score) : std::string("-"));
        }
        return out;
    }
    void submit(int32_t score, int32_t entered = 0, const char* name = "Robin") {
        recStoreSubmit(game(score), score, name, 0, 0, entered);
    }
};

TEST_F(RecordStore, RecordingsMoveWithTheirRowsAndLeaveWithThem) {
    for (int32_t s : {500, 300, 900, 100}) submit(s);
    EXPECT_EQ(rows(), "900 500 300 100 - - - - - -");
    // An equal score goes below the one already there.
    submit(500);
    EXPECT_EQ(rows(), "900 500 500 300 100 - - - - -");
    for (int32_t s : {50, 40, 30, 20, 10}) submit(s);
    EXPECT_EQ(rows(), "900 500 500 300 100 50 40 30 20 10");
    // A better game pushes the last row out: its recording goes.
    submit(400);
    EXPECT_EQ(rows(), "900 500 500 400 300 100 50 40 30 20");
    // A game too low for the table changes no file.
    submit(5);
    EXPECT_EQ(rows(), "900 500 500 400 300 100 50 40 30 20");
    // A game given up at 40, continued and given up at 700 has one row and
    // one recording: the rows between move down over its old place.
    submit(700, 40);
    EXPECT_EQ(rows(), "900 700 500 500 400 300 100 50 30 20");
    // Given up again without a better score: the row keeps its recording.
    submit(650, 700);
    EXPECT_EQ(rows(), "900 700 500 500 400 300 100 50 30 20");
    for (int i = 0; i < HISCORE_ENTRIES; ++i) EXPECT_EQ(hiscoreScore(0, i) > 0, true);
}

TEST_F(RecordStore, AtStartWhatDoesNotFitItsRowIsRemoved) {
    submit(900);
    submit(500);
    put(recStoreName(0, 1) + ".move", "left by a killed run");
    put(recStoreName(0, 0) + ".tmp", "left by a killed run");
    // Row 2 is empty; row 3 of another table is damaged (kept: it is refused
    // when chosen, and a later game's file replaces it).
    put(recStoreName(0, 2), recWrite(game(300)));
    put(recStoreName(3, 3), "canopy-recording 1\ncut");
    recStoreClean();
    EXPECT_EQ(rows(), "900 500 - - - - - - - -");
    EXPECT_FALSE(exists(recStoreName(0, 1) + ".move"));
    EXPECT_FALSE(exists(recStoreName(0, 0) + ".tmp"));
    EXPECT_TRUE(exists(recStoreName(3, 3)));
}

// ---------------------------------------------------------------- proven again

std::vector<recRecording> g_games;
void keep(const recRecording& r) { g_games.push_back(r); }

class RecordedGames : public InProcessRun {
protected:
    // Runs the program headless with whatever driver is registered, for
    // steps steps (-1: until it ends).
    int runFor(long steps) {
        put("script.txt", "# no script lines: a driver plays\n");
        return runScript(steps);
    }
};

// The autoplayer plays every mode with every scheme, giving games up after a
// few moves and continuing every other one; every game's recording, replayed
// in a fresh run, enters the table with the score it was recorded with.
TEST_F(RecordedGames, EveryGameOfEveryModeAndSchemeVerifies) {
    long games = 0, continued = 0;
    for (int mode = 0; mode < 3; ++mode)
        for (int scheme = 0; scheme < 2; ++scheme) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " scheme " + std::to_string(scheme));
            g_games.clear();
            resetGame();
            recSetFinishedListener(keep);
            autoplayStart(mode, scheme);
            autoplayGiveUpAfter(6);
            EXPECT_EQ(runFor(200000), 0);
            autoplayStop();
            recSetFinishedListener(nullptr);
            ASSERT_FALSE(g_games.empty());
            resetGame();
            recPlayerStart(g_games);
            EXPECT_EQ(runFor(-1), 0);
            recPlayerStop();
            const std::vector<recVerdict>& v = recPlayerVerdicts();
            ASSERT_EQ(v.size(), g_games.size());
            for (size_t i = 0; i < v.size(); ++i) {
                EXPECT_TRUE(v[i].entered) << "game " << i;
                EXPECT_EQ(v[i].reached, g_games[i].score) << "game " << i << "\n" << recWrite(g_games[i]);
                for (const recSegment& s : g_games[i].segments) continued += s.start.continued;
            }
            games += (long)g_games.size();
        }
    EXPECT_GT(continued, 0) << "the sweep continued no game";
    EXPECT_GE(games, 1000) << "the sweep is meant to prove a thousand games or more";
    std::printf("[ recorded ] %ld games verified, %ld continued parts\n", games, continued);
}

class RecordedProgram : public ProgramRun {};

const char* kOnePlayer = "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=20\nballs=1\n";

// A game started and played by script, then given up: its recording, run as
// a script itself, shows the same boards at the same moments of the game.
// The pointer wanders between the taps with no button held (over leaves, onto
// the Menu button, which the hero greets, off the field), then the arrow keys
// and Enter tap where it rests: most of those moves are left out of the
// recording, and the game still comes out the same.
TEST_F(RecordedProgram, RunAsAScriptItGivesTheSameDumps) {
    put("profiles.ini", kOnePlayer);
    // Loading page, "Play", "Classic"; the game starts at step 95.
    std::string play = "10 key enter\n50 key enter\n95 key enter\n";
    // The key at step 95 starts the game; the game's first step, the step of
    // the recording's start line, is the next one.
    const long gameStep = 96;
    const long dumps[] = {150, 230, 333, 420};
    std::string moves = "201 tap 145 120\n205 tap 170 120\n260 drag 95 95 120 95\n300 key right\n302 key enter\n";
    int wandered = 0;
    auto wander = [&](long from, int x0, int y0, int x1, int y1, int steps) {
        for (int i = 0; i <= steps; ++i, ++wandered)
            moves += std::to_string(from + i) + " move " + std::to_string(x0 + (x1 - x0) * i / steps) + " " +
                     std::to_string(y0 + (y1 - y0) * i / steps) + "\n";
    };
    wander(110, 30, 100, 300, 40, 40);   // across a row of leaves to the Menu button
    wander(151, 300, 40, 60, 190, 40);   // and back down over the field
    wander(265, 200, 60, 40, 210, 30);   // after the drag, to rest on a leaf
    wander(340, 40, 210, 310, 10, 60);   // off the field at the end
    // The pictures show what the pointer did to the plates beside the field
    // (the Menu button lit while the pointer is on it; the falling leaves,
    // which a recording need not repeat, pass behind the plates). The leaves
    // it flashed on its way are not in the recording: they change nothing.
    const long shots[] = {153, 175, 290, 305, 380};
    for (long d : dumps) play += std::to_string(d) + " dump game" + std::to_string(d) + ".txt\n";
    for (long d : shots) play += std::to_string(d) + " shot game" + std::to_string(d) + ".png\n";
    play += moves + "430 key escape\n470 key down\n473 key enter\n510 key enter\n";
    ASSERT_EQ(run(play, 560), 0) << errText;
    ASSERT_TRUE(exists(recStoreName(0, 0))) << "the given-up game did not enter the table";
    std::string rec = read(recStoreName(0, 0));
    long moveLines = 0;
    for (size_t at = rec.find(" m 0 "); at != std::string::npos; at = rec.find(" m 0 ", at + 1)) ++moveLines;
    EXPECT_GT(moveLines, 0);
    EXPECT_LT(moveLines, wandered / 2) << rec;
    for (long d : dumps)
        rec += std::to_string(d - gameStep + REC_FIRST_STEP) + " dump again" + std::to_string(d) + ".txt\n";
    for (long d : shots)
        rec += std::to_string(d - gameStep + REC_FIRST_STEP) + " shot again" + std::to_string(d) + ".png\n";
    put("rec.txt", rec);
    ASSERT_EQ(runProgram("--script rec.txt --steps 600"), 0) << errText;
    for (long d : dumps) {
        std::string want = read("game" + std::to_string(d) + ".txt");
        EXPECT_NE(want, "<missing>");
        EXPECT_EQ(read("again" + std::to_string(d) + ".txt"), want) << "step " << d;
    }
    // Inside the score, move-count and Menu plates (falling leaves show in
    // the gaps between them).
    auto plates = [&](const std::string& file) {
        static const int inside[][4] = {{230, 5, 315, 24}, {230, 30, 272, 49}, {277, 30, 317, 49}};
        std::vector<uint8_t> px = shotPixels(path(file)), out;
        if (px.empty()) return out;
        for (const auto& r : inside)
            for (int y = r[1]; y < r[3]; ++y)
                for (int x = r[0]; x < r[2]; ++x)
                    out.insert(out.end(), &px[(y * 320 + x) * 3], &px[(y * 320 + x) * 3 + 3]);
        return out;
    };
    for (long d : shots) {
        std::vector<uint8_t> want = plates("game" + std::to_string(d) + ".png");
        ASSERT_FALSE(want.empty()) << "step " << d;
        EXPECT_TRUE(plates("again" + std::to_string(d) + ".png") == want) << "the plates at step " << d;
        // The whole picture differs only where falling leaves and the flashes
        // of leaves the pointer passed over do (a run of a recording on its
        // own once showed the field without its leaves: half the picture).
        std::vector<uint8_t> live = shotPixels(path("game" + std::to_string(d) + ".png"));
        std::vector<uint8_t> again = shotPixels(path("again" + std::to_string(d) + ".png"));
        ASSERT_EQ(live.size(), again.size());
        long differ = 0;
        for (size_t i = 0; i < live.size(); i += 3) differ += !std::equal(&live[i], &live[i] + 3, &again[i]);
        EXPECT_LT(differ, 320 * 240 / 10) << "pixels differing at step " << d;
    }
}

// --verify proves a kept game, writes nothing, and tells an edited score,
// edited input or a cut file apart: "differs" or one refusing line, never
// a crash.
TEST_F(RecordedProgram, VerifyProvesAKeptGameAndCatchesEdits) {
    ASSERT_EQ(runProgram("--steps 100000 --autoplay 2,1"), 0) << errText;
    const std::string name = recStoreName(5, 0);
    ASSERT_TRUE(exists(name));
    const std::string good = read(name);
    const std::string table = read("highscore.dat");
    EXPECT_EQ(runProgram("--verify " + name, "out.txt"), 0) << errText;
    EXPECT_NE(read("out.txt").find(": verified"), std::string::npos) << read("out.txt");
    EXPECT_EQ(read("highscore.dat"), table);

    recRecording r;
    std::string err;
    ASSERT_TRUE(recParse(good, &r, &err)) << err;
    std::string endLine = "end " + std::to_string(r.score) + " ";
    // The first tap of the game moved one cell to the left: another game.
    size_t tap = good.find(" t ");
    ASSERT_NE(tap, std::string::npos);
    size_t x = tap + 3;
    std::string moved = good;
    moved.replace(x, good.find(' ', x) - x, std::to_string(std::stoi(good.substr(x)) - 25));
    const struct {
        const char* what;
        std::string text;
        int rc;
        const char* says;
    } cases[] = {
        {"edited score", std::string(good).replace(good.find(endLine), endLine.size(), "end 999999 "), 1, ": differs"},
        {"edited input", moved, 1, ": differs"},
        {"cut", good.substr(0, good.rfind('\n', good.size() / 2) + 1), 2, "no end line"},
    };
    for (const auto& c : cases) {
        put("edited.rec", c.text);
        EXPECT_EQ(runProgram("--verify edited.rec", "out.txt"), c.rc) << c.what << ": " << errText;
        std::string said = c.rc == 2 ? errText : read("out.txt");
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    }
    EXPECT_EQ(read("highscore.dat"), table);
    EXPECT_EQ(read(name), good);
}

}  // namespace

namespace {

// Watching: the board shows the game as a replay of the recording shows it,
// twice as fast after Enter; the player's taps and keys reach only the
// controls, and Escape ends the watching (and with --watch the program).
TEST_F(RecordedProgram, WatchingPlaysTheGameAtTheChosenSpeedAndTakesNoInput) {
    ASSERT_EQ(runProgram("--steps 100000 --autoplay 2,1"), 0) << errText;
    const std::string name = recStoreName(5, 0);
    ASSERT_TRUE(exists(name));
    const std::string table = read("highscore.dat"), profiles = read("profiles.ini");
    // The recording alone, dumped at steps 300 to 900.
    std::string plain = read(name);
    for (int s : {300, 400, 700, 900}) plain += std::to_string(s) + " dump plain" + std::to_string(s) + ".txt\n";
    put("plain.txt", plain + "950 quit\n");
    ASSERT_EQ(runProgram("--script plain.txt"), 0) << errText;
    // Watched: taps on the board and a hint key between, x2 from step 400.
    put("watch.txt",
        "300 dump watch300.txt\n310 tap 145 120\n320 tap 170 120\n330 key h\n"
        "400 dump watch400.txt\n400 key enter\n550 dump watch550.txt\n551 shot watching.png\n600 key escape\n"
        "700 dump after.txt\n");
    ASSERT_EQ(runProgram("--watch " + name + " --script watch.txt --steps 2000"), 0) << errText;
    EXPECT_EQ(read("watch300.txt"), read("plain300.txt"));
    EXPECT_EQ(read("watch400.txt"), read("plain400.txt"));
    // 150 steps at x2 after step 400.
    EXPECT_EQ(read("watch550.txt"), read("plain700.txt"));
    EXPECT_TRUE(exists("watching.png"));
    // Escape ended it at step 600: nothing was dumped after.
    EXPECT_FALSE(exists("after.txt"));
    EXPECT_EQ(read("highscore.dat"), table);
    EXPECT_EQ(read("profiles.ini"), profiles);
}

}  // namespace

namespace {

// The high-score page: a recorded row chosen with a tap, or with Space, the
// arrows and Enter, plays on the board; the player's input does not reach
// the game; Escape or a pad's B brings the page back; nothing is saved.
TEST_F(RecordedProgram, ARowOfTheHighScorePagePlaysItsGameAndThePageComesBack) {
    ASSERT_EQ(runProgram("--steps 100000 --autoplay 0,1"), 0) << errText;
    ASSERT_TRUE(exists(recStoreName(3, 0)) && exists(recStoreName(3, 1)));
    const std::string table = read("highscore.dat"), profiles = read("profiles.ini");
    put("plain.txt", read(recStoreName(3, 0)) + "50 dump plain50.txt\n60 quit\n");
    ASSERT_EQ(runProgram("--script plain.txt"), 0) << errText;
    // Loading page, "High scores"; the block-turn column's first row, tapped;
    // later its second row, chosen with Space, Down and Enter.
    const std::string s =
        "10 tap 160 120\n50 tap 160 135\n90 dump page.txt\n100 tap 200 71\n"
        "150 dump watch150.txt\n151 shot watching.png\n160 tap 145 120\n170 key left\n"
        "300 key escape\n340 dump back.txt\n"
        "360 key space\n362 key down\n364 key enter\n400 dump watch2.txt\n420 pad b\n460 dump back2.txt\n"
        "470 key space\n472 key down\n474 key enter\n510 dump watch3.txt\n520 tap 50 231\n560 dump back3.txt\n";
    ASSERT_EQ(run(s, 580), 0) << errText;
    EXPECT_EQ(screenIn("page.txt"), "ScorePage");
    EXPECT_EQ(read("watch150.txt"), read("plain50.txt"));
    EXPECT_TRUE(exists("watching.png"));
    EXPECT_EQ(screenIn("back.txt"), "ScorePage");
    EXPECT_EQ(screenIn("watch2.txt"), "GameWnd");
    EXPECT_EQ(screenIn("back2.txt"), "ScorePage");
    // The row once more; a tap on "Back" leaves it.
    EXPECT_EQ(screenIn("watch3.txt"), "GameWnd");
    EXPECT_EQ(screenIn("back3.txt"), "ScorePage");
    EXPECT_EQ(read("highscore.dat"), table);
    EXPECT_EQ(read("profiles.ini"), profiles);
    expectCleanLog();
}

}  // namespace

namespace {

// A game played by hand in a real window (Xvfb, xdotool's mouse and keys) is
// recorded as it is played, and its recording verifies headless.
TEST(RecordedWindow, AGamePlayedByHandInAWindowVerifiesHeadless) {
    if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
    TmpDir work("hand");
    const std::string cmd = "bash '" CANOPY_SOURCE_DIR "/tests/app/hand_played.sh' '" CANOPY_BUILD_DIR "/canopy' '" +
                            std::string(CANOPY_TEST_DATA_DIR) + "' '" + work.root + "' > '" + work.root + "/played.txt' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << work.read("played.txt") << work.read("game.out");
    const std::string name = recStoreName(0, 0);
    recRecording r;
    std::string err;
    ASSERT_TRUE(recLoad(work.path(name).c_str(), &r, &err)) << err;
    // Drags in a window: stylus moves with the button held.
    EXPECT_NE(work.read(name).find(" m 1 "), std::string::npos);
    const std::string verify = "'" CANOPY_BUILD_DIR "/canopy' --root '" + work.root + "' --verify '" + work.path(name) +
                               "' > '" + work.root + "/verify.txt' 2>&1";
    EXPECT_EQ(std::system(verify.c_str()), 0) << work.read("verify.txt");
    EXPECT_NE(work.read("verify.txt").find(": verified"), std::string::npos) << work.read("verify.txt");
}

}  // namespace
