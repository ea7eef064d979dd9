// Help pages and high-score pages.
#include "screens/help.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <initializer_list>
#include <new>

#include "core/log.h"
#include "core/names.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "game/game_wnd.h"
#include "gr/blit.h"
#include "gr/font.h"
#include "host/host.h"
#include "res/file.h"
#include "res/prof.h"
#include "screens/menu.h"
#include "snd/snd.h"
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

ScorePage::ScorePage(int pageNumber) : page(pageNumber) {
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
            cells[column][r][0] = nameCell;
            cells[column][r][1] = scoreCell;
            recorded[column][r] = screenRecorder().rowRecorded && screenRecorder().rowRecorded(table, r);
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

// ---------------------------------------------------------------- watching a row

namespace {
int g_watchedPage = -1;
int g_leafSetBefore = 0;
// The players as they were: a recorded game may visit the options page, and
// what it does there is the recorded player's, not this one's.
ProfileTable g_profilesBefore;

// After a recorded game: the main menu and this page again, the board at
// rest with the player's leaves.
void backToScores() {
    ieRootWnd* r = screenRoot();
    if (!r || !gameBoard) return;
    sndStopType(SNDTYPE_SOUND);
    gameBoard->field.active = false;
    gameBoard->field.resetGrid();
    gameBoard->leafSet = g_leafSetBefore;
    profTable = g_profilesBefore;
    if (const Profile* p = profCurrent(&profTable)) {
        // The stored key names are crossed: "music_volume" holds the effects.
        sndSetVolume(p->effectsVolume, SNDTYPE_SOUND);
        sndSetVolume(p->musicVolume, SNDTYPE_MUSIC);
    }
    heroEvent(HERO_IDLE, 0);
    r->KeepOnly(gameBoard);
    r->PushScreen(screenNewMainMenu());
    r->PushScreen(screenNewScores(g_watchedPage));
    sndMusic(SCREEN_MENU_MUSIC);
}

// A game is running under the page (opened from the game menu): watching
// would replace it.
bool gameUnder(ieRootWnd* r) {
    for (int i = 0; r && i < r->ChildCount(); ++i)
        if (dynamic_cast<GameMenu*>(r->children[i])) return true;
    return false;
}
}  // namespace

bool ScorePage::watchRow(int column, int row) {
    ieRootWnd* r = rootOf(this);
    if (!r || !gameBoard || gameUnder(r) || column < 0 || column > 1 || row < 0 || row >= HISCORE_ENTRIES ||
        !recorded[column][row])
        return false;
    if (!screenRecorder().watchRow) return false;
    // What watching may change, kept to be given back when it ends (and at
    // once when the recording cannot be read).
    const int pageBefore = g_watchedPage, leafSetBefore = g_leafSetBefore;
    const ProfileTable profilesBefore = g_profilesBefore;
    g_watchedPage = page;
    g_leafSetBefore = gameBoard->leafSet;
    g_profilesBefore = profTable;
    if (screenRecorder().watchRow(page + 3 * column, row, backToScores)) return true;
    g_watchedPage = pageBefore, g_leafSetBefore = leafSetBefore, g_profilesBefore = profilesBefore;
    return false;
}

int ScorePage::KeyDown(int key, int data) {
    if (key == VK_STYLUS) {
        for (int c = 0; c < 2; ++c)
            for (int row = 0; row < HISCORE_ENTRIES; ++row)
                for (ieWnd* cell : cells[c][row])
                    if (cell && recorded[c][row] && stylusX >= cell->x && stylusX < cell->x + std::abs(cell->xs) &&
                        stylusY >= cell->y && stylusY < cell->y + std::abs(cell->ys) && watchRow(c, row))
                        return 1;
        return ieScreen::KeyDown(key, data);
    }
    if (chosenColumn < 0) {
        if (key != VK_SPACE) return ieScreen::KeyDown(key, data);
        for (int c = 0; c < 2 && chosenColumn < 0; ++c)
            for (int row = 0; row < HISCORE_ENTRIES && chosenColumn < 0; ++row)
                if (recorded[c][row]) chosenColumn = c, chosenRow = row;
        return 1;
    }
    if (key == VK_ESCAPE || key == VK_SPACE) {
        chosenColumn = chosenRow = -1;
    } else if (key == VK_RETURN) {
        watchRow(chosenColumn, chosenRow);
    } else if (key == VK_UP || key == VK_DOWN) {
        // The next recorded row that way in the column; the frame stays at the end.
        for (int row = chosenRow + (key == VK_UP ? -1 : 1); row >= 0 && row < HISCORE_ENTRIES; row += key == VK_UP ? -1 : 1)
            if (recorded[chosenColumn][row]) {
                chosenRow = row;
                break;
            }
    } else if (key == VK_LEFT || key == VK_RIGHT) {
        // The other column's recorded row nearest to this one.
        int other = 1 - chosenColumn;
        for (int d = 0; d < HISCORE_ENTRIES; ++d) {
            int row = chosenRow - d >= 0 && recorded[other][chosenRow - d] ? chosenRow - d
                      : chosenRow + d < HISCORE_ENTRIES && recorded[other][chosenRow + d] ? chosenRow + d : -1;
            if (row < 0) continue;
            chosenColumn = other;
            chosenRow = row;
            break;
        }
    }
    return 1;
}

int ScorePage::Stylus(int flags, int32_t point) {
    stylusX = wndPointX(point);
    stylusY = wndPointY(point);
    return ieScreen::Stylus(flags, point);
}

int ScorePage::Draw() {
    int r = ieScreen::Draw();
    if (chosenColumn < 0) return r;
    // A frame around the chosen row, from its name to its score.
    ieWnd* a = cells[chosenColumn][chosenRow][0];
    ieWnd* b = cells[chosenColumn][chosenRow][1];
    if (!a || !b) return r;
    int x0 = a->x - 2, y0 = a->y - 1, x1 = std::min(b->x + std::abs(b->xs) + 2, 320), y1 = a->y + SCORE_ROW_STEP;
    const uint32_t c = grRGBA(255, 230, 120, 255);
    grFillRect(x0, y0, x1, y0 + 1, c);
    grFillRect(x0, y1 - 1, x1, y1, c);
    grFillRect(x0, y0, x0 + 1, y1, c);
    grFillRect(x1 - 1, y0, x1, y1, c);
    return r;
}

ieWnd* screenNewScores(int page) { return new (std::nothrow) ScorePage(page); }
