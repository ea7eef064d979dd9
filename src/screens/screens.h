// Every page and dialog, by its creation function, and what the pages need of
// the game board. Each function is defined in the file of its page (or of the
// board), so a page can open another without knowing its class.
//
// A creation function allocates the screen and builds it completely; it
// returns null when the screen cannot be allocated, and opening null does
// nothing (PushScreen/AddChild ignore it).
#pragma once

class ieWnd;
class ieRootWnd;

// Pages that live on another branch until it lands are declared with
// SCREEN_LATE: the reference stays null until their file is linked, and the
// callers skip a null function. Remove the marker once the page has landed.
#if defined(__GNUC__)
#define SCREEN_LATE __attribute__((weak))
#else
#define SCREEN_LATE
#endif

// The root window of the running program (null before start-up and after
// shutdown). The game board is gameBoard (game/game_wnd.h).
ieRootWnd* screenRoot();

// --- main menu, game menu, dialogs, end screen (screens/menu.cpp, dialogs.cpp) ---
ieWnd* screenNewMainMenu();
ieWnd* screenNewGameMenu();
ieWnd* screenNewExitDialog();
ieWnd* screenNewAbortDialog();
ieWnd* screenNewEndScreen();
// The yes/no dialog on its own, for the dialogs of other pages (delete).
// Builds "yes", "no", "line1".."line8" from the layout; Escape is "no".
ieWnd* screenNewYesNo(const char* layout);

// --- loading page, start page, continue dialog (screens/loading.cpp, start.cpp) ---
ieWnd* screenNewLoading();
ieWnd* screenNewStart();
ieWnd* screenNewContinueDialog();

// --- options, help and score pages (screens/options.cpp, help.cpp, scores.cpp) ---
ieWnd* screenNewOptions() SCREEN_LATE;
ieWnd* screenNewHelp(int page) SCREEN_LATE;
ieWnd* screenNewScores(int page) SCREEN_LATE;

// --- name entry, player list, delete dialog (screens/players.cpp ...) ---
ieWnd* screenNewNameEntry() SCREEN_LATE;
ieWnd* screenNewPlayerList() SCREEN_LATE;

// --- level transitions and game over (screens/levels.cpp ...) ---
// The player's progress for the board's mode and scheme: level and score
// slots, and unless noHistory a "%d||" history entry.
void screenSaveProgress(int noHistory) SCREEN_LATE;
// Connects the level pages to the board's page hooks (start-up calls it once
// the board exists).
void screenInstallBoardPages() SCREEN_LATE;

// The board's level number and levelStartScore back to 0 (a new game).
void screenResetGameStart();

// Music names of the menus and the levels.
#define SCREEN_MENU_MUSIC "data/snd/menumusic.ogg"
#define SCREEN_GAME_MUSIC "data/snd/gamemusic.ogg"
#define SCREEN_BONUS_MUSIC "data/snd/blevelmusic.ogg"
