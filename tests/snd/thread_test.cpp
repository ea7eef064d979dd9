// The audio callback on a real second thread while the game plays, stops and
// switches sounds. Meant to run under ThreadSanitizer as well; in a plain build
// it still checks that nothing deadlocks or goes missing.
#include "snd/snd_fixture.h"
#include "snd/dib.h"
#include "snd/snd.h"
#include <atomic>
#include <thread>

namespace {

TEST_F(SndTest, CallbackThreadAgainstTheGame) {
    writeFile("data/snd/a.wav", makeWav(std::vector<uint8_t>(400, 150)));
    writeFile("data/snd/b.wav", makeWav(std::vector<uint8_t>(900, 100)));
    writeFile("data/snd/tone.ogg", fixture("tone.ogg"));
    writeFile("data/snd/music32k.ogg", fixture("music32k.ogg"));
    writeText("data/snd/sound.ini",
              "[main]\r\nmaxvolume=1\r\n[fx]\r\nname0=a\r\nname1=b\r\n"
              "[a]\r\nname=data/snd/a.wav\r\n[b]\r\nname=data/snd/b.wav\r\n");
    ASSERT_EQ(sndInit(), 1);
    sndLoadLib("data/snd/sound.ini");

    std::atomic<bool> stop{false};
    std::atomic<int> buffers{0};
    std::thread audio([&] {
        while (!stop) {
            FakeDevice::done();
            buffers++;
        }
    });
    const char* tracks[] = {"data/snd/music32k.ogg", "data/snd/tone.ogg"};
    for (int i = 0; i < 300; ++i) {
        sndPlay("fx");
        if (i % 7 == 0) sndPlay("data/snd/tone.ogg");
        if (i % 5 == 0) sndMusic(tracks[(i / 5) % 2]);
        if (i % 11 == 0) sndMusicStop();
        if (i % 13 == 0) sndStopType(SNDTYPE_SOUND);
        sndSetVolume((float)(i % 10) / 10.0f, i % 2);
        if (i % 17 == 0) sndSetActive(i % 2);
        IsPlay(sndCurrentMusic());
    }
    sndSetActive(1);
    sndSetVolume(1.0f, 0);
    sndSetVolume(1.0f, 1);
    sndDone();  // closes the device while the thread still calls back
    stop = true;
    audio.join();
    EXPECT_GT(buffers.load(), 0);
    EXPECT_EQ(sndCount(), 0);
    for (int ch = 0; ch < DIB_CHANNELS; ++ch) ASSERT_EQ(dibChannelData(ch), nullptr) << ch;
}

}  // namespace
