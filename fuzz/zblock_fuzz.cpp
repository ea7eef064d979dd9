// z-format blocks straight into fileUnpack: a stated size and a zlib stream.
#include "fuzz_common.h"
#include "res/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    void* out = nullptr;
    int n = fileUnpack(data, (int)size, &out);
    FUZZ_CHECK((n > 0) == (out != nullptr));
    if (out) {
        // The whole stated size was produced, and the slack behind it exists.
        volatile uint8_t sum = 0;
        for (int i = 0; i < n; ++i) sum = sum + ((uint8_t*)out)[i];
        ((uint8_t*)out)[n + 255] = 0;
        fileFree(out);
    }
    return 0;
}
