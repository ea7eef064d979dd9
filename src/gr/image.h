// Image decoders behind one small interface: uncompressed TGA and JPEG (libjpeg).
// The sprite loader picks one by file name, decodes, and converts the pixels
// into its own formats.
#pragma once
#include <cstdint>

// Largest width or height accepted from a file (keeps pitches in 16 bits).
enum { GR_MAX_IMAGE_SIDE = 16383 };

class grImage {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;   // 8, 16, 24 or 32
    int32_t frames = 1;
    int32_t period = 0;
    uint8_t* data = nullptr;    // TGA: the whole file; JPEG: decoded rows

    virtual ~grImage();
    // Reads the file with fileLoad and decodes it. Returns 0 on success.
    virtual int loadFile(const char* fileName);
    // Takes over buffer (released with memFree in every case). Returns 0 on success.
    virtual int decode(uint8_t* buffer, int size);
    virtual void freeData();
    // 8-bit images: index rows, top row first, pitch bytes apart. -1 if unsupported.
    virtual int copyRows(uint8_t* dst, int pitch);
    // 256 entries of blue, green, red; null when the image has none.
    virtual const uint8_t* palette();
    // One channel of every pixel, widened to 8 bits and cut to `bits`, at `shift`.
    virtual int convertChannel(uint8_t* dst, int bytesPerPixel, int pitch, int bits, int shift,
                               int w, int h);
    // Every pixel packed by the given channel widths and shifts (alpha not written).
    virtual int convertRGB(uint8_t* dst, int bytesPerPixel, int pitch, int redBits, int greenBits,
                           int blueBits, int alphaBits, int redShift, int greenShift, int blueShift,
                           int alphaShift, int w, int h);

protected:
    grImage() = default;
    grImage(const grImage&) = delete;
    grImage& operator=(const grImage&) = delete;
};

// Decoder chosen by name: ".tga" anywhere (any case) gives TGA, else ".jpg" gives
// JPEG, else null.
grImage* grCreateImage(const char* fileName);
void grDestroyImage(grImage* img);
