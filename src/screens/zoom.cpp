// The picture zoom of the level-complete and game-over pages.
#include "screens/zoom.h"

ZoomAnim zoomAnim;

// The integer ratio drives the width's growth: w 200 and h 100 give 2, so each step adds twice the
// speed to the width. The current rectangle starts with no size at the centre of the final one.
void zoomStart(ZoomAnim& z, int x, int y, int w, int h, int maxUp, int speed) {
    z.finalRect = {x, y, w, h};
    z.maxUp = maxUp;
    z.speed = speed;
    z.counter = 0;
    if (h <= 0 || speed <= 0) {
        z.ratio = 0;
        z.curRect = z.finalRect;
        z.running = 0;
        return;
    }
    z.ratio = w / h;
    z.curRect = {x + w / 2, y + h / 2, 0, 0};
    z.running = 1;
}

// Integer division truncates toward zero, as the growth halves need.
void zoomStep(ZoomAnim& z) {
    // With speed 5 and maxUp 100, steps with counter 5..75 grow, 80..95 shrink, 100 and 105 pause,
    // and 110 snaps to finalRect and ends.
    if (!z.running) return;
    z.counter += z.speed;
    ZoomRect& r = z.curRect;
    int dw = z.ratio * z.speed;
    if (z.counter < z.maxUp - 20) {
        r.w += dw;
        r.h += z.speed;
        r.x -= dw / 2;
        r.y -= z.speed / 2;
    } else if (z.counter < z.maxUp) {
        r.w -= dw;
        r.h -= z.speed;
        r.x += dw / 2;
        r.y += z.speed / 2 - 3;
    } else if (z.counter >= z.maxUp + 10) {
        r = z.finalRect;
        z.running = 0;
    }
}
