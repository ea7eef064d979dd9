// The INI store: the input's front is the text of "game.ini" (also used as
// "data/translation.ini"); its back picks a run of reads, writes, section
// lists, deletions and batches. A value just written must read back, from
// the cache and, after the cache is dropped, from the disk.
#include "fuzz_common.h"
#include "res/ini.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {
const char* const kSections[] = {"main", "Main", "0", "1", "sec", "x", "s p"};
const char* const kKeys[] = {"x", "X", "key", "key1", "name", "num_user", "a b"};
// Values that read back as written: no line breaks, no leading blank or '='.
const char* const kValues[] = {"", "1", "-5", "hello world ", "#greet", "a=b", "[main]", "0.250000"};
const char* const kFiles[] = {"game.ini", "data/translation.ini", "other.ini"};

template <class T, size_t N> const T& pick(FuzzedDataProvider& in, const T (&a)[N]) {
    return a[in.ConsumeIntegralInRange<size_t>(0, N - 1)];
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    FuzzedDataProvider in(data, size);
    // Operations come from the back of the input (integers are taken from the
    // end), the file text is whatever is left at the front.
    struct Op { int kind; const char* file; const char* sec; const char* key; std::string value; };
    std::vector<Op> ops(in.ConsumeIntegralInRange<int>(0, 12));
    for (Op& op : ops) {
        op.kind = in.ConsumeIntegralInRange<int>(0, 10);
        op.file = pick(in, kFiles);
        op.sec = pick(in, kSections);
        op.key = pick(in, kKeys);
        int v = in.ConsumeIntegralInRange<int>(0, 9);
        op.value = v < 8 ? kValues[v] : v == 8 ? std::string(255, 'v') : std::to_string(in.ConsumeIntegral<int>());
    }
    std::vector<uint8_t> text = in.ConsumeRemainingBytes<uint8_t>();
    fuzz::put("game.ini", text.data(), text.size());
    fuzz::put("data/translation.ini", text.data(), text.size());
    std::remove((fuzz::root() + "/other.ini").c_str());
    iniFree();

    // FUZZ_VERBOSE=1 lists the run when replaying one input.
    if (std::getenv("FUZZ_VERBOSE")) {
        std::fprintf(stderr, "text: \"%s\"\n", std::string(text.begin(), text.end()).c_str());
        for (const Op& op : ops)
            std::fprintf(stderr, "op %d %s [%s] %s = \"%s\"\n", op.kind, op.file, op.sec, op.key, op.value.c_str());
    }
    bool batch = false;
    const Op* last = nullptr;  // the last write outside a batch
    static char list[32768];
    for (const Op& op : ops) {
        switch (op.kind) {
        case 0: iniGetString(op.file, op.sec, op.key); break;
        case 1: iniGetInt(op.file, op.sec, op.key); break;
        case 2: iniGetFloat(op.file, op.sec, op.key); break;
        case 3: iniGetText(op.file, op.sec, op.key); break;
        case 4:
        case 5: {
            int n = iniSetString(op.file, op.sec, op.key, op.value.c_str());
            FUZZ_CHECK(op.value == iniGetString(op.file, op.sec, op.key));
            if (!batch) {
                FUZZ_CHECK(n > 0);
                last = &op;
            }
            break;
        }
        case 6: {
            int n = iniSections(op.file, list, (int)sizeof list);
            int seen = 0;
            for (const char* p = list; *p; p += std::strlen(p) + 1) seen++;
            FUZZ_CHECK(seen == n);
            break;
        }
        case 7: iniDeleteSection(op.file, op.sec); last = nullptr; break;
        case 8:
            if (!batch) iniBeginBatch(op.file, op.value.empty());
            batch = true;
            last = nullptr;
            break;
        case 9:
            iniEndBatch();
            batch = false;
            break;
        case 10: iniFree(); break;
        }
    }
    if (batch) iniEndBatch();
    if (last && !batch) {
        // What the last write left on the disk reads back alike. (A later
        // write to the same key replaced it; skip unless it still stands.)
        std::string cached = iniGetString(last->file, last->sec, last->key);
        iniFree();
        FUZZ_CHECK(cached == iniGetString(last->file, last->sec, last->key));
    }
    iniFree();
    return 0;
}
