// The hero's loading from its INI files and what it draws, on small fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/mem.h"
#include "chars/hero.h"
#include "gr/blit.h"
#include "gr/font.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "common/tmp_root.h"
#include "common/tga.h"

namespace {

// 24-bit top-down TGA of w x (h * colours.size()): one solid frame per colour.
std::string tga(int w, int h, const std::vector<uint32_t>& colours) {
    return tgaImage(w, h * (int)colours.size(), [&](int, int y) { return colours[y / h]; });
}

const uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF;

int16_t rgb565(uint32_t c) { return (int16_t)grRGB565(c); }

class HeroResTest : public ::testing::Test {
protected:
    TmpProgramDir root;

    void SetUp() override {
        heroGet() = Hero();
        std::string ini;
        for (int i = 0; i < HERO_ANIMS; i++) {
            char sec[64];
            std::snprintf(sec, sizeof sec, "[%02d]\r\n", i);
            ini += sec;
            if (i == 5) continue;  // no keys at all: length and time read 0
            // Animation i: 6 pixels wide, i % 3 + 1 frames of 5 rows, red then green then blue.
            int frames = i % 3 + 1;
            std::string name = "data/anim/h" + std::to_string(i) + ".tga";
            std::vector<uint32_t> colours = {RED, GREEN, BLUE};
            colours.resize(frames);
            auto img = tga(6, 5, colours);
            root.put(name, img.data(), img.size());
            ini += "x=" + std::to_string(10 + i) + "\r\ny=" + std::to_string(20 + i) + "\r\nname=" + name +
                   "\r\nalpha=\r\nlength=" + std::to_string(frames) + "\r\ntime=" + std::to_string(2 * frames) +
                   "\r\n";
        }
        root.put("data/anim/hero.ini", ini);
        auto h5 = tga(6, 15, {WHITE});
        root.put("data/anim/h5.tga", h5.data(), h5.size());  // never named: 5 has no keys

        root.put("data/english.ini",
                   "[dialog]\r\npath=data/bubble.tga\r\n"
                   "[hero]\r\n"
                   "MenuHello1=A\r\nMenuHello2=AA\r\n"
                   "GameGo1=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\nGameGo2=next\r\n"
                   "StartSwap22=last\r\n");
        auto bubble = tga(8, 8, {BLUE});
        root.put("data/bubble.tga", bubble.data(), bubble.size());
        // One white glyph 'A', 4 x 6.
        auto font = tga(4, 6, {WHITE});
        root.put("data/fontgame.tga", font.data(), font.size());
        root.put("data/fontgame.fh", "1 0 6 1 65 0 0 4 0\r\n");
    }
    void TearDown() override {
        heroGet() = Hero();
        grSetTarget(nullptr);
        grSpriteTableClear();
        iniFree();
    }
};

TEST_F(HeroResTest, LoadsAnimationsPhrasesAndBubble) {
    static float told;
    told = 0.0f;
    heroLoad([](float delta) { told += delta; });
    EXPECT_NEAR(told, 0.14f, 1e-5);  // one step for each of the 14 animations

    const Hero& h = heroGet();
    for (int i = 0; i < HERO_ANIMS; i++) {
        if (i == 5) continue;
        const HeroAnim& a = h.anims[i];
        int frames = i % 3 + 1;
        EXPECT_EQ(a.x, 10 + i);
        EXPECT_EQ(a.y, 20 + i);
        EXPECT_EQ(a.time, 2 * frames);
        ASSERT_NE(a.sprite, nullptr) << i;
        EXPECT_EQ(a.sprite->height, 5) << i;
        EXPECT_EQ(a.sprite->frames, frames) << i;
        EXPECT_EQ(a.sprite->period, 2 * frames) << i;
    }
    // The current animation is the talking one.
    EXPECT_EQ(h.anim, 9);
    EXPECT_EQ(h.sprite, h.anims[9].sprite);
    EXPECT_EQ(h.x, 19);
    EXPECT_EQ(h.y, 29);
    EXPECT_EQ(h.duration, h.anims[9].time);
    EXPECT_EQ(h.width, 6);
    EXPECT_EQ(h.height, 5);

    EXPECT_STREQ(h.texts[2], "A");
    EXPECT_STREQ(h.texts[3], "AA");
    EXPECT_STREQ(h.texts[0], "ABCDEFGHIJKLMNOPQRS");  // cut to the slot
    EXPECT_STREQ(h.texts[1], "next");                 // and the next line intact
    EXPECT_STREQ(h.texts[49], "last");
    EXPECT_STREQ(h.texts[48], "");
    EXPECT_STREQ(h.texts[14], "");
    ASSERT_NE(h.bubble, nullptr);
    EXPECT_EQ(h.bubble->width, 8);
    ASSERT_NE(h.font, nullptr);
    EXPECT_EQ(grFontHeight(h.font), 6);
}

TEST_F(HeroResTest, AnimationWithoutLengthOrTimeIsOneFrameOfOneStep) {
    // Section 05 is empty; give it a picture by hand the way a broken file would.
    std::string ini = "[05]\r\nname=data/anim/h5.tga\r\nlength=0\r\ntime=0\r\n";
    auto full = root.readBytes("data/anim/hero.ini");
    std::string text(full.begin(), full.end());
    text.replace(text.find("[05]\r\n"), 6, ini);
    root.put("data/anim/hero.ini", text);
    heroLoad();
    Hero& h = heroGet();
    ASSERT_NE(h.anims[5].sprite, nullptr);
    EXPECT_EQ(h.anims[5].sprite->frames, 1);
    EXPECT_EQ(h.anims[5].sprite->height, 15);
    EXPECT_EQ(h.anims[5].time, 1);
    EXPECT_GE(h.anims[5].sprite->period, 1);

    // The end of a wave (animation 5) still finishes and the hero idles again.
    heroSetVisible(1);
    h.gate = 0;
    heroEvent(12, 0);
    heroUpdate(25);
    EXPECT_EQ(h.anim, 5);
    heroUpdate(25);
    heroUpdate(25);
    EXPECT_EQ(heroState(), 17);
}

class HeroDrawTest : public HeroResTest {
protected:
    grSprite* canvas = nullptr;
    void SetUp() override {
        HeroResTest::SetUp();
        canvas = makeCanvas(320, 240);
        ASSERT_NE(canvas, nullptr);
        grSetTarget(canvas);
        heroLoad();
        heroSetVisible(1);
    }
    int16_t px(int x, int y) const { return ((const int16_t*)(canvas->pixels + y * canvas->pitch))[x]; }
    void drawFrame() {
        grFillRect(0, 0, 320, 240, 0xFF000000);
        heroDraw();
    }
    // A blank direct-colour canvas in the sprite table, so the table frees it.
    static grSprite* makeCanvas(int w, int h);
};

TEST_F(HeroDrawTest, DrawsTheGreetingBubbleAndLines) {
    Hero& h = heroGet();
    heroEvent(15, 2);
    heroUpdate(25);
    drawFrame();
    EXPECT_EQ(px(19, 29), 0) << "hidden while the greeting waits";

    while (!(h.state == 14 && h.phase == -1)) heroUpdate(25);
    drawFrame();
    // Animation 9 has one frame (9 % 3 + 1 = 1), red, at (19, 29).
    EXPECT_EQ(px(19, 29), rgb565(RED));
    EXPECT_EQ(px(24, 33), rgb565(RED));
    EXPECT_EQ(px(25, 33), 0);
    EXPECT_EQ(px(18, 29), 0);
    // The bubble at (228, 55); "A" centred at (271, 73) and "AA" at (271, 83).
    EXPECT_EQ(px(228, 55), rgb565(BLUE));
    EXPECT_EQ(px(227, 55), 0);
    EXPECT_EQ(px(269, 70), rgb565(WHITE));
    EXPECT_EQ(px(272, 75), rgb565(WHITE));
    EXPECT_EQ(px(268, 70), 0);
    EXPECT_EQ(px(273, 70), 0);
    EXPECT_EQ(px(267, 80), rgb565(WHITE));
    EXPECT_EQ(px(274, 85), rgb565(WHITE));
    EXPECT_EQ(px(275, 80), 0);

    heroSetVisible(0);
    drawFrame();
    EXPECT_EQ(px(19, 29), 0);
    EXPECT_EQ(px(228, 55), 0);
}

TEST_F(HeroDrawTest, TheTickPicksTheFrame) {
    Hero& h = heroGet();
    h.gate = 0;
    heroEvent(16, 0);  // animation 1: two frames, red then green, period 4
    heroUpdate(25);
    ASSERT_EQ(h.anim, 1);
    drawFrame();
    EXPECT_EQ(px(11, 21), rgb565(RED));
    EXPECT_EQ(px(228, 55), 0) << "no bubble outside a phrase";
    heroUpdate(25);
    heroUpdate(25);
    ASSERT_EQ(h.tick, 2);
    drawFrame();
    EXPECT_EQ(px(11, 21), rgb565(GREEN));
}

}  // namespace

namespace {

grSprite* HeroDrawTest::makeCanvas(int w, int h) {
    void* p = memAlloc(sizeof(grSprite));
    if (!p) return nullptr;
    std::memset(p, 0, sizeof(grSprite));
    grSprite* s = new (p) grSprite();
    s->width = (int16_t)w;
    s->height = (int16_t)h;
    s->period = 1;
    s->frames = 1;
    s->refs = 2;  // one reference
    grLoadSprite(s);  // no file name: blank pixels of this size
    grSpriteTableInsert(s);
    return s;
}

}  // namespace
