// The hero's pictures, phrases and drawing.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/clock.h"
#include "chars/hero.h"
#include "gr/blit.h"
#include "gr/font.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "res/lang.h"

namespace {

const char* const kAnimFile = "data/anim/hero.ini";
const char* const kFontFile = "data/fontgame.tga";

// Phrase slot n holds key <base>1 (or <base>2 for slot n + 1); slots 14 and 16
// are kept free.
const struct {
    int slot;
    const char* key;
} kPhrases[] = {
    {0, "GameGo"},        {2, "MenuHello"},      {4, "MenuStart"},     {6, "MenuOptions"},
    {8, "MenuScores"},    {10, "MenuHelp"},      {12, "MenuExit"},     {18, "MenuName"},
    {20, "Back"},         {22, "Resume"},        {24, "Abort"},        {26, "GameMenu"},
    {28, "GameResume"},   {30, "TNTBonus"},      {32, "CHAINBonus"},   {34, "HeroGood1"},
    {36, "HeroGood2"},    {38, "HeroGood3"},     {40, "StartKlassic"}, {42, "StartArcada"},
    {44, "StartStrateg"}, {46, "StartSwap1"},    {48, "StartSwap2"},
};

// Longer phrases are cut to what the slot holds rather than running into the
// next line's slot.
void setText(char* slot, const char* text) {
    std::snprintf(slot, HERO_TEXT_SIZE, "%s", text);
}

void copyValue(char* out, size_t size, const char* value) { std::snprintf(out, size, "%s", value); }

}  // namespace

void heroLoadTexts() {
    Hero& h = heroGet();
    std::memset(h.texts, 0, sizeof h.texts);
    for (const auto& p : kPhrases) {
        char key[32];
        std::snprintf(key, sizeof key, "%s1", p.key);
        setText(h.texts[p.slot], langGetString("hero", key));
        std::snprintf(key, sizeof key, "%s2", p.key);
        setText(h.texts[p.slot + 1], langGetString("hero", key));
    }
}

void heroLoad(void (*progress)(float delta)) {
    Hero& h = heroGet();

    // Each run idles differently: the generator starts from the clock.
    h.rng.seed = (uint32_t)std::fmod(std::fabs((double)timeGetMs()), 4294967296.0);

    int lengths[HERO_ANIMS];
    for (int i = 0; i < HERO_ANIMS; i++) {
        HeroAnim& a = h.anims[i];
        char section[8];
        std::snprintf(section, sizeof section, "%02d", i);
        a.x = iniGetInt(kAnimFile, section, "x");
        a.y = iniGetInt(kAnimFile, section, "y");
        lengths[i] = iniGetInt(kAnimFile, section, "length");
        a.time = iniGetInt(kAnimFile, section, "time");
        char name[256], alpha[256];
        copyValue(name, sizeof name, iniGetString(kAnimFile, section, "name"));
        copyValue(alpha, sizeof alpha, iniGetString(kAnimFile, section, "alpha"));
        grReleaseSprite(a.sprite);  // a second load must not leak the first
        a.sprite = grGetSprite(name, alpha, 0);
        if (progress) progress(0.01f);
    }
    for (int i = 0; i < HERO_ANIMS; i++) {
        HeroAnim& a = h.anims[i];
        // A missing or zero length or time would divide by zero when the frame
        // is picked, and a play of no steps would never end: both count as 1.
        if (a.time < 1) a.time = 1;
        grSetAnim(a.sprite, a.time, lengths[i] < 1 ? 1 : lengths[i]);
    }

    const HeroAnim& idle = h.anims[9];
    h.anim = 9;
    h.sprite = idle.sprite;
    h.x = idle.x;
    h.y = idle.y;
    h.duration = idle.time;
    h.width = h.sprite ? h.sprite->width : 0;
    h.height = h.sprite ? h.sprite->height : 0;

    heroLoadTexts();
    grReleaseSprite(h.bubble);
    h.bubble = grGetSprite(langGetString("dialog", "path"), nullptr, 0);

    // The game font is loaded before the hero; this takes one more reference.
    grReleaseSprite(h.font);
    h.font = grGetFont(kFontFile);
}

void heroDraw() {
    const Hero& h = heroGet();
    if (!heroShown(h)) return;
    if (h.sprite) grDrawSprite(h.x, h.y, h.sprite, h.tick);
    if (!heroBubbleShown(h)) return;
    if (h.bubble) grDrawSprite(228, 55, h.bubble, 0);
    if (h.font) {
        grDrawText(h.font, 271, 73, h.line1, 0, 0, 0);
        grDrawText(h.font, 271, 83, h.line2, 0, 0, 0);
    }
}
