// AnimWnd: key-framed motion.
#include "ui/anim.h"

#include <cstdio>
#include <cstring>

#include "res/ini.h"
#include "ui/sprite.h"

AnimWnd::AnimWnd() : frameCount(0) { memset(frames, 0, sizeof frames); }

// Frame 0 is always taken; a later frame with time 0 ends the list.
void AnimWnd::Load(const char* file, const char* section) {
    ieWnd::Load(file, section);
    char keyFile[256];
    snprintf(keyFile, sizeof keyFile, "%s", iniGetString(file, section, "animkey"));
    frameCount = 0;
    for (int i = 0; i < ANIM_MAX_FRAMES; ++i) {
        char sec[4];
        snprintf(sec, sizeof sec, "%d", i);
        int t = iniGetInt(keyFile, sec, "time");
        if (i > 0 && t == 0) break;
        frames[i].time = t;
        frames[i].x = (int16_t)iniGetInt(keyFile, sec, "x");
        frames[i].y = (int16_t)iniGetInt(keyFile, sec, "y");
        frames[i].visible = (int8_t)iniGetInt(keyFile, sec, "visible");
        frameCount = i + 1;
    }
}

int AnimWnd::KeyDown(int key, int data) { return PressKeyDown(key, data); }
int AnimWnd::KeyUp(int key, int data) { return PressKeyUp(key, data); }

// Positions interpolate in 12-bit fixed point between the two key frames around
// the cycle time. A cycle of length 0 or less (one key frame, no file) and an
// interval of zero length leave the window where it is.
int AnimWnd::Update(int ms) {
    int n = frameCount;
    if (n >= 1 && frames[n - 1].time > 0) {
        int32_t t = time % frames[n - 1].time;
        if (t < 0) t += frames[n - 1].time;
        for (int i = 0; i + 1 < n; ++i) {
            const AnimKey& a = frames[i];
            const AnimKey& b = frames[i + 1];
            if (a.time <= t && t <= b.time) {
                int64_t span = (int64_t)b.time - a.time;
                if (span > 0) {
                    int64_t f = ((int64_t)(t - a.time) * 4096) / span;
                    x = (int16_t)(((int64_t)a.x * 4096 + (int64_t)(b.x - a.x) * f) >> 12);
                    y = (int16_t)(((int64_t)a.y * 4096 + (int64_t)(b.y - a.y) * f) >> 12);
                    hidden = a.visible == 0 ? 1 : 0;
                }
                break;
            }
        }
    }
    return ieWnd::Update(ms);
}

int AnimWnd::Draw() { return spriteDraw(this); }
