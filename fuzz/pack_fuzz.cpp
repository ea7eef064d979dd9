// Pack archives and their z-format entries: the input holds up to four pack
// files separated by "#PK#" (so the fourth is refused by the full pack table).
// The first entries of each pack are loaded through fileLoad, some twice, and
// the packs are closed while part of the data is still held, in an order the
// input chooses.
#include "fuzz_common.h"
#include "res/file.h"
#include "res/packfmt.h"

#include <string>
#include <vector>

namespace {
// What one input may cost. Each load is a table search and, for a name the
// table does not hold, a look on the disk; a pack of a few KB can name
// hundreds of entries. The first names of each pack reach every path of the
// loader (shared, inflated, refused, from the disk), and the rest are still
// entered in the table and removed at its close, so the table's limits stay
// in reach.
enum { NAMES_LOADED_PER_PACK = 16 };

// Writes a pack file only when its bytes differ from what the last input put
// there: mutations mostly change one of the packs, and writing all four
// for every input was 5 % of the target's time over its grown corpus.
void putIfChanged(int i, const char* name, const uint8_t* data, size_t size) {
    static std::string last[4];
    static bool written[4];
    if (written[i] && last[i].size() == size && std::memcmp(last[i].data(), data, size) == 0) return;
    fuzz::put(name, data, size);
    last[i].assign((const char*)data, size);
    written[i] = true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    static const char* const names[4] = {"a.pk", "b.pk", "c.pk", "d.pk"};
    const uint8_t ctl = size ? data[0] : 0;
    if (size) data++, size--;

    int packs = 0;
    const uint8_t* starts[4];
    size_t lengths[4];
    size_t at = 0;
    while (packs < 4) {
        const uint8_t* sep = (const uint8_t*)memmem(data + at, size - at, "#PK#", 4);
        size_t end = sep ? (size_t)(sep - data) : size;
        putIfChanged(packs, names[packs], data + at, end - at);
        starts[packs] = data + at;
        lengths[packs++] = end - at;
        if (!sep) break;
        at = end + 4;
    }
    int opened = 0;
    for (int i = 0; i < packs; ++i) opened += fileOpenPack(names[i]);
    FUZZ_CHECK(opened <= FILE_MAX_PACKS);

    // The first names each pack holds, as their own directory walk sees them
    // (walking the input's bytes: the same bytes as the file).
    std::vector<std::string> entryNames;
    for (int i = 0; i < packs; ++i) {
        if (!lengths[i]) continue;
        FILE* f = fmemopen((void*)starts[i], lengths[i], "rb");
        if (!f) std::abort();
        int n = 0;
        packWalk(f, (uint32_t)lengths[i], [&](const packDirEntry& e) {
            if (n++ < NAMES_LOADED_PER_PACK) entryNames.push_back(e.name);
        }, nullptr);
        std::fclose(f);
    }

    std::vector<std::pair<void*, int>> held;
    for (const std::string& n : entryNames) {
        for (int rep = 0; rep < ((ctl & 1) ? 2 : 1); ++rep) {
            void* p = nullptr;
            int len = fileLoad(n.c_str(), &p);
            FUZZ_CHECK((len > 0) == (p != nullptr));
            if (!p) break;
            // Every byte handed out must be readable.
            volatile uint8_t sum = 0;
            for (int i = 0; i < len; ++i) sum = sum + ((uint8_t*)p)[i];
            held.push_back({p, len});
        }
    }
    // Release half before closing, the rest after (pack data outlives its pack).
    size_t half = (ctl & 2) ? held.size() / 2 : held.size();
    for (size_t i = 0; i < half; ++i) fileFree(held[i].first);
    for (int i = 0; i < packs; ++i) fileClosePack(names[(ctl & 4) ? packs - 1 - i : i]);
    for (size_t i = half; i < held.size(); ++i) fileFree(held[i].first);
    return 0;
}
