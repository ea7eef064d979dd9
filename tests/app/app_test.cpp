#include <gtest/gtest.h>
#include <cstring>
#include "common/pixel_sprite.h"
#include "common/tmp_dir.h"
#include <vector>
#include "screens/screens.h"
#include "app/app.h"
#include "host/clock.h"
#include "core/math.h"
#include "host/host.h"
#include "ui/wnd.h"
#include "gr/blit.h"
#include "gr/sprite.h"

namespace {
// A root that records what the frame loop asks of it.
struct RecordingRoot : ieWnd {
    ieWnd screen;
    std::vector<int> updates;
    int draws = 0;
    std::vector<std::vector<int>> events;  // {kind, a, b}
    RecordingRoot() { children[0] = &screen; }
    ~RecordingRoot() override { children[0] = nullptr; }
    int Update(int ms) override { updates.push_back(ms); return 0; }
    int Draw() override { draws++; return 0; }
    int KeyDown(int k, int d) override { events.push_back({256, k, d}); return 0; }
    int KeyUp(int k, int d) override { events.push_back({257, k, d}); return 0; }
    int Char(int c, int d) override { events.push_back({258, c, d}); return 0; }
    int Stylus(int f, int32_t p) override { events.push_back({512, f, p}); return 0; }
};

int presents;
void countPresent() { presents++; }

class Frame : public ::testing::Test {
protected:
    RecordingRoot root;
    void SetUp() override {
        hostOptions o;
        o.headless = true;  // the virtual clock moves only when we say so
        hostSetOptions(o);
        appSetRoot(&root);
        appSetPresent(countPresent);
        appSetDrawPolicy(APP_DRAW_EVERY_FRAME);  // headless would draw nothing
        presents = 0;
        timeInit();
        appResetSteps();
    }
    void TearDown() override {
        appSetDrawPolicy(APP_DRAW_WHEN_SEEN);
        appSetRoot(nullptr);
        appSetPresent(nullptr);
        hostSetOptions(hostOptions());
    }
    // Elapses ms, runs one frame, and returns the update steps it ran.
    size_t tick(uint32_t ms, int* quit = nullptr) {
        hostClockAdvance(ms);
        size_t before = root.updates.size();
        int q = appFrame();
        if (quit) *quit = q;
        for (size_t i = before; i < root.updates.size(); ++i) EXPECT_EQ(root.updates[i], 25);
        return root.updates.size() - before;
    }
};
}  // namespace

// One test, since the step accumulator carries over from frame to frame.
TEST_F(Frame, FixedStepsFromElapsedTime) {
    EXPECT_EQ(tick(0), 1u);  // exactly zero left runs a step: the accumulator starts at 0
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tick(25), 1u) << i;
    EXPECT_EQ(tick(2000), 12u);  // cut to 300 ms; -25 + 300 leaves 12 steps
    int drawsBefore = root.draws, presentsBefore = presents;
    EXPECT_EQ(tick(0), 0u);      // at -25: no step, but a frame is still drawn
    EXPECT_EQ(root.draws, drawsBefore + 1);
    EXPECT_EQ(presents, presentsBefore + 1);
    EXPECT_EQ(tick(10), 0u);
    EXPECT_EQ(tick(15), 1u);     // back to exactly 0.0
    EXPECT_EQ(tick(60), 2u);     // -25 + 60 = 35: two steps, 10 ms carried
    EXPECT_EQ(tick(15), 1u);

    // Loading progress: its frames consume the clock too, with the elapsed time rounded.
    hostClockAdvance(40);
    appProgress(0.5f);
    EXPECT_EQ(root.updates.back(), 40);
    EXPECT_FLOAT_EQ(screenLoadProgress, 0.5f);
    appProgress(0.7f);
    EXPECT_EQ(root.updates.back(), 0);
    EXPECT_EQ(screenLoadProgress, 1.0f);
    EXPECT_EQ(tick(0), 0u);      // sees only the time since the progress frame

    // No children left: quit, without drawing.
    root.children[0] = nullptr;
    int quit = 0;
    drawsBefore = root.draws;
    presentsBefore = presents;
    tick(25, &quit);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(root.draws, drawsBefore);
    EXPECT_EQ(presents, presentsBefore);
    root.children[0] = &root.screen;
}

TEST_F(Frame, EventsReachTheRootByKind) {
    appEvent(256, 13, 1);
    appEvent(257, 37, 2);
    appEvent(258, 'a', 3);
    appEvent(512, 1, (20 << 16) | 10);
    appEvent(6, 1, 0);    // activation
    appEvent(522, 120, 0);  // wheel
    appEvent(275, 0, 0);
    std::vector<std::vector<int>> want = {{256, 13, 1}, {257, 37, 2}, {258, 'a', 3}, {512, 1, (20 << 16) | 10}};
    EXPECT_EQ(root.events, want);
    appSetRoot(nullptr);
    appEvent(256, 13, 1);  // nothing to deliver to
    EXPECT_EQ(root.events.size(), 4u);
}

TEST_F(Frame, ClockCountsFromInit) {
    hostClockAdvance(1234);
    EXPECT_FLOAT_EQ(timeGetMs(), 1234.0f);
    EXPECT_FLOAT_EQ(timeGetDelta(), 1234.0f);
    hostClockAdvance(5);
    EXPECT_FLOAT_EQ(timeGetDelta(), 5.0f);
    EXPECT_FLOAT_EQ(timeGetMs(), 1239.0f);
}

TEST(MathTables, KnownEntries) {
    mathInit();
    EXPECT_EQ(sinTable[0], 0);
    EXPECT_EQ(sinTable[1], 25);
    EXPECT_EQ(sinTable[128], 2896);
    EXPECT_EQ(sinTable[256], 4096);
    EXPECT_EQ(sinTable[512], 0);
    EXPECT_EQ(sinTable[768], -4096);
    EXPECT_EQ(cosTable[0], 4096);
    EXPECT_EQ(cosTable[1], 4095);
    for (int j = 0; j < 1024; ++j) {
        ASSERT_LE(std::abs(sinTable[j]), 4096);
        ASSERT_LE(std::abs(cosTable[j]), 4096);
    }
}

namespace {
RecordingRoot* loopRoot;
std::vector<size_t> stepsPerTick;
int frameProc(int msg, intptr_t, intptr_t) {
    if (msg == HOST_MSG_TIMER) {
        size_t before = loopRoot->updates.size();
        if (appFrame()) hostPostMessage(HOST_MSG_CLOSE, 0, 0);
        stepsPerTick.push_back(loopRoot->updates.size() - before);
    }
    if (msg == HOST_MSG_DESTROY) hostQuit();
    return 0;
}
}  // namespace

// Headless, every tick runs exactly one update step, so script steps and game
// steps keep in line. (The first tick runs one from a fresh start; here the
// accumulator may carry a remainder from the tests above.)
TEST(HeadlessLoop, OneUpdateStepPerTick) {
    hostOptions o;
    o.headless = true;
    o.steps = 200;
    hostSetOptions(o);
    RecordingRoot root;
    loopRoot = &root;
    appSetRoot(&root);
    timeInit();
    hostWindowCreate("t", "t", 0, 0, 640, 480, true);
    EXPECT_EQ(hostRun(frameProc), 0);
    ASSERT_EQ(stepsPerTick.size(), 200u);
    EXPECT_LE(stepsPerTick[0], 1u);
    for (size_t i = 1; i < stepsPerTick.size(); ++i) ASSERT_EQ(stepsPerTick[i], 1u) << "tick " << i;
    EXPECT_EQ(root.draws, 0) << "nothing looks at the picture";
    appSetRoot(nullptr);
    hostSetOptions(hostOptions());
}

// Headless, a frame is drawn only for a script command that looks at the
// picture: the frame of the tick just before it, which is the one it sees;
// other commands and the steps between draw nothing.
namespace {
std::vector<int> drawsWhenLooked;
bool lookHook(const char*) {
    drawsWhenLooked.push_back(loopRoot->draws);
    return true;
}
bool otherHook(const char*) { return true; }
}  // namespace

TEST(HeadlessLoop, FramesAreDrawnOnlyForWhatLooksAtThePicture) {
    TmpDir dir("look");
    dir.put("script.txt", "5 other a\n50 look a\n50 other a\n51 look a\n120 look a\n150 other a\n");
    std::string script = dir.path("script.txt");
    hostSetScriptHook("look", lookHook, true);
    hostSetScriptHook("other", otherHook);
    hostOptions o;
    o.headless = true;
    o.steps = 200;
    o.script = script.c_str();
    hostSetOptions(o);
    RecordingRoot root;
    loopRoot = &root;
    appSetRoot(&root);
    timeInit();
    drawsWhenLooked.clear();
    EXPECT_EQ(hostRun(frameProc), 0);
    // Ticks 49 and 50 before the looks at 50 and 51, tick 119 before 120.
    EXPECT_EQ(drawsWhenLooked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root.draws, 3);
    hostSetScriptHook("look", nullptr);
    hostSetScriptHook("other", nullptr);
    appSetRoot(nullptr);
    hostSetOptions(hostOptions());
}

// In a window, a frame that would look as the last one did is neither drawn
// nor presented (the window keeps the picture); a changed one is both.
namespace {
struct PaintingRoot : RecordingRoot {
    uint32_t colour = 0xFFFF0000u;
    int Draw() override {
        draws++;
        grFillRect(0, 0, 4, 4, colour);
        return 0;
    }
};
}  // namespace

TEST(WindowFrames, AnUnchangedFrameIsNeitherDrawnNorPresented) {
    hostOptions o;
    o.headless = false;
    hostSetOptions(o);
    std::vector<uint16_t> px(16, 0);
    grSprite target{};
    testPixelSprite(target, px, 4, 4);
    grSetTarget(&target);
    PaintingRoot root;
    appSetRoot(&root);
    appSetPresent(countPresent);
    presents = 0;
    for (int i = 0; i < 3; ++i) appFrame();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(px[5], grRGB565(0xFFFF0000u));
    px[5] = 0;  // shows whether the next frame paints
    appFrame();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(px[5], 0);
    root.colour = 0xFF0000FFu;
    appFrame();
    EXPECT_EQ(presents, 2);
    EXPECT_EQ(px[5], grRGB565(0xFF0000FFu));
    EXPECT_EQ(root.updates.empty(), false) << "the steps run whether or not a frame is drawn";
    grSetTarget(nullptr);
    appSetRoot(nullptr);
    appSetPresent(nullptr);
    hostSetOptions(hostOptions());
}
