// A leaf's life between two removals: reset, placed, moved, animated.
#include "game/leaf.h"

#include "game/field.h"

// The constructor sets x, targetX and a one-cell size only here. reset() leaves x, targetX, width,
// height, id and rng alone, so a reused leaf keeps its column and last size until place() sets
// them.
Leaf::Leaf(int n) : id(n) {
    x = targetX = 0.0f;
    width = height = (float)FIELD_CELL;
    reset();
}

void Leaf::reset() {
    kind = look = LEAF_NONE_KIND;
    state = LEAF_IDLE;
    // A reset leaf waits above the field; its fall starts from this height.
    y = (float)LEAF_WAIT_Y;
    targetY = 0.0f;
    speed = 5.0f;
    marked = 0;
    burnDepth = 0.0f;
    burntTime = 0;
    glowTime = 0;
    flash = 0;
    flashTime = 0;
    onFire = 0;
    bonus = -1;
    heat = 0;
    fireTime = 0;
    for (int i = 0; i < LEAF_PARTICLES; ++i) {
        // Every particle slot starts free, so drawFlames draws nothing until flames are spawned.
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

void Leaf::place(float px0, float py0, int k, float w, float h) {
    // Position and target are set equal, so atTarget() holds and no motion is pending.
    kind = look = k;
    x = targetX = px0;
    y = targetY = py0;
    width = w;
    height = h;
}

void Leaf::makeFire() {
    onFire = 1;
    heat = 0;
    fireTime = 0;
}

void Leaf::pulse(int h, int v, int d) {
    squeezeHTarget = (uint8_t)h;
    squeezeVTarget = (uint8_t)v;
    dropTarget = (uint8_t)d;
    // Each counter restarts from 0 and climbs to its new target.
    squeezeH = squeezeV = drop = 0;
}

bool Leaf::pulsing() const {
    return squeezeH || squeezeV || drop || squeezeHTarget || squeezeVTarget || dropTarget;
}

// ---------------------------------------------------------------- one step

static void stepPulse(uint8_t& c, uint8_t& p) {
    // A pulse rises one per step to its target, then both fall together. For a target of 2, c goes
    // 0, 1, 2, then 1 (target 1), then 0 (target 0), and it stops. pulsing() stays true until all
    // six are 0.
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
    // From burntTime 0, the 26th call returns true. The 25 calls before it deepen the burn by 2.5
    // each, 62.5 px in all.
    ++burntTime;
    if (burntTime > 25) {
        // Burnt through: the field removes it like a match.
        marked = 1;
        state = LEAF_IDLE;
        return true;
    }
    burnDepth += 2.5f;
    stepSmoke();
    return false;
}

int Leaf::stepMotion() {
    int events = 0;
    switch (motion) {
    case MOTION_FALL:
        // The end is checked before moving, so the last step may overshoot targetY; the next step
        // snaps back, lands with a drop pulse of 4 and reports LEAF_LANDED.
        if (y >= targetY) {
            y = targetY;
            motion = MOTION_NONE;
            // Each fall restarts at 5 and gains 0.15 before every move, so the first move is 5.15
            // px.
            speed = 5.0f;
            pulse(0, 0, 4);
            events = LEAF_LANDED;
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
            // Slides move a constant 3 px a step. Only the left slide reports an event, and only
            // on steps that move; the snapping step reports none.
            x -= 3.0f;
            events = LEAF_SLID_LEFT;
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
    return events;
}

int Leaf::update(coreRandom& boardRng, uint32_t step) {
    int events = 0;
    stepPulses();
    // flashTime, fireTime and glowTime count 0 to 9 as animation frames; a flash clears after 10
    // steps.
    if (flash && ++flashTime >= 10) flash = 0, flashTime = 0;
    if (onFire && ++fireTime >= 10) fireTime = 0;
    if ((state == LEAF_HINT || state == LEAF_HOT || state == LEAF_BURNING) && ++glowTime >= 10) glowTime = 0;
    if (state == LEAF_HOT || state == LEAF_BURNING || state == LEAF_SHAKING) {
        // The shake draws from the board's generator, not the leaf's own.
        jitterX = ((boardRng.next() * 2) >> 15) == 0 ? -2 : 0;
        jitterY = ((boardRng.next() * 2) >> 15) == 0 ? -2 : 0;
        jitterStep = step;
        // A shaking leaf jitters but reports nothing; only hot and burning leaves report
        // LEAF_SHOOK_HOT.
        if (state != LEAF_SHAKING) events |= LEAF_SHOOK_HOT;
    }
    if (state == LEAF_BURNING) stepFlames();
    // A burnt leaf never runs stepMotion; its step ends here when the burn finishes.
    if (state == LEAF_BURNT && stepBurnt()) return events | LEAF_BURNT_THROUGH;
    return events | stepMotion();
}
