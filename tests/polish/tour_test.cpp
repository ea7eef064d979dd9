// A tour of the real program through every page, headless, on the generated
// data: the replay scripts in tour/ walk the menus, a won swap-scheme level into
// the bonus level, a lost block-turn game, and an arcade game lost to the bar
// with a new record. Every name the program reads is
// watched: none may be missing, no message box may appear, nothing may reach
// gerr.log, and every caption of the layouts it opened must have its text.
// Every tour runs in each language the game speaks: each text must fit its
// place (buttons, labels, switches, help panels, the hero's bubble, the
// level-up lines) and every character of it must have a glyph in the font it
// is drawn with; every language must carry every text key English has.
// The same scripts make the README's screenshots (docs/screenshots/make.sh).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <cstdlib>
#include <iterator>
#include <vector>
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
#include "common/shot.h"
#include "ui/minileaf.h"
#include "res/lang.h"
#include "res/prof.h"
#include "ui/sprite.h"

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

// The codes a font has glyphs for, from its metrics file ("version 0 height
// count" and then one "code x y pre width post" line per glyph).
std::set<int> glyphsOf(const std::string& font) {
    std::string fh = font.substr(0, font.rfind('.')) + ".fh";
    void* d = nullptr;
    int n = fileLoad(fh.c_str(), &d);
    std::set<int> codes;
    if (n <= 0) return codes;
    std::istringstream in(std::string((const char*)d, (size_t)n));
    fileFree(d);
    int version, zero, height, count;
    in >> version >> zero >> height >> count;
    for (int i = 0; i < count; ++i) {
        int code, x, y, pre, w, post;
        if (!(in >> code >> x >> y >> pre >> w >> post)) break;
        codes.insert(code);
    }
    return codes;
}

// The first character of text that the font cannot draw ("" when none);
// spaces are drawn as gaps and need none.
std::string missingGlyph(const std::set<int>& glyphs, const std::string& text) {
    for (unsigned char c : text)
        if (c != ' ' && !glyphs.count(c)) {
            char b[8];
            std::snprintf(b, sizeof b, "0x%02X", c);
            return b;
        }
    return "";
}

// "key=value" lines of an INI text by section ("" for the list before the
// first one); comments and blank lines skipped.
std::map<std::string, std::map<std::string, std::string>> iniEntries(const std::string& file) {
    std::map<std::string, std::map<std::string, std::string>> out;
    void* d = nullptr;
    int n = fileLoad(file.c_str(), &d);
    if (n <= 0) return out;
    std::istringstream in(std::string((const char*)d, (size_t)n));
    fileFree(d);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            out[section];
            continue;
        }
        size_t eq = line.find('=');
        if (eq != std::string::npos) out[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

const char* const kLanguages[] = {"english", "german", "french", "spanish"};

class Tour : public InProcessRun {
protected:
    std::string language = "english";
    int paragraphsChecked = 0;
    std::map<std::string, bool> seen;
    std::string errText;

    void TearDown() override {
        fileSetTrace(nullptr);
        g_seen = nullptr;
        InProcessRun::TearDown();
    }

    // Runs tour/<name>.txt (with tour/<name>.ini as the players' file when there
    // is one) for one step past its last line, watching every name read.
    // The language is the one the test runs in: chosen in "game.ini", or with
    // fromEnvironment left to the environment of a first start (LC_ALL).
    int tour(const std::string& name, long steps, bool fromEnvironment = false) {
        std::string profiles = sourceFile("tests/polish/tour/" + name + ".ini");
        if (!profiles.empty()) put("profiles.ini", profiles);
        const char* saved = std::getenv("LC_ALL");
        std::string savedValue = saved ? saved : "";
        if (fromEnvironment) {
            static const std::map<std::string, std::string> kLocale = {
                {"english", "C"}, {"german", "de_DE.UTF-8"}, {"french", "fr_FR.UTF-8"}, {"spanish", "es_ES.UTF-8"}};
            setenv("LC_ALL", kLocale.at(language).c_str(), 1);
        } else {
            put("game.ini", "[main]\nlanguage=" + language + "\n");
        }
        put("script.txt", sourceFile("tests/polish/tour/" + name + ".txt"));
        g_seen = &seen;
        fileSetTrace(trace);
        testing::internal::CaptureStderr();
        int rc = runScript(steps);
        errText = testing::internal::GetCapturedStderr();
        fileSetTrace(nullptr);
        g_seen = nullptr;
        if (saved) setenv("LC_ALL", savedValue.c_str(), 1);
        else unsetenv("LC_ALL");
        EXPECT_EQ(langName(langCurrent()), language);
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
    // some text (read back through the packs, as the pages read them) that the
    // font it is drawn with has every glyph of, and that fits its place: on a
    // button (a section with images) and on a label within the width, since
    // both are drawn on one line; an alternative of a switch between the
    // switch's arrows; a help paragraph, wrapped as the page wraps it, within
    // the panel and above the next paragraph (or the back button).
    void expectCaptionsTranslated() {
        ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
        ASSERT_EQ(grInit(320, 240, 16, 0), 0);
        const int panelRight = 308, arrow = 18;
        int layouts = 0, buttons = 0;
        for (const auto& s : seen) {
            const std::string& file = s.first;
            if (file.rfind("data/ini/", 0) != 0) continue;
            ++layouts;
            auto entries = iniEntries(file);
            ASSERT_FALSE(entries.empty()) << file;
            const char* f = file.c_str();
            bool help = file.rfind("data/ini/help", 0) == 0;
            std::map<int, int> blocks;  // a help paragraph's first line y -> its lines
            int lineHeight = 0;
            for (const auto& sec : entries) {
                const char* section = sec.first.c_str();
                auto name = sec.second.find("name");
                if (name == sec.second.end() || name->second.rfind("#", 0) != 0) continue;
                std::vector<uint16_t> wide;
                for (const uint16_t* t = iniGetText(f, section, "name"); *t; ++t) wide.push_back(*t);
                std::string text(wide.begin(), wide.end());
                wide.push_back(0);
                std::string where = file + " [" + sec.first + "] \"" + text + "\"";
                EXPECT_FALSE(text.empty()) << where << " has no text";
                bool paragraph = help && sec.first.rfind("line", 0) == 0;
                std::string fontName = iniGetString(f, section, "font");
                if (fontName.empty()) fontName = paragraph ? "data/fontgame.tga" : "data/fontmenu.tga";
                EXPECT_EQ(missingGlyph(glyphsOf(fontName), text), "") << where << " in " << fontName;
                grFont* font = grGetFont(fontName.c_str());
                ASSERT_NE(font, nullptr) << fontName;
                int width = grTextWidth(font, text.c_str());
                int xs = iniGetInt(f, section, "xs");
                int x = iniGetInt(f, section, "x");
                if (paragraph) {
                    int len = (int)text.size(), lines = 0;
                    for (int start = 0, end; start < len; ++lines) {
                        int next = ieTextBreak(font, wide.data(), len, start, xs, &end);
                        EXPECT_LE(x + grTextWidthW(font, wide.data() + start, end - start), panelRight)
                            << where << " line " << lines + 1;
                        start = next;
                    }
                    blocks[iniGetInt(f, section, "y")] = lines;
                    lineHeight = grFontHeight(font);
                    ++paragraphsChecked;
                } else if (xs > 0 && *iniGetString(f, section, "normal")) {
                    EXPECT_LE(width, xs - 8) << where;
                    ++buttons;
                } else if (xs > 0) {
                    EXPECT_LE(width, xs) << where;
                } else if (sec.first == "bonuslevel") {
                    // The level-up page's name of the bonus level, shown in
                    // place of the level's number caption.
                    EXPECT_LE(width, iniGetInt(f, "line0", "xs")) << where;
                } else {
                    // An alternative of a switch: the section some switch names
                    // by a number key.
                    int room = 0;
                    for (const auto& other : entries)
                        for (const auto& kv : other.second)
                            if (kv.first.size() == 1 && std::isdigit((unsigned char)kv.first[0]) &&
                                kv.second == sec.first)
                                room = iniGetInt(f, other.first.c_str(), "xs") - 2 * arrow - 4;
                    EXPECT_GT(room, 0) << where << " has no place";
                    EXPECT_LE(width, room) << where;
                }
                grReleaseSprite(font);
            }
            // Paragraph lines are centred on their y, one font height apart.
            int backTop = iniGetInt(f, "back", "y");
            for (auto it = blocks.begin(); it != blocks.end(); ++it) {
                auto next = std::next(it);
                int bottom = it->first + (it->second - 1) * lineHeight + lineHeight / 2;
                int limit = next != blocks.end() ? next->first - lineHeight / 2 : backTop;
                EXPECT_LE(bottom, limit) << file << ": the paragraph at y " << it->first << " runs into the next";
            }
        }
        EXPECT_GT(layouts, 0);
        EXPECT_GT(buttons, 0);
        grDone();
        fileClosePack("data/base.pk");
    }
};

// The same tours in each language.
class TourIn : public Tour, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        Tour::SetUp();
        language = GetParam();
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, TourIn, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST_P(TourIn, MenusFromTheFirstStart) {
    ASSERT_EQ(tour("menus", 1200, true), 0) << errText;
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

    // The start page's title is drawn in the language's own picture.
    if (language != "english") {
        EXPECT_TRUE(seen["data/ui/" + language + "/bg_start.jpg"]) << "the start page's picture in " << language;
    }

    expectNothingMissing();
    expectCaptionsTranslated();
    EXPECT_GE(paragraphsChecked, 18);  // the help pages' paragraphs among them
}

TEST_P(TourIn, SwapLevelWonIntoTheBonusLevel) {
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

TEST_P(TourIn, BlockTurnGameLost) {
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
    // The pages between levels name the next one; the game ended by the test
    // word has no reason to give, but its score is the table's first.
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    for (const char* shot : {"level_up_bonus.png", "level_up_leaf.png"}) {
        EXPECT_TRUE(shotShowsText(shotPixels(path(shot)), "data/fontmenu.tga", langCaption("#lvNext"), 0)) << shot;
    }
    char title[64], place[64];
    screenRecordTexts(0, title, place, (int)sizeof title);
    auto over = shotPixels(path("game_over.png"));
    EXPECT_TRUE(shotShowsText(over, "data/fontmenu.tga", std::string(title) + " " + place, 0));
    for (const char* reason : {"#overNoMoves", "#overFire", "#overBar"}) {
        EXPECT_FALSE(shotShowsText(over, "data/fontmenu.tga", langCaption(reason), 0)) << reason;
    }
    fileClosePack("data/base.pk");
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

// "%d" or "%s" of a caption replaced by value, as the program fills it in.
std::string filled(const std::string& caption, const std::string& value) {
    std::string s = caption;
    size_t at = s.find('%');
    if (at != std::string::npos && at + 1 < s.size()) s.replace(at, 2, value);
    return s;
}

// Knowing where one stands, through the real program: the board shows the
// level's number (counted from 1), the game-over page why the game ended and
// the place the score takes in the table, and after a game given up with a
// new record the hero on the main menu says it in its bubble. Each text is
// looked for in the shots as the game's font draws it, in each language.
TEST_P(TourIn, WhereThePlayerStandsAndANewRecord) {
    ASSERT_EQ(tour("lost", 2000), 0) << errText;
    expectScreens({{"level_number", "GameWnd"}, {"game_over_reason", "GameOverPage"}, {"record_menu", "MainMenu"}});
    EXPECT_EQ(dump("level_number.txt")["level"], "2");
    EXPECT_EQ(dump("game_over_reason.txt")["score"], "3150");
    // Both games entered their tables at the top: arcade 3150, classic 4720.
    std::string table = read("highscore.dat");
    ASSERT_EQ(table.size(), 960u);
    auto score = [&](int t) {
        const unsigned char* p = (const unsigned char*)table.data() + 720 + 40 * t;
        return (int)(p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24);
    };
    EXPECT_EQ(score(1), 3150);
    EXPECT_EQ(score(0), 4720);

    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    char title[64], place[64];
    screenRecordTexts(0, title, place, (int)sizeof title);
    const std::string record = std::string(title) + " " + place;
    const std::string level = filled(langCaption("#boardLevel"), "3");
    const std::string reason = langCaption("#overBar");
    auto board = shotPixels(path("level_number.png"));
    auto over = shotPixels(path("game_over_reason.png"));
    auto menu = shotPixels(path("record_menu.png"));
    EXPECT_TRUE(shotShowsText(board, "data/fontgame.tga", level, 1)) << level;
    EXPECT_FALSE(shotShowsText(board, "data/fontmenu.tga", record, 0)) << "a record before the game ended";
    EXPECT_TRUE(shotShowsText(over, "data/fontmenu.tga", reason, 0)) << reason;
    EXPECT_TRUE(shotShowsText(over, "data/fontmenu.tga", record, 0)) << record;
    EXPECT_FALSE(shotShowsText(over, "data/fontmenu.tga", langCaption("#overNoMoves"), 0));
    // The bubble's two lines, in the game font's dark ink.
    EXPECT_TRUE(shotShowsText(menu, "data/fontgame.tga", title, 0)) << title;
    EXPECT_TRUE(shotShowsText(menu, "data/fontgame.tga", place, 0)) << place;
    fileClosePack("data/base.pk");
    expectNothingMissing();
    expectCaptionsTranslated();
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
// bonus lines; the game font draws every letter of them, and the menu font
// every letter the name entry offers as a key of its own (six at most).
TEST_P(TourIn, TextsFitTheirRoom) {
    const std::string file = "data/" + language + ".ini";
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    ASSERT_EQ(grInit(320, 240, 16, 0), 0);
    grFont* font = grGetFont("data/fontgame.tga");
    ASSERT_NE(font, nullptr);
    ASSERT_GT(grTextWidth(font, "Hello"), 0);
    const int bubbleWidth = 86;
    const int bonusWidth = iniGetInt("data/ini/levelupb.ini", "intervu1", "xs");
    EXPECT_GT(bonusWidth, 100);
    const std::set<int> glyphs = glyphsOf("data/fontgame.tga");
    ASSERT_GT(glyphs.size(), 200u);
    void* d = nullptr;
    int n = fileLoad(file.c_str(), &d);
    ASSERT_GT(n, 0) << file;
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
        if (section == "hero" || section == "interviu") {
            EXPECT_EQ(missingGlyph(glyphs, text), "") << line;
        }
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

    std::string keys = iniEntries(language == "english" ? "data/translation.ini" : file)[""]["#nameKeys"];
    EXPECT_LE(keys.size(), 6u) << keys;
    EXPECT_EQ(missingGlyph(glyphsOf("data/fontmenu.tga"), keys), "") << keys;

    // The texts the program composes: a new record's line on the game-over
    // page and its two lines in the hero's bubble, for every place, and the
    // leaf sets' names on the options page.
    put("game.ini", "[main]\nlanguage=" + language + "\n");
    langForget();
    grFont* menuFont = grGetFont("data/fontmenu.tga");
    ASSERT_NE(menuFont, nullptr);
    const std::set<int> menuGlyphs = glyphsOf("data/fontmenu.tga");
    const int recordWidth = iniGetInt("data/ini/gameover.ini", "record", "xs");
    for (int place = 0; place < 10; ++place) {
        char title[64], placeText[64];
        screenRecordTexts(place, title, placeText, (int)sizeof title);
        std::string line = std::string(title) + " " + placeText;
        EXPECT_EQ(std::string(placeText).find('%'), std::string::npos) << placeText;
        EXPECT_LE(grTextWidth(menuFont, line.c_str()), recordWidth) << line;
        EXPECT_EQ(missingGlyph(menuGlyphs, line), "") << line;
        for (const char* bubbleLine : {title, placeText}) {
            EXPECT_LE(std::strlen(bubbleLine), 19u) << bubbleLine;
            EXPECT_LE(grTextWidth(font, bubbleLine), bubbleWidth) << bubbleLine;
            EXPECT_EQ(missingGlyph(glyphs, bubbleLine), "") << bubbleLine;
        }
    }
    char lastPlace[16], noPlace[16];
    langCaptionItem("#places", 9, lastPlace, (int)sizeof lastPlace);
    langCaptionItem("#places", 10, noPlace, (int)sizeof noPlace);
    EXPECT_NE(lastPlace[0], 0) << "ten places";
    EXPECT_EQ(noPlace[0], 0) << "no more than ten places";
    const int setNameWidth = iniGetInt("data/ini/options.ini", "leafname", "xs");
    for (int set = 0; set < 8; ++set) {
        char name[48];
        langCaptionItem("#leafSetNames", set, name, (int)sizeof name);
        EXPECT_NE(name[0], 0) << "leaf set " << set + 1;
        EXPECT_LE(grTextWidth(menuFont, name), setNameWidth) << name;
        EXPECT_EQ(missingGlyph(menuGlyphs, name), "") << name;
    }
    grReleaseSprite(menuFont);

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

// Every language has every text English has: each "#key" caption of
// translation.ini in its list before the first section, each key of each
// section of english.ini in the same section, and nothing English lacks (a
// misspelt key would be shown nowhere). The pages fall back to English for a
// key that is missing, so only this check sees it.
TEST_F(Tour, EveryLanguageHasEveryText) {
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    auto english = iniEntries("data/english.ini");
    english[""] = iniEntries("data/translation.ini")[""];
    ASSERT_GT(english[""].size(), 50u);
    ASSERT_GT(english["hero"].size(), 40u);
    for (const char* lang : kLanguages) {
        if (std::string(lang) == "english") continue;
        auto texts = iniEntries(std::string("data/") + lang + ".ini");
        ASSERT_FALSE(texts.empty()) << lang;
        for (const auto& sec : english) {
            if (sec.first == "dialog") continue;  // the bubble's picture, the same in all
            for (const auto& kv : sec.second)
                EXPECT_TRUE(texts[sec.first].count(kv.first)) << lang << " lacks [" << sec.first << "] " << kv.first;
        }
        for (const auto& sec : texts)
            for (const auto& kv : sec.second)
                EXPECT_TRUE(english[sec.first].count(kv.first)) << lang << " has [" << sec.first << "] " << kv.first
                                                                << ", which English has not";
    }
    fileClosePack("data/base.pk");
}

}  // namespace
