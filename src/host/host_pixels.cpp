// Device-screen pixels (RGB565) to the window's own pixel layout.
#include "host/host_internal.h"

// 5 and 6 bits widen to 8 by repeating their top bits, so that full intensity
// stays full (0x1F -> 0xFF) and black stays black.
static inline uint32_t widen(uint32_t p, int rs, int gs, int bs, uint32_t fill) {
    uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    r = r << 3 | r >> 2;
    g = g << 2 | g >> 4;
    b = b << 3 | b >> 2;
    return r << rs | g << gs | b << bs | fill;
}

void hostRow565To32(const uint16_t* src, int n, int scale, const hostPixels32& f, uint32_t* dst) {
    // Local copies: the layout could otherwise alias the pixels written, and
    // rereading it every pixel keeps the loops from being vectorised.
    const int rs = f.rShift, gs = f.gShift, bs = f.bShift;
    const uint32_t fill = f.fill;
    if (scale == 1) {
        for (int i = 0; i < n; ++i) dst[i] = widen(src[i], rs, gs, bs, fill);
    } else if (scale == 2) {
        for (int i = 0; i < n; ++i) dst[2 * i] = dst[2 * i + 1] = widen(src[i], rs, gs, bs, fill);
    } else {
        for (int i = 0; i < n; ++i) {
            uint32_t v = widen(src[i], rs, gs, bs, fill);
            for (int k = 0; k < scale; ++k) *dst++ = v;
        }
    }
}
