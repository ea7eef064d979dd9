// Shared set-up of the fuzz targets: a program directory of their own for the
// whole run (memory-backed when /dev/shm exists, since most targets put each
// input in a file and read it back through the game's loaders), headless, and
// saves without fsync (a save's flush to the disk is what made the save-heavy
// targets crawl; its ordering is no part of what they check).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/common_interface_defs.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "res/file.h"

namespace fuzz {

inline void removeRoot();

inline const std::string& root() {
    // Never destroyed: removeRoot runs at exit, after static destructors.
    static const std::string& dir = *new std::string([] {
        std::string t = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/canopy-fuzz-XXXXXX";
        if (!mkdtemp(&t[0])) {
            std::perror("mkdtemp");
            std::abort();
        }
        mkdir((t + "/data").c_str(), 0777);
        static std::string keep = t;
        hostOptions o;
        o.root = keep.c_str();
        o.headless = true;
        hostSetOptions(o);
        fileSetDurable(0);
        errSetPath(filePath("gerr.log"));
        std::atexit(removeRoot);
        return t;
    }());
    return dir;
}

inline void removeRoot() {
    std::string cmd = "rm -rf '" + root() + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", root().c_str());
}

// Puts bytes in a file below the program directory; folders in the name must
// exist (see makeDir).
inline void put(const char* name, const uint8_t* data, size_t size) {
    std::string path = root() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// A folder (one level) below the program directory.
inline void makeDir(const char* name) { mkdir((root() + "/" + name).c_str(), 0777); }

// A small uncompressed 16-bit TGA, for targets whose inputs name images: the
// names the shipped files use then load a real picture, cheaply.
inline void putTinyTga(const char* name, int w, int h) {
    uint8_t b[18 + 2 * 64 * 64] = {};
    if (w < 1 || h < 1 || w * h > 64 * 64) std::abort();
    b[2] = 2;
    b[12] = (uint8_t)w, b[14] = (uint8_t)h, b[16] = 16, b[17] = 0x20;
    for (int i = 0; i < 2 * w * h; ++i) b[18 + i] = (uint8_t)(i * 29 + 3);
    put(name, b, 18 + 2 * (size_t)w * h);
}

// Writes a small picture under name and keeps it loaded for the whole run, so
// that every input finds it in the sprite table instead of reading it again.
// (The file never changes, so what an input sees does not depend on the ones
// before it; the animation an input sets on it is set anew by the next.)
inline void pinTinyTga(const char* name, int w, int h) {
    putTinyTga(name, w, h);
    if (!grGetSprite(name)) std::abort();
}

// Each input starts a fresh diagnostics log, so it never grows over a long run.
inline void freshLog() { errClose(); }

// Reports through the sanitizers' report channel: scripts/fuzz.sh closes the
// targets' stderr (the game's headless message boxes would fill the logs), and
// libFuzzer keeps that channel open.
inline void checkFailed(const char* file, int line, const char* what) {
    char msg[512];
    std::snprintf(msg, sizeof msg, "fuzz check failed at %s:%d: %s", file, line, what);
    __sanitizer_report_error_summary(msg);
    std::abort();
}

// A check of our own that failed: abort so the fuzzer keeps the input.
#define FUZZ_CHECK(c)                                        \
    do {                                                     \
        if (!(c)) fuzz::checkFailed(__FILE__, __LINE__, #c); \
    } while (0)

}  // namespace fuzz
