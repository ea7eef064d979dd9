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
struct grSprite;

// Pages that live on another branch until it lands are declared with
// SCREEN_LATE: the reference stays null until their file is linked, and the
// callers skip a null function. Remove the marker once the page has landed.
#if defined(__GNUC__)
#define SCREEN_LATE __attribute__((weak))
#else
#define SCREEN_LATE
#endif

// The root window of the running program (null before start-up and after
// shutdown).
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

// The board's eight leaf images for a leaf set (1..8): "data/leaf/leaf<set>/<i>.tga"
// with the shared mask "data/leaf/leaf<set>/_leaf.tga". The main menu and the
// options page call it when the set changes.
void screenLoadLeafSet(int set);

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

// The progress slot of the board's mode and scheme emptied (level, score,
// history) and the profile's started marker cleared.
void screenClearProgress();

// The board's level number and levelStartScore back to 0 (a new game).
void screenResetGameStart();

// The delete dialog of the player list (screens/players.cpp): "yes" deletes
// the current player, both answers come back to a new player list.
ieWnd* screenNewDeleteDialog();

// Connects the level-complete, level-up and game-over pages (screens/levels.cpp)
// to the game board's page hooks, and the game menu when no hook is set for it
// yet. The start-up sequence calls it once the board exists.
void screenInstallBoardPages();

// --- the game board (GameWnd) ---
// The board lives at the bottom of the root's stack for the whole run; the
// pages reach its values through these. Fields for boardGet/boardSet:
enum {
    BOARD_MODE = 0,         // 0 classic, 1 arcade, 2 strategy
    BOARD_SCHEME = 1,       // 0 swap, 1 block turn
    BOARD_LEVEL = 2,        // level number, from 0
    BOARD_START_SCORE = 3,  // levelStartScore
    BOARD_SCORE = 4,
    BOARD_ACTIVE = 5,       // update and draw run only while set
    BOARD_BONUS_LEVEL = 6,  // the level on the board is a bonus level (read only)
    BOARD_LEAF_SET = 7,     // the leaf set chosen on the options page, 0 before any
    BOARD_ELAPSED = 8,      // ms since the level started (read only)
};
ieWnd* boardCreate() SCREEN_LATE;         // the one GameWnd, built from "data/ini/game.ini"
void boardLoadResources() SCREEN_LATE;    // its images, sounds and music names (start-up)
int boardGet(int field) SCREEN_LATE;
void boardSet(int field, int value) SCREEN_LATE;
void boardStartLevel() SCREEN_LATE;       // starts the level held in BOARD_LEVEL
void boardReloadSkin() SCREEN_LATE;       // images that depend on the leaf set
void boardResetGrid() SCREEN_LATE;        // the grid back from its owner list
grSprite** boardLeafImages() SCREEN_LATE; // the eight leaf image slots
// The board window once start-up has built it, else null.
ieWnd* screenBoard();

// Music names the board's resources hold.
#define SCREEN_MENU_MUSIC "data/snd/menumusic.ogg"
#define SCREEN_GAME_MUSIC "data/snd/gamemusic.ogg"
#define SCREEN_BONUS_MUSIC "data/snd/blevelmusic.ogg"

// Safe calls to the board: nothing (or 0) while it is not linked in.
inline int boardValue(int field) { return boardGet ? boardGet(field) : 0; }
inline void boardSetValue(int field, int value) {
    if (boardSet) boardSet(field, value);
}
