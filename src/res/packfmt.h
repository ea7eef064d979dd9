// The pack archive layout, shared by the game's reader and the canopy-pack tool.
//
//   byte 0         format: 1, or 2 and above (entry data on even offsets)
//   then entries:  u32 little-endian length L, name bytes with a zero byte
//                  (a backslash stands for a slash), one pad byte when the
//                  format is 2+ and the offset after the zero is odd, L bytes.
//
// Entries stored compressed carry the z-format: 8 free bytes, the uncompressed
// size as 8 ASCII decimal characters, then one zlib stream.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct packDirEntry {
    std::string name;     // as stored, backslashes already turned into slashes
    uint32_t offset = 0;  // of the data in the pack file
    uint32_t length = 0;
};

// Reads up to n bytes at offset of an open pack file into buf without moving
// the stream (one pread on its descriptor; a stream without one, such as
// fmemopen's, is sought and read); returns the count read, fewer where the
// file ends.
size_t packRead(FILE* f, uint64_t offset, void* buf, size_t n);

// Walks the directory of an open pack file of the given length. Calls visit for
// every complete entry, in file order. Damage (a truncated entry, a name that
// runs to the end of the file) stops the walk; the reason goes to *problem.
// Returns the format byte, or -1 when the file is empty.
int packWalk(FILE* f, uint32_t fileLength, const std::function<void(const packDirEntry&)>& visit,
             std::string* problem);

// --- writing (the pack tool and the tests) ---
struct packItem {
    std::string name;   // forward slashes
    std::vector<uint8_t> data;
};
// The whole pack file for these items, in the given order.
std::vector<uint8_t> packBuild(const std::vector<packItem>& items, int format);
// The z-format block for data (best compression).
std::vector<uint8_t> packZ(const void* data, size_t n);
// A pack of every file under dir, named by its path relative to dir, sorted by
// name; files whose relative path matches one of the shell patterns are stored
// compressed as NAME.zz. Refuses (false, reason in *error) what the game's
// tables could not hold: names over 43 characters, over 400 entries, packs of
// 16 MiB or more.
bool packBuildFolder(const std::string& dir, const std::vector<std::string>& zPatterns, int format,
                     std::vector<uint8_t>* out, std::string* error);
