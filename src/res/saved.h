// Guarding the player's saved files: "profiles.ini", "highscore.dat" and
// "game.ini".
//
// What a player had must never be replaced by less. Each loader reads its file
// through savedRead and judges the bytes itself, since only it knows what its
// file should hold:
//  - A file that is there but cannot be opened or read (permissions, a folder
//    or FIFO in its place, larger than FILE_MAX_INI) is held: the run goes on
//    with defaults and fileSave refuses to write it until the run ends.
//  - A file that reads but is not fully understood is handed to savedDamaged,
//    which keeps its bytes as "NAME.damaged-YYYYMMDD-HHMMSS" beside it before
//    the loader takes what it can; when no copy can be made, the file is held.
// Each file is told about once: a line in "gerr.log", the same line on stderr,
// and one message box at the end of start-up for all of them (savedShowNotices).
// A missing file is the first start and an empty one holds nothing to lose:
// both are normal.
#pragma once
#include <string>

enum SavedState {
    SAVED_MISSING,  // no file: a first start
    SAVED_READ,     // *bytes holds the whole file (possibly empty)
    SAVED_HELD      // unreadable, told, and not written during this run
};

// Reads a saved file (a bare name, in fileWriteDir). `holds` names what the
// game goes without when it cannot ("players", "high scores", "settings").
int savedRead(const char* name, const char* holds, std::string* bytes);

// The loader could not fully understand bytes (why: a few words). Keeps them,
// tells the player, and returns 1; 0 when no copy could be made and the file
// is now held. A file already handled this run is not copied again.
int savedDamaged(const char* name, const std::string& bytes, const char* why);

// 1 while the saved file must not be written.
int savedHeld(const char* name);

// The one message box for everything told since the last call; nothing when
// nothing was told.
void savedShowNotices();

// At start: removes what a killed run of the game left behind, and nothing
// else: the temporary "NAME.tmp" of each saved file, and write probes
// (".canopy-write-test-PID") of processes that are no longer running. Says so
// once when the files go to the player's data folder because the program
// folder cannot be written.
void savedStart();

// Forgets holds, copies and pending notices (tests start each case afresh).
void savedForget();
