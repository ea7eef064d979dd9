// ieSprite and ieText.
#include "ui/sprite.h"

#include "gr/font.h"

// Returning early for a hidden window also hides its whole subtree, because the children are drawn
// only from here.
int spriteDraw(ieWnd* w) {
    if (w->hidden) return 0;
    w->DrawImage();
    w->DrawCaption();
    for (int i = 0; i < WND_MAX_CHILDREN && w->children[i]; ++i) w->children[i]->Draw();
    return 0;
}

int ieSprite::KeyDown(int key, int data) { return PressKeyDown(key, data); }
int ieSprite::KeyUp(int key, int data) { return PressKeyUp(key, data); }
int ieSprite::Draw() { return spriteDraw(this); }

int ieText::KeyDown(int key, int data) { return PressKeyDown(key, data); }
int ieText::KeyUp(int key, int data) { return PressKeyUp(key, data); }

// Each pass measures from start to the end of the next word. For "ab cd ef" with "ab cd" too wide,
// end is 5 and the next line starts at 6. A single word wider than xs still makes a line of its
// own.
int ieTextBreak(const grFont* font, const uint16_t* text, int len, int start, int xs, int* end) {
    for (int pos = start;;) {
        int e = pos;
        while (e < len && text[e] != ' ') ++e;
        if (grTextWidthW(font, text + start, e - start) > xs) {
            *end = e;
            return e + (e < len ? 1 : 0);
        }
        if (e >= len) {
            *end = e;
            return e;
        }
        pos = e + 1;
    }
}

int ieText::Draw() {
    if (hidden) return 0;
    DrawImage();
    if (text[0] && font) {
        int len = 0;
        while (text[len]) ++len;
        // The double modulo keeps the style in 0..3 for negative sums: state 1 with select -3
        // gives 2.
        int style = ((state + select) % 4 + 4) % 4;
        int hAlign = xalign < 0 ? -1 : (xalign == 0 ? 0 : 1);
        // Left alignment anchors the text at x; the other alignments anchor it at the middle of
        // the field.
        int ax = xalign < 0 ? x : x + (xs < 0 ? -xs : xs) / 2;
        int lineY = y;
        uint16_t line[128];
        for (int start = 0; start < len;) {
            int end;
            int next = ieTextBreak(font, text, len, start, xs, &end);
            int n = end - start;
            for (int i = 0; i < n; ++i) line[i] = text[start + i];
            line[n] = 0;
            grDrawTextW(font, ax, lineY, line, style, hAlign, 0);
            // Lines stack downward by the font height, and ys does not limit how many are drawn.
            lineY += grFontHeight(font);
            start = next;
        }
    }
    for (int i = 0; i < WND_MAX_CHILDREN && children[i]; ++i) children[i]->Draw();
    return 0;
}
