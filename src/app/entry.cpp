// Program entry: command line, then the window and its message loop.
#include "app/app.h"
#include "host/host.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

static const char* kUsage =
    "usage: canopy [options]\n"
    "  --root DIR          program directory: data is read from DIR/data, files are written to DIR\n"
    "  --screen WxH        emulated device screen (default 640x480; 240x320 for a portrait device)\n"
    "  --fullscreen        borderless full screen on the desktop\n"
    "  --scale N           window scale factor (default: the largest that fits the desktop)\n"
    "  --headless          no window and no sound device; a virtual clock of 25 ms per tick\n"
    "  --script FILE       replay input from FILE\n"
    "  --steps N           end after N update steps\n"
    "  --record-audio FILE write the produced sound to FILE (16-bit mono 22050 Hz WAV)\n"
    "  --help, --version\n";

static bool parseInt(const char* s, long lo, long hi, long* out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

static int missing(const char* opt) {
    std::fprintf(stderr, "canopy: %s wants a value\n", opt);
    return 2;
}

// Returns -1 to go on, or the exit code.
static int parseArgs(int argc, char** argv, hostOptions* o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n;
        if (!std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--version")) {
            std::printf("canopy %s\n", CANOPY_VERSION);
            return 0;
        } else if (!std::strcmp(a, "--root")) {
            if (!(o->root = value())) return missing(a);
        } else if (!std::strcmp(a, "--screen")) {
            const char* v = value();
            int w = 0, h = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "canopy: --screen wants WxH, e.g. 640x480\n");
                return 2;
            }
            o->screenW = w, o->screenH = h;
        } else if (!std::strcmp(a, "--headless")) {
            o->headless = true;
        } else if (!std::strcmp(a, "--script")) {
            if (!(o->script = value())) return missing(a);
        } else if (!std::strcmp(a, "--steps")) {
            if (!parseInt(value(), 0, 1L << 30, &n)) {
                std::fprintf(stderr, "canopy: --steps wants a number of steps\n");
                return 2;
            }
            o->steps = n;
        } else if (!std::strcmp(a, "--record-audio")) {
            if (!(o->recordAudio = value())) return missing(a);
        } else if (!std::strcmp(a, "--fullscreen")) {
            o->fullscreen = true;
        } else if (!std::strcmp(a, "--scale")) {
            if (!parseInt(value(), 1, 16, &n)) {
                std::fprintf(stderr, "canopy: --scale wants a whole factor from 1 to 16\n");
                return 2;
            }
            o->scale = (int)n;
        } else {
            std::fprintf(stderr, "canopy: unknown option %s\n%s", a, kUsage);
            return 2;
        }
    }
    return -1;
}

// Until the start-up sequence is in, the window shows a blank frame each tick.
static hostBitmap* blank;

static int emptyProc(int msg, intptr_t a, intptr_t) {
    switch (msg) {
    case HOST_MSG_TIMER:
        hostStretchBlit(blank, 320, 240, hostScreenWidth(), hostScreenHeight());
        break;
    case HOST_MSG_KEYDOWN:
        if (a == VK_ESCAPE) hostPostMessage(HOST_MSG_CLOSE, 0, 0);
        break;
    case HOST_MSG_DESTROY:
        hostQuit();
        break;
    }
    return 0;
}

int canopyMain(int argc, char** argv) {
    try {
        hostOptions o;
        int rc = parseArgs(argc, argv, &o);
        if (rc >= 0) return rc;
        hostSetOptions(o);
        // A second start brings the running game forward instead.
        if (hostWindowFind("game", "Canopy")) {
            hostWindowRaiseOther("game", "Canopy");
            return 0;
        }
        mathInit();
        timeInit();
        if (!hostWindowCreate("game", "Canopy", 0, 0, o.screenW, o.screenH, true)) return 1;
        uint16_t* px = nullptr;
        blank = hostBitmapCreate(320, 240, true, &px);
        rc = hostRun(emptyProc);
        hostWindowDestroy();
        hostBitmapDelete(blank);
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "canopy: fatal: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "canopy: fatal error\n");
    }
    return 1;
}
