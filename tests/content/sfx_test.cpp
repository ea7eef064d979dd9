// The generated sounds: sound.ini names everything the game plays, every file
// loads the way the mixer and the music streams load it, the effects are clean
// and evenly loud, and the music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/names.h"
#include "sfx_support.h"

using namespace sfxtest;
namespace fs = std::filesystem;

namespace {

const std::string kBuild = CANOPY_BUILD_DIR;
const std::string kSnd = std::string(CANOPY_TEST_DATA_DIR) + "/snd";

const char* const kMusic[] = {"menumusic.ogg", "gamemusic.ogg", "blevelmusic.ogg"};

// What one full-scale sample adds to the 16-bit output at volume 127: an 8-bit
// sample (s - 128) x 127, a 16-bit one (s x 127) >> 7.
double outputOf8Bit(int s) { return (s - 128) * 127.0 / 32767.0; }
double outputOf16Bit(int s) { return s * 127.0 / 128.0 / 32767.0; }

double db(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

const IniSection* section(const std::vector<IniSection>& ini, const std::string& name) {
    for (const IniSection& s : ini)
        if (strCompareNoCase(s.name.c_str(), name.c_str()) == 0) return &s;
    return nullptr;
}

std::string key(const IniSection& s, const char* k) {
    for (const auto& [name, value] : s.keys)
        if (strCompareNoCase(name.c_str(), k) == 0) return value;
    return "";
}

std::vector<IniSection> soundIni() { return parseIni(readFile(kSnd + "/sound.ini")); }

// Each playable entry with the output-scaled samples of its file.
struct Played {
    std::string name, file;
    bool ogg;
    std::vector<double> out;
};

std::vector<Played> playedEntries() {
    std::vector<Played> list;
    for (const IniSection& s : soundIni()) {
        std::string file = key(s, "name");
        if (s.name == "main" || file.empty()) continue;
        Played p{s.name, file, file.size() > 4 && file.substr(file.size() - 4) == ".ogg", {}};
        if (p.ogg) {
            Decoded d = decodeOgg(kBuild + "/" + file);
            for (short v : d.pcm) p.out.push_back(outputOf16Bit(v));
        } else {
            Wav w = loadWavLikeMixer(readFile(kBuild + "/" + file), 1000);
            for (int v : w.samples) p.out.push_back(outputOf8Bit(v));
        }
        list.push_back(std::move(p));
    }
    return list;
}

}  // namespace

TEST(SoundIni, NamesEverySoundTheGamePlays) {
    std::vector<IniSection> ini = soundIni();
    ASSERT_FALSE(ini.empty());
    const IniSection* main = section(ini, "main");
    ASSERT_NE(main, nullptr);
    EXPECT_GT(std::atof(key(*main, "maxvolume").c_str()), 0.5) << "entries without maxvolume would be silent";
    for (const char* name : kPlayed) {
        const IniSection* s = section(ini, name);
        ASSERT_NE(s, nullptr) << name;
        // The game plays effects both by name and, for these, as library
        // entries (sndPlayLib), which must be playable entries, not groups.
        std::string n = name;
        if (n == "burst" || n == "burfire" || n == "nextlevel" || n == "nextlevelbonus") {
            EXPECT_FALSE(key(*s, "name").empty()) << name << " must be a playable entry";
        }
    }
}

TEST(SoundIni, EntriesNameExistingFilesAndGroupsNameEarlierEntries) {
    std::vector<IniSection> ini = soundIni();
    int groups = 0, biggest = 0;
    for (size_t i = 0; i < ini.size(); i++) {
        const IniSection& s = ini[i];
        if (s.name == "main") continue;
        std::string file = key(s, "name");
        if (!file.empty()) {
            EXPECT_EQ(file.rfind("data/snd/", 0), 0u) << s.name << ": files are relative to the program";
            std::string ext = file.substr(file.find_last_of('.') + 1);
            EXPECT_TRUE(ext == "wav" || ext == "ogg") << file;
            EXPECT_TRUE(fs::is_regular_file(kBuild + "/" + file)) << file;
            continue;
        }
        // A group: name0, name1, ... each a playable entry listed before it, so
        // loading the group never creates a second copy of a member.
        groups++;
        int members = 0;
        for (; members < 8; members++) {
            std::string m = key(s, ("name" + std::to_string(members)).c_str());
            if (m.empty()) break;
            const IniSection* ms = section(ini, m);
            ASSERT_NE(ms, nullptr) << s.name << " lists missing " << m;
            EXPECT_FALSE(key(*ms, "name").empty()) << m;
            EXPECT_LT(ms - ini.data(), (long)i) << m << " comes after its group " << s.name;
        }
        EXPECT_GE(members, 2) << s.name;
        EXPECT_TRUE(key(s, "name8").empty()) << s.name << ": groups hold at most 8";
        biggest = std::max(biggest, members);
    }
    EXPECT_GE(groups, 1);
    EXPECT_GE(biggest, 3) << "variant picking should have something to pick from";
}

TEST(Effects, WavFilesLoadInTheMixerAndStartAndEndAtRest) {
    int wavs = 0;
    for (const IniSection& s : soundIni()) {
        std::string file = key(s, "name");
        if (file.size() < 4 || file.substr(file.size() - 4) != ".wav") continue;
        wavs++;
        std::string bytes = readFile(kBuild + "/" + file);
        Wav w = loadWavLikeMixer(bytes, 1000);
        ASSERT_EQ(w.error, "") << file;
        EXPECT_EQ(w.rate, 22050) << file << ": played at the output rate, step exactly 1";
        ASSERT_GE(w.samples.size(), 22050u / 50) << file;
        EXPECT_LE(w.samples.size(), 22050u * 3) << file << ": effects are short";
        // Silence is 128. The first and last samples sit there and the level
        // ramps over the first and last millisecond (under a line that reaches
        // half scale at 1 ms), so starting or cutting a sound never clicks.
        EXPECT_EQ(w.samples.front(), 128) << file;
        EXPECT_EQ(w.samples.back(), 128) << file;
        for (int i = 0; i < 22; i++) {
            int ramp = 2 + 64 * i / 22;
            EXPECT_LE(std::abs(w.samples[i] - 128), ramp) << file << " sample " << i;
            EXPECT_LE(std::abs(w.samples[w.samples.size() - 1 - i] - 128), ramp) << file << " from the end " << i;
        }
        double mean = 0;
        int clipped = 0;
        for (int v : w.samples) mean += v, clipped += v <= 1 || v >= 255;
        mean /= w.samples.size();
        EXPECT_LT(std::fabs(mean - 128), 1.5) << file << ": no DC offset";
        EXPECT_EQ(clipped, 0) << file;
    }
    EXPECT_GE(wavs, 30);
}

TEST(Effects, OggEffectsAreShortEnoughToDecodeWhole) {
    int oggs = 0;
    for (const IniSection& s : soundIni()) {
        std::string file = key(s, "name");
        if (file.size() < 4 || file.substr(file.size() - 4) != ".ogg") continue;
        oggs++;
        Decoded d = decodeOgg(kBuild + "/" + file);
        ASSERT_TRUE(d.ok) << file;
        EXPECT_EQ(d.channels, 1) << file;
        EXPECT_EQ(d.rate, 22050) << file;
        EXPECT_EQ((long long)d.pcm.size(), d.declaredFrames) << file;
        // Up to 1 MiB of PCM is decoded into a channel at load time.
        EXPECT_LE(d.pcm.size() * 2, 1048576u) << file;
        ASSERT_GT(d.pcm.size(), 1000u);
        EXPECT_LE(std::abs(d.pcm.front()), 300) << file;
        EXPECT_LE(std::abs(d.pcm.back()), 300) << file;
    }
    EXPECT_GE(oggs, 1);
}

TEST(Effects, LoudnessIsBalancedAtTheMixerOutput) {
    std::vector<Played> list = playedEntries();
    ASSERT_GE(list.size(), 38u);
    double lo = 1e9, hi = -1e9;
    std::string quietest, loudest;
    for (const Played& p : list) {
        ASSERT_FALSE(p.out.empty()) << p.file;
        Levels l = levels(p.out, 22050);
        double r = db(l.rms);
        if (r < lo) lo = r, quietest = p.name;
        if (r > hi) hi = r, loudest = p.name;
        // Loud enough to hear over the music, with room for a few to overlap.
        EXPECT_GT(r, -26.0) << p.name;
        EXPECT_LT(r, -12.0) << p.name;
        EXPECT_LT(db(l.peak), -5.0) << p.name;
    }
    EXPECT_LE(hi - lo, 10.0) << "quietest " << quietest << " " << lo << " dB, loudest " << loudest << " " << hi;
}

TEST(Music, ThreeLoopsInTheStreamingFormat) {
    for (const char* m : kMusic) {
        std::string path = kSnd + "/" + m;
        Decoded d = decodeOgg(path);
        ASSERT_TRUE(d.ok) << m;
        EXPECT_TRUE(d.channels == 1 || d.channels == 2) << m;
        EXPECT_TRUE(d.rate == 22050 || d.rate == 44100) << m;
        long long frames = (long long)d.pcm.size() / d.channels;
        EXPECT_EQ(frames, d.declaredFrames) << m;
        EXPECT_GE(frames, 45 * d.rate) << m;
        // Music stays under the effects and never reaches full scale.
        std::vector<double> out;
        for (short v : d.pcm) out.push_back(outputOf16Bit(v));
        double sum = 0;
        for (double v : out) sum += v * v;
        double rms = db(std::sqrt(sum / out.size()));
        Levels l = levels(out, (int)(d.rate * d.channels));
        EXPECT_LT(db(l.peak), -3.0) << m;
        EXPECT_GT(rms, -30.0) << m;
        EXPECT_LT(rms, -16.0) << m;
    }
}

// The stream restarts at frame 0 when it reaches its end. Every note and
// drum starts from silence (a short attack), so at the joint the first
// sample simply continues what was ringing at the end; a cut shows as a step
// larger than any the tail made in its last 10 ms.
TEST(Music, LoopPointJoinsWithoutAJump) {
    for (const char* m : kMusic) {
        Decoded d = decodeOgg(kSnd + "/" + m);
        ASSERT_TRUE(d.ok) << m;
        ASSERT_EQ(d.channels, 1) << m;
        const std::vector<short>& x = d.pcm;
        size_t n = x.size(), w = d.rate / 100;
        ASSERT_GT(n, 4 * w);
        int tail = 0;
        for (size_t i = n - w; i + 1 < n; i++) tail = std::max(tail, std::abs(x[i + 1] - x[i]));
        EXPECT_GT(tail, 0) << m << " ends in silence";
        EXPECT_LE(std::abs(x[0] - x[n - 1]), tail) << m;
    }
}

// Two runs of the generator give the same bytes, so builds are reproducible
// and a changed file always means a changed recipe.
TEST(Generator, OutputIsTheSameOnEveryRun) {
    fs::path tmp = fs::temp_directory_path() / ("sfxgen-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    std::string cmd = "\"" + kBuild + "/sfxgen\" \"" + tmp.string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    for (const auto& e : fs::directory_iterator(tmp)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(readFile(e.path().string()) == readFile(kSnd + "/" + name)) << name << " differs";
        files++;
    }
    EXPECT_GE(files, 40);
    fs::remove_all(tmp);
}
