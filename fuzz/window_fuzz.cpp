// The window settings in "game.ini" of any content: read and clamped for
// screens of several sizes, then written back as the program does when it
// ends and read again. The window must fit the screen, and what the program
// writes it must read back alike (the name, which it never writes, too).
#include "fuzz_common.h"
#include "app/hostwnd.h"
#include "gr/screen.h"
#include "res/ini.h"

namespace {
const char* const kFile = "game.ini";
const struct { int w, h; } kScreens[] = {{320, 240}, {240, 320}, {1920, 1080}, {1, 1}};

void checkFits(const WndSettings& s, int w, int h) {
    FUZZ_CHECK(std::memchr(s.name, 0, sizeof s.name) && s.name[0]);
    FUZZ_CHECK(s.xs >= 1 && s.xs <= w && s.ys >= 1 && s.ys <= h);
    FUZZ_CHECK(s.x >= 0 && s.x < w && s.y >= 0 && s.y < h);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    fuzz::put(kFile, data, size);
    iniFree();

    WndSettings s;
    for (const auto& screen : kScreens) {
        wndReadSettings(&s, screen.w, screen.h);
        checkFits(s, screen.w, screen.h);
    }
    const auto& screen = kScreens[size % 4];
    wndReadSettings(&s, screen.w, screen.h);
    int flags = wndSettleFlags(iniGetInt(kFile, "main", "FlagScreen"), grScreenFlagsFor(320, 240, screen.w, screen.h));
    iniSetInt(kFile, "main", "FlagScreen", flags);
    iniSetInt(kFile, "main", "x", s.x);
    iniSetInt(kFile, "main", "y", s.y);
    iniSetInt(kFile, "main", "xs", s.xs);
    iniSetInt(kFile, "main", "ys", s.ys);
    iniFree();

    WndSettings again;
    wndReadSettings(&again, screen.w, screen.h);
    FUZZ_CHECK(std::strcmp(s.name, again.name) == 0);
    FUZZ_CHECK(s.x == again.x && s.y == again.y && s.xs == again.xs && s.ys == again.ys);
    FUZZ_CHECK(iniGetInt(kFile, "main", "FlagScreen") == flags);
    iniFree();
    return 0;
}
