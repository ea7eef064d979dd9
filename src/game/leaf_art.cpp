// Drawing a leaf: its image squeezed by the pulse and cut from below while it
// burns, then the bonus overlay, glow, burnt look and flash on top.
#include "game/leaf_art.h"

#include "gr/blit.h"

namespace {
// Draws additively at the sprite's full size with frame t; a missing image draws nothing.
void drawAdd(grSprite* s, int x, int y, int t) {
    if (!s) return;
    grDrawSpriteEx(GRMODE_ADD, x, y, s->width, s->height, s, 0, 0, s->width, s->height, t);
}

// These are the states whose glowTime Leaf::update cycles.
bool glowing(int state) { return state == LEAF_HINT || state == LEAF_HOT || state == LEAF_BURNING; }
}  // namespace

LeafSize leafArtSize(const grSprite* image) {
    if (!image) return LeafSize{};
    return LeafSize{(float)image->width, (float)image->height};
}

void LeafArt::drawLeaf(const Leaf& l, int ox, int oy, bool shaken) const {
    // A look outside 0..7, such as LEAF_NONE_KIND, skips the base image; a bonus overlay is still
    // drawn.
    grSprite* image = l.look >= 0 && l.look < 8 ? kind[l.look] : nullptr;
    grSprite* overlay = l.bonus >= 0 && l.bonus < BONUS_KINDS ? bonus[l.bonus] : nullptr;
    int jitterX = shaken ? l.jitterX : 0, jitterY = shaken ? l.jitterY : 0;
    int h = l.squeezeH, v = l.squeezeV, d = l.drop;
    // The squeeze shrinks the image by h and v and shifts it by half of each to stay centred. For
    // h = 4 the width loses 4 and left moves 2. drop only moves it down.
    int left = (int)(l.x + (float)(h / 2 + jitterX + ox));
    int top = (int)(l.y + (float)(d + v / 2 + jitterY + oy));
    if (l.burnDepth < l.height && image) {
        // With height 40 and burnDepth 10, the top 30 source rows are drawn and the bottom is cut.
        // Once burnDepth reaches height, nothing is drawn.
        int rows = (int)(l.height - l.burnDepth);
        grDrawSpriteScaled(left, top, (int)l.width - h, rows - v, image, 0, 0, (int)l.width, rows, 0);
    }
    if (overlay)
        grDrawSpriteScaled(left, top, (int)l.width - h, (int)l.height - v, overlay, 0, 0, overlay->width,
                           overlay->height, 0);
    // Glow, burnt look and flash use the unsqueezed position.
    int bx = (int)l.x + ox, by = (int)l.y + oy;
    if (glowing(l.state)) drawAdd(glow, bx + jitterX - 3, by + jitterY - 3, l.glowTime);
    if (l.state == LEAF_BURNT) {
        if (burnt) grDrawSprite(bx, by, burnt, l.burntTime);
        drawAdd(burntAdd, bx, by, l.burntTime);
    }
    // A moving leaf does not flash: the flash marks where a leaf rests.
    if (l.flash && l.motion == MOTION_NONE && l.state != LEAF_BURNT)
        drawAdd(flash, bx + jitterX + 1, by + jitterY + 1, l.flashTime);
}

void LeafArt::drawFire(const Leaf& l) const {
    if (!l.onFire) return;
    // Fire ignores the board offset, squeeze and shake.
    if (fire) grDrawSprite((int)l.x - 3, (int)l.y + 1, fire, l.fireTime);
    if (fireAdd)
        grDrawSpriteEx(GRMODE_ADD, (int)l.x - 3, (int)l.y, fireAdd->width, fireAdd->height, fireAdd, 0, 0,
                       fireAdd->width, fireAdd->height, l.fireTime);
}

void LeafArt::drawFlames(const Leaf& l) const {
    // Particle positions are drawn as stored, without the board offset.
    if (l.state != LEAF_BURNING && l.state != LEAF_BURNT) return;
    for (int i = 0; i < LEAF_PARTICLES; ++i)
        if (!l.free[i]) drawAdd(flame, (int)l.px[i], (int)l.py[i], l.pframe[i]);
}
