// The whole program in this process, driven by replay scripts through the
// loading page, the menus, the dialogs, the start page, the board and the end
// screen.
#include <gtest/gtest.h>

#include "chars/hiscore.h"
#include "res/prof.h"
#include "common/in_process.h"

namespace {

// The loading page takes a tap once its first update has run; the main menu
// is up after the 32 steps of the fade.
const char* kToMenu = "10 tap 160 120\n";
// Main menu buttons and the start page's.
const char* kTapStart = "50 tap 160 83\n";

class Flows : public InProcessRun {};

TEST_F(Flows, LoadingPageThenMainMenuWithThePlayersName) {
    onePlayer("");
    ASSERT_EQ(run(std::string("5 dump d0.txt\n") + kToMenu + "48 dump d1.txt\n", 50), 0);
    EXPECT_EQ(dump("d0.txt")["screen"], "LoadingPage");
    EXPECT_EQ(dump("d1.txt")["screen"], "MainMenu");
}

TEST_F(Flows, LoadingPageMovesOnAfterSevenSeconds) {
    onePlayer("");
    // 7 s of the page's own time are 280 steps; then the fade.
    ASSERT_EQ(run("270 dump d0.txt\n330 dump d1.txt\n", 331), 0);
    EXPECT_EQ(dump("d0.txt")["screen"], "LoadingPage");
    EXPECT_EQ(dump("d1.txt")["screen"], "MainMenu");
}

TEST_F(Flows, EscapeAsksBeforeLeavingAndYesEndsTheProgram) {
    onePlayer("");
    std::string s = std::string(kToMenu) +
                    "50 key escape\n"
                    "54 dump d1.txt\n"
                    "56 key escape\n"  // the exit dialog's Escape is "no"
                    "60 dump d2.txt\n"
                    "62 key escape\n"
                    "66 key enter\n"   // "yes" is selected
                    "70 dump d3.txt\n"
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
    std::string s = std::string(kToMenu) + "50 key escape\n54 tap 110 161\n60 tap 5 5\n65 dump after.txt\n";
    ASSERT_EQ(run(s, 400), 0);
    EXPECT_FALSE(exists("after.txt"));
}

TEST_F(Flows, NewGameStartsAtOnceWithoutASavedLevel) {
    onePlayer("");
    std::string s = std::string(kToMenu) + kTapStart + "90 dump d1.txt\n95 tap 160 117\n100 dump d2.txt\n";
    ASSERT_EQ(run(s, 101), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "StartPage");
    auto d = dump("d2.txt");
    EXPECT_EQ(d["screen"], "GameWnd");
    EXPECT_EQ(d["mode"], "2");
    EXPECT_EQ(d["scheme"], "0");
    EXPECT_EQ(d["level"], "0");
    EXPECT_EQ(d["score"], "0");
}

TEST_F(Flows, SavedLevelNineContinuesAtTen) {
    onePlayer("level00=9\nscores00=1234\n");
    std::string s = std::string(kToMenu) + kTapStart +
                    "95 tap 160 61\n"
                    "100 dump d1.txt\n"
                    "102 key left\n"   // "no" is selected; left moves to "yes"
                    "106 key enter\n"
                    "110 dump d2.txt\n";
    ASSERT_EQ(run(s, 111), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "ContinueDialog");
    auto d = dump("d2.txt");
    EXPECT_EQ(d["screen"], "GameWnd");
    EXPECT_EQ(d["level"], "10");
    EXPECT_EQ(d["score"], "1234");
}

TEST_F(Flows, NoStartsAfreshAndAPlainLevelContinuesAsSaved) {
    struct Case {
        const char* keys;
        const char* level;
        const char* score;
    };
    const Case cases[] = {
        {"106 key enter\n", "0", "0"},                  // "no"
        {"102 key left\n106 key enter\n", "7", "500"},  // "yes": level 7 is no bonus level
    };
    for (const Case& c : cases) {
        resetGame();
        onePlayer("level00=7\nscores00=500\n");
        std::string s = std::string(kToMenu) + kTapStart + "95 tap 160 61\n" + c.keys + "110 dump d.txt\n";
        ASSERT_EQ(run(s, 111), 0);
        auto d = dump("d.txt");
        EXPECT_EQ(d["screen"], "GameWnd") << c.keys;
        EXPECT_EQ(d["level"], c.level) << c.keys;
        EXPECT_EQ(d["score"], c.score) << c.keys;
    }
}

// The second scheme and the second mode use progress slot 1 * 3 + 1.
TEST_F(Flows, SchemeSwitchPicksTheSlot) {
    onePlayer("level11=3\nscores11=90\n");
    std::string s = std::string(kToMenu) + kTapStart +
                    "90 tap 240 154\n"  // the switch's right arrow
                    "95 tap 160 89\n"
                    "100 dump d1.txt\n"
                    "102 key left\n106 key enter\n"
                    "110 dump d2.txt\n";
    ASSERT_EQ(run(s, 111), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "ContinueDialog");
    auto d = dump("d2.txt");
    EXPECT_EQ(d["mode"], "1");
    EXPECT_EQ(d["scheme"], "1");
    EXPECT_EQ(d["level"], "3");
    EXPECT_EQ(d["score"], "90");
}

TEST_F(Flows, BackOnTheStartPageReturnsToTheMenu) {
    onePlayer("");
    std::string s = std::string(kToMenu) + kTapStart + "90 key escape\n130 dump d1.txt\n";
    ASSERT_EQ(run(s, 131), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "MainMenu");
}

// On the board Escape opens the game menu and "resume" goes back; Escape on
// the game menu asks to give up, and "yes" scores the game and opens a new
// main menu.
TEST_F(Flows, GameMenuResumeAndAbort) {
    onePlayer("level00=2\nscores00=777\n");
    std::string s = std::string(kToMenu) + kTapStart + "95 tap 160 61\n102 key left\n106 key enter\n" +
                    "150 key escape\n"
                    "190 dump d1.txt\n"
                    "192 key enter\n"   // "resume"
                    "196 dump d2.txt\n"
                    "200 key escape\n"
                    "240 key escape\n"  // the game menu's Escape is "abort"
                    "244 dump d3.txt\n"
                    "246 key enter\n"   // "yes"
                    "290 dump d4.txt\n";
    ASSERT_EQ(run(s, 291), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "GameMenu");
    EXPECT_EQ(dump("d2.txt")["screen"], "GameWnd");
    EXPECT_EQ(dump("d3.txt")["screen"], "AbortDialog");
    EXPECT_EQ(dump("d4.txt")["screen"], "MainMenu");
    EXPECT_EQ(hiscoreScore(0, 0), 777);
    EXPECT_STREQ(hiscoreName(0, 0), "Robin");
    EXPECT_EQ(read("highscore.dat").size(), 960u);
}

// A saved game given up, continued and given up again stands once in its
// high-score table, and the slot remembers the row across runs.
TEST_F(Flows, AGameGivenUpTwiceIsEnteredOnce) {
    onePlayer("level00=2\nscores00=777\n");
    const std::string giveUpAgain = "95 tap 160 61\n102 key left\n106 key enter\n"  // continue: "yes"
                                    "150 key escape\n190 key escape\n196 key enter\n"  // give up: "yes"
                                    "240 dump d.txt\n";
    std::string s = std::string(kToMenu) + kTapStart + giveUpAgain;
    ASSERT_EQ(run(s, 241), 0);
    EXPECT_EQ(dump("d.txt")["screen"], "MainMenu");
    EXPECT_NE(read("profiles.ini").find("entered00=777"), std::string::npos) << read("profiles.ini");
    // The next run continues the same game and gives it up once more.
    resetGame();
    ASSERT_EQ(run(s, 241), 0);
    EXPECT_EQ(dump("d.txt")["screen"], "MainMenu");
    EXPECT_EQ(hiscoreScore(0, 0), 777);
    EXPECT_STREQ(hiscoreName(0, 0), "Robin");
    EXPECT_EQ(hiscoreScore(0, 1), 0) << hiscoreName(0, 1);
    EXPECT_EQ(read("highscore.dat").size(), 960u);
}

// A player added on the player list starts with the volumes and the leaf set
// in use, not full volume and the first leaf set.
TEST_F(Flows, ANewPlayerTakesTheSettingsInUse) {
    put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=0.25\n"
                        "sound_volume=0.5\nballs=6\nsmall=20\n");
    std::string s = std::string(kToMenu) +
                    "50 tap 182 220\n"   // "name_head": the player list
                    "90 tap 160 191\n"   // "new_user"
                    "130 type Newbie\n"
                    "140 key enter\n"
                    "180 dump d.txt\n";
    ASSERT_EQ(run(s, 181), 0);
    EXPECT_EQ(dump("d.txt")["screen"], "MainMenu");
    std::string prof = read("profiles.ini");
    size_t at = prof.find("[1]");
    ASSERT_NE(at, std::string::npos) << prof;
    std::string section = prof.substr(at, prof.find('[', at + 1) - at);
    EXPECT_NE(section.find("name=Newbie"), std::string::npos) << section;
    for (const char* line : {"music_volume=0.250000", "sound_volume=0.500000", "balls=6"})
        EXPECT_NE(section.find(line), std::string::npos) << line << " in\n" << section;
}

// Deleting the last player is no dead end: Escape leaves a name entry opened
// from the player list, Escape leaves the empty list for the main menu, and
// the menu asks for a name.
TEST_F(Flows, AfterDeletingTheLastPlayerEscapeLeadsToTheNameEntry) {
    onePlayer("");
    std::string s = std::string(kToMenu) +
                    "50 tap 182 220\n"   // the player list
                    "90 tap 64 191\n"    // "delete"
                    "130 tap 110 161\n"  // "yes"
                    "170 dump d1.txt\n"
                    "172 tap 160 191\n"  // "new_user"
                    "212 type Zed\n"
                    "216 key escape\n"
                    "256 dump d2.txt\n"
                    "258 key escape\n"
                    "340 dump d3.txt\n";
    ASSERT_EQ(run(s, 341), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "PlayerListPage");
    EXPECT_EQ(dump("d2.txt")["screen"], "PlayerListPage");
    EXPECT_EQ(dump("d3.txt")["screen"], "NameEntryPage");
    EXPECT_NE(read("profiles.ini").find("num_user=0"), std::string::npos);
}

// On a portrait device the picture is turned: the flags settle to 3 and taps
// still land on the buttons they are aimed at.
TEST_F(Flows, TurnedScreenSettlesFlagsAndMapsTaps) {
    onePlayer("");
    hostOptions o = hostGetOptions();
    o.screenW = 240, o.screenH = 320;
    hostSetOptions(o);
    std::string s = std::string(kToMenu) + kTapStart + "90 dump d1.txt\n";
    ASSERT_EQ(run(s, 91), 0);
    EXPECT_EQ(dump("d1.txt")["screen"], "StartPage");
    EXPECT_NE(read("game.ini").find("FlagScreen=3"), std::string::npos) << read("game.ini");
}

}  // namespace
