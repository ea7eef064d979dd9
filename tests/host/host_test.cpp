#include <gtest/gtest.h>
#include "common/tmp_dir.h"
#include <SDL.h>
#include <atomic>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "host/host.h"
#include "host_messages.h"
#include "host/host_internal.h"
#include "host/script.h"

namespace {

std::vector<Msg> seen;
std::vector<uint32_t> tickTimes;
int quitAtTimer = -1;

int recordProc(int msg, intptr_t a, intptr_t b) {
    if (msg == HOST_MSG_TIMER) {
        tickTimes.push_back(hostTicks());
        if (quitAtTimer >= 0 && hostStepCount() == quitAtTimer) hostPostMessage(HOST_MSG_CLOSE, 0, 0);
        return 0;
    }
    seen.push_back({hostStepCount(), msg, a, b});
    if (msg == HOST_MSG_DESTROY) hostQuit();
    return 0;
}

std::vector<std::string> shots;
bool shotHook(const char* arg) {
    shots.push_back(std::string(arg) + "@" + std::to_string(hostStepCount()));
    return std::string(arg) != "fail.png";
}

intptr_t pt(int x, int y) { return (intptr_t)(int32_t)(((uint32_t)(uint16_t)y << 16) | (uint16_t)x); }

class Headless : public ::testing::Test {
protected:
    TmpDir folder{"host"};
    std::string dir = folder.root, scriptPath;
    hostOptions o;
    void SetUp() override {
        scriptPath = dir + "/script.txt";
        o.root = nullptr;
        o.headless = true;
        seen.clear();
        tickTimes.clear();
        shots.clear();
        quitAtTimer = -1;
    }
    void TearDown() override {
        hostSetScriptHook("shot", nullptr);
        hostSetOptions(hostOptions());
    }
    int run(const std::string& script) {
        FILE* f = std::fopen(scriptPath.c_str(), "wb");
        std::fputs(script.c_str(), f);
        std::fclose(f);
        o.script = scriptPath.c_str();
        hostSetOptions(o);
        hostWindowCreate("test", "test", 0, 0, o.screenW, o.screenH, true);
        return hostRun(recordProc);
    }
};
}  // namespace

TEST(Script, ParsesLinesAndRefusesMistakes) {
    std::vector<hostScriptLine> lines;
    std::string err;
    ASSERT_TRUE(hostScriptParse("# a comment\n\n 5 tap 10 -3\n2 key ESCAPE\n2 key escape\n 7 type hello world \n9 quit\n3 key 65\n",
                                {}, &lines, &err) == false);
    EXPECT_EQ(err, "line 4: unknown key 'ESCAPE'");

    lines.clear();
    ASSERT_TRUE(hostScriptParse("5 tap 10 -3\n2 key escape\n7 type hello world \n9 quit\n3 key 65\n2 shot a.png\n",
                                {"shot"}, &lines, &err)) << err;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].command, "key");  // sorted by step, file order kept within a step
    EXPECT_EQ(lines[0].key, VK_ESCAPE);
    EXPECT_EQ(lines[1].command, "shot");
    EXPECT_EQ(lines[1].arg, "a.png");
    EXPECT_EQ(lines[2].key, 65);
    EXPECT_EQ(lines[3].x, 10);
    EXPECT_EQ(lines[3].y, -3);
    EXPECT_EQ(lines[4].arg, "hello world");

    struct Bad { std::string text, error; } bad[] = {
        {"x tap 1 2", "line 1: 'x' is not a step number"},
        {"-1 quit", "line 1: '-1' is not a step number"},
        {"1", "line 1: a command is missing after the step"},
        {"1 tap 1", "line 1: tap takes two whole numbers X Y"},
        {"1 move 1 2 3", "line 1: move takes two whole numbers X Y"},
        {"1 rtap 1 99999", "line 1: rtap point out of range"},
        {"1 drag 1 2 3", "line 1: drag takes four whole numbers X1 Y1 X2 Y2"},
        {"1 drag 1 2 3 4 5", "line 1: drag takes four whole numbers X1 Y1 X2 Y2"},
        {"1 drag 1 2 3 -40000", "line 1: drag point out of range"},
        {"1 key 300", "line 1: unknown key '300'"},
        {"1 type", "line 1: type needs some text"},
        {"1 quit now", "line 1: quit takes no argument"},
        {"\n1 shot a.png", "line 2: 'shot' is not available: nothing in this build registered it"},
        {"1 dump", "line 1: 'dump' is not available: nothing in this build registered it"},
        {"1 jump", "line 1: unknown command 'jump'"},
        // Numbers too large for a step are refused, not saturated or overflowed.
        {"99999999999999999999 quit", "line 1: '99999999999999999999' is not a step number"},
        {"9223372036854775807 type ab", "line 1: step '9223372036854775807' is after the last step, 1073741824"},
        {"+5 quit", "line 1: '+5' is not a step number"},
        // A recorded game's first line: only this version; "+N" steps only in one.
        {"canopy-recording 9\n1 quit", "line 1: a recorded game of version '9'; this game plays version 1"},
        {"canopy-recording 1\n1 quit\n+1073741824 quit", "line 3: step '+1073741824' is after the last step, 1073741824"},
        // Over-long lines and tokens: refused at the bound, quoted cut.
        {"1 type " + std::string(5000, 'a'), "line 1: longer than 4096 characters"},
        {"1 key " + std::string(4000, 'k'), "line 1: unknown key '" + std::string(77, 'k') + "...'"},
    };
    for (const Bad& b : bad) {
        lines.clear();
        err.clear();
        EXPECT_FALSE(hostScriptParse(b.text, {}, &lines, &err)) << b.text;
        EXPECT_EQ(err, b.error);
    }
    // In a recorded game a step "+N" counts from the line before.
    lines.clear();
    ASSERT_TRUE(hostScriptParse("canopy-recording 1\n5 quit\n+3 quit\n+0 quit\n", {}, &lines, &err)) << err;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].step, 8);
    EXPECT_EQ(lines[2].step, 8);
    // The run's own last step bounds the script, and so does the count of
    // events whatever the steps (a type line is one event per character).
    lines.clear();
    EXPECT_TRUE(hostScriptParse("10 quit\n", {}, &lines, &err, 10)) << err;
    EXPECT_FALSE(hostScriptParse("11 quit\n", {}, &lines, &err, 10));
    EXPECT_EQ(err, "line 1: step '11' is after the last step, 10");
    std::string flood;
    for (int i = 0; i < 63; ++i) flood += "1 type " + std::string(4000, 'a') + "\n";
    lines.clear();
    EXPECT_FALSE(hostScriptParse(flood, {}, &lines, &err));
    EXPECT_EQ(err, "line 63: more than 250000 input events in one script");
    EXPECT_EQ(hostScriptKey("home"), VK_HOME);
    EXPECT_EQ(hostScriptKey("backspace"), VK_BACK);
    EXPECT_EQ(hostScriptKey("0"), 0);
}

TEST_F(Headless, ScriptEventsTakeTheMessagePath) {
    hostSetScriptHook("shot", shotHook);
    int rc = run("2 tap 10 20\n"
                 "2 move 5 6\n"
                 "4 rtap 0 0\n"
                 "5 key enter\n"
                 "6 type ab\n"
                 "6 shot x.png\n"
                 "9 quit\n");
    EXPECT_EQ(rc, 0);
    // The default device screen doubles the 320 x 240 picture.
    std::vector<Msg> want = {
        {2, HOST_MSG_LBUTTONDOWN, 1, pt(20, 40)}, {2, HOST_MSG_MOUSEMOVE, 0, pt(10, 12)},
        {3, HOST_MSG_LBUTTONUP, 0, pt(20, 40)},
        {4, HOST_MSG_RBUTTONDOWN, 2, pt(0, 0)}, {5, HOST_MSG_RBUTTONUP, 0, pt(0, 0)},
        {5, HOST_MSG_KEYDOWN, VK_RETURN, 1}, {5, HOST_MSG_CHAR, VK_RETURN, 1},
        {6, HOST_MSG_KEYUP, VK_RETURN, (intptr_t)0xC0000001u}, {6, HOST_MSG_CHAR, 'a', 1},
        {7, HOST_MSG_CHAR, 'b', 1},
        {9, HOST_MSG_CLOSE, 0, 0}, {9, HOST_MSG_DESTROY, 0, 0},
    };
    EXPECT_EQ(seen, want);
    EXPECT_EQ(shots, std::vector<std::string>{"x.png@6"});
    EXPECT_EQ(hostStepCount(), 9);
    // The virtual clock: exactly 25 ms per tick.
    ASSERT_EQ(tickTimes.size(), 9u);
    for (size_t i = 1; i < tickTimes.size(); ++i) EXPECT_EQ(tickTimes[i] - tickTimes[i - 1], 25u);
}

// A drag is a press, moves with the button held on the straight way to its
// end, and the release there: the way a mouse or finger delivers one.
TEST_F(Headless, DragIsPressHeldMovesAndRelease) {
    EXPECT_EQ(run("2 drag 10 20 40 50\n9 quit\n"), 0);
    std::vector<Msg> want = {
        {2, HOST_MSG_LBUTTONDOWN, 1, pt(20, 40)}, {3, HOST_MSG_MOUSEMOVE, 1, pt(40, 60)},
        {4, HOST_MSG_MOUSEMOVE, 1, pt(60, 80)},   {5, HOST_MSG_MOUSEMOVE, 1, pt(80, 100)},
        {6, HOST_MSG_LBUTTONUP, 0, pt(80, 100)},
        {9, HOST_MSG_CLOSE, 0, 0}, {9, HOST_MSG_DESTROY, 0, 0},
    };
    EXPECT_EQ(seen, want);
}

TEST_F(Headless, StepsLimitPostedCloseAndFailures) {
    o.steps = 40;
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(hostStepCount(), 40);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, HOST_MSG_CLOSE);
    EXPECT_EQ(seen[1].msg, HOST_MSG_DESTROY);

    seen.clear();
    o.steps = -1;
    quitAtTimer = 3;  // the game asks to close from its fourth tick
    EXPECT_EQ(run(""), 0);
    EXPECT_EQ(hostStepCount(), 4);
    EXPECT_EQ(seen.size(), 2u);

    hostSetScriptHook("shot", shotHook);
    EXPECT_EQ(run("1 shot fail.png\n50 quit\n"), 1);  // a failing command ends the replay
    EXPECT_EQ(hostStepCount(), 1);
    EXPECT_EQ(run("1 frob\n"), 1);                     // refused before the first tick
    EXPECT_EQ(hostStepCount(), 0);
    o.script = "/nonexistent/script";
    hostSetOptions(o);
    EXPECT_EQ(hostRun(recordProc), 1);
}

namespace {
int waveCalls;
std::vector<int16_t> pending;
void waveDone(void*) {
    waveCalls++;
    int16_t buf[256];
    for (int i = 0; i < 256; ++i) buf[i] = (int16_t)(waveCalls * 256 + i);
    hostWaveQueue(buf, 256);
}
int waveProc(int msg, intptr_t, intptr_t) {
    if (msg == HOST_MSG_DESTROY) hostQuit();
    return 0;
}
}  // namespace

TEST_F(Headless, VirtualWaveDeviceKeepsRealTimeAndRecords) {
    std::string wav = dir + "/out.wav";
    o.recordAudio = wav.c_str();
    o.steps = 1024;
    hostSetOptions(o);
    waveCalls = 0;
    ASSERT_FALSE(hostWaveOpen(44100, 1, 16, waveDone, nullptr));
    ASSERT_TRUE(hostWaveOpen(22050, 1, 16, waveDone, nullptr));
    hostWindowCreate("test", "test", 0, 0, 640, 480, true);
    EXPECT_EQ(hostRun(waveProc), 0);
    // 1024 ticks of 25 ms are 25.6 s: 564480 samples, 2205 buffers of 256.
    EXPECT_EQ(waveCalls, 2205);
    hostWaveClose();

    FILE* f = std::fopen(wav.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> b(44 + 2205 * 512 + 16);
    size_t n = std::fread(b.data(), 1, b.size(), f);
    std::fclose(f);
    ASSERT_EQ(n, 44u + 2205 * 512);
    auto u32 = [&](size_t at) { return (uint32_t)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24); };
    auto u16 = [&](size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 2205 * 512);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);       // PCM
    EXPECT_EQ(u16(22), 1);       // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 2205u * 512);
    EXPECT_EQ((int16_t)u16(44), 256);   // first sample of the first buffer
    EXPECT_EQ((int16_t)u16(44 + 2 * 300), 2 * 256 + 44);
}

TEST(Input, KeysAndTextTranslate) {
    struct Case { int sdl, vk; } cases[] = {
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN},
        {SDLK_BACKSPACE, VK_BACK}, {SDLK_DELETE, VK_DELETE}, {SDLK_HOME, VK_HOME}, {SDLK_END, VK_END},
        {SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'}, {SDLK_F1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(hostKeyFromSdl(c.sdl), c.vk) << c.sdl;

    // Typed text arrives in the game's Windows-1252: Latin-1 letters keep their
    // code, the euro sign and the oe ligature take theirs from 0x80-0x9F, and
    // what the set lacks (A-macron, a C1 control, a cut sequence) is dropped.
    char out[16];
    int n = hostCp1252FromUtf8("a\xc3\xa9\xe2\x82\xac" "\xc5\x93\xc4\x80\xc2\x85" "b\xc3", out, sizeof out);
    EXPECT_EQ(std::string(out, (size_t)n), "a\xe9\x80\x9c" "b");
    EXPECT_EQ(hostCp1252FromUtf8("abc", out, 2), 2);
}

namespace {
std::atomic<int> sdlDone;
std::atomic<bool> onOtherThread;
std::thread::id mainThread;
void sdlWaveDone(void*) {
    if (std::this_thread::get_id() != mainThread) onOtherThread = true;
    if (++sdlDone < 8) {
        int16_t buf[256] = {};
        hostWaveQueue(buf, 256);  // refill from the callback, as the mixer does
    }
}
}  // namespace

// The real device, on SDL's silent driver: each queued buffer that finishes
// playing calls back on the audio thread.
TEST(Wave, SdlDeviceCallsBackOnItsThreadPerBuffer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    hostSetOptions(hostOptions());
    mainThread = std::this_thread::get_id();
    sdlDone = 0;
    onOtherThread = false;
    if (!hostWaveOpen(22050, 1, 16, sdlWaveDone, nullptr)) GTEST_SKIP() << "no SDL audio driver: " << SDL_GetError();
    int16_t buf[256] = {};
    hostWaveQueue(buf, 256);
    hostWaveQueue(buf, 256);
    for (int i = 0; i < 300 && sdlDone < 9; ++i) SDL_Delay(10);
    hostWaveClose();
    EXPECT_EQ(sdlDone.load(), 9);  // two queued, seven refills: nothing more once the queue ran dry
    EXPECT_TRUE(onOtherThread.load());
}

// A second start finds the first through its window name; replays never do.
TEST(Window, SecondInstanceFindsTheFirst) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The offscreen driver would load the system's EGL, which leaks at exit
    // and upsets the leak checker; the test has no use for it.
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
    hostOptions o;
    o.scale = 1;
    hostSetOptions(o);
    if (!hostWindowCreate("cls", "Instance test", 0, 0, 640, 480, true)) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    EXPECT_TRUE(hostWindowFind("cls", "Instance test"));
    EXPECT_FALSE(hostWindowFind("cls", "Another name"));
    hostWindowRaiseOther("cls", "Instance test");
    int x, y, w, h;
    hostWindowGetRect(&x, &y, &w, &h);
    EXPECT_EQ(w, 640);
    const uint16_t px[1] = {0xF800};
    const int32_t at[1] = {0};
    hostPresent(hostPicture{px, at, at, 1, 1});
    hostPresentForget();
    hostPumpEvents(1);  // answers the knock
    hostWindowDestroy();
    EXPECT_FALSE(hostWindowFind("cls", "Instance test"));
    o.headless = true;
    hostSetOptions(o);
    EXPECT_FALSE(hostWindowFind("cls", "Instance test"));
    hostSetOptions(hostOptions());
}
