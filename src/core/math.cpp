#include "core/math.h"

#include <cmath>
#include <cstring>

int32_t sinTable[1024];
int32_t cosTable[1024];

void mathInit() {
    // A step a little below pi/1024, in float as the tables were first made:
    // leaf paths and the mini leaves' sway read these values, so a change here
    // moves every recorded replay's pictures.
    const uint32_t bits = 0x3B490FD0u;
    float step;
    std::memcpy(&step, &bits, sizeof step);
    for (int j = 0; j < 1024; ++j) {
        double a = (double)(float)(2 * j) * (double)step;
        sinTable[j] = (int32_t)((float)std::sin(a) * 4096.0);
        cosTable[j] = (int32_t)((float)std::cos(a) * 4096.0);
    }
}
