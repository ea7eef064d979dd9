// The game's random generator.
#pragma once
#include <cstdint>

// The board, every leaf, the mini leaves, the hero and the sound library each
// own one; replays depend on every draw happening in the same order, so never
// share one between two owners. The constants and the 15 bits taken are fixed
// by the replays and dumps already recorded: a change alters every game.
struct coreRandom {
    uint32_t seed = 125423;
    int next() {
        seed = seed * 214013u + 2531011u;
        return (int)((seed >> 16) & 0x7FFF);
    }
};
