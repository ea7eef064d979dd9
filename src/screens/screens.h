// Every page and dialog, by its creation function. Each function is defined
// in the file of its page, so a page can open another without knowing its
// class.
//
// A creation function allocates the screen and builds it completely; it
// returns null when the screen cannot be allocated, and opening null does
// nothing (PushScreen/AddChild ignore it).
#pragma once
#include <cstdint>

class ieWnd;
class ieRootWnd;

// The root window the pages open each other on: start-up hands it over once
// it is built, shutdown takes it back (null). The game board is gameBoard
// (game/game_wnd.h).
void screenSetRoot(ieRootWnd* root);
ieRootWnd* screenRoot();

// Fraction of start-up done, 0.0 to 1.0: the start-up sequence adds to it,
// the loading page shows it.
extern float screenLoadProgress;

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

// --- options, help and score pages (screens/options.cpp, help.cpp) ---
ieWnd* screenNewOptions();
ieWnd* screenNewHelp(int page);
ieWnd* screenNewScores(int page);

// --- name entry, player list, delete dialog (screens/players.cpp) ---
ieWnd* screenNewNameEntry();
ieWnd* screenNewPlayerList();
// The delete dialog of the player list: "yes" deletes the current player,
// both answers come back to a new player list.
ieWnd* screenNewDeleteDialog();

// --- level transitions, game over and progress (screens/levels.cpp, progress.cpp) ---
// The player's progress for the board's mode and scheme: level and score
// slots, and unless noHistory a "%d||" history entry.
void screenSaveProgress(int noHistory);
// The progress slot of the board's mode and scheme emptied (level, score,
// history, high-score row) and the profile's started marker cleared.
void screenClearProgress();
// The board's score offered to the high-score table for the current player;
// a game that has a row already (given up, then continued) keeps one row.
void screenSubmitScore();

// What the pages ask of the game recorder, which sits above them (src/app):
// the program's start-up fills these in. Left empty (tests of the pages
// alone), no game is recorded or watched and a score enters its table as it
// did before games were recorded.
struct screenRecorderSeam {
    void (*gameStarting)(int continued) = nullptr;  // just before a game starts
    bool (*playingBack)() = nullptr;                // a recording drives the board
    void (*playbackEntered)(int32_t score) = nullptr;
    // A finished game enters its table together with its recording; returns
    // what hiscoreSubmitGame returns.
    int (*submitGame)(int32_t score, const char* name, int mode, int scheme, int entered) = nullptr;
    bool (*rowRecorded)(int table, int row) = nullptr;
    // Plays the recording of a row (done runs when it ends or the player
    // leaves); false when there is none or it cannot be read.
    bool (*watchRow)(int table, int row, void (*done)()) = nullptr;
};
screenRecorderSeam& screenRecorder();
bool screenPlayingBack();  // false without a recorder
// The place (0..9) that submitting the board's score now would give the game
// in its high-score table when that is news (it enters, or its row rises);
// -1 otherwise.
int screenRecordPlace();
// What a new record at place (0..9) is called in the chosen language: the
// title ("New high score:") and the place ("3rd!"), each cut to size bytes.
void screenRecordTexts(int place, char* title, char* placeText, int size);
// Connects the level-complete, level-up and game-over pages to the game
// board's page hooks, and the game menu when no hook is set for it yet. The
// start-up sequence calls it once the board exists.
void screenInstallBoardPages();

// The board's level number and levelStartScore back to 0 (a new game).
void screenResetGameStart();

// Music names of the menus and the levels.
#define SCREEN_MENU_MUSIC "data/snd/menumusic.ogg"
#define SCREEN_GAME_MUSIC "data/snd/gamemusic.ogg"
#define SCREEN_BONUS_MUSIC "data/snd/blevelmusic.ogg"
