// Runs every conversion the sprite loader asks of a decoded image, into
// buffers of exactly the size it would give them.
#pragma once
#include "gr/image.h"

#include <vector>

namespace fuzz {

inline void convertAll(grImage& img) {
    int w = img.width, h = img.height;
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> rgb((size_t)w * h * 2), plane((size_t)w * h);
    img.convertRGB(rgb.data(), 2, w * 2, 5, 6, 5, 0, 11, 5, 0, 0, w, h);
    img.convertChannel(plane.data(), 1, w, 8, 0, w, h);
    img.copyRows(plane.data(), w);
    if (const uint8_t* pal = img.palette()) {
        volatile uint8_t sum = 0;
        for (int i = 0; i < 768; ++i) sum = sum + pal[i];
    }
}

}  // namespace fuzz
