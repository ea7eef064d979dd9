// Sine and cosine tables: a full turn in 1024 steps, 4096 = 1.0.
#pragma once
#include <cstdint>

extern int32_t sinTable[1024];
extern int32_t cosTable[1024];
// Fills both tables (start-up, before the first step).
void mathInit();
