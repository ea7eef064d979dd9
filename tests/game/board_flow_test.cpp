// The board's level flow: moves resolved step by step, waves, winning and
// losing, the pages it opens, typed words and the hero's comments.
#include <string>

#include "core/names.h"
#include "board_support.h"
#include "chars/hero.h"

namespace {
// Counters for the pages the board asks the screen factory to open: index 0 the game menu, 1 level
// complete, 2 level up, 3 game over. Tests read them to learn that a page opened without any
// window being built.
int g_opened[4];
// Each hook counts its call and hands the board nullptr, so no window is built.
ieWnd* openMenu(GameWnd*) { return ++g_opened[0], nullptr; }
ieWnd* openComplete(GameWnd*) { return ++g_opened[1], nullptr; }
ieWnd* openLevelUp(GameWnd*) { return ++g_opened[2], nullptr; }
ieWnd* openGameOver(GameWnd*) { return ++g_opened[3], nullptr; }

// Zeroes the counters and installs the four counting hooks. Call it before Begin so the board sees
// the hooks when it opens a page. TearDown clears the factory again.
void countPages() {
    for (int& n : g_opened) n = 0;
    GameScreenFactory f;
    f.gameMenu = openMenu;
    f.levelComplete = openComplete;
    f.levelUp = openLevelUp;
    f.gameOver = openGameOver;
    gameSetScreenFactory(&f);
}

// State GS_WAIT alone is not enough, because leaves can still be falling in GS_WAIT (see the
// level-start test). The board counts as idle only when no swap, turn, fall wave or leaf motion
// remains.
bool waiting(TestBoard* b) {
    return b->field.state == GS_WAIT && !b->field.swapRunning && !b->field.turnRunning && !b->field.fallWave &&
           !b->field.anyMoving();
}
}  // namespace

// Tapping (2,6) then (2,7) swaps them into a line of three in the bottom row. That scores 30 and
// starts the column fall, which is then timed step by step.
TEST_F(BoardTest, SwapThatMatchesScoresAndLetsTheColumnsFallRowByRow) {
    Begin(0, 0, 0, lineReady());
    ASSERT_GE(b->field.moveCount, 1);
    Tap(2, 6);
    EXPECT_EQ(b->field.selX, 2);
    EXPECT_EQ(b->field.selY, 6);
    // A second tap on a neighbouring cell starts the swap at once: state GS_RESOLVE and one
    // "rotate" sound.
    Tap(2, 7);
    EXPECT_EQ(State(), GS_RESOLVE);
    EXPECT_TRUE(b->field.swapRunning);
    EXPECT_EQ(b->count("rotate"), 1);

    // The leaves are captured before the match so they can be followed by identity. The one from
    // row 6 of column 0 takes the emptied bottom cell.
    Leaf* intoRow7 = b->field.at(0, 6);   // drops into the bottom row
    Leaf* intoRow6 = b->field.at(0, 5);
    // StepUntil returns how many steps passed before the predicate held, or -1 once the limit is
    // used up.
    int steps = StepUntil([&] { return b->field.score > 0; }, 100);
    ASSERT_GT(steps, 0);
    EXPECT_EQ(b->field.score, 30);
    EXPECT_NEAR(b->field.levelTarget, 0.97f, 1e-6);
    EXPECT_EQ(b->field.cascadeCount, 1);
    EXPECT_EQ(b->field.markedCount, 3);
    EXPECT_EQ(State(), GS_SETTLE);
    EXPECT_EQ(b->count("explode"), 1);
    EXPECT_EQ(b->field.selX, FIELD_NO_CELL);
    // The grid already holds the leaf in its new cell while the leaf has not started to move. The
    // cell changes first and the motion follows.
    ASSERT_EQ(b->field.at(0, 7), intoRow7);

    // The lowest removed row falls 13 steps after the removal, the next row
    // 4 steps later.
    for (int k = 1; k <= 12; ++k) {
        // The leaf landing in the bottom row stays still for steps 1 to 12, starts on step 13, and
        // the row above starts on step 17.
        Step();
        ASSERT_EQ(intoRow7->motion, MOTION_NONE) << "step " << k;
    }
    Step();
    EXPECT_EQ(intoRow7->motion, MOTION_FALL);
    EXPECT_EQ(intoRow6->motion, MOTION_NONE);
    Step(3);
    EXPECT_EQ(intoRow6->motion, MOTION_NONE);
    Step();
    EXPECT_EQ(intoRow6->motion, MOTION_FALL);

    // Once the move ends, the cascade counter is back to 0 and swapping back is allowed again.
    ASSERT_GE(StepUntil([&] { return waiting(b); }), 0);
    EXPECT_FALSE(b->field.gameOver);
    EXPECT_GE(b->field.score, 30);
    EXPECT_EQ(b->field.cascadeCount, 0);
    EXPECT_TRUE(b->swapBackAllowed);
}

// With no match the pair swaps and swaps back, which plays two "rotate" sounds. The grid swaps at
// once and is restored only when the return finishes. The first tapped cell stays selected.
TEST_F(BoardTest, SwapWithoutMatchMovesBackAndKeepsTheSelection) {
    Begin(0, 0, 0, lineReady());
    Leaf* a = b->field.at(5, 3);
    Leaf* c = b->field.at(6, 3);
    Tap(5, 3);
    Tap(6, 3);
    ASSERT_EQ(State(), GS_RESOLVE);
    EXPECT_EQ(b->field.at(5, 3), c);
    ASSERT_GE(StepUntil([&] { return waiting(b); }, 200), 0);
    EXPECT_EQ(b->field.at(5, 3), a);
    EXPECT_EQ(b->field.at(6, 3), c);
    EXPECT_EQ(a->x, fieldRestX(5));
    EXPECT_EQ(c->x, fieldRestX(6));
    EXPECT_EQ(b->count("rotate"), 2);
    EXPECT_EQ(b->field.score, 0);
    EXPECT_EQ(b->field.selX, 5);
    EXPECT_EQ(b->field.selY, 3);
    EXPECT_EQ(b->cursorCellX, 5);   // and the cursor shows it
    EXPECT_EQ(b->cursorCellY, 3);
}

// Case one: a tap on an unrelated cell during the swap becomes the next selection. Case two: a tap
// on a swapped cell leaves nothing selected. Either way the tap is stored while the swap runs and
// is cleared to GAME_NO_TAP afterwards.
TEST_F(BoardTest, TapDuringASwapBecomesTheNextSelectionUnlessItWasASwappedCell) {
    struct Case {
        int x, y;
        int selX, selY;
    } cases[] = {{5, 3, 5, 3}, {2, 7, FIELD_NO_CELL, FIELD_NO_CELL}};
    for (const Case& c : cases) {
        Begin(0, 0, 0, lineReady());
        Tap(2, 6);
        Tap(2, 7);
        Step(2);
        ASSERT_TRUE(b->field.swapRunning);
        // Sounds are cleared so the count below sees only the click from this tap.
        b->sounds.clear();
        Tap(c.x, c.y);
        EXPECT_EQ(b->count("click"), 1);
        EXPECT_EQ(b->pendingTapX, (c.x + 1) * 25);
        ASSERT_GE(StepUntil([&] { return waiting(b); }), 0);
        EXPECT_EQ(b->field.selX, c.selX) << c.x << "," << c.y;
        EXPECT_EQ(b->field.selY, c.selY) << c.x << "," << c.y;
        EXPECT_EQ(b->pendingTapX, GAME_NO_TAP);
    }
}

// In scheme 1 a tap turns a 2x2 block by a quarter turn. Without a match it takes four quarter
// turns, one "rotate" each, and ends as it began. barStopped keeps the mode-1 bar still for the up
// to 400 steps.
TEST_F(BoardTest, BlockTurnWithoutMatchTurnsFourTimesAndEndsWhereItStarted) {
    Begin(1, 1, 0, plainRows());
    b->field.barStopped = true;
    int before[4] = {Kind(3, 3), Kind(4, 3), Kind(3, 4), Kind(4, 4)};
    TapPoint(120, 120);   // the block whose top-left cell is (3, 3)
    ASSERT_TRUE(b->field.turnRunning);
    EXPECT_EQ(State(), GS_RESOLVE);
    EXPECT_EQ(Kind(3, 4), before[0]);   // counter-clockwise: down the left side
    // After the first quarter turn, (3,4) holds what stood at (3,3). All four turns must finish
    // before the state returns to GS_WAIT.
    ASSERT_GE(StepUntil([&] { return !b->field.turnRunning; }, 400), 0);
    EXPECT_EQ(State(), GS_WAIT);
    EXPECT_EQ(b->count("rotate"), 4);
    int after[4] = {Kind(3, 3), Kind(4, 3), Kind(3, 4), Kind(4, 4)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]);
    EXPECT_EQ(b->field.score, 0);
    // A second turn is a fresh move of four quarter turns again.
    TapPoint(120, 120);
    ASSERT_GE(StepUntil([&] { return !b->field.turnRunning; }, 400), 0);
    EXPECT_EQ(b->count("rotate"), 8);
}

// plainRows has no move. A running fall wave postpones the classic no-move check for one step.
// With the wave off, the next step loses the game and sends every owned leaf shaking toward y 550.
TEST_F(BoardTest, ClassicIsLostOnTheFirstStepWithNoMoveAndNoFallWave) {
    countPages();
    Begin(0, 0, 0, plainRows());
    ASSERT_EQ(b->field.moveCount, 0);
    b->field.fallWave = true;
    b->field.stepCounter = 0;
    Step();
    EXPECT_FALSE(b->field.gameOver);
    b->field.fallWave = false;
    Step();
    EXPECT_TRUE(b->field.gameOver);
    EXPECT_EQ(b->field.overReason, GAME_OVER_NO_MOVES);
    EXPECT_EQ(State(), GS_GAME_OVER_PAUSE);
    EXPECT_EQ(heroState(), 5);
    for (Leaf* l : b->field.owners) {
        EXPECT_EQ(l->state, LEAF_SHAKING);
        EXPECT_EQ(l->targetY, 550.0f);
    }
    // Two seconds later the game-over page opens.
    int steps = StepUntil([] { return g_opened[3] > 0; }, 200);
    EXPECT_EQ(steps, 80);
    EXPECT_EQ(State(), GS_WAIT);

    // The page shakes the board; the cleared leaves fall off the screen.
    b->shake(5, 60);
    Step();
    EXPECT_TRUE(b->dropWave);
    ASSERT_GE(StepUntil([&] { return b->field.at(0, 0)->y >= 550.0f; }, 400), 0);
    EXPECT_EQ(g_opened[0], 0);
    // Key 27 is Escape, which would otherwise open the game menu (see the menu test).
    b->KeyDown(27, 0);   // Escape does nothing once the game is lost
    EXPECT_EQ(g_opened[0], 0);
}

// A game lost or a level won while the columns of a move still fall (the
// strategy mode's no-move check runs in any state, and the typed words work at
// any time) is not undone when the fall ends: the game-over page and the
// level-complete page still open. The fall used to put the board back to
// waiting, and a lost game then sat on the board for good, Escape and all.
TEST_F(BoardTest, TheEndOfAGameOrLevelOutlivesTheFallOfAMove) {
    // lose runs 1 then 0. Both endings are triggered after the move's fall wave has started.
    for (int lose = 1; lose >= 0; --lose) {
        countPages();
        Begin(0, 0, 0, lineReady());
        Tap(2, 6);
        Tap(2, 7);
        ASSERT_GE(StepUntil([&] { return b->field.fallWave; }, 100), 0);
        if (lose) {
            b->loseGame(GAME_OVER_UNSAID);
        } else {
            b->winByBar();
        }
        // The page index is 3 for game over and 1 for level complete. The wave must also have
        // ended by the time the page opens.
        int page = lose ? 3 : 1;
        EXPECT_GE(StepUntil([&] { return g_opened[page] > 0; }, 400), 0) << (lose ? "game over" : "level won");
        EXPECT_EQ(b->field.fallWave, false);
    }
}

// startLevel leaves the board in GS_INTRO with the leaves parked at LEAF_WAIT_Y. Each step after
// that releases one bottom-row leaf in the column order 0, 2, 6, 7, 1, 5, 3, 4. The eighth step
// releases column 4, and row 6 starts after that.
TEST_F(BoardTest, LevelStartDropsTheLeavesInOneByOne) {
    b->field.mode = 0;
    b->level = 0;
    b->startLevel();
    EXPECT_EQ(State(), GS_INTRO);
    EXPECT_TRUE(b->field.active);
    EXPECT_EQ(b->field.at(0, 7)->y, (float)LEAF_WAIT_Y);
    Step();
    EXPECT_EQ(State(), GS_WAIT);
    EXPECT_EQ(heroState(), 6);
    EXPECT_EQ(b->field.at(0, 7)->motion, MOTION_FALL);
    EXPECT_EQ(b->field.at(2, 7)->motion, MOTION_NONE);
    Step();
    EXPECT_EQ(b->field.at(2, 7)->motion, MOTION_FALL);
    Step(6);   // columns 0, 2, 6, 7, 1, 5, 3, 4, then the next row up
    EXPECT_EQ(b->field.at(4, 7)->motion, MOTION_FALL);
    EXPECT_EQ(b->field.at(0, 6)->motion, MOTION_NONE);
    ASSERT_GE(StepUntil([&] { return !b->dropWave && !b->field.anyMoving(); }, 300), 0);
    // Every leaf ends exactly at its target height.
    for (int n = 0; n < FIELD_CELLS; ++n) EXPECT_EQ(b->field.grid[n]->y, b->field.grid[n]->targetY);
}

// With the target and the shown bar both at 0.05, a single step wins the level. The sweep then
// flashes the bottom row in the same column order as the level-start drop.
TEST_F(BoardTest, WonLevelSweepsTheFieldThenOpensTheLevelCompletePage) {
    countPages();
    Begin(0, 0, 0, lineReady());
    b->field.levelTarget = b->levelBarShown = 0.05f;
    Step();
    EXPECT_TRUE(b->field.levelComplete);
    EXPECT_EQ(State(), GS_LEVEL_WON);
    EXPECT_EQ(heroState(), 10);
    EXPECT_TRUE(b->field.at(0, 7)->flash);
    EXPECT_FALSE(b->field.at(1, 7)->flash);
    Step();
    EXPECT_TRUE(b->field.at(2, 7)->flash);
    // Ten rows (two of them above the field) of four steps each, counted
    // from the step the level was won; the page opens on the next.
    int steps = StepUntil([] { return g_opened[1] > 0; }, 100);
    // Two steps were taken before StepUntil, so the page opens on step 41: ten rows times four
    // steps, plus one.
    EXPECT_EQ(steps + 2, 41);
    for (Leaf* l : b->field.owners) EXPECT_EQ(l->kind, LEAF_NONE_KIND);

    // Then the level-complete page hands over to the level-up page.
    b->continueAfterWin(1234);
    EXPECT_EQ(g_opened[2], 1);
    EXPECT_TRUE(b->dimmed);
    EXPECT_EQ(b->field.levelStartScore, 1234);
    EXPECT_EQ(b->menuButton->state, WND_PRESS);
    b->level = 1;
    b->startLevel();
    EXPECT_FALSE(b->dimmed);
    EXPECT_EQ(b->field.score, 1234);
}

// Level 4 is a bonus level. With only the bottom row filled, the first step begins the final
// clearing, which removes one leaf every 7 steps without scoring or showing popups. Seven steps
// after the last removal the state is GS_LEVEL_WON.
TEST_F(BoardTest, BonusLevelFinalClearingTakesOneLeafEverySevenStepsWithoutScore) {
    Rows rows(7, "........");
    rows.push_back("01234567");
    Begin(0, 0, 4, rows);
    ASSERT_TRUE(b->field.bonusLevel);
    b->field.score = 500;
    Step();
    EXPECT_EQ(State(), GS_FINAL_CLEAR);
    EXPECT_TRUE(b->field.levelComplete);
    EXPECT_EQ(heroState(), 10);
    auto leaves = [&] {
        int n = 0;
        for (Leaf* l : b->field.grid) n += l != nullptr;
        return n;
    };
    std::vector<int> removedAt;
    // Records the step numbers at which the leaf count dropped. Eight leaves give eight entries,
    // each 7 apart.
    for (int s = 1; s <= 70 && leaves() > 0; ++s) {
        int n = leaves();
        Step();
        if (leaves() < n) removedAt.push_back(s);
    }
    ASSERT_EQ(removedAt.size(), 8u);
    for (size_t i = 1; i < removedAt.size(); ++i) EXPECT_EQ(removedAt[i] - removedAt[i - 1], 7);
    EXPECT_EQ(b->field.score, 500);
    EXPECT_EQ(b->count("bonuskillend"), 8);
    for (const auto& e : b->popups.entries) EXPECT_FALSE(e.shown);   // nothing scored, nothing shown
    Step(7);
    EXPECT_EQ(State(), GS_LEVEL_WON);
}

// Tapping (0,7) removes the two kind-1 leaves of column 0 for 40 points. The emptied column is
// then closed by sliding the right-hand columns left. The kind-2 leaf that lands at (0,7) has no
// same-kind neighbour, so tapping it gives "bonusbad".
TEST_F(BoardTest, BonusLevelTapRemovesAGroupAndClosesTheColumns) {
    Rows rows(6, "........");
    rows.push_back("1.......");
    rows.push_back("12....33");
    Begin(0, 0, 4, rows);
    Tap(0, 7);
    EXPECT_EQ(b->count("bonuskill"), 1);
    EXPECT_EQ(State(), GS_GROUP_REMOVED);
    EXPECT_EQ(b->field.score, 40);
    ASSERT_GE(StepUntil([&] { return State() == GS_WAIT && !b->field.anyMoving(); }, 200), 0);
    // The columns on the right slid left over the emptied one.
    EXPECT_EQ(Kind(0, 7), 2);
    EXPECT_EQ(Kind(1, 7), 3);
    EXPECT_EQ(Kind(2, 7), 3);
    Tap(0, 7);
    EXPECT_EQ(b->count("bonusbad"), 1);
}

TEST_F(BoardTest, EscapeAndTheMenuButtonOpenTheGameMenu) {
    countPages();
    Begin(0, 0, 0, lineReady());
    b->KeyDown(27, 0);
    EXPECT_EQ(g_opened[0], 1);

    // (290,35) lies inside the menu button's layout box, x 275 to 319 and y 28 to 50.
    int32_t inside = wndPackPoint(290, 35);
    // A second move inside the button does not replay "ButtonActive". The sound comes again only
    // after the stylus has left, as the last two moves show.
    b->Stylus(0, inside);
    b->Stylus(0, inside);
    EXPECT_EQ(b->count("ButtonActive"), 1);   // once until the stylus leaves
    EXPECT_EQ(heroState(), 14);
    EXPECT_EQ(b->menuButton->state, WND_ACTIVE);
    // Key 1 is the stylus button. Pressing it shows WND_PRESS, and releasing it opens the menu and
    // returns the button to WND_NORMAL.
    b->KeyDown(1, inside);
    EXPECT_EQ(b->menuButton->state, WND_PRESS);
    EXPECT_EQ(b->count("ButtonPress"), 1);
    b->KeyUp(1, inside);
    EXPECT_EQ(g_opened[0], 2);
    EXPECT_EQ(b->menuButton->state, WND_NORMAL);
    b->Stylus(0, wndPackPoint(100, 100));
    b->Stylus(0, inside);
    EXPECT_EQ(b->count("ButtonActive"), 2);
}

TEST_F(BoardTest, TypedWordsAreTheGamesOwnCheats) {
    // It is static so the captureless lambda can read it. The lambda reports a match when the
    // typed text ends with the word, ignoring case, so "ZQbom" also exercises the case-insensitive
    // compare.
    static std::string typed;
    gameSetWordTest([](const char* word) {
        std::string w = word;
        if (typed.size() < w.size()) return 0;
        return strCompareNoCase(typed.c_str() + typed.size() - w.size(), word) == 0 ? 1 : 0;
    });
    struct Case {
        const char* word;
        std::function<bool(TestBoard*)> check;
    } cases[] = {
        {"zqloseit", [](TestBoard* t) { return t->field.gameOver && t->field.state == GS_GAME_OVER_PAUSE; }},
        {"zqskip",
         [](TestBoard* t) { return t->field.levelComplete && t->field.state == GS_LEVEL_WON && t->sweepRow == 7; }},
        {"chswfyupsl", [](TestBoard* t) { return t->field.params.maxBonus == 8; }},
        {"zqbonlvl", [](TestBoard* t) { return t->field.bonusLevel; }},
        {"zqhold", [](TestBoard* t) { return t->field.barStopped; }},
        {"ZQbom",
         [](TestBoard* t) { return t->field.params.maxBonus == 7 && t->field.barStopped && !t->firstBonusPlaced; }},
    };
    for (const Case& c : cases) {
        Begin(1, 0, 1, lineReady());
        // Set first so the "ZQbom" case can show that the word clears it.
        b->firstBonusPlaced = true;
        typed.clear();
        int handled = 0;
        for (const char* p = c.word; *p; ++p) {
            typed += *p;
            // Only the last character's result is kept, since that is the character that completes
            // the word.
            handled = b->Char((unsigned char)*p, 0);
        }
        EXPECT_EQ(handled, 1) << c.word;
        EXPECT_TRUE(c.check(b)) << c.word;
    }
}

TEST_F(BoardTest, HeroCommentsOnTheEndOfAMove) {
    struct Case {
        int cascades, marked, heroBefore;
        // A state of -1 means the hero must keep heroBefore. A state of -2 means either 8 or 9 is
        // accepted.
        int state, slot;   // -1: the hero is left alone
    } cases[] = {
        {0, 3, 17, -1, -1}, {1, 3, 17, -1, -1}, {1, 5, 17, 14, 34}, {1, 5, 8, -1, -1},
        {2, 3, 17, 14, 36}, {3, 3, 17, -2, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fixed hero state, with phraseSlot set to 99 so a slot the
        // comment writes is visible.
        heroGet().state = c.heroBefore;
        heroGet().phraseSlot = 99;
        b->field.cascadeCount = c.cascades;
        b->field.markedCount = c.marked;
        b->comment();
        if (c.state == -1) {
            EXPECT_EQ(heroState(), c.heroBefore) << c.cascades << "/" << c.marked;
        } else if (c.state == -2) {
            EXPECT_TRUE(heroState() == 8 || heroState() == 9);
        } else {
            EXPECT_EQ(heroState(), c.state);
            EXPECT_EQ(heroGet().phraseSlot, c.slot);
        }
    }
    // Six or more in one match: one of two praises.
    bool seen[2] = {false, false};
    // Sixty tries with six marked leaves must show both slot 36 and some other slot, each time
    // with state 14.
    for (int i = 0; i < 60; ++i) {
        heroGet().state = 17;
        b->field.cascadeCount = 1;
        b->field.markedCount = 6;
        b->comment();
        EXPECT_EQ(heroState(), 14);
        seen[heroGet().phraseSlot == 36] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(BoardTest, TextsCountTheScoreUpAndBlinkWhenFewMovesAreLeft) {
    Begin(0, 0, 0, lineReady());
    // The shown score climbs by one per step and trails by one step: after 2 steps it reads "1",
    // and after 7 it reads "3".
    b->field.score = 3;
    Step(2);
    char text[64];
    b->scoreText->GetText(text);
    EXPECT_STREQ(text, "1");   // shown one step behind, rising by one a step
    Step(5);
    b->scoreText->GetText(text);
    EXPECT_STREQ(text, "3");
    b->canleafText->GetText(text);
    EXPECT_EQ(std::string(text), std::to_string(b->field.moveCount) + " moves");

    // Blinking needs two moves or fewer. The text toggles between WND_IGNORE and WND_PRESS every 8
    // steps.
    ASSERT_LE(b->field.moveCount, 2);
    std::vector<int> changedAt;
    int last = b->canleafText->state;
    for (int i = 0; i < 40; ++i) {
        Step();
        int s = b->canleafText->state;
        EXPECT_TRUE(s == WND_IGNORE || s == WND_PRESS);
        if (s != last) changedAt.push_back(i);
        last = s;
    }
    ASSERT_GE(changedAt.size(), 4u);   // every 8 steps, between 0 and 3
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], 8);
    // Outside mode 0 the move text stays at WND_IGNORE.
    b->field.mode = 1;   // no blinking outside classic
    Step();
    EXPECT_EQ(b->canleafText->state, WND_IGNORE);
}

// A layout with a %s, %n or a second %d falls back to "%d". A literal %% is kept. A long text is
// cut to its first 27 characters, which here drops the %d.
TEST_F(BoardTest, LayoutFormatsThatWouldReadMissingArgumentsShowThePlainNumber) {
    struct Case {
        const char* layout;
        const char* format;
    } cases[] = {{"%d pts", "%d pts"}, {"%s", "%d"}, {"%d of %d", "%d"}, {"100%%: %05d", "100%%: %05d"},
                 {"%n", "%d"}, {"a very long score text that is cut %d", "a very long score text that"}};
    for (const Case& c : cases) {
        WriteFile("data/ini/cut.ini", std::string("[main]\nxs=320\nys=240\n[score]\nname=") + c.layout + "\n");
        GameWnd w;
        w.Build("data/ini/cut.ini");
        EXPECT_STREQ(w.scoreFormat, c.format) << c.layout;
        w.field.score = 7;
        w.shownScore = 6;
        w.field.active = true;
        // Update runs the chosen format with a single score value.
        w.Update(25);   // formats without reading past its one number
    }
    // Points the global gameBoard back at the fixture's board after the local board w was built.
    gameBoard = b;
}

// After the stylus rests on a cell, each key-9 press moves the hero to the next of ten states, and
// the eleventh press wraps to the first.
TEST_F(BoardTest, KeyNineStepsThroughTheHerosRepertoire) {
    Begin(0, 0, 0, lineReady());
    b->Stylus(0, CellPoint(3, 3));
    int seen[10];
    for (int i = 0; i < 10; ++i) {
        b->KeyDown(9, 0);
        seen[i] = heroState();
    }
    int expect[10] = {14, 8, 4, 6, 5, 1, 10, 9, 0, 2};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(seen[i], expect[i]);
    b->KeyDown(9, 0);
    EXPECT_EQ(heroState(), 14);
}

// Mode 1 with the bar at 1.2 in the middle of a fall wave: the step that loses the game also ends
// the wave, and the game-over page still opens after the pause.
TEST_F(BoardTest, ArcadeLostWhileLeavesFallStillOpensGameOver) {
    countPages();
    Begin(1, 0, 0, plainRows());
    // The bar fills while a fall wave is running; the wave ends inside the
    // game-over pause and must not cut it short.
    b->field.fallWave = true;
    b->field.waveRow = 0;
    b->waveStep = 3;
    b->field.stepCounter = 13;
    b->field.levelTarget = b->levelBarShown = 1.2f;
    Step();
    EXPECT_TRUE(b->field.gameOver);
    EXPECT_FALSE(b->field.fallWave);
    EXPECT_EQ(State(), GS_GAME_OVER_PAUSE);
    EXPECT_GT(StepUntil([] { return g_opened[3] > 0; }, 200), 0);
}
