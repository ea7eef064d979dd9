#include "game/level_params.h"

namespace {
// Indexed by level number; levels 4, 9 and 14 are bonus levels. The last column
// only pads the table: past level 15 everything comes from index 16.
const int kKindTable[18]  = {4, 4, 5, 5, 4, 6, 6, 7, 7, 4, 7, 8, 8, 8, 4, 8, 8, 0};
const int kBonusTable[18] = {-2, 0, 0, 1, -1, 1, 2, 2, 3, -1, 4, 4, 5, 6, -1, 7, 8, 0};
const int kFireTable[18]  = {1, 2, 3, 3, 0, 4, 4, 5, 5, 0, 6, 6, 6, 7, 0, 7, 7, 0};
}

void levelParamsFill(LevelParams& p, int level) {
    p.level = level;
    p.nextLevel = level + 1;
    p.capped = level > 15;
    int cur = p.capped ? 16 : level;
    int next = p.capped ? 16 : level + 1;
    p.kinds = kKindTable[cur];
    p.maxBonus = kBonusTable[cur];
    p.fireSlots = kFireTable[cur];
    p.nextKinds = kKindTable[next];
    p.nextMaxBonus = kBonusTable[next];
    p.nextFireSlots = kFireTable[next];
    // The level-up page must announce a bonus level as such, whatever the table says.
    if ((level + 2) % 5 == 0) {
        p.nextKinds = 4;
        p.nextMaxBonus = -1;
        p.nextFireSlots = 0;
    }
    double f = 1.0 - level * 0.1 * 0.6;
    p.factor = f <= 0.1 ? 0.1f : (float)f;
}
