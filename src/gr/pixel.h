// Per-pixel arithmetic and row loops of the blitters. Written so that gcc -O3
// vectorises the straight loops: selects instead of branches (d = p ? p : d),
// channel maths in 16-bit lanes, no aliasing between source and destination.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

// Sources: direct RGB565 words or palette indices.
struct pxDirect {
    using T = uint16_t;
    static uint16_t get(const uint16_t* s, uint32_t i, const uint16_t*) { return s[i]; }
};
struct pxIndexed {
    using T = uint8_t;
    static uint16_t get(const uint8_t* s, uint32_t i, const uint16_t* pal) { return pal[s[i]]; }
};

// blend(s, d, a): per channel, (d & M) + ((((s & M) - (d & M)) * a >> 8) & M)
// on the two's-complement product; the three sums are OR-ed without masking
// them again, so a lowering channel may set the lowest bit of the one above.
// Computed on channel values: the bits kept are bits 8.. of (sc - dc) * a,
// which fits in 16 bits, so the compiler can use 16-bit lanes.
inline uint16_t pxBlend(uint16_t s, uint16_t d, uint16_t a) {
    // |(sc - dc) * a| <= 63 * 255 fits in 16 bits: narrow before shifting.
    int16_t sa = (int16_t)a;
    int16_t dr = (int16_t)(d >> 11), dg = (int16_t)((d >> 5) & 63), db = (int16_t)(d & 31);
    int16_t pr = (int16_t)((int16_t)((s >> 11) - dr) * sa);
    int16_t pg = (int16_t)((int16_t)(((s >> 5) & 63) - dg) * sa);
    int16_t pb = (int16_t)((int16_t)((s & 31) - db) * sa);
    uint16_t r = (uint16_t)((int16_t)(pr >> 8) & 31);
    uint16_t g = (uint16_t)((int16_t)(pg >> 8) & 63);
    uint16_t b = (uint16_t)((int16_t)(pb >> 8) & 31);
    return (uint16_t)((dr + r) << 11 | (dg + g) << 5 | (db + b));
}

struct pxCopy {
    static constexpr bool alpha = false;
    uint16_t operator()(uint16_t s, uint16_t, uint16_t) const { return s; }
};
struct pxCopyKey {
    static constexpr bool alpha = false;
    uint16_t operator()(uint16_t s, uint16_t d, uint16_t) const { return s ? s : d; }
};
struct pxAdd {
    static constexpr bool alpha = false;
    uint16_t operator()(uint16_t s, uint16_t d, uint16_t) const {
        // Adding black changes nothing, so 0 needs no test of its own.
        uint16_t r = (uint16_t)((s >> 11) + (d >> 11));
        uint16_t g = (uint16_t)(((s >> 5) & 63) + ((d >> 5) & 63));
        uint16_t b = (uint16_t)((s & 31) + (d & 31));
        r = r > 31 ? 31 : r;
        g = g > 63 ? 63 : g;
        b = b > 31 ? 31 : b;
        return (uint16_t)(r << 11 | g << 5 | b);
    }
};
struct pxAlpha {
    static constexpr bool alpha = true;
    uint16_t above;  // copy when alpha is greater than this
    explicit pxAlpha(unsigned copyAbove) : above((uint16_t)copyAbove) {}
    uint16_t operator()(uint16_t s, uint16_t d, uint16_t a) const {
        uint16_t m = pxBlend(s, d, a);
        m = a > above ? s : m;
        return a <= 15 ? d : m;
    }
};

// Source walked one pixel per destination pixel, destination forward, one
// pixel at a time. Also the reference the eight-pixel rows below are tested
// against.
template <class Src, class Op>
inline void pxRowScalar(uint16_t* __restrict d, const typename Src::T* __restrict s, const uint8_t* __restrict a,
                        const uint16_t* __restrict pal, int n, const Op& op) {
    if constexpr (Op::alpha) {
        for (int i = 0; i < n; i++) d[i] = op(Src::get(s, i, pal), d[i], a[i]);
    } else {
        for (int i = 0; i < n; i++) d[i] = op(Src::get(s, i, pal), d[i], 0);
    }
}

#if defined(__SSE2__)
// Eight pixels at a time for the blends a frame is mostly made of. The
// game's sprites are narrow (a leaf row is 29 pixels), and the compiler's own
// vectorised loop takes sixteen at a time and leaves the rest of such a row to
// a slow one-pixel tail; here a row of 8 or more ends with one overlapping
// group instead. The arithmetic is the same as above, lane for lane: 16-bit
// lanes keep the two's-complement products and the OR of channel sums.

// The same blend as pxBlend on eight pixels; a holds alphas 0-255 in 16-bit
// lanes. (x * a) >> 8 is taken as the high half of (2x) * (128a), which needs
// no shift of its own and lets green stay where it is in the pixel: its
// difference is 32 times larger, and the bits that scale shifts in are the
// ones the channel mask drops.
inline __m128i pxBlend8(__m128i s, __m128i d, __m128i a) {
    const __m128i m5 = _mm_set1_epi16(31), g6 = _mm_set1_epi16(0x07E0);
    __m128i a7 = _mm_slli_epi16(a, 7);
    __m128i dr = _mm_srli_epi16(d, 11), dg = _mm_and_si128(d, g6), db = _mm_and_si128(d, m5);
    __m128i rd = _mm_sub_epi16(_mm_srli_epi16(s, 11), dr);
    __m128i gd = _mm_sub_epi16(_mm_and_si128(s, g6), dg);
    __m128i bd = _mm_sub_epi16(_mm_and_si128(s, m5), db);
    __m128i r = _mm_and_si128(_mm_mulhi_epi16(_mm_add_epi16(rd, rd), a7), m5);
    __m128i g = _mm_and_si128(_mm_mulhi_epi16(_mm_add_epi16(gd, gd), a7), g6);
    __m128i b = _mm_and_si128(_mm_mulhi_epi16(_mm_add_epi16(bd, bd), a7), m5);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_add_epi16(dr, r), 11), _mm_add_epi16(dg, g)), _mm_add_epi16(db, b));
}

inline __m128i pxSelect8(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The result of op on the eight pixels at s, d (and alphas at a).
inline __m128i pxOp8(const pxAlpha& op, __m128i s, __m128i d, const uint8_t* a) {
    __m128i av = _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i*)a), _mm_setzero_si128());
    __m128i m = pxSelect8(_mm_cmpgt_epi16(av, _mm_set1_epi16((short)op.above)), s, pxBlend8(s, d, av));
    return pxSelect8(_mm_cmpgt_epi16(av, _mm_set1_epi16(15)), m, d);
}
inline __m128i pxOp8(const pxAdd&, __m128i s, __m128i d, const uint8_t*) {
    // Each channel moved to the top of its lane, where an unsigned saturating
    // add clamps it: a sum past the channel's width saturates every bit.
    const __m128i r5 = _mm_set1_epi16((short)0xF800), g6 = _mm_set1_epi16((short)0xFC00);
    __m128i r = _mm_and_si128(_mm_adds_epu16(_mm_and_si128(s, r5), _mm_and_si128(d, r5)), r5);
    __m128i g = _mm_and_si128(_mm_adds_epu16(_mm_and_si128(_mm_slli_epi16(s, 5), g6), _mm_and_si128(_mm_slli_epi16(d, 5), g6)), g6);
    __m128i b = _mm_adds_epu16(_mm_slli_epi16(s, 11), _mm_slli_epi16(d, 11));
    return _mm_or_si128(_mm_or_si128(r, _mm_srli_epi16(g, 5)), _mm_srli_epi16(b, 11));
}
inline __m128i pxOp8(const pxCopyKey&, __m128i s, __m128i d, const uint8_t*) {
    return pxSelect8(_mm_cmpeq_epi16(s, _mm_setzero_si128()), d, s);
}

template <class Op>
inline void pxRow8(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict a, int n,
                   const Op& op) {
    // The last eight pixels are worked out first, from the destination as it
    // was, and stored last: the groups below may overlap them, and both write
    // the same values there.
    const int t = n - 8;
    __m128i last = pxOp8(op, _mm_loadu_si128((const __m128i*)(s + t)), _mm_loadu_si128((const __m128i*)(d + t)),
                         Op::alpha ? a + t : nullptr);
    for (int i = 0; i < t; i += 8) {
        __m128i sv = _mm_loadu_si128((const __m128i*)(s + i));
        if constexpr (Op::alpha) {
            // Most groups of a shape are wholly see-through (alpha 15 or
            // less: the margins, skipped) or wholly solid (255: copied).
            __m128i a8 = _mm_loadl_epi64((const __m128i*)(a + i));
            if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(a8, _mm_set1_epi8(15)), _mm_setzero_si128())) & 0xFF) ==
                0xFF)
                continue;
            if ((_mm_movemask_epi8(_mm_cmpeq_epi8(a8, _mm_set1_epi8(-1))) & 0xFF) == 0xFF) {
                _mm_storeu_si128((__m128i*)(d + i), sv);
                continue;
            }
        }
        _mm_storeu_si128((__m128i*)(d + i), pxOp8(op, sv, _mm_loadu_si128((const __m128i*)(d + i)), Op::alpha ? a + i : nullptr));
    }
    _mm_storeu_si128((__m128i*)(d + t), last);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen pixels at a time where the processor has AVX2 (most do; the game
// does not require it). Same arithmetic as the eight-pixel groups above.
#define PX_AVX2 1
#define PX_TARGET_AVX2 __attribute__((target("avx2")))

// Whether AVX2 is used: looked up once at start; tests turn it off to check
// the eight-pixel path on the same machine.
extern bool pxAvx2;

PX_TARGET_AVX2 inline __m256i pxBlend16(__m256i s, __m256i d, __m256i a) {
    const __m256i m5 = _mm256_set1_epi16(31), g6 = _mm256_set1_epi16(0x07E0);
    __m256i a7 = _mm256_slli_epi16(a, 7);
    __m256i dr = _mm256_srli_epi16(d, 11), dg = _mm256_and_si256(d, g6), db = _mm256_and_si256(d, m5);
    __m256i rd = _mm256_sub_epi16(_mm256_srli_epi16(s, 11), dr);
    __m256i gd = _mm256_sub_epi16(_mm256_and_si256(s, g6), dg);
    __m256i bd = _mm256_sub_epi16(_mm256_and_si256(s, m5), db);
    __m256i r = _mm256_and_si256(_mm256_mulhi_epi16(_mm256_add_epi16(rd, rd), a7), m5);
    __m256i g = _mm256_and_si256(_mm256_mulhi_epi16(_mm256_add_epi16(gd, gd), a7), g6);
    __m256i b = _mm256_and_si256(_mm256_mulhi_epi16(_mm256_add_epi16(bd, bd), a7), m5);
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(_mm256_add_epi16(dr, r), 11), _mm256_add_epi16(dg, g)),
                           _mm256_add_epi16(db, b));
}

PX_TARGET_AVX2 inline __m256i pxAlpha16(const pxAlpha& op, __m256i s, __m256i d, __m256i av) {
    __m256i m = _mm256_blendv_epi8(pxBlend16(s, d, av), s, _mm256_cmpgt_epi16(av, _mm256_set1_epi16((short)op.above)));
    return _mm256_blendv_epi8(d, m, _mm256_cmpgt_epi16(av, _mm256_set1_epi16(15)));
}

PX_TARGET_AVX2 inline __m256i pxLoad16(const uint16_t* p0, const uint16_t* p1) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128((const __m128i*)p0)),
                                   _mm_loadu_si128((const __m128i*)p1), 1);
}

// Two groups of eight pixels of an alpha draw in one go (the two edges of a
// shape's row); they must not overlap.
PX_TARGET_AVX2 inline void pxAlphaGroups2(uint16_t* d0, const uint16_t* s0, const uint8_t* a0, uint16_t* d1,
                                          const uint16_t* s1, const uint8_t* a1, const pxAlpha& op) {
    __m256i av = _mm256_cvtepu8_epi16(
        _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)a0), _mm_loadl_epi64((const __m128i*)a1)));
    __m256i r = pxAlpha16(op, pxLoad16(s0, s1), pxLoad16(d0, d1), av);
    _mm_storeu_si128((__m128i*)d0, _mm256_castsi256_si128(r));
    _mm_storeu_si128((__m128i*)d1, _mm256_extracti128_si256(r, 1));
}

// An alpha row of 16 or more pixels, laid out like pxRow8.
PX_TARGET_AVX2 inline void pxAlphaRow16(uint16_t* __restrict d, const uint16_t* __restrict s,
                                        const uint8_t* __restrict a, int n, const pxAlpha& op) {
    const int t = n - 16;
    __m256i last = pxAlpha16(op, _mm256_loadu_si256((const __m256i*)(s + t)), _mm256_loadu_si256((const __m256i*)(d + t)),
                             _mm256_cvtepu8_epi16(_mm_loadu_si128((const __m128i*)(a + t))));
    for (int i = 0; i < t; i += 16) {
        __m128i a16 = _mm_loadu_si128((const __m128i*)(a + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(a16, _mm_set1_epi8(15)), _mm_setzero_si128())) == 0xFFFF)
            continue;
        __m256i sv = _mm256_loadu_si256((const __m256i*)(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(a16, _mm_set1_epi8(-1))) != 0xFFFF)
            sv = pxAlpha16(op, sv, _mm256_loadu_si256((const __m256i*)(d + i)), _mm256_cvtepu8_epi16(a16));
        _mm256_storeu_si256((__m256i*)(d + i), sv);
    }
    _mm256_storeu_si256((__m256i*)(d + t), last);
}
#endif

// gcc turns a copy loop into a call of memmove (loop distribution), even one
// written with vector loads and stores: every row of a solid middle went
// through the library's size dispatch, and a 25-pixel sprite drawn that way
// took 1.2 times the plain loop. An empty asm statement in the loop's body
// keeps the loop as it is written.
#define PX_KEEP_LOOP() __asm__("")

// A short straight copy (the solid middle of a shape's row, a whole row of a
// plain sprite), inline. The last group may overlap the one before; copying a
// pixel twice changes nothing.
inline void pxCopyRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
#if defined(__SSE2__)
    if (n >= 8) {
        for (int i = 0; i + 8 < n; i += 8) {
            _mm_storeu_si128((__m128i*)(d + i), _mm_loadu_si128((const __m128i*)(s + i)));
            PX_KEEP_LOOP();
        }
        _mm_storeu_si128((__m128i*)(d + n - 8), _mm_loadu_si128((const __m128i*)(s + n - 8)));
        return;
    }
#endif
    for (int i = 0; i < n; i++) {
        d[i] = s[i];
        PX_KEEP_LOOP();
    }
}

#if defined(PX_AVX2)
// The same with 32-byte groups, for rows of sixteen pixels or more: a 25-pixel
// row is two loads and two stores instead of four of each.
PX_TARGET_AVX2 inline void pxCopyRow16(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
    for (int i = 0; i + 16 < n; i += 16) {
        _mm256_storeu_si256((__m256i*)(d + i), _mm256_loadu_si256((const __m256i*)(s + i)));
        PX_KEEP_LOOP();
    }
    _mm256_storeu_si256((__m256i*)(d + n - 16), _mm256_loadu_si256((const __m256i*)(s + n - 16)));
}
#endif

template <class Src, class Op>
inline void pxRow(uint16_t* __restrict d, const typename Src::T* __restrict s, const uint8_t* __restrict a,
                  const uint16_t* __restrict pal, int n, const Op& op) {
    if constexpr (std::is_same<Src, pxDirect>::value && std::is_same<Op, pxCopy>::value) {
        pxCopyRow(d, s, n);
        return;
    }
#if defined(PX_AVX2)
    if constexpr (std::is_same<Src, pxDirect>::value && std::is_same<Op, pxAlpha>::value) {
        if (n >= 16 && pxAvx2) {
            pxAlphaRow16(d, s, a, n, op);
            return;
        }
    }
#endif
#if defined(__SSE2__)
    if constexpr (std::is_same<Src, pxDirect>::value &&
                  (std::is_same<Op, pxAlpha>::value || std::is_same<Op, pxAdd>::value ||
                   std::is_same<Op, pxCopyKey>::value)) {
        if (n >= 8) {
            pxRow8(d, s, a, n, op);
            return;
        }
    }
#endif
    pxRowScalar<Src>(d, s, a, pal, n, op);
}

// Direct source walked forwards, destination backwards from d (a mirrored
// axis). Reversing 16-bit words vectorises on plain SSE2, reversing the alpha
// bytes does not; so alpha rows turn the destination around in a buffer,
// run the forward loop on it and turn it back.
enum { PX_CHUNK = 256 };

template <class Op>
inline void pxRowRev(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict a, int n,
                     const Op& op) {
    if constexpr (Op::alpha) {
        uint16_t t[PX_CHUNK];
        for (int i0 = 0; i0 < n; i0 += PX_CHUNK) {
            int m = n - i0 < PX_CHUNK ? n - i0 : PX_CHUNK;
            uint16_t* lo = d - i0 - (m - 1);
            for (int j = 0; j < m; j++) t[j] = lo[m - 1 - j];
            pxRow<pxDirect>(t, s + i0, a + i0, nullptr, m, op);
            for (int j = 0; j < m; j++) lo[m - 1 - j] = t[j];
        }
    } else {
        uint16_t* lo = d - (n - 1);
        for (int i = 0; i < n; i++) lo[n - 1 - i] = op(s[i], lo[n - 1 - i], 0);
    }
}

// Rows that need a gather (scaled, or through a palette): the source pixels
// and alpha are first fetched in the order they are visited into a small
// buffer, then the straight loops above do the arithmetic, so that part still
// vectorises. A plain forward copy gathers straight into the destination.
template <class Src, bool Rev, class Op>
inline void pxRowStep(uint16_t* __restrict d, const typename Src::T* __restrict s, const uint8_t* __restrict a,
                      const uint16_t* __restrict pal, int n, uint32_t pos, uint32_t step, const Op& op) {
    if constexpr (std::is_same<Op, pxCopy>::value && !Rev) {
        for (int i = 0; i < n; i++, pos += step) d[i] = Src::get(s, pos >> 16, pal);
        return;
    }
    if constexpr (Rev && std::is_same<Src, pxDirect>::value) {
        if (step == 0x10000) {
            pxRowRev(d, s + (pos >> 16), Op::alpha ? a + (pos >> 16) : nullptr, n, op);
            return;
        }
    }
    uint16_t px[PX_CHUNK];
    uint8_t al[PX_CHUNK];
    for (int i0 = 0; i0 < n; i0 += PX_CHUNK) {
        int m = n - i0 < PX_CHUNK ? n - i0 : PX_CHUNK;
        for (int j = 0; j < m; j++, pos += step) {
            px[j] = Src::get(s, pos >> 16, pal);
            if constexpr (Op::alpha) al[j] = a[pos >> 16];
        }
        if (Rev)
            pxRowRev(d - i0, px, al, m, op);
        else
            pxRow<pxDirect>(d + i0, px, al, nullptr, m, op);
    }
}

// Exactly eight pixels of an alpha draw.
inline void pxAlphaGroup(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict a,
                         const pxAlpha& op) {
#if defined(__SSE2__)
    _mm_storeu_si128((__m128i*)d, pxOp8(op, _mm_loadu_si128((const __m128i*)s), _mm_loadu_si128((const __m128i*)d), a));
#else
    pxRowScalar<pxDirect>(d, s, a, nullptr, 8, op);
#endif
}

// Solid fill, one pixel at a time: the reference the wide rows below are
// tested against.
inline void pxFillRowScalar(uint16_t* __restrict d, int n, uint16_t v) {
    for (int i = 0; i < n; i++) d[i] = v;
}

// The compiler makes the loop above one sixteen-byte store a turn, and a whole
// frame filled that way took 2.3 times a memcpy of it: the loop's own counting
// held the stores back. Four stores a turn (of 32 bytes where there is AVX2)
// keep them flowing; the last group may overlap the one before, as in the
// copies above.
#if defined(PX_AVX2)
PX_TARGET_AVX2 inline void pxFillRow16(uint16_t* __restrict d, int n, uint16_t v) {
    const __m256i x = _mm256_set1_epi16((short)v);
    int i = 0;
    for (; i + 64 <= n; i += 64) {
        _mm256_storeu_si256((__m256i*)(d + i), x);
        _mm256_storeu_si256((__m256i*)(d + i + 16), x);
        _mm256_storeu_si256((__m256i*)(d + i + 32), x);
        _mm256_storeu_si256((__m256i*)(d + i + 48), x);
    }
    for (; i + 16 < n; i += 16) _mm256_storeu_si256((__m256i*)(d + i), x);
    _mm256_storeu_si256((__m256i*)(d + n - 16), x);
}
#endif

inline void pxFillRow(uint16_t* __restrict d, int n, uint16_t v) {
#if defined(PX_AVX2)
    if (n >= 16 && pxAvx2) {
        pxFillRow16(d, n, v);
        return;
    }
#endif
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i x = _mm_set1_epi16((short)v);
        int i = 0;
        for (; i + 32 <= n; i += 32) {
            _mm_storeu_si128((__m128i*)(d + i), x);
            _mm_storeu_si128((__m128i*)(d + i + 8), x);
            _mm_storeu_si128((__m128i*)(d + i + 16), x);
            _mm_storeu_si128((__m128i*)(d + i + 24), x);
        }
        for (; i + 8 < n; i += 8) _mm_storeu_si128((__m128i*)(d + i), x);
        _mm_storeu_si128((__m128i*)(d + n - 8), x);
        return;
    }
#endif
    pxFillRowScalar(d, n, v);
}

// Translucent fill: per channel (d * (255 - a) + c * a) >> 8 with the colour's
// channel cut to the 5-6-5 width first; every sum stays within 16 bits.
inline void pxFillBlendRow(uint16_t* __restrict d, int n, uint32_t colour) {
    uint16_t a = (uint16_t)(colour >> 24), ia = (uint16_t)(255 - a);
    uint16_t cr = (uint16_t)(((colour >> 19) & 31) * a);
    uint16_t cg = (uint16_t)(((colour >> 10) & 63) * a);
    uint16_t cb = (uint16_t)(((colour >> 3) & 31) * a);
#if defined(__SSE2__)
    if (n >= 8) {
        // Eight at a time, the last group (which may overlap) worked out from
        // the pixels as they were and stored last, as in pxRow8.
        const __m128i via = _mm_set1_epi16((short)ia), m6 = _mm_set1_epi16(63), m5 = _mm_set1_epi16(31);
        const __m128i vr = _mm_set1_epi16((short)cr), vg = _mm_set1_epi16((short)cg), vb = _mm_set1_epi16((short)cb);
        auto group = [&](__m128i v) {
            __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(v, 11), via), vr), 8);
            __m128i g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(v, 5), m6), via), vg), 8);
            __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(v, m5), via), vb), 8);
            return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
        };
        __m128i last = group(_mm_loadu_si128((const __m128i*)(d + n - 8)));
        for (int i = 0; i < n - 8; i += 8)
            _mm_storeu_si128((__m128i*)(d + i), group(_mm_loadu_si128((const __m128i*)(d + i))));
        _mm_storeu_si128((__m128i*)(d + n - 8), last);
        return;
    }
#endif
    for (int i = 0; i < n; i++) {
        uint16_t v = d[i];
        uint16_t r = (uint16_t)((uint16_t)((v >> 11) * ia + cr) >> 8);
        uint16_t g = (uint16_t)((uint16_t)(((v >> 5) & 63) * ia + cg) >> 8);
        uint16_t b = (uint16_t)((uint16_t)((v & 31) * ia + cb) >> 8);
        d[i] = (uint16_t)(r << 11 | g << 5 | b);
    }
}
