// Pictures for fixtures: an uncompressed 24-bit TGA, top row first, the one
// format every test that needs an image on disk writes. (The decoder's own
// tests build odd and damaged headers by hand instead.)
#pragma once
#include <cstdint>
#include <string>

// w x h pixels, pixel (x, y) coloured colour(x, y) as 0xRRGGBB.
template <class Colour>
std::string tgaImage(int w, int h, Colour colour) {
    std::string d(18, '\0');
    d[2] = 2;  // uncompressed true colour
    d[12] = (char)(w & 0xFF);
    d[13] = (char)(w >> 8);
    d[14] = (char)(h & 0xFF);
    d[15] = (char)(h >> 8);
    d[16] = 24;
    d[17] = 0x20;  // top row first
    d.reserve(18 + (size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            d += (char)(c & 0xFF);
            d += (char)((c >> 8) & 0xFF);
            d += (char)((c >> 16) & 0xFF);
        }
    return d;
}

inline std::string tgaSolid(int w, int h, uint32_t rgb) {
    return tgaImage(w, h, [rgb](int, int) { return rgb; });
}
