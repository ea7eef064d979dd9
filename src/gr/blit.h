// Drawing into the render target (the back buffer): rectangle fill and sprite
// draws in copy, alpha and additive modes, with clipping, scaling and mirroring.
#pragma once
#include <cstdint>
#include "gr/sprite.h"

// Drawing mode words. A word whose bits 8-15 are 0 picks the sprite's default:
// alpha when it has an alpha plane, else copy. Any other word draws nothing.
enum : uint32_t {
    GRMODE_DEFAULT = 0,
    GRMODE_COPY = 0x1E010201,
    GRMODE_ALPHA = 0x1E010202,
    GRMODE_ADD = 0x1F010201,
};

// 0xAARRGGBB; components are limited to 0..255.
uint32_t grRGBA(int r, int g, int b, int a);
inline uint16_t grRGB565(uint32_t colour) {
    return (uint16_t)((((colour >> 16) & 0xFF) >> 3) << 11 | (((colour >> 8) & 0xFF) >> 2) << 5 |
                      (colour & 0xFF) >> 3);
}

// Corners (x0, y0) inclusive, (x1, y1) exclusive. Alpha below 15 draws nothing,
// 240 and above paints solid, in between blends.
void grFillRect(int x0, int y0, int x1, int y1, uint32_t colour);
// The sprite's current frame (chosen by t) at (x, y).
void grDrawSprite(int x, int y, grSprite* s, int t);
// The w x h part at (sx, sy) of the frame; negative w or h mirrors that axis.
void grDrawSpriteRect(int x, int y, int w, int h, grSprite* s, int sx, int sy, int t);
// The sw x sh part at (sx, sy) stretched onto w x h; negative w or h mirrors.
void grDrawSpriteScaled(int x, int y, int w, int h, grSprite* s, int sx, int sy, int sw, int sh, int t);
void grDrawSpriteEx(uint32_t mode, int x, int y, int w, int h, grSprite* s, int sx, int sy, int sw,
                    int sh, int t);

// Points drawing at another direct-colour sprite (the back buffer registers
// itself in grInit; tests draw into a canvas). Null stops all drawing.
void grSetTarget(grSprite* s);

// The frame shown at time t: ((t mod period) * frames) / period.
int grSpriteFrame(const grSprite* s, int t);

// A frame's signature, to tell without drawing it whether a frame would look
// as the last one did: between begin and end, fills and sprite draws change
// no pixel and fold into the signature what decides their pixels (target and
// its clip, place, size, source part, sprite and frame, mode, colour).
// Sprite pixels are never edited in place; a sprite loaded or freed, or a new
// back buffer, bumps a generation that the signature holds too, so a sprite
// reloaded at the same address cannot pass for the old one.
void grSignatureBegin();
uint64_t grSignatureEnd();
void grPixelsReplaced();
