#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gr/gr.h"
#include "gr/sprite.h"
#include "ui/minileaf.h"
#include "ui/root.h"
#include "ui_support.h"

namespace {

std::vector<std::string>* gLog;

// A page that paints its rectangle in one colour and counts what reaches it.
struct Page : ieWnd {
    uint32_t colour;
    int updates = 0, keys = 0;
    Page(const char* n, uint32_t rgb, int w = 320, int h = 240, int px = 0, int py = 0) : colour(rgb) {
        SetName(n);
        x = (int16_t)px;
        y = (int16_t)py;
        xs = (int16_t)w;
        ys = (int16_t)h;
    }
    ~Page() override {
        if (gLog) gLog->push_back(std::string("gone ") + name);
    }
    int KeyDown(int, int) override { return ++keys; }
    int KeyUp(int, int) override { return ++keys; }
    int Char(int, int) override { return ++keys; }
    int Update(int ms) override {
        ++updates;
        ieWnd::Update(ms);
        return 1;
    }
    int Draw() override {
        grFillRect(x, y, x + xs, y + ys, 0xFF000000u | colour);
        return 0;
    }
};

class Root : public UiTest {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        UiTest::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        gLog = nullptr;
        rootHeroUpdate = nullptr;
        miniLeaves() = MiniLeaves();
        UiTest::TearDown();
    }
};

const uint32_t kWhite = 0xFFFFFF, kRed = 0xF80000;

// Black filled over d at the given alpha, as the fill blends it.
uint16_t blackOver(uint16_t d, int alpha) {
    if (alpha < 15) return d;
    if (alpha >= 240) return 0;
    return (uint16_t)(((((d & 0x1F) * (255 - alpha)) & 0x1F00) | (((d & 0xF800) * (255 - alpha)) & 0xF80000) |
                       (((d & 0x07E0) * (255 - alpha)) & 0x7E000)) >> 8);
}

}  // namespace

TEST_F(Root, FullScreenPagesReplaceEachOtherThroughAFadeThatSwallowsInput) {
    ieRootWnd root;
    Page* menu = new Page("menu", kWhite);
    root.PushScreen(menu);
    EXPECT_EQ(root.fadeMode, 0);  // nothing to fade from
    for (int i = 0; i < 4; ++i) root.Update(25);

    Page* opts = new Page("options", kRed);
    EXPECT_EQ(root.PushScreen(opts), opts);
    EXPECT_EQ(root.SelectedChild(), opts);
    EXPECT_EQ(root.fadeMode, 1);
    EXPECT_EQ(root.fadeTarget, menu);

    // 400 ms out: only the old page, darkening; then 400 ms in on the new one.
    int outDraws = 0, inDraws = 0;
    while (root.fadeMode) {
        ASSERT_LT(outDraws + inDraws, 100);
        int elapsed = root.time - root.fadeStart;
        EXPECT_EQ(root.KeyDown(13, 0), 1);
        EXPECT_EQ(root.KeyUp(13, 0), 1);
        EXPECT_EQ(root.Char('a', 0), 1);
        EXPECT_EQ(root.Stylus(1, 0), 1);
        Clear(0x00FC00);
        root.Draw();
        if (root.fadeMode & 1) {
            ++outDraws;
            EXPECT_EQ(Pixel(5, 5), blackOver(0xFFFF, elapsed * 255 / 400)) << elapsed;
        } else {
            ++inDraws;
            EXPECT_EQ(Pixel(5, 5), blackOver(rgb565(kRed), 255 - elapsed * 255 / 400)) << elapsed;
        }
        EXPECT_EQ(root.Update(25), 1);
    }
    EXPECT_EQ(outDraws, 17);  // 0 to 400 ms
    EXPECT_EQ(inDraws, 16);   // 25 to 400 ms
    EXPECT_EQ(opts->updates, 1);  // the step that ends the fade runs the stack again
    EXPECT_EQ(opts->keys, 0);
    EXPECT_EQ(menu->keys, 0);
    EXPECT_EQ(menu->updates, 4);
    EXPECT_EQ(root.ChildCount(), 2);  // the menu is kept below

    root.Update(25);
    EXPECT_EQ(opts->updates, 2);
    EXPECT_EQ(root.KeyDown(13, 0), 1);
    EXPECT_EQ(opts->keys, 1);
    Clear();
    root.Draw();
    EXPECT_EQ(Pixel(5, 5), rgb565(kRed));  // the page below is not drawn at all
}

TEST_F(Root, ADialogOpensWithoutAFadeOverAVeiledPage) {
    ieRootWnd root;
    Page* menu = new Page("menu", kWhite);
    root.PushScreen(menu);
    Page* dialog = new Page("dialog", kRed, 100, 50, 110, 95);
    root.PushScreen(dialog);
    EXPECT_EQ(root.fadeMode, 0);
    root.Draw();
    EXPECT_EQ(Pixel(5, 5), 0xAD75);  // white under black at alpha 80
    EXPECT_EQ(Pixel(150, 100), rgb565(kRed));

    root.Update(25);
    EXPECT_EQ(dialog->updates, 1);
    EXPECT_EQ(menu->updates, 0);  // the top screen claims the step

    // Closing the dialog removes it in the same step.
    EXPECT_EQ(root.CloseScreen(dialog), 1);
    EXPECT_EQ(log, std::vector<std::string>{"gone dialog"});
    EXPECT_EQ(root.SelectedChild(), menu);
    EXPECT_EQ(root.fadeMode, 0);
}

TEST_F(Root, ClosingAFullScreenPageRemovesItAfterItsFade) {
    ieRootWnd root;
    Page* board = new Page("board", kWhite);
    root.PushScreen(board);
    Page* menu = new Page("menu", kRed);
    root.PushScreen(menu);
    while (root.fadeMode) root.Update(25);

    // With the board and a full-screen menu, the board neither updates nor draws.
    board->updates = 0;
    root.Update(25);
    EXPECT_EQ(board->updates, 0);
    Clear(0x00FC00);
    root.Draw();
    EXPECT_EQ(Pixel(5, 5), rgb565(kRed));

    root.CloseScreen(menu);
    EXPECT_EQ(root.fadeMode, 5);
    for (int t = 0; t < 400; t += 25) {
        EXPECT_TRUE(log.empty()) << t;
        root.Update(25);
    }
    root.Update(25);
    EXPECT_EQ(log, std::vector<std::string>{"gone menu"});
    EXPECT_EQ(root.fadeMode, 2);
    EXPECT_EQ(root.SelectedChild(), board);
}

TEST_F(Root, CloseWithANextScreenAttachesItFirst) {
    ieRootWnd root;
    root.PushScreen(new Page("board", kWhite));
    Page* dlg = new Page("dlg", kRed, 10, 10);
    root.PushScreen(dlg);
    Page* next = new Page("next", kRed, 20, 20);
    root.CloseScreen(dlg, next);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.SelectedChild(), next);
    EXPECT_EQ(root.CloseScreen(nullptr), 1);  // only re-clamps
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.PushScreen(nullptr), nullptr);  // a screen that could not be made
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.SelectedChild(), next);
}

TEST_F(Root, ResetAndKeepOnlyEmptyTheStack) {
    ieRootWnd root;
    Page* board = new Page("board", kWhite);
    root.PushScreen(board);
    root.PushScreen(new Page("a", kRed, 10, 10));
    root.PushScreen(new Page("b", kRed, 10, 10));
    root.KeepOnly(board);
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.children[0], board);
    EXPECT_EQ(log, (std::vector<std::string>{"gone a", "gone b"}));

    log.clear();
    root.PushScreen(new Page("c", kRed));  // a fade starts from the board...
    EXPECT_EQ(root.fadeTarget, board);
    Page* menu = new Page("menu", kRed);
    root.ResetScreens(menu);  // ...and the reset clears it with the others
    EXPECT_EQ(log, (std::vector<std::string>{"gone board", "gone c"}));
    EXPECT_EQ(root.fadeTarget, nullptr);
    EXPECT_EQ(root.ChildCount(), 1);
    EXPECT_EQ(root.SelectedChild(), menu);
    while (root.fadeMode) root.Update(25);
    root.ResetScreens();
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.selected, -1);
}

TEST_F(Root, MiniLeavesAndHeroRunUnderFullScreenPagesAndSeeTapsFirst) {
    static std::vector<std::string> calls;
    calls.clear();
    rootHeroUpdate = [](int ms) { calls.push_back("hero " + std::to_string(ms)); };
    // One leaf waiting to start (its delay counts the steps) at the top left.
    grSprite image = {};
    image.width = image.height = 10;
    MiniLeaves& m = miniLeaves();
    m.lastIndex = 1;
    m.leaf[1].image = &image;
    m.leaf[1].delay = 100;
    ieRootWnd root;
    root.PushScreen(new Page("menu", kWhite));
    root.PushScreen(new Page("menu2", kWhite));  // fading now
    root.KeyDown(1, wndPackPoint(3, 4));
    EXPECT_EQ(m.leaf[1].fallRate, -2);  // blown away although the fade holds the keys
    root.Update(25);
    EXPECT_EQ(m.leaf[1].delay, 99);
    EXPECT_EQ(calls, (std::vector<std::string>{"hero 25"}));

    while (root.fadeMode) root.Update(25);
    calls.clear();
    int delay = m.leaf[1].delay;
    root.PushScreen(new Page("dialog", kRed, 100, 100));
    root.Update(25);
    EXPECT_TRUE(calls.empty());  // a dialog on top: neither runs
    EXPECT_EQ(m.leaf[1].delay, delay);
}

TEST_F(Root, AFullStackDropsTheScreenItCannotHold) {
    ieRootWnd root;
    for (int i = 0; i < WND_MAX_CHILDREN; ++i) root.PushScreen(new Page("p", kRed, 10, 10));
    EXPECT_EQ(root.PushScreen(new Page("extra", kRed, 10, 10)), nullptr);
    EXPECT_EQ(log.back(), "gone extra");
    EXPECT_EQ(root.ChildCount(), WND_MAX_CHILDREN);
}
