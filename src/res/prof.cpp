// Player profiles in "profiles.ini".
#include "res/prof.h"
#include "res/ini.h"
#include "res/file.h"
#include "res/saved.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

ProfileTable profTable;

static const char* kFile = "profiles.ini";
static float (*volumeSource)(int type);
static int (*leafSource)();

void profSetVolumeSource(float (*volume)(int)) { volumeSource = volume; }
void profSetLeafSource(int (*leafChoice)()) { leafSource = leafChoice; }

static float defaultVolume() {
    const uint32_t bits = 0x3EFA0BE5u;  // 0.488372, the volume a new player starts with
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Copies at most cap - 1 characters, reading no further than srcCap bytes (a
// table entry filled to the brim has no terminating zero).
static void copyCut(char* dst, size_t cap, const char* src, size_t srcCap = (size_t)-1) {
    size_t n = src ? strnlen(src, srcCap < cap - 1 ? srcCap : cap - 1) : 0;
    std::memcpy(dst, src ? src : "", n);
    dst[n] = 0;
}

// Record 0 while no player is stored: the settings of a first start.
static void setDefaultProfile(Profile& p) {
    std::memset(&p, 0, sizeof p);
    std::strcpy(p.name, "Player");
    p.effectsVolume = p.musicVolume = defaultVolume();
    p.balls = PROF_DEFAULT_LEAF_SET;
    p.small = 20;
}

Profile* profCurrent(ProfileTable* t) {
    if (!t || t->current < 0) return nullptr;
    if (t->current < t->count || (t->count == 0 && t->current == 0)) return &t->records[t->current];
    return nullptr;
}

const Profile* profCurrent(const ProfileTable* t) { return profCurrent(const_cast<ProfileTable*>(t)); }

// A set the board has images for: a hand-edited 0 or 99999 would otherwise
// show a "file not found" box per leaf kind at every start.
int profLeafSet(int balls) { return balls < 1 ? 1 : balls > PROF_LEAF_SETS ? PROF_LEAF_SETS : balls; }

int profLeafChoice(int set) { return set >= 1 && set <= PROF_LEAF_SETS ? set : PROF_DEFAULT_LEAF_SET; }

static float volumeFrom(float v) {
    if (std::isnan(v)) return defaultVolume();
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

// A player's section name: a whole number written as the game writes it
// ("0", "17"; no sign, no leading zero). -1 for any other name.
static int playerSection(const char* name) {
    size_t n = std::strlen(name);
    if (n == 0 || n > 6 || std::strspn(name, "0123456789") != n || (name[0] == '0' && n > 1)) return -1;
    return std::atoi(name);
}

// The player sections to load, in ascending order; sets *why when the file
// is not one the game would write. While [main] can be read, they are those
// below num_user (the game's own saves may leave sections of deleted players
// after them, never read); a num_user above what is there means the file was
// cut short or edited. When [main] is damaged, every player section counts.
static std::vector<int> playerSections(const std::string& bytes, std::string* why) {
    std::vector<int> found;
    if (const char* bad = iniCheckText(bytes.data(), (int)bytes.size())) *why = bad;
    std::vector<char> names(bytes.size() + 2);
    iniSections(kFile, names.data(), (int)names.size());
    for (const char* sec = names.data(); *sec; sec += std::strlen(sec) + 1) {
        int k = playerSection(sec);
        if (k >= 0) found.push_back(k);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (!why->empty()) return found;
    const char* said = iniGetString(kFile, "main", "num_user");
    if (!*said || std::strspn(said, "0123456789 \t") != std::strlen(said)) {
        if (!found.empty()) *why = std::string("num_user says '") + said + "', not a number of players";
        return found;
    }
    int count = iniGetInt(kFile, "main", "num_user");
    std::vector<int> wanted;
    for (int k : found)
        if (k < count) wanted.push_back(k);
    if ((int)wanted.size() < count)
        *why = std::string("num_user says ") + said + " but " + std::to_string(wanted.size()) + " player sections are there";
    else if (count > PROF_MAX)
        *why = "it holds more than " + std::to_string((int)PROF_MAX) + " players";
    return wanted;
}

// Loads every player whose section is there: a file cut short, damaged in
// its [main] section or edited by hand never invents a player, and never
// loses one that can still be read. What the file says and the game would
// not write is kept aside first (res/saved.h).
// "entered%d%d" came after the other keys: files without them read 0, no
// entry, and the keys go last in each section.
static void loadEntered(const char* sec, Profile& p) {
    char key[16];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b) {
            std::snprintf(key, sizeof key, "entered%d%d", a, b);
            int v = iniGetInt(kFile, sec, key);
            p.entered[a][b] = v > 0 ? v : 0;
        }
}

static void saveEntered(const char* sec, const Profile& p) {
    char key[16];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b) {
            std::snprintf(key, sizeof key, "entered%d%d", a, b);
            iniSetInt(kFile, sec, key, p.entered[a][b]);
        }
}

// Set when the file last loaded was damaged: its bytes are kept aside, and
// the next save writes the table alone instead of editing them. Edited in
// place, the damage would stay, be found again at every start, and the player
// sections it made count would come back as copies of the players just saved
// (a damaged file loads every section it holds).
static bool rewriteWhole;

void profLoad(ProfileTable* t) {
    if (!t) return;
    std::memset(t->records, 0, sizeof t->records);
    t->count = 0;
    t->current = -1;
    rewriteWhole = false;
    std::string bytes;
    if (savedRead(kFile, "players", &bytes) != SAVED_READ) return;
    std::string why;
    std::vector<int> sections = playerSections(bytes, &why);
    rewriteWhole = !why.empty();
    if (rewriteWhole) savedDamaged(kFile, bytes, why.c_str());
    // What the table cannot hold is cut: at most 128 players.
    if (sections.size() > PROF_MAX) sections.resize(PROF_MAX);
    int count = (int)sections.size();
    t->count = count;
    int current = count ? iniGetInt(kFile, "main", "current_user") : -1;
    auto at = std::find(sections.begin(), sections.end(), current);
    t->current = at == sections.end() ? -1 : (int)(at - sections.begin());
    char sec[16], key[16];
    for (int i = 0; i < count; ++i) {
        Profile& p = t->records[i];
        std::snprintf(sec, sizeof sec, "%d", sections[(size_t)i]);
        copyCut(p.name, sizeof p.name, iniGetString(kFile, sec, "name"));
        p.effectsVolume = volumeFrom(iniGetFloat(kFile, sec, "music_volume"));
        p.musicVolume = volumeFrom(iniGetFloat(kFile, sec, "sound_volume"));
        p.started = iniGetInt(kFile, sec, "started");
        p.balls = profLeafSet(iniGetInt(kFile, sec, "balls"));
        p.type = iniGetInt(kFile, sec, "type");
        p.small = iniGetInt(kFile, sec, "small");
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) {
                std::snprintf(key, sizeof key, "level%d%d", a, b);
                p.levels[a][b] = iniGetInt(kFile, sec, key);
                std::snprintf(key, sizeof key, "scores%d%d", a, b);
                p.scores[a][b] = iniGetInt(kFile, sec, key);
                std::snprintf(key, sizeof key, "data%d%d", a, b);
                copyCut(p.data[a][b], sizeof p.data[a][b], iniGetString(kFile, sec, key));
            }
        loadEntered(sec, p);
    }
    if (count == 0) {
        // Used for this run only: with count 0 it is never saved, and the
        // main menu asks for a name.
        setDefaultProfile(t->records[0]);
        t->current = 0;
    }
}

// Writes the same keys in the same order as a key-by-key save through the INI
// store, but the store holds the writes back and replaces the file once.
void profSave(ProfileTable* t) {
    if (!t) return;
    int count = t->count < 0 ? 0 : t->count > PROF_MAX ? PROF_MAX : t->count;
    if (rewriteWhole) iniForget(kFile);
    rewriteWhole = false;
    iniBeginBatch(kFile, true);
    iniSetInt(kFile, "main", "num_user", count);
    iniSetInt(kFile, "main", "current_user", t->current);
    char sec[16], key[16], text[256];
    for (int i = 0; i < count; ++i) {
        const Profile& p = t->records[i];
        std::snprintf(sec, sizeof sec, "%d", i);
        copyCut(text, sizeof text, p.name, sizeof p.name);
        iniSetString(kFile, sec, "name", text);
        iniSetFloat(kFile, sec, "music_volume", p.effectsVolume);
        iniSetFloat(kFile, sec, "sound_volume", p.musicVolume);
        iniSetInt(kFile, sec, "balls", p.balls);
        iniSetInt(kFile, sec, "started", p.started);
        iniSetInt(kFile, sec, "type", p.type);
        iniSetInt(kFile, sec, "small", p.small);
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) {
                std::snprintf(key, sizeof key, "level%d%d", a, b);
                iniSetInt(kFile, sec, key, p.levels[a][b]);
                std::snprintf(key, sizeof key, "scores%d%d", a, b);
                iniSetInt(kFile, sec, key, p.scores[a][b]);
                std::snprintf(key, sizeof key, "data%d%d", a, b);
                copyCut(text, sizeof text, p.data[a][b], sizeof p.data[a][b]);
                iniSetString(kFile, sec, key, text);
            }
        saveEntered(sec, p);
    }
    iniEndBatch();
}

void profAdd(ProfileTable* t, const char* name) {
    if (!t || t->count > PROF_MAX - 1) return;
    if (t->count < 0) t->count = 0;
    Profile& p = t->records[t->count];
    std::memset(&p, 0, sizeof p);
    copyCut(p.name, sizeof p.name, name);  // long names are cut to 11 characters
    p.effectsVolume = volumeSource ? volumeSource(0) : 1.0f;
    p.musicVolume = volumeSource ? volumeSource(1) : 1.0f;
    p.balls = leafSource ? leafSource() : PROF_DEFAULT_LEAF_SET;
    p.small = 20;
    t->current = t->count;
    t->count++;
}

void profDelete(ProfileTable* t, int index) {
    if (!t || index < 0 || index >= t->count) return;
    if (index == t->current) t->current = -1;
    else if (index < t->current) t->current--;  // keep pointing at the same player
    std::memmove(&t->records[index], &t->records[index + 1], sizeof(Profile) * (size_t)(t->count - index - 1));
    t->count--;
    // Without players record 0 is the default profile again, not the one
    // just deleted.
    if (t->count == 0) setDefaultProfile(t->records[0]);
}
