// The mixer's channel table, shared by the files of the mixer only.
#pragma once
#include <cstdint>

struct dibChannel {
    uint16_t flags;
    int32_t volume;      // 0-127 (whatever dibSetVolume stored, 0-255)
    uint32_t srcRate;    // samples per second of the data
    uint32_t outRate;    // rate the data is stepped against
    uint32_t length;     // bytes of data
    uint8_t* data;       // null: the channel is free
    uint64_t position;   // frame, 24.8 fixed point (wide: long data cannot wrap it)
    uint32_t step;       // frames per output sample, 24.8 fixed point

    int format() const { return (flags >> 5) & 7; }
    int chans() const { return (flags >> 3) & 3; }
    int frameBytes() const { return (format() == 3 ? 2 : 1) * (chans() == 2 ? 2 : 1); }
};

extern dibChannel dibChannels[128];
