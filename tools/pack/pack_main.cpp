// canopy-pack: builds, lists and extracts the game's pack archives.
//
//   canopy-pack build OUT.pk DIR [-z PATTERN]... [--format N]
//       every file under DIR becomes an entry named by its path relative to DIR;
//       files matching a PATTERN (shell wildcards on that relative path, e.g.
//       '*.ini' or 'data/ini/*') are stored compressed under NAME.zz
//   canopy-pack list PACK.pk
//   canopy-pack extract PACK.pk DIR [--unpack]
//       writes every entry as stored; with --unpack, .zz entries are inflated
//       and written under their plain name
#include "res/packfmt.h"
#include "res/file.h"
#include "core/mem.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

// Prints to stderr and returns 2, the exit status for bad arguments. Runtime failures use 1, and
// callers return this value directly.
static int usage() {
    std::fprintf(stderr,
                 "usage: canopy-pack build OUT.pk DIR [-z PATTERN]... [--format N]\n"
                 "       canopy-pack list PACK.pk\n"
                 "       canopy-pack extract PACK.pk DIR [--unpack]\n");
    return 2;
}

// True only when all n bytes were written and fclose succeeded. A write error in a buffered stream
// may only show at close. On failure a partial file can remain.
static bool writeFile(const std::string& path, const void* p, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(p, 1, n, f) == n;
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

static int build(int argc, char** argv) {
    if (argc < 4) return usage();
    std::string out = argv[2], dir = argv[3];
    std::vector<std::string> patterns;
    int format = 2;
    // From argv[4] on, words must be -z or --format, each followed by its value. A dangling option
    // or any other word leads to usage.
    for (int i = 4; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-z") && i + 1 < argc) patterns.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--format") && i + 1 < argc) format = std::atoi(argv[++i]);
        else return usage();
    }
    std::vector<uint8_t> pk;
    std::string error;
    if (!packBuildFolder(dir, patterns, format, &pk, &error)) {
        std::fprintf(stderr, "canopy-pack: %s\n", error.c_str());
        return 1;
    }
    // Writing to OUT.tmp and then renaming means an existing OUT is only replaced by a complete
    // archive. On failure the temp file is removed.
    std::string tmp = out + ".tmp";
    if (!writeFile(tmp, pk.data(), pk.size()) || std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "canopy-pack: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}

// Owns the pack's FILE handle and closes it in the destructor, so every return from list and
// extract closes it. format stays -1 when the file cannot be opened.
struct Opened {
    FILE* f = nullptr;
    std::vector<packDirEntry> entries;
    int format = -1;
    ~Opened() {
        if (f) std::fclose(f);
    }
};

// Finds the file length by seeking to the end, then packWalk hands each directory entry to the
// lambda. Entries passed to the lambda stay in o.entries even when a problem is reported, and the
// function then returns false.
static bool openPack(const char* path, Opened& o) {
    o.f = std::fopen(path, "rb");
    if (!o.f) {
        std::fprintf(stderr, "canopy-pack: cannot open %s\n", path);
        return false;
    }
    std::fseek(o.f, 0, SEEK_END);
    long len = std::ftell(o.f);
    std::string problem;
    o.format = packWalk(o.f, (uint32_t)len, [&](const packDirEntry& e) { o.entries.push_back(e); }, &problem);
    if (!problem.empty()) std::fprintf(stderr, "canopy-pack: %s: %s\n", path, problem.c_str());
    return problem.empty();
}

static int list(int argc, char** argv) {
    if (argc != 3) return usage();
    Opened o;
    bool ok = openPack(argv[2], o);
    // Prints whatever entries were read, even after a problem. The exit status is still 1 in that
    // case.
    if (o.format >= 0) std::printf("format %d\n", o.format);
    for (const packDirEntry& e : o.entries) std::printf("%10u %8u %s\n", e.length, e.offset, e.name.c_str());
    return ok ? 0 : 1;
}

// Creates each prefix that ends at a '/', but never the final component. For "out/a/b.txt" it
// makes "out" and then "out/a". Starting at index 1 skips a leading '/', and EEXIST counts as
// success.
static bool makeDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') {
            std::string d = path.substr(0, i);
            if (mkdir(d.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    return true;
}

static int extract(int argc, char** argv) {
    if (argc < 4 || argc > 5) return usage();
    // --unpack is accepted only as the fifth argument. Any other fifth word gives usage.
    bool unpack = argc == 5 && !std::strcmp(argv[4], "--unpack");
    if (argc == 5 && !unpack) return usage();
    Opened o;
    bool ok = openPack(argv[2], o);
    std::string dir = argv[3];
    for (const packDirEntry& e : o.entries) {
        // Never write outside the target folder.
        if (e.name.empty() || e.name[0] == '/' || e.name.find("..") != std::string::npos) {
            std::fprintf(stderr, "canopy-pack: skipping unsafe entry name %s\n", e.name.c_str());
            ok = false;
            continue;
        }
        // Each entry is read at its own offset. A failed entry is reported and skipped, the rest
        // are still extracted, and the exit status becomes 1.
        std::vector<uint8_t> raw(e.length);
        std::fseek(o.f, (long)e.offset, SEEK_SET);
        if (std::fread(raw.data(), 1, raw.size(), o.f) != raw.size()) {
            std::fprintf(stderr, "canopy-pack: cannot read %s\n", e.name.c_str());
            ok = false;
            continue;
        }
        std::string name = e.name;
        const void* p = raw.data();
        size_t n = raw.size();
        void* inflated = nullptr;
        // The name must be longer than ".zz" itself. fileUnpack's return value is taken as the
        // inflated length, and a null buffer means inflation failed. The written name drops the
        // ".zz".
        if (unpack && name.size() > 3 && name.compare(name.size() - 3, 3, ".zz") == 0) {
            int u = fileUnpack(raw.data(), (int)raw.size(), &inflated);
            if (!inflated) {
                std::fprintf(stderr, "canopy-pack: %s does not inflate\n", name.c_str());
                ok = false;
                continue;
            }
            name.resize(name.size() - 3);
            p = inflated;
            n = (size_t)u;
        }
        std::string path = dir + "/" + name;
        if (!makeDirs(path) || !writeFile(path, p, n)) {
            std::fprintf(stderr, "canopy-pack: cannot write %s\n", path.c_str());
            ok = false;
        }
        fileFree(inflated);
    }
    return ok ? 0 : 1;
}

// Each subcommand receives the full argv, so its own arguments start at argv[2].
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (!std::strcmp(argv[1], "build")) return build(argc, argv);
    if (!std::strcmp(argv[1], "list")) return list(argc, argv);
    if (!std::strcmp(argv[1], "extract")) return extract(argc, argv);
    return usage();
}
