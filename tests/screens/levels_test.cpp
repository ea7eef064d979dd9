// Level complete, level up, the bonus-level intro and game over, driven
// through a root window over a real board.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "chars/hero.h"
#include "chars/hiscore.h"
#include "gr/blit.h"
#include "gr/gr.h"
#include "gr/sprite.h"
#include "pages_support.h"
#include "res/prof.h"
#include "screens/levels.h"
#include "screens/menu.h"
#include "screens/screens.h"
#include "screens/zoom.h"

namespace {
// The three level-up layouts differ only in the main title; sections with no geometry, such as
// [grislo] or [intervu1], give names that the page may add or leave out depending on the case.
std::string levelUpLayout(const char* title) {
    return std::string("[main]\nx=40\ny=22\nxs=240\nys=196\nname=") + title +
           "\n[dlgsprite]\n[next]\nx=115\ny=188\nxs=90\nys=22\n"
           "[line0]\nx=64\ny=60\nxs=110\nys=20\nname=Level\n[line1]\n[line2]\n"
           "[line01]\nx=170\ny=60\nxs=90\nys=20\n[line11]\nx=170\ny=82\nxs=90\nys=20\n"
           "[line21]\nx=170\ny=104\nxs=90\nys=20\n[line3]\n"
           "[balls]\nx=200\ny=128\nxs=29\nys=29\n[bonus]\nx=200\ny=128\nxs=29\nys=29\n"
           "[intervu1]\n[intervu2]\n[grislo]\n[grislo1]\n"
           "[bonuslevel]\nname=Bonus time!\n";
}

std::string text(const ieWnd* w) {
    char buf[256];
    w->GetText(buf);
    return buf;
}

class Levels : public PagesTest {
protected:
    // Writes the congratulation, game-over, bonus-intro and three level-up layouts, and solid
    // pictures in red for the win banner, green for leaf kinds and blue for bonuses, so draws and
    // image slots can be told apart. The board pages are then installed and one player, P0, is
    // made current.
    void SetUp() override {
        PagesTest::SetUp();
        put("data/ini/congratul.ini",
            "[main]\nmaxUp=96\nspeed=4\n[wins]\nx=40\ny=92\nxs=240\nys=56\nignore=data/wins.tga\n");
        put("data/ini/gameover.ini",
            "[main]\nmaxUp=100\nspeed=4\n[gameover]\nx=50\ny=70\nxs=220\nys=60\n"
            "[ok]\nx=115\ny=150\nxs=90\nys=22\n");
        put("data/ini/bonuslev.ini", "[main]\n[bonuslevel]\nx=50\ny=90\nxs=220\nys=60\n");
        put("data/ini/levelupl.ini", levelUpLayout("plain"));
        put("data/ini/levelupe.ini", levelUpLayout("kinds"));
        put("data/ini/levelupb.ini", levelUpLayout("bonus"));
        putTga("data/wins.tga", 240, 56, 0xF80000);
        putTga("data/kind.tga", 29, 29, 0x00F800);
        putTga("data/bonus.tga", 29, 29, 0x0000F8);
        screenInstallBoardPages();
        players(1, 0);
    }
    // A won level as the board leaves it: level, mode, scheme, score.
    void won(int level, int mode, int scheme, int score) {
        board->level = level;
        board->field.mode = mode;
        board->field.scheme = scheme;
        board->field.score = score;
        // The start score is set to half so a test can see it move up to the full score when the
        // level is left.
        board->field.levelStartScore = score / 2;
        levelParamsFill(board->field.params, level);
    }
};
}  // namespace

TEST_F(Levels, LevelCompleteZoomsPausesThenHandsOverToLevelUp) {
    won(2, 0, 0, 1500);
    // 65400 ms is 65 s, which shows as "01:05" in line21 of the level-up page.
    board->elapsed = 65400;
    board->emitters[5].active = true;
    board->openScreen(gameScreens().levelComplete);
    auto* page = dynamic_cast<LevelCompletePage*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(board->emitters[5].active);
    EXPECT_TRUE(zoomAnim.running);

    // The zoom lasts 27 updates of 25 ms.
    step(27);  // the zoom
    EXPECT_FALSE(zoomAnim.running);
    step(49);
    EXPECT_EQ(top(), page);  // 50 steps of pause, counted from the zoom's end
    // The pause ends on the 50th update after the zoom, and level up replaces the complete page.
    step(1);
    auto* up = dynamic_cast<LevelUpPage*>(top());
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(root->ChildCount(), 2);  // board and level up
    // Leaving level 2 records 1500 as the next level's start score and moves the board to level 3.
    EXPECT_EQ(board->field.levelStartScore, 1500);
    EXPECT_EQ(board->level, 3);

    // The progress of the new level is stored with a history item, and saved.
    const Profile& p = profTable.records[0];
    EXPECT_EQ(p.levels[0][0], 3);
    EXPECT_EQ(p.scores[0][0], 1500);
    EXPECT_EQ(p.started, 41);
    EXPECT_STREQ(p.data[0][0], "1500||");
    std::string saved = read("profiles.ini");
    EXPECT_NE(saved.find("level00=3"), std::string::npos) << saved;
    EXPECT_NE(saved.find("data00=1500||"), std::string::npos) << saved;

    // line01 shows board->level + 1, so level 3 reads "4".
    EXPECT_EQ(text(up->line01), "4");
    EXPECT_EQ(text(up->line11), "1500");
    EXPECT_EQ(text(up->line21), "01:05");
}

// Once the zoom has ended, only the win banner is drawn: its rectangle runs from x=40 to 279 (40 +
// 240 - 1) and from y=92 to 147 (92 + 56 - 1), and the pixels just outside it stay black.
TEST_F(Levels, LevelCompleteDrawsOnlyItsPictureOnItsRectangleAtTheEnd) {
    won(0, 0, 0, 10);
    auto* page = open(new LevelCompletePage(board));
    step(27);
    grFillRect(0, 0, 320, 240, 0xFF000000u);
    page->Draw();
    grSprite* bb = grGetTarget();
    // The screen was set up at 16 bits, so each pixel is a uint16_t and pitch is a byte offset.
    auto pixel = [&](int x, int y) { return ((uint16_t*)(bb->pixels + y * bb->pitch))[x]; };
    EXPECT_EQ(pixel(40, 92), grRGB565(0xF80000));
    EXPECT_EQ(pixel(279, 147), grRGB565(0xF80000));
    EXPECT_EQ(pixel(39, 92), 0);
    EXPECT_EQ(pixel(40, 148), 0);
}

// levelTimeText writes mm:ss into a 6-byte buffer: 59999 ms truncates to 00:59, 3600000 ms (60
// minutes) wraps round to 00:00, and negative times show 00:00.
TEST(LevelTime, MinutesAndSecondsOfTheElapsedTime) {
    struct Case { int ms; const char* text; } cases[] = {
        {0, "00:00"}, {65400, "01:05"}, {59999, "00:59"}, {600000, "10:00"}, {3599999, "59:59"}, {3600000, "00:00"}, {-5, "00:00"}};
    for (const Case& c : cases) {
        char t[6];
        levelTimeText(c.ms, t);
        EXPECT_STREQ(t, c.text) << c.ms;
    }
}

TEST_F(Levels, LevelUpAnnouncesWhatIsNewInTheNextLevel) {
    // Every kind slot and bonus slot shares one sprite, so the reference counts at the end show
    // whether each page gave back what it borrowed.
    for (int k = 0; k < 8; ++k) board->art.kind[k] = grGetSprite("data/kind.tga");
    for (int k = 0; k < BONUS_KINDS; ++k) {
        board->art.bonus[k] = grGetSprite("data/bonus.tga");
        std::snprintf(board->bonusLines[k * 2], 45, "first %d", k);
        std::snprintf(board->bonusLines[k * 2 + 1], 45, "second %d", k);
    }
    enum { BONUSNEXT, KINDS, BONUS, PLAIN };
    // Per the cases: a bonus level next wins over everything; otherwise a higher nextKinds gives
    // KINDS; a higher nextMaxBonus gives BONUS only for bonus indexes the mode and scheme allow (4
    // only in mode 1, 3 only in mode 0 with scheme 0); an equal bonus count gives PLAIN.
    struct Case { int level, mode, scheme, kinds, nextKinds, maxBonus, nextMaxBonus, expect; const char* layout; } cases[] = {
        {3, 0, 0, 5, 6, 2, 5, BONUSNEXT, "data/ini/levelupl.ini"},  // index 4 is a bonus level
        {8, 1, 1, 5, 6, 2, 5, BONUSNEXT, "data/ini/levelupl.ini"},
        {1, 0, 0, 4, 5, 0, 1, KINDS, "data/ini/levelupe.ini"},
        {6, 0, 0, 5, 5, 4, 5, BONUS, "data/ini/levelupb.ini"},
        {6, 1, 0, 5, 5, 3, 4, BONUS, "data/ini/levelupb.ini"},      // freeze: arcade only
        {6, 0, 0, 5, 5, 3, 4, PLAIN, "data/ini/levelupl.ini"},
        {6, 2, 1, 5, 5, 3, 4, PLAIN, "data/ini/levelupl.ini"},
        {6, 0, 0, 5, 5, 2, 3, BONUS, "data/ini/levelupb.ini"},      // turn arrows: swap outside arcade
        {6, 0, 1, 5, 5, 2, 3, PLAIN, "data/ini/levelupl.ini"},
        {6, 1, 0, 5, 5, 2, 3, PLAIN, "data/ini/levelupl.ini"},
        {6, 0, 0, 5, 5, 5, 5, PLAIN, "data/ini/levelupl.ini"},
    };
    for (const Case& c : cases) {
        board->level = c.level, board->field.mode = c.mode, board->field.scheme = c.scheme;
        board->field.params.kinds = c.kinds, board->field.params.nextKinds = c.nextKinds;
        board->field.params.maxBonus = c.maxBonus, board->field.params.nextMaxBonus = c.nextMaxBonus;
        auto* page = open(new LevelUpPage(board));
        SCOPED_TRACE("level " + std::to_string(c.level) + " mode " + std::to_string(c.mode) + " scheme " +
                     std::to_string(c.scheme) + " bonus " + std::to_string(c.nextMaxBonus));
        // Opening the page moves the board to the next level.
        EXPECT_EQ(board->level, c.level + 1);
        EXPECT_STREQ(page->layout, c.layout);
        // Exactly one of the four flags is set.
        EXPECT_EQ(page->bonusNext + page->newKinds + page->newBonus + page->plain, 1);
        EXPECT_EQ(page->bonusNext, c.expect == BONUSNEXT);
        EXPECT_EQ(page->newKinds, c.expect == KINDS);
        EXPECT_EQ(page->newBonus, c.expect == BONUS);
        EXPECT_EQ(page->SelectedChild(), page->FindChild("next"));
        EXPECT_EQ(page->escIndex, page->FindIndex("next"));
        if (c.expect == BONUSNEXT) {
            EXPECT_EQ(text(page->FindChild("line0")), "Bonus time!");
            EXPECT_EQ(text(page->line01), "");
        } else {
            EXPECT_EQ(text(page->FindChild("line0")), "Level");
            // The new level's number is c.level + 1, shown one higher as c.level + 2.
            EXPECT_EQ(text(page->line01), std::to_string(c.level + 2));
        }
        bool extra = c.expect == KINDS || c.expect == BONUS;
        EXPECT_EQ(page->FindChild("balls") != nullptr, extra);
        EXPECT_EQ(page->FindChild("grislo") != nullptr, extra);
        EXPECT_EQ(page->FindChild("grislo1") != nullptr, !extra);
        if (extra) {
            // The balls picture is the newest kind, at index nextKinds - 1.
            EXPECT_EQ(page->FindChild("balls")->images[0], board->art.kind[c.nextKinds - 1]);
        }
        if (c.expect == BONUS) {
            // The bonus picture and its two lines, 2k and 2k+1, come from index nextMaxBonus.
            EXPECT_EQ(page->bonus->images[0], board->art.bonus[c.nextMaxBonus]);
            EXPECT_EQ(text(page->intervu1), "first " + std::to_string(c.nextMaxBonus));
            EXPECT_EQ(text(page->intervu2), "second " + std::to_string(c.nextMaxBonus));
        } else {
            EXPECT_EQ(page->intervu1, nullptr);
        }
        // Removing the page returns the sprites it borrowed.
        root->RemoveChild(page);
    }
    // Every borrowed picture was given back with its page.
    EXPECT_EQ(grSpriteRefCount(board->art.kind[0]), 8);
    EXPECT_EQ(grSpriteRefCount(board->art.bonus[0]), BONUS_KINDS);
}

TEST_F(Levels, NextStartsTheLevelAndABonusLevelGetsItsIntro) {
    // Won on level 3, the next level is 4, a bonus level.
    won(3, 0, 0, 800);
    board->elapsed = 30000;
    auto* up = open(new LevelUpPage(board));
    EXPECT_EQ(board->level, 4);
    key(27);  // Escape is "next"
    // Next resets the level clock and starts the field in its intro state.
    EXPECT_EQ(board->elapsed, 0);
    EXPECT_TRUE(board->field.bonusLevel);
    EXPECT_TRUE(board->field.active);
    EXPECT_EQ(board->field.state, GS_INTRO);
    auto* intro = dynamic_cast<BonusIntroPage*>(top());
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro, (ieWnd*)up);
    EXPECT_EQ(root->ChildCount(), 2);
    // 100 updates are exactly 2500 ms and the intro stays; it closes on the next update.
    step(100);
    EXPECT_EQ(top(), intro);
    step(1);  // 2.5 s after it appeared
    EXPECT_EQ(top(), board);

    // A key closes it at once.
    open(new BonusIntroPage());
    // Key code 1 is the stylus press used by tap.
    root->KeyDown(1, wndPackPoint(5, 5));
    EXPECT_EQ(top(), board);
}

TEST_F(Levels, NextOnAnOrdinaryLevelOpensNoIntro) {
    // Level 6 in mode 1 is ordinary, so next goes straight back to the board.
    won(5, 1, 0, 800);
    open(new LevelUpPage(board));
    key(13);
    EXPECT_FALSE(board->field.bonusLevel);
    EXPECT_EQ(board->level, 6);
    EXPECT_EQ(top(), board);
}

TEST_F(Levels, GameOverWaitsForItsZoomThenRecordsTheScoreAndClearsTheProgress) {
    won(7, 2, 1, 4321);
    Profile& p = profTable.records[0];
    // Progress for mode 2, scheme 1 is stored at [1][2]: scheme first, then mode.
    p.levels[1][2] = 7, p.scores[1][2] = 2000, p.started = 23;
    std::strcpy(p.data[1][2], "1000||2000||");
    board->field.active = true;
    board->openScreen(gameScreens().gameOver);
    auto* page = dynamic_cast<GameOverPage*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->SelectedChild(), page->FindChild("ok"));
    // The game-over picture starts hidden while its zoom runs.
    EXPECT_TRUE(page->gameover->hidden);

    key(13);  // too early: the picture still zooms
    EXPECT_EQ(top(), page);
    // No score has been recorded yet.
    EXPECT_EQ(hiscoreScore(5, 0), 0);

    // The page lets the board run below it and keeps its own time still.
    EXPECT_EQ(page->Update(25), 0);
    int steps = 1;
    while (zoomAnim.running && steps < 100) {
        EXPECT_FALSE(board->shakeOn);
        page->Update(25);
        ++steps;
    }
    EXPECT_EQ(steps, 28);  // 110 / 4, rounded up
    // The board shake starts when the zoom ends: amplitude 5 for 60 steps.
    EXPECT_TRUE(board->shakeOn);
    EXPECT_EQ(board->shakeAmplitude, 5);
    EXPECT_EQ(board->shakeSteps, 60);
    EXPECT_EQ(page->time, 0);
    board->shakeOn = false;
    page->Update(25);
    EXPECT_FALSE(board->shakeOn);  // only once

    // Enter now records the score under the player's name, stops the field, clears and saves that
    // mode's progress and opens the main menu.
    key(13);
    EXPECT_EQ(hiscoreScore(5, 0), 4321);
    EXPECT_STREQ(hiscoreName(5, 0), "P0");
    EXPECT_FALSE(board->field.active);
    EXPECT_EQ(p.levels[1][2], 0);
    EXPECT_EQ(p.scores[1][2], 0);
    EXPECT_EQ(p.started, 0);
    EXPECT_STREQ(p.data[1][2], "");
    std::string saved = read("profiles.ini");
    EXPECT_NE(saved.find("level12=0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("started=0"), std::string::npos) << saved;
    EXPECT_NE(dynamic_cast<MainMenu*>(top()), nullptr);
    EXPECT_EQ(root->ChildCount(), 2);  // board and the new main menu
}

// Installing fills in gameOver but keeps a gameMenu hook that is already set; with no factory, a
// default gameMenu is supplied.
TEST_F(Levels, InstallingKeepsAGameMenuHookAlreadySet) {
    GameScreenFactory f;
    f.gameMenu = [](GameWnd*) -> ieWnd* { return nullptr; };
    gameSetScreenFactory(&f);
    screenInstallBoardPages();
    EXPECT_EQ(gameScreens().gameMenu, f.gameMenu);
    EXPECT_EQ(gameScreens().gameOver, &screenNewGameOver);
    gameSetScreenFactory(nullptr);
    screenInstallBoardPages();
    EXPECT_NE(gameScreens().gameMenu, nullptr);
}
