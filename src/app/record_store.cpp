// Recorded games beside "highscore.dat": see record_store.h.
#include "app/record_store.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "chars/hiscore.h"
#include "core/log.h"
#include "res/file.h"
#include "res/prof.h"

namespace {
struct Row {
    std::string name;
    int32_t score = 0;
};

void readTable(int table, Row rows[HISCORE_ENTRIES]) {
    for (int i = 0; i < HISCORE_ENTRIES; ++i) {
        rows[i].name = std::string(hiscoreName(table, i)).substr(0, HISCORE_NAME_SIZE - 1);
        rows[i].score = hiscoreScore(table, i);
    }
}

bool same(const Row& a, const Row& b) { return a.score == b.score && a.name == b.name; }

std::string pathOf(const std::string& name) { return filePath(name.c_str()); }

bool present(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The name a game enters the table with.
std::string tableName(const char* name) {
    return std::string(name && name[0] ? name : HISCORE_DEFAULT_NAME).substr(0, HISCORE_NAME_SIZE - 1);
}
}  // namespace

std::string recStoreName(int table, int row) {
    return "highscore-" + std::to_string(table) + "-" + std::to_string(row) + ".rec";
}

int recStoreSubmit(const recRecording& game, int score, const char* name, int mode, int scheme, int entered) {
    const int table = mode + 3 * scheme;
    if (mode < 0 || mode >= MODE_COUNT || scheme < 0 || scheme >= SCHEME_COUNT || fileReadOnly())
        return hiscoreSubmitGame(score, name, mode, scheme, entered);
    Row before[HISCORE_ENTRIES], after[HISCORE_ENTRIES];
    readTable(table, before);
    int result = hiscoreSubmitGame(score, name, mode, scheme, entered);
    readTable(table, after);
    Row mine;
    mine.name = tableName(name);
    mine.score = score;
    // The game has a new row only when the table now holds its score (a game
    // that does not beat its own old row keeps that row and its recording).
    bool entersNow = result == score && score > 0 && !(entered > 0 && score <= entered);
    bool changed = false;
    for (int i = 0; i < HISCORE_ENTRIES; ++i) changed |= !same(before[i], after[i]);
    if (!entersNow || !changed) return result;
    // The old row the game replaces: the first with its name and old score.
    int replaced = -1;
    if (entered > 0) {
        Row old;
        old.name = mine.name, old.score = entered;
        for (int i = 0; i < HISCORE_ENTRIES && replaced < 0; ++i)
            if (same(before[i], old)) replaced = i;
    }
    // The game's row: an equal score goes below the ones already there.
    int placed = -1;
    for (int i = 0; i < HISCORE_ENTRIES; ++i)
        if (same(after[i], mine)) placed = i;
    // The other rows keep their order: pair them up, old with new.
    int moveTo[HISCORE_ENTRIES];
    int j = 0;
    for (int i = 0; i < HISCORE_ENTRIES; ++i) {
        moveTo[i] = -1;
        if (i == replaced) continue;
        if (j == placed) ++j;
        if (j < HISCORE_ENTRIES) moveTo[i] = j++;
    }
    // Two passes over temporary names, so no move overwrites a file still
    // to be moved; a run killed meanwhile leaves ".move" files, which the
    // next start removes with anything else that does not fit its row.
    for (int i = 0; i < HISCORE_ENTRIES; ++i) {
        std::string from = pathOf(recStoreName(table, i));
        if (!present(from)) continue;
        if (moveTo[i] < 0) std::remove(from.c_str());
        else if (moveTo[i] != i) std::rename(from.c_str(), (from + ".move").c_str());
    }
    for (int i = 0; i < HISCORE_ENTRIES; ++i) {
        if (moveTo[i] < 0 || moveTo[i] == i) continue;
        std::string from = pathOf(recStoreName(table, i)) + ".move";
        if (present(from)) std::rename(from.c_str(), pathOf(recStoreName(table, moveTo[i])).c_str());
    }
    std::string row = recStoreName(table, placed);
    std::remove(pathOf(row).c_str());
    if (!game.segments.empty()) {
        recRecording kept = game;
        kept.score = score;
        kept.name = mine.name;
        std::string text = recWrite(kept);
        if (!fileSave(row.c_str(), text.data(), (int)text.size())) errPrint("recStoreSubmit(): %s not kept\n", row.c_str());
    }
    return result;
}

bool recStoreHas(int table, int row) {
    if (table < 0 || table >= HISCORE_TABLES || row < 0 || row >= HISCORE_ENTRIES) return false;
    return present(pathOf(recStoreName(table, row)));
}

bool recStoreFindGame(int mode, int scheme, int32_t entered, recRecording* out) {
    if (mode < 0 || mode >= MODE_COUNT || scheme < 0 || scheme >= SCHEME_COUNT || entered <= 0) return false;
    const Profile* p = profCurrent(&profTable);
    Row mine;
    mine.name = tableName(p ? p->name : nullptr);
    mine.score = entered;
    const int table = mode + 3 * scheme;
    Row rows[HISCORE_ENTRIES];
    readTable(table, rows);
    for (int i = 0; i < HISCORE_ENTRIES; ++i) {
        if (!same(rows[i], mine)) continue;
        std::string err;
        return recLoad(pathOf(recStoreName(table, i)).c_str(), out, &err);
    }
    return false;
}

void recStoreClean() {
    if (fileReadOnly()) return;
    for (int t = 0; t < HISCORE_TABLES; ++t) {
        Row rows[HISCORE_ENTRIES];
        readTable(t, rows);
        for (int i = 0; i < HISCORE_ENTRIES; ++i) {
            std::string path = pathOf(recStoreName(t, i));
            for (const char* stray : {".move", ".tmp"})
                if (present(path + stray)) std::remove((path + stray).c_str());
            if (!present(path)) continue;
            recRecording r;
            std::string err;
            if (!recLoad(path.c_str(), &r, &err)) continue;  // damaged: kept, and refused when chosen
            Row kept;
            kept.name = r.name, kept.score = r.score;
            if (rows[i].score > 0 && same(rows[i], kept)) continue;
            errPrint("recStoreClean(): %s does not belong to its row, removed\n", path.c_str());
            std::remove(path.c_str());
        }
    }
}
