// Reading a window's look from its section of a layout file.
#include <cstdio>

#include "gr/font.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "ui/wnd.h"

// Sound names hold 15 characters; longer ones are cut.
static void copyName15(char* dst, const char* src) {
    int i = 0;
    for (; i < 15 && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

// The INI store hands back one shared buffer, so each value is copied before
// the next read (or an image load, which may read files) can replace it.
static void readValue(char* out, const char* file, const char* section, const char* key) {
    snprintf(out, 256, "%s", iniGetString(file, section, key));
}

void ieWnd::Load(const char* file, const char* section) {
    char sec[256];
    snprintf(sec, sizeof sec, "%s", section ? section : "");
    SetName(sec);
    x = layoutX = (int16_t)iniGetInt(file, sec, "x");
    y = layoutY = (int16_t)iniGetInt(file, sec, "y");
    xs = (int16_t)iniGetInt(file, sec, "xs");
    ys = (int16_t)iniGetInt(file, sec, "ys");
    SetTextW(iniGetText(file, sec, "name"));  // "#key" values come translated
    select = (int8_t)iniGetInt(file, sec, "select");
    xalign = (int8_t)iniGetInt(file, sec, "xalign");
    char value[256];
    readValue(value, file, sec, "sndNormalActive");
    copyName15(sndNormalActive, value);
    readValue(value, file, sec, "sndActivePress");
    copyName15(sndActivePress, value);
    readValue(value, file, sec, "font");
    if (value[0]) {
        grReleaseSprite(font);
        font = grGetFont(value, nullptr);
    }
    // The first image present gives the size the layout left out.
    static const char* const stateKeys[4] = {"ignore", "normal", "active", "press"};
    for (int i = 0; i < 4; ++i) {
        readValue(value, file, sec, stateKeys[i]);
        if (!value[0]) continue;
        grReleaseSprite(images[i]);
        images[i] = grGetSprite(value, nullptr, 0);
        if (xs == 0) xs = images[i] ? images[i]->width : 0;
        if (ys == 0) ys = images[i] ? images[i]->height : 0;
    }
}
