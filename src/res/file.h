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
    FILE_MAX_UNPACKED = 64 << 20 // largest uncompressed size a z block may state
};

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
// 1 when a file can really be created in dir (tried, not guessed from the
// permission bits, which mean nothing to root).
int fileDirWritable(const char* dir);

// mode 1 read, 2 create/truncate for writing, anything else read+write existing.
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

// Whole file into memory: pack entries first, then the disk. Returns the length
// and sets *data (release it with memFree), or 0 with *data null.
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
// leaves the old file as it was).
int fileSave(const char* name, const void* data, int n);
// Saves flush the new file and its folder to the disk before they return
// (on by default). The fuzz targets, which save thousands of times a second
// into a memory-backed folder, turn it off; the game never does.
void fileSetDurable(int on);

// Opens a pack and registers its entries (earlier packs win on equal names).
// Returns 1 when the pack is in the table, 0 when it was refused.
int fileOpenPack(const char* path);
// Unregisters a pack's entries and closes it; 0 when it was not open.
int fileClosePack(const char* path);
// For memFree: 1 when p is loaded pack data that still has users (keep it),
// 0 when the caller must free p.
int filePackRelease(const void* p);
// Entry-name comparison: a-z case folded; ".zz" left over on one side matches.
int filePackNameEqual(const char* a, const char* b);

// Inflates a z-format block into a new block (memFree it). Returns the
// uncompressed length; 0 with *data null when the block is malformed.
int fileUnpack(const void* packed, int n, void** data);
template <class T> inline int fileUnpack(const void* packed, int n, T** data) {
    void* p = nullptr;
    int r = fileUnpack(packed, n, &p);
    *data = (T*)p;
    return r;
}
