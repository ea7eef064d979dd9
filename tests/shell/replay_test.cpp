// The real program, started as a player would start it but headless, driven
// by replay scripts in a temporary program directory that links to the
// generated data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Replay : public ::testing::Test {
protected:
    std::string dir;
    std::string errText;  // what the program wrote to stderr

    void SetUp() override {
        char tmpl[] = "/tmp/canopy-replay-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(symlink(CANOPY_TEST_DATA_DIR, (dir + "/data").c_str()), 0);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }
    std::string path(const std::string& rel) const { return dir + "/" + rel; }
    std::string read(const std::string& rel) const {
        std::ifstream f(path(rel), std::ios::binary);
        if (!f) return "<missing>";
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool exists(const std::string& rel) const {
        struct stat st;
        return stat(path(rel).c_str(), &st) == 0;
    }
    void put(const std::string& rel, const std::string& text) const {
        std::ofstream f(path(rel), std::ios::binary);
        f << text;
    }
    // Runs canopy with the script; returns its exit status.
    int run(const std::string& script, long steps, const std::string& extra = "") {
        put("script.txt", script);
        std::string cmd = "cd '" + dir + "' && '" CANOPY_BUILD_DIR "/canopy' --headless --root '" + dir +
                          "' --script script.txt --steps " + std::to_string(steps) + " " + extra + " 2> stderr.txt";
        int rc = std::system(cmd.c_str());
        errText = read("stderr.txt");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string screenIn(const std::string& rel) const {
        std::string d = read(rel);
        size_t p = d.find("screen ");
        if (p != 0) return "<no dump>";
        return d.substr(7, d.find('\n') - 7);
    }
    // Nothing went wrong: the log is opened only for a first message, and no
    // message box (a missing image, say) was shown.
    void expectCleanLog() const {
        EXPECT_FALSE(exists("gerr.log")) << read("gerr.log");
        EXPECT_EQ(errText.find("[message box]"), std::string::npos) << errText;
    }
};

// First start: loading page, main menu, Escape, "yes", the end screen, and the
// program ends by itself and leaves its settings and profiles behind.
TEST_F(Replay, FirstStartThroughTheMenusToTheEnd) {
    std::string s =
        "10 dump d0.txt\n"
        "60 shot loading.png\n"
        "10 tap 160 120\n"
        "110 dump d1.txt\n"
        "110 shot menu.png\n"
        "120 key escape\n"
        "125 dump d2.txt\n"
        "130 tap 110 161\n"  // "yes"
        "135 dump d3.txt\n"
        "3000 dump never.txt\n";
    ASSERT_EQ(run(s, 4000), 0) << errText;
    EXPECT_EQ(screenIn("d0.txt"), "LoadingPage");
    EXPECT_EQ(screenIn("d1.txt"), "MainMenu");
    EXPECT_EQ(screenIn("d2.txt"), "ExitDialog");
    EXPECT_EQ(screenIn("d3.txt"), "EndScreen");
    EXPECT_FALSE(exists("never.txt"));
    EXPECT_GT(read("menu.png").size(), 1000u);
    std::string ini = read("game.ini");
    for (const char* key : {"FlagScreen=0", "x=0", "y=0", "xs=640", "ys=480"})
        EXPECT_NE(ini.find(key), std::string::npos) << key << " in\n" << ini;
    EXPECT_NE(read("profiles.ini").find("num_user=0"), std::string::npos);
    expectCleanLog();
}

// A portrait device: the picture turns, the saved flags say so, and taps aimed
// at back-buffer points still hit their buttons.
TEST_F(Replay, PortraitScreenTurnsThePicture) {
    put("game.ini", "[main]\nname=canopy-portrait\n");
    std::string s = "60 tap 160 120\n110 tap 160 73\n150 dump d1.txt\n150 shot start.png\n";
    ASSERT_EQ(run(s, 151, "--screen 240x320"), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "StartPage");
    EXPECT_NE(read("game.ini").find("FlagScreen=3"), std::string::npos) << read("game.ini");
    EXPECT_NE(read("game.ini").find("name=canopy-portrait"), std::string::npos);
    expectCleanLog();
}

// A configured full-screen clockwise turn survives on a portrait screen.
TEST_F(Replay, ConfiguredTurnSurvivesWhenTheScreenAgrees) {
    put("game.ini", "[main]\nFlagScreen=5\n");
    ASSERT_EQ(run("60 tap 160 120\n110 tap 160 73\n150 dump d1.txt\n", 151, "--screen 240x320"), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "StartPage");
    EXPECT_NE(read("game.ini").find("FlagScreen=5"), std::string::npos) << read("game.ini");
}

// A new classic game from the start page, a look at the board, and a typed
// word that reaches the board through the host window's character history
// and loses the game.
TEST_F(Replay, NewGameAndATypedWord) {
    put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=20\nballs=1\n");
    std::string s =
        "10 tap 160 120\n"
        "50 tap 160 73\n"
        "95 tap 160 61\n"
        "200 dump d1.txt\n"
        "200 shot board.png\n"
        "205 type zqloseit\n"
        "215 dump d2.txt\n";
    ASSERT_EQ(run(s, 216), 0) << errText;
    std::string d1 = read("d1.txt"), d2 = read("d2.txt");
    EXPECT_EQ(screenIn("d1.txt"), "GameWnd");
    EXPECT_NE(d1.find("level 0\nscore 0\n"), std::string::npos) << d1;
    EXPECT_EQ(d1.find("state 24\n"), std::string::npos) << d1;
    EXPECT_NE(d2.find("state 24\n"), std::string::npos) << d2;  // the pause before game over
    EXPECT_GT(read("board.png").size(), 1000u);
    expectCleanLog();
}

}  // namespace
