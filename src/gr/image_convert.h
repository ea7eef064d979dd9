// Pixel conversion shared by the decoders (not part of the public interface).
#pragma once
#include <cstdint>

struct imgChannel {
    int bits, shift;  // within the little-endian source pixel value
};

struct imgSource {
    const uint8_t* rows;     // first stored row
    int rowBytes;            // bytes from one stored row to the next
    int width, height;
    int bytesPerPixel;       // bytes of one stored pixel
    bool bottomUp;           // first stored row is the bottom image row
    const uint8_t* palette;  // 8-bit images: 256 x (blue, green, red); the pixel value is the entry
};

// Writes `count` channels of every pixel into dst (dstBytes per pixel, rows pitch
// apart, top row first): source channel src[c] widened to 8 bits, its top
// dstBits[c] bits placed at dstShift[c]; other destination bits are kept.
void imgConvert(const imgSource& s, uint8_t* dst, int dstBytes, int pitch, const imgChannel* src,
                const int* dstBits, const int* dstShift, int count, int w, int h);
