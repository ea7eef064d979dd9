// Replay scripts: "<step> <command> <arguments>" lines, '#' comments.
#pragma once
#include <istream>
#include <string>
#include <vector>

struct hostScriptLine {
    long step = 0;
    int line = 0;         // in the file, for messages
    std::string command;  // tap rtap move drag key pad type quit, or a registered hook
    std::string arg;      // the rest of the line, trimmed
    int x = 0, y = 0;     // tap, rtap, move; drag: where it starts
    int x2 = 0, y2 = 0;   // drag: where it ends
    int key = 0;          // key; pad: the SDL game-controller button
};

// What one script may hold, so that no script can take unbounded memory or
// time: steps up to the run's --steps (or this, the largest --steps), lines of
// this many characters, and this many input events (each typed character,
// each press and each release is one).
enum : long {
    HOST_SCRIPT_MAX_STEP = 1L << 30,
    HOST_SCRIPT_MAX_LINE = 4096,
    HOST_SCRIPT_MAX_EVENTS = 250000
};

// A drag is the stylus pressed at its start, moved this many steps towards
// its end (the last move reaching it) and released there the step after: a
// few moves, as a hand makes them, so that the game sees the way, not a jump.
enum { HOST_SCRIPT_DRAG_MOVES = 3 };

// A script whose first line is HOST_SCRIPT_RECORDING and a version is a
// recorded game; only this version is read. Its commands are hooks, and its
// steps may be written "+N": N steps after the line before.
#define HOST_SCRIPT_RECORDING "canopy-recording "
enum { HOST_SCRIPT_RECORDING_VERSION = 1 };

// Parses a script. Commands other than the built-in ones must be in `hooks`;
// steps must lie in 0 .. maxStep. On error returns false with "line N: ..." in
// *error, quoting at most 80 characters of a bad token.
bool hostScriptParse(std::istream& in, const std::vector<std::string>& hooks, std::vector<hostScriptLine>* out,
                     std::string* error, long maxStep = HOST_SCRIPT_MAX_STEP);
bool hostScriptParse(const std::string& text, const std::vector<std::string>& hooks,
                     std::vector<hostScriptLine>* out, std::string* error, long maxStep = HOST_SCRIPT_MAX_STEP);

// A game-pad button by SDL's name (a b x y back start dpup dpdown dpleft
// dpright leftshoulder ...); -1 when unknown.
int hostScriptPadButton(const std::string& name);

// The virtual-key code of a key name (enter escape left right up down home end
// backspace delete space tab h) or of a decimal code; 0 when unknown.
int hostScriptKey(const std::string& name);
