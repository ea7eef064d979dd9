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
    // The file's order is not trusted: the result takes the first place whose
    // score is lower, whatever stands after it.
    int32_t best = hiscoreScore(mode + 3 * scheme, 0);
    int32_t score = best == INT32_MAX ? best : best + 1;
    int expected = -1;
    for (int e = HISCORE_ENTRIES - 1; e >= 0; --e)
        if (hiscoreScore(mode + 3 * scheme, e) < score) expected = e;
    int p = hiscoreSubmit(score, size & 1 ? "A name far too long" : "", mode, scheme);
    FUZZ_CHECK(p == expected);
    FUZZ_CHECK(p < 0 || hiscoreScore(mode + 3 * scheme, p) == score);
    struct stat st;
    FUZZ_CHECK(p < 0 || (stat((fuzz::root() + "/highscore.dat").c_str(), &st) == 0 && st.st_size == HISCORE_FILE_SIZE));
    return 0;
}
