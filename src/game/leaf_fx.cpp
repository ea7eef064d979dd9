// The burning leaf's particles: flames while it burns, smoke once it is burnt.
// Both run on the leaf's own generator, so they never disturb the board's.
#include "game/leaf.h"

#include "core/math.h"

namespace {
// Angles in fixed-point radians (4096 = 1 radian) to a table entry.
int tableIndex(int angle) { return (((angle >> 6) * 10430) >> 12) & 1023; }
int tableIndexNearest(int angle) { return (((angle >> 6) * 10430 + 2048) >> 12) & 1023; }
int fixedRadians(int degrees) { return (int)(degrees * 3.14159265358979 / 180.0 * 4096.0); }
}  // namespace

void Leaf::stepFlames() {
    for (int i = 0; i < LEAF_PARTICLES; ++i) {
        if (free[i]) {
            pangle[i] = (rng.next() * 359) >> 15;
            pspeed[i] = (float)rng.next() / 65536.0f * 10.0f;
            int a = fixedRadians(pangle[i]);
            int c = cosTable[tableIndex(a)];
            int s = sinTable[tableIndexNearest(a)];
            pdx[i] = (float)((int)(pspeed[i] * (float)c) / 4096);
            pdy[i] = (float)((int)((float)s * pspeed[i]) / 4096);
            px[i] = x + 8.0f + (float)(c / 4096 * 5);
            py[i] = y + 8.0f + (float)(s / 4096 * 5);
            pframe[i] = (rng.next() * 40) >> 15;
            free[i] = 0;
        } else {
            if (pframe[i] > 24) {
                free[i] = 1;
                pframe[i] = 0;
            } else {
                ++pframe[i];
            }
            px[i] += pdx[i];
            py[i] += pdy[i];
        }
    }
}

void Leaf::stepSmoke() {
    for (int i = 0; i < LEAF_PARTICLES; ++i) {
        if (free[i]) {
            pangle[i] = 270;
            pspeed[i] = 10.0f;
            pdx[i] = 0.0f;
            pdy[i] = 10.0f * (float)sinTable[tableIndexNearest(fixedRadians(270))] / 4096.0f;
            px[i] = x + (float)rng.next() * width / 32768.0f - 10.0f;
            py[i] = y + height - burnDepth - (float)((rng.next() * 8) >> 15);
            pframe[i] = (rng.next() * 40) >> 15;
            free[i] = 0;
        } else if (pframe[i] >= 20) {
            // A puff may start past its lifetime; it goes at its first step.
            free[i] = 1;
            pframe[i] = 0;
        } else {
            ++pframe[i];
            py[i] += pdy[i];
        }
    }
}
