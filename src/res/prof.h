// Player profiles, kept in "profiles.ini".
#pragma once
#include <cstdint>

enum { PROF_MAX = 128 };

struct Profile {
    char name[12];
    float effectsVolume;   // stored under "music_volume"
    float musicVolume;     // stored under "sound_volume"
    int32_t started;       // mode + 21 (block turn) or + 41 (swap); 0 = no progress
    int32_t balls;         // leaf choice, 1-based
    int32_t small;         // number of small falling leaves
    int32_t type;
    int32_t scores[2][3];  // [scheme][mode]
    int32_t levels[2][3];
    char data[2][3][256];  // "%d||" per level-up
};

struct ProfileTable {
    int32_t count = 0;
    int32_t current = -1;
    Profile records[PROF_MAX];
};

// The game's one table.
extern ProfileTable profTable;

void profLoad(ProfileTable* t);
void profSave(ProfileTable* t);
void profAdd(ProfileTable* t, const char* name);
void profDelete(ProfileTable* t, int index);

// Where profAdd takes the current settings from. The sound library registers
// its volume getter (type 0 effects, 1 music) and the game board its leaf
// choice; until they do, new profiles get volume 1.0 and leaf choice 3.
void profSetVolumeSource(float (*volume)(int type));
void profSetLeafSource(int (*leafChoice)());
