/*
 * Keeps two host-tick marks: startTick, fixed by timeInit, for elapsed time, and lastTick, moved
 * by each timeGetDelta call, for deltas.
 */
#include "host/clock.h"

#include <cstdint>

#include "host/host.h"

static uint32_t startTick, lastTick;

void timeInit() {
    startTick = lastTick = hostTicks();
}

float timeGetMs() { return (float)(uint32_t)(hostTicks() - startTick); }

float timeGetDelta() {
    uint32_t now = hostTicks();
    // The unsigned subtraction stays correct when the 32-bit tick counter wraps: a counter going
    // from 0xFFFFFFF0 to 0x10 gives 32.
    float d = (float)(uint32_t)(now - lastTick);
    lastTick = now;
    return d;
}

void timeSleep(int ms) {
    if (ms > 0) hostSleep((uint32_t)ms);
}
