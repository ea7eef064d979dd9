// Name entry, list box, player list and delete dialog.
#include "screens/players.h"
#include "host/host.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "gr/blit.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "res/lang.h"
#include "res/prof.h"
#include "screens/screens.h"
#include "snd/snd.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/root.h"
#include "ui/scrollbar.h"
#include "ui/sprite.h"

static const char* const kNameLayout = "data/ini/entername.ini";
static const int kNameExtraKeys = 6;  // the "extra" key places in the layout
static const char* const kListLayout = "data/ini/profiles.ini";
static const char* const kDeleteLayout = "data/ini/dlgdel.ini";

static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

static ieRootWnd* rootOf(ieWnd* w) {
    ieRootWnd* r = screenRoot();
    return r ? r : dynamic_cast<ieRootWnd*>(w->parent);
}

static int leave(ieWnd* page, ieWnd* next) {
    ieRootWnd* r = rootOf(page);
    if (!r) {
        delete next;
        return 0;
    }
    return r->CloseScreen(page, next);
}

// ---------------------------------------------------------------- list box

ieListBox::ieListBox() : hilite(-1), selector(nullptr) {}

ieListBox::~ieListBox() { grReleaseSprite(selector); }

void ieListBox::Load(const char* file, const char* section) {
    ieScreen::Load(file, section);
    char name[256];
    std::snprintf(name, sizeof name, "%s", iniGetString(file, section, "selector"));
    grReleaseSprite(selector);
    selector = name[0] ? grGetSprite(name) : nullptr;
    // Two frames: time 0 shows the chosen mark, time 1 the cursor.
    if (selector) grSetAnim(selector, 2, 2);
}

int ieListBox::KeyDown(int key, int data) {
    if (key == VK_STYLUS) {
        hilite = selected;
        Command(this);
    }
    return ieScreen::KeyDown(key, data);
}

static void drawSelector(grSprite* s, const ieWnd* row, int t) {
    if (!s || !row) return;
    int w = row->xs < 0 ? -row->xs : row->xs;
    int h = row->ys < 0 ? -row->ys : row->ys;
    grDrawSprite(row->x + (w - s->width) / 2, row->y + (h - s->height) / 2, s, t);
}

int ieListBox::Draw() {
    if (images[0]) grDrawSprite(x, y, images[0], 0);
    if (selector) {
        if (hilite >= 0 && hilite < ChildCount()) drawSelector(selector, children[hilite], 0);
        drawSelector(selector, SelectedChild(), 1);
    }
    return spriteDraw(this);
}

// ---------------------------------------------------------------- name entry

NameEntryPage::NameEntryPage(bool fromList) : edit(nullptr), confirmed(0) {
    const char* f = kNameLayout;
    Load(f, "main");
    AddControl(new (std::nothrow) ieButton(), f, "ok", WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieSprite(), f, "line1", WND_IGNORE, 3, SCREEN_FONT_MENU);  // the title
    AddControl(new (std::nothrow) ieSprite(), f, "plate", WND_IGNORE, 0, SCREEN_FONT_MENU);
    edit = (ieEdit*)AddControl(new (std::nothrow) ieEdit(), f, "edit", WND_NORMAL, 0, SCREEN_FONT_MENU);
    if (edit) edit->SetText("");
    for (char c = 'a'; c <= 'z'; ++c) {
        char section[2] = {c, 0};
        ieWnd* key = AddControl(new (std::nothrow) ieSprite(), f, section, WND_NORMAL, 0, SCREEN_FONT_MENU);
        if (key) key->SetText(section);
    }
    for (const char* s : {"_", "del", "<-"})
        AddControl(new (std::nothrow) ieSprite(), f, s, WND_NORMAL, 0, SCREEN_FONT_MENU);
    // The language's own letters, one key each in the places the layout keeps
    // free for them ("extra1" on); English has none, and its page none of these.
    char letters[kNameExtraKeys + 1];
    std::snprintf(letters, sizeof letters, "%s", langCaption("#nameKeys"));
    for (int i = 0; letters[i]; ++i) {
        char section[8], caption[2] = {letters[i], 0};
        std::snprintf(section, sizeof section, "extra%d", i + 1);
        ieWnd* key = AddControl(new (std::nothrow) ieSprite(), f, section, WND_NORMAL, 0, SCREEN_FONT_MENU);
        if (key) key->SetText(caption);
    }
    // Opened from the player list, the page can be left again without a new
    // player; opened by the main menu for want of any player, it waits for a
    // name, and Escape is "ok".
    ieWnd* back = AddControl(new (std::nothrow) ieButton(), f, "back", fromList ? WND_NORMAL : WND_IGNORE, 0,
                             SCREEN_FONT_MENU);
    if (back && !fromList) back->hidden = 1;
    escIndex = (int8_t)FindIndex(fromList ? "back" : "ok");
    Select(FindIndex("ok"), 0);
    if (edit) edit->maxLen = NAME_MAX_LEN;
}

int NameEntryPage::Char(int code, int data) {
    if (edit) edit->Char(code, data);
    return -1;
}

// The entry sees every key, the editing keys included, exactly once: directly
// while another control is selected, through the screen while it is.
int NameEntryPage::KeyDown(int key, int data) {
    int r = 0;
    if (edit && SelectedChild() != edit) r = edit->KeyDown(key, data);
    if (key == VK_RETURN) {
        // Enter types the page's own caption, if it has one, and leaves the
        // entry selected, so that its release confirms the name.
        Select(FindIndex("ok"), 0);
        Command(this);
    }
    int s = ieScreen::KeyDown(key, data);
    return s ? s : r;
}

int NameEntryPage::KeyUp(int key, int data) {
    if (edit && SelectedChild() != edit) {
        int r = edit->KeyUp(key, data);
        if (r) return r;  // the name went in; the page may be on its way out
    }
    return ieScreen::KeyUp(key, data);
}

int NameEntryPage::Command(ieWnd* sender) {
    if (!sender || !edit) return 0;
    if (named(sender, "back")) {
        if (confirmed || sender->state == WND_IGNORE) return 0;
        confirmed = 1;
        return leave(this, screenNewPlayerList());
    }
    if (named(sender, "ok") || sender == edit) {
        char name[256];
        edit->GetText(name);
        if (!name[0] || confirmed) return 0;
        confirmed = 1;
        profAdd(&profTable, name);
        profSave(&profTable);
        return leave(this, nullptr);
    }
    if (named(sender, "del") || named(sender, "<-")) {
        int key = named(sender, "del") ? 46 : 8;
        edit->KeyDown(key, 0);
        edit->KeyUp(key, 0);
    } else if (sender->text[0]) {
        edit->Char(sender->text[0], 0);
    }
    Select(FindIndex("edit"), 0);
    return 0;
}

ieWnd* screenNewNameEntry() { return new (std::nothrow) NameEntryPage(false); }

// ---------------------------------------------------------------- player list

PlayerListPage::PlayerListPage()
    : list(nullptr), bar(nullptr), top(0), chosen(-1), row(0), scrollPos(0), scrollRange(0) {
    const char* f = kListLayout;
    const ProfileTable& t = profTable;
    int c = t.count;
    int k = t.current;
    Load(f, "main");
    AddControl(new (std::nothrow) ieButton(), f, "delete", c >= 1 ? WND_NORMAL : WND_IGNORE, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), f, "ok", WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), f, "new_user", WND_NORMAL, 0, SCREEN_FONT_MENU);
    bar = (ieScrollBar*)AddControl(new (std::nothrow) ieScrollBar(), f, "bar", WND_NORMAL, 0, SCREEN_FONT_MENU);
    list = (ieListBox*)AddControl(new (std::nothrow) ieListBox(), f, "menu", WND_NORMAL, 0, SCREEN_FONT_MENU);
    Select(FindIndex("menu"), 0);
    escIndex = (int8_t)FindIndex("ok");
    chosen = k;
    if (c <= 0) return;

    // Without a current player the list starts at the first name with no
    // mark; the placement below needs an index inside the table.
    int at = k >= 0 && k < c ? k : 0;
    if (c < 5) {
        scrollRange = 0;
        top = 0;
        row = at;
    } else if (c - at > 3) {
        row = 0;
        top = at;
        scrollRange = c - 3;
    } else {
        row = at - c + 4;
        top = c - 4;
        scrollRange = c - 3;
    }
    if (bar) {
        bar->SetRange(scrollRange - 1);
        scrollPos = c < 5 ? 0 : top;
        bar->SetPos(scrollPos);
    }
    if (list) {
        list->SetState(WND_NORMAL);
        for (int i = 0; i < PLAYER_ROWS && i < c; ++i) {
            char section[16];
            std::snprintf(section, sizeof section, "item%d", i + 1);
            ieWnd* r = list->AddControl(new (std::nothrow) ieSprite(), f, section, WND_NORMAL, 0, SCREEN_FONT_MENU);
            if (r) {
                r->SetText(t.records[top + i].name);
                r->fitCaption = 1;
            }
        }
    }
    if (chosen < c) {
        if (list) {
            list->hilite = chosen >= 0 ? row : -1;
            list->Select(row, 0);
        }
    } else {
        chosen = 0;
        if (list) list->hilite = 0;
    }
}

void PlayerListPage::RefreshRows() {
    if (!list) return;
    const ProfileTable& t = profTable;
    int rows = list->ChildCount();
    for (int i = 0; i < rows && i < PLAYER_ROWS; ++i)
        if (top + i >= 0 && top + i < t.count) list->children[i]->SetText(t.records[top + i].name);
    int h = chosen - top;
    list->hilite = chosen >= 0 && h >= 0 && h < rows ? h : -1;
}

int PlayerListPage::KeyDown(int key, int data) {
    int listIndex = FindIndex("menu");
    int barIndex = FindIndex("bar");
    int rows = list ? list->ChildCount() : 0;
    if (list && (key == VK_DOWN || key == VK_UP)) {
        Select(listIndex, 0);
        int r = list->selected;
        bool edge = key == VK_DOWN ? (r == PLAYER_ROWS - 1 || r == rows - 1) : r == 0;
        // At the edge of the shown rows the scroll bar takes the key and steps
        // on its release.
        if (edge) Select(barIndex, 0);
    } else if (list && (key == VK_SPACE || key == VK_RETURN) && SelectedChild() == list) {
        if (list->selected >= 0) chosen = top + list->selected;
        RefreshRows();
        Select(barIndex, 0);
    } else if (list && key == VK_STYLUS && SelectedChild() == list) {
        if (list->selected >= 0) chosen = top + list->selected;
    }
    return ieScreen::KeyDown(key, data);
}

int PlayerListPage::Command(ieWnd* sender) {
    if (!sender) return 0;
    ProfileTable& t = profTable;
    if (named(sender, "ok")) {
        heroSetVisible(1);
        // Back to the main menu, which asks for a name when nobody is left.
        if (t.count <= 0) return leave(this, nullptr);
        if (chosen < 0 || chosen >= t.count) return 0;
        t.current = chosen;
        const Profile& p = t.records[chosen];
        sndSetVolume(p.effectsVolume, SNDTYPE_SOUND);
        sndSetVolume(p.musicVolume, SNDTYPE_MUSIC);
        miniSetCount(p.small);
        if (gameBoard) {
            gameBoard->leafSet = p.balls;
            if (p.balls >= 1 && p.balls <= 8) gameBoard->loadKindImages(p.balls, false);
        }
        profSave(&t);
        return leave(this, nullptr);
    }
    if (named(sender, "new_user")) return leave(this, new (std::nothrow) NameEntryPage(true));
    if (sender == bar) {
        if (t.count <= 0 || !bar || bar->pos == scrollPos) return 0;
        top += bar->pos < scrollPos ? -1 : 1;
        int last = t.count - PLAYER_ROWS;
        if (top > last) top = last;
        if (top < 0) top = 0;
        scrollPos = bar->pos;
        RefreshRows();
        return 0;
    }
    if (named(sender, "delete")) {
        if (t.count <= 0 || chosen < 0 || chosen >= t.count) return 0;
        t.current = chosen;
        return leave(this, screenNewDeleteDialog());
    }
    return 0;
}

ieWnd* screenNewPlayerList() { return new (std::nothrow) PlayerListPage(); }

// ---------------------------------------------------------------- delete dialog

DeleteDialog::DeleteDialog() : YesNoDialog(kDeleteLayout) {}

int DeleteDialog::Command(ieWnd* sender) {
    ieRootWnd* r = rootOf(this);
    bool yes = named(sender, "yes");
    if (!yes && !named(sender, "no")) return ieScreen::Command(sender);
    if (yes) {
        ProfileTable& t = profTable;
        profDelete(&t, t.current);
        t.current = 0;
        profSave(&t);
    }
    if (!r) return 0;
    r->CloseScreen(this);  // the dialog may be gone from here on
    ieWnd* list = screenNewPlayerList();
    if (list && !r->AddChild(list)) delete list;
    return 1;
}

ieWnd* screenNewDeleteDialog() { return new (std::nothrow) DeleteDialog(); }
