// Small helpers every subsystem shares.
#pragma once
#include <cstdint>

// The one name comparison of the game (sprites, INI sections and keys, sounds,
// controls): a-z folded to upper case, bytes compared as signed characters;
// 0 when equal, -1 or 1 at the first difference, 1 when either is null.
int strCompareNoCase(const char* a, const char* b);

// The game's random generator. The board, every leaf, the mini leaves, the hero
// and the sound library each own one; replays depend on every draw happening in
// the same order, so never share one between two owners.
struct appRandom {
    uint32_t seed = 125423;
    int next() {
        seed = seed * 214013u + 2531011u;
        return (int)((seed >> 16) & 0x7FFF);
    }
};
