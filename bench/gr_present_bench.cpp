// Presenting a frame in a real window (SDL's offscreen driver: the window's
// own pixels, as on X without a graphics card), through grFlip as the game
// calls it: a wholly new picture, a changed corner the size of the hero, and
// an unchanged frame, on each kind of device screen. Beside each, a memcpy of
// the window's pixels (the bytes a whole present writes) in the same run.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gr/gr.h"
#include "gr/screen.h"
#include "host/host.h"

namespace {

struct Setup {
    const char* name;
    int screenW, screenH, flags, scale;
};

const Setup kSetups[] = {
    {"640x480_doubled", 640, 480, 1, 1},
    {"640x480_doubled_window2x", 640, 480, 1, 2},
    {"480x640_doubled_turned", 480, 640, 3, 1},
    {"320x240_straight", 320, 240, 1, 1},
    {"240x320_turned", 240, 320, 3, 1},
};

// Opens the window and the back buffer for one setup; false when there is no
// video driver to open it with.
bool open(const Setup& s) {
    grDone();
    hostWindowDestroy();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
    hostOptions o;
    o.screenW = s.screenW, o.screenH = s.screenH;
    o.scale = s.scale;
    hostSetOptions(o);
    if (!hostWindowCreate("bench", "Present bench", 0, 0, s.screenW, s.screenH, true)) return false;
    return grInit(320, 240, 16, s.flags) == 0;
}

uint16_t* backBuffer() { return (uint16_t*)grGetTarget()->pixels; }

void fillPattern(uint16_t* px, uint32_t seed) {
    for (int i = 0; i < 320 * 240; ++i) px[i] = (uint16_t)((i + seed) * 40503u >> 5);
}

enum Change { WHOLE, CORNER, STILL };

void present(benchmark::State& st, const Setup& s, Change c) {
    if (!open(s)) {
        st.SkipWithError("no SDL video driver");
        return;
    }
    uint16_t* px = backBuffer();
    // Two pictures that differ in every pixel, made before the clock runs; a
    // whole new frame is one of them copied in (a memcpy of the back buffer,
    // a few microseconds of the figure).
    static std::vector<uint16_t> pictures[2];
    for (int k = 0; k < 2; ++k) {
        pictures[k].resize(320 * 240);
        fillPattern(pictures[k].data(), k);
    }
    std::memcpy(px, pictures[0].data(), 320 * 240 * 2);
    grFlip();
    uint32_t n = 0;
    for (auto _ : st) {
        ++n;
        if (c == WHOLE) {
            std::memcpy(px, pictures[n & 1].data(), 320 * 240 * 2);
        } else if (c == CORNER) {
            // The hero's corner of the menu: 48 x 64 pixels near the right.
            for (int y = 150; y < 214; ++y)
                for (int x = 260; x < 308; ++x) px[y * 320 + x] ^= 0x0841;
        }
        grFlip();
        benchmark::ClobberMemory();
    }
}

void windowMemcpy(benchmark::State& st, const Setup& s) {
    size_t bytes = (size_t)s.screenW * s.screenH * s.scale * s.scale * 4;
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
    }
}

int registerAll() {
    for (const Setup& s : kSetups) {
        std::string p = std::string("present/") + s.name + "/";
        benchmark::RegisterBenchmark((p + "whole").c_str(), [&s](benchmark::State& st) { present(st, s, WHOLE); });
        benchmark::RegisterBenchmark((p + "corner").c_str(), [&s](benchmark::State& st) { present(st, s, CORNER); });
        benchmark::RegisterBenchmark((p + "still").c_str(), [&s](benchmark::State& st) { present(st, s, STILL); });
        benchmark::RegisterBenchmark((p + "memcpy_window").c_str(),
                                     [&s](benchmark::State& st) { windowMemcpy(st, s); });
    }
    return 0;
}
const int registered = registerAll();

}  // namespace
