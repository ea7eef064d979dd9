// Pages on a root window over a real game board, in a scratch program
// directory: small layouts written by the tests (no images unless a test
// writes some), the profile table, high scores, hero and mini leaves reset on
// both ends.
#pragma once
#include <string>

#include "common/tmp_root.h"
#include "game/game_wnd.h"
#include "ui/root.h"

class PagesTest : public TmpRoot {
protected:
    void SetUp() override;
    void TearDown() override;

    // A solid 24-bit TGA of w x h in one colour.
    void putTga(const std::string& rel, int w, int h, uint32_t rgb);
    // n players named P0, P1, ... with the given current player.
    void players(int n, int current);

    // Attaches a page without a fade (as AddChild does) and returns it.
    template <class T>
    T* open(T* page) {
        root->AddChild(page);
        return page;
    }
    ieWnd* top() const { return root->SelectedChild(); }
    // Root update steps of 25 ms; settle runs them until no fade is left.
    void step(int n = 1);
    void settle();
    void key(int code);  // down and up through the root
    void tap(int x, int y);  // stylus tap through the root, as the host sends it
    void tapOn(const ieWnd* w);  // a tap in the middle of a window

    ieRootWnd* root = nullptr;
    GameWnd* board = nullptr;
};
