// AnimWnd: an image that moves along key frames read from its own INI file.
#pragma once
#include "ui/wnd.h"

enum { ANIM_MAX_FRAMES = 32 };

struct AnimKey {
    int16_t x, y;
    int32_t time;  // ms from the start of the cycle
    int8_t visible;
};

class AnimWnd : public ieWnd {
public:
    AnimWnd();
    void Load(const char* file, const char* section) override;
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Update(int ms) override;
    int Draw() override;

    int32_t frameCount;
    AnimKey frames[ANIM_MAX_FRAMES];
};
