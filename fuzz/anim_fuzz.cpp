// Animation tables of any content, read the two ways the game reads them:
// as the hero's "data/anim/hero.ini" (fourteen strips: place, image, frames,
// time), after which the hero plays every event for a while; and as the key
// frames of an animated window ("animkey" of its layout section), which then
// moves through a few cycles. The hero's shipped image names load small
// strips here; other names load nothing, as a missing file does.
#include "fuzz_common.h"
#include "chars/hero.h"
#include "gr/font.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "ui/anim.h"

#include <algorithm>

namespace {
const char* const kHeroFile = "data/anim/hero.ini";
const char* const kLayout = "data/ini/anim.ini";

void silent(const char*) {}
void silentStop() {}
const HeroSound kSilent = {silent, silent, silentStop, silentStop};

void checkHero() {
    const Hero& h = heroGet();
    for (const HeroAnim& a : h.anims) FUZZ_CHECK(a.time >= 1);
    FUZZ_CHECK(h.anim >= 0 && h.anim < HERO_ANIMS);
    FUZZ_CHECK(h.duration >= 1);
    FUZZ_CHECK(h.phraseSlot < 0 || h.phraseSlot >= HERO_TEXT_SLOTS - 1 || (h.line1 && h.line2));
}

void releaseHero() {
    Hero& h = heroGet();
    for (HeroAnim& a : h.anims) grReleaseSprite(a.sprite);
    grReleaseSprite(h.bubble);
    grReleaseSprite(h.font);
    h = Hero();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::root();
        fuzz::makeDir("data/anim");
        fuzz::makeDir("data/ini");
        for (int i = 0; i < HERO_ANIMS; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "data/anim/hero%02d.tga", i);
            fuzz::pinTinyTga(name, 2, 12 + i);
        }
        // The game font the hero takes a reference of, kept loaded too.
        fuzz::putTinyTga("data/fontgame.tga", 8, 8);
        static const char metrics[] = "1 0 8 0\n";
        fuzz::put("data/fontgame.fh", (const uint8_t*)metrics, sizeof metrics - 1);
        FUZZ_CHECK(grGetFont("data/fontgame.tga"));
        static const char layout[] = "[w]\r\nanimkey=data/anim/hero.ini\r\nx=7\r\ny=9\r\n";
        fuzz::put(kLayout, (const uint8_t*)layout, sizeof layout - 1);
        heroSetSound(&kSilent);
        return true;
    }();
    (void)ready;
    fuzz::freshLog();
    fuzz::put(kHeroFile, data, size);
    iniFree();

    heroLoad();
    Hero& h = heroGet();
    h.rng.seed = (uint32_t)size;  // the load seeds it from the clock
    checkHero();
    // Every event kind once, each followed by steps enough for short plays.
    for (int kind = 0; kind <= 18; ++kind) {
        heroEvent(kind, (int)(size % 60) - 5);
        for (int step = 0; step < 12; ++step) heroUpdate(25);
        checkHero();
    }
    releaseHero();

    // The same text as an animated window's key frames: between two key frames
    // the window stands on the line that joins them.
    AnimWnd w;
    w.Load(kLayout, "w");
    FUZZ_CHECK(w.frameCount >= 1 && w.frameCount <= ANIM_MAX_FRAMES);
    int lowX = w.x, highX = w.x, lowY = w.y, highY = w.y;
    for (int i = 0; i < w.frameCount; ++i) {
        lowX = std::min<int>(lowX, w.frames[i].x), highX = std::max<int>(highX, w.frames[i].x);
        lowY = std::min<int>(lowY, w.frames[i].y), highY = std::max<int>(highY, w.frames[i].y);
    }
    for (int i = 0; i < 64; ++i) {
        w.Update(i * 37 + 1);
        FUZZ_CHECK(w.x >= lowX && w.x <= highX && w.y >= lowY && w.y <= highY);
    }
    iniFree();
    return 0;
}
