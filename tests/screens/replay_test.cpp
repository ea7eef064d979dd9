// The real program, headless, driven by replay scripts through the options
// and player pages; the results are read back from "profiles.ini".
#include <gtest/gtest.h>

#include "common/program_run.h"
#include "common/shot.h"
#include "res/file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char* kOnePlayer =
    "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=1.0\nsound_volume=1.0\nsmall=20\nballs=1\n";

class PagesReplay : public ProgramRun {};
}  // namespace

// Effects at a quarter, music at half, the next leaf set, back: all of it in
// the player's profile. (The effects volume is stored as "music_volume".)
TEST_F(PagesReplay, OptionsChangesReachTheProfile) {
    put("profiles.ini", kOnePlayer);
    std::string s =
        "10 tap 160 120\n"   // loading page: on to the menu
        "50 tap 160 109\n"   // options
        "95 dump d1.txt\n"
        "96 tap 198 100\n"   // effects bar, a quarter in
        "98 tap 228 122\n"   // music bar, the middle
        "100 tap 273 190\n"  // leaf set: right arrow
        "104 tap 160 221\n"  // back
        "150 dump d2.txt\n";
    ASSERT_EQ(run(s, 151), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "OptionsPage");
    EXPECT_EQ(screenIn("d2.txt"), "MainMenu");
    std::string prof = read("profiles.ini");
    EXPECT_NE(prof.find("music_volume=0.250000"), std::string::npos) << prof;
    EXPECT_NE(prof.find("sound_volume=0.500000"), std::string::npos) << prof;
    EXPECT_NE(prof.find("balls=2"), std::string::npos) << prof;
    EXPECT_EQ(errText.find("[message box]"), std::string::npos) << errText;
}

// The options page names the leaf set shown, and the name follows the switch,
// by mouse (its right arrow) and by keys (Right on the switch).
TEST_F(PagesReplay, TheOptionsPageNamesTheLeafSet) {
    put("profiles.ini", kOnePlayer);
    std::string s =
        "10 tap 160 120\n"
        "50 tap 160 109\n"
        "95 shot first.png\n"
        "100 tap 273 190\n"  // leaf set: right arrow
        "105 shot next.png\n"
        "110 key right\n"    // the switch the tap marked
        "125 shot keys.png\n";
    ASSERT_EQ(run(s, 126), 0) << errText;
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    struct Case {
        const char* shot;
        const char* shown;
        const char* notShown;
    } cases[] = {{"first.png", "Leaves", "Parchment"}, {"next.png", "Parchment", "Leaves"}, {"keys.png", "Night", "Parchment"}};
    for (const Case& c : cases) {
        auto px = shotPixels(path(c.shot));
        EXPECT_TRUE(shotShowsText(px, "data/fontmenu.tga", c.shown, 0)) << c.shot << " " << c.shown;
        EXPECT_FALSE(shotShowsText(px, "data/fontmenu.tga", c.notShown, 0)) << c.shot << " " << c.notShown;
    }
    fileClosePack("data/base.pk");
}

// The only player deleted: the list is empty, and "new player" asks for a
// name again.
TEST_F(PagesReplay, DeletingTheOnlyPlayerAsksForANameAgain) {
    put("profiles.ini", kOnePlayer);
    std::string s =
        "10 tap 160 120\n"
        "50 tap 182 220\n"   // the player's name: player list
        "95 dump d1.txt\n"
        "96 tap 64 191\n"    // delete
        "140 dump d2.txt\n"
        "141 tap 110 161\n"  // yes
        "145 dump d3.txt\n"
        "150 tap 160 191\n"  // new player
        "200 dump d4.txt\n";
    ASSERT_EQ(run(s, 201), 0) << errText;
    EXPECT_EQ(screenIn("d1.txt"), "PlayerListPage");
    EXPECT_EQ(screenIn("d2.txt"), "DeleteDialog");
    EXPECT_EQ(screenIn("d3.txt"), "PlayerListPage");
    EXPECT_EQ(screenIn("d4.txt"), "NameEntryPage");
    EXPECT_NE(read("profiles.ini").find("num_user=0"), std::string::npos) << read("profiles.ini");
}
