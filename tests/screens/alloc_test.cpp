// Pages whose controls cannot be allocated: every "new (std::nothrow)" made
// while a page is built is failed in turn. The page then comes without that
// control (or, when the page itself fails, its factory yields null), and
// input, updates and drawing still find their way around the gap.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "chars/hero.h"
#include "pages_support.h"
#include "res/prof.h"
#include "screens/help.h"
#include "screens/levels.h"
#include "screens/options.h"
#include "screens/players.h"
#include "screens/screens.h"

namespace {
// Set only while a page is being built, so that allocations made by the fixture, input or drawing
// are never counted or failed.
bool g_counting = false;
int g_failAt = 0;  // the allocation to fail, counting from 1; 0 none
// Nothrow allocations seen during the current build; after a build with nothing failing it is that
// build's total.
int g_seen = 0;
}  // namespace

// Replaces the global nothrow operator new for the whole test binary. While counting, the
// allocation whose number equals g_failAt returns null; every other allocation goes to the
// throwing operator new, and a bad_alloc from it becomes null. With g_failAt at 0 nothing fails,
// since the first count is already 1.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting && ++g_seen == g_failAt) return nullptr;
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

namespace {
// Writes a small layout for each page into the data folder before the board pages are installed,
// so each page's build goes through its controls with known sections and sizes.
class Allocation : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // Appended after each button's section so that it supplies that button's xs and ys, e.g.
        // "[back]\nx=115\ny=210\n" followed by this gives back a 60 by 22 button.
        const char* button = "xs=60\nys=22\n";
        put("data/ini/options.ini",
            std::string("[main]\nxs=320\nys=240\n[orient]\ntype=switchselect\nx=140\ny=66\nxs=156\nys=20\n0=a\n1=a\n"
                        "[mode]\ntype=switchselect\nx=140\ny=42\nxs=156\nys=20\n0=a\n1=a\n[a]\nname=x\n"
                        "[sound]\nx=168\ny=92\nxs=120\nys=16\n[music]\nx=168\ny=114\nxs=120\nys=16\n"
                        "[small]\nx=168\ny=136\nxs=120\nys=16\n[leaf]\nx=38\ny=180\nxs=244\nys=20\n"
                        "[back]\nx=115\ny=210\n") + button);
        put("data/ini/help0.ini", std::string("[main]\nxs=320\nys=240\n[page]\nx=70\ny=7\nxs=180\nys=20\n0=a\n1=a\n"
                                              "[a]\nname=x\n[back]\nx=115\ny=210\n") + button +
                                      "[line0]\nx=20\ny=40\nxs=200\nys=20\nname=Help text\n");
        put("data/ini/score.ini", std::string("[main]\nxs=320\nys=240\n[page]\nx=70\ny=7\nxs=180\nys=20\n0=a\n[a]\n"
                                              "[back]\nx=115\ny=210\n") + button +
                                      "[highscore11]\nx=20\ny=60\nxs=90\nys=11\n");
        put("data/ini/entername.ini", std::string("[main]\nxs=320\nys=240\n[ok]\nx=115\ny=190\n") + button +
                                          "[edit]\nx=75\ny=60\nxs=170\nys=20\n[a]\nx=31\ny=104\nxs=18\nys=18\n");
        put("data/ini/profiles.ini", std::string("[main]\nxs=320\nys=240\n[ok]\nx=216\ny=180\n") + button +
                                         "[delete]\nx=24\ny=180\n" + button + "[new_user]\nx=110\ny=180\n" + button +
                                         "[bar]\nx=244\ny=60\nxs=16\nys=88\n[menu]\nx=60\ny=60\nxs=180\nys=88\n"
                                         "[item1]\nx=60\ny=62\nxs=180\nys=21\n[item2]\nx=60\ny=83\nxs=180\nys=21\n");
        put("data/ini/dlgdel.ini", std::string("[main]\nx=50\ny=55\nxs=220\nys=130\n[yes]\nx=70\ny=150\n") + button +
                                       "[no]\nx=170\ny=150\n" + button);
        put("data/ini/congratul.ini", "[main]\nmaxUp=40\nspeed=10\n[wins]\nx=40\ny=92\nxs=240\nys=56\n");
        put("data/ini/gameover.ini", std::string("[main]\nmaxUp=40\nspeed=10\n[gameover]\nx=50\ny=70\nxs=220\nys=60\n"
                                                 "[ok]\nx=115\ny=150\n") + button);
        put("data/ini/levelupe.ini", std::string("[main]\nx=40\ny=22\nxs=240\nys=196\n[next]\nx=115\ny=188\n") +
                                         button + "[balls]\nx=200\ny=128\nxs=29\nys=29\n");
        put("data/ini/bonuslev.ini", "[main]\n[bonuslevel]\nx=50\ny=90\nxs=220\nys=60\n");
        screenInstallBoardPages();
    }

    // Builds the page with allocation n failing; returns the number of
    // nothrow allocations the whole build made when nothing fails (n = 0).
    int buildWithFailure(const std::function<ieWnd*()>& make, int n) {
        g_seen = 0;
        g_failAt = n;
        // The counters are reset before each build, so allocation n always means the nth one made
        // by this page's factory.
        g_counting = true;
        ieWnd* page = make();
        // Counting stops before input and drawing, so only the build's own allocations can be
        // failed.
        g_counting = false;
        int made = g_seen;
        // The factory's first nothrow allocation is taken to be the page itself, so failing it
        // must give a null page rather than a page missing a control.
        if (n == 1) {
            EXPECT_EQ(page, nullptr);  // the page itself
        }
        if (!page) return made;
        root->AddChild(page);
        // A fixed series of key codes and a typed character are sent to reach whatever the page
        // does with keys, including controls next to a missing one.
        for (int k : {36, 35, 13, 37, 39, 38, 40, 32, 27}) key(k);
        root->Char('x', 0);
        // A grid of 36 taps, x from 10 to 310 in steps of 60 and y from 10 to 210 in steps of 40,
        // covers the whole 320 by 240 page.
        for (int y = 10; y < 240; y += 40)
            for (int x = 10; x < 320; x += 60) tap(x, y);
        step(60);
        root->Draw();
        // Whatever the page opened or left behind goes, down to the board.
        while (root->ChildCount() > 1) root->RemoveChild(root->children[root->ChildCount() - 1]);
        return made;
    }

    // Runs one build with nothing failing to learn the total, then one build per allocation. With
    // a total of 12 that means 12 more builds, each failing a different allocation. before() runs
    // ahead of every build so that each one starts from the same state.
    void everyFailure(const char* what, const std::function<ieWnd*()>& make, const std::function<void()>& before) {
        before();
        int total = buildWithFailure(make, 0);
        // At least two allocations are needed: the page itself and one control.
        ASSERT_GT(total, 1) << what;
        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE(std::string(what) + ": allocation " + std::to_string(n) + " of " + std::to_string(total));
            before();
            buildWithFailure(make, n);
        }
    }
};
}  // namespace

// Ten page factories are checked, each with the setup its page reads: players, a won level, or
// nothing.
TEST_F(Allocation, EveryPageCopesWithAControlItCannotAllocate) {
    auto nothing = [] {};
    auto players3 = [this] { players(3, 1); };
    auto levelWon = [this] {
        board->level = 1, board->field.mode = 0, board->field.scheme = 0;
        board->field.params.kinds = 4, board->field.params.nextKinds = 5;
        board->field.params.maxBonus = 0, board->field.params.nextMaxBonus = 0;
    };
    everyFailure("options", [] { return screenNewOptions(); }, players3);
    everyFailure("help", [] { return screenNewHelp(0); }, nothing);
    everyFailure("scores", [] { return screenNewScores(0); }, nothing);
    everyFailure("name entry", [] { return screenNewNameEntry(); }, nothing);
    everyFailure("player list", [] { return screenNewPlayerList(); }, players3);
    everyFailure("delete dialog", [] { return screenNewDeleteDialog(); }, players3);
    everyFailure("level complete", [this] { return screenNewLevelComplete(board); }, levelWon);
    everyFailure("level up", [this] { return screenNewLevelUp(board); }, levelWon);
    everyFailure("bonus intro", [] { return screenNewBonusIntro(); }, nothing);
    everyFailure("game over", [this] { return screenNewGameOver(board); }, players3);
}
