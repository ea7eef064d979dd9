// Pack archives and their z-format entries: the input holds up to four pack
// files separated by "#PK#" (so the fourth is refused by the full pack table).
// Every entry is loaded through fileLoad, some twice, and the packs are closed
// while part of the data is still held, in an order the input chooses.
#include "fuzz_common.h"
#include "res/file.h"
#include "res/packfmt.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    static const char* const names[4] = {"a.pk", "b.pk", "c.pk", "d.pk"};
    const uint8_t ctl = size ? data[0] : 0;
    if (size) data++, size--;

    int packs = 0;
    size_t at = 0;
    while (packs < 4) {
        const uint8_t* sep = (const uint8_t*)memmem(data + at, size - at, "#PK#", 4);
        size_t end = sep ? (size_t)(sep - data) : size;
        fuzz::put(names[packs++], data + at, end - at);
        if (!sep) break;
        at = end + 4;
    }
    int opened = 0;
    for (int i = 0; i < packs; ++i) opened += fileOpenPack(names[i]);
    FUZZ_CHECK(opened <= FILE_MAX_PACKS);

    // The names the packs hold, as their own directory walk sees them.
    std::vector<std::string> entryNames;
    for (int i = 0; i < packs; ++i) {
        FILE* f = std::fopen((fuzz::root() + "/" + names[i]).c_str(), "rb");
        if (!f) continue;
        std::fseek(f, 0, SEEK_END);
        long len = std::ftell(f);
        if (len > 0) packWalk(f, (uint32_t)len, [&](const packDirEntry& e) { entryNames.push_back(e.name); }, nullptr);
        std::fclose(f);
    }

    std::vector<std::pair<void*, int>> held;
    size_t k = 0;
    for (const std::string& n : entryNames) {
        if (++k > 600) break;  // more than the table holds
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
