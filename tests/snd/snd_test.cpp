// The sound library: sound.ini, groups, automatic release, type volumes, music.
#include "snd/snd_fixture.h"
#include "snd/dib.h"
#include "snd/snd.h"
#include "snd/stream.h"
#include "core/random.h"
#include <algorithm>
#include <cstring>

namespace {

const char* kIni =
    "[main]\r\n"
    "maxvolume=0.8\r\n"
    "pan=0.25\r\n"
    "[beep]\r\n"
    "name=data/snd/beep.wav\r\n"
    "[loud]\r\n"
    "name=data/snd/beep.wav\r\n"
    "maxvolume=1.0\r\n"
    "maxfrq=2\r\n"
    "minfrq=0.5\r\n"
    "loop=1\r\n"
    "[click]\r\n"
    "name0=click1\r\n"
    "name1=click2\r\n"
    "name2=click3\r\n"
    "name4=beep\r\n"
    "[click1]\r\n"
    "name=data/snd/c1.wav\r\n"
    "[click2]\r\n"
    "name=data/snd/c2.wav\r\n"
    "[click3]\r\n"
    "name=data/snd/c3.wav\r\n"
    "[empty]\r\n"
    "r=1\r\n";

class LibTest : public SndTest {
protected:
    void SetUp() override {
        SndTest::SetUp();
        // 100 samples each: one device buffer plays them out.
        writeFile("data/snd/beep.wav", makeWav(std::vector<uint8_t>(100, 140)));
        writeFile("data/snd/c1.wav", makeWav(std::vector<uint8_t>(100, 129)));
        writeFile("data/snd/c2.wav", makeWav(std::vector<uint8_t>(100, 130)));
        writeFile("data/snd/c3.wav", makeWav(std::vector<uint8_t>(100, 131)));
        writeFile("data/snd/once.wav", makeWav(std::vector<uint8_t>(300, 160)));
        writeFile("data/snd/tone.ogg", fixture("tone.ogg"));
        writeFile("data/snd/music32k.ogg", fixture("music32k.ogg"));
        writeText("data/snd/sound.ini", kIni);
        ASSERT_EQ(sndInit(), 1);
    }
    static sndSample* sample(sndEntry* e) { return dynamic_cast<sndSample*>(e); }
    static int channelOf(const char* name) {
        sndSample* s = sample(sndFind(name));
        return s ? s->channel : -1;
    }
    // The whole decoded file, through a stream of its own.
    static std::vector<uint8_t> decoded(const char* name) {
        sndStream* s = sndOpenStream(name);
        std::vector<uint8_t> all;
        if (s && s->open(name) == 0) {
            all.resize(s->length);
            s->read(all.data(), (int)all.size(), 0);
        }
        sndDeleteStream(s);
        return all;
    }
    static void play(int buffers) {
        for (int i = 0; i < buffers; ++i) FakeDevice::done();
    }
};

TEST_F(LibTest, LoadLibReadsEntriesWithDefaultsFromMain) {
    EXPECT_EQ(sndLoadLib("data/snd/sound.ini"), 7);
    sndSample* beep = sample(sndFind("BEEP"));
    ASSERT_NE(beep, nullptr);
    EXPECT_STREQ(beep->file, "data/snd/beep.wav");
    EXPECT_EQ(beep->type(), SNDTYPE_SOUND);
    EXPECT_FLOAT_EQ(beep->volume, 0.8f);
    EXPECT_EQ(dibGetVolume(beep->channel), (int)(unsigned)(0.8f * 127.0f));
    EXPECT_FLOAT_EQ(beep->pan, 0.25f);
    EXPECT_FLOAT_EQ(beep->maxFrq, 1.0f);  // no maxfrq anywhere: both become 1
    EXPECT_FLOAT_EQ(beep->minFrq, 1.0f);
    EXPECT_FALSE(beep->flags & SND_LOOP);
    sndSample* loud = sample(sndFind("loud"));
    ASSERT_NE(loud, nullptr);
    EXPECT_EQ(dibGetVolume(loud->channel), 127);
    EXPECT_FLOAT_EQ(loud->maxFrq, 2.0f);
    EXPECT_FLOAT_EQ(loud->minFrq, 0.5f);
    EXPECT_TRUE(loud->flags & SND_LOOP);
    // The loop key is only a record: a play never loops.
    sndPlay("loud");
    play(1);
    EXPECT_EQ(IsPlay(loud), 0);
    EXPECT_EQ(log(), "");
}

TEST_F(LibTest, GroupsHoldTheirMembersAndLaterSectionsMakeNewEntries) {
    sndLoadLib("data/snd/sound.ini");
    sndGroup* click = dynamic_cast<sndGroup*>(sndFind("click"));
    ASSERT_NE(click, nullptr);
    // The list ends at the first missing key: name4 is never read.
    ASSERT_EQ(click->count(), 3);
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "click%d", i + 1);
        EXPECT_EQ(click->members[i], sndFind(name));
        EXPECT_EQ(click->members[i]->refs(), 2);  // the library's and the group's
    }
    // beep, loud, click and its three members, the three member sections again,
    // and the empty group.
    EXPECT_EQ(sndCount(), 10);
    sndGroup* empty = dynamic_cast<sndGroup*>(sndFind("empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count(), 0);
    EXPECT_EQ(sndPlay("empty"), nullptr);
    EXPECT_EQ(sndPlayLib("click"), nullptr);  // a group is not playable by itself
}

TEST_F(LibTest, GroupsThatNameEachOtherPlayNothingInsteadOfHanging) {
    writeText("data/snd/cycle.ini",
              "[a]\r\nname0=b\r\n[b]\r\nname0=a\r\nname1=nosuch\r\n[c]\r\nname0=c\r\n");
    sndLoadLib("data/snd/cycle.ini");
    for (const char* name : {"a", "b", "c"}) EXPECT_EQ(sndPlay(name), nullptr) << name;
    sndGroup* b = dynamic_cast<sndGroup*>(sndFind("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->count(), 1) << "a member without a section is left out";
}

TEST_F(LibTest, GroupPicksFollowTheLibrarysGeneratorAndReferencesComeBack) {
    sndLoadLib("data/snd/sound.ini");
    sndGroup* click = dynamic_cast<sndGroup*>(sndFind("click"));
    ASSERT_NE(click, nullptr);
    coreRandom expect;  // seed 125423, as at start
    std::vector<int> picks, wanted;
    for (int i = 0; i < 12; ++i) {
        sndEntry* e = sndPlay("click");
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->flags & SND_AUTO);
        EXPECT_EQ(IsPlay(e), 1);
        picks.push_back((int)(std::find(click->members, click->members + 3, e) - click->members));
        wanted.push_back((3 * expect.next()) >> 15);
        play(1);  // plays it out before the next pick
    }
    EXPECT_EQ(picks, wanted);
    sndPlay(nullptr);  // releases the last finished play, plays nothing
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(click->members[i]->refs(), 2) << i;
        EXPECT_FALSE(click->members[i]->flags & SND_AUTO);
    }
}

TEST_F(LibTest, AFileNotInTheLibraryPlaysOnceAndGoes) {
    int before = sndCount();
    sndEntry* e = sndPlay("data/snd/once.wav");
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "data/snd/once.wav");
    EXPECT_EQ(e->refs(), 1);
    EXPECT_EQ(sndCount(), before + 1);
    int ch = sample(e)->channel;
    ASSERT_GE(ch, 0);
    sndPlayLib("nothing");
    EXPECT_EQ(sndFind("data/snd/once.wav"), e) << "still playing: kept";
    play(2);
    EXPECT_EQ(sndFind("data/snd/once.wav"), e) << "stopped, but released only at the next play";
    sndPlayLib("nothing");
    EXPECT_EQ(sndFind("data/snd/once.wav"), nullptr);
    EXPECT_EQ(sndCount(), before);
    EXPECT_EQ(dibChannelData(ch), nullptr);
}

TEST_F(LibTest, PlayingAgainWhilePlayingIsReleasedOnceWithTheFirst) {
    int before = sndCount();
    sndEntry* e = sndPlay("data/snd/once.wav");
    EXPECT_EQ(sndPlay("data/snd/once.wav"), e);
    EXPECT_EQ(sndPlay("DATA/SND/ONCE.WAV"), e);
    EXPECT_EQ(e->refs(), 1);
    play(2);
    sndPlay(nullptr);
    EXPECT_EQ(sndFind("data/snd/once.wav"), nullptr);
    EXPECT_EQ(sndCount(), before);
    // A library entry comes back to its own reference the same way.
    sndLoadLib("data/snd/sound.ini");
    sndEntry* beep = sndFind("beep");
    sndPlay("beep");
    sndPlay("beep");
    EXPECT_EQ(beep->refs(), 2);
    play(1);
    sndPlay(nullptr);
    EXPECT_EQ(beep->refs(), 1);
    EXPECT_FALSE(beep->flags & SND_AUTO);
}

TEST_F(LibTest, TypeVolumes) {
    sndLoadLib("data/snd/sound.ini");
    int before = sndCount();
    sndSetVolume(0.005f, SNDTYPE_SOUND);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_SOUND), 0.005f);
    EXPECT_EQ(sndPlay("data/snd/once.wav"), nullptr);
    EXPECT_EQ(sndPlay("beep"), nullptr);
    EXPECT_EQ(sndPlayLib("beep"), nullptr);
    EXPECT_EQ(sndCount(), before) << "nothing created";
    sndSetVolume(0.5f, SNDTYPE_SOUND);
    EXPECT_EQ(dibGetVolume(channelOf("beep")), (int)(unsigned)(0.5f * 0.8f * 127.0f));
    // Bad types are ignored; settings beyond range do not wrap around.
    sndSetVolume(0.3f, 7);
    EXPECT_EQ(sndGetVolume(7), 0.0f);
    EXPECT_EQ(sndPlay("beep", -1), nullptr);
    sndSetVolume(-1.0f, SNDTYPE_SOUND);
    EXPECT_EQ(dibGetVolume(channelOf("beep")), 0);
    sndSetVolume(100.0f, SNDTYPE_SOUND);
    EXPECT_EQ(dibGetVolume(channelOf("beep")), 255);
}

TEST_F(LibTest, UnplayableFilesLogOnceAndPlayNothing) {
    sndEntry* e = sndPlay("data/snd/nothere.wav");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(sample(e)->channel, -1);
    EXPECT_EQ(IsPlay(e), 0);
    writeText("data/snd/bad.ogg", "not an ogg");
    sndPlay("data/snd/bad.ogg");
    EXPECT_EQ(log(), "Error sound format - data/snd/nothere.wav\nError sound format - data/snd/bad.ogg\n");
}

TEST_F(LibTest, AShortOggEffectIsDecodedWholeIntoItsChannel) {
    sndEntry* e = sndPlay("data/snd/tone.ogg");
    ASSERT_NE(e, nullptr);
    sndSample* s = sample(e);
    EXPECT_EQ(s->stream, nullptr);
    std::vector<uint8_t> all = decoded("data/snd/tone.ogg");
    ASSERT_EQ(all.size(), 10000u);
    EXPECT_EQ(std::memcmp(dibChannelData(s->channel), all.data(), all.size()), 0);
    EXPECT_EQ(IsPlay(e), 1);
    play(20);  // 5000 frames at one frame per sample
    EXPECT_EQ(IsPlay(e), 0);
}

TEST_F(LibTest, StopTypeStopsOnlyThatType) {
    sndLoadLib("data/snd/sound.ini");
    sndEntry* fx = sndPlay("data/snd/once.wav");
    sndMusic("data/snd/music32k.ogg");
    sndEntry* m = sndCurrentMusic();
    sndStopType(SNDTYPE_SOUND);
    EXPECT_EQ(IsPlay(fx), 0);
    EXPECT_EQ(IsPlay(m), 1);
    sndStopType(SNDTYPE_MUSIC);
    EXPECT_EQ(IsPlay(m), 0);
    EXPECT_FALSE(m->flags & SND_QUANT);
}

TEST_F(LibTest, MusicSameNameOtherNameAndAfterStop) {
    const char* a = "data/snd/music32k.ogg";
    sndMusic(a);
    sndSample* m = sample(sndCurrentMusic());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type(), SNDTYPE_MUSIC);
    EXPECT_NE(m->stream, nullptr) << "music always streams";
    EXPECT_EQ(IsPlay(m), 1);
    EXPECT_TRUE(m->flags & SND_QUANT);
    play(5);
    int pos, step;
    dibTell(m->channel, &pos, &step);
    EXPECT_EQ(pos, 5 * 742);  // 371 frames of 32 kHz data per buffer
    // The same name (any case): left playing where it is.
    sndMusic("DATA/SND/MUSIC32K.OGG");
    EXPECT_EQ(sndCurrentMusic(), m);
    int pos2;
    dibTell(m->channel, &pos2, &step);
    EXPECT_EQ(pos2, pos);
    // Stopped, then the same name: from the start, the ring refilled.
    sndMusicStop();
    EXPECT_EQ(IsPlay(m), 0);
    EXPECT_EQ(m->streamed, 0u);
    sndMusic(a);
    EXPECT_EQ(IsPlay(m), 1);
    dibTell(m->channel, &pos2, &step);
    EXPECT_EQ(pos2, 0);
    std::vector<uint8_t> all = decoded(a);
    EXPECT_EQ(std::memcmp(dibChannelData(m->channel), all.data(), SND_RING), 0);
    sndMusic(nullptr);  // resumes: nothing changes
    EXPECT_EQ(sndCurrentMusic(), m);
    // Another name: the old track is destroyed, the new one plays.
    sndMusic("data/snd/tone.ogg");
    EXPECT_EQ(sndFind(a), nullptr);
    sndEntry* t = sndCurrentMusic();
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->name, "data/snd/tone.ogg");
    EXPECT_EQ(IsPlay(t), 1);
}

TEST_F(LibTest, ALibraryEntryUsedAsMusicStopsWhenTheMusicChanges) {
    sndLoadLib("data/snd/sound.ini");
    sndEntry* beep = sndFind("beep");
    sndMusic("beep");
    EXPECT_EQ(sndCurrentMusic(), beep);
    EXPECT_EQ(beep->type(), SNDTYPE_MUSIC);
    EXPECT_EQ(beep->refs(), 2);
    play(3);
    EXPECT_EQ(IsPlay(beep), 1) << "music loops";
    sndMusic("data/snd/tone.ogg");
    EXPECT_EQ(sndFind("beep"), beep);
    EXPECT_EQ(beep->refs(), 1);
    EXPECT_EQ(IsPlay(beep), 0);
}

TEST_F(LibTest, SetVolumeReachesPlayingMusicAtOnce) {
    sndMusic("data/snd/music32k.ogg");
    int ch = sample(sndCurrentMusic())->channel;
    EXPECT_EQ(dibGetVolume(ch), 127);
    sndSetVolume(0.5f, SNDTYPE_MUSIC);
    EXPECT_EQ(dibGetVolume(ch), 63);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_SOUND), 1.0f);
}

TEST_F(LibTest, MusicRingAlwaysHoldsTheNextBytesOfTheTrack) {
    // 32 kHz: 742 bytes per buffer, which does not divide the ring, so refills
    // wrap at its end; the looping track is 160,000 bytes, longer than the ring.
    const char* name = "data/snd/music32k.ogg";
    std::vector<uint8_t> all = decoded(name);
    ASSERT_EQ(all.size(), 160000u);
    sndMusic(name);
    sndSample* m = sample(sndCurrentMusic());
    const uint8_t* ring = (const uint8_t*)dibChannelData(m->channel);
    for (int round = 0; round < 8; ++round) {
        play(round == 3 ? 1 : 61);
        // While muted the mixer stands still, and so does the refill.
        if (round == 6) dibSetVolume(m->channel, 0);
        if (round == 7) dibSetVolume(m->channel, 127);
        int pos, step;
        dibTell(m->channel, &pos, &step);
        ASSERT_EQ((uint32_t)pos, m->streamed % SND_RING) << round;
        for (uint32_t i = 0; i < SND_RING; ++i)
            ASSERT_EQ(ring[(m->streamed + i) % SND_RING], all[(m->streamed + i) % all.size()])
                << "round " << round << " byte " << i;
    }
    EXPECT_GT(m->streamed, all.size()) << "the track looped";
}

TEST_F(LibTest, ATrackThatDoesNotLoopPlaysOutItsRingThenStops) {
    const char* name = "data/snd/music32k.ogg";
    sndEntry* e = sndPlay(name, SNDTYPE_MUSIC);
    ASSERT_NE(e, nullptr);
    sndSample* s = sample(e);
    ASSERT_NE(s->stream, nullptr);
    int buffers = 0;
    while (IsPlay(e) && buffers < 1000) {
        FakeDevice::done();
        ++buffers;
    }
    // 160,000 bytes at 742 a buffer: the mixer reaches the end in the 216th
    // buffer (one more if the ring's wrap cost it a frame), and only then stops.
    EXPECT_GE(buffers, 216);
    EXPECT_LE(buffers, 217);
    std::vector<int16_t> last = FakeDevice::lastBuffer();
    int heard = 0;
    while (heard < 256 && last[heard] != 0) ++heard;
    // The last 236 frames of the track take 236 x 256 / 371 = 163 samples; the
    // rest of the ring holds silence.
    EXPECT_NEAR(heard, 163, 2);
    for (int i = heard; i < 256; ++i) ASSERT_EQ(last[i], 0) << i;
    EXPECT_FALSE(e->flags & (SND_QUANT | SND_PLAYING));
    sndPlay(nullptr);
    EXPECT_EQ(sndFind(name), nullptr);
}

TEST_F(LibTest, UnheardMusicKeepsItsTimeWithoutBeingDecoded) {
    // Where nobody hears the output the track is not decoded, but it plays for
    // exactly as long: what the game sees of it (playing or not, where it is)
    // must not depend on anyone listening.
    const char* name = "data/snd/music32k.ogg";
    std::vector<uint32_t> course[2];
    for (int deaf = 0; deaf < 2; ++deaf) {
        FakeDevice::deaf = deaf != 0;
        sndEntry* e = sndPlay(name, SNDTYPE_MUSIC);
        ASSERT_NE(e, nullptr);
        sndSample* s = sample(e);
        uint8_t* ring = (uint8_t*)dibChannelData(s->channel);
        if (deaf) std::memset(ring, 0, SND_RING);
        for (int b = 0; b < 1000 && IsPlay(e); ++b) {
            FakeDevice::done();
            course[deaf].push_back(s->streamed);
        }
        if (deaf) {
            int decoded = 0;
            for (uint32_t i = 0; i < SND_RING; ++i) decoded += ring[i] != 0;
            EXPECT_EQ(decoded, 0) << "the ring was filled for nobody";
        }
        sndPlay(nullptr);
    }
    EXPECT_GE(course[0].size(), 216u);
    EXPECT_EQ(course[0], course[1]);
}

TEST_F(LibTest, InactiveProgramNeitherMixesNorRefills) {
    sndMusic("data/snd/music32k.ogg");
    sndSample* m = sample(sndCurrentMusic());
    play(2);
    uint32_t streamed = m->streamed;
    sndSetActive(0);
    play(3);
    EXPECT_EQ(m->streamed, streamed);
    EXPECT_EQ(FakeDevice::lastBuffer(), std::vector<int16_t>(256, 0));
    sndSetActive(1);
    play(1);
    EXPECT_EQ(m->streamed, streamed + 742);
}

TEST_F(LibTest, DoneReleasesEverything) {
    sndLoadLib("data/snd/sound.ini");
    sndMusic("data/snd/music32k.ogg");
    sndPlay("click");
    sndDone();
    EXPECT_EQ(sndCount(), 0);
    EXPECT_EQ(sndCurrentMusic(), nullptr);
    EXPECT_EQ(dibIsOpen(), 0);
    for (int ch = 0; ch < DIB_CHANNELS; ++ch) ASSERT_EQ(dibChannelData(ch), nullptr) << ch;
}

TEST_F(SndTest, WithoutADeviceTheLibraryLoadsNothingAndLogsOnlyTheDevice) {
    FakeDevice::openOk = false;
    writeText("data/snd/sound.ini", "[beep]\r\nname=data/snd/beep.wav\r\nmaxvolume=1\r\n");
    EXPECT_EQ(sndInit(), 0);
    EXPECT_EQ(sndLoadLib("data/snd/sound.ini"), 1);
    sndEntry* e = sndPlay("beep");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(IsPlay(e), 0);
    sndMusic("data/snd/menumusic.ogg");
    EXPECT_EQ(IsPlay(sndCurrentMusic()), 0);
    EXPECT_EQ(log(), "dibInit(): Error waveOutOpen\n");
}

}  // namespace
