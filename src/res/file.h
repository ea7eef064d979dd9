// Files beside the program and the pack archives that are searched first.
//
// Names are relative to the program's directory with forward slashes
// ("data/ini/first.ini"). Entries and disk files whose names end in 'z' hold
// z-format data (16-byte header, then a zlib stream) and are inflated on load.
#pragma once
#include <cstdio>
#include <cstdint>

// Table limits. What does not fit is refused rather than stored.
enum {
    FILE_MAX_PACKS = 3,
    FILE_MAX_ENTRIES = 400,
    FILE_NAME_LEN = 44,          // entry names of at most 43 characters
    FILE_PATH_LEN = 260,         // paths of at most 259 characters
    FILE_MAX_USES = 255,         // outstanding loads of one entry
    FILE_MAX_LENGTH = 0xFFFFFF,  // entry and pack lengths (24 bits)
    FILE_MAX_UNPACKED = 64 << 20, // largest uncompressed size a z block may state
    // The most a file read from the disk may hold. The game's own INI files
    // are a few KiB (128 players fill about 200 KiB); anything near these
    // sizes is not one of ours, and reading it whole would only cost memory.
    FILE_MAX_INI = 4 << 20,       // INI files and the saved files
    FILE_MAX_DISK = FILE_MAX_LENGTH  // any other file: what a pack entry may hold
};

// Why the last read through fileOpen or fileLoad gave nothing.
enum FileProblem {
    FILE_FOUND = 0,    // it was read
    FILE_MISSING,      // no such file
    FILE_UNREADABLE,   // there, but it cannot be opened or read
    FILE_NOT_REGULAR,  // a folder, FIFO, device or socket
    FILE_TOO_LARGE,    // larger than the game reads for its kind
    FILE_DAMAGED       // read, but its content could not be used
};
int fileLastProblem();

// Opens a full path with open(2) flags, refusing without blocking whatever is
// not a regular file (a FIFO would otherwise wait for a writer for ever).
// Returns the descriptor (blocking again), or -1 with *problem (FILE_MISSING,
// FILE_UNREADABLE or FILE_NOT_REGULAR) and a few words for a message in why,
// such as "a folder" or "cannot be read (Permission denied)".
int fileOpenRegular(const char* path, int flags, int* problem, char* why, int whySize);

// The path of a file in one shared buffer, valid until the next call. Names
// under a folder ("data/...") are the program's own data, read beside the
// program. Bare names ("game.ini", "profiles.ini", "highscore.dat",
// "gerr.log") are the files the program writes; they live in fileWriteDir().
// Names that would not fit give an empty path (which opens nothing).
const char* filePath(const char* name);

// Where the program keeps the files it writes: beside the program, unless that
// copy is installed (a file named "installed" lies beside it) or its folder
// cannot be written; then $XDG_DATA_HOME/canopy, else ~/.local/share/canopy
// (created when missing). No trailing slash.
const char* fileWriteDir();
// 1 when fileWriteDir moved away from the program folder because that folder
// cannot be written (not because the copy is installed).
int fileWriteDirMoved();
// 1 when a file can really be created in dir (tried, not guessed from the
// permission bits, which mean nothing to root).
int fileDirWritable(const char* dir);

// mode 1 read, 2 create/truncate for writing, anything else read+write existing.
// What is not a regular file is refused with a log line; a saved file held
// back for this run (res/saved.h) does not open for reading.
FILE* fileOpen(const char* name, int mode);
int fileClose(FILE* f);
void fileSeek(FILE* f, long offset);
long fileSize(FILE* f);
int fileRead(FILE* f, void* p, int n);
int fileWrite(FILE* f, const void* p, int n);

// Watches every name the program reads through fileOpen (mode 1) or fileLoad,
// with found = 1 when it was there; for tests that check the shipped data is
// complete. Null stops it.
typedef void (*fileTraceFn)(const char* name, int found);
void fileSetTrace(fileTraceFn fn);

// 1 when fileLoad would find the file (a pack entry or a regular file on the
// disk), without reading it or telling the trace.
int fileExists(const char* name);

// Whole file into memory: pack entries first, then the disk. Returns the length
// and sets *data (release it with memFree), or 0 with *data null (the reason in
// fileLastProblem). Disk files over FILE_MAX_INI (".ini") or FILE_MAX_DISK are
// refused with a log line.
int fileLoad(const char* name, void** data);
template <class T> inline int fileLoad(const char* name, T** data) {
    void* p = nullptr;
    int n = fileLoad(name, &p);
    *data = (T*)p;
    return n;
}

// Replaces the file with n bytes (n = 0 leaves it empty). The old file is
// swapped for the new one atomically: a crash leaves one or the other, never a
// partial file. Returns the count written, 0 on failure (which is logged and
// leaves the old file as it was). A saved file held back for this run is not
// written (0, nothing logged: its hold was told once already).
int fileSave(const char* name, const void* data, int n);
// Saves flush the new file and its folder to the disk before they return
// (on by default). The fuzz targets, which save thousands of times a second
// into a memory-backed folder, turn it off; the game never does.
void fileSetDurable(int on);
// While on, fileSave writes nothing and fails: a run that only proves a
// recorded game (--verify) leaves the player's files as they were.
void fileSetReadOnly(int on);
int fileReadOnly();

// Opens a pack and registers its entries (earlier packs win on equal names).
// Returns 1 when the pack is in the table, 0 when it was refused. A pack that
// is missing, empty or not a file is still entered (with no entries), logged
// and shown in one message box, since nothing from it can load.
int fileOpenPack(const char* path);
// 1 while an open pack is one of those: every picture it should have held is
// missing for that one reason, already told.
int filePackMissing();
// Unregisters a pack's entries and closes it; 0 when it was not open.
int fileClosePack(const char* path);
// 1 when p is loaded pack data that still has users (keep it), 0 when the
// caller must free p (fileFree does both).
int filePackRelease(const void* p);
// Releases a block from fileLoad or fileUnpack: a pack entry's data stays
// until its last user lets go, anything else is freed. Null does nothing.
void fileFree(void* p);
// Entry-name comparison: a-z case folded; ".zz" left over on one side matches.
int filePackNameEqual(const char* a, const char* b);

// Inflates a z-format block into a new block (fileFree it). Returns the
// uncompressed length; 0 with *data null when the block is malformed, which is
// logged naming `what` (the entry and its pack, or the file) when given.
int fileUnpack(const void* packed, int n, void** data, const char* what = nullptr);
template <class T> inline int fileUnpack(const void* packed, int n, T** data, const char* what = nullptr) {
    void* p = nullptr;
    int r = fileUnpack(packed, n, &p, what);
    *data = (T*)p;
    return r;
}
