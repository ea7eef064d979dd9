// Drawing a frame of the board, back to front: background, bars, leaves,
// fire, explosions, cursor, mini leaves, texts and menu button, hero, popups and the veil
// under the level-up page.
#include <cmath>

#include "chars/hero.h"
#include "game/game_wnd.h"
#include "gr/blit.h"
#include "gr/sprite.h"
#include "ui/root.h"
#include "ui/minileaf.h"
#include "ui/switch.h"

int GameWnd::barFill(const ieProgress* bar) const {
    if (!bar) return 0;
    return (int)std::lround((double)(bar->ys - 2) * (double)bar->value) + 1;
}

// The part "1" image fills the top of the bar, part "0" the rest below it,
// each with the image of the bar's own state.
void GameWnd::drawBar(ieProgress* bar) {
    if (!bar) return;
    int fill = barFill(bar);
    int h = bar->ys;
    ieWnd* empty = bar->children[0];
    ieWnd* full = empty ? bar->children[1] : nullptr;
    grSprite* s1 = full ? full->images[bar->state & 3] : nullptr;
    grSprite* s0 = empty ? empty->images[bar->state & 3] : nullptr;
    if (s1) {
        int rows = fill < s1->height ? fill : s1->height;
        if (rows > 0) grDrawSpriteScaled(bar->x, bar->y, s1->width, rows, s1, 0, 0, s1->width, rows, 29);
    }
    if (s0) {
        int last = h < s0->height ? h : s0->height;
        int rows = last - fill;
        if (rows > 0) grDrawSpriteScaled(bar->x, bar->y + fill, s0->width, rows, s0, 0, fill, s0->width, rows, 29);
    }
}

namespace {
// Where the board's background has its plates, frames included: the score,
// the move count and the room for the menu button, [x0, x1) x [y0, y1).
struct PlateRect {
    int x0, y0, x1, y1;
};
const PlateRect kPlates[] = {{228, 3, 317, 26}, {228, 28, 274, 51}, {275, 28, 319, 51}};

// The key cursor's frame: a light band between two dark lines, so that one of
// them stands out on every leaf set, light leaves or dark, and on the board.
enum {
    KEYFRAME_DARK = 0xFF000000u,
    KEYFRAME_LIGHT = 0xFFFFF070u,
    KEYFRAME_LINE = 1,  // each dark line
    KEYFRAME_BAND = 2,  // the light band between them
};

// A frame of the given width inside [x0, x1) x [y0, y1).
void frameRect(int x0, int y0, int x1, int y1, int width, uint32_t colour) {
    grFillRect(x0, y0, x1, y0 + width, colour);
    grFillRect(x0, y1 - width, x1, y1, colour);
    grFillRect(x0, y0 + width, x0 + width, y1 - width, colour);
    grFillRect(x1 - width, y0 + width, x1, y1 - width, colour);
}
}  // namespace

void GameWnd::drawKeyFrame() const {
    if (!keyFrameShown || field.gameOver || field.levelComplete) return;
    const int cells = field.scheme == SCHEME_TURN && !field.bonusLevel ? 2 : 1;
    int x0 = FIELD_EDGE + FIELD_CELL * keyFrameX, y0 = FIELD_EDGE + FIELD_CELL * keyFrameY;
    int x1 = x0 + FIELD_CELL * cells, y1 = y0 + FIELD_CELL * cells;
    frameRect(x0, y0, x1, y1, KEYFRAME_LINE, KEYFRAME_DARK);
    frameRect(x0 + KEYFRAME_LINE, y0 + KEYFRAME_LINE, x1 - KEYFRAME_LINE, y1 - KEYFRAME_LINE, KEYFRAME_BAND,
              KEYFRAME_LIGHT);
    const int in = KEYFRAME_LINE + KEYFRAME_BAND;
    frameRect(x0 + in, y0 + in, x1 - in, y1 - in, KEYFRAME_LINE, KEYFRAME_DARK);
}

int GameWnd::Draw() {
    if (!field.active) return 0;
    grSprite* bg = images[state & 3] ? images[state & 3] : images[0];
    if (bg) grDrawSprite(0, 0, bg, 0);

    drawBar(levelBar);
    if (flareOn && flareImage && levelBar)
        grDrawSpriteEx(GRMODE_ADD, 1, levelBar->y + barFill(levelBar) - 20, flareImage->width, flareImage->height,
                       flareImage, 0, 0, flareImage->width, flareImage->height, 0);
    if (frozen) {
        drawBar(freezeBar);
        snow.draw(starImage);
    }
    // A leaf's shake shows only in the frame right after the step that drew it.
    const bool boardStepped = steppedAt == ieRootWnd::StepSerial();
    for (Leaf* l : field.grid)
        if (l) art.drawLeaf(*l, 0, 0, boardStepped && field.shookInLastStep(*l));

    if (field.mode == MODE_STRATEGY && !field.gameOver) {
        int slots = field.params.fireSlots < FIELD_FIRE_SLOTS - 1 ? field.params.fireSlots : FIELD_FIRE_SLOTS - 1;
        for (int i = 0; i <= slots; ++i) {
            if (field.fireLeaf[i]) art.drawFire(*field.fireLeaf[i]);
            Leaf* under = field.fireUnder[i];
            if (under && (under->state == LEAF_BURNING || under->state == LEAF_BURNT)) art.drawFlames(*under);
        }
    }

    for (Emitter& e : emitters) e.draw();

    int parts = field.scheme == SCHEME_TURN ? GAME_CURSOR_PARTS : GAME_CURSOR_PARTS - 1;
    for (int i = 0; i < parts; ++i)
        if (cursorImage[i]) grDrawSprite(cursorX[i], cursorY[i], cursorImage[i], 0);

    drawKeyFrame();

    // The falling mini leaves are decoration: they pass behind the plates of
    // the score, the move count and the menu button, which the player must be
    // able to read; the background's plates are painted again over them.
    miniDraw();
    if (bg)
        for (const PlateRect& r : kPlates) grDrawSpriteRect(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, bg, r.x0, r.y0, 0);
    if (scoreText) scoreText->Draw();
    if (canleafText) canleafText->Draw();
    if (levelText) levelText->Draw();
    if (menuButton) menuButton->Draw();
    heroDraw();
    popups.draw(uiScoreFont);

    if (dimmed) grFillRect(0, 0, 320, 240, 0x50000000u);
    return 0;
}
