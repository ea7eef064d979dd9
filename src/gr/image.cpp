// The decoder interface, the choice of decoder by name, and the pixel
// conversion both decoders share.
#include "gr/image.h"
#include "gr/image_convert.h"
#include "gr/tga.h"
#include "gr/jpg.h"
#include "core/mem.h"
#include "res/file.h"

#include <cctype>
#include <cstring>
#include <new>

grImage::~grImage() { freeData(); }

int grImage::loadFile(const char* fileName) {
    uint8_t* buf = nullptr;
    int n = fileLoad(fileName, &buf);
    if (n <= 0 || !buf) return 1;
    return decode(buf, n);
}

int grImage::decode(uint8_t* buffer, int) {
    fileFree(buffer);
    return -1;
}

void grImage::freeData() {
    fileFree(data);  // a picture may keep its loaded file as its pixels
    data = nullptr;
}

int grImage::copyRows(uint8_t*, int) { return -1; }
const uint8_t* grImage::palette() { return nullptr; }
int grImage::convertChannel(uint8_t*, int, int, int, int, int, int) { return -1; }
int grImage::convertRGB(uint8_t*, int, int, int, int, int, int, int, int, int, int, int, int) { return -1; }

grImage* grCreateImage(const char* fileName) {
    if (!fileName) return nullptr;
    char low[1024];
    size_t i = 0;
    for (; fileName[i] && i < sizeof(low) - 1; i++) low[i] = (char)std::tolower((unsigned char)fileName[i]);
    low[i] = 0;
    void* p = nullptr;
    if (std::strstr(low, ".tga")) {
        if ((p = memAlloc(sizeof(grImageTGA)))) return new (p) grImageTGA();
    } else if (std::strstr(low, ".jpg")) {
        if ((p = memAlloc(sizeof(grImageJPG)))) return new (p) grImageJPG();
    }
    return nullptr;
}

void grDestroyImage(grImage* img) {
    if (!img) return;
    img->~grImage();
    memFree(img);
}

// ---------------------------------------------------------------------------

// Source channel (bits, shift) widened to 8 bits, then cut to the top dstBits.
// Wider than 8 bits (a 16-bit TGA's "alpha") gives 0.
static inline uint32_t widen(uint32_t px, const imgChannel& c, int dstBits) {
    if (c.bits <= 0 || c.bits > 8) return 0;
    uint32_t v = (px >> c.shift) & ((1u << c.bits) - 1);
    return ((v << (8 - c.bits)) & 0xFF) >> (8 - dstBits);
}

static inline uint32_t readPixel(const imgSource& s, const uint8_t* p) {
    if (s.palette) {
        const uint8_t* e = s.palette + 3 * p[0];
        return (uint32_t)e[0] | (uint32_t)e[1] << 8 | (uint32_t)e[2] << 16;
    }
    uint32_t v = 0;
    for (int b = 0; b < s.bytesPerPixel; b++) v |= (uint32_t)p[b] << (8 * b);
    return v;
}

// The loads the game makes (RGB565 words and 8-bit alpha planes from 24- and
// 32-bit or palette pixels) replace every destination bit, so nothing old has
// to be read back; the per-channel work is planned once and each pixel is a
// few shifts, or one table look-up for palette pixels. Start-up decodes every
// image through here, so this is where its time goes. Returns false for the
// other cases, which take the general loop.
static bool convertWhole(const imgSource& s, uint8_t* dst, int dstBytes, int pitch, const imgChannel* src,
                         const int* dstBits, const int* dstShift, int count, int w, int h, uint32_t clear) {
    if (dstBytes != 1 && dstBytes != 2) return false;
    uint32_t full = dstBytes == 1 ? 0xFFu : 0xFFFFu;
    if ((clear & full) != full || count < 1 || count > 3) return false;
    for (int c = 0; c < count; c++)
        if (dstBits[c] <= 0 || dstBits[c] > 8 || dstShift[c] < 0 || dstShift[c] > 24) return false;
    auto pack = [&](uint32_t px) {
        uint32_t out = 0;
        for (int c = 0; c < count; c++) out |= widen(px, src[c], dstBits[c]) << dstShift[c];
        return out & full;
    };
    if (s.palette && s.bytesPerPixel == 1) {
        uint16_t table[256];
        for (int i = 0; i < 256; i++) {
            uint8_t p = (uint8_t)i;
            table[i] = (uint16_t)pack(readPixel(s, &p));
        }
        for (int y = 0; y < h; y++) {
            int row = s.bottomUp ? s.height - 1 - y : y;
            const uint8_t* sp = s.rows + (size_t)row * s.rowBytes;
            uint8_t* dp = dst + (size_t)y * pitch;
            if (dstBytes == 1)
                for (int x = 0; x < w; x++) dp[x] = (uint8_t)table[sp[x]];
            else
                for (int x = 0; x < w; x++) {
                    dp[2 * x] = (uint8_t)table[sp[x]];
                    dp[2 * x + 1] = (uint8_t)(table[sp[x]] >> 8);
                }
        }
        return true;
    }
    if (s.palette) return false;
    // Whole source bytes only: byte k of the pixel, its top dstBits kept.
    int at[3], down[3], up[3];
    for (int c = 0; c < count; c++) {
        if (src[c].bits != 8 || src[c].shift % 8 || src[c].shift / 8 >= s.bytesPerPixel) return false;
        at[c] = src[c].shift / 8;
        down[c] = 8 - dstBits[c];
        up[c] = dstShift[c];
    }
    const int n = s.bytesPerPixel;
    for (int y = 0; y < h; y++) {
        int row = s.bottomUp ? s.height - 1 - y : y;
        const uint8_t* sp = s.rows + (size_t)row * s.rowBytes;
        uint8_t* dp = dst + (size_t)y * pitch;
        if (dstBytes == 1) {
            for (int x = 0; x < w; x++) dp[x] = (uint8_t)(((uint32_t)(sp[x * n + at[0]] >> down[0]) << up[0]) & full);
        } else if (count == 3) {
            for (int x = 0; x < w; x++) {
                const uint8_t* p = sp + x * n;
                uint32_t v = (uint32_t)(p[at[0]] >> down[0]) << up[0] | (uint32_t)(p[at[1]] >> down[1]) << up[1] |
                             (uint32_t)(p[at[2]] >> down[2]) << up[2];
                dp[2 * x] = (uint8_t)v;
                dp[2 * x + 1] = (uint8_t)(v >> 8);
            }
        } else {
            for (int x = 0; x < w; x++) {
                uint32_t v = 0;
                for (int c = 0; c < count; c++) v |= (uint32_t)(sp[x * n + at[c]] >> down[c]) << up[c];
                dp[2 * x] = (uint8_t)v;
                dp[2 * x + 1] = (uint8_t)(v >> 8);
            }
        }
    }
    return true;
}

void imgConvert(const imgSource& s, uint8_t* dst, int dstBytes, int pitch, const imgChannel* src,
                const int* dstBits, const int* dstShift, int count, int w, int h) {
    if (w > s.width) w = s.width;
    if (h > s.height) h = s.height;
    uint32_t clear = 0;
    for (int c = 0; c < count; c++)
        if (dstBits[c] > 0 && dstBits[c] <= 8) clear |= ((1u << dstBits[c]) - 1) << dstShift[c];
    if (w <= 0 || h <= 0) return;
    if (convertWhole(s, dst, dstBytes, pitch, src, dstBits, dstShift, count, w, h, clear)) return;
    for (int y = 0; y < h; y++) {
        int row = s.bottomUp ? s.height - 1 - y : y;
        const uint8_t* sp = s.rows + (size_t)row * s.rowBytes;
        uint8_t* dp = dst + (size_t)y * pitch;
        for (int x = 0; x < w; x++, sp += s.bytesPerPixel, dp += dstBytes) {
            uint32_t px = readPixel(s, sp);
            uint32_t out = 0;
            for (int c = 0; c < count; c++)
                if (dstBits[c] > 0 && dstBits[c] <= 8) out |= widen(px, src[c], dstBits[c]) << dstShift[c];
            uint32_t old = 0;
            for (int b = 0; b < dstBytes; b++) old |= (uint32_t)dp[b] << (8 * b);
            old = (old & ~clear) | out;
            for (int b = 0; b < dstBytes; b++) dp[b] = (uint8_t)(old >> (8 * b));
        }
    }
}
