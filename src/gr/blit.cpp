// Fill and sprite drawing. Clipping, frame choice and source clamping happen
// once per draw; the row loops below are templates, one instance per mode,
// storage form and key flag, so no per-pixel test of those remains and the
// compiler can vectorise the straight ones.
#include "gr/blit.h"
#include "gr/pixel.h"

#include <climits>
#include <cstring>

static grSprite* grTarget = nullptr;

#if defined(PX_AVX2)
bool pxAvx2 = [] {
    __builtin_cpu_init();  // may run before the run-time library's own set-up
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// ---------------------------------------------------------------------------
// Signatures

static bool sigOn;
static uint64_t sigHash;
static uint64_t pixelsGeneration;

void grPixelsReplaced() { pixelsGeneration++; }

static void sigMix(uint64_t v) {
    sigHash = (sigHash ^ v) * 0x9E3779B97F4A7C15ull;
    sigHash ^= sigHash >> 29;
}

static void sigMixTarget() {
    const grSprite* t = grTarget;
    sigMix((uintptr_t)t);
    if (t) sigMix((uint64_t)(uint16_t)t->clipLeft | (uint64_t)(uint16_t)t->clipTop << 16 |
                  (uint64_t)(uint16_t)t->clipRight << 32 | (uint64_t)(uint16_t)t->clipBottom << 48);
}

void grSignatureBegin() {
    sigOn = true;
    sigHash = 0x6A09E667F3BCC908ull;
    sigMix(pixelsGeneration);
}

uint64_t grSignatureEnd() {
    sigOn = false;
    return sigHash;
}

grSprite* grGetTarget() { return grTarget; }
void grSetTarget(grSprite* s) { grTarget = s; }

uint32_t grRGBA(int r, int g, int b, int a) {
    auto lim = [](int v) -> uint32_t { return v < 0 ? 0u : v > 255 ? 255u : (uint32_t)v; };
    return lim(a) << 24 | lim(r) << 16 | lim(g) << 8 | lim(b);
}

int grSpriteFrame(const grSprite* s, int t) {
    if (!s || s->period == 0 || s->frames <= 1) return 0;
    int p = s->period;
    int m = t % p;
    if (m < 0) m += p;  // a negative time still picks a frame of the cycle
    return (int)(((int64_t)m * s->frames) / p);
}

// ---------------------------------------------------------------------------
// Fill

void grFillRect(int x0, int y0, int x1, int y1, uint32_t colour) {
    if (sigOn) {
        sigMix(1);
        sigMixTarget();
        sigMix((uint64_t)(uint32_t)x0 | (uint64_t)(uint32_t)y0 << 32);
        sigMix((uint64_t)(uint32_t)x1 | (uint64_t)(uint32_t)y1 << 32);
        sigMix(colour);
        return;
    }
    grSprite* t = grTarget;
    if (!t || !t->pixels) return;
    unsigned a = colour >> 24;
    if (a < 15) return;
    if (x0 < t->clipLeft) x0 = t->clipLeft;
    if (y0 < t->clipTop) y0 = t->clipTop;
    if (x1 > t->clipRight) x1 = t->clipRight;
    if (y1 > t->clipBottom) y1 = t->clipBottom;
    if (x0 >= x1 || y0 >= y1) return;

    int n = x1 - x0, rows = y1 - y0;
    uint8_t* base = t->pixels + (size_t)y0 * t->pitch + (size_t)x0 * 2;
    // Whole rows of a packed surface are one run.
    if (n == t->width && t->pitch == t->width * 2) {
        n *= rows;
        rows = 1;
    }
    if (a >= 240) {
        uint16_t v = grRGB565(colour);
        for (int y = 0; y < rows; y++) pxFillRow((uint16_t*)(base + (size_t)y * t->pitch), n, v);
    } else {
        for (int y = 0; y < rows; y++)
            pxFillBlendRow((uint16_t*)(base + (size_t)y * t->pitch), n, colour);
    }
}

// ---------------------------------------------------------------------------
// Sprite drawing

namespace {

enum Path { PATH_UNSCALED, PATH_SCALED, PATH_MIRRORED };

// One axis of a draw after clipping and clamping: the visited destination
// pixels start at `first` and go `rev` ? down : up, `n` of them; the i-th reads
// source base + ((frac + i * step) >> 16).
struct Axis {
    int first, n;
    bool rev;
    int base;
    uint32_t frac, step;
};

// x, len: destination start and |extent|; mirrored: walk it from its end;
// s: source start; step: 16.16 source step; lim: source pixels available on
// this axis. Returns false when nothing is left to draw.
bool planAxis(Axis& ax, int x, int len, bool mirrored, int s, int64_t step, int clipLo, int clipHi,
              int lim) {
    int64_t start = x, end = (int64_t)x + len;
    int64_t src = s;
    if (start < clipLo) {
        if (!mirrored) src += (((int64_t)clipLo - start) * step) >> 16;
        start = clipLo;
    }
    if (end > clipHi) {
        // On a mirrored axis the cut pixels were the first ones visited; the
        // source start moves by the cut amount rounded up.
        if (mirrored) src -= (((int64_t)clipHi - end) * step) >> 16;
        end = clipHi;
    }
    if (start >= end) return false;
    int64_t n = end - start;

    // Keep every read inside [0, lim): visit only the k with
    // 0 <= src + ((k * step) >> 16) < lim (monotonic in k).
    int64_t kLo = 0, kHi = n;
    if (lim <= 0) return false;
    if (step == 0) {
        if (src < 0 || src >= lim) return false;
    } else if (step == 0x10000) {
        // One source pixel per destination pixel: no division needed.
        if (src < 0) kLo = -src;
        if ((int64_t)lim - src < kHi) kHi = (int64_t)lim - src;
    } else {
        if (src < 0) kLo = ((-src << 16) + step - 1) / step;
        int64_t room = (int64_t)lim - src;
        if (room <= 0) return false;
        int64_t k = ((room << 16) + step - 1) / step;
        if (k < kHi) kHi = k;
    }
    if (kLo >= kHi) return false;

    int64_t pos = kLo * step;
    ax.base = (int)(src + (pos >> 16));
    ax.frac = (uint32_t)(pos & 0xFFFF);
    ax.step = (uint32_t)step;
    ax.n = (int)(kHi - kLo);
    ax.rev = mirrored;
    ax.first = mirrored ? (int)(end - 1 - kLo) : (int)(start + kLo);
    return true;
}

// Whole rows of an alpha sprite drawn one source pixel per destination
// pixel, with the sprite's spans: the margins are passed over, a solid middle
// is copied and only the eight pixels at each edge are blended. A row whose
// shape is narrower than eight pixels is blended over eight anyway (alpha 15
// or less leaves the destination as it is), so it needs no one-pixel loop.
template <bool Wide>
__attribute__((always_inline)) inline void alphaSpanRows(const grSprite* s, int frameRow, const Axis& ax,
                                                         const Axis& ay, const pxAlpha& op) {
    grSprite* t = grTarget;
    const int w = s->width;
    const size_t tPitch = t->pitch, sPitch = s->pitch;
    uint8_t* const tBase = t->pixels + (size_t)ax.first * 2;
    const int dyStep = ay.rev ? -1 : 1;
    int dy = ay.first;
    uint32_t posY = ay.frac;
    for (int j = 0; j < ay.n; j++, posY += ay.step, dy += dyStep) {
        const int sy = frameRow + ay.base + (int)(posY >> 16);
        const grSpan sp = s->spans[sy];
        int f = sp.first, l = sp.last;
        if (f >= l) continue;
        if (l - f < 8 && w >= 8) {
            f = l - 8 < 0 ? 0 : l - 8;
            l = f + 8;
        }
        uint16_t* d = (uint16_t*)(tBase + (size_t)dy * tPitch);
        const uint16_t* src = (const uint16_t*)(s->pixels + (size_t)sy * sPitch);
        const uint8_t* a = s->alpha + (size_t)sy * w;
        if (!sp.solidMiddle) {
#if defined(PX_AVX2)
            if constexpr (Wide) {
                if (l - f >= 16) {
                    pxAlphaRow16(d + f, src + f, a + f, l - f, op);
                    continue;
                }
            }
#endif
            pxRow<pxDirect>(d + f, src + f, a + f, nullptr, l - f, op);
            continue;
        }
#if defined(PX_AVX2)
        if constexpr (Wide) {
            pxAlphaGroups2(d + f, src + f, a + f, d + l - 8, src + l - 8, a + l - 8, op);
        } else
#endif
        {
            pxAlphaGroup(d + f, src + f, a + f, op);
            pxAlphaGroup(d + l - 8, src + l - 8, a + l - 8, op);
        }
        pxCopyRow(d + f + 8, src + f + 8, l - f - 16);
    }
}

#if defined(PX_AVX2)
// The whole row loop compiled for AVX2, so that the sixteen-pixel helpers
// inline into it instead of being called for every row.
PX_TARGET_AVX2 void alphaSpanRowsAvx2(const grSprite* s, int frameRow, const Axis& ax, const Axis& ay,
                                      const pxAlpha& op) {
    alphaSpanRows<true>(s, frameRow, ax, ay, op);
}
#endif

void drawAlphaSpans(const grSprite* s, int frameRow, const Axis& ax, const Axis& ay, const pxAlpha& op) {
#if defined(PX_AVX2)
    if (pxAvx2) {
        alphaSpanRowsAvx2(s, frameRow, ax, ay, op);
        return;
    }
#endif
    alphaSpanRows<false>(s, frameRow, ax, ay, op);
}

// A plain sprite drawn at its size (the background, panels): each row one
// inline copy, both rows stepped by their pitch. Through the general row loop
// below, the per-row set-up cost about as much as copying a 25-pixel row.
template <bool Wide>
__attribute__((always_inline)) inline void copyRowsOf(const grSprite* s, int frameRow, const Axis& ax, const Axis& ay) {
    grSprite* t = grTarget;
    const size_t tPitch = t->pitch, sPitch = s->pitch;
    uint8_t* d = t->pixels + (size_t)ay.first * tPitch + (size_t)ax.first * 2;
    const uint8_t* src = s->pixels + (size_t)(frameRow + ay.base) * sPitch + (size_t)ax.base * 2;
    const int n = ax.n;
    for (int j = 0; j < ay.n; j++, d += tPitch, src += sPitch) {
#if defined(PX_AVX2)
        if constexpr (Wide) {
            if (n >= 16) {
                pxCopyRow16((uint16_t*)d, (const uint16_t*)src, n);
                continue;
            }
        }
#endif
        pxCopyRow((uint16_t*)d, (const uint16_t*)src, n);
    }
}

#if defined(PX_AVX2)
PX_TARGET_AVX2 void copyRowsAvx2(const grSprite* s, int frameRow, const Axis& ax, const Axis& ay) {
    copyRowsOf<true>(s, frameRow, ax, ay);
}
#endif

void copyRows(const grSprite* s, int frameRow, const Axis& ax, const Axis& ay) {
#if defined(PX_AVX2)
    if (pxAvx2) {
        copyRowsAvx2(s, frameRow, ax, ay);
        return;
    }
#endif
    copyRowsOf<false>(s, frameRow, ax, ay);
}

template <class Src, class Op>
void drawRows(const grSprite* s, int frameRow, const Axis& ax, const Axis& ay, const Op& op) {
    if constexpr (std::is_same<Src, pxDirect>::value && std::is_same<Op, pxAlpha>::value) {
        if (s->spans && ax.step == 0x10000 && !ax.rev && ax.base == 0 && ax.n == s->width) {
            drawAlphaSpans(s, frameRow, ax, ay, op);
            return;
        }
    }
    grSprite* t = grTarget;
    using T = typename Src::T;
    const uint16_t* pal = s->palette;
    const bool unit = ax.step == 0x10000;  // then frac is 0
    if constexpr (std::is_same<Src, pxDirect>::value && std::is_same<Op, pxCopy>::value) {
        if (unit && !ax.rev && ay.step == 0x10000 && !ay.rev) {
            copyRows(s, frameRow, ax, ay);
            return;
        }
    }
    uint32_t posY = ay.frac;
    for (int j = 0; j < ay.n; j++, posY += ay.step) {
        int sy = frameRow + ay.base + (int)(posY >> 16);
        int dy = ay.rev ? ay.first - j : ay.first + j;
        uint16_t* d = (uint16_t*)(t->pixels + (size_t)dy * t->pitch) + ax.first;
        const T* src = (const T*)(s->pixels + (size_t)sy * s->pitch) + ax.base;
        const uint8_t* a = s->alpha ? s->alpha + (size_t)sy * s->width + ax.base : nullptr;
        if (unit && !ax.rev && std::is_same<Src, pxDirect>::value) {
            pxRow<Src>(d, src, a, pal, ax.n, op);
        } else if (ax.rev) {
            // Mirrored, scaled or palette rows gather first.
            pxRowStep<Src, true>(d, src, a, pal, ax.n, ax.frac, ax.step, op);
        } else {
            pxRowStep<Src, false>(d, src, a, pal, ax.n, ax.frac, ax.step, op);
        }
    }
}

template <class Src>
void drawMode(uint32_t mode, Path path, const grSprite* s, int frameRow, const Axis& ax, const Axis& ay) {
    if (mode == GRMODE_ADD) {
        drawRows<Src>(s, frameRow, ax, ay, pxAdd());
    } else if (mode == GRMODE_ALPHA && s->alpha) {
        // Each path has its own copy threshold: unscaled copies above 240,
        // scaled only at 255, mirrored from 240 up.
        int above = path == PATH_UNSCALED ? 240 : path == PATH_SCALED ? 254 : 239;
        drawRows<Src>(s, frameRow, ax, ay, pxAlpha(above));
    } else if (grSpriteKeyed(s)) {
        drawRows<Src>(s, frameRow, ax, ay, pxCopyKey());
    } else {
        drawRows<Src>(s, frameRow, ax, ay, pxCopy());
    }
}

// The common draw: destination (x, y, w, h) with signs for mirroring, source
// (sx, sy, sw, sh) inside the frame chosen by t.
void drawSprite(uint32_t mode, Path path, int x, int y, int w, int h, const grSprite* s, int sx, int sy,
                int sw, int sh, int t) {
    if (sigOn) {
        sigMix(2 | (uint64_t)mode << 8 | (uint64_t)path << 40);
        sigMixTarget();
        sigMix((uint64_t)(uint32_t)x | (uint64_t)(uint32_t)y << 32);
        sigMix((uint64_t)(uint32_t)w | (uint64_t)(uint32_t)h << 32);
        sigMix((uint64_t)(uint32_t)sx | (uint64_t)(uint32_t)sy << 32);
        sigMix((uint64_t)(uint32_t)sw | (uint64_t)(uint32_t)sh << 32);
        sigMix((uintptr_t)s);
        if (s) {
            sigMix((uintptr_t)s->pixels ^ (uintptr_t)s->alpha << 1 ^ (uintptr_t)s->palette << 2);
            sigMix((uint64_t)(uint32_t)grSpriteFrame(s, t) | (uint64_t)grSpriteKeyed(s) << 32);
        }
        return;
    }
    grSprite* tg = grTarget;
    if (!s || !s->pixels || s->width <= 0 || s->height <= 0 || !tg || !tg->pixels) return;
    if (((mode >> 8) & 0xFF) == 0)
        mode = s->alpha ? GRMODE_ALPHA : GRMODE_COPY;
    else if (mode != GRMODE_COPY && mode != GRMODE_ALPHA && mode != GRMODE_ADD)
        return;
    if (w == 0 || h == 0 || sw <= 0 || sh <= 0 || w == INT_MIN || h == INT_MIN) return;

    int aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
    int64_t stepX = sw == aw ? 0x10000 : ((int64_t)sw << 16) / aw;
    int64_t stepY = sh == ah ? 0x10000 : ((int64_t)sh << 16) / ah;

    // The frame's rows, cut to what the sprite really holds.
    int frame = grSpriteFrame(s, t);
    int frameRow = frame * s->height;
    int rowsLeft = s->imageHeight - frameRow;
    if (rowsLeft <= 0) return;
    int frameRows = s->height < rowsLeft ? s->height : rowsLeft;

    Axis ax, ay;
    if (!planAxis(ax, x, aw, w < 0, sx, stepX, tg->clipLeft, tg->clipRight, s->width)) return;
    if (!planAxis(ay, y, ah, h < 0, sy, stepY, tg->clipTop, tg->clipBottom, frameRows)) return;

    if (s->palette)
        drawMode<pxIndexed>(mode, path, s, frameRow, ax, ay);
    else
        drawMode<pxDirect>(mode, path, s, frameRow, ax, ay);
}

}  // namespace

void grDrawSprite(int x, int y, grSprite* s, int t) {
    if (!s) return;
    drawSprite(GRMODE_DEFAULT, PATH_UNSCALED, x, y, s->width, s->height, s, 0, 0, s->width, s->height, t);
}

void grDrawSpriteRect(int x, int y, int w, int h, grSprite* s, int sx, int sy, int t) {
    if (w == INT_MIN || h == INT_MIN) return;
    int aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
    Path p = (w < 0 || h < 0) ? PATH_MIRRORED : PATH_UNSCALED;
    drawSprite(GRMODE_DEFAULT, p, x, y, w, h, s, sx, sy, aw, ah, t);
}

void grDrawSpriteScaled(int x, int y, int w, int h, grSprite* s, int sx, int sy, int sw, int sh, int t) {
    grDrawSpriteEx(GRMODE_DEFAULT, x, y, w, h, s, sx, sy, sw, sh, t);
}

void grDrawSpriteEx(uint32_t mode, int x, int y, int w, int h, grSprite* s, int sx, int sy, int sw, int sh,
                    int t) {
    Path p = (w < 0 || h < 0) ? PATH_MIRRORED : PATH_SCALED;
    drawSprite(mode, p, x, y, w, h, s, sx, sy, sw, sh, t);
}
