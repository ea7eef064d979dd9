// Drawing a frame of the board, back to front: background, bars, texts,
// leaves, fire, explosions, cursor, mini leaves, hero, popups and the veil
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
    if (scoreText) scoreText->Draw();
    if (canleafText) canleafText->Draw();
    if (menuButton) menuButton->Draw();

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

    miniDraw();
    heroDraw();
    popups.draw(uiScoreFont);

    if (dimmed) grFillRect(0, 0, 320, 240, 0x50000000u);
    return 0;
}
