// Device-screen pixels (RGB565) to the window's own pixel layout.
#include "host/host_internal.h"
#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// 5 and 6 bits widen to 8 by repeating their top bits, so that full intensity
// stays full (0x1F -> 0xFF) and black stays black.
static inline uint32_t widen(uint32_t p, int rs, int gs, int bs, uint32_t fill) {
    uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    r = r << 3 | r >> 2;
    g = g << 2 | g >> 4;
    b = b << 3 | b >> 2;
    return r << rs | g << gs | b << bs | fill;
}

// The row loops, for a layout given at run time or fixed (then the shifts
// are constants). Also the reference the eight-pixel groups below are tested
// against.
template <class Layout>
static void rowTo32(const uint16_t* src, int n, int scale, const Layout& l, uint32_t* dst) {
    const int rs = l.r(), gs = l.g(), bs = l.b();
    const uint32_t fill = l.fill;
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

struct AnyLayout {
    // Local copies: the layout could otherwise alias the pixels written, and
    // rereading it every pixel keeps the loops from being vectorised.
    int rs, gs, bs;
    uint32_t fill;
    int r() const { return rs; }
    int g() const { return gs; }
    int b() const { return bs; }
};
struct XrgbLayout {
    uint32_t fill;
    int r() const { return 16; }
    int g() const { return 8; }
    int b() const { return 0; }
};

#if defined(__SSE2__)
// The usual X layout eight pixels at a time: the compiler's own loop above
// widens in 32-bit lanes, four pixels a turn with as many steps as the scalar
// code; here the channels widen in 16-bit lanes and two interleaves build the
// 32-bit pixels (green and blue in the low half, red in the high). Whole
// groups only; returns how many pixels it wrote.
static int xrgbGroups(const uint16_t* src, int n, int scale, uint32_t fillBits, uint32_t* dst) {
    const __m128i fill = _mm_set1_epi32((int)fillBits), m6 = _mm_set1_epi16(63), m5 = _mm_set1_epi16(31);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i p = _mm_loadu_si128((const __m128i*)(src + i));
        __m128i r = _mm_srli_epi16(p, 11);
        __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), m6);
        __m128i b = _mm_and_si128(p, m5);
        r = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
        g = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
        b = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
        __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        __m128i v[2] = {_mm_or_si128(_mm_unpacklo_epi16(gb, r), fill), _mm_or_si128(_mm_unpackhi_epi16(gb, r), fill)};
        __m128i* o = (__m128i*)(dst + (size_t)i * scale);
        if (scale == 1) {
            _mm_storeu_si128(o, v[0]);
            _mm_storeu_si128(o + 1, v[1]);
        } else if (scale == 2) {
            for (int k = 0; k < 2; k++) {
                _mm_storeu_si128(o + 2 * k, _mm_unpacklo_epi32(v[k], v[k]));
                _mm_storeu_si128(o + 2 * k + 1, _mm_unpackhi_epi32(v[k], v[k]));
            }
        } else {
            for (int k = 0; k < 2; k++) {
                _mm_storeu_si128(o + 4 * k, _mm_shuffle_epi32(v[k], 0x00));
                _mm_storeu_si128(o + 4 * k + 1, _mm_shuffle_epi32(v[k], 0x55));
                _mm_storeu_si128(o + 4 * k + 2, _mm_shuffle_epi32(v[k], 0xAA));
                _mm_storeu_si128(o + 4 * k + 3, _mm_shuffle_epi32(v[k], 0xFF));
            }
        }
    }
    return i;
}
#endif

void hostRow565To32(const uint16_t* src, int n, int scale, const hostPixels32& f, uint32_t* dst) {
    if (f.rShift == 16 && f.gShift == 8 && f.bShift == 0) {
        int done = 0;
#if defined(__SSE2__)
        if (scale == 1 || scale == 2 || scale == 4) done = xrgbGroups(src, n, scale, f.fill, dst);
#endif
        rowTo32(src + done, n - done, scale, XrgbLayout{f.fill}, dst + (size_t)done * scale);
    } else {
        rowTo32(src, n, scale, AnyLayout{f.rShift, f.gShift, f.bShift, f.fill}, dst);
    }
}

void hostGatherRow565To32(const uint16_t* src, const int32_t* at, int from, int to, int run, int step, int scale,
                          const hostPixels32& f, uint32_t* dst) {
    enum { CHUNK = 256 };
    uint16_t row[CHUNK];
    if (run > 0) {
        // Entry x shows base[(x / run) * step]: each run is widened once, as
        // one pixel `run` times wider; only a run cut by the ends of the range
        // is written pixel by pixel. A straight picture's runs are read in
        // place, a turned one's (a column of the back buffer) gathered first.
        const uint16_t* base = src + at[0];
        int x = from;
        for (; x < to && x % run; ++x, dst += scale) hostRow565To32(base + (ptrdiff_t)(x / run) * step, 1, scale, f, dst);
        int whole = (to - x) / run;
        const uint16_t* first = base + (ptrdiff_t)(x / run) * step;
        if (step == 1) {
            hostRow565To32(first, whole, run * scale, f, dst);
        } else {
            for (int i0 = 0; i0 < whole; i0 += CHUNK) {
                int n = whole - i0 < CHUNK ? whole - i0 : CHUNK;
                for (int i = 0; i < n; ++i) row[i] = first[(ptrdiff_t)(i0 + i) * step];
                hostRow565To32(row, n, run * scale, f, dst + (size_t)i0 * run * scale);
            }
        }
        dst += (size_t)whole * run * scale;
        for (x += whole * run; x < to; ++x, dst += scale)
            hostRow565To32(base + (ptrdiff_t)(x / run) * step, 1, scale, f, dst);
        return;
    }
    // Any other order (a stretch by a factor that is not whole): gathered a
    // chunk at a time, then widened by the straight loops.
    for (int x0 = from; x0 < to; x0 += CHUNK) {
        int n = to - x0 < CHUNK ? to - x0 : CHUNK;
        for (int i = 0; i < n; ++i) row[i] = src[at[x0 + i]];
        hostRow565To32(row, n, scale, f, dst);
        dst += (size_t)n * scale;
    }
}

int hostColumnRun(const int32_t* at, int n, int* step) {
    *step = 0;
    if (n <= 0) return 0;
    int run = 1;
    while (run < n && at[run] == at[0]) ++run;
    int d = run < n ? at[run] - at[0] : 1;
    for (int x = 0; x < n; ++x)
        if (at[x] != at[0] + (x / run) * d) return 0;
    *step = d;
    return run;
}

void hostScreenPlace(int outW, int outH, int sw, int sh, bool fit, int place[4]) {
    int w = sw, h = sh;
    const int whole = sw > 0 && sh > 0 ? std::min(outW / sw, outH / sh) : 1;
    if (whole >= 1 && !fit) {
        w = sw * whole, h = sh * whole;
    } else if (sw > 0 && sh > 0 && outW > 0 && outH > 0) {
        // The side that runs out first sets the factor; the other follows it.
        if ((long)outW * sh <= (long)outH * sw) {
            w = outW, h = (int)((long)outW * sh / sw);
        } else {
            h = outH, w = (int)((long)outH * sw / sh);
        }
        w = std::max(w, 1), h = std::max(h, 1);
    }
    place[0] = (outW - w) / 2, place[1] = (outH - h) / 2, place[2] = w, place[3] = h;
}
