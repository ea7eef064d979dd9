// A sprite or drawing target over pixels a test owns: direct colour, w x h,
// one frame, no alpha plane, not in the sprite table (its reference count
// keeps the table's release from freeing it).
#pragma once
#include <cstdint>
#include <vector>
#include "gr/sprite.h"

inline void testPixelSprite(grSprite& s, std::vector<uint16_t>& px, int w, int h) {
    s.width = (int16_t)w;
    s.height = s.imageHeight = (int16_t)h;
    s.clipRight = (int16_t)w;
    s.clipBottom = (int16_t)h;
    s.pitch = (uint16_t)(w * 2);
    s.period = s.frames = 1;
    s.refs = 2;
    s.pixels = (uint8_t*)px.data();
}
