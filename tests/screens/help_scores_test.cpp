// Help pages and high-score pages.
#include <gtest/gtest.h>

#include <string>

#include "chars/hero.h"
#include "chars/hiscore.h"
#include "pages_support.h"
#include "screens/help.h"
#include "ui/switch.h"

namespace {
// Builds the INI sections of a "page" switch with n alternatives, each pointing at its own [pN]
// section, followed by the left and right arrows and a back button; for n=3 it writes 0=p0, 1=p1,
// 2=p2 and the sections [p0], [p1], [p2].
std::string pageSwitch(int n) {
    std::string s = "[page]\nx=70\ny=7\nxs=180\nys=20\n";
    for (int i = 0; i < n; ++i) s += std::to_string(i) + "=p" + std::to_string(i) + "\n";
    for (int i = 0; i < n; ++i) s += "[p" + std::to_string(i) + "]\nname=Page\n";
    return s + "[left]\nxs=18\nys=20\n[right]\nxs=18\nys=20\n[back]\nx=115\ny=210\nxs=90\nys=22\n";
}

// Copies a window's caption into a std::string through a stack buffer.
std::string text(const ieWnd* w) {
    char buf[256];
    w->GetText(buf);
    return buf;
}

class Info : public PagesTest {
protected:
    // Writes three help layouts, help0 to help2, whose ten lines all carry the caption "Help n",
    // so any line tells which page is showing; lines start at y=40 and step 16 pixels, putting
    // line9 at y=184.
    void SetUp() override {
        PagesTest::SetUp();
        for (int n = 0; n < 3; ++n) {
            std::string s = "[main]\nxs=320\nys=240\n" + pageSwitch(3);
            for (int i = 0; i < 10; ++i)
                s += "[line" + std::to_string(i) + "]\nx=20\ny=" + std::to_string(40 + 16 * i) +
                     "\nxs=250\nys=16\nname=Help " + std::to_string(n) + "\n";
            put("data/ini/help" + std::to_string(n) + ".ini", s);
        }
        // Only the first row of each score column is described, at y=66; the test expects the page
        // to repeat each cell for ten rows.
        put("data/ini/score.ini", "[main]\nxs=320\nys=240\n" + pageSwitch(3) +
                                      "[head]\nx=18\ny=40\nxs=140\nys=20\n[head2]\nx=162\ny=40\nxs=140\nys=20\n"
                                      "[highscore11]\nx=22\ny=66\nxs=96\nys=11\n"
                                      "[highscore12]\nx=98\ny=66\nxs=56\nys=11\n"
                                      "[highscore21]\nx=166\ny=66\nxs=96\nys=11\n"
                                      "[highscore22]\nx=242\ny=66\nxs=56\nys=11\n");
    }
    // Name and score cells of a table column, in child order.
    std::vector<ieWnd*> cells(ieScreen* page, const char* section) {
        // All ten rows of a column share one section name, so child order gives row order.
        std::vector<ieWnd*> v;
        for (int i = 0; i < page->ChildCount(); ++i)
            if (std::string(page->children[i]->name) == section) v.push_back(page->children[i]);
        return v;
    }
};
}  // namespace

TEST_F(Info, HelpPagesFlipThroughTheirSwitchAndBackShowsTheHero) {
    heroSetVisible(1);
    auto* page = open(new HelpPage(0));
    EXPECT_EQ(heroGet().visible, 0);
    EXPECT_EQ(text(page->FindChild("line9")), "Help 0");
    EXPECT_EQ(page->escIndex, -1);
    EXPECT_EQ(page->SelectedChild()->state, WND_IGNORE);  // nothing usable selected yet
    key(27);  // Escape does nothing on a help page
    EXPECT_EQ(top(), page);

    ieWnd* sw = page->FindChild("page");
    // A stylus move without a press over the middle of the 180-wide switch makes it the selected
    // child, so the right-arrow key that follows goes to the switch.
    root->Stylus(0, wndPackPoint(sw->x + 90, sw->y + 10));
    key(39);  // the next page
    settle();
    auto* next = dynamic_cast<HelpPage*>(top());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(text(next->FindChild("line0")), "Help 1");
    EXPECT_EQ(next->FindChild("page")->selected, 1);
    // The next page replaces the old one rather than stacking on it: the root holds only the board
    // and the new page.
    EXPECT_EQ(root->ChildCount(), 2);  // the old page went

    tapOn(next->FindChild("back"));
    // The hero is shown at once on back, before the fade; the page leaves only after settle lets
    // the fade finish.
    EXPECT_EQ(heroGet().visible, 1);
    settle();
    EXPECT_EQ(top(), board);
}

TEST_F(Info, ScoreRowsShowBothSchemesOfTheModeElevenPixelsApart) {
    // The third argument is the mode, so all but Dee land on page 1; the fourth picks the column,
    // scheme 0 on the left and scheme 1 on the right.
    hiscoreSubmit(500, "Ann", 1, 0);
    hiscoreSubmit(900, "Bob", 1, 0);
    hiscoreSubmit(300, "Cy", 1, 1);
    hiscoreSubmit(777, "Dee", 0, 0);  // another mode: not on page 1
    auto* page = open(new ScorePage(1));
    auto left = cells(page, "highscore11"), leftScores = cells(page, "highscore12");
    auto right = cells(page, "highscore21"), rightScores = cells(page, "highscore22");
    ASSERT_EQ(left.size(), 10u);
    ASSERT_EQ(right.size(), 10u);
    // Rows are ranked by score, highest first, and each name is prefixed by its rank: Bob's 900
    // beats Ann's 500.
    EXPECT_EQ(text(left[0]), "1. Bob");
    EXPECT_EQ(text(leftScores[0]), "900");
    EXPECT_EQ(text(left[1]), "2. Ann");
    EXPECT_EQ(text(right[0]), "1. Cy");
    EXPECT_EQ(text(rightScores[0]), "300");
    // An empty row still shows its rank, followed by an empty name.
    EXPECT_EQ(text(right[9]), "10. ");
    // A row nobody has reached shows a dash, never a score of 0.
    EXPECT_EQ(text(rightScores[1]), "-");
    EXPECT_EQ(text(rightScores[9]), "-");
    EXPECT_EQ(text(leftScores[2]), "-");
    for (int r = 0; r < 10; ++r) {
        // Row r sits at 66 + 11r, so row 9 is at y=165.
        EXPECT_EQ(left[r]->y, 66 + 11 * r);
        EXPECT_EQ(rightScores[r]->y, 66 + 11 * r);
        // Cells cannot be selected, which leaves the selection on back.
        EXPECT_EQ(left[r]->state, WND_IGNORE);
    }
    EXPECT_EQ(page->FindChild("page")->selected, 1);
    EXPECT_EQ(page->SelectedChild(), page->FindChild("back"));
}

// Escape on a score page falls back from "head" to "page" and presses it;
// only a release by Enter or the stylus turns the page.
TEST_F(Info, EscapeOnAScorePagePressesThePageSwitchWithoutTurningIt) {
    auto* page = open(new ScorePage(0));
    ieWnd* sw = page->FindChild("page");
    // Escape falls back to the page switch, selects it and presses it.
    root->KeyDown(27, 0);
    EXPECT_EQ(page->SelectedChild(), sw);
    EXPECT_EQ(sw->state, WND_PRESS);
    root->KeyUp(27, 0);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(sw->selected, 0);
    // An Enter release with no press before it turns the page from 0 to 1.
    root->KeyUp(13, 0);
    settle();
    auto* next = dynamic_cast<ScorePage*>(top());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->FindChild("page")->selected, 1);
}
