// The millisecond clock and the shared sine/cosine tables.
#include "app/app.h"
#include "host/host.h"
#include <cmath>
#include <cstring>

static uint32_t startTick, lastTick;

void timeInit() {
    startTick = lastTick = hostTicks();
}

float timeGetMs() { return (float)(uint32_t)(hostTicks() - startTick); }

float timeGetDelta() {
    uint32_t now = hostTicks();
    float d = (float)(uint32_t)(now - lastTick);
    lastTick = now;
    return d;
}

void timeSleep(int ms) {
    if (ms > 0) hostSleep((uint32_t)ms);
}

int32_t sinTable[1024];
int32_t cosTable[1024];

void mathInit() {
    // A step a little below pi/1024; the tables' exact values depend on it.
    const uint32_t bits = 0x3B490FD0u;
    float step;
    std::memcpy(&step, &bits, sizeof step);
    for (int j = 0; j < 1024; ++j) {
        double a = (double)(float)(2 * j) * (double)step;
        sinTable[j] = (int32_t)((float)std::sin(a) * 4096.0);
        cosTable[j] = (int32_t)((float)std::cos(a) * 4096.0);
    }
}
