#include <gtest/gtest.h>
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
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

// Every pixel of the window's surface against the game's 320 x 240 bottom-up
// picture, doubled onto the 640 x 480 device screen, shown at `scale` at
// (ox, oy) with black around it. Returns the number of wrong pixels.
int wrongPixels(const uint16_t* px, int scale, int ox, int oy, std::string* first) {
    SDL_Surface* s = SDL_GetWindowSurface(hostSdlWindow());
    if (!s) return -1;
    int bad = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            int dx = (x - ox) / scale, dy = (y - oy) / scale;
            bool inside = x >= ox && y >= oy && dx < 640 && dy < 480;
            uint16_t c = inside ? px[(239 - dy / 2) * 320 + dx / 2] : 0;
            int want[3] = {(c >> 11) * 255 / 31, ((c >> 5) & 63) * 255 / 63, (c & 31) * 255 / 31};
            uint32_t v = 0;
            std::memcpy(&v, (uint8_t*)s->pixels + (size_t)y * s->pitch + (size_t)x * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            Uint8 got[3];
            SDL_GetRGB(v, s->format, &got[0], &got[1], &got[2]);
            bool ok = true;
            for (int k = 0; k < 3; ++k) ok = ok && std::abs(got[k] - want[k]) <= 1;
            if (!ok && bad++ == 0)
                *first = "at " + std::to_string(x) + "," + std::to_string(y) + " got " + std::to_string(got[0]) + " " +
                         std::to_string(got[1]) + " " + std::to_string(got[2]) + " want " + std::to_string(want[0]) +
                         " " + std::to_string(want[1]) + " " + std::to_string(want[2]);
        }
    return bad;
}

// The window shows each new picture whole, then only what changed, and the
// whole centred picture again on a new surface after resizing.
TEST(Present, WindowSurfaceFollowsThePictureAndTheSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);  // see SecondInstanceFindsTheFirst
    hostOptions o;
    o.scale = 1;
    hostSetOptions(o);
    if (!hostWindowCreate("cls", "Present test", 0, 0, 640, 480, true)) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    uint16_t* px = nullptr;
    hostBitmap* b = hostBitmapCreate(320, 240, true, &px);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 320 * 240; ++i) px[i] = (uint16_t)(i * 40503u >> 3);
    std::string where;
    hostStretchBlit(b, 320, 240, 640, 480);
    EXPECT_EQ(wrongPixels(px, 1, 0, 0, &where), 0) << where;

    // A few pixels far apart, then a block in the middle: only those are sent.
    px[5 * 320 + 300] = 0xF800;
    px[200 * 320 + 2] = 0x07E0;
    hostStretchBlit(b, 320, 240, 640, 480);
    EXPECT_EQ(wrongPixels(px, 1, 0, 0, &where), 0) << where;
    for (int y = 100; y < 110; ++y)
        for (int x = 50; x < 60; ++x) px[y * 320 + x] = 0x001F;
    hostStretchBlit(b, 320, 240, 640, 480);
    EXPECT_EQ(wrongPixels(px, 1, 0, 0, &where), 0) << where;

    // Larger: scale 2, centred, black around, the new surface filled whole by
    // the next change even before the resize event is handled.
    SDL_SetWindowSize(hostSdlWindow(), 1400, 1000);
    px[239 * 320 + 319] = 0xFFFF;
    hostStretchBlit(b, 320, 240, 640, 480);
    EXPECT_EQ(wrongPixels(px, 2, 60, 20, &where), 0) << where;
    hostPumpEvents(1);
    EXPECT_EQ(wrongPixels(px, 2, 60, 20, &where), 0) << where;

    hostBitmapDelete(b);
    hostWindowDestroy();
    hostSetOptions(hostOptions());
}
}  // namespace
