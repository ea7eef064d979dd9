// A tour of the real program through every page, headless, on the generated
// data: the replay scripts in tour/ walk the menus, a won swap-scheme level into
// the bonus level, and a lost block-turn game. Every name the program reads is
// watched: none may be missing, no message box may appear, nothing may reach
// gerr.log, and every caption of the layouts it opened must have its text.
// The same scripts make the README's screenshots (docs/screenshots/make.sh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <dirent.h>

#include "screens/screens.h"
#include "app/app.h"
#include "app/hostwnd.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "gr/font.h"
#include "gr/gr.h"
#include "gr/sprite.h"
#include "common/in_process.h"
#include "ui/minileaf.h"
#include "res/prof.h"

namespace {

std::map<std::string, bool>* g_seen = nullptr;

void trace(const char* name, int found) {
    if (!g_seen) return;
    bool& f = (*g_seen)[name];
    f = f || found;
}

std::string sourceFile(const std::string& rel) {
    std::ifstream in(std::string(CANOPY_SOURCE_DIR) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files the program writes itself and reads back when they exist: on a first
// start they are not there yet.
const std::set<std::string> kOwnFiles = {"profiles.ini", "highscore.dat", "game.ini"};

class Tour : public InProcessRun {
protected:
    std::map<std::string, bool> seen;
    std::string errText;

    void TearDown() override {
        fileSetTrace(nullptr);
        g_seen = nullptr;
        InProcessRun::TearDown();
    }

    // Runs tour/<name>.txt (with tour/<name>.ini as the players' file when there
    // is one) for one step past its last line, watching every name read.
    int tour(const std::string& name, long steps) {
        std::string profiles = sourceFile("tests/polish/tour/" + name + ".ini");
        if (!profiles.empty()) put("profiles.ini", profiles);
        put("script.txt", sourceFile("tests/polish/tour/" + name + ".txt"));
        g_seen = &seen;
        fileSetTrace(trace);
        testing::internal::CaptureStderr();
        int rc = runScript(steps);
        errText = testing::internal::GetCapturedStderr();
        fileSetTrace(nullptr);
        g_seen = nullptr;
        return rc;
    }

    void expectScreens(const std::map<std::string, std::string>& expected) {
        for (const auto& e : expected) EXPECT_EQ(dump(e.first + ".txt")["screen"], e.second) << e.first;
    }

    // A sprite given without a mask looks for "dir/_stem.tga" beside its image
    // "dir/stem.ext": that mask is optional, so its absence is no fault.
    bool optionalMask(const std::string& name) const {
        size_t slash = name.rfind('/');
        size_t base = slash == std::string::npos ? 0 : slash + 1;
        if (name.compare(base, 1, "_") != 0) return false;
        std::string image = name.substr(0, base) + name.substr(base + 1, name.size() - base - 5);
        for (const char* ext : {".tga", ".jpg"}) {
            auto it = seen.find(image + ext);
            if (it != seen.end() && it->second) return true;
        }
        return false;
    }

    // Nothing asked for was missing, no box, no log.
    void expectNothingMissing() {
        EXPECT_FALSE(seen.empty());
        for (const auto& s : seen)
            if (!kOwnFiles.count(s.first) && !optionalMask(s.first)) {
                EXPECT_TRUE(s.second) << "the program asked for " << s.first;
            }
        EXPECT_EQ(errText.find("[message box]"), std::string::npos) << errText;
        EXPECT_FALSE(exists("gerr.log")) << read("gerr.log");
    }

    // Every "name=#key" caption of the layouts the program opened translates to
    // some text (read back through the packs, as the pages read them), and on a
    // button (a section with images) the text fits the button's width: button
    // captions are drawn on one line.
    void expectCaptionsTranslated() {
        ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
        ASSERT_EQ(grInit(320, 240, 16, 0), 0);
        int layouts = 0, buttons = 0;
        for (const auto& s : seen) {
            const std::string& file = s.first;
            if (file.rfind("data/ini/", 0) != 0) continue;
            ++layouts;
            void* d = nullptr;
            int n = fileLoad(file.c_str(), &d);
            ASSERT_GT(n, 0) << file;
            std::istringstream in(std::string((const char*)d, (size_t)n));
            fileFree(d);
            std::string line, section;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.size() > 1 && line[0] == '[') section = line.substr(1, line.find(']') - 1);
                if (line.rfind("name=#", 0) != 0) continue;
                std::string text;
                for (const uint16_t* t = iniGetText(file.c_str(), section.c_str(), "name"); *t; ++t) text += (char)*t;
                EXPECT_FALSE(text.empty()) << file << " [" << section << "] " << line << " has no text";
                int xs = iniGetInt(file.c_str(), section.c_str(), "xs");
                if (xs <= 0 || !*iniGetString(file.c_str(), section.c_str(), "normal")) continue;
                std::string fontName = iniGetString(file.c_str(), section.c_str(), "font");
                if (fontName.empty()) fontName = "data/fontmenu.tga";
                grFont* font = grGetFont(fontName.c_str());
                ASSERT_NE(font, nullptr) << fontName;
                EXPECT_LE(grTextWidth(font, text.c_str()), xs - 8) << file << " [" << section << "] \"" << text << "\"";
                grReleaseSprite(font);
                ++buttons;
            }
        }
        EXPECT_GT(layouts, 0);
        EXPECT_GT(buttons, 0);
        grDone();
        fileClosePack("data/base.pk");
    }
};

TEST_F(Tour, MenusFromTheFirstStart) {
    ASSERT_EQ(tour("menus", 1200), 0) << errText;
    expectScreens({{"loading", "LoadingPage"},
                   {"name_entry", "NameEntryPage"},
                   {"main_menu", "MainMenu"},
                   {"options", "OptionsPage"},
                   {"help", "HelpPage"},
                   {"scores", "ScorePage"},
                   {"players", "PlayerListPage"},
                   {"delete_player", "DeleteDialog"},
                   {"start", "StartPage"},
                   {"exit", "ExitDialog"},
                   {"end", "EndScreen"}});
    for (const char* shot : {"loading.png", "main_menu.png", "help_bonuses.png", "start.png", "end.png"})
        EXPECT_GT(read(shot).size(), 1000u) << shot;

    // The hero's phrases: every slot the program speaks from has its line;
    // slots 14 to 17 are the spare ones.
    const Hero& h = heroGet();
    for (int slot = 0; slot < HERO_TEXT_SLOTS; ++slot)
        if (slot < 14 || slot > 17) {
            EXPECT_NE(h.texts[slot][0], 0) << "hero phrase slot " << slot;
        }

    expectNothingMissing();
    expectCaptionsTranslated();
}

TEST_F(Tour, SwapLevelWonIntoTheBonusLevel) {
    ASSERT_EQ(tour("swap", 926), 0) << errText;
    expectScreens({{"level_swap", "GameWnd"},
                   {"game_menu", "GameMenu"},
                   {"give_up", "AbortDialog"},
                   {"resumed", "GameWnd"},
                   {"level_complete", "LevelCompletePage"},
                   {"level_up", "LevelUpPage"},
                   {"bonus_intro", "BonusIntroPage"},
                   {"bonus_level", "GameWnd"}});
    EXPECT_EQ(dump("level_swap.txt")["scheme"], "0");
    EXPECT_EQ(dump("level_swap.txt")["level"], "3");
    EXPECT_EQ(dump("bonus_level.txt")["level"], "4");
    expectNothingMissing();
    expectCaptionsTranslated();
}

TEST_F(Tour, BlockTurnGameLost) {
    ASSERT_EQ(tour("turn", 1501), 0) << errText;
    expectScreens({{"level_turn", "GameWnd"},
                   {"level_up_bonus", "LevelUpPage"},
                   {"level_next", "GameWnd"},
                   {"level_up_leaf", "LevelUpPage"},
                   {"level_last", "GameWnd"},
                   {"game_over", "GameOverPage"},
                   {"scores_arcade", "ScorePage"}});
    auto level = dump("level_turn.txt");
    EXPECT_EQ(level["mode"], "1");
    EXPECT_EQ(level["scheme"], "1");
    EXPECT_EQ(level["level"], "5");
    EXPECT_EQ(dump("level_last.txt")["level"], "7");
    EXPECT_EQ(read("highscore.dat").size(), 960u);
    expectNothingMissing();
    expectCaptionsTranslated();
}

TEST_F(Tour, StrategyLevelWithAFireLeaf) {
    ASSERT_EQ(tour("strategy", 901), 0) << errText;
    auto level = dump("level_strategy.txt");
    EXPECT_EQ(level["screen"], "GameWnd");
    EXPECT_EQ(level["mode"], "2");
    EXPECT_GT(std::atoi(level["score"].c_str()), 0);  // the scripted moves matched
    expectNothingMissing();
}

// Between them the tours open every page layout that ships.
TEST_F(Tour, EveryShippedLayoutIsOpened) {
    ASSERT_EQ(tour("menus", 1200), 0) << errText;
    ASSERT_EQ(tour("swap", 926), 0) << errText;
    ASSERT_EQ(tour("turn", 1501), 0) << errText;
    DIR* d = opendir((std::string(CANOPY_SOURCE_DIR) + "/content/ini").c_str());
    ASSERT_NE(d, nullptr);
    int count = 0;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() < 5 || n.compare(n.size() - 4, 4, ".ini") != 0) continue;
        ++count;
        EXPECT_TRUE(seen.count("data/ini/" + n)) << "no tour opened data/ini/" << n;
    }
    closedir(d);
    EXPECT_GT(count, 10);
}

// The texts the hero and the level-up page show fit their room: phrase lines
// in 19 characters and the speech bubble's 86 pixels of the game font, the
// eighteen bonus lines in 44 characters and the width of the level-up page's
// bonus lines.
TEST_F(Tour, TextsFitTheirRoom) {
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    ASSERT_EQ(grInit(320, 240, 16, 0), 0);
    grFont* font = grGetFont("data/fontgame.tga");
    ASSERT_NE(font, nullptr);
    ASSERT_GT(grTextWidth(font, "Hello"), 0);
    const int bubbleWidth = 86;
    const int bonusWidth = iniGetInt("data/ini/levelupb.ini", "intervu1", "xs");
    EXPECT_GT(bonusWidth, 100);
    void* d = nullptr;
    int n = fileLoad("data/english.ini", &d);
    ASSERT_GT(n, 0);
    std::istringstream in(std::string((const char*)d, (size_t)n));
    fileFree(d);
    std::string line, section;
    std::map<std::string, int> lines;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            continue;
        }
        size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        size_t len = line.size() - eq - 1;
        ++lines[section];
        std::string text = line.substr(eq + 1);
        if (section == "hero") {
            EXPECT_LE(len, 19u) << line;
            EXPECT_LE(grTextWidth(font, text.c_str()), bubbleWidth) << line;
        }
        if (section == "interviu") {
            EXPECT_LE(len, 44u) << line;
            EXPECT_LE(grTextWidth(font, text.c_str()), bonusWidth) << line;
            EXPECT_GT(len, 0u) << line;
        }
    }
    EXPECT_EQ(lines["interviu"], 18);

    // The speech bubble is named here and lives in the hero's pack.
    std::string bubble = iniGetString("data/english.ini", "dialog", "path");
    ASSERT_EQ(fileOpenPack("data/dynamic.pk"), 1);
    void* b = nullptr;
    EXPECT_GT(fileLoad(bubble.c_str(), &b), 0) << "bubble '" << bubble << "'";
    fileFree(b);
    fileClosePack("data/dynamic.pk");
    grReleaseSprite(font);
    grDone();
    fileClosePack("data/base.pk");
}

}  // namespace
