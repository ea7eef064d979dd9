// The back buffer, the orientation flags and the presentation step.
#include "gr/screen.h"
#include "gr/blit.h"
#include "gr/sprite.h"
#include "core/mem.h"
#include "core/log.h"
#include "host/host.h"

#include <cstring>
#include <vector>

static grSprite* backBuffer = nullptr;
static hostBitmap* backSurface = nullptr;
static hostBitmap* turnSurface = nullptr;
static uint16_t* turnPixels = nullptr;
static int presentW = 0, presentH = 0;
static int copyMode = 0;
static int appliedFlags = -1;
static int currentFlags = 0;
static std::vector<uint16_t> turnedFrom;  // the back buffer as last turned and sent
static int turnedKey[7];

int grScreenWidth() { return hostScreenWidth(); }
int grScreenHeight() { return hostScreenHeight(); }
int grCurrentFlags() { return currentFlags; }
void grSetCurrentFlags(int flags) { currentFlags = flags; }
int grAppliedFlags() { return appliedFlags; }
int grPresentWidth() { return presentW; }
int grPresentHeight() { return presentH; }
int grCopyMode() { return copyMode; }

void grPresentSize(int flags, int width, int height, int screenW, int screenH, int* pw, int* ph) {
    *pw = *ph = 0;
    if (width <= 0) return;
    bool turned = (flags & (GRFLAG_TURN_CCW | GRFLAG_TURN_CW)) != 0;
    // Fixed point, 4096 = 1.0; scaling up only by whole factors.
    int64_t s = ((int64_t)(turned ? screenH : screenW) * 4096) / width;
    if (s > 4096) s &= ~(int64_t)4095;
    *pw = (int)((s * (turned ? height : width)) >> 12);
    *ph = (int)((s * (turned ? width : height)) >> 12);
}

int grChooseCopyMode(int flags, int screenW, int screenH) {
    if (screenW == 640 && screenH == 480) return 3;
    bool ccw = flags & GRFLAG_TURN_CCW, cw = !ccw && (flags & GRFLAG_TURN_CW);
    if (screenW == 480 && screenH == 640) return ccw ? 4 : cw ? 5 : 0;
    return ccw ? 1 : cw ? 2 : 0;
}

void grTurnSurfaceSize(int mode, int w, int h, int* sw, int* sh) {
    switch (mode) {
    case 1: case 2: *sw = h, *sh = w; break;
    case 3: *sw = 2 * w, *sh = 2 * h; break;
    case 4: case 5: *sw = 2 * h, *sh = 2 * w; break;
    default: *sw = *sh = 0; break;
    }
}

int grScreenFlagsFor(int width, int height, int screenW, int screenH) {
    int L = width >= height ? width : height;
    int k1 = screenW / L, k2 = screenH / L;
    int k = k1 > k2 ? k1 : k2;
    int S = k > 1 ? L * k : L;
    if (width >= height) return S <= screenW ? 1 : S <= screenH ? 3 : 1;
    return S <= screenH ? 1 : S <= screenW ? 3 : 1;
}

int grScreenFlags(int width, int height) {
    if (width < 1 || height < 1) return currentFlags;
    return grScreenFlagsFor(width, height, hostScreenWidth(), hostScreenHeight());
}

// ---------------------------------------------------------------------------
// Turned and doubled copies into the bottom-up turn surface. Memory row r of a
// surface sh rows high is screen row sh - 1 - r.

// Turned copies walk bands of TILE source rows, so that each column write
// fills a run of TILE pixels instead of touching a new cache line per pixel.
enum { TILE = 16 };

void grTurnCopy(int mode, const uint16_t* src, int W, int H, int srcPitch, uint16_t* dst, int rowFrom, int rowTo) {
    const int sp = srcPitch / 2;  // source pitch in pixels
    // Source rows [r0, r1): every write below is placed by its source row and
    // column, so a band of rows lands where it would in a whole copy.
    const int r0 = rowFrom < 0 ? 0 : rowFrom, r1 = rowTo < 0 || rowTo > H ? H : rowTo;
    switch (mode) {
    case 1: {
        // (x, y) -> screen (y, W-1-x): memory row x, column y.
        for (int y0 = r0; y0 < r1; y0 += TILE) {
            int ny = r1 - y0 < TILE ? r1 - y0 : TILE;
            for (int x = 0; x < W; x++) {
                uint16_t* d = dst + (size_t)x * H + y0;
                const uint16_t* s = src + (size_t)y0 * sp + x;
                for (int k = 0; k < ny; k++) d[k] = s[(size_t)k * sp];
            }
        }
        break;
    }
    case 2: {
        // (x, y) -> screen (H-1-y, x): memory row W-1-x, column H-1-y.
        for (int y0 = r0; y0 < r1; y0 += TILE) {
            int ny = r1 - y0 < TILE ? r1 - y0 : TILE;
            for (int x = 0; x < W; x++) {
                uint16_t* d = dst + (size_t)(W - 1 - x) * H + (H - 1 - y0);
                const uint16_t* s = src + (size_t)y0 * sp + x;
                for (int k = 0; k < ny; k++) d[-k] = s[(size_t)k * sp];
            }
        }
        break;
    }
    case 3: {
        // Each pixel twice in a 32-bit word, on two rows: screen rows 2y, 2y+1
        // are memory rows 2H-1-2y and 2H-2-2y.
        const int dw = 2 * W;
        for (int y = r0; y < r1; y++) {
            const uint16_t* s = src + (size_t)y * sp;
            uint32_t* d0 = (uint32_t*)(dst + (size_t)(2 * H - 1 - 2 * y) * dw);
            uint32_t* d1 = (uint32_t*)(dst + (size_t)(2 * H - 2 - 2 * y) * dw);
            for (int x = 0; x < W; x++) d0[x] = (uint32_t)s[x] * 0x10001u;
            std::memcpy(d1, d0, (size_t)dw * 2);
        }
        break;
    }
    case 4:
    case 5: {
        // mode 4: (x, y) -> block at screen (2y, 2(W-1-x)): memory rows 2x, 2x+1;
        // mode 5: (x, y) -> block at screen (2(H-1-y), 2x): memory rows
        // 2W-1-2x and 2W-2-2x, columns from the right.
        const int dw = 2 * H;
        for (int y0 = r0; y0 < r1; y0 += TILE) {
            int ny = r1 - y0 < TILE ? r1 - y0 : TILE;
            for (int x = 0; x < W; x++) {
                const uint16_t* s = src + (size_t)y0 * sp + x;
                int row = mode == 4 ? 2 * x : 2 * W - 2 - 2 * x;
                uint32_t* d0 = (uint32_t*)(dst + (size_t)row * dw);
                uint32_t* d1 = (uint32_t*)(dst + (size_t)(row + 1) * dw);
                if (mode == 4) {
                    for (int k = 0; k < ny; k++) d0[y0 + k] = d1[y0 + k] = (uint32_t)s[(size_t)k * sp] * 0x10001u;
                } else {
                    for (int k = 0; k < ny; k++)
                        d0[H - 1 - y0 - k] = d1[H - 1 - y0 - k] = (uint32_t)s[(size_t)k * sp] * 0x10001u;
                }
            }
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------

static void releaseSurfaces() {
    if (backBuffer) backBuffer->pixels = nullptr;
    hostBitmapDelete(backSurface);
    hostBitmapDelete(turnSurface);
    backSurface = turnSurface = nullptr;
    turnPixels = nullptr;
    turnedFrom.clear();
}

static bool shotHook(const char* arg);

int grInit(int width, int height, int, int flags, void*) {
    if (!backBuffer) {
        backBuffer = (grSprite*)memAlloc(sizeof(grSprite));
        if (!backBuffer) return -1;
        std::memset(backBuffer, 0, sizeof(grSprite));
        backBuffer->period = 1;
        backBuffer->frames = 1;
        backBuffer->refs = 2;
        backBuffer->hostPixels = 1;
        grSpriteTableInsert(backBuffer);
        hostSetScriptHook("shot", shotHook);
    }
    releaseSurfaces();

    grPresentSize(flags, width, height, hostScreenWidth(), hostScreenHeight(), &presentW, &presentH);
    currentFlags = flags;
    grPlaceWindow(flags);
    // The task bar and input-panel button of the handheld shell do not exist here.
    appliedFlags = flags;

    grSprite* b = backBuffer;
    b->width = b->clipRight = (int16_t)(width > 0 ? width : 0);
    b->height = b->imageHeight = b->clipBottom = (int16_t)(height > 0 ? height : 0);
    b->clipLeft = b->clipTop = 0;
    b->pitch = (uint16_t)(b->width * 2);
    uint16_t* px = nullptr;
    if (width > 0 && height > 0) backSurface = hostBitmapCreate(width, height, false, &px);
    grSetTarget(b);
    if (!backSurface || !px) {
        // Without pixels every draw clips to nothing and grFlip shows nothing.
        errPrint("grInit(): no surface for a %d x %d back buffer\n", width, height);
        hostBitmapDelete(backSurface);
        backSurface = nullptr;
        b->width = b->height = b->imageHeight = 0;
        b->clipRight = b->clipBottom = 0;
        copyMode = 0;
        return -1;
    }
    b->pixels = (uint8_t*)px;

    copyMode = grChooseCopyMode(flags, hostScreenWidth(), hostScreenHeight());
    if (copyMode) {
        int sw, sh;
        grTurnSurfaceSize(copyMode, width, height, &sw, &sh);
        turnSurface = hostBitmapCreate(sw, sh, true, &turnPixels);
        if (!turnSurface || !turnPixels) {
            // Better an unturned picture than none.
            errPrint("grInit(): no %d x %d turn surface, presenting unturned\n", sw, sh);
            hostBitmapDelete(turnSurface);
            turnSurface = nullptr;
            turnPixels = nullptr;
            copyMode = 0;
        }
    }
    return 0;
}

void grDone() {
    releaseSurfaces();
    grSetTarget(nullptr);
    grSpriteTableClear();
    backBuffer = nullptr;
    copyMode = 0;
}

void grPlaceWindow(int flags) {
    if (flags != appliedFlags) hostWindowSetStyle(!(flags & GRFLAG_FULLSCREEN));
    int x = 0, y = 0, w = 0, h = 0;
    hostWindowGetRect(&x, &y, &w, &h);
    if (flags == appliedFlags && w == presentW && h == presentH) return;
    hostWindowMove((hostScreenWidth() - presentW) / 2, (hostScreenHeight() - presentH) / 2, presentW, presentH);
}

bool grChangedRows(const uint16_t* was, const uint16_t* now, int rows, size_t rowPx, int* top, int* bottom) {
    auto same = [&](int y) { return !std::memcmp(was + (size_t)y * rowPx, now + (size_t)y * rowPx, rowPx * 2); };
    int t = 0, b = rows;
    while (t < b && same(t)) t++;
    if (t == b) return false;
    while (same(b - 1)) b--;
    *top = t, *bottom = b;
    return true;
}

void grFlip() {
    grSprite* b = backBuffer;
    if (!b || !backSurface || !b->pixels) return;
    grPlaceWindow(appliedFlags);
    // Headless, nobody looks at the presented picture (the host drops it), so
    // a replay that draws every frame does not pay for the turned copy.
    if (hostGetOptions().headless) return;
    if (copyMode) {
        // An unchanged picture (an idle menu draws the same frame forty times
        // a second) is not turned and sent again: the window keeps showing it,
        // and the host shows it again itself after exposure.
        int x = 0, y = 0, w = 0, h = 0;
        hostWindowGetRect(&x, &y, &w, &h);
        int key[7] = {copyMode, presentW, presentH, x, y, w, h};
        const uint16_t* px = (const uint16_t*)b->pixels;
        size_t n = (size_t)b->height * b->pitch / 2;
        // Otherwise only the band of rows that changed (the hero's corner of
        // an idle menu) is turned again; the rest of the turned copy stands.
        const size_t rowPx = (size_t)b->pitch / 2;
        int top = 0, bottom = b->height;
        if (turnedFrom.size() == n && !std::memcmp(key, turnedKey, sizeof key)) {
            if (!grChangedRows(turnedFrom.data(), px, b->height, rowPx, &top, &bottom)) return;
            std::memcpy(&turnedFrom[top * rowPx], px + top * rowPx, (size_t)(bottom - top) * rowPx * 2);
        } else {
            turnedFrom.assign(px, px + n);
        }
        std::memcpy(turnedKey, key, sizeof key);
        grTurnCopy(copyMode, (const uint16_t*)b->pixels, b->width, b->height, b->pitch, turnPixels, top, bottom);
        int sw, sh;
        grTurnSurfaceSize(copyMode, b->width, b->height, &sw, &sh);
        if (copyMode <= 2) {
            hostStretchBlit(turnSurface, sw, sh, presentW, presentH);
        } else {
            // The doubled surface is shown at the present size, never past its edges.
            hostStretchBlit(turnSurface, presentW < sw ? presentW : sw, presentH < sh ? presentH : sh, presentW,
                            presentH);
        }
    } else {
        hostStretchBlit(backSurface, b->width, b->height, presentW, presentH);
    }
}

static bool shotHook(const char* arg) {
    while (arg && (*arg == ' ' || *arg == '\t')) arg++;
    if (!arg || !*arg) return false;
    char path[1024];
    std::strncpy(path, arg, sizeof(path) - 1);
    path[sizeof(path) - 1] = 0;
    for (size_t n = std::strlen(path); n > 0 && (path[n - 1] == ' ' || path[n - 1] == '\t' || path[n - 1] == '\r' ||
                                               path[n - 1] == '\n');)
        path[--n] = 0;
    return grSaveShot(path) == 0;
}
