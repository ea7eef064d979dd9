// Shared set-up of the fuzz targets: a program directory of their own for the
// whole run (memory-backed when /dev/shm exists, since most targets put each
// input in a file and read it back through the game's loaders), headless.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/mem.h"
#include "host/host.h"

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
        std::atexit(removeRoot);
        return t;
    }());
    return dir;
}

inline void removeRoot() {
    std::string cmd = "rm -rf '" + root() + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", root().c_str());
}

// Puts bytes in a file below the program directory.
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

// Each input starts a fresh diagnostics log, so it never grows over a long run.
inline void freshLog() { errClose(); }

// A check of our own that failed: abort so the fuzzer keeps the input.
#define FUZZ_CHECK(c)                                                              \
    do {                                                                           \
        if (!(c)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #c); \
            std::abort();                                                          \
        }                                                                          \
    } while (0)

}  // namespace fuzz
