/*
 * Sets up and tears down the shared page fixture. Each test gets a scratch directory, a silent
 * hero, a 320x240 16-bit screen and a root window owning a game board, with global game state
 * reset before and after. The helpers drive the root the way the host does: 25 ms update steps,
 * key down/up pairs, and stylus taps made of a move, a press, a move and a release.
 */
#include "pages_support.h"
#include "common/tga.h"

#include <cstdio>
#include <vector>

#include "chars/hero.h"
#include "chars/hiscore.h"
#include "ui/minileaf.h"
#include "gr/blit.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "res/prof.h"
#include "screens/zoom.h"

namespace {
// No-op callbacks, so the hero never reaches the sound system during tests.
void quiet(const char*) {}
void quiet0() {}
const HeroSound kQuiet = {quiet, quiet, quiet0, quiet0};

// Replaces each global with a default object and clears high scores and the screen factory; it
// runs in both SetUp and TearDown, so no test sees another's state.
void resetGame() {
    heroGet() = Hero();
    miniLeaves() = MiniLeaves();
    profTable = ProfileTable();
    hiscoreClear();
    zoomAnim = ZoomAnim();
    gameSetScreenFactory(nullptr);
}
}  // namespace

void PagesTest::SetUp() {
    TmpRoot::SetUp();
    resetGame();
    heroSetSound(&kQuiet);
    grInit(320, 240, 16, 0);
    root = new ieRootWnd();
    root->xs = 320, root->ys = 240;
    board = new GameWnd();
    board->xs = 320, board->ys = 240;
    // The board is the root's first child, so pages added later sit above it.
    root->AddChild(board);
}

void PagesTest::TearDown() {
    delete root;  // takes the board and every page with it
    root = nullptr;
    board = nullptr;
    grDone();
    heroSetSound(nullptr);
    resetGame();
    TmpRoot::TearDown();
}

void PagesTest::putTga(const std::string& rel, int w, int h, uint32_t rgb) {
    put(rel, tgaSolid(w, h, rgb));
}

// Player i gets effects volume 0.1(i+1), music volume 0.05(i+1), balls 1 + i % 8 and small 10 + i;
// player 1, for example, has 0.2, 0.1, 2 and 11.
void PagesTest::players(int n, int current) {
    ProfileTable& t = profTable;
    t = ProfileTable();
    for (int i = 0; i < n; ++i) {
        Profile& p = t.records[i];
        p = Profile();
        std::snprintf(p.name, sizeof p.name, "P%d", i);
        p.effectsVolume = 0.1f * (float)(i + 1);
        p.musicVolume = 0.05f * (float)(i + 1);
        p.balls = 1 + i % 8;
        p.small = 10 + i;
    }
    t.count = n;
    t.current = current;
}

void PagesTest::step(int n) {
    for (int i = 0; i < n; ++i) root->Update(25);
}

void PagesTest::settle() {
    // Capped at 200 updates (5 s), so a fade that never ends cannot hang a test.
    for (int i = 0; i < 200 && root->fadeMode; ++i) root->Update(25);
}

void PagesTest::key(int code) {
    root->KeyDown(code, 0);
    root->KeyUp(code, 0);
}

// A move, a press with code 1, a second move, then the release.
void PagesTest::tap(int x, int y) {
    int32_t p = wndPackPoint(x, y);
    root->Stylus(0, p);
    root->KeyDown(1, p);
    root->Stylus(0, p);
    root->KeyUp(1, p);
}

// For example, a back button at x=115 with xs=90 is tapped at x=160.
void PagesTest::tapOn(const ieWnd* w) { tap(w->x + w->xs / 2, w->y + w->ys / 2); }
