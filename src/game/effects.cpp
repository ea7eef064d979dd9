// Explosion emitters, score popups and freeze snow.
#include "game/effects.h"

#include <cmath>
#include <cstdio>

#include "gr/blit.h"
#include "gr/font.h"
#include "gr/sprite.h"

namespace {
// Scales the whole sprite into a w by h box and blends it additively; a null sprite draws nothing.
void drawAdd(grSprite* s, int x, int y, int w, int h, int t) {
    if (!s) return;
    grDrawSpriteEx(GRMODE_ADD, x, y, w, h, s, 0, 0, s->width, s->height, t);
}
}  // namespace

// ---------------------------------------------------------------- emitters

void Emitter::reset() {
    active = false;
    starShown = 0;
    for (int i = 0; i < 3; ++i) debrisShown[i] = 0;
}

// Takes five draws from rng for each of the three pieces, so the order of the lines below fixes
// the sequence a replay sees. The angle runs from 0 to just under -180 degrees, so the sine is
// never positive and no piece starts downward.
void Emitter::start(coreRandom& rng, int cx, int cy, grSprite* star, grSprite* const debris[3]) {
    const double kPi = 3.14159265358979323846;
    for (int i = 0; i < 3; ++i) {
        // Thrown upward at 0, 2, 4 or 6 pixels per step.
        double angle = (double)(rng.next() * -180) / 32768.0 * kPi / 180.0;
        // rng.next() / 8192 is 0..3; a draw of 20000 gives 2, so the speed is 4.
        int speed = 2 * (rng.next() / 8192);
        vx[i] = (int)(speed * std::cos(angle));
        vy[i] = (int)(speed * std::sin(angle));
        gravity[i] = 0.0f;
        // rng.next() / 20480 is 0 or 1, so drift is 0 or 2 pixels, against the direction of vx.
        if (vx[i] > 0)
            drift[i] = (float)(rng.next() / 20480) * -2.0f;
        else if (vx[i] < 0)
            drift[i] = (float)(rng.next() / 20480) * 2.0f;
        else
            drift[i] = 0.0f;
        // Cell cx, cy at 25 pixels a cell plus 20; for example, cx = 2 gives x = 70 before vx is
        // added.
        x[i] = (float)(vx[i] + 25 * cx + 20);
        y[i] = (float)(vy[i] + 25 * cy + 20);
        // Starting frame 0..94, scaled from the 15 random bits.
        debrisTime[i] = (rng.next() * 95) >> 15;
        debrisImage[i] = debris[i];
        debrisShown[i] = 1;
    }
    starX = 25 * cx + 20;
    starY = 25 * cy + 20;
    starW = starH = 25;
    starImage = star;
    starTime = 0;
    starShown = 1;
    active = true;
}

void Emitter::step(int stepCounter) {
    // The star shrinks through zero and grows back mirrored until the leaves
    // above start to fall.
    if (stepCounter < 13 || !starShown) {
        ++starX;
        ++starY;
        starW -= 3;
        starH -= 3;
        ++starTime;
    } else {
        starShown = 0;
    }
    // The star is stepped even when the emitter is inactive; the debris is stepped only while
    // active.
    if (!active) return;
    for (int i = 0; i < 3; ++i) {
        x[i] += drift[i] + (float)vx[i];
        y[i] += (float)vy[i] + gravity[i];
        gravity[i] += 0.4f;
        if (vx[i] == 0)
            drift[i] = 0.0f;
        else if (vx[i] > 0)
            drift[i] = drift[i] + (float)vx[i] + 1.6f < 0.0f ? drift[i] - 1.6f : 0.0f;
        else
            drift[i] = drift[i] + (float)vx[i] + 1.6f < 0.0f ? drift[i] + 1.6f : 0.0f;
    }
}

// Frame counters advance here, once per call, and not in step; draw reads the frames stored here.
void Emitter::shown() {
    if (!active) return;
    if (starShown && starImage) starFrame = starTime++;
    for (int i = 0; i < 3; ++i)
        if (debrisShown[i] && debrisImage[i]) debrisFrame[i] = debrisTime[i]++;
}

void Emitter::draw() const {
    if (!active) return;
    if (starShown && starImage) drawAdd(starImage, starX, starY, starW, starH, starFrame);
    for (int i = 0; i < 3; ++i) {
        if (!debrisShown[i] || !debrisImage[i]) continue;
        grSprite* s = debrisImage[i];
        // Debris that shares the star's sprite is blended additively like the star.
        if (s == starImage)
            drawAdd(s, (int)x[i], (int)y[i], s->width, s->height, debrisFrame[i]);
        else
            grDrawSprite((int)x[i], (int)y[i], s, debrisFrame[i]);
    }
}

// ---------------------------------------------------------------- popups

void ScorePopups::add(int px, int py, int gain) {
    // entries is a ring: once POPUP_COUNT popups are out, the oldest is overwritten.
    Entry& e = entries[next];
    e.x = px;
    e.y = py;
    std::snprintf(e.text, sizeof e.text, "+%d", gain);
    e.shown = true;
    e.band = 0;
    e.wait = 0;
    next = (next + 1) % POPUP_COUNT;
}

void ScorePopups::step() {
    for (Entry& e : entries) {
        // Every entry rises a pixel a step, shown or not; add sets y afresh.
        --e.y;
        if (!e.shown) continue;
        // Two bright bands of 16 steps each, then one step per fading band;
        // the last band shows once.
        if (e.band >= 6) {
            e.shown = false;
        } else if (e.band < 2) {
            if (++e.wait > 15) {
                e.wait = 0;
                ++e.band;
            }
        } else {
            ++e.band;
        }
    }
}

void ScorePopups::draw(const grFont* font) const {
    if (!font) return;
    for (const Entry& e : entries)
        if (e.shown) grDrawText(font, e.x, e.y, e.text, e.band, 0, 0);
}

void ScorePopups::clear() {
    for (Entry& e : entries) e.shown = false;
}

// ---------------------------------------------------------------- snow

void Snow::restart(coreRandom& rng, Snowflake& f) {
    // The upper half of the seed as a signed number gives offsets of -14..14.
    rng.next();
    // For example, an upper half of 0xC000 reads as -16384, and -16384 / 2200 truncates to -7.
    f.x = originX + ((int32_t)rng.seed >> 16) / 2200;
    rng.next();
    f.y = originY + ((int32_t)rng.seed >> 16) / 2200;
    // Frames 0..39: a flake starting at 30 or more restarts on the next step, so the flakes are
    // out of phase.
    f.frame = (rng.next() * 40) >> 15;
}

void Snow::startAll(coreRandom& rng) {
    for (Snowflake& f : flakes) restart(rng, f);
}

// Each restart takes three draws, in flake order, so the snow's draws follow a fixed sequence.
void Snow::step(coreRandom& rng) {
    for (Snowflake& f : flakes) {
        if (f.frame >= 30)
            restart(rng, f);
        else
            ++f.frame;
    }
}

void Snow::draw(grSprite* star) const {
    if (!star) return;
    for (const Snowflake& f : flakes) drawAdd(star, f.x, f.y, star->width, star->height, f.frame);
}
