// Device-screen pixels (RGB565) to the window's own pixel layout.
#include "host/host_internal.h"
#include <cstddef>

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
    } else if (scale == 4) {
        // A doubled picture in a window twice the device screen's size.
        for (int i = 0; i < n; ++i)
            dst[4 * i] = dst[4 * i + 1] = dst[4 * i + 2] = dst[4 * i + 3] = widen(src[i], rs, gs, bs, fill);
    } else {
        for (int i = 0; i < n; ++i) {
            uint32_t v = widen(src[i], rs, gs, bs, fill);
            for (int k = 0; k < scale; ++k) *dst++ = v;
        }
    }
}

void hostGatherRow565To32(const uint16_t* src, const int32_t* at, int from, int to, int run, int scale,
                          const hostPixels32& f, uint32_t* dst) {
    if (run > 0) {
        // Entry x shows base[x / run]: whole runs go to the straight loops
        // above as one wider pixel each; only a run cut by the ends of the
        // range is written pixel by pixel.
        const uint16_t* base = src + at[0];
        int x = from;
        for (; x < to && x % run; ++x, dst += scale) hostRow565To32(base + x / run, 1, scale, f, dst);
        int whole = (to - x) / run;
        hostRow565To32(base + x / run, whole, run * scale, f, dst);
        dst += (std::size_t)whole * run * scale;
        for (x += whole * run; x < to; ++x, dst += scale) hostRow565To32(base + x / run, 1, scale, f, dst);
        return;
    }
    // Any other order (a turned picture walks a column of the back buffer):
    // gathered a chunk at a time, then widened by the straight loops.
    enum { CHUNK = 256 };
    uint16_t row[CHUNK];
    for (int x0 = from; x0 < to; x0 += CHUNK) {
        int n = to - x0 < CHUNK ? to - x0 : CHUNK;
        for (int i = 0; i < n; ++i) row[i] = src[at[x0 + i]];
        hostRow565To32(row, n, scale, f, dst);
        dst += (std::size_t)n * scale;
    }
}

int hostColumnRun(const int32_t* at, int n) {
    if (n <= 0) return 0;
    int run = 1;
    while (run < n && at[run] == at[0]) ++run;
    for (int x = 0; x < n; ++x)
        if (at[x] != at[0] + x / run) return 0;
    return run;
}
