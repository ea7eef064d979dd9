// Saving and loading 128 profiles, beside the cost of writing the same number
// of bytes with one fileSave (the floor: one atomic replace of the file).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include "host/host.h"
#include "res/file.h"
#include "res/ini.h"
#include "res/prof.h"

namespace {
// Points the host at a fresh headless directory under /tmp for one benchmark and removes the
// directory afterwards.
struct Root {
    std::string dir;
    Root() {
        char t[] = "/tmp/canopy-bench-XXXXXX";
        dir = mkdtemp(t);
        hostOptions o;
        o.root = dir.c_str();
        o.headless = true;
        hostSetOptions(o);
    }
    ~Root() {
        // The INI cache is dropped and the host options reset to defaults before the directory
        // goes.
        iniFree();
        hostSetOptions(hostOptions());
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", dir.c_str());
    }
};

// PROF_MAX profiles with every name, level, score and data string filled, so each save writes the
// largest file.
std::unique_ptr<ProfileTable> fullTable() {
    std::unique_ptr<ProfileTable> t(new ProfileTable);
    t->count = PROF_MAX;
    t->current = 7;
    for (int i = 0; i < PROF_MAX; ++i) {
        Profile& p = t->records[i];
        std::snprintf(p.name, sizeof p.name, "Player%d", i);
        p.effectsVolume = 0.5f;
        p.musicVolume = 0.25f;
        p.balls = 3;
        p.small = 20;
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) {
                p.levels[a][b] = 12;
                p.scores[a][b] = 123456;
                std::snprintf(p.data[a][b], sizeof p.data[a][b], "100||2000||30000||");
            }
    }
    return t;
}
}  // namespace

static void BM_ProfSave128(benchmark::State& s) {
    Root r;
    auto t = fullTable();
    for (auto _ : s) {
        iniFree();  // the usual case: the file is not in the INI cache
        profSave(t.get());
    }
}
BENCHMARK(BM_ProfSave128)->Unit(benchmark::kMillisecond);

static void BM_ProfLoad128(benchmark::State& s) {
    Root r;
    auto t = fullTable();
    // Saved once so there is a file to load.
    profSave(t.get());
    for (auto _ : s) {
        // Clearing the cache each time makes every load read and parse the file again.
        iniFree();
        profLoad(t.get());
    }
}
BENCHMARK(BM_ProfLoad128)->Unit(benchmark::kMillisecond);

static void BM_FileSaveSameBytes(benchmark::State& s) {
    Root r;
    auto t = fullTable();
    // The file profSave wrote is read back, and the timed loop writes exactly its bytes under
    // another name.
    profSave(t.get());
    void* d = nullptr;
    int n = fileLoad("profiles.ini", &d);
    for (auto _ : s) fileSave("copy.ini", d, n);
    std::free(d);
    s.SetBytesProcessed((int64_t)s.iterations() * n);
}
BENCHMARK(BM_FileSaveSameBytes)->Unit(benchmark::kMillisecond);
