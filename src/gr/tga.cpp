// Uncompressed TGA files. The decoder keeps the file contents and converts
// straight out of them; anything it does not understand is refused before a
// byte past the header is trusted.
#include "gr/tga.h"
#include "gr/image_convert.h"
#include "res/file.h"
#include "core/mem.h"

#include <cstring>

uint8_t greyTable[768];

grImageTGA::grImageTGA() {
    for (int i = 0; i < 256; i++) greyTable[3 * i] = greyTable[3 * i + 1] = greyTable[3 * i + 2] = (uint8_t)i;
}

static int le16(const uint8_t* p) { return p[0] | p[1] << 8; }

int grImageTGA::decode(uint8_t* buffer, int size) {
    freeData();
    width = height = bitsPerPixel = 0;
    frames = 1;
    period = 0;
    descriptor = 0;
    if (!buffer) return 1;

    bool ok = size >= 18;
    int w = 0, h = 0, bpp = 0;
    size_t offset = 18;
    if (ok) {
        const uint8_t* b = buffer;
        w = le16(b + 12);
        h = le16(b + 14);
        bpp = b[16];
        ok = b[0] == 0                                  // no ID field
             && b[2] >= 1 && b[2] <= 3                  // uncompressed only
             && (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32) && w >= 1 && h >= 1 &&
             w <= GR_MAX_IMAGE_SIDE && h <= GR_MAX_IMAGE_SIDE;
        if (ok && (b[1] & 1)) {
            // Only a map of 256 three-byte entries starting at index 0.
            ok = le16(b + 3) == 0 && le16(b + 5) == 256 && b[7] == 24;
            offset += 768;
        }
        ok = ok && offset + (size_t)w * h * (bpp / 8) <= (size_t)size;
    }
    if (!ok) {
        fileFree(buffer);
        return 1;
    }
    data = buffer;
    width = w;
    height = h;
    bitsPerPixel = bpp;
    descriptor = buffer[17];
    return 0;
}

imgSource grImageTGA::source(bool viaPalette) {
    imgSource s;
    s.rows = rows();
    s.width = width;
    s.height = height;
    s.bytesPerPixel = bitsPerPixel / 8;
    s.rowBytes = width * s.bytesPerPixel;
    s.bottomUp = !(descriptor & 0x20);
    s.palette = viaPalette && bitsPerPixel == 8 ? palette() : nullptr;
    return s;
}

int grImageTGA::copyRows(uint8_t* dst, int pitch) {
    if (!data || bitsPerPixel != 8) return -1;
    imgSource s = source(false);
    for (int y = 0; y < height; y++) {
        int row = s.bottomUp ? height - 1 - y : y;
        std::memcpy(dst + (size_t)y * pitch, s.rows + (size_t)row * s.rowBytes, (size_t)width);
    }
    return 0;
}

const uint8_t* grImageTGA::palette() { return hasMap() ? data + 18 : greyTable; }

// Channels within the source pixel value; 8-bit pixels read as their palette
// entry (blue, green, red from the low byte up).
static void tgaChannels(int bpp, imgChannel rgb[3], imgChannel* single) {
    switch (bpp) {
    case 16:
        rgb[0] = {5, 10}, rgb[1] = {5, 5}, rgb[2] = {5, 0};
        *single = {31, 0};  // no alpha in a 16-bit file: reads as 0
        break;
    case 32:
        rgb[0] = {8, 16}, rgb[1] = {8, 8}, rgb[2] = {8, 0};
        *single = {8, 24};
        break;
    default:  // 24 bits, and 8 bits through the palette
        rgb[0] = {8, 16}, rgb[1] = {8, 8}, rgb[2] = {8, 0};
        *single = {8, 0};
        break;
    }
}

int grImageTGA::convertChannel(uint8_t* dst, int bytesPerPixel, int pitch, int bits, int shift, int w, int h) {
    if (!data) return -1;
    imgChannel rgb[3], one;
    tgaChannels(bitsPerPixel, rgb, &one);
    imgConvert(source(true), dst, bytesPerPixel, pitch, &one, &bits, &shift, 1, w, h);
    return 0;
}

int grImageTGA::convertRGB(uint8_t* dst, int bytesPerPixel, int pitch, int redBits, int greenBits, int blueBits,
                           int, int redShift, int greenShift, int blueShift, int, int w, int h) {
    if (!data) return -1;
    imgChannel rgb[3], one;
    tgaChannels(bitsPerPixel, rgb, &one);
    int bits[3] = {redBits, greenBits, blueBits}, shifts[3] = {redShift, greenShift, blueShift};
    imgConvert(source(true), dst, bytesPerPixel, pitch, rgb, bits, shifts, 3, w, h);
    return 0;
}
