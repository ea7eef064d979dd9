// Ogg Vorbis streams on Tremor.
#include "snd/snd_fixture.h"
#include "snd/stream.h"
#include "res/file.h"
#include "core/mem.h"
#include <cstring>
#include <memory>

namespace {

struct StreamDeleter {
    // unique_ptr does not call the deleter on null, so a factory that returned nothing needs no
    // check.
    void operator()(sndStream* s) const { sndDeleteStream(s); }
};
typedef std::unique_ptr<sndStream, StreamDeleter> StreamPtr;

class StreamTest : public SndTest {
protected:
    void SetUp() override {
        SndTest::SetUp();
        writeFile("data/snd/tone.ogg", fixture("tone.ogg"));
    }
    StreamPtr open(const char* name, int* code = nullptr) {
        StreamPtr s(sndOpenStream(name));
        // A name with no stream gives code -1; the stream is returned even when open fails, so
        // callers can inspect both.
        int c = s ? s->open(name) : -1;
        if (code) *code = c;
        return s;
    }
    // The whole decoded tone, read in one go after a fresh open.
    std::vector<uint8_t> whole() {
        StreamPtr s = open("data/snd/tone.ogg");
        // length is a byte count, and a fresh non-looping read must return all of it.
        std::vector<uint8_t> all(s->length);
        EXPECT_EQ(s->read(all.data(), (int)all.size(), 0), (int)all.size());
        return all;
    }
};

TEST_F(StreamTest, FactoryGoesByTheExtension) {
    struct Case {
        const char* name;
        bool ogg;
    } cases[] = {{"a.ogg", true}, {"data/snd/MUSIC.OGG", true}, {"a.wav", false},
                 {"ogg", false},   {"a.ogg.wav", false},          {"data.ogg/x", false}, {"", false}};
    for (const Case& c : cases) {
        StreamPtr s(sndOpenStream(c.name));
        EXPECT_EQ(s != nullptr, c.ogg) << c.name;
        if (s) {
            EXPECT_NE(dynamic_cast<sndOggStream*>(s.get()), nullptr);
        }
    }
}

TEST_F(StreamTest, OpenReportsMissingAndRefusedFiles) {
    int code;
    open("data/snd/none.ogg", &code);
    // Code 1 is a missing file; code 2 is a file the decoder refuses.
    EXPECT_EQ(code, 1);
    writeText("data/snd/junk.ogg", std::string(3000, 'x'));
    open("data/snd/junk.ogg", &code);
    EXPECT_EQ(code, 2);
    // In a pack only: streams read the disk, never a pack.
    std::vector<uint8_t> pack = {1};
    std::vector<uint8_t> ogg = fixture("tone.ogg");
    const char name[] = "data/snd/packed.ogg";
    uint32_t n = (uint32_t)ogg.size();
    // The pack is built by hand: a leading byte 1, the data size as little-endian 32 bits, the
    // name with its terminating null (sizeof counts it), then the data.
    pack.insert(pack.end(), {(uint8_t)n, (uint8_t)(n >> 8), (uint8_t)(n >> 16), (uint8_t)(n >> 24)});
    pack.insert(pack.end(), name, name + sizeof name);
    pack.insert(pack.end(), ogg.begin(), ogg.end());
    writeFile("data/test.pk", pack);
    ASSERT_EQ(fileOpenPack("data/test.pk"), 1);
    void* p = nullptr;
    EXPECT_EQ(fileLoad("data/snd/packed.ogg", &p), (int)ogg.size());
    fileFree(p);
    open("data/snd/packed.ogg", &code);
    // fileLoad finds the packed file, yet the stream reports it missing.
    EXPECT_EQ(code, 1);
    fileClosePack("data/test.pk");
}

TEST_F(StreamTest, OpenFillsTheFormat) {
    int code;
    StreamPtr s = open("data/snd/tone.ogg", &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(s->format.tag, 1);
    EXPECT_EQ(s->format.channels, 1);
    EXPECT_EQ(s->format.rate, 22050u);
    // 22050 Hz mono 16-bit gives 22050 * 2 = 44100 bytes a second and a 2-byte block; 10000 bytes
    // are 5000 frames.
    EXPECT_EQ(s->format.bytesPerSec, 44100u);
    EXPECT_EQ(s->format.blockAlign, 2);
    EXPECT_EQ(s->format.bits, 16);
    EXPECT_EQ(s->length, 10000u);
    EXPECT_EQ(s->position, 0u);
}

TEST_F(StreamTest, ReadAcrossTheEnd) {
    std::vector<uint8_t> all = whole();
    ASSERT_EQ(all.size(), 10000u);
    // After 8000 of 10000 bytes a 4096-byte read has 2000 left: without looping it returns 2000
    // and zeroes 2096 bytes; with looping it wraps and ends at position 4096 - 2000 = 2096.
    for (int loop = 0; loop < 2; ++loop) {
        StreamPtr s = open("data/snd/tone.ogg");
        std::vector<uint8_t> skip(8000);
        ASSERT_EQ(s->read(skip.data(), 8000, loop), 8000);
        std::vector<uint8_t> buf(4096, 0xAA);
        int got = s->read(buf.data(), 4096, loop);
        EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + 2000, all.begin() + 8000)) << loop;
        if (loop) {
            EXPECT_EQ(got, 4096);
            EXPECT_TRUE(std::equal(buf.begin() + 2000, buf.end(), all.begin())) << "the rest from the start";
            EXPECT_EQ(s->position, 2096u);
        } else {
            EXPECT_EQ(got, 2000);
            EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 2000, buf.end()), std::vector<uint8_t>(2096, 0));
            // Further reads give silence and nothing counted.
            EXPECT_EQ(s->read(buf.data(), 100, 0), 0);
        }
    }
}

TEST_F(StreamTest, RewindStartsOverAndLoopingReadsLongerThanTheStream) {
    std::vector<uint8_t> all = whole();
    StreamPtr s = open("data/snd/tone.ogg");
    std::vector<uint8_t> buf(3000);
    s->read(buf.data(), 3000, 0);
    s->rewind();
    EXPECT_EQ(s->position, 0u);
    std::vector<uint8_t> big(25000);
    // 25000 bytes pass the end twice, 10000 + 10000 + 5000, so byte i must equal all[i % 10000].
    EXPECT_EQ(s->read(big.data(), 25000, 1), 25000);
    for (size_t i = 0; i < big.size(); ++i) ASSERT_EQ(big[i], all[i % 10000]) << i;
}

TEST_F(StreamTest, AClosedStreamReadsSilenceEvenWhenLooping) {
    // The end of the data with nothing to rewind to must not spin.
    StreamPtr s = open("data/snd/tone.ogg");
    // close hands back the value it is given.
    EXPECT_EQ(s->close(7), 7);
    std::vector<uint8_t> buf(64, 0xAA);
    EXPECT_EQ(s->read(buf.data(), 64, 1), 0);
    EXPECT_EQ(buf, std::vector<uint8_t>(64, 0));
}

TEST_F(StreamTest, ADamagedPageEndsTheReadInsteadOfSpinning) {
    // One byte changed inside an audio page: the page fails its checksum and
    // the decoder reports a hole where its packets were.
    std::vector<uint8_t> ogg = fixture("stereo44k.ogg");
    ASSERT_GT(ogg.size(), 9590u);
    // One byte of the fixture is flipped by XOR; the size check keeps the index inside the file.
    ogg[9590] ^= 0x5A;
    writeFile("data/snd/damaged.ogg", ogg);
    int code;
    StreamPtr s = open("data/snd/damaged.ogg", &code);
    ASSERT_EQ(code, 0);
    std::vector<uint8_t> buf(s->length, 0xAA);
    int got = s->read(buf.data(), (int)buf.size(), 0);
    EXPECT_GT(got, 0);
    EXPECT_LT(got, (int)s->length);
    // The read stops short at the hole and the rest of the buffer is zeroed.
    EXPECT_EQ(std::vector<uint8_t>(buf.begin() + got, buf.end()), std::vector<uint8_t>(buf.size() - got, 0));
    // Looping starts over at the hole, so a long read still completes.
    std::vector<uint8_t> big(3 * s->length);
    s->rewind();
    EXPECT_EQ(s->read(big.data(), (int)big.size(), 1), (int)big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.begin() + got, buf.begin()));
    // Each loop restarts at the hole, so the long read repeats the first got bytes; the first two
    // copies are checked.
    EXPECT_TRUE(std::equal(big.begin() + got, big.begin() + 2 * got, buf.begin()));
}

}  // namespace
