// Shared set-up of the graphics benchmarks: a 320 x 240 RGB565 screen seen by
// our blitters, SDL2 and pixman, and registration of one operation done five
// ways (ours, memcpy of the same bytes, a plain per-pixel loop, SDL2, pixman)
// so every figure is read as a ratio within one run.
#pragma once
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <pixman.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "gr/gr.h"

namespace grb {

constexpr int W = 320, H = 240;

struct Screen {
    std::vector<uint16_t> px = std::vector<uint16_t>(W * H, 0x4208);
    grSprite s{};
    SDL_Surface* sdl = nullptr;
    SDL_Renderer* ren = nullptr;
    pixman_image_t* pix = nullptr;
    Screen() {
        s.width = W, s.height = s.imageHeight = H;
        s.clipRight = W, s.clipBottom = H;
        s.pitch = W * 2;
        s.period = s.frames = 1;
        s.refs = 2;
        s.pixels = (uint8_t*)px.data();
        grSetTarget(&s);
        sdl = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), W, H, 16, W * 2, SDL_PIXELFORMAT_RGB565);
        ren = SDL_CreateSoftwareRenderer(sdl);
        pix = pixman_image_create_bits(PIXMAN_r5g6b5, W, H, (uint32_t*)px.data(), W * 2);
    }
};

inline Screen& screen() {
    static Screen s;
    return s;
}

// Test-pattern generator (the game's LCG), so every run draws the same pixels.
struct Lcg {
    uint32_t seed = 125423;
    int next() {
        seed = seed * 214013u + 2531011u;
        return (int)((seed >> 16) & 0x7FFF);
    }
};

struct Op {
    std::string name;
    size_t bytes;  // bytes of destination pixels the operation writes
    std::function<void()> ours, plain, sdl, pixman;
};

inline void registerOp(const Op& op) {
    auto add = [&](const char* who, std::function<void()> fn) {
        if (!fn) return;
        benchmark::RegisterBenchmark((op.name + "/" + who).c_str(), [fn](benchmark::State& st) {
            screen();
            for (auto _ : st) {
                fn();
                benchmark::ClobberMemory();
            }
        });
    };
    add("ours", op.ours);
    size_t n = op.bytes;
    auto src = std::make_shared<std::vector<uint8_t>>(n, 1);
    auto dst = std::make_shared<std::vector<uint8_t>>(n, 2);
    add("memcpy", [src, dst, n] {
        std::memcpy(dst->data(), src->data(), n);
        benchmark::DoNotOptimize(dst->data());
    });
    add("plain", op.plain);
    add("sdl", op.sdl);
    add("pixman", op.pixman);
}

}  // namespace grb
