// Allocations that fail: the root window or the game window at start-up (the
// program cannot run without either: the run ends at once and shutdown still
// saves), and every "new (std::nothrow)" made while one of the shell's pages
// is built, failed in turn (the page comes without that control, or its
// factory yields null, and input, updates and drawing find their way around
// the gap).
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "host/clock.h"
#include "core/math.h"
#include "app/startup.h"
#include "game/game_wnd.h"
#include "gr/screen.h"
#include "screens/screens.h"
#include "common/in_process.h"
#include "ui/root.h"

namespace {
bool g_counting = false;
int g_failAt = 0;  // the counted allocation to fail, from 1; 0 none
int g_seen = 0;
size_t g_failSize = 0;  // or: the first allocation of this size fails
}  // namespace

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting && ++g_seen == g_failAt) return nullptr;
    if (g_failSize && n == g_failSize) {
        g_failSize = 0;
        return nullptr;
    }
    try {
        return ::operator new(n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

class Allocation : public InProcessRun {
protected:
    void TearDown() override {
        g_counting = false;
        g_failAt = 0;
        g_failSize = 0;
        InProcessRun::TearDown();
    }
};

TEST_F(Allocation, WithoutTheRootWindowTheRunEndsAtOnce) {
    onePlayer("");
    g_failSize = sizeof(ieRootWnd);
    EXPECT_EQ(run("50 shot late.png\n", 100), 0);
    EXPECT_FALSE(exists("late.png"));
    EXPECT_NE(read("gerr.log").find("no root window"), std::string::npos) << read("gerr.log");
    EXPECT_NE(read("profiles.ini").find("name=Robin"), std::string::npos);
    EXPECT_TRUE(exists("game.ini"));
}

TEST_F(Allocation, WithoutTheGameWindowTheRunEndsAtOnce) {
    onePlayer("");
    g_failSize = sizeof(GameWnd);
    EXPECT_EQ(run("50 shot late.png\n", 100), 0);
    EXPECT_FALSE(exists("late.png"));
    EXPECT_NE(read("gerr.log").find("no game window"), std::string::npos) << read("gerr.log");
    EXPECT_NE(read("profiles.ini").find("name=Robin"), std::string::npos);
}

TEST_F(Allocation, PagesWithoutSomeOfTheirControls) {
    onePlayer("level00=7\n");
    mathInit();
    timeInit();
    grSetCurrentFlags(0);
    appInit();
    ieRootWnd* root = appRootWnd();
    ASSERT_NE(root, nullptr);
    root->KeepOnly(gameBoard);
    gameBoard->level = 7;
    const struct {
        const char* name;
        std::function<ieWnd*()> make;
    } pages[] = {
        {"main menu", screenNewMainMenu},   {"game menu", screenNewGameMenu},
        {"exit", screenNewExitDialog},      {"abort", screenNewAbortDialog},
        {"loading", screenNewLoading},      {"start", screenNewStart},
        {"continue", screenNewContinueDialog},
        {"end", screenNewEndScreen},  // last: a key on it empties the whole stack
    };
    int done = 0;
    for (const auto& p : pages) {
        g_seen = 0;
        g_counting = true;
        delete p.make();
        g_counting = false;
        int total = g_seen;
        ASSERT_GE(total, 1) << p.name;
        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE(std::string(p.name) + ": allocation " + std::to_string(n) + " of " + std::to_string(total));
            g_seen = 0;
            g_failAt = n;
            g_counting = true;
            ieWnd* page = p.make();
            g_counting = false;
            g_failAt = 0;
            if (n == 1) {
                EXPECT_EQ(page, nullptr);  // the page itself
            }
            if (!page) continue;
            // Keys that move, press and release, and a tap on every control
            // that is still there; then steps and a frame.
            root->AddChild(page);
            for (int k : {36, 35, 37, 39}) {
                root->KeyDown(k, 0);
                root->KeyUp(k, 0);
            }
            for (int y = 20; y < 240; y += 40)
                for (int x = 20; x < 320; x += 60) {
                    int32_t pt = wndPackPoint(x, y);
                    root->Stylus(0, pt);
                    root->KeyDown(1, pt);
                    root->Stylus(0, pt);
                    root->KeyUp(1, pt);
                }
            for (int s = 0; s < 20; ++s) root->Update(25);
            root->Draw();
            // Whatever the page opened or left behind goes, down to the board;
            // the end screen takes the board with it, so it is built once.
            if (root->ChildCount() == 0) break;
            root->KeepOnly(gameBoard);
            root->fadeMode = 0;
        }
        ++done;
        if (root->ChildCount() == 0) break;
    }
    EXPECT_EQ(done, 8);
    appDone();
}

}  // namespace
