// The zoom that brings in the level-complete and game-over pictures: the
// picture grows from the centre of its rectangle, overshoots, settles back a
// little, pauses, and ends exactly on its layout rectangle.
#pragma once
#include <cstdint>

struct ZoomRect {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

struct ZoomAnim {
    ZoomRect finalRect;
    ZoomRect curRect;
    uint8_t running = 0;
    int speed = 0;    // growth per step
    int counter = 0;  // sum of the steps so far
    int maxUp = 0;
    int ratio = 0;    // finalRect w / h
};

// The one zoom both pages share (only one of them is open at a time).
extern ZoomAnim zoomAnim;

// A picture without height or a zoom that would never advance (speed 0 or
// less) shows at its place at once: the ratio would divide by zero, and a
// zoom that never ends would hold its page open for ever.
void zoomStart(ZoomAnim& z, int x, int y, int w, int h, int maxUp, int speed);
// One 25 ms step; nothing once the zoom has ended.
void zoomStep(ZoomAnim& z);
