// Every page built from the game's generated data: each caption the layouts
// name with "#key" is translated, each image they name is found, and every
// control lies on the screen. Set CANOPY_PAGE_SHOTS to a directory to get a
// picture of each page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

#include "chars/hero.h"
#include "chars/hiscore.h"
#include "common/tmp_root.h"
#include "game/game_wnd.h"
#include "gr/font.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "res/file.h"
#include "res/ini.h"
#include "res/prof.h"
#include "screens/help.h"
#include "screens/levels.h"
#include "screens/options.h"
#include "screens/players.h"
#include "screens/screens.h"
#include "screens/zoom.h"
#include "ui/root.h"
#include "ui/switch.h"

namespace {
class ShippedPages : public TmpRoot {
protected:
    void SetUp() override {
        TmpRoot::SetUp();
        ASSERT_EQ(symlink(CANOPY_TEST_DATA_DIR, path("data").c_str()), 0);
        ASSERT_EQ(fileOpenPack("data/base.pk"), 1) << "generated data missing";
        heroGet() = Hero();
        profTable = ProfileTable();
        hiscoreClear();
        grInit(320, 240, 16, 0);
        uiMenuFont = grGetFont("data/fontmenu.tga");
        uiGameFont = grGetFont("data/fontgame.tga");
        root = new ieRootWnd();
        root->xs = 320, root->ys = 240;
        board = new GameWnd();
        root->AddChild(board);
        board->Build("data/ini/game.ini");
        board->leafSet = 3;
        board->loadKindImages(3, false);
        levelParamsFill(board->field.params, 0);
    }
    void TearDown() override {
        delete root;
        grReleaseSprite(uiMenuFont);
        grReleaseSprite(uiGameFont);
        uiMenuFont = uiGameFont = nullptr;
        grDone();
        gameSetScreenFactory(nullptr);
        hiscoreClear();
        profTable = ProfileTable();
        heroGet() = Hero();
        zoomAnim = ZoomAnim();
        TmpRoot::TearDown();
    }

    // Checks one control against its section of the layout, and its children
    // (switch alternatives, list rows) against theirs.
    void checkControl(const char* layout, const ieWnd* w, const std::string& where) {
        if (!w->name[0]) return;  // built in code, no section
        std::string name = iniGetString(layout, w->name, "name");
        if (!name.empty() && name[0] == '#') {
            char buf[256];
            w->GetText(buf);
            EXPECT_STRNE(buf, "") << where << w->name << ": " << name << " is not translated";
        }
        static const char* const keys[4] = {"ignore", "normal", "active", "press"};
        for (int i = 0; i < 4; ++i) {
            std::string image = iniGetString(layout, w->name, keys[i]);
            // A missing file leaves an empty sprite behind.
            if (!image.empty()) {
                EXPECT_TRUE(w->images[i] && w->images[i]->width > 0) << where << w->name << ": " << image;
            }
        }
        if (w->xs > 0 && w->ys > 0) {
            EXPECT_GE(w->x, 0) << where << w->name;
            EXPECT_GE(w->y, 0) << where << w->name;
            EXPECT_LE(w->x + w->xs, 320) << where << w->name;
            EXPECT_LE(w->y + w->ys, 240) << where << w->name;
        }
        for (int i = 0; i < w->ChildCount(); ++i) checkControl(layout, w->children[i], where + w->name + "/");
    }

    void check(const char* layout, ieScreen* page, const char* shot) {
        ASSERT_NE(page, nullptr) << layout;
        root->AddChild(page);
        EXPECT_GT(page->ChildCount(), 0) << layout;
        for (int i = 0; i < page->ChildCount(); ++i) checkControl(layout, page->children[i], std::string(layout) + ": ");
        if (const char* dir = std::getenv("CANOPY_PAGE_SHOTS")) {
            for (int i = 0; i < 40; ++i) root->Update(25);
            root->Draw();
            grSaveShot((std::string(dir) + "/" + shot + ".png").c_str());
        }
        root->RemoveChild(page);
    }

    ieRootWnd* root = nullptr;
    GameWnd* board = nullptr;
};
}  // namespace

TEST_F(ShippedPages, SettingsHelpAndScorePages) {
    check("data/ini/options.ini", new OptionsPage(), "options");
    for (int n = 0; n < 4; ++n) {
        std::string layout = "data/ini/help" + std::to_string(n) + ".ini";
        auto* page = new HelpPage(n);
        EXPECT_EQ(page->FindChild("page")->ChildCount(), 4) << layout;
        check(layout.c_str(), page, ("help" + std::to_string(n)).c_str());
    }
    auto* scores = new ScorePage(0);
    EXPECT_EQ(scores->FindChild("page")->ChildCount(), 3);
    check("data/ini/score.ini", scores, "scores");
}

TEST_F(ShippedPages, PlayerPages) {
    check("data/ini/entername.ini", new NameEntryPage(), "entername");
    for (const char* n : {"Robin", "Alexandrina", "Wu", "Kim", "Sam", "Jo"}) profAdd(&profTable, n);
    profTable.current = 4;
    check("data/ini/profiles.ini", new PlayerListPage(), "profiles");
    check("data/ini/dlgdel.ini", new DeleteDialog(), "dlgdel");
}

TEST_F(ShippedPages, LevelPages) {
    check("data/ini/congratul.ini", new LevelCompletePage(board), "congratul");
    check("data/ini/bonuslev.ini", new BonusIntroPage(), "bonuslev");
    check("data/ini/gameover.ini", new GameOverPage(board), "gameover");
    struct Case { int level, nextKinds, nextMaxBonus; const char* layout; const char* shot; } cases[] = {
        {2, 4, 0, "data/ini/levelupl.ini", "levelupl"},
        {3, 4, 0, "data/ini/levelupl.ini", "levelupl_bonus"},
        {0, 6, 0, "data/ini/levelupe.ini", "levelupe"},
        {0, 4, 5, "data/ini/levelupb.ini", "levelupb"},
    };
    for (const Case& c : cases) {
        board->level = c.level;
        board->elapsed = 83000;
        board->field.levelStartScore = 12345;
        board->field.params.kinds = 4, board->field.params.nextKinds = c.nextKinds;
        board->field.params.maxBonus = 0, board->field.params.nextMaxBonus = c.nextMaxBonus;
        auto* page = new LevelUpPage(board);
        EXPECT_STREQ(page->layout, c.layout);
        check(c.layout, page, c.shot);
    }
}

// The real board and the shipped layouts: a won level runs through level
// complete and level up into the next level; a lost one ends on game over,
// whose "ok" records the score and brings back the main menu.
TEST_F(ShippedPages, WonAndLostLevelsOnTheRealBoard) {
    screenInstallBoardPages();
    profAdd(&profTable, "Robin");
    board->field.mode = 0, board->field.scheme = 0, board->level = 0, board->field.levelStartScore = 0;
    board->startLevel();
    auto stepUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            root->Update(25);
        }
        return -1;
    };
    ASSERT_GE(stepUntil([&] { return board->field.state == GS_WAIT; }, 2000), 0);
    board->field.score = 750;
    board->winByBar();
    ASSERT_GE(stepUntil([&] { return dynamic_cast<LevelUpPage*>(root->SelectedChild()) != nullptr; }, 2000), 0);
    EXPECT_EQ(board->level, 1);
    EXPECT_EQ(profTable.records[0].levels[0][0], 1);
    EXPECT_EQ(profTable.records[0].scores[0][0], 750);
    root->KeyDown(13, 0);
    root->KeyUp(13, 0);
    EXPECT_EQ(root->SelectedChild(), board);
    EXPECT_EQ(board->field.levelStartScore, 750);
    EXPECT_EQ(board->field.state, GS_INTRO);

    // Lost once the new level has settled (a wave ending would reset the state).
    auto settled = [&] {
        return board->field.state == GS_WAIT && !board->dropWave && !board->field.fallWave && !board->animating;
    };
    ASSERT_GE(stepUntil(settled, 2000), 0);
    board->loseGame(GAME_OVER_UNSAID);
    ASSERT_GE(stepUntil([&] { return dynamic_cast<GameOverPage*>(root->SelectedChild()) != nullptr; }, 500), 0)
        << wndClassName(root->SelectedChild()) << " state " << board->field.state << " active " << board->field.active;
    ASSERT_GE(stepUntil([&] { return board->shakeOn; }, 200), 0);
    root->KeyDown(13, 0);
    root->KeyUp(13, 0);
    EXPECT_STREQ(hiscoreName(0, 0), "Robin");
    EXPECT_EQ(hiscoreScore(0, 0), board->field.score);
    EXPECT_EQ(profTable.records[0].levels[0][0], 0);
    EXPECT_EQ(profTable.records[0].started, 0);
    EXPECT_FALSE(board->field.active);
    EXPECT_STREQ(wndClassName(root->SelectedChild()), "MainMenu");
}

// The game-over page on the shipped layout says why the game ended (nothing
// for a game ended by the test word) and, when the score makes the table, the
// place it takes; the hero, once its defeat has played, cheers that record.
// The table is not touched before "ok".
TEST_F(ShippedPages, GameOverSaysWhyAndTheRecordsPlace) {
    profAdd(&profTable, "Robin");
    struct Case {
        GameOverReason why;
        const char* reason;
        int score;
        const char* record;
    } cases[] = {
        {GAME_OVER_NO_MOVES, "No moves left", 950, "New high score: 1st!"},
        {GAME_OVER_FIRE, "The fire reached the bottom", 450, "New high score: 3rd!"},
        {GAME_OVER_BAR, "The bar reached the top", 50, ""},
        {GAME_OVER_UNSAID, "", 0, ""},
    };
    auto textOf = [](const ieWnd* w) {
        char buf[256] = "";
        if (w) w->GetText(buf);
        return std::string(buf);
    };
    for (const Case& c : cases) {
        hiscoreClear();
        for (int s : {900, 500, 300, 200, 190, 180, 170, 160, 150, 100}) hiscoreSubmit(s, "Kim", MODE_STRATEGY, SCHEME_SWAP);
        board->field.mode = MODE_STRATEGY, board->field.scheme = SCHEME_SWAP;
        board->field.score = c.score;
        board->enteredScore = 0;
        board->field.overReason = c.why;
        Hero& h = heroGet();
        h.gate = 0;
        h.state = HERO_DEFEATED;
        auto* page = new GameOverPage(board);
        root->AddChild(page);
        EXPECT_EQ(textOf(page->reason), c.reason) << c.reason;
        EXPECT_EQ(textOf(page->record), c.record) << c.reason;
        page->Update(25);
        EXPECT_EQ(heroState() == HERO_RECORD, c.record[0] != 0) << c.reason;
        EXPECT_EQ(hiscoreScore(MODE_STRATEGY, 0), 900) << "the table waits for ok";
        root->RemoveChild(page);  // and deletes it
    }
}
