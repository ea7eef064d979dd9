#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>
#include <cstdio>
#include "gr/gr.h"
#include "gr/screen.h"
#include "host/host.h"
#include "host/host_internal.h"

namespace {
const hostPixels32 kXrgb{16, 8, 0, 0};
const hostPixels32 kAbgr{0, 8, 16, 0xFF000000u};

TEST(Present, RowOf565WidensToEachLayoutAndScale) {
    struct Case {
        uint16_t in;
        uint32_t xrgb, abgr;
    } cases[] = {
        {0xF800, 0x00FF0000, 0xFF0000FF}, {0x07E0, 0x0000FF00, 0xFF00FF00}, {0x001F, 0x000000FF, 0xFFFF0000},
        {0xFFFF, 0x00FFFFFF, 0xFFFFFFFF}, {0x0000, 0x00000000, 0xFF000000},
        {0x8410, 0x00848284, 0xFF848284},  // the middle of each channel: top bits repeated below
        {0x0821, 0x00080408, 0xFF080408},  // the lowest step of each
    };
    for (const Case& c : cases) {
        uint32_t out[2] = {};
        hostRow565To32(&c.in, 1, 1, kXrgb, out);
        EXPECT_EQ(out[0], c.xrgb) << std::hex << c.in;
        hostRow565To32(&c.in, 1, 1, kAbgr, out);
        EXPECT_EQ(out[0], c.abgr) << std::hex << c.in;
    }
    const uint16_t row[3] = {0xF800, 0x07E0, 0x001F};
    uint32_t two[7], three[10];
    two[6] = three[9] = 0xDEADBEEF;
    hostRow565To32(row, 3, 2, kXrgb, two);
    hostRow565To32(row, 3, 3, kXrgb, three);
    const uint32_t r = 0xFF0000, g = 0xFF00, b = 0xFF;
    EXPECT_EQ(std::vector<uint32_t>(two, two + 7), (std::vector<uint32_t>{r, r, g, g, b, b, 0xDEADBEEF}));
    EXPECT_EQ(std::vector<uint32_t>(three, three + 10),
              (std::vector<uint32_t>{r, r, r, g, g, g, b, b, b, 0xDEADBEEF}));
}

// Rows of every length around the eight-pixel groups, at each scale, in the
// usual X layout and another, and rows gathered through tables (straight,
// doubled, turned, stretched) from any start: each pixel as the written
// widening gives it, and nothing past the row.
TEST(Present, RowsAndGatheredRowsMatchThePixelFormula) {
    auto want = [](uint16_t c, const hostPixels32& f) {
        uint32_t r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        return (r << 3 | r >> 2) << f.rShift | (g << 2 | g >> 4) << f.gShift | (b << 3 | b >> 2) << f.bShift | f.fill;
    };
    std::vector<uint16_t> src(2000);
    for (size_t i = 0; i < src.size(); ++i) src[i] = (uint16_t)(i * 40503u >> 2);
    const uint32_t guard = 0xDEADBEEF;
    for (const hostPixels32& f : {kXrgb, hostPixels32{16, 8, 0, 0xFF000000u}, kAbgr})
        for (int scale = 1; scale <= 4; ++scale)
            for (int n = 0; n <= 21; ++n) {
                std::vector<uint32_t> out((size_t)n * scale + 1, guard);
                hostRow565To32(src.data() + 3, n, scale, f, out.data());
                for (int i = 0; i < n * scale; ++i)
                    ASSERT_EQ(out[(size_t)i], want(src[3 + (size_t)i / scale], f)) << "n " << n << " scale " << scale;
                ASSERT_EQ(out.back(), guard);
            }
    // Tables of offsets into rows 40 pixels apart.
    struct Table { std::vector<int32_t> at; };
    std::vector<Table> tables(5);
    const char* names[] = {"straight", "doubled", "turned", "doubled, turned back", "stretched"};
    const int runs[] = {1, 2, 1, 2, 0};
    for (int x = 0; x < 24; ++x) {
        tables[0].at.push_back(5 + x);
        tables[1].at.push_back(5 + x / 2);
        tables[2].at.push_back(7 + x * 40);
        tables[3].at.push_back(30 * 40 + 9 - (x / 2) * 40);
        tables[4].at.push_back(2 + x * 5 / 3);
    }
    for (int t = 0; t < 5; ++t) {
        const std::vector<int32_t>& at = tables[(size_t)t].at;
        int step = 0, run = hostColumnRun(at.data(), (int)at.size(), &step);
        EXPECT_EQ(run, runs[t]) << names[t];
        for (int scale : {1, 2, 3})
            for (int from = 0; from < 24; ++from)
                for (int to = from; to <= 24; ++to) {
                    std::vector<uint32_t> out((size_t)(to - from) * scale + 1, guard);
                    hostGatherRow565To32(src.data(), at.data(), from, to, run, step, scale, kXrgb, out.data());
                    for (int i = 0; i < (to - from) * scale; ++i)
                        ASSERT_EQ(out[(size_t)i], want(src[(size_t)at[(size_t)(from + i / scale)]], kXrgb))
                            << names[t] << " from " << from << " to " << to << " scale " << scale;
                    ASSERT_EQ(out.back(), guard) << names[t];
                }
    }
}

// The way a back buffer reached the window before it went in one pass,
// written plainly: placed pixel by pixel into a turned or doubled picture,
// the top-left of that stretched onto the game window, the device screen
// scaled whole into the window's surface and centred, black around. Gives
// the back-buffer index each game-window pixel shows.
struct Reference {
    int pw, ph;
    std::vector<int> window;  // pw x ph back-buffer indices
    Reference(int mode, int W, int H, int pw_, int ph_) : pw(pw_), ph(ph_), window((size_t)pw_ * ph_) {
        bool turned = mode != GRCOPY_STRAIGHT && mode != GRCOPY_DOUBLE;
        int k = mode >= GRCOPY_DOUBLE ? 2 : 1;
        int tw = k * (turned ? H : W), th = k * (turned ? W : H);
        std::vector<int> t((size_t)tw * th);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                int X = x, Y = y;
                switch (mode) {
                case GRCOPY_TURN_CCW: X = y, Y = W - 1 - x; break;
                case GRCOPY_TURN_CW: X = H - 1 - y, Y = x; break;
                case GRCOPY_DOUBLE: X = 2 * x, Y = 2 * y; break;
                case GRCOPY_DOUBLE_TURN_CCW: X = 2 * y, Y = 2 * (W - 1 - x); break;
                case GRCOPY_DOUBLE_TURN_CW: X = 2 * (H - 1 - y), Y = 2 * x; break;
                }
                for (int dy = 0; dy < k; dy++)
                    for (int dx = 0; dx < k; dx++) t[(size_t)(Y + dy) * tw + X + dx] = y * W + x;
            }
        // The doubled picture was shown at the present size, never past its edges.
        int sw = k == 2 ? std::min(pw, tw) : tw, sh = k == 2 ? std::min(ph, th) : th;
        for (int y = 0; y < ph; y++)
            for (int x = 0; x < pw; x++)
                window[(size_t)y * pw + x] = t[(size_t)((int64_t)y * sh / ph) * tw + (int)((int64_t)x * sw / pw)];
    }
};

uint32_t widen(uint16_t c, const SDL_PixelFormat* f) {
    int r = c >> 11, g = (c >> 5) & 63, b = c & 31;
    return SDL_MapRGB(f, (Uint8)(r << 3 | r >> 2), (Uint8)(g << 2 | g >> 4), (Uint8)(b << 3 | b >> 2));
}

uint32_t surfacePixel(SDL_Surface* s, int x, int y) {
    uint32_t v = 0;
    std::memcpy(&v, (uint8_t*)s->pixels + (size_t)y * s->pitch + (size_t)x * 4, 4);
    return v;
}

// Every pixel of the window's surface: the expected colour, or `poison` where
// the game window shows a back-buffer pixel outside `keep` (x0, y0, x1, y1)
// when one is given. Returns the number of wrong pixels and the first one.
int wrongPixels(const Reference& ref, const uint16_t* bb, const int* keep, uint32_t poison, std::string* first) {
    SDL_Surface* s = SDL_GetWindowSurface(hostSdlWindow());
    if (!s || s->format->BytesPerPixel != 4) return -1;
    const hostOptions& o = hostGetOptions();
    int scale = std::max(1, std::min(s->w / o.screenW, s->h / o.screenH));
    int ox = (s->w - o.screenW * scale) / 2, oy = (s->h - o.screenH * scale) / 2;
    int wx, wy, ww, wh;
    hostWindowGetRect(&wx, &wy, &ww, &wh);
    int bad = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            int dx = x - ox, dy = y - oy;
            dx = dx >= 0 ? dx / scale : -1, dy = dy >= 0 ? dy / scale : -1;
            int gx = dx - wx, gy = dy - wy;
            bool device = dx >= 0 && dy >= 0 && dx < o.screenW && dy < o.screenH;
            bool game = device && gx >= 0 && gy >= 0 && gx < ref.pw && gy < ref.ph;
            uint32_t want = SDL_MapRGB(s->format, 0, 0, 0);
            if (game) {
                int i = ref.window[(size_t)gy * ref.pw + gx];
                int bx = i % 320, by = i / 320;
                bool kept = !keep || (bx >= keep[0] && by >= keep[1] && bx < keep[2] && by < keep[3]);
                want = kept ? widen(bb[i], s->format) : poison;
            } else if (keep) {
                want = poison;
            }
            uint32_t got = surfacePixel(s, x, y);
            if (got != want && bad++ == 0) {
                char msg[160];
                std::snprintf(msg, sizeof msg, "at %d,%d (game %d,%d) got %08x want %08x", x, y, gx, gy, got, want);
                *first = msg;
            }
        }
    return bad;
}

void poisonSurface(uint32_t v) {
    SDL_Surface* s = SDL_GetWindowSurface(hostSdlWindow());
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) std::memcpy((uint8_t*)s->pixels + (size_t)y * s->pitch + (size_t)x * 4, &v, 4);
}

struct Shown : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);  // see SecondInstanceFindsTheFirst
    }
    void TearDown() override {
        grDone();
        hostWindowDestroy();
        hostSetOptions(hostOptions());
    }
    bool open(int sw, int sh, int scale, bool fit = false) {
        grDone();
        hostWindowDestroy();
        hostOptions o;
        o.screenW = sw, o.screenH = sh, o.scale = scale, o.scaleFit = fit;
        hostSetOptions(o);
        return hostWindowCreate("cls", "Present test", 0, 0, sw, sh, true);
    }
};

// Each device screen with each orientation flag and window scale: the window
// shows what the three passes showed, then after a change only the changed
// box is sent again, and an unchanged frame sends nothing.
TEST_F(Shown, OnePassShowsWhatTheThreeStepsShowed) {
    struct Case { int sw, sh, scale; } cases[] = {
        {640, 480, 1}, {640, 480, 2}, {480, 640, 1}, {320, 240, 2}, {240, 320, 1},
        {800, 600, 1}, {176, 220, 2}, {200, 150, 1}, {600, 800, 1},
    };
    const uint32_t poison = 0x00123456;
    for (const Case& c : cases)
        for (int flags = 0; flags < 8; flags++) {
            std::string what = std::to_string(c.sw) + "x" + std::to_string(c.sh) + " at " +
                               std::to_string(c.scale) + ", flags " + std::to_string(flags);
            if (!open(c.sw, c.sh, c.scale)) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
            ASSERT_EQ(grInit(320, 240, 16, flags), 0) << what;
            Reference ref(grCopyMode(), 320, 240, grPresentWidth(), grPresentHeight());
            uint16_t* bb = (uint16_t*)grGetTarget()->pixels;
            for (int i = 0; i < 320 * 240; ++i) bb[i] = (uint16_t)(i * 40503u >> 3 ^ flags);
            std::string where;
            grFlip();
            ASSERT_EQ(wrongPixels(ref, bb, nullptr, 0, &where), 0) << what << ": " << where;

            const int box[4] = {250, 30, 257, 35};
            for (int y = box[1]; y < box[3]; ++y)
                for (int x = box[0]; x < box[2]; ++x) bb[y * 320 + x] ^= 0x5A5A;
            poisonSurface(poison);
            grFlip();
            ASSERT_EQ(wrongPixels(ref, bb, box, poison, &where), 0) << what << ", a changed box: " << where;

            const int none[4] = {0, 0, 0, 0};
            poisonSurface(poison);
            grFlip();
            ASSERT_EQ(wrongPixels(ref, bb, none, poison, &where), 0) << what << ", unchanged: " << where;
        }
}

// A larger window (or full screen) shows the device screen at a larger whole
// scale, centred, black around: the new surface is filled whole by the next
// change even before the resize event is handled, and again by the host
// itself when the event comes, from the picture it keeps.
TEST_F(Shown, NewSurfacesAreFilledWhole) {
    if (!open(640, 480, 1)) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    ASSERT_EQ(grInit(320, 240, 16, 1), 0);
    Reference ref(grCopyMode(), 320, 240, grPresentWidth(), grPresentHeight());
    uint16_t* bb = (uint16_t*)grGetTarget()->pixels;
    for (int i = 0; i < 320 * 240; ++i) bb[i] = (uint16_t)(i * 40503u >> 3);
    std::string where;
    grFlip();
    SDL_SetWindowSize(hostSdlWindow(), 1400, 1000);
    bb[239 * 320 + 319] = 0xFFFF;
    grFlip();
    EXPECT_EQ(wrongPixels(ref, bb, nullptr, 0, &where), 0) << where;
    poisonSurface(0x00123456);
    hostPumpEvents(1);
    EXPECT_EQ(wrongPixels(ref, bb, nullptr, 0, &where), 0) << where;

    hostWindowSetFullscreen(true);
    if (!hostWindowFullscreen()) return;  // the driver has no full screen
    hostPumpEvents(1);
    EXPECT_EQ(wrongPixels(ref, bb, nullptr, 0, &where), 0) << "full screen: " << where;
    hostWindowSetFullscreen(false);
}

// Where the device screen goes in a window: whole factors by default, the
// whole window's share at the screen's proportions with "fit", and always the
// whole picture (scaled down) in a window smaller than the device screen.
TEST(Place, WholeFactorsFitAndSmallWindows) {
    struct Case { int outW, outH, sw, sh; bool fit; int want[4]; } cases[] = {
        {640, 480, 640, 480, false, {0, 0, 640, 480}},
        {1400, 1000, 640, 480, false, {60, 20, 1280, 960}},   // whole factor 2, centred
        {1400, 1000, 640, 480, true, {33, 0, 1333, 1000}},    // the height runs out first...
        {1000, 1400, 640, 480, true, {0, 325, 1000, 750}},    // ...or the width
        {1280, 960, 640, 480, true, {0, 0, 1280, 960}},       // fit at a whole factor is that factor
        {300, 200, 640, 480, false, {17, 0, 266, 200}},       // smaller than the device screen: scaled down
        {300, 200, 320, 240, false, {17, 0, 266, 200}},
        {200, 300, 240, 320, true, {0, 17, 200, 266}},        // a portrait device screen
    };
    for (const Case& c : cases) {
        int p[4];
        hostScreenPlace(c.outW, c.outH, c.sw, c.sh, c.fit, p);
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH) + (c.fit ? " fit" : ""));
        EXPECT_EQ(std::vector<int>(p, p + 4), std::vector<int>(c.want, c.want + 4));
    }
}

// A window smaller than the device screen, and one at a factor that is not
// whole, show the whole picture: its corners' colours at the corners of its
// place, black beside it.
TEST_F(Shown, ScaledDownAndFittedPicturesShowWhole) {
    struct Case { int sw, sh, winW, winH; bool fit; } cases[] = {
        {640, 480, 300, 225, false}, {320, 240, 200, 150, false}, {640, 480, 1000, 750, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.winW) + "x" + std::to_string(c.winH));
        if (!open(c.sw, c.sh, 1, c.fit)) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        SDL_SetWindowSize(hostSdlWindow(), c.winW, c.winH);
        ASSERT_EQ(grInit(320, 240, 16, 0), 0);
        uint16_t* bb = (uint16_t*)grGetTarget()->pixels;
        // Four quarters of four colours: red, green, blue, white.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) bb[y * 320 + x] = y < 120 ? (x < 160 ? 0xF800 : 0x07E0) : (x < 160 ? 0x001F : 0xFFFF);
        grFlip();
        SDL_Surface* s = SDL_GetWindowSurface(hostSdlWindow());
        ASSERT_EQ(s->w, c.winW);
        int p[4];
        hostScreenPlace(s->w, s->h, c.sw, c.sh, c.fit, p);
        auto at = [&](int x, int y) {
            uint32_t v;
            std::memcpy(&v, (uint8_t*)s->pixels + (size_t)y * s->pitch + (size_t)x * 4, 4);
            uint8_t r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            return (r > 128 ? 4 : 0) | (g > 128 ? 2 : 0) | (b > 128 ? 1 : 0);
        };
        const int in = 2;  // off the edges, where smoothing mixes in the black around
        EXPECT_EQ(at(p[0] + in, p[1] + in), 4);
        EXPECT_EQ(at(p[0] + p[2] - 1 - in, p[1] + in), 2);
        EXPECT_EQ(at(p[0] + in, p[1] + p[3] - 1 - in), 1);
        EXPECT_EQ(at(p[0] + p[2] - 1 - in, p[1] + p[3] - 1 - in), 7);
        if (p[0] > 0) {
            EXPECT_EQ(at(p[0] - 1, p[1] + in), 0);
        }
        if (p[1] > 0) {
            EXPECT_EQ(at(p[0] + in, p[1] - 1), 0);
        }
    }
}
}  // namespace

// The event pump hands on one move for a run of mouse moves that nothing came
// between (the last point), and every button in its place with the pointer
// where it was pressed.
namespace {
std::vector<std::pair<int, intptr_t>> g_mouse;
int keepMouse(int msg, intptr_t, intptr_t b) {
    if (msg >= HOST_MSG_MOUSEMOVE && msg <= HOST_MSG_LBUTTONUP) g_mouse.push_back({msg, b});
    return 0;
}
void pushMouse(SDL_EventType type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = SDL_GetWindowID(hostSdlWindow());
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.windowID = SDL_GetWindowID(hostSdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
}
}  // namespace

TEST_F(Shown, ARunOfMouseMovesArrivesAsItsLastPoint) {
    if (!open(640, 480, 1)) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    hostSetDeliverProc(keepMouse);
    hostPumpEvents(1);  // whatever the new window brought
    // Each point alone, to know what the pump makes of it.
    const int pts[][2] = {{10, 10}, {20, 30}, {200, 100}, {300, 220}, {310, 230}, {400, 300}};
    std::vector<intptr_t> alone;
    for (const auto& p : pts) {
        g_mouse.clear();
        pushMouse(SDL_MOUSEMOTION, p[0], p[1]);
        hostPumpEvents(1);
        ASSERT_EQ(g_mouse.size(), 1u);
        alone.push_back(g_mouse[0].second);
    }
    g_mouse.clear();
    for (int i = 0; i < 3; ++i) pushMouse(SDL_MOUSEMOTION, pts[i][0], pts[i][1]);
    pushMouse(SDL_MOUSEBUTTONDOWN, pts[2][0], pts[2][1]);
    pushMouse(SDL_MOUSEMOTION, pts[3][0], pts[3][1]);
    pushMouse(SDL_MOUSEMOTION, pts[4][0], pts[4][1]);
    pushMouse(SDL_MOUSEBUTTONUP, pts[4][0], pts[4][1]);
    pushMouse(SDL_MOUSEMOTION, pts[5][0], pts[5][1]);
    hostPumpEvents(1);
    hostSetDeliverProc(nullptr);
    const std::vector<std::pair<int, intptr_t>> want = {
        {HOST_MSG_MOUSEMOVE, alone[2]}, {HOST_MSG_LBUTTONDOWN, alone[2]}, {HOST_MSG_MOUSEMOVE, alone[4]},
        {HOST_MSG_LBUTTONUP, alone[4]}, {HOST_MSG_MOUSEMOVE, alone[5]},
    };
    EXPECT_EQ(g_mouse, want);
}
