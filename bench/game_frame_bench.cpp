// One full frame of a busy level, through the root window, with the real
// program started in this process on the generated data: all 64 leaves with
// bonus overlays, every one of the 48 emitters running, all ten score popups,
// the hero talking, freeze snow and fire leaves with burning leaves under
// them. Update and Draw of the root are timed apart, in each control scheme,
// beside a memcpy of one back buffer (the reference the ratios are read
// against).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/clock.h"
#include "core/math.h"
#include "app/startup.h"
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "game/leaf.h"
#include "gr/gr.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "ui/root.h"
#include "ui/switch.h"

namespace {

std::string exeDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string s(buf);
    return s.substr(0, s.rfind('/'));
}

// The program, started once for the whole run in a scratch program directory
// whose data links to the generated data beside the benchmark.
struct Program {
    std::string dir;
    bool ok = false;
    Program() {
        char tmpl[] = "/tmp/canopy-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        std::string data = exeDir() + "/data";
        if (symlink(data.c_str(), (dir + "/data").c_str()) != 0) return;
        std::ofstream(dir + "/profiles.ini")
            << "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=1.0\nsound_volume=1.0\nballs=1\n";
        static std::string root;
        root = dir;
        hostOptions o;
        o.root = root.c_str();
        o.headless = true;
        hostSetOptions(o);
        mathInit();
        timeInit();
        grSetCurrentFlags(0);
        appInit();
        ok = appRootWnd() && gameBoard && gameBoard->levelBar && gameBoard->starImage;
        if (ok) appRootWnd()->KeepOnly(gameBoard);  // the loading page goes
    }
    ~Program() {
        appDone();
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", dir.c_str());
    }
};

Program& program() {
    static Program p;
    return p;
}

int g_scheme = -1;

// Fire leaves in row 2 of columns 1, 3, 5 and 7, each heating the leaf below.
const int kFireColumns[] = {1, 3, 5, 7};

// Everything short-lived is started again; the level itself stays.
void arm(GameWnd* b) {
    for (int i = 0; i < EMITTER_COUNT; ++i) {
        Emitter& e = b->emitters[i];
        if (e.active) continue;
        int cx = (i / 3) % 8, cy = (i / 3) / 2 % 8, kind = i % 8;
        grSprite* debris[3] = {b->explImage[kind][0], b->explImage[kind][1], b->explImage[kind][2]};
        e.start(b->rng, cx, cy, b->starImage, debris);
    }
    for (int i = 0; i < POPUP_COUNT; ++i)
        if (!b->popups.entries[i].shown) b->popups.add(20 + 25 * (i % 8), 30 + 20 * i, 100 * (i + 1));
    for (int i = 0; i < 4; ++i)
        if (Leaf* u = b->fireUnder[i]) u->heat = 150;
    Hero& h = heroGet();
    if (h.bubbleHidden || h.phase == 1) heroEvent(14, 30);
    h.bubbleTimer = 0;
    b->frozenSteps = 100000;
}

// A level of the given scheme set up busy, once per scheme.
GameWnd* busyLevel(int scheme) {
    Program& p = program();
    if (!p.ok) return nullptr;
    GameWnd* b = gameBoard;
    if (g_scheme == scheme) return b;
    g_scheme = scheme;
    ieRootWnd* root = appRootWnd();
    b->leafSet = 1;
    b->loadKindImages(1, false);
    b->mode = 2;
    b->scheme = scheme;
    b->level = 12;
    b->levelStartScore = 0;
    b->startLevel();
    // Drop-in, then the board at rest waiting for the player.
    for (int n = 0; n < 2000 && b->GameField::state != GS_WAIT; ++n) root->Update(25);
    for (int n = 0; n < 100; ++n) root->Update(25);
    if (b->GameField::state != GS_WAIT) return nullptr;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (!b->at(x, y)) return nullptr;

    // Bonus overlays on a diagonal.
    for (int i = 0; i < 8; ++i) {
        Leaf* l = b->at(i, (i * 3) % 8);
        int k = i % 5;
        l->bonus = k;
        l->bonusImage = b->bonusImage[k];
    }
    // Fire leaves over burning leaves; the timer for new ones never comes.
    if (b->params.fireSlots < 4) b->params.fireSlots = 4;
    for (int i = 0; i < 4; ++i) {
        Leaf* f = b->at(kFireColumns[i], 2);
        Leaf* u = b->at(kFireColumns[i], 3);
        f->bonus = BONUS_NONE;
        f->bonusImage = nullptr;
        f->makeFire(b->art.fire, b->art.fireAdd);
        b->fireLeaf[i] = f;
        b->fireUnder[i] = u;
        u->heat = 150;
        u->setState(LEAF_BURNING);
    }
    b->fireCount = 4;
    b->fireMark = 1 << 28;
    // Freeze with snow falling from the freeze bar.
    b->frozen = true;
    b->snowShown = true;
    if (b->freezeBar) {
        b->snow.originX = b->freezeBar->x + 3;
        b->snow.originY = b->freezeBar->y + b->freezeBar->ys - 10;
    }
    b->snow.startAll(b->rng);
    // The cursor on the middle of the field.
    b->setSelection(3, 3);
    // The hero talks.
    Hero& h = heroGet();
    h.gate = 0;
    heroSetVisible(1);
    arm(b);
    for (int n = 0; n < 8; ++n) root->Update(25);
    arm(b);
    return b;
}

// The reference: one back buffer's bytes copied.
void BM_memcpyBackBuffer(benchmark::State& st) {
    std::vector<uint8_t> src(320 * 240 * 2, 1), dst(320 * 240 * 2, 2);
    for (auto _ : st) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (int64_t)src.size());
}
BENCHMARK(BM_memcpyBackBuffer);

void BM_frameDraw(benchmark::State& st) {
    GameWnd* b = busyLevel((int)st.range(0));
    if (!b) {
        st.SkipWithError("the busy level could not be set up");
        return;
    }
    ieRootWnd* root = appRootWnd();
    arm(b);
    // CANOPY_BENCH_SHOT=DIR keeps a picture of each scheme's busy frame.
    if (const char* dir = std::getenv("CANOPY_BENCH_SHOT")) {
        root->Draw();
        grSaveShot((std::string(dir) + "/busy_scheme" + std::to_string(st.range(0)) + ".png").c_str());
    }
    for (auto _ : st) {
        root->Draw();
        benchmark::ClobberMemory();
    }
    int active = 0;
    for (const Emitter& e : b->emitters) active += e.active;
    st.counters["emitters"] = active;
}
BENCHMARK(BM_frameDraw)->ArgName("scheme")->Arg(0)->Arg(1);

void BM_frameUpdate(benchmark::State& st) {
    GameWnd* b = busyLevel((int)st.range(0));
    if (!b) {
        st.SkipWithError("the busy level could not be set up");
        return;
    }
    ieRootWnd* root = appRootWnd();
    long n = 0, active = 0;
    for (auto _ : st) {
        // Effects die out in a few steps: they are started again every
        // eighth step, off the clock.
        if ((n++ & 7) == 0) {
            st.PauseTiming();
            for (const Emitter& e : b->emitters) active += e.active;
            arm(b);
            st.ResumeTiming();
        }
        root->Update(25);
    }
    // Still running when they were started again: what the step just had.
    st.counters["emitters"] = n ? (double)active / (double)((n + 7) / 8) : 0;
    st.counters["state"] = b->GameField::state;
}
BENCHMARK(BM_frameUpdate)->ArgName("scheme")->Arg(0)->Arg(1);

}  // namespace
