// The options page: what it shows when it opens, and each setting reaching the
// profile, the sound library, the mini leaves, the board and the screen.
#include <gtest/gtest.h>

#include "chars/hero.h"
#include "ui/minileaf.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "pages_support.h"
#include "res/lang.h"
#include "res/prof.h"
#include "screens/options.h"
#include "snd/snd.h"
#include "ui/switch.h"

namespace {
const char* kOptions =
    "[main]\nxs=320\nys=240\n"
    "[orient]\ntype=switchselect\nx=140\ny=66\nxs=156\nys=20\n0=alt\n1=alt\n"
    "[mode]\ntype=switchselect\nx=140\ny=42\nxs=156\nys=20\n0=alt\n1=alt\n"
    "[language]\ntype=switchselect\nx=140\ny=18\nxs=156\nys=20\n0=alt\n1=alt\n2=alt\n3=alt\n"
    "[alt]\nname=x\n"
    "[left]\nxs=18\nys=20\n[right]\nxs=18\nys=20\n"
    "[sound]\nx=168\ny=92\nxs=120\nys=16\n"
    "[music]\nx=168\ny=114\nxs=120\nys=16\n"
    "[small]\nx=168\ny=136\nxs=120\nys=16\n"
    "[leaf]\nx=38\ny=180\nxs=244\nys=20\n"
    "[back]\nx=115\ny=210\nxs=90\nys=22\n"
    "[title]\nname=#options\n";

class Options : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        put("data/ini/options.ini", kOptions);
        for (int set : {2, 3})
            for (int i = 0; i < 8; ++i)
                putTga("data/leaf/leaf" + std::to_string(set) + "/" + std::to_string(i) + ".tga", 29, 29,
                       set == 2 ? 0x102030 : 0x405060);
        players(2, 1);
        board->leafSet = 2;
    }
    OptionsPage* page = nullptr;
    void openPage() { page = open(new OptionsPage()); }
    ieWnd* control(const char* name) { return page->FindChild(name); }
    // The switch's alternative as if the player stepped to it.
    void choose(const char* name, int alternative) {
        ieWnd* w = control(name);
        ASSERT_NE(w, nullptr) << name;
        w->selected = (int8_t)alternative;
        page->Command(w);
    }
};
}  // namespace

TEST_F(Options, OpensWithThePlayersSettingsAndHidesTheHero) {
    Profile& p = profTable.records[1];
    p.effectsVolume = 0.25f, p.musicVolume = 0.75f, p.small = 20;
    grInit(320, 240, 16, GRFLAG_FULLSCREEN | GRFLAG_TURN_CCW);
    heroSetVisible(1);
    openPage();
    EXPECT_FLOAT_EQ(control("sound")->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(control("music")->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(control("small")->GetValue(), 0.5f);
    EXPECT_EQ(control("mode")->selected, 1);
    EXPECT_EQ(control("orient")->selected, 1);
    EXPECT_EQ(page->leaf->ChildCount(), 8);
    EXPECT_EQ(page->leaf->selected, 1);  // leaf set 2
    EXPECT_EQ(page->leafSet, 2);
    EXPECT_EQ(page->SelectedChild(), control("back"));
    EXPECT_EQ(heroGet().visible, 0);
    // The preview is the board's leaf images of the set shown.
    ASSERT_NE(board->art.kind[0], nullptr);
    EXPECT_STREQ(board->art.kind[0]->fileName, "data/leaf/leaf2/0.tga");
    // Orientation and mode controls come from the factory by type.
    EXPECT_NE(dynamic_cast<ieSwitchSelect*>(control("orient")), nullptr);
}

TEST_F(Options, ControlsWithoutAKnownTypeAreLeftOut) {
    std::string noOrient = kOptions;
    noOrient.replace(noOrient.find("type=switchselect"), 17, "type=nonsense");
    put("data/ini/options.ini", noOrient);
    openPage();
    EXPECT_EQ(control("orient"), nullptr);
    EXPECT_NE(control("mode"), nullptr);
    EXPECT_EQ(page->children[0], control("mode"));
}

TEST_F(Options, VolumesAndMiniLeavesGoToTheProfileAndTakeEffect) {
    openPage();
    // A tap at a quarter of the effects bar, the middle of the music bar, and a
    // drag to the middle of the mini-leaf bar.
    tap(168 + 30, 100);
    tap(168 + 60, 122);
    root->Stylus(1, wndPackPoint(168 + 60, 144));
    const Profile& p = profTable.records[1];
    EXPECT_FLOAT_EQ(p.effectsVolume, 0.25f);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_SOUND), 0.25f);
    EXPECT_FLOAT_EQ(p.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_MUSIC), 0.5f);
    EXPECT_EQ(p.small, 20);
    EXPECT_EQ(miniLeaves().lastIndex, 20);
}

TEST(OptionsMiniCount, RoundsHalvesUpWithinZeroToForty) {
    struct Case { float v; int n; } cases[] = {{0.0f, 0}, {0.5f, 20}, {0.0125f, 1}, {0.0124f, 0}, {1.0f, 40}, {1.2f, 40}, {-0.1f, 0}};
    for (const Case& c : cases) EXPECT_EQ(optionsMiniCount(c.v), c.n) << c.v;
}

TEST_F(Options, LeafSetChangesTheBoardAndThePreview) {
    openPage();
    // Right arrow on the leaf switch: from set 2 to set 3.
    root->Stylus(0, wndPackPoint(page->leaf->x + 100, page->leaf->y + 10));  // selects it
    ASSERT_EQ(page->SelectedChild(), page->leaf);
    root->KeyDown(39, 0);
    root->KeyUp(39, 0);
    EXPECT_EQ(page->leafSet, 3);
    EXPECT_EQ(board->leafSet, 3);
    ASSERT_NE(board->art.kind[7], nullptr);
    EXPECT_STREQ(board->art.kind[7]->fileName, "data/leaf/leaf3/7.tga");
    EXPECT_EQ(profTable.records[1].balls, 2);  // stored only on the way out
}

TEST_F(Options, BackStoresTheLeafSetSavesAndShowsTheHero) {
    openPage();
    choose("leaf", 2);
    key(27);  // Escape is "back"
    EXPECT_EQ(profTable.records[1].balls, 3);
    EXPECT_EQ(heroGet().visible, 1);
    std::string saved = read("profiles.ini");
    EXPECT_NE(saved.find("balls=3"), std::string::npos) << saved;
    settle();
    EXPECT_EQ(top(), board);  // the page has gone
}

TEST_F(Options, ModeSwitchesBetweenWindowAndFullScreen) {
    grInit(320, 240, 16, GRFLAG_TURN_CW);
    openPage();
    choose("mode", 1);
    EXPECT_EQ(grCurrentFlags(), GRFLAG_FULLSCREEN | GRFLAG_TURN_CW);
    choose("mode", 0);
    EXPECT_EQ(grCurrentFlags(), GRFLAG_TURN_CW);
}

TEST_F(Options, OrientationTurnsOnlyATurnedPicture) {
    struct Case { int flags, alternative, expected; } cases[] = {
        {0, 1, 0},                                             // upright: nothing
        {GRFLAG_FULLSCREEN, 0, GRFLAG_FULLSCREEN},             // upright: nothing
        {GRFLAG_TURN_CW | 1, 1, GRFLAG_TURN_CW | GRFLAG_TURN_CCW | 1},  // both bits: counter-clockwise
        {GRFLAG_TURN_CCW | 1, 0, GRFLAG_TURN_CW | 1},
        {GRFLAG_TURN_CCW | GRFLAG_TURN_CW, 0, GRFLAG_TURN_CW},
    };
    for (const Case& c : cases) {
        grInit(320, 240, 16, c.flags);
        openPage();
        choose("orient", c.alternative);
        EXPECT_EQ(grCurrentFlags(), c.expected) << "from " << c.flags << " alternative " << c.alternative;
        root->RemoveChild(page);
    }
}

// The language switch shows the language in use; a choice is kept in
// "game.ini" at once, and the page's captions (its switches' alternatives
// among them), the hero and the board's level-up lines speak it without a
// restart.
TEST_F(Options, LanguageSwitchIsKeptAndThePageHeroAndBoardSpeakIt) {
    std::string layout = kOptions;
    layout.replace(layout.find("[alt]\nname=x"), 12, "[alt]\nname=#window");
    put("data/ini/options.ini", layout);
    put("data/translation.ini", "#options=Options\n#window=Window\n");
    put("data/english.ini", "[hero]\nMenuHello1=Hello!\n[interviu]\nBonusx21=Double score\n");
    put("data/spanish.ini", "#options=Opciones\n#window=Ventana\n"
                            "[hero]\nMenuHello1=\xa1Hola!\n[interviu]\nBonusx21=Puntos dobles\n");
    auto caption = [](const ieWnd* w) {
        char buf[256];
        w->GetText(buf);
        return std::string(buf);
    };
    put("game.ini", "[main]\nname=Canopy\nlanguage=german\n");
    openPage();
    ASSERT_NE(control("language"), nullptr);
    EXPECT_EQ(control("language")->selected, LANG_GERMAN);
    EXPECT_EQ(caption(control("title")), "Options");  // German lacks it: English
    choose("language", LANG_SPANISH);
    EXPECT_EQ(langCurrent(), LANG_SPANISH);
    EXPECT_EQ(caption(control("title")), "Opciones");
    EXPECT_EQ(caption(control("mode")->children[1]), "Ventana");
    EXPECT_STREQ(heroGet().texts[2], "\xa1Hola!");  // slot 2: MenuHello1
    EXPECT_STREQ(board->bonusText(0, 0), "Puntos dobles");
    iniFree();
    std::string ini = read("game.ini");
    EXPECT_NE(ini.find("language=spanish"), std::string::npos) << ini;
    EXPECT_NE(ini.find("name=Canopy"), std::string::npos) << ini;

    choose("language", LANG_ENGLISH);
    EXPECT_EQ(caption(control("title")), "Options");
    EXPECT_STREQ(heroGet().texts[2], "Hello!");
    EXPECT_STREQ(board->bonusText(0, 0), "Double score");
}
