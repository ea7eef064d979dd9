#include <gtest/gtest.h>

#include <vector>

#include "gr/gr.h"
#include "ui/screen.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui_support.h"

namespace {

const uint32_t kRed = 0xF80000, kBlue = 0x0000F8, kGreen = 0x00FC00;

// A page with a title plate, three buttons and a back button, built the way
// every page is: look from "main", controls in order, initial selection, Escape.
struct TestPage : ieScreen {
    std::vector<ieWnd*> commands;
    TestPage(const char* file, const char* esc) {
        Load(file, "main");
        AddControl(new ieSprite, file, "title", WND_IGNORE, 0, SCREEN_FONT_MENU);
        AddControl(new ieButton, file, "play", WND_NORMAL, 1, SCREEN_FONT_MENU);
        AddControl(new ieButton, file, "options", WND_NORMAL, 0, SCREEN_FONT_GAME);
        AddControl(new ieSprite, file, "plate", WND_IGNORE, 0, SCREEN_FONT_MENU);
        AddControl(new ieButton, file, "back", WND_NORMAL, 0, SCREEN_FONT_MENU);
        Select(FindIndex("play"), 0);
        escIndex = (int8_t)FindIndex(esc);
    }
    int Command(ieWnd* sender) override {
        commands.push_back(sender);
        return 1;
    }
};

class Screen : public UiTest {
protected:
    const char* kFile = "data/ini/page.ini";
    void SetUp() override {
        UiTest::SetUp();
        WriteSolidTga("data/bg.tga", 320, 240, kBlue);
        WriteSolidTga("data/over.tga", 20, 20, kGreen);
        WriteFile(kFile,
                  "[main]\r\nxs=320\r\nys=240\r\nignore=data/bg.tga\r\nnormal=data/over.tga\r\n"
                  "[title]\r\nx=0\r\ny=0\r\nxs=320\r\nys=30\r\n"
                  "[play]\r\nx=100\r\ny=50\r\nxs=120\r\nys=30\r\nselect=3\r\n"
                  "[options]\r\nx=100\r\ny=90\r\nxs=120\r\nys=30\r\nfont=data/font.tga\r\n"
                  "[plate]\r\nx=100\r\ny=130\r\nxs=120\r\nys=30\r\n"
                  "[back]\r\nx=100\r\ny=170\r\nxs=120\r\nys=30\r\n");
        WriteSolidTga("data/menufont.tga", 10, 20, kRed);
        WriteSolidTga("data/gamefont.tga", 10, 20, kRed);
        Font();  // "options" names it
        uiMenuFont = grGetFont("data/menufont.tga");
        uiGameFont = grGetFont("data/gamefont.tga");
    }
    void TearDown() override {
        grReleaseSprite(uiMenuFont);
        grReleaseSprite(uiGameFont);
        uiMenuFont = uiGameFont = nullptr;
        UiTest::TearDown();
    }
};

}  // namespace

TEST_F(Screen, AddControlGivesFontStateAndBandOffset) {
    TestPage page(kFile, "back");
    ASSERT_EQ(page.ChildCount(), 5);
    ieWnd* play = page.FindChild("PLAY");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(page.FindIndex("play"), 1);
    EXPECT_EQ(page.FindIndex("nothere"), -1);
    EXPECT_EQ(page.FindChild("nothere"), nullptr);
    EXPECT_EQ(play->font, uiMenuFont);
    EXPECT_EQ(play->select, 1);  // the screen's value overrides the section's 3
    EXPECT_EQ(page.children[2]->font, Font());  // the section's font wins over the game font
    EXPECT_EQ(page.children[0]->state, WND_IGNORE);
    EXPECT_EQ(page.selected, 1);
    EXPECT_EQ(play->state, WND_ACTIVE);
    EXPECT_EQ(page.escIndex, 4);
    EXPECT_EQ(page.AddControl(nullptr, kFile, "x", WND_NORMAL, 0, 0), nullptr);
}

TEST_F(Screen, EscapePressesAndReleasesTheBackControl) {
    TestPage page(kFile, "back");
    ieWnd* back = page.FindChild("back");
    EXPECT_EQ(page.KeyDown(27, 0), 1);
    EXPECT_EQ(page.selected, 4);
    EXPECT_EQ(back->state, WND_PRESS);
    EXPECT_TRUE(page.commands.empty());
    EXPECT_EQ(page.KeyUp(27, 0), 1);
    ASSERT_EQ(page.commands.size(), 1u);
    EXPECT_EQ(page.commands[0], back);
    EXPECT_EQ(back->state, WND_ACTIVE);
}

TEST_F(Screen, EscapeOnADecorationPressesTheNearestControlBeforeIt) {
    TestPage page(kFile, "plate");
    ieWnd* options = page.FindChild("options");
    page.Select(4, 0);
    EXPECT_EQ(page.KeyDown(27, 0), 1);
    EXPECT_EQ(page.selected, 2);  // walked on past the plate, away from the selection
    EXPECT_EQ(options->state, WND_PRESS);
    // The Escape control is not the selected one, so releasing Escape does not
    // release the pressed control.
    EXPECT_EQ(page.KeyUp(27, 0), 0);
    EXPECT_TRUE(page.commands.empty());
    EXPECT_EQ(options->state, WND_PRESS);

    TestPage none(kFile, "nothere");
    EXPECT_EQ(none.escIndex, -1);
    EXPECT_EQ(none.KeyDown(27, 0), 0);
    EXPECT_EQ(none.selected, 1);
}

TEST_F(Screen, HomeAndEndSelectTheFirstAndLastUsableControls) {
    TestPage page(kFile, "back");
    EXPECT_EQ(page.KeyUp(35, 0), 1);
    EXPECT_EQ(page.selected, 4);
    EXPECT_EQ(page.KeyUp(36, 0), 1);
    EXPECT_EQ(page.selected, 1);  // the title is a decoration
    EXPECT_EQ(page.KeyUp(40, 0), 0);  // arrows do not move the selection
    EXPECT_EQ(page.selected, 1);
}

TEST_F(Screen, ATapSelectsAndPressesOnlyUsableControls) {
    TestPage page(kFile, "back");
    int32_t onOptions = wndPackPoint(150, 100), onPlate = wndPackPoint(150, 140);
    // A tap on the plate: nothing selected, nothing pressed.
    page.Stylus(0, onPlate);
    EXPECT_EQ(page.KeyDown(1, onPlate), 0);
    EXPECT_EQ(page.selected, 1);
    EXPECT_EQ(page.FindChild("plate")->state, WND_IGNORE);
    // A tap on options: the host's stylus event selects it, the press presses it.
    EXPECT_EQ(page.Stylus(0, onOptions), 0);
    EXPECT_EQ(page.selected, 2);
    EXPECT_EQ(page.KeyDown(1, onOptions), 1);
    page.Stylus(0, onOptions);
    EXPECT_EQ(page.KeyUp(1, onOptions), 1);
    ASSERT_EQ(page.commands.size(), 1u);
    EXPECT_STREQ(page.commands[0]->name, "options");
}

TEST_F(Screen, UpdateClaimsTheStepAndDrawPutsTheBackgroundFirst) {
    ieRootWnd root;
    struct Low : ieWnd {
        int updates = 0;
        int Update(int) override { return ++updates, 0; }
    };
    Low* low = new Low;
    root.AddChild(low);
    TestPage* page = new TestPage(kFile, "back");
    root.AddChild(page);
    root.Update(25);
    EXPECT_EQ(low->updates, 0);
    EXPECT_EQ(page->time, 25);
    EXPECT_EQ(page->FindChild("play")->time, 25);

    page->Draw();
    EXPECT_EQ(Pixel(5, 5), rgb565(kGreen));  // the normal image over the background
    EXPECT_EQ(Pixel(25, 25), rgb565(kBlue));

    // Without an "ignore" image there is no background; the rest still draws.
    WriteFile(kFile, "[main]\r\nnormal=data/over.tga\r\n");
    Clear(kRed);
    TestPage bare(kFile, "back");
    bare.Draw();
    EXPECT_EQ(Pixel(5, 5), rgb565(kGreen));
    EXPECT_EQ(Pixel(25, 25), rgb565(kRed));
}
