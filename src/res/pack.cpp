// The pack tables: open packs, their registered entries, and the shared,
// use-counted data of loaded entries.
#include "res/file.h"
#include "res/packfmt.h"
#include "core/mem.h"
#include "core/log.h"
#include "host/host.h"
#include <cstring>
#include <string>
#include <vector>

struct PackFile {
    char name[FILE_NAME_LEN];
    FILE* file;
    uint32_t length;
    bool missing;  // missing, empty or not a file: nothing of it can load
};

struct PackEntry {
    char name[FILE_NAME_LEN];
    uint8_t* data;
    FILE* file;
    uint32_t offset;
    uint32_t length;  // below 16 MiB
    uint32_t uses;    // at most FILE_MAX_USES
};

static PackFile packs[FILE_MAX_PACKS];
static int packCount;
static PackEntry entries[FILE_MAX_ENTRIES];
static int entryCount;

// Loaded data whose entry was removed while users still held it: it stays
// counted here so that each user's memFree is one release, and the block goes
// only with the last one.
struct Detached {
    uint8_t* data;
    uint32_t length;
    uint32_t uses;
};
static std::vector<Detached> detached;

static char foldA(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }

int filePackNameEqual(const char* a, const char* b) {
    if (!a || !b) return 0;
    for (;; ++a, ++b) {
        if (!*a && !*b) return 1;
        if (!*a) return std::strcmp(b, ".zz") == 0;
        if (!*b) return std::strcmp(a, ".zz") == 0;
        if (foldA(*a) != foldA(*b)) return 0;
    }
}

static int findEntry(const char* name) {
    for (int i = 0; i < entryCount; ++i)
        if (filePackNameEqual(entries[i].name, name)) return i;
    return -1;
}

static void removeEntry(int i) {
    if (entries[i].data) detached.push_back({entries[i].data, entries[i].length, entries[i].uses});
    std::memmove(&entries[i], &entries[i + 1], sizeof(PackEntry) * (size_t)(entryCount - i - 1));
    --entryCount;
}

static int findPack(const char* path) {
    for (int i = 0; i < packCount; ++i)
        if (std::strcmp(packs[i].name, path) == 0) return i;
    return -1;
}

int fileOpenPack(const char* path) {
    if (!path || !*path) return 0;
    if (std::strlen(path) >= FILE_NAME_LEN) {
        errPrint("fileOpenPack(): path too long - %s\n", path);
        return 0;
    }
    if (findPack(path) >= 0) {
        errPrint("fileOpenPack(): %s is already open\n", path);
        return 0;
    }
    if (packCount >= FILE_MAX_PACKS) {
        errPrint("fileOpenPack(): too many packs open for %s\n", path);
        return 0;
    }
    PackFile& pk = packs[packCount++];
    std::memset(&pk, 0, sizeof pk);
    std::strcpy(pk.name, path);
    pk.file = fileOpen(path, 1);
    long len = pk.file ? fileSize(pk.file) : 0;
    if (!pk.file || len == 0) {
        // Every picture, font and text of the pack would now fail on its own;
        // one line and one box say why instead. (A folder or FIFO in its
        // place was logged by fileOpen.)
        int problem = fileLastProblem();
        const char* what = !pk.file && problem == FILE_MISSING ? "file not found"
                           : !pk.file && problem == FILE_NOT_REGULAR ? "not a file"
                           : !pk.file ? "cannot be read" : "empty file";
        if (problem != FILE_NOT_REGULAR)
            errPrint("fileOpenPack(): %s: %s, none of its pictures, fonts and texts can load\n", filePath(path), what);
        pk.missing = true;
        hostMessageBox(path, what, 0);
        return 1;
    }
    if (len > FILE_MAX_LENGTH) {
        errPrint("fileOpenPack(): %s is larger than 16 MiB, its entries are ignored\n", path);
        return 1;
    }
    pk.length = (uint32_t)len;
    std::string problem;
    bool full = false;
    packWalk(pk.file, pk.length, [&](const packDirEntry& e) {
        if (e.name.size() >= FILE_NAME_LEN) {
            errPrint("fileOpenPack(): %s: entry name too long - %.60s...\n", path, e.name.c_str());
            return;
        }
        if (findEntry(e.name.c_str()) >= 0) return;  // an earlier pack's entry wins
        if (entryCount >= FILE_MAX_ENTRIES) {
            if (!full) errPrint("fileOpenPack(): %s: entry table full, %s and later entries ignored\n", path, e.name.c_str());
            full = true;
            return;
        }
        PackEntry& en = entries[entryCount++];
        std::memset(&en, 0, sizeof en);
        std::memcpy(en.name, e.name.c_str(), e.name.size() + 1);
        en.file = pk.file;
        en.offset = e.offset;
        en.length = e.length;
    }, &problem);
    if (!problem.empty()) errPrint("fileOpenPack(): %s: %s\n", path, problem.c_str());
    return 1;
}

int fileClosePack(const char* path) {
    if (!path) return 0;
    int k = findPack(path);
    if (k < 0) return 0;
    PackFile& pk = packs[k];
    if (pk.file) {
        packWalk(pk.file, pk.length, [&](const packDirEntry& e) {
            int i = findEntry(e.name.c_str());
            if (i >= 0) removeEntry(i);
        }, nullptr);
        // Nothing may keep pointing at the handle we are about to close.
        for (int i = entryCount - 1; i >= 0; --i)
            if (entries[i].file == pk.file) removeEntry(i);
        fileClose(pk.file);
    }
    std::memmove(&packs[k], &packs[k + 1], sizeof(PackFile) * (size_t)(packCount - k - 1));
    --packCount;
    return 1;
}

int filePackMissing() {
    for (int i = 0; i < packCount; ++i)
        if (packs[i].missing) return 1;
    return 0;
}

int filePackRelease(const void* p) {
    const uint8_t* q = (const uint8_t*)p;
    for (int i = 0; i < entryCount; ++i) {
        PackEntry& e = entries[i];
        if (e.data && e.data <= q && q <= e.data + e.length) {
            if (--e.uses > 0) return 1;
            e.data = nullptr;
            return 0;
        }
    }
    for (size_t i = 0; i < detached.size(); ++i) {
        Detached& d = detached[i];
        if (d.data <= q && q <= d.data + d.length) {
            if (--d.uses > 0) return 1;
            detached.erase(detached.begin() + (long)i);
            return 0;
        }
    }
    return 0;
}

static const char* packOf(const PackEntry& e) {
    for (int i = 0; i < packCount; ++i)
        if (packs[i].file == e.file) return packs[i].name;
    return "its pack";
}

// Whether an open pack holds a usable entry of that name.
int filePackHas(const char* name) {
    int i = findEntry(name);
    return i >= 0 && entries[i].length > 0;
}

// First half of fileLoad: the entry of an equal name, shared or inflated.
// *found = 1 when the entry is there but could not be used (logged).
int filePackLoad(const char* name, void** data, int* found) {
    *found = 0;
    int i = findEntry(name);
    if (i < 0) return 0;
    PackEntry& e = entries[i];
    if (e.length == 0) return 0;  // nothing to share; the disk may have the file
    if (e.data) {
        if (e.uses >= FILE_MAX_USES) {
            errPrint("fileLoad(): %s has too many users\n", e.name);
            return 0;
        }
        e.uses++;
    } else {
        uint8_t* buf = (uint8_t*)memAlloc(e.length);
        if (!buf) return 0;
        if (packRead(e.file, e.offset, buf, e.length) != e.length) {
            errPrint("fileLoad(): cannot read %s from %s\n", e.name, packOf(e));
            memFree(buf);
            *found = 1;
            return 0;
        }
        e.data = buf;
        e.uses = 1;
    }
    size_t nl = std::strlen(e.name);
    if (nl && e.name[nl - 1] == 'z') {
        uint8_t* raw = e.data;
        std::string what = std::string("entry ") + e.name + " of " + packOf(e);
        int n = fileUnpack(raw, (int)e.length, data, what.c_str());
        fileFree(raw);  // one use less; freed once nobody else holds it
        *found = n == 0;
        return n;
    }
    *data = e.data;
    return (int)e.length;
}

void fileFree(void* p) {
    if (p && filePackRelease(p)) return;  // shared pack data that still has users
    memFree(p);
}
