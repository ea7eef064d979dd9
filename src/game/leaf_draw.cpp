// Drawing a leaf: its image squeezed by the pulse and cut from below while it
// burns, then the bonus overlay, glow, burnt look and flash on top.
#include "game/field.h"
#include "game/leaf.h"
#include "gr/blit.h"

namespace {
void drawAdd(grSprite* s, int x, int y, int t) {
    if (!s) return;
    grDrawSpriteEx(GRMODE_ADD, x, y, s->width, s->height, s, 0, 0, s->width, s->height, t);
}
}  // namespace

void Leaf::draw(int ox, int oy, bool shaken) {
    if (field && !field->active) return;
    // The shake of a hot or burning leaf is drawn once, in the frame after the
    // step that drew it from the generator.
    int jitterX = 0, jitterY = 0;
    if (shaken && field && jitterStep == field->leafStep) jitterX = this->jitterX, jitterY = this->jitterY;
    int h = squeezeH, v = squeezeV, d = drop;
    int left = (int)(x + (float)(h / 2 + jitterX + ox));
    int top = (int)(y + (float)(d + v / 2 + jitterY + oy));
    if (burnDepth < height && image) {
        int rows = (int)(height - burnDepth);
        grDrawSpriteScaled(left, top, (int)width - h, rows - v, image, 0, 0, (int)width, rows, 0);
    }
    if (bonus != BONUS_NONE && bonusImage)
        grDrawSpriteScaled(left, top, (int)width - h, (int)height - v, bonusImage, 0, 0, bonusImage->width,
                           bonusImage->height, 0);
    int bx = (int)x + ox, by = (int)y + oy;
    if (state == LEAF_HINT || state == LEAF_HOT || state == LEAF_BURNING)
        drawAdd(glowImage, bx + jitterX - 3, by + jitterY - 3, glowTime);
    if (state == LEAF_BURNT) {
        if (burntImage) grDrawSprite(bx, by, burntImage, burntTime);
        drawAdd(burntAddImage, bx, by, burntTime);
    }
    // A moving leaf does not flash: the flash marks where a leaf rests.
    if (flash && motion == MOTION_NONE && state != LEAF_BURNT)
        drawAdd(flashImage, bx + jitterX + 1, by + jitterY + 1, flashTime);
}

void Leaf::drawFire() {
    if (!onFire) return;
    if (fireImage) grDrawSprite((int)x - 3, (int)y + 1, fireImage, fireTime);
    if (fireAddImage)
        grDrawSpriteEx(GRMODE_ADD, (int)x - 3, (int)y, (int)fireAddWidth, (int)fireAddHeight, fireAddImage, 0, 0,
                       fireAddImage->width, fireAddImage->height, fireTime);
}

void Leaf::drawFlames() {
    if (state != LEAF_BURNING && state != LEAF_BURNT) return;
    for (int i = 0; i < LEAF_PARTICLES; ++i)
        if (!free[i]) drawAdd(flameImage, (int)px[i], (int)py[i], pframe[i]);
}
