// Help pages and high-score pages.
#include "screens/help.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "gr/font.h"
#include "screens/screens.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/switch.h"

static const char* const kScoreLayout = "data/ini/score.ini";

static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

static ieRootWnd* rootOf(ieWnd* w) {
    ieRootWnd* r = screenRoot();
    return r ? r : dynamic_cast<ieRootWnd*>(w->parent);
}

static void showPage(ieWnd* pageSwitch, int n) {
    if (pageSwitch && n >= 0 && n < pageSwitch->ChildCount()) pageSwitch->selected = (int8_t)n;
}

// "back" and a new page: both leave through the root; the next page, if any,
// takes this one's place.
static int leave(ieWnd* page, ieWnd* next) {
    ieRootWnd* r = rootOf(page);
    if (!r) {
        delete next;
        return 0;
    }
    return r->CloseScreen(page, next);
}

// ---------------------------------------------------------------- help

HelpPage::HelpPage(int page) {
    char layout[32];
    std::snprintf(layout, sizeof layout, "data/ini/help%d.ini", page);
    Load(layout, "main");
    ieWnd* pages = AddControl(new (std::nothrow) ieSwitchSelect(), layout, "page", WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), layout, "back", WND_NORMAL, 0, SCREEN_FONT_MENU);
    for (int i = 0; i < 10; ++i) {
        char section[8];
        std::snprintf(section, sizeof section, "line%d", i);
        AddControl(new (std::nothrow) ieText(), layout, section, WND_IGNORE, 1, SCREEN_FONT_GAME);
    }
    heroSetVisible(0);
    showPage(pages, page);
    // A help page has no "head": Escape does nothing here.
    escIndex = (int8_t)FindIndex("head");
}

int HelpPage::Command(ieWnd* sender) {
    if (named(sender, "page")) return leave(this, new (std::nothrow) HelpPage(sender->selected));
    if (named(sender, "back")) {
        heroSetVisible(1);
        return leave(this, nullptr);
    }
    return 0;
}

ieWnd* screenNewHelp(int page) { return new (std::nothrow) HelpPage(page); }

// ---------------------------------------------------------------- high scores

// A row's name ends a few pixels before its score begins: the score cell is
// right-aligned on its middle, and the name cell left-aligned at its x.
static const char* const kEmptyScoreRow = "-";

static void fitBeforeScore(ieWnd* nameCell, const ieWnd* scoreCell) {
    const int gap = 4;
    int w = scoreCell->xs < 0 ? -scoreCell->xs : scoreCell->xs;
    int scoreLeft = scoreCell->x + w / 2 - (scoreCell->font ? grTextWidthW(scoreCell->font, scoreCell->text) : 0);
    int room = scoreLeft - gap - nameCell->x;
    nameCell->xs = (int16_t)(room > 0 ? room : 0);
    nameCell->fitCaption = 1;
}

ScorePage::ScorePage(int page) {
    const char* f = kScoreLayout;
    Load(f, "main");
    ieWnd* pages = AddControl(new (std::nothrow) ieSwitchSelect(), f, "page", WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieSprite(), f, "head", WND_IGNORE, 3, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieSprite(), f, "head2", WND_IGNORE, 3, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), f, "back", WND_NORMAL, 0, SCREEN_FONT_MENU);
    heroSetVisible(0);
    // The layout gives row 0 of each column; the others follow 11 pixels apart.
    static const char* const kCells[2][2] = {{"highscore11", "highscore12"}, {"highscore21", "highscore22"}};
    for (int column = 0; column < 2; ++column) {
        int table = page + 3 * column;  // left: swap, right: block turn
        for (int r = 0; r < HISCORE_ENTRIES; ++r) {
            // Colour band 1: the game font's light band, for the dark panel.
            ieWnd* nameCell = AddControl(new (std::nothrow) ieSprite(), f, kCells[column][0], WND_IGNORE, 1,
                                         SCREEN_FONT_GAME);
            ieWnd* scoreCell = AddControl(new (std::nothrow) ieSprite(), f, kCells[column][1], WND_IGNORE, 1,
                                          SCREEN_FONT_GAME);
            for (ieWnd* c : {nameCell, scoreCell})
                if (c) {
                    c->y = (int16_t)(c->y + SCORE_ROW_STEP * r);
                    c->layoutY = c->y;
                }
            if (nameCell) nameCell->SetTextF("%d. %s", r + 1, hiscoreName(table, r));
            // A row nobody has reached yet shows a dash, not a score of 0.
            const bool empty = !*hiscoreName(table, r) && hiscoreScore(table, r) == 0;
            if (scoreCell && empty) scoreCell->SetTextF("%s", kEmptyScoreRow);
            else if (scoreCell) scoreCell->SetTextF("%d", hiscoreScore(table, r));
            if (nameCell && scoreCell) fitBeforeScore(nameCell, scoreCell);
        }
    }
    showPage(pages, page);
    // Three controls before the last, walking back to the first one the player
    // can use: "back".
    Select(ChildCount() - 3, -1);
    escIndex = (int8_t)FindIndex("head");
}

int ScorePage::Command(ieWnd* sender) {
    if (named(sender, "page")) return leave(this, new (std::nothrow) ScorePage(sender->selected));
    if (named(sender, "back")) {
        heroSetVisible(1);
        return leave(this, nullptr);
    }
    return 0;
}

ieWnd* screenNewScores(int page) { return new (std::nothrow) ScorePage(page); }
