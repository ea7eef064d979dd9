// "highscore.dat" of any length and content: loaded, a result entered (which
// saves and reloads the file), every name readable as a short text.
#include "fuzz_common.h"
#include "chars/hiscore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    fuzz::put("highscore.dat", data, size);
    hiscoreClear();
    hiscoreLoad();
    for (int t = 0; t < HISCORE_TABLES; ++t)
        for (int e = 0; e < HISCORE_ENTRIES; ++e) FUZZ_CHECK(std::strlen(hiscoreName(t, e)) < HISCORE_NAME_SIZE);
    int mode = (int)(size % 3), scheme = (int)(size / 3 % 2);
    int32_t best = hiscoreScore(mode + 3 * scheme, 0);
    int p = hiscoreSubmit(best == INT32_MAX ? best : best + 1, size & 1 ? "A name far too long" : "", mode, scheme);
    FUZZ_CHECK(p == (best == INT32_MAX ? -1 : 0));
    struct stat st;
    FUZZ_CHECK(p < 0 || (stat((fuzz::root() + "/highscore.dat").c_str(), &st) == 0 && st.st_size == HISCORE_FILE_SIZE));
    return 0;
}
