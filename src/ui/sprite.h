// Plain image windows: ieSprite (image and one-line caption) and ieText (image
// and a word-wrapped caption). Both press and release like buttons.
#pragma once
#include <cstdint>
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

// How ieText breaks its caption: at spaces, a line ending after the first word
// that makes it wider than xs (that word stays on the line, so layouts size xs
// a word short of the real room; spaces are kept as written). For the line
// that starts at text[start] of len characters: sets *end (exclusive) and
// returns where the next line starts.
struct grFont;
int ieTextBreak(const grFont* font, const uint16_t* text, int len, int start, int xs, int* end);

// The sprite look shared by every window drawn like an ieSprite: image,
// caption, then the children first to last. Nothing at all when hidden.
int spriteDraw(ieWnd* w);
