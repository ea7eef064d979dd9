// The mini-leaf file "data/minileaf/minileaf.ini" of any content: read (the
// image types, their animation, speed and rest time), then the leaves run for
// a while with taps on them. The shipped file's image names load small
// pictures here; other names load nothing, as a missing file does.
#include "fuzz_common.h"
#include "ui/minileaf.h"
#include "res/ini.h"
#include "res/prof.h"
#include "ui/wnd.h"

static const char* const kFile = "data/minileaf/minileaf.ini";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::root();
        fuzz::makeDir("data/minileaf");
        for (int i = 0; i < 6; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "data/minileaf/m%d.tga", i);
            fuzz::pinTinyTga(name, 3, 16);  // eight frames of 3 x 2
        }
        return true;
    }();
    (void)ready;
    fuzz::freshLog();
    fuzz::put(kFile, data, size);
    iniFree();

    // The current player's "small" picks the number of leaves.
    profTable.count = 1;
    profTable.current = 0;
    profTable.records[0].small = size ? (int8_t)data[size - 1] : 20;
    miniLeaves() = MiniLeaves();
    miniLoad(kFile);
    MiniLeaves& m = miniLeaves();
    FUZZ_CHECK(m.typeCount <= MINILEAF_TYPES);
    FUZZ_CHECK(m.lastIndex < MINILEAF_MAX);
    for (int i = m.typeCount; i < MINILEAF_TYPES; ++i) FUZZ_CHECK(!m.typeImage[i]);

    miniAddLedge(0, 120, 320);
    miniEnable(1);
    for (int step = 0; step < 200; ++step) {
        miniUpdate();
        if (step % 50 == 25)
            for (int i = 0; i <= m.lastIndex; ++i) miniTap(1, wndPackPoint(m.leaf[i].x + 1, m.leaf[i].y + 1));
    }
    for (int i = 0; i <= m.lastIndex; ++i) {
        const MiniLeaf& l = m.leaf[i];
        // A leaf shows one of the types read (or none when there are none).
        bool known = !l.image;
        for (int t = 0; t < m.typeCount; ++t) known = known || l.image == m.typeImage[t];
        FUZZ_CHECK(known);
    }
    miniFree();
    iniFree();
    return 0;
}
