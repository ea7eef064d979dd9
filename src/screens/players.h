// The players: the name entry with its on-screen keyboard, the player list
// (four names at a time in a list box with a scroll bar) and the dialog that
// asks before a player is deleted.
#pragma once
#include "screens/dialogs.h"

class ieEdit;
class ieScrollBar;
struct grSprite;

// The four-row list of the player list: a screen of its own, so that it keeps
// its own selection and a tap selects the row under it.
class ieListBox : public ieScreen {
public:
    ieListBox();
    ~ieListBox() override;
    void Load(const char* file, const char* section) override;
    int KeyDown(int key, int data) override;
    int Draw() override;

    int32_t hilite;      // row of the chosen player; -1 none
    grSprite* selector;  // frame 0 marks the chosen row, frame 1 the cursor
};

class NameEntryPage : public ieScreen {
public:
    // fromList: opened by the player list, which "back" (and Escape) return to.
    explicit NameEntryPage(bool fromList = false);
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Char(int code, int data) override;
    int Command(ieWnd* sender) override;

    ieEdit* edit;
    uint8_t confirmed;  // the name has been taken; the page is on its way out
};

class PlayerListPage : public ieScreen {
public:
    PlayerListPage();
    int KeyDown(int key, int data) override;
    int Command(ieWnd* sender) override;
    // Row captions from top, and the mark on the chosen player.
    void RefreshRows();

    ieListBox* list;
    ieScrollBar* bar;
    int32_t top;          // profile shown in the first row
    int32_t chosen;       // profile the player has chosen; -1 none
    int32_t row;          // row highlighted when the page opened
    int32_t scrollPos;    // bar position last acted on
    int32_t scrollRange;  // number of positions the list can scroll
};

class DeleteDialog : public YesNoDialog {
public:
    DeleteDialog();
    int Command(ieWnd* sender) override;
};

enum { PLAYER_ROWS = 4, NAME_MAX_LEN = 12 };  // a name holds at most 11 characters
