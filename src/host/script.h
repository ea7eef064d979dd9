// Replay scripts: "<step> <command> <arguments>" lines, '#' comments.
#pragma once
#include <string>
#include <vector>

struct hostScriptLine {
    long step = 0;
    int line = 0;         // in the file, for messages
    std::string command;  // tap rtap move key type quit, or a registered hook
    std::string arg;      // the rest of the line, trimmed
    int x = 0, y = 0;     // tap, rtap, move
    int key = 0;          // key; pad: the SDL game-controller button
};

// Parses a script text. Commands other than the built-in ones must be in
// `hooks`. On error returns false with "line N: ..." in *error.
bool hostScriptParse(const std::string& text, const std::vector<std::string>& hooks,
                     std::vector<hostScriptLine>* out, std::string* error);

// A game-pad button by SDL's name (a b x y back start dpup dpdown dpleft
// dpright leftshoulder ...); -1 when unknown.
int hostScriptPadButton(const std::string& name);

// The virtual-key code of a key name (enter escape left right up down home end
// backspace delete) or of a decimal code; 0 when unknown.
int hostScriptKey(const std::string& name);
