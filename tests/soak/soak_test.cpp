// The short soak: the real program, headless, played by its autoplayer in
// every mode with both schemes from a first start (the bot types a name,
// starts the game, plays, passes the level pages). Each run must make real
// progress and end cleanly. The long soak is scripts/soak.sh.
#include <gtest/gtest.h>

#include "common/program_run.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Soak : public ProgramRun {
protected:
    std::string out, err;

    // Runs the bot; returns the exit status. A script is optional.
    int play(int mode, int scheme, long steps, const std::string& script = "") {
        std::string extra;
        if (!script.empty()) {
            put("script.txt", script);
            extra = " --script script.txt";
        }
        int rc = runProgram("--steps " + std::to_string(steps) + " --autoplay " + std::to_string(mode) + "," +
                                std::to_string(scheme) + extra,
                            "out.txt");
        out = read("out.txt");
        err = errText;
        return rc;
    }
    // The summary line, "autoplay key value key value ...", as a map.
    std::map<std::string, long> summary() const {
        std::map<std::string, long> m;
        size_t p = out.find("autoplay ");
        if (p == std::string::npos) return m;
        std::istringstream in(out.substr(p + 9, out.find('\n', p) - p - 9));
        std::string key;
        long value;
        while (in >> key >> value) m[key] = value;
        return m;
    }
    void expectClean() const {
        EXPECT_FALSE(exists("gerr.log")) << read("gerr.log");
        EXPECT_EQ(err, "") << err;
    }
};

// Every mode and scheme: moves from the hint list, a rising score, at least
// one level won, no stall of more than a few seconds.
TEST_F(Soak, EveryModeAndSchemeProgresses) {
    for (int mode = 0; mode < 3; ++mode)
        for (int scheme = 0; scheme < 2; ++scheme) {
            std::string what = "mode " + std::to_string(mode) + " scheme " + std::to_string(scheme);
            ASSERT_EQ(play(mode, scheme, 3000), 0) << what << "\n" << out << err;
            auto s = summary();
            ASSERT_EQ(s["steps"], 3000) << what << ": " << out;
            EXPECT_EQ(s["mode"], mode);
            EXPECT_EQ(s["scheme"], scheme);
            EXPECT_EQ(s["games"], 1) << what;
            EXPECT_GE(s["hint"], 10) << what << ": " << out;
            EXPECT_GE(s["levels"], 1) << what << ": " << out;
            EXPECT_GE(s["level"], 1) << what << ": " << out;
            EXPECT_GE(s["score"], 500) << what << ": " << out;
            EXPECT_LT(s["wait"], 800) << what << ": " << out;
            EXPECT_EQ(s["stuck"], 0) << what;
            expectClean();
            std::remove((dir + "/profiles.ini").c_str());
            std::remove((dir + "/highscore.dat").c_str());
        }
}

// A game lost on the way (the typed cheat ends it): the bot passes the
// game-over page and the main menu and starts the next game itself; the first
// game's score reaches the high-score table.
TEST_F(Soak, AfterAGameOverTheNextGameStarts) {
    std::string script = "1500 type zqloseit\n2999 dump d.txt\n";
    ASSERT_EQ(play(2, 1, 3000, script), 0) << out << err;
    auto s = summary();
    EXPECT_EQ(s["over"], 1) << out;
    EXPECT_EQ(s["games"], 2) << out;
    EXPECT_GE(s["pages"], 6) << out;
    std::string d = read("d.txt");
    EXPECT_EQ(d.substr(0, d.find('\n')), "screen GameWnd") << d;
    EXPECT_NE(d.find("\nmode 2\nscheme 1\n"), std::string::npos) << d;
    EXPECT_TRUE(exists("highscore.dat"));
    expectClean();
}

// Like every replay the bot's game is the same each time.
TEST_F(Soak, TheSameRunTwiceIsTheSameGame) {
    std::string script = "1999 dump d.txt\n";
    ASSERT_EQ(play(1, 0, 2000, script), 0) << err;
    auto first = summary();
    std::string firstDump = read("d.txt");
    std::remove((dir + "/profiles.ini").c_str());
    std::remove((dir + "/game.ini").c_str());
    ASSERT_EQ(play(1, 0, 2000, script), 0) << err;
    auto second = summary();
    // Resident memory is the machine's business, not the game's.
    for (auto* s : {&first, &second}) s->erase("rss"), s->erase("rss10k");
    EXPECT_EQ(second, first);
    EXPECT_GT(first["hint"], 10);
    EXPECT_EQ(read("d.txt"), firstDump);
    EXPECT_NE(firstDump.find("screen "), std::string::npos);
}

}  // namespace
