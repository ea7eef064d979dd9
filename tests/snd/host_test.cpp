// The mixer on the host's own wave device: a headless run drives it from the
// virtual clock, and --record-audio keeps what it played.
#include "snd/snd_fixture.h"
#include "snd/dib.h"
#include "host/host.h"
#include <fstream>
#include <iterator>

namespace {

int quietProc(int, intptr_t, intptr_t) { return 0; }

TEST_F(SndTest, HeadlessRunRecordsWhatTheMixerPlayed) {
    std::string wavPath = root + "/out.wav";
    hostOptions o = hostGetOptions();
    o.steps = 40;  // one second
    o.recordAudio = wavPath.c_str();
    hostSetOptions(o);
    dibSetDevice(nullptr);  // the host's device, not the test's
    EXPECT_EQ(dibHeard(), 1);  // recorded: kept, so music is decoded
    o.recordAudio = nullptr;
    hostSetOptions(o);
    EXPECT_EQ(dibHeard(), 0);  // headless and not recorded: nobody hears it
    o.recordAudio = wavPath.c_str();
    hostSetOptions(o);
    ASSERT_EQ(dibInit(1, 22050), 1);
    std::vector<uint8_t> wav = makeWav(std::vector<uint8_t>(2205, 200));
    int ch = dibLoadWAV(wav.data(), (int)wav.size());
    dibPlay(ch, 0);
    hostRun(quietProc);
    dibDone();

    std::ifstream f(wavPath, std::ios::binary);
    std::vector<uint8_t> rec((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(rec.size(), 44u);
    size_t samples = (rec.size() - 44) / 2;
    // Eight buffers primed at open, then 86 for 40 ticks of 25 ms (22050 / 256
    // a second, rounded down).
    EXPECT_EQ(samples, (8 + 86) * 256u);
    for (size_t i = 0; i < samples; ++i) {
        int16_t v = (int16_t)(rec[44 + 2 * i] | (rec[45 + 2 * i] << 8));
        // The primed buffers were mixed before the channel started.
        int16_t want = i >= 8 * 256 && i < 8 * 256 + 2205 ? 72 * 127 : 0;
        ASSERT_EQ(v, want) << i;
    }
}

}  // namespace
