// The drawing helpers every window shares: its state image and its caption.
#include "gr/blit.h"
#include "gr/font.h"
#include "gr/sprite.h"
#include "ui/wnd.h"

// A negative size mirrors the image along that axis and scales it to the
// absolute size; otherwise the image shows at its own size, animated by time.
void ieWnd::DrawImage() {
    if (state < 0 || state > 3) return;
    grSprite* im = images[state];
    if (!im) return;
    if (xs >= 0 && ys >= 0)
        grDrawSprite(x, y, im, time);
    else
        grDrawSpriteScaled(x, y, xs, ys, im, 0, 0, im->width, im->height, time);
}

// The caption cut after the last whole character that fits in room pixels.
static const uint16_t* fitted(const grFont* font, const uint16_t* text, int room, uint16_t* out, int cap) {
    int n = 0;
    while (n < cap - 1 && text[n]) ++n;
    while (n > 0 && grTextWidthW(font, text, n) > room) --n;
    for (int i = 0; i < n; ++i) out[i] = text[i];
    out[n] = 0;
    return out;
}

// One line, vertically centred; left-aligned at x, or centred on / ending at
// the middle of the window.
void ieWnd::DrawCaption() {
    if (!text[0] || !font) return;
    int style = ((state + select) % 4 + 4) % 4;
    int h = ys < 0 ? -ys : ys;
    int w = xs < 0 ? -xs : xs;
    int cy = y + h / 2;
    int room = xalign > 0 ? w / 2 : w;
    uint16_t cut[128];
    const uint16_t* shown = fitCaption ? fitted(font, text, room, cut, 128) : text;
    // Glyphs may reach a pixel or two past their advance; those are cut at
    // the window's edge.
    grSprite* target = fitCaption ? grGetTarget() : nullptr;
    int16_t clipLeft = 0, clipRight = 0;
    if (target) {
        clipLeft = target->clipLeft, clipRight = target->clipRight;
        if (target->clipLeft < x) target->clipLeft = (int16_t)x;
        if (target->clipRight > x + room) target->clipRight = (int16_t)(x + room);
    }
    if (xalign < 0)
        grDrawTextW(font, x, cy, shown, style, -1, 0);
    else
        grDrawTextW(font, x + w / 2, cy, shown, style, xalign == 0 ? 0 : 1, 0);
    if (target) target->clipLeft = clipLeft, target->clipRight = clipRight;
}
