// The loading page (progress while the game loads, then the way to the main
// menu), the start page (mode and scheme of a new game) and the continue
// dialog (go on with a saved game or start afresh).
#pragma once
#include "screens/dialogs.h"

class ieProgress;
class ieSwitchSelect;

class LoadingPage : public ieScreen {
public:
    LoadingPage();
    int KeyDown(int key, int data) override;
    int Update(int ms) override;

    ieProgress* bar;
    ieWnd* press;
};

// The loading page moves on by itself this long after its first update.
enum { LOADING_PAGE_MS = 7000 };

class StartPage : public ieScreen {
public:
    StartPage();
    int Command(ieWnd* sender) override;
    void Refresh() override;
    int Draw() override;
    int StartGame(int mode);

    int8_t scheme;  // 0 swap, 1 block turn
};

class ContinueDialog : public YesNoDialog {
public:
    ContinueDialog();
    int Command(ieWnd* sender) override;
};

// Starts the level on the board; a saved bonus level is skipped, so a game is
// never continued inside one.
void screenContinueGame();
// Starts a new game of the board's mode and scheme at its first level.
void screenStartNewGame();
// The profile slot of a mode and scheme.
inline int screenProgressSlot(int mode, int scheme) { return scheme * 3 + mode; }
