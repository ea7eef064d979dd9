// The generated sounds played through the game's own sound library and mixer,
// into a stand-in wave device that records what it is given: every entry gets
// a channel, every effect is heard, the music streams across its loop point
// without a jump, and a busy moment of the game does not clip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "res/file.h"
#include "core/log.h"
#include "host/host.h"
#include "res/ini.h"
#include "common/tmp_root.h"
#include "sfx_support.h"
#include "snd/dib.h"
#include "snd/snd.h"

namespace fs = std::filesystem;

namespace {

void (*deviceDone)(void*);
void* deviceUser;
std::vector<int16_t> played;

bool deviceOpen(int, int, int, void (*done)(void*), void* user) {
    deviceDone = done, deviceUser = user;
    return true;
}
void deviceQueue(const int16_t* s, int n) { played.insert(played.end(), s, s + n); }
void deviceClose() { deviceDone = nullptr; }
const dibDevice recorder = {deviceOpen, deviceQueue, deviceClose};

// Plays n output buffers, as the host's audio thread would.
void run(int buffers) {
    for (int i = 0; i < buffers && deviceDone; i++) deviceDone(deviceUser);
}


// The program directory of the test: a fresh folder whose data/ is the build's
// generated data, so the log the library writes stays out of the build tree.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.reset(new TmpProgramDir);
        root = dir->root;
        fs::create_directory_symlink(CANOPY_TEST_DATA_DIR, root + "/data");
        played.clear();
        dibSetDevice(&recorder);
        dibSetActive(1);
        for (int t = 0; t < SND_TYPES; t++) sndSetVolume(1.0f, t);
        ASSERT_EQ(sndInit(), 1);
        played.clear();  // the silent buffers the device was primed with
        ASSERT_GT(sndLoadLib("data/snd/sound.ini"), 38);
    }
    void TearDown() override {
        sndDone();
        dibDone();
        dibSetDevice(nullptr);
        dir.reset();
    }
    std::string log() {
        errClose();
        std::string s = sfxtest::readFile(root + "/gerr.log");
        size_t nl = s.find('\n');  // the banner line
        return nl == std::string::npos ? "" : s.substr(nl + 1);
    }
    std::unique_ptr<TmpProgramDir> dir;
    std::string root;
};

}  // namespace

TEST_F(LibraryTest, EveryEntryLoadsIntoAChannel) {
    int samples = 0;
    for (const char* name : sfxtest::kPlayed) ASSERT_NE(sndFind(name), nullptr) << name;
    std::vector<sfxtest::IniSection> ini =
        sfxtest::parseIni(sfxtest::readFile(std::string(CANOPY_TEST_DATA_DIR) + "/snd/sound.ini"));
    for (const sfxtest::IniSection& s : ini) {
        sndEntry* e = sndFind(s.name.c_str());
        if (s.name == "main") {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr) << s.name;
        if (sndSample* p = dynamic_cast<sndSample*>(e)) {
            EXPECT_GE(p->channel, 0) << s.name;
            EXPECT_GT(p->maxVolume, 0.5f) << s.name;
            EXPECT_EQ(p->stream, nullptr) << s.name << ": effects are decoded whole, not streamed";
            samples++;
        } else {
            sndGroup* g = dynamic_cast<sndGroup*>(e);
            ASSERT_NE(g, nullptr) << s.name;
            EXPECT_GE(g->count(), 2) << s.name;
        }
    }
    EXPECT_GE(samples, 38);
    // One entry per section: no member was loaded twice by its group.
    EXPECT_EQ(sndCount(), (int)ini.size() - 1);
    EXPECT_EQ(log(), "") << "no \"Error sound format\" or any other complaint";
}

TEST_F(LibraryTest, EveryEffectIsHeardAndNoneClipsAlone) {
    for (const char* name : sfxtest::kPlayed) {
        played.clear();
        sndEntry* e = sndPlay(name);
        ASSERT_NE(e, nullptr) << name;
        int buffers = 0;
        do run(1);
        while (IsPlay(e) && ++buffers < 600);
        ASSERT_LT(buffers, 600) << name << " does not end";
        int peak = 0;
        for (int16_t v : played) peak = std::max(peak, std::abs((int)v));
        EXPECT_GT(peak, 4000) << name << " is too quiet to hear";
        EXPECT_LT(peak, 32767) << name;
    }
}

// The menu music through the stream, the ring and the mixer: past the end of
// the track the output carries straight on from its beginning.
TEST_F(LibraryTest, MusicStreamsAcrossItsLoopPoint) {
    sfxtest::Decoded d = sfxtest::decodeOgg(std::string(CANOPY_TEST_DATA_DIR) + "/snd/menumusic.ogg");
    ASSERT_TRUE(d.ok);
    size_t loop = d.pcm.size();
    sndMusic("data/snd/menumusic.ogg");
    ASSERT_NE(sndCurrentMusic(), nullptr);
    run((int)(loop / DIB_BUFFER_SAMPLES) + 200);
    ASSERT_GT(played.size(), loop + 2 * DIB_RATE / 10);
    // Volume 127 of 128 and integer rounding: each output sample sits within
    // one step of the decoded one, on both sides of the joint.
    for (size_t i = loop - 2000; i < loop + 2000; i++) {
        int want = (127 * (int)d.pcm[i % loop]) >> 7;
        ASSERT_LE(std::abs(played[i] - want), 1) << "output sample " << i;
    }
    int tail = 0;
    for (size_t i = loop - DIB_RATE / 100; i + 1 < loop; i++) tail = std::max(tail, std::abs(played[i + 1] - played[i]));
    EXPECT_LE(std::abs(played[loop] - played[loop - 1]), tail) << "the joint steps further than the tail before it";
    int silent = 0;
    for (size_t i = 0; i + DIB_RATE / 4 <= played.size(); i += DIB_RATE / 4) {
        int peak = 0;
        for (size_t k = i; k < i + DIB_RATE / 4; k++) peak = std::max(peak, std::abs((int)played[k]));
        silent += peak < 300;
    }
    EXPECT_EQ(silent, 0) << "quarter seconds without music";
}

// A busy moment: the game music with a cascade of matches, landings, a
// blast and the hero cheering on top. Short overlaps may touch full scale;
// the output must not sit there.
TEST_F(LibraryTest, ABusyMomentOverTheMusicHardlyClips) {
    sndMusic("data/snd/gamemusic.ogg");
    const char* burst[] = {"explode", "fall", "fall", "fall", "tnt", "chain", "explode", "bonx3", "ura", "fall"};
    for (int round = 0; round < 4; round++)
        for (const char* name : burst) {
            ASSERT_NE(sndPlay(name), nullptr);
            run(6);
        }
    run(100);
    ASSERT_GT(played.size(), (size_t)DIB_RATE * 2);
    size_t clipped = 0;
    for (int16_t v : played) clipped += std::abs((int)v) >= 32767;
    EXPECT_LT(clipped, played.size() / 1000) << clipped << " clipped samples of " << played.size();
}
