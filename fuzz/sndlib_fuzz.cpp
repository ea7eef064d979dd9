// The sound library file "data/snd/sound.ini" of any content: read into the
// library (samples, groups of variants, groups of groups), every entry looked
// up, played, played as music and stopped, then the library closed. There is
// no audio device, so nothing is decoded: what runs is the file's reading and
// the reference counting of entries and groups (leaks and double frees show
// under the sanitizers).
#include "fuzz_common.h"
#include "res/ini.h"
#include "snd/snd.h"

#include <strings.h>
#include <vector>

static const char* const kFile = "data/snd/sound.ini";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (fuzz::root(), fuzz::makeDir("data/snd"), true);
    (void)ready;
    fuzz::freshLog();
    fuzz::put(kFile, data, size);
    iniFree();

    int loaded = sndLoadLib(kFile);
    static char list[32768];
    std::vector<std::string> names;
    iniSections(kFile, list, (int)sizeof list);
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        if (strcasecmp(p, "main") != 0) names.push_back(p);
    // One entry per section at most (groups may add members of their own).
    FUZZ_CHECK(loaded >= 0 && loaded <= (int)names.size());
    FUZZ_CHECK(sndCount() >= loaded);

    for (const std::string& n : names) {
        sndEntry* e = sndFind(n.c_str());
        if (!e) continue;
        if (sndGroup* g = dynamic_cast<sndGroup*>(e)) {
            FUZZ_CHECK(g->count() <= 8);
            for (int i = 0; i < g->count(); ++i) FUZZ_CHECK(g->members[i]);
        }
        FUZZ_CHECK(e->refs() >= 1);
    }
    // A bounded number of plays: the table and the groups are what matter.
    size_t k = 0;
    for (const std::string& n : names) {
        if (++k > 16) break;
        sndPlay(n.c_str());
        sndPlayLib(n.c_str());
        if (k % 4 == 1) sndMusic(n.c_str());
    }
    sndStopType(SNDTYPE_SOUND);
    sndMusic(nullptr);
    sndMusicStop();
    sndDone();
    iniFree();
    return 0;
}
