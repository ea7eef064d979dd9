// JPEG through libjpeg, decoded from memory. Greyscale files are widened to RGB.
#pragma once
#include "gr/image.h"

class grImageJPG : public grImage {
public:
    int loadFile(const char* fileName) override;
    int decode(uint8_t* buffer, int size) override;
    int convertChannel(uint8_t* dst, int bytesPerPixel, int pitch, int bits, int shift, int w,
                       int h) override;
    int convertRGB(uint8_t* dst, int bytesPerPixel, int pitch, int redBits, int greenBits, int blueBits,
                   int alphaBits, int redShift, int greenShift, int blueShift, int alphaShift, int w,
                   int h) override;
};
