// High-score table and its file image "highscore.dat".
//
// Layout of the 960 bytes, little-endian: names first, a 12-byte field per
// entry at 120 * table + 12 * entry, then the scores, a signed 32-bit value
// per entry at 720 + 40 * table + 4 * entry. Older versions of the game wrote
// the table's memory image, so the layout is fixed byte for byte.
#include "chars/hiscore.h"

#include <cstring>
#include <string>

#include "core/log.h"
#include "res/file.h"
#include "res/saved.h"

namespace {

const char* const kFileName = "highscore.dat";
const int kNamesBytes = HISCORE_TABLES * HISCORE_ENTRIES * HISCORE_NAME_SIZE;  // 720

struct Entry {
    char name[HISCORE_NAME_SIZE];
    int32_t score;
};

Entry g_table[HISCORE_TABLES][HISCORE_ENTRIES];

// Copies at most 11 characters and clears the rest of the field, so the
// bytes after the terminator are always zero in the file.
void setName(Entry& e, const char* name) {
    std::memset(e.name, 0, sizeof e.name);
    for (int i = 0; i < HISCORE_NAME_SIZE - 1 && name[i]; i++) e.name[i] = name[i];
}

void toImage(uint8_t* image) {
    for (int t = 0; t < HISCORE_TABLES; t++) {
        for (int k = 0; k < HISCORE_ENTRIES; k++) {
            const Entry& e = g_table[t][k];
            std::memcpy(image + 120 * t + 12 * k, e.name, HISCORE_NAME_SIZE);
            uint32_t v = (uint32_t)e.score;
            uint8_t* p = image + kNamesBytes + 40 * t + 4 * k;
            p[0] = (uint8_t)v;
            p[1] = (uint8_t)(v >> 8);
            p[2] = (uint8_t)(v >> 16);
            p[3] = (uint8_t)(v >> 24);
        }
    }
}

// Returns the number of name fields that had no terminator (they are cut).
int fromImage(const uint8_t* image) {
    int unterminated = 0;
    for (int t = 0; t < HISCORE_TABLES; t++) {
        for (int k = 0; k < HISCORE_ENTRIES; k++) {
            Entry& e = g_table[t][k];
            std::memcpy(e.name, image + 120 * t + 12 * k, HISCORE_NAME_SIZE);
            if (std::memchr(e.name, 0, HISCORE_NAME_SIZE) == nullptr) unterminated++;
            e.name[HISCORE_NAME_SIZE - 1] = 0;
            const uint8_t* p = image + kNamesBytes + 40 * t + 4 * k;
            e.score = (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                                (uint32_t)p[3] << 24);
        }
    }
    return unterminated;
}

}  // namespace

void hiscoreClear() { std::memset(g_table, 0, sizeof g_table); }

void hiscoreLoad() {
    std::string bytes;
    // Missing or empty: a first start. Unreadable: the table stays as it is
    // and the file is not written during this run.
    if (savedRead(kFileName, "high scores", &bytes) != SAVED_READ || bytes.empty()) return;
    if (bytes.size() != HISCORE_FILE_SIZE) {
        std::string why = "it holds " + std::to_string(bytes.size()) + " of " + std::to_string(HISCORE_FILE_SIZE) + " bytes";
        savedDamaged(kFileName, bytes, why.c_str());
    }
    // Read over the current image, so a short file replaces only what it holds.
    uint8_t image[HISCORE_FILE_SIZE];
    toImage(image);
    std::memcpy(image, bytes.data(), bytes.size() < sizeof image ? bytes.size() : sizeof image);
    if (fromImage(image) > 0) errPrint("hiscoreLoad(): %s has names without terminator, cut to 11 characters\n", kFileName);
}

void hiscoreSave() {
    uint8_t image[HISCORE_FILE_SIZE];
    toImage(image);
    // A failed write is not fatal: the reload below then shows what the file holds.
    fileSave(kFileName, image, HISCORE_FILE_SIZE);
    hiscoreLoad();
}

int hiscoreSubmit(int score, const char* name, int mode, int scheme) {
    if (mode < 0 || mode >= MODE_COUNT || scheme < 0 || scheme >= SCHEME_COUNT) return -1;
    Entry* table = g_table[mode + 3 * scheme];
    int p = 0;
    // Strictly less: an equal score goes below the ones already there.
    while (p < HISCORE_ENTRIES && table[p].score >= score) p++;
    if (p == HISCORE_ENTRIES) return -1;
    for (int k = HISCORE_ENTRIES - 1; k > p; k--) table[k] = table[k - 1];
    table[p].score = score;
    setName(table[p], (name && name[0]) ? name : HISCORE_DEFAULT_NAME);
    hiscoreSave();
    return p;
}

int hiscoreSubmitGame(int score, const char* name, int mode, int scheme, int entered) {
    if (mode < 0 || mode >= MODE_COUNT || scheme < 0 || scheme >= SCHEME_COUNT) return 0;
    Entry* table = g_table[mode + 3 * scheme];
    if (entered > 0) {
        Entry mine;
        setName(mine, (name && name[0]) ? name : HISCORE_DEFAULT_NAME);
        for (int p = 0; p < HISCORE_ENTRIES; p++) {
            if (table[p].score != entered || std::strncmp(table[p].name, mine.name, HISCORE_NAME_SIZE) != 0) continue;
            if (score <= entered) return entered;
            // The rows below move up over it; the new score then beats the
            // empty last row at least.
            for (int k = p; k < HISCORE_ENTRIES - 1; k++) table[k] = table[k + 1];
            table[HISCORE_ENTRIES - 1] = Entry{};
            break;
        }
    }
    return hiscoreSubmit(score, name, mode, scheme) >= 0 ? score : 0;
}

int hiscoreNewPlace(int score, const char* name, int mode, int scheme, int entered) {
    if (mode < 0 || mode >= MODE_COUNT || scheme < 0 || scheme >= SCHEME_COUNT) return -1;
    const Entry* table = g_table[mode + 3 * scheme];
    // The game's own row, when it has one, is taken out first: a better score
    // moves it, the rows below it moving up.
    int own = -1;
    if (entered > 0) {
        Entry mine;
        setName(mine, (name && name[0]) ? name : HISCORE_DEFAULT_NAME);
        for (int p = 0; p < HISCORE_ENTRIES && own < 0; p++)
            if (table[p].score == entered && std::strncmp(table[p].name, mine.name, HISCORE_NAME_SIZE) == 0) own = p;
        if (own >= 0 && score <= entered) return -1;
    }
    int place = 0;
    for (int p = 0; p < HISCORE_ENTRIES; p++)
        if (p != own && table[p].score >= score) place++;
    return place < HISCORE_ENTRIES ? place : -1;
}

const char* hiscoreName(int table, int entry) {
    if (table < 0 || table >= HISCORE_TABLES || entry < 0 || entry >= HISCORE_ENTRIES) return "";
    return g_table[table][entry].name;
}

int32_t hiscoreScore(int table, int entry) {
    if (table < 0 || table >= HISCORE_TABLES || entry < 0 || entry >= HISCORE_ENTRIES) return 0;
    return g_table[table][entry].score;
}
