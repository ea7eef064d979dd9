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
static int presentW = 0, presentH = 0;
static int copyMode = GRCOPY_STRAIGHT;
static int appliedFlags = -1;
static int currentFlags = 0;
// The one change tracker between the back buffer and the window: the back
// buffer as last sent (the picture the host shows, and shows again after
// exposure), the tables that place it in the game window, and what they were
// made for.
static std::vector<uint16_t> shown;
static std::vector<int32_t> shownCols, shownRows;
static bool shownTurned;
static int shownKey[9];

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

grCopy grChooseCopyMode(int flags, int screenW, int screenH) {
    if (screenW == 640 && screenH == 480) return GRCOPY_DOUBLE;
    bool ccw = flags & GRFLAG_TURN_CCW, cw = !ccw && (flags & GRFLAG_TURN_CW);
    if (screenW == 480 && screenH == 640)
        return ccw ? GRCOPY_DOUBLE_TURN_CCW : cw ? GRCOPY_DOUBLE_TURN_CW : GRCOPY_STRAIGHT;
    return ccw ? GRCOPY_TURN_CCW : cw ? GRCOPY_TURN_CW : GRCOPY_STRAIGHT;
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
// Where each pixel of the game window comes from. The window once got the
// back buffer in three passes: turned or doubled into a surface of its own,
// stretched onto the device screen, widened into the window; each pass had a
// copy of its own to find what changed. Every one of those steps moves whole
// rows and columns, so together they come down to one table a side, and a
// frame goes from the back buffer to the window's pixels in one pass.

bool grPresentMap(int mode, int w, int h, int pw, int ph, int32_t* colAt, int32_t* rowAt) {
    // The picture turned or doubled (sw x sh), and how much of it the
    // stretch to pw x ph takes: the doubled picture is shown at the present
    // size, never past its edges.
    const bool turned = grCopyTurned(mode);
    const int k = grCopyDoubled(mode) ? 2 : 1;
    int sw = k * (turned ? h : w), sh = k * (turned ? w : h);
    if (k == 2) sw = pw < sw ? pw : sw, sh = ph < sh ? ph : sh;
    for (int x = 0; x < pw; x++) {
        int tx = (int)((int64_t)x * sw / pw) / k;  // a column of the turned or doubled picture, then of its source
        // Straight: back-buffer column tx. Turned: back-buffer row tx, from
        // the bottom when the picture's top is along the right edge.
        colAt[x] = !turned ? tx : grCopyTurnedCcw(mode) ? tx * w : (h - 1 - tx) * w;
    }
    for (int y = 0; y < ph; y++) {
        int ty = (int)((int64_t)y * sh / ph) / k;
        // Straight: back-buffer row ty. Turned: back-buffer column ty, from
        // the right when the picture's top is along the left edge.
        rowAt[y] = !turned ? ty * w : grCopyTurnedCcw(mode) ? w - 1 - ty : ty;
    }
    return turned;
}

// ---------------------------------------------------------------------------

static void releaseSurfaces() {
    if (backBuffer) backBuffer->pixels = nullptr;
    hostBitmapDelete(backSurface);
    backSurface = nullptr;
    hostPresentForget();
    shown.clear();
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
        hostSetScriptHook("shot", shotHook, true);
    }
    releaseSurfaces();
    grPixelsReplaced();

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
    if (width > 0 && height > 0) backSurface = hostBitmapCreate(width, height, &px);
    grSetTarget(b);
    if (!backSurface || !px) {
        // Without pixels every draw clips to nothing and grFlip shows nothing.
        errPrint("grInit(): no surface for a %d x %d back buffer\n", width, height);
        hostBitmapDelete(backSurface);
        backSurface = nullptr;
        b->width = b->height = b->imageHeight = 0;
        b->clipRight = b->clipBottom = 0;
        copyMode = GRCOPY_STRAIGHT;
        return -1;
    }
    b->pixels = (uint8_t*)px;
    copyMode = grChooseCopyMode(flags, hostScreenWidth(), hostScreenHeight());
    return 0;
}

void grDone() {
    releaseSurfaces();
    grSetTarget(nullptr);
    grSpriteTableClear();
    backBuffer = nullptr;
    copyMode = GRCOPY_STRAIGHT;
}

void grPlaceWindow(int flags) {
    if (flags != appliedFlags) hostWindowSetStyle(!(flags & GRFLAG_FULLSCREEN));
    int x = 0, y = 0, w = 0, h = 0;
    hostWindowGetRect(&x, &y, &w, &h);
    if (flags == appliedFlags && w == presentW && h == presentH) return;
    hostWindowMove((hostScreenWidth() - presentW) / 2, (hostScreenHeight() - presentH) / 2, presentW, presentH);
}

// Where two rows first and last differ within [from, to), four pixels at a
// time: the hero's corner of an idle menu leaves some 250 equal pixels to
// pass on each side of each changed row.
static int firstDiff(const uint16_t* a, const uint16_t* b, int from, int to) {
    int x = from;
    for (uint64_t u, v; x + 4 <= to; x += 4) {
        std::memcpy(&u, a + x, 8), std::memcpy(&v, b + x, 8);
        if (u != v) break;
    }
    while (x < to && a[x] == b[x]) x++;
    return x;  // to when they do not differ
}

static int lastDiff(const uint16_t* a, const uint16_t* b, int from, int to) {
    int x = to;
    for (uint64_t u, v; x - 4 >= from; x -= 4) {
        std::memcpy(&u, a + x - 4, 8), std::memcpy(&v, b + x - 4, 8);
        if (u != v) break;
    }
    while (x > from && a[x - 1] == b[x - 1]) x--;
    return x - 1;  // from - 1 when they do not differ
}

bool grChangedBox(const uint16_t* was, const uint16_t* now, int w, int h, size_t rowPx, int box[4]) {
    auto same = [&](int y) { return !std::memcmp(was + (size_t)y * rowPx, now + (size_t)y * rowPx, (size_t)w * 2); };
    int top = 0, bottom = h;
    while (top < bottom && same(top)) top++;
    if (top == bottom) return false;
    while (same(bottom - 1)) bottom--;
    // Columns from the first to the last changed pixel of any row in the
    // band: each row is searched only outside the columns found so far.
    int left = w, right = 0;
    for (int y = top; y < bottom; y++) {
        const uint16_t *a = was + (size_t)y * rowPx, *b = now + (size_t)y * rowPx;
        int first = firstDiff(a, b, 0, left);
        if (first < left) left = first;
        int last = lastDiff(a, b, right, w);
        if (last >= right) right = last + 1;
    }
    box[0] = left, box[1] = top, box[2] = right, box[3] = bottom;
    return true;
}

// The first and one past the last of the n entries of a table that fall in
// [lo, hi); the tables run one way, so those in between do too.
static bool tableSpan(const std::vector<int32_t>& at, int32_t lo, int32_t hi, int* first, int* end) {
    int n = (int)at.size(), f = 0, e = n;
    while (f < n && (at[f] < lo || at[f] >= hi)) f++;
    if (f == n) return false;
    while (at[e - 1] < lo || at[e - 1] >= hi) e--;
    *first = f, *end = e;
    return true;
}

void grFlip() {
    grSprite* b = backBuffer;
    if (!b || !backSurface || !b->pixels) return;
    grPlaceWindow(appliedFlags);
    // Headless, nobody looks at the presented picture (the host drops it), so
    // a replay that draws every frame does not pay for the copy.
    if (hostGetOptions().headless) return;
    const int w = b->width, h = b->height;
    const size_t rowPx = (size_t)b->pitch / 2;
    const uint16_t* px = (const uint16_t*)b->pixels;
    int x = 0, y = 0, ww = 0, wh = 0;
    hostWindowGetRect(&x, &y, &ww, &wh);
    int key[9] = {copyMode, presentW, presentH, x, y, ww, wh, w, h};
    if (shown.empty() || std::memcmp(key, shownKey, sizeof key)) {
        // A new picture, a new place or size: new tables, shown whole.
        if (presentW <= 0 || presentH <= 0) return;
        shown.resize((size_t)w * h);
        for (int r = 0; r < h; r++) std::memcpy(&shown[(size_t)r * w], px + (size_t)r * rowPx, (size_t)w * 2);
        shownCols.resize((size_t)presentW);
        shownRows.resize((size_t)presentH);
        shownTurned = grPresentMap(copyMode, w, h, presentW, presentH, shownCols.data(), shownRows.data());
        std::memcpy(shownKey, key, sizeof key);
        hostPresent(hostPicture{shown.data(), shownCols.data(), shownRows.data(), presentW, presentH});
        return;
    }
    // An unchanged picture (an idle menu draws the same frame forty times a
    // second) is not sent again: the window keeps showing it, and the host
    // shows it again itself after exposure. Otherwise only the box of pixels
    // that changed (the hero's corner of an idle menu) is copied and sent.
    int box[4];
    if (!grChangedBox(shown.data(), px, w, h, rowPx, box)) return;
    const int bx0 = box[0], by0 = box[1], bx1 = box[2], by1 = box[3];
    for (int r = by0; r < by1; r++)
        std::memcpy(&shown[(size_t)r * w + bx0], px + (size_t)r * rowPx + bx0, (size_t)(bx1 - bx0) * 2);
    // The box in the game window: a straight picture's columns are columns
    // of the back buffer, a turned one's are its rows.
    int32_t colLo = bx0, colHi = bx1, rowLo = by0 * w, rowHi = by1 * w;
    if (shownTurned) colLo = by0 * w, colHi = by1 * w, rowLo = bx0, rowHi = bx1;
    int left, right, top, bottom;
    if (!tableSpan(shownCols, colLo, colHi, &left, &right) || !tableSpan(shownRows, rowLo, rowHi, &top, &bottom))
        return;  // a part of the back buffer the window does not show
    hostPresentRect(left, top, right, bottom);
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
