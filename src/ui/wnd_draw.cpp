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

// One line, vertically centred; left-aligned at x, or centred on / ending at
// the middle of the window.
void ieWnd::DrawCaption() {
    if (!text[0] || !font) return;
    int style = ((state + select) % 4 + 4) % 4;
    int h = ys < 0 ? -ys : ys;
    int w = xs < 0 ? -xs : xs;
    int cy = y + h / 2;
    if (xalign < 0)
        grDrawTextW(font, x, cy, text, style, -1, 0);
    else
        grDrawTextW(font, x + w / 2, cy, text, style, xalign == 0 ? 0 : 1, 0);
}
