// The mixer: WAV set-up, mixing arithmetic, the device ring.
#include "snd/snd_fixture.h"
#include "snd/dib.h"
#include <cstring>

namespace {

class DibTest : public SndTest {
protected:
    void SetUp() override {
        SndTest::SetUp();
        // Every DibTest starts with the mixer open at 22050 Hz; a 0 here would leave every later
        // channel call inert, as the last test shows.
        ASSERT_EQ(dibInit(1, 22050), 1);
    }
    // A channel of 16-bit (or unsigned 8-bit) data with the given frames.
    int channel16(const std::vector<int16_t>& frames, int chans = 1, int rate = 22050) {
        // The size is in bytes and counts samples, not frames, so a stereo vector holds
        // interleaved pairs: {1001, -2000} with chans 2 is 4 bytes, one stereo frame. A -1 from a
        // full mixer skips the copy.
        int ch = dibNewChannel((int)frames.size() * 2, chans, 16, rate);
        if (ch >= 0) std::memcpy(dibChannelData(ch), frames.data(), frames.size() * 2);
        return ch;
    }
    int channel8(const std::vector<uint8_t>& frames, int chans = 1, int rate = 22050) {
        int ch = dibNewChannel((int)frames.size(), chans, 8, rate);
        if (ch >= 0) std::memcpy(dibChannelData(ch), frames.data(), frames.size());
        return ch;
    }
    std::vector<int16_t> mix(int n = 256) {
        std::vector<int16_t> out(n, 0);
        dibMix(out.data(), n);
        return out;
    }
};

// A refused load returns -1, leaves its own log line and takes no channel; a free channel reads
// volume 1, as ChannelControls shows after dibFreeChannel.
TEST_F(DibTest, LoadWavRefusesWithItsLogLine) {
    std::vector<uint8_t> pcm(64, 128);
    std::vector<uint8_t> shortHeader = makeWav(pcm);
    shortHeader.resize(30);  // "RIFF" found, the format fields cut off
    std::vector<uint8_t> noRiff = makeWav(pcm);
    noRiff[0] = 'X';
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* line;
    } cases[] = {
        {"no RIFF", noRiff, "Error - LoadWAV(): it is not WAVE file.\n"},
        {"header cut short", shortHeader, "Error - LoadWAV(): it is not WAVE file.\n"},
        {"float samples", makeWav(pcm, 22050, 3), "Error - LoadWAV(): only unpacked PCM data supported.\n"},
        {"stereo", makeWav(pcm, 22050, 1, 2), "Error - LoadWAV(): only MONO samples supported!\n"},
        {"16-bit", makeWav(pcm, 22050, 1, 1, 16), "Error - LoadWAV(): support only 8-bit samples!\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dibLoadWAV(c.file.data(), (int)c.file.size()), -1) << c.what;
        EXPECT_EQ(log(), c.line) << c.what;
        EXPECT_EQ(dibGetVolume(0), 1) << c.what << ": the channel stays free";
    }
}

TEST_F(DibTest, LoadWavFindsHeadersAfterOtherBytesAndClampsTheDataLength) {
    // Junk before "RIFF" and an extra chunk before "data" are skipped by the
    // search; a data chunk claiming more than the file holds plays what is there.
    std::vector<uint8_t> wav(10, 0xEE);
    // A 44-byte header before the data, so the data sits at offset 10 + 44 of the whole buffer.
    std::vector<uint8_t> body = makeWav({200, 56, 200});
    body[40] = 0xFF;  // data length 255 instead of 3
    wav.insert(wav.end(), body.begin(), body.end());
    int ch = dibLoadWAV(wav.data(), (int)wav.size());
    ASSERT_GE(ch, 0);
    // Pointer equality shows the channel plays straight out of the caller's buffer, so that buffer
    // must outlive the channel.
    EXPECT_EQ(dibChannelData(ch), (void*)(wav.data() + 10 + 44));
    // 256 is the step for 8-bit data at the output rate, one byte per output sample in 1/256
    // units.
    EXPECT_EQ(dibPlay(ch, 0), 256);
    std::vector<int16_t> out = mix(8);
    // Only the 3 bytes present play: 200 - 128 = 72 and 56 - 128 = -72, times default volume 127,
    // with no shift for 8-bit data.
    EXPECT_EQ(out, (std::vector<int16_t>{72 * 127, -72 * 127, 72 * 127, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log(), "");
}

TEST_F(DibTest, OneShotEndsMidBuffer) {
    int ch = channel8(std::vector<uint8_t>(100, 200));
    dibPlay(ch, 0);
    std::vector<int16_t> out = mix();
    // 138 or 200 minus 128 gives the 8-bit sample; here 72 * 127 for the first 100 outputs, then
    // silence once the one-shot ends.
    for (int i = 0; i < 256; ++i) ASSERT_EQ(out[i], i < 100 ? 72 * 127 : 0) << i;
    // Status 2 is stopped, 1 playing; an ended one-shot does not restart, so the next buffer is
    // all zero.
    EXPECT_EQ(dibStatus(ch), 2);
    EXPECT_EQ(mix(), std::vector<int16_t>(256, 0));
}

TEST_F(DibTest, LoopingHalfRateChannelStepsHalfAFrameAndRestarts) {
    std::vector<uint8_t> frames;
    for (int i = 0; i < 10; ++i) frames.push_back((uint8_t)(130 + i));
    int ch = channel8(frames, 1, 11025);
    // 11025 Hz data at 22050 Hz output steps 128, half a byte, so each frame is heard twice: frame
    // i gives (130 + i - 128) * 127.
    EXPECT_EQ(dibPlay(ch, 1), 128);
    std::vector<int16_t> out = mix();
    for (int i = 0; i < 256; ++i) ASSERT_EQ(out[i], (2 + (i / 2) % 10) * 127) << i;
    EXPECT_EQ(dibStatus(ch), 1);
    int pos, step;
    dibTell(ch, &pos, &step);
    EXPECT_EQ(pos, (256 % 20) / 2);  // 20 output samples per pass of the 10 frames
    EXPECT_EQ(step, 128);
}

// 16-bit samples are scaled by volume then shifted right 7; 8-bit ones are centred on 128 and
// multiplied by volume without a shift; stereo pairs are averaged with a shift first. For example,
// -1 * 100 >> 7 is -1, not 0.
TEST_F(DibTest, ContributionPerFormat) {
    // Volume 100 throughout; negative values shift arithmetically.
    struct Case {
        const char* what;
        int bits, chans;
        std::vector<int16_t> s16;
        std::vector<uint8_t> u8;
        int expect;
    } cases[] = {
        {"16-bit mono", 16, 1, {-32768}, {}, (100 * -32768) >> 7},
        {"16-bit mono, tiny negative", 16, 1, {-1}, {}, -1},
        {"16-bit stereo", 16, 2, {1001, -2000}, {}, (100 * ((1001 - 2000) >> 1)) >> 7},
        {"8-bit mono", 8, 1, {}, {0}, -128 * 100},
        {"8-bit stereo", 8, 2, {}, {255, 10}, ((255 + 10 - 256) >> 1) * 100},
    };
    for (const Case& c : cases) {
        int ch = c.bits == 16 ? channel16(c.s16, c.chans) : channel8(c.u8, c.chans);
        ASSERT_GE(ch, 0);
        dibSetVolume(ch, 100);
        dibPlay(ch, 0);
        // The second output is 0 because each channel holds a single frame; freeing it lets the
        // next case reuse the slot.
        EXPECT_EQ(mix(2), (std::vector<int16_t>{(int16_t)c.expect, 0})) << c.what;
        dibFreeChannel(ch);
    }
}

TEST_F(DibTest, ChannelsClipAtPlusMinus32767) {
    int a = channel16(std::vector<int16_t>(4, 32767));
    int b = channel16(std::vector<int16_t>(4, 32767));
    dibPlay(a, 0), dibPlay(b, 0);
    // Each channel gives (127 * 32767) >> 7 = 32511, and the sum of 65022 is held at 32767; the
    // negative side stops at -32767, not -32768.
    EXPECT_EQ(mix(4), std::vector<int16_t>(4, 32767));
    dibFreeChannel(a), dibFreeChannel(b);
    a = channel16(std::vector<int16_t>(4, -32768));
    b = channel16(std::vector<int16_t>(4, -32768));
    dibPlay(a, 0), dibPlay(b, 0);
    EXPECT_EQ(mix(4), std::vector<int16_t>(4, -32767));
}

TEST_F(DibTest, MutedChannelKeepsItsPosition) {
    std::vector<int16_t> frames;
    for (int i = 0; i < 1000; ++i) frames.push_back((int16_t)(i * 10));
    int ch = channel16(frames);
    dibPlay(ch, 0);
    // 100 outputs at step 512 move 200 bytes; at volume 0 the following 256 outputs leave that
    // position alone.
    mix(100);
    dibSetVolume(ch, 0);
    EXPECT_EQ(mix(), std::vector<int16_t>(256, 0));
    int pos, step;
    dibTell(ch, &pos, &step);
    EXPECT_EQ(pos, 200);  // frame 100, two bytes each
    EXPECT_EQ(step, 512);
    dibSetVolume(ch, 127);
    // Output resumes at frame 100, value 1000: (127 * 1000) >> 7 = 992.
    EXPECT_EQ(mix(1)[0], (127 * 1000) >> 7);
}

TEST_F(DibTest, ChannelControls) {
    int ch = channel8(std::vector<uint8_t>(1000, 128));
    // A frequency factor of 2 steps 22050 Hz data against 11025: twice as fast.
    dibSetFrequency(ch, 2.0f);
    EXPECT_FLOAT_EQ(dibGetFrequency(ch), 0.5f);
    dibSetFrequency(ch, 0.0f);   // ignored
    dibSetFrequency(ch, -1.0f);  // ignored
    dibSetFrequency(ch, 1e9f);   // would leave no rate: ignored at play
    // A huge factor is stored but leaves no usable step, so play returns 0 and the channel stays
    // stopped.
    EXPECT_EQ(dibPlay(ch, 0), 0);
    EXPECT_EQ(dibStatus(ch), 2);
    dibSetFrequency(ch, 2.0f);
    EXPECT_EQ(dibPlay(ch, 0), 512);
    EXPECT_EQ(dibStatus(ch), 1);
    mix(10);
    // Ten outputs at step 512 advance 20 bytes; playing again while playing keeps that position.
    EXPECT_EQ(dibPlay(ch, 1), 512);  // playing: not restarted
    int pos, step;
    dibTell(ch, &pos, &step);
    EXPECT_EQ(pos, 20);
    dibStop(ch);
    EXPECT_EQ(dibStatus(ch), 2);
    dibTell(ch, &pos, &step);
    EXPECT_EQ(pos + step, 0);
    dibSetVolume(ch, 300);
    // Only the low byte is kept: 300 & 255 = 44.
    EXPECT_EQ(dibGetVolume(ch), 300 & 255);
    dibFreeChannel(ch);
    EXPECT_EQ(dibGetVolume(ch), 1);
    EXPECT_EQ(dibGetFrequency(ch), 0.0f);
    EXPECT_EQ(dibChannelData(ch), nullptr);
    // Out-of-range channel numbers are harmless.
    EXPECT_EQ(dibStatus(-1), 2);
    EXPECT_EQ(dibPlay(128, 0), 0);
}

TEST_F(DibTest, AllChannelsCanBeTakenAndAreReusedWhenFreed) {
    std::vector<int> chans;
    // Channels are numbered from 0 to 127; once all are taken, both dibNewChannel and dibLoadWAV
    // return -1.
    for (int i = 0; i < DIB_CHANNELS; ++i) chans.push_back(dibNewChannel(16, 1, 16, 22050));
    EXPECT_EQ(chans.front(), 0);
    EXPECT_EQ(chans.back(), 127);
    EXPECT_EQ(dibNewChannel(16, 1, 16, 22050), -1);
    std::vector<uint8_t> wav = makeWav({1, 2});
    EXPECT_EQ(dibLoadWAV(wav.data(), (int)wav.size()), -1);
    dibFreeChannel(40);
    // The slot freed at 40 is the only free one, so the load lands there.
    EXPECT_EQ(dibLoadWAV(wav.data(), (int)wav.size()), 40);
}

TEST_F(DibTest, DeviceRingPrimesEightBuffersAndRequeuesOnePerCompletion) {
    EXPECT_EQ(FakeDevice::buffers(), 8);
    int ch = channel8(std::vector<uint8_t>(5000, 138));
    dibPlay(ch, 0);
    FakeDevice::done();
    EXPECT_EQ(FakeDevice::buffers(), 9);
    // Each completion requeues one buffer, 8 then 9, mixed from the channel: (138 - 128) * 127.
    EXPECT_EQ(FakeDevice::lastBuffer(), std::vector<int16_t>(256, 10 * 127));
    // Inactive: silence goes out and the channel stands still.
    dibSetActive(0);
    FakeDevice::done();
    EXPECT_EQ(FakeDevice::lastBuffer(), std::vector<int16_t>(256, 0));
    int pos, step;
    dibTell(ch, &pos, &step);
    // While inactive the position stays at 256, the bytes mixed into the first buffer.
    EXPECT_EQ(pos, 256);
    dibSetActive(1);
    dibDone();
    EXPECT_EQ(FakeDevice::closes, 1);
    EXPECT_EQ(dibChannelData(ch), nullptr);
    FakeDevice::done();  // a late completion after closing does nothing
    // The completion while inactive made 10; the one after dibDone adds none.
    EXPECT_EQ(FakeDevice::buffers(), 10);
}

TEST_F(SndTest, WithoutADeviceEveryChannelFunctionIsInert) {
    FakeDevice::openOk = false;
    EXPECT_EQ(dibInit(1, 22050), 0);
    // With the open refused, dibInit returns 0 and logs once; loads and new channels fail, no
    // buffers are queued and dibDone closes nothing.
    EXPECT_EQ(log(), "dibInit(): Error waveOutOpen\n");
    std::vector<uint8_t> wav = makeWav({1, 2, 3});
    EXPECT_EQ(dibLoadWAV(wav.data(), (int)wav.size()), -1);
    EXPECT_EQ(dibNewChannel(100, 1, 16, 22050), -1);
    EXPECT_EQ(FakeDevice::buffers(), 0);
    dibDone();
    EXPECT_EQ(FakeDevice::closes, 0);
}

}  // namespace
