// A leaf's life between two removals: reset, placed, moved, animated.
#include "game/leaf.h"

#include "game/field.h"
#include "gr/sprite.h"

// Size of an image's frame; a leaf without images keeps the size of a cell.
static void spriteSize(const grSprite* s, float* w, float* h) {
    if (!s) {
        *w = *h = (float)FIELD_CELL;
        return;
    }
    *w = (float)s->width;
    *h = (float)s->height;
}

Leaf::Leaf(GameField* f, int n) : field(f), id(n) {
    x = targetX = 0.0f;
    width = height = (float)FIELD_CELL;
    reset();
}

Leaf::~Leaf() {}

void Leaf::reset() {
    image = nullptr;
    kind = LEAF_NONE_KIND;
    state = LEAF_IDLE;
    y = (float)LEAF_WAIT_Y;
    targetY = 0.0f;
    speed = 5.0f;
    marked = 0;
    burnDepth = 0.0f;
    burntTime = 0;
    glowImage = nullptr;
    flameImage = nullptr;
    glowTime = 0;
    burntImage = field ? field->art.burnt : nullptr;
    burntAddImage = field ? field->art.burntAdd : nullptr;
    flashImage = field ? field->art.flash : nullptr;
    flash = 0;
    flashTime = 0;
    onFire = 0;
    fireImage = fireAddImage = nullptr;
    fireAddWidth = fireAddHeight = 0.0f;
    bonus = -1;
    bonusImage = nullptr;
    heat = 0;
    fireTime = 0;
    for (int i = 0; i < LEAF_PARTICLES; ++i) {
        free[i] = 1;
        pframe[i] = 0;
        px[i] = py[i] = pdx[i] = pdy[i] = pspeed[i] = 0.0f;
        pangle[i] = 0;
    }
    squeezeV = squeezeH = drop = 0;
    squeezeVTarget = squeezeHTarget = dropTarget = 0;
    jitterX = jitterY = 0;
    jitterStep = 0;
    motion = MOTION_NONE;
    hinted = 0;
}

void Leaf::place(grSprite* img, float px0, float py0, int k) {
    kind = k;
    image = img;
    x = targetX = px0;
    y = targetY = py0;
    spriteSize(img, &width, &height);
}

void Leaf::makeFire(grSprite* fire, grSprite* fireAdd) {
    fireImage = fire;
    fireAddImage = fireAdd;
    onFire = 1;
    heat = 0;
    fireTime = 0;
    float w, h;
    spriteSize(fireAdd, &w, &h);
    fireAddWidth = w;
    fireAddHeight = h;
}

void Leaf::setState(int s) {
    state = s;
    if (!field) return;
    if (s == LEAF_HINT || s == LEAF_HOT || s == LEAF_BURNING) glowImage = field->art.glow;
    if (s == LEAF_BURNING) flameImage = field->art.flame;
}

void Leaf::pulse(int h, int v, int d) {
    squeezeHTarget = (uint8_t)h;
    squeezeVTarget = (uint8_t)v;
    dropTarget = (uint8_t)d;
    squeezeH = squeezeV = drop = 0;
}

bool Leaf::pulsing() const {
    return squeezeH || squeezeV || drop || squeezeHTarget || squeezeVTarget || dropTarget;
}

// ---------------------------------------------------------------- one step

static void stepPulse(uint8_t& c, uint8_t& p) {
    if (p == 0) return;
    if (c == p) {
        --p;
        c = p;
    } else {
        ++c;
    }
}

void Leaf::stepPulses() {
    stepPulse(squeezeH, squeezeHTarget);
    stepPulse(squeezeV, squeezeVTarget);
    stepPulse(drop, dropTarget);
}

bool Leaf::stepBurnt() {
    ++burntTime;
    if (burntTime > 25) {
        // Burnt through: the board removes it like a match, but the move
        // that follows is not the player's.
        marked = 1;
        state = LEAF_IDLE;
        field->removeMarked();
        field->state = GS_SETTLE;
        field->burning = false;
        field->outsideMove = true;
        return true;
    }
    burnDepth += 2.5f;
    stepSmoke();
    return false;
}

void Leaf::stepMotion() {
    switch (motion) {
    case MOTION_FALL:
        if (y >= targetY) {
            y = targetY;
            motion = MOTION_NONE;
            speed = 5.0f;
            pulse(0, 0, 4);
            if (field && !field->levelComplete && !field->gameOver) field->playSound("fall", false);
        } else {
            speed += 0.15f;
            y += speed;
        }
        break;
    case MOTION_LEFT:
        if (x <= targetX) {
            x = targetX;
            motion = MOTION_NONE;
            speed = 5.0f;
        } else {
            x -= 3.0f;
            if (field && field->bonusLevel) field->playSound("leftscrolling", false);
        }
        break;
    case MOTION_RIGHT:
        if (x >= targetX) {
            x = targetX;
            motion = MOTION_NONE;
            speed = 5.0f;
        } else {
            x += 3.0f;
        }
        break;
    case MOTION_DOWN:
        if (y >= targetY) {
            y = targetY;
            motion = MOTION_NONE;
            speed = 5.0f;
        } else {
            y += 3.0f;
        }
        break;
    case MOTION_UP:
        if (y <= targetY) {
            y = targetY;
            motion = MOTION_NONE;
            speed = 5.0f;
        } else {
            y -= 3.0f;
        }
        break;
    default:
        break;
    }
}

void Leaf::update() {
    stepPulses();
    if (flash && ++flashTime >= 10) flash = 0, flashTime = 0;
    if (onFire && ++fireTime >= 10) fireTime = 0;
    if ((state == LEAF_HINT || state == LEAF_HOT || state == LEAF_BURNING) && ++glowTime >= 10) glowTime = 0;
    if (state == LEAF_HOT || state == LEAF_BURNING || state == LEAF_SHAKING) {
        // The shake draws from the board's generator, not the leaf's own.
        jitterX = ((field->rng.next() * 2) >> 15) == 0 ? -2 : 0;
        jitterY = ((field->rng.next() * 2) >> 15) == 0 ? -2 : 0;
        jitterStep = field->leafStep;
        if (state != LEAF_SHAKING) field->playSound("burst", true);
    }
    if (state == LEAF_BURNING) stepFlames();
    if (state == LEAF_BURNT) stepBurnt();
    stepMotion();
}
