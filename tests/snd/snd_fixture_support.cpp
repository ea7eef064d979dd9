/*
 * Builds the sound tests' fixture: a fake dibDevice whose callbacks count opens and closes and
 * append every queued sample under one mutex, with FakeDevice::done calling the done callback
 * saved at open, as the host's audio thread would. SndTest::SetUp resets that shared state,
 * installs the fake device, activates the mixer and sets every type volume to full. TearDown shuts
 * the sound library and mixer down before restoring the host's device, so their close reaches the
 * fake. The file helpers write under the temporary program directory, and makeWav builds a PCM WAV
 * image in memory.
 */
#include "res/file.h"
#include "snd/snd_fixture.h"
#include "core/log.h"
#include "host/host.h"
#include "res/ini.h"
#include "snd/dib.h"
#include "snd/snd.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace {
// One lock guards the saved callback and all FakeDevice statics, because done() can run on a
// second thread while the game queues or closes.
std::mutex fakeLock;
void (*fakeDone)(void*);
void* fakeUser;

bool fakeOpen(int, int, int, void (*done)(void*), void* user) {
    std::lock_guard<std::mutex> g(fakeLock);
    FakeDevice::opens++;
    if (!FakeDevice::openOk) return false;
    // A refused open is still counted but stores no callback.
    fakeDone = done, fakeUser = user;
    return true;
}
void fakeQueue(const int16_t* s, int n) {
    std::lock_guard<std::mutex> g(fakeLock);
    FakeDevice::queued.insert(FakeDevice::queued.end(), s, s + n);
}
void fakeClose() {
    std::lock_guard<std::mutex> g(fakeLock);
    FakeDevice::closes++;
    // Clearing the callback turns later done() calls into no-ops, so a thread still calling back
    // after close does nothing.
    fakeDone = nullptr;
}
bool fakeHeard() { return !FakeDevice::deaf; }
const dibDevice fake = {fakeOpen, fakeQueue, fakeClose, fakeHeard};

// Creates each parent folder but not the last component: for "r/data/snd/x.wav" it makes "r",
// "r/data" and "r/data/snd"; failures such as an existing folder are ignored.
void makeDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}
}  // namespace

bool FakeDevice::openOk = true;
bool FakeDevice::deaf = false;
int FakeDevice::opens, FakeDevice::closes;
std::vector<int16_t> FakeDevice::queued;

void FakeDevice::done() {
    void (*f)(void*);
    void* u;
    {
        std::lock_guard<std::mutex> g(fakeLock);
        // The callback is copied under the lock and called outside it, because the callback queues
        // through fakeQueue, which takes the same non-recursive mutex.
        f = fakeDone, u = fakeUser;
    }
    if (f) f(u);
}

int FakeDevice::buffers() {
    std::lock_guard<std::mutex> g(fakeLock);
    // Whole buffers only: a partial buffer at the end is dropped by the integer division.
    return (int)(queued.size() / DIB_BUFFER_SAMPLES);
}

std::vector<int16_t> FakeDevice::lastBuffer() {
    std::lock_guard<std::mutex> g(fakeLock);
    if (queued.size() < DIB_BUFFER_SAMPLES) return {};
    return std::vector<int16_t>(queued.end() - DIB_BUFFER_SAMPLES, queued.end());
}

void SndTest::SetUp() {
    dir.reset(new TmpProgramDir);
    root = dir->root;
    // The fake's state is reset before it is installed, so the open that follows starts from zero
    // counters.
    FakeDevice::openOk = true;
    FakeDevice::deaf = false;
    FakeDevice::opens = FakeDevice::closes = 0;
    FakeDevice::queued.clear();
    dibSetDevice(&fake);
    dibSetActive(1);
    for (int t = 0; t < SND_TYPES; ++t) sndSetVolume(1.0f, t);
}

void SndTest::TearDown() {
    sndDone();
    dibDone();
    dibSetDevice(nullptr);
    dir.reset();
}

void SndTest::writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = root + "/" + name;
    makeDirs(path);
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void SndTest::writeText(const std::string& name, const std::string& text) {
    writeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string SndTest::log() {
    errClose();
    std::ifstream f(root + "/gerr.log", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    size_t nl = s.find('\n');
    // The first line is the banner; a log without any newline yields an empty string.
    return nl == std::string::npos ? "" : s.substr(nl + 1);
}

std::vector<uint8_t> makeWav(const std::vector<uint8_t>& samples, uint32_t rate, int format, int channels, int bits) {
    std::vector<uint8_t> w;
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back((uint8_t)t[i]); };
    auto u16 = [&](uint32_t v) { w.push_back((uint8_t)v), w.push_back((uint8_t)(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    int block = channels * bits / 8;
    // The RIFF size is the file length minus 8: 36 header bytes plus the data, so 100 samples give
    // 136 in a 144-byte file.
    tag("RIFF"), u32(36 + (uint32_t)samples.size()), tag("WAVE"), tag("fmt ");
    // With the defaults one block is 1 byte, so the byte rate is 22050 * 1 = 22050.
    u32(16), u16(format), u16(channels), u32(rate), u32(rate * block), u16(block), u16(bits);
    tag("data"), u32((uint32_t)samples.size());
    w.insert(w.end(), samples.begin(), samples.end());
    return w;
}

std::vector<uint8_t> fixture(const char* name) {
    std::ifstream f(std::string(CANOPY_SOURCE_DIR) + "/tests/snd/fixtures/" + name, std::ios::binary);
    // A missing fixture yields an empty vector, since the failed stream gives an empty range.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
