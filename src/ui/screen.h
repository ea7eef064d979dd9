// ieScreen: the base of every page, dialog and the game board. A screen reads
// its own look from section "main" of its layout, builds its controls from
// sections of the same file and acts on their commands by name.
#pragma once
#include "ui/wnd.h"

struct grFont;

// The three shared fonts, loaded at start-up and released at shutdown (null
// until then: controls then draw no text). Screens hand the menu or the game
// font to their controls; the board and the hero read the others directly.
extern grFont* uiMenuFont;
extern grFont* uiGameFont;
extern grFont* uiScoreFont;

enum { SCREEN_FONT_MENU = 0, SCREEN_FONT_GAME = 1 };

class ieScreen : public ieWnd {
public:
    ieScreen();
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Stylus(int flags, int32_t point) override;
    int Update(int ms) override;
    int Draw() override;

    // Attaches control, gives it the game font (fontKind 1) or the menu font,
    // loads its section, then sets state and colour-band offset. Returns the
    // control, or null when there is none or the screen is full (the control is
    // then destroyed).
    ieWnd* AddControl(ieWnd* control, const char* file, const char* section, int state, int select,
                      int fontKind);
    int FindIndex(const char* name) const;
    ieWnd* FindChild(const char* name) const;

    int8_t escIndex;  // the child Escape activates; -1 none
};
