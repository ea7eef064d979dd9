// Player profiles, kept in "profiles.ini".
#pragma once
#include <cstdint>

#include "res/modes.h"

enum {
    PROF_MAX = 128,
    PROF_LEAF_SETS = 8,         // balls: 1..4 leaves, 5..8 cubes
    PROF_DEFAULT_LEAF_SET = 3,  // what a board shows before anyone chose a set
};

struct Profile {
    char name[12];
    float effectsVolume;   // stored under "music_volume"
    float musicVolume;     // stored under "sound_volume"
    int32_t started;       // mode + 21 (block turn) or + 41 (swap); 0 = no progress
    int32_t balls;         // leaf choice, 1-based
    int32_t small;         // number of small falling leaves
    int32_t type;
    int32_t scores[SCHEME_COUNT][MODE_COUNT];  // [scheme][mode]
    int32_t levels[SCHEME_COUNT][MODE_COUNT];
    char data[SCHEME_COUNT][MODE_COUNT][256];  // "%d||" per level-up
    // The score the saved game has in the high-score table, 0 for none; a
    // later result of that game replaces it there instead of adding a row.
    int32_t entered[SCHEME_COUNT][MODE_COUNT];
};

struct ProfileTable {
    int32_t count = 0;
    int32_t current = -1;
    Profile records[PROF_MAX];
};

// The game's one table.
extern ProfileTable profTable;

// The current player's profile, or null when there is none. With no stored
// player (count 0) the default profile in record 0 is current once it is
// loaded: its settings are used, it is never saved.
Profile* profCurrent(ProfileTable* t);
const Profile* profCurrent(const ProfileTable* t);
// The nearest leaf set to a stored "balls" value.
int profLeafSet(int balls);
// set itself when it is a leaf set, else the one new players start with (a
// board that has none yet shows that).
int profLeafChoice(int set);

void profLoad(ProfileTable* t);
void profSave(ProfileTable* t);
void profAdd(ProfileTable* t, const char* name);
void profDelete(ProfileTable* t, int index);

// Where profAdd takes the current settings from: start-up registers the sound
// library's volume getter (type 0 effects, 1 music) and the board's leaf
// choice. Without them new profiles get volume 1.0 and leaf choice 3.
void profSetVolumeSource(float (*volume)(int type));
void profSetLeafSource(int (*leafChoice)());
