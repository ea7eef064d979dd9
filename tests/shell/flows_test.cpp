// The whole program in this process, driven by replay scripts through the
// loading page, the menus, the dialogs, the start page and the end screen,
// with a stand-in board that records what the pages asked of it.
#include <gtest/gtest.h>

#include "chars/hiscore.h"
#include "fake_board_support.h"
#include "res/prof.h"
#include "screens/screens.h"
#include "shell_support.h"

namespace {

// The loading page takes a tap once its fade has run, the main menu is up
// about 32 steps later.
const char* kToMenu = "40 tap 160 120\n";
// Main menu buttons and the start page's.
const char* kTapStart = "80 tap 160 73\n";

class Flows : public ShellRun {};

TEST_F(Flows, LoadingPageThenMainMenuWithThePlayersName) {
    onePlayer("");
    ASSERT_EQ(run(std::string("20 dump d0.txt\n") + kToMenu + "78 dump d1.txt\n", 80), 0);
    EXPECT_EQ(dump("d0.txt")["screen"], "LoadingPage");
    EXPECT_EQ(dump("d1.txt")["screen"], "MainMenu");
}

TEST_F(Flows, LoadingPageMovesOnAfterSevenSeconds) {
    onePlayer("");
    // Fade in (32 steps), then 7 s of the page's own time (280 steps).
    ASSERT_EQ(run("300 dump d0.txt\n360 dump d1.txt\n", 361), 0);
    EXPECT_EQ(dump("d0.txt")["screen"], "LoadingPage");
    EXPECT_EQ(dump("d1.txt")["screen"], "MainMenu");
}

TEST_F(Flows, EscapeAsksBeforeLeavingAndYesEndsTheProgram) {
    onePlayer("");
    std::string s = std::string(kToMenu) +
                    "80 key escape\n"
                    "84 dump d1.txt\n"
                    "86 key escape\n"  // the exit dialog's Escape is "no"
                    "90 dump d2.txt\n"
                    "92 key escape\n"
                    "96 key enter\n"   // "yes" is selected
                    "100 dump d3.txt\n"
                    "2000 dump never.txt\n";
    ASSERT_EQ(run(s, 3000), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "ExitDialog");
    EXPECT_EQ(dump("d2.txt")["screen"], "MainMenu");
    EXPECT_EQ(dump("d3.txt")["screen"], "EndScreen");
    // Seven seconds on the end screen end the run long before step 2000.
    EXPECT_FALSE(exists("never.txt"));
    EXPECT_TRUE(exists("profiles.ini"));
    EXPECT_NE(read("game.ini").find("FlagScreen=0"), std::string::npos);
}

TEST_F(Flows, ATapOnTheEndScreenEndsAtOnce) {
    onePlayer("");
    std::string s = std::string(kToMenu) + "80 key escape\n84 tap 110 161\n90 tap 5 5\n95 dump after.txt\n";
    ASSERT_EQ(run(s, 400), 0);
    EXPECT_FALSE(exists("after.txt"));
}

TEST_F(Flows, NewGameStartsAtOnceWithoutASavedLevel) {
    onePlayer("");
    std::string s = std::string(kToMenu) + kTapStart + "120 dump d1.txt\n125 tap 160 117\n130 dump d2.txt\n";
    ASSERT_EQ(run(s, 131), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "StartPage");
    EXPECT_EQ(dump("d2.txt")["screen"], "FakeBoard");
    EXPECT_EQ(fakeBoard().starts, 1);
    EXPECT_EQ(fakeBoard().startedLevel, 0);
    EXPECT_EQ(fakeBoard().values[BOARD_MODE], 2);
    EXPECT_EQ(fakeBoard().values[BOARD_SCHEME], 0);
}

TEST_F(Flows, SavedLevelNineContinuesAtTen) {
    onePlayer("level00=9\nscores00=1234\n");
    std::string s = std::string(kToMenu) + kTapStart +
                    "125 tap 160 61\n"
                    "130 dump d1.txt\n"
                    "132 key left\n"   // "no" is selected; left moves to "yes"
                    "136 key enter\n"
                    "140 dump d2.txt\n";
    ASSERT_EQ(run(s, 141), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "ContinueDialog");
    EXPECT_EQ(dump("d2.txt")["screen"], "FakeBoard");
    EXPECT_EQ(fakeBoard().starts, 1);
    EXPECT_EQ(fakeBoard().startedLevel, 10);
    EXPECT_EQ(fakeBoard().startedScore, 1234);
}

TEST_F(Flows, NoStartsAfreshAndAPlainLevelContinuesAsSaved) {
    struct Case {
        const char* keys;
        int level, score;
    };
    const Case cases[] = {
        {"136 key enter\n", 0, 0},                  // "no"
        {"132 key left\n136 key enter\n", 7, 500},  // "yes": level 7 is no bonus level
    };
    for (const Case& c : cases) {
        resetGame();
        onePlayer("level00=7\nscores00=500\n");
        std::string s = std::string(kToMenu) + kTapStart + "125 tap 160 61\n" + c.keys;
        ASSERT_EQ(run(s, 141), 0);
        EXPECT_EQ(fakeBoard().startedLevel, c.level) << c.keys;
        EXPECT_EQ(fakeBoard().startedScore, c.score) << c.keys;
    }
}

// The second scheme and the second mode use progress slot 1 * 3 + 1.
TEST_F(Flows, SchemeSwitchPicksTheSlot) {
    onePlayer("level11=3\nscores11=90\n");
    std::string s = std::string(kToMenu) + kTapStart +
                    "120 tap 240 154\n"  // the switch's right arrow
                    "125 tap 160 89\n"
                    "130 dump d1.txt\n"
                    "132 key left\n136 key enter\n";
    ASSERT_EQ(run(s, 141), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "ContinueDialog");
    EXPECT_EQ(fakeBoard().values[BOARD_MODE], 1);
    EXPECT_EQ(fakeBoard().values[BOARD_SCHEME], 1);
    EXPECT_EQ(fakeBoard().startedLevel, 3);
    EXPECT_EQ(fakeBoard().startedScore, 90);
}

TEST_F(Flows, BackOnTheStartPageReturnsToTheMenu) {
    onePlayer("");
    std::string s = std::string(kToMenu) + kTapStart + "120 key escape\n160 dump d1.txt\n";
    ASSERT_EQ(run(s, 161), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "MainMenu");
}

// From the board: Escape opens the game menu; "resume" goes back; Escape
// there asks to give up, and "yes" scores the game and opens a new main menu.
TEST_F(Flows, GameMenuResumeAndAbort) {
    onePlayer("");
    fakeBoard().values[BOARD_SCORE] = 777;
    std::string s = std::string(kToMenu) + kTapStart + "125 tap 160 61\n" +
                    "140 key escape\n"
                    "180 dump d1.txt\n"
                    "182 key enter\n"   // "resume"
                    "186 dump d2.txt\n"
                    "190 key escape\n"
                    "230 key escape\n"  // the game menu's Escape is "abort"
                    "234 dump d3.txt\n"
                    "236 key enter\n"   // "yes"
                    "240 dump d4.txt\n"
                    "280 dump d5.txt\n";
    ASSERT_EQ(run(s, 281), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "GameMenu");
    EXPECT_EQ(dump("d2.txt")["screen"], "FakeBoard");
    EXPECT_EQ(fakeBoard().skins, 1);
    EXPECT_EQ(dump("d3.txt")["screen"], "AbortDialog");
    EXPECT_EQ(dump("d5.txt")["screen"], "MainMenu");
    EXPECT_EQ(fakeBoard().gridResets, 1);
    EXPECT_EQ(fakeBoard().values[BOARD_ACTIVE], 0);
    EXPECT_EQ(hiscoreScore(0, 0), 777);
    EXPECT_STREQ(hiscoreName(0, 0), "Robin");
    EXPECT_EQ(read("highscore.dat").size(), 960u);
}

// On a portrait device the picture is turned: the flags settle to 3 and taps
// still land on the buttons they are aimed at.
TEST_F(Flows, TurnedScreenSettlesFlagsAndMapsTaps) {
    onePlayer("");
    hostOptions o = hostGetOptions();
    o.screenW = 240, o.screenH = 320;
    hostSetOptions(o);
    std::string s = std::string(kToMenu) + kTapStart + "120 dump d1.txt\n";
    ASSERT_EQ(run(s, 121), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "StartPage");
    EXPECT_NE(read("game.ini").find("FlagScreen=3"), std::string::npos) << read("game.ini");
}

}  // namespace
