/*
 * Writes start-up timing marks and an end-of-run memory estimate to stderr, only when CANOPY_TRACE
 * is set. The variable is read once and the answer cached, so setting it later in the run changes
 * nothing.
 */
#include "app/trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "gr/sprite.h"
#include "snd/dib.h"

// on is -1 until the first call, then 1 or 0 for the rest of the run.
static int enabled() {
    static int on = -1;
    if (on < 0) on = std::getenv("CANOPY_TRACE") != nullptr;
    return on;
}

void appTrace(const char* what) {
    if (!enabled()) return;
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    std::fprintf(stderr, "canopy-trace %lld %s\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec, what);
}

void appTraceMemory() {
    if (!enabled()) return;
    long long pixels = 0, fonts = 0;
    int count = 0;
    for (int i = 0; i < grSpriteTableCapacity(); ++i) {
        const grSprite* s = grSpriteTableAt(i);
        if (!s || s->hostPixels) continue;  // the back buffer is not cached art
        // Estimated bytes: pitch times rows, one byte per pixel more for an alpha plane, and a
        // fixed 512 for a palette. For example, pitch 640, 240 rows and an alpha plane 320 wide
        // give 153600 + 76800 = 230400.
        long long n = (long long)s->pitch * s->imageHeight;
        if (s->alpha) n += (long long)s->width * s->imageHeight;
        if (s->palette) n += 512;
        if (s->kind == GRKIND_FONT) fonts += (long long)sizeof(grFont) - (long long)sizeof(grSprite);
        pixels += n + (long long)sizeof(grSprite);
        ++count;
    }
    std::fprintf(stderr, "canopy-mem sprites %lld\ncanopy-mem sprite-count %d\ncanopy-mem font-tables %lld\n", pixels,
                 count, fonts);
    std::fprintf(stderr, "canopy-mem sounds %lld\n", dibDataBytes());
}
