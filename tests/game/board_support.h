// A board without the game's data: a scratch program directory holding a
// small game.ini and solid-colour images written by the test, a board built
// from it, and helpers to seed the grid from rows of digits, tap cells and
// step the board 25 ms at a time.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/tmp_root.h"
#include "game/game_wnd.h"

// Colours of the test images (RGB, exact in RGB565).
enum : uint32_t {
    kBackground = 0x00F800,  // board background: green
    kCornerTL = 0xF80000,
    kCornerTR = 0x0000F8,
    kCornerBR = 0xF8F800,
    kCornerBL = 0x00F8F8,
    kCentre = 0xF800F8,
};

class TestBoard : public GameWnd {
public:
    std::vector<std::string> sounds;
    void playSound(const char* name, bool) override { sounds.emplace_back(name); }
    int count(const char* name) const {
        int n = 0;
        for (const std::string& s : sounds) n += s == name;
        return n;
    }
};

// Rows top to bottom; '0'..'9' kinds, '.' an empty cell.
using Rows = std::vector<std::string>;

// Kind (x + 3y) mod 8: no kind appears three times in any 4 x 4 window, so
// the board holds no match and no possible move. Shapes drawn over it with
// kind 9 stand alone.
Rows plainRows();
Rows withCells(Rows rows, std::initializer_list<std::pair<int, int>> cells, char kind = '9');
// Kind 9 in (0,7), (1,7) and (2,6): swapping (2,6) down completes the bottom
// row's line of three. A second move of kind 8 in the top right corner stays
// after it, so a classic game goes on.
inline Rows lineReady() {
    return withCells(withCells(plainRows(), {{0, 7}, {1, 7}, {2, 6}}), {{5, 0}, {6, 0}, {7, 1}}, '8');
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteFile(const std::string& path, const std::string& bytes);
    void WriteSolidTga(const std::string& path, int w, int h, uint32_t rgb);
    // A 25 x 25 star: left half red, right half blue, on black.
    void WriteStar();

    // Starts a level, then replaces the drop-in with these rows at rest and
    // the board waiting for the player.
    void Begin(int mode, int scheme, int level, const Rows& rows, GameWnd* board = nullptr);
    void Load(const Rows& rows, GameWnd* board = nullptr);
    void Bonus(int x, int y, int kind);

    static int32_t CellPoint(int cx, int cy) { return wndPackPoint(cx * 25 + 32, cy * 25 + 32); }
    void Tap(int cx, int cy, int key = 1);
    void TapPoint(int px, int py, int key = 1);
    void Step(int n = 1);
    // Steps until pred holds; returns the steps taken, or -1 after limit.
    int StepUntil(const std::function<bool()>& pred, int limit = 2000);

    int Kind(int x, int y) const;
    int State() const { return b->field.state; }
    uint16_t Pixel(int x, int y) const;

    TestBoard* b = nullptr;
    std::unique_ptr<TmpProgramDir> root_;
    std::string dir_;
};

uint16_t rgb565(uint32_t rgb);
