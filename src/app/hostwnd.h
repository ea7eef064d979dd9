// The host window: the program's one top-level window, its settings in
// "game.ini", the orientation flags, and the translation of the host's key,
// character and stylus messages into the game's events.
#pragma once
#include <string>
#include <cstdint>

// The window settings of section "main" of "game.ini".
struct WndSettings {
    char name[256];  // class name and title
    int x, y, xs, ys;
};

// Reads name, x, y, xs, ys and clamps them to a screen of screenW x screenH:
// xs, ys to 1..screen size (else the screen size), then x, y re-centred when
// outside the screen.
void wndReadSettings(WndSettings* s, int screenW, int screenH);
// The clamps alone, in their order (xs, ys, x, y).
void wndClampSettings(WndSettings* s, int screenW, int screenH);
// The orientation flags to run with: the configured flags stay unless they and
// the flags that suit the screen disagree about the picture being turned.
int wndSettleFlags(int configured, int suited);

// Arrow keys turned with the picture (current orientation flags); other keys
// pass unchanged.
int keyRemap(int key);
int keyRemapFor(int key, int flags);
// A window-relative stylus point (x low, y high 16 bits, signed) to the back
// buffer, packed the same way.
int32_t stylusToBuffer(int32_t point);
int32_t stylusToBufferFor(int32_t point, int flags, int w, int h, int pw, int ph);

// The typed-character history: the last 31 characters, oldest first.
void keyHistoryPush(int ch);
// 1 when the history ends with word (ASCII letters in either case), else 0;
// null, empty and words longer than 31 characters never match.
int keyHistoryTest(const char* word);
void keyHistoryClear();
// The history as text, oldest first (at most 31 characters), and set from
// one (a played-back game starts with the history it was recorded with).
std::string keyHistoryText();
void keyHistorySetText(const std::string& text);

// The active flag: frames run only while it is set.
int wndActive();

// The window procedure of the game window (host message numbers).
int wndProc(int msg, intptr_t a, intptr_t b);

// The whole run: settings, single instance, window, flags, start-up, message
// loop, shutdown, settings written back. Returns the host loop's result (0, or
// 1 when a replay script failed).
int wndRunProgram();
