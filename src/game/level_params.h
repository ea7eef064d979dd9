// What a level asks of the field: kinds in play, the newest bonus it may place,
// the fire leaves of strategy mode and how far each removed leaf moves the bar.
// The "next" values only feed the level-up page, which announces what is new.
#pragma once

struct LevelParams {
    int level = 0, nextLevel = 1;
    int kinds = 4, nextKinds = 4;
    int maxBonus = -2, nextMaxBonus = 0;   // -2 or -1: no bonuses at all
    int fireSlots = 1, nextFireSlots = 2;
    float factor = 1.0f;                   // bar movement per removed leaf, x 0.01
    bool capped = false;                   // past the table: the last row repeats
};

// Fills the record for level number `level` (counted from 0).
void levelParamsFill(LevelParams& p, int level);

// Every fifth level is played by the bonus-level rules.
inline bool levelIsBonus(int level) { return (level + 1) % 5 == 0; }
