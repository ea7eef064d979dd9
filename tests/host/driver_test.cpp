// The host's replay driver: what a driver queues takes the way of a script's
// lines, after the script's own events of the step, and a failing driver ends
// the replay with an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/host.h"
#include "host_messages.h"

namespace {

// seen holds each non-timer message with the step it arrived in; driven holds each step the hook
// was called with.
std::vector<Msg> seen;
std::vector<long> driven;

// Timer messages are skipped so that only input and window messages are compared. DESTROY calls
// hostQuit, which lets hostRun return.
int recordProc(int msg, intptr_t a, intptr_t b) {
    if (msg == HOST_MSG_TIMER) return 0;
    seen.push_back({hostStepCount(), msg, a, b});
    if (msg == HOST_MSG_DESTROY) hostQuit();
    return 0;
}

// At step 2 the driver queues a left tap, Enter and 'a'; at step 4 a tap whose third argument 2
// shows up as a right button. Returning false from step 6 onward fails the run.
bool driver(long step) {
    driven.push_back(step);
    if (step == 2) {
        hostReplayTap(10, 20, 1);
        hostReplayKey(VK_RETURN);
        hostReplayChar('a');
    } else if (step == 4) {
        hostReplayTap(0, 0, 2);
    }
    return step < 6;
}

// Packs x into the low 16 bits and y into the high 16, sign-extended through int32. For example,
// pt(20, 40) = 40 << 16 | 20 = 2621460.
intptr_t pt(int x, int y) { return (intptr_t)(int32_t)(((uint32_t)(uint16_t)y << 16) | (uint16_t)x); }
}  // namespace

// At step 2 the script's escape comes before the driver's events, and each release follows one
// step later. When the hook returns false at step 6, the run closes with CLOSE and DESTROY at that
// step, and hostRun returns 1.
TEST(ReplayDriver, QueuesInputLikeAScriptAndCanFailTheRun) {
    char tmpl[] = "/tmp/canopy-driver-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl, script = dir + "/script.txt";
    FILE* f = std::fopen(script.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("2 key escape\n", f);
    std::fclose(f);
    hostOptions o;
    o.headless = true;
    o.script = script.c_str();
    o.steps = 50;
    hostSetOptions(o);
    seen.clear();
    driven.clear();
    hostSetStepHook(driver);
    hostWindowCreate("test", "test", 0, 0, o.screenW, o.screenH, true);
    int rc = hostRun(recordProc);
    // The hook and options are reset so later tests do not inherit this driver or script.
    hostSetStepHook(nullptr);
    hostSetOptions(hostOptions());
    std::string cmd = "rm -rf '" + dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);

    EXPECT_EQ(rc, 1);  // the driver gave up at step 6
    EXPECT_EQ(hostStepCount(), 6);
    EXPECT_EQ(driven, (std::vector<long>{0, 1, 2, 3, 4, 5, 6}));
    // The default device screen doubles the 320 x 240 picture.
    const intptr_t up = (intptr_t)0xC0000001u;
    // The tap at 10, 20 arrives doubled as 20, 40. Key-ups carry the value up, with the top two
    // bits set and a low count of 1.
    std::vector<Msg> want = {
        {2, HOST_MSG_KEYDOWN, VK_ESCAPE, 1}, {2, HOST_MSG_CHAR, VK_ESCAPE, 1},
        {2, HOST_MSG_LBUTTONDOWN, 1, pt(20, 40)}, {2, HOST_MSG_KEYDOWN, VK_RETURN, 1},
        {2, HOST_MSG_CHAR, VK_RETURN, 1}, {2, HOST_MSG_CHAR, 'a', 1},
        {3, HOST_MSG_KEYUP, VK_ESCAPE, up}, {3, HOST_MSG_LBUTTONUP, 0, pt(20, 40)},
        {3, HOST_MSG_KEYUP, VK_RETURN, up},
        {4, HOST_MSG_RBUTTONDOWN, 2, pt(0, 0)}, {5, HOST_MSG_RBUTTONUP, 0, pt(0, 0)},
        {6, HOST_MSG_CLOSE, 0, 0}, {6, HOST_MSG_DESTROY, 0, 0},
    };
    EXPECT_EQ(seen, want);
}

TEST(ReplayDriver, ResidentMemoryIsReadable) {
    size_t before = hostResidentBytes();
    EXPECT_GT(before, 1u << 20);
    // Filling all 64 MiB with 1 touches every page, so the resident size must rise by well over 32
    // MiB.
    std::vector<char> block(64u << 20, 1);  // touched: resident
    EXPECT_GT(hostResidentBytes(), before + (32u << 20));
    EXPECT_EQ(block[12345], 1);
}
