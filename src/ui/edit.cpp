// ieEdit: the caption is the edited text.
#include "ui/edit.h"
#include "host/host.h"

#include <cmath>

#include "gr/blit.h"
#include "gr/font.h"

ieEdit::ieEdit() : caret(0), maxLen(128) {}

static int textLength(const uint16_t* t) {
    int n = 0;
    while (t[n]) ++n;
    return n;
}

// Editing keys only: the entry is never pressed, so Enter reaches KeyUp.
int ieEdit::KeyDown(int key, int) {
    int len = textLength(text);
    switch (key) {
    case 37:
        if (--caret < 0) caret = 0;
        return 1;
    case 39:
        caret = caret < len ? caret + 1 : len;
        return 1;
    case 8:
        if (caret <= 0) return 0;
        if (caret > len) caret = (int16_t)len;  // after SetValue past the end
        for (int i = caret - 1; i < len; ++i) text[i] = text[i + 1];
        --caret;
        return 1;
    case 46:
        if (caret < 0) caret = 0;
        if (caret >= len) return 0;
        for (int i = caret; i < len; ++i) text[i] = text[i + 1];
        return 1;
    case 36:
        caret = 0;
        return 1;
    case 35:
        caret = (int16_t)len;
        return 1;
    }
    return 0;
}

int ieEdit::KeyUp(int key, int) { return key == VK_RETURN ? Command(this) : 0; }

// A character goes in only while the text stays narrower than the field.
int ieEdit::Char(int code, int) {
    if (code < 32 || code > 255) return 0;
    int len = textLength(text);
    int limit = maxLen < 128 ? maxLen : 128;
    if (len >= limit - 1) return 0;
    int at = caret < 0 ? 0 : (caret > len ? len : caret);
    for (int i = len + 1; i > at; --i) text[i] = text[i - 1];
    text[at] = (uint16_t)code;
    if (grTextWidthW(font, text, 128) < xs) {
        caret = (int16_t)(at + 1);
        return 1;
    }
    for (int i = at; i <= len; ++i) text[i] = text[i + 1];
    return 0;
}

// The caret shows for 512 ms and hides for 512 ms while the entry is focused.
int ieEdit::Draw() {
    ieButton::Draw();
    if (hidden || !(state == WND_ACTIVE || state == WND_PRESS) || !(time & 512)) return 0;
    int len = textLength(text);
    int c = caret < 0 ? 0 : (caret > len ? len : caret);
    int cx = x + grTextWidthW(font, text, c);
    if (xalign == 0) cx += (xs - grTextWidthW(font, text, 128)) / 2;
    int h = grFontHeight(font);
    grFillRect(cx, y + (ys - h) / 2, cx + 3, y + (ys + h) / 2, 0xFFFFFFFFu);
    return 0;
}

void ieEdit::SetValue(float v) {
    if (!(v > 0.0f))
        caret = 0;  // NaN too
    else
        caret = (int16_t)(v >= 128.0f ? 128 : lroundf(v));
}
