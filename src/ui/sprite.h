// Plain image windows: ieSprite (image and one-line caption) and ieText (image
// and a word-wrapped caption). Both press and release like buttons.
#pragma once
#include "ui/wnd.h"

class ieSprite : public ieWnd {
public:
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Draw() override;
};

class ieText : public ieWnd {
public:
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Draw() override;
};

// The sprite look shared by every window drawn like an ieSprite: image,
// caption, then the children first to last. Nothing at all when hidden.
int spriteDraw(ieWnd* w);
