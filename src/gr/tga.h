// Uncompressed TGA (image types 1, 2, 3; 8, 16, 24 or 32 bits per pixel).
#pragma once
#include "gr/image.h"

// Palette of greys used by 8-bit files without a colour map: entry i = (i, i, i).
extern uint8_t greyTable[768];

class grImageTGA : public grImage {
public:
    uint8_t descriptor = 0;

    grImageTGA();
    int decode(uint8_t* buffer, int size) override;
    int copyRows(uint8_t* dst, int pitch) override;
    const uint8_t* palette() override;
    int convertChannel(uint8_t* dst, int bytesPerPixel, int pitch, int bits, int shift, int w,
                       int h) override;
    int convertRGB(uint8_t* dst, int bytesPerPixel, int pitch, int redBits, int greenBits, int blueBits,
                   int alphaBits, int redShift, int greenShift, int blueShift, int alphaShift, int w,
                   int h) override;

private:
    bool hasMap() const { return data && (data[1] & 1); }
    const uint8_t* rows() const { return data + (hasMap() ? 18 + 768 : 18); }
    struct imgSource source(bool viaPalette);
};
