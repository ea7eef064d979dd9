// One leaf of the field. The field owns 64 of them for its whole life and
// reuses a removed leaf as the next one entering its column, so nothing here is
// ever allocated during play. A leaf moves itself toward its rest position and
// runs its small animations (pulse, flash, glow, shaking, flames, burning);
// the rules in field.h decide where it goes and what it is, and the board
// draws it from these values (its images are the board's, see leaf_art.h).
#pragma once
#include <cstdint>
#include "core/random.h"

enum {
    LEAF_NONE_KIND = -123,    // a reset leaf that is not in play
    LEAF_WAIT_Y = -70,        // y of a leaf waiting above the field
    LEAF_PARTICLES = 31,
};

// Animation states.
enum {
    LEAF_IDLE = 0,
    LEAF_HINT = 1,
    LEAF_HOT = 3,
    LEAF_BURNING = 4,
    LEAF_BURNT = 5,
    LEAF_SHAKING = 6,
    LEAF_REMOVING = 7,
};

// Movements. The number is also the direction code the rules use.
enum {
    MOTION_NONE = 0,
    MOTION_FALL = 3,
    MOTION_LEFT = 4,
    MOTION_RIGHT = 6,
    MOTION_DOWN = 15,
    MOTION_UP = 18,
};

// What happened to a leaf in one step, for the field to act on (a bit set).
enum {
    LEAF_SHOOK_HOT = 1,      // a hot or burning leaf shook
    LEAF_BURNT_THROUGH = 2,  // a burnt leaf is gone; nothing else of the step ran
    LEAF_LANDED = 4,         // a falling leaf reached its rest position
    LEAF_SLID_LEFT = 8,      // a leaf moved left and is not there yet
};

class Leaf {
public:
    explicit Leaf(int id);

    // Back to "not in play": the state a removed leaf takes before it is reused.
    void reset();
    // Puts the leaf in play at rest position (x, y) with a kind and the size
    // of that kind's image.
    void place(float px, float py, int k, float w, float h);
    // Turns the leaf into a fire leaf (strategy mode).
    void makeFire();

    // One 25 ms step; the shaking draws from the board's generator and is
    // stamped with the field's step. Returns the LEAF_* events of the step.
    int update(coreRandom& boardRng, uint32_t step);

    void pulse(int h, int v, int d);
    bool pulsing() const;
    void setMotion(int m) { motion = m; }
    int getMotion() const { return motion; }
    bool atTarget() const { return x == targetX && y == targetY; }

    // Rule fields.
    int kind;
    int bonus;
    uint8_t marked;
    int state;
    uint8_t onFire;
    uint8_t hinted;
    float x, y, targetX, targetY;
    int motion;
    int heat;

    // Look and animation.
    int look;              // the kind it shows: it keeps showing it once a level end takes it out of play
    float width, height;   // its image's size when placed
    float speed;
    int glowTime;
    float burnDepth;
    int burntTime;
    int flashTime;
    uint8_t flash;
    int fireTime;
    uint8_t squeezeV, squeezeH, drop;
    uint8_t squeezeVTarget, squeezeHTarget, dropTarget;
    int jitterX, jitterY;
    uint32_t jitterStep;  // the field's leaf step that set the shake

    // Flame and smoke particles, on the leaf's own generator.
    uint8_t free[LEAF_PARTICLES];
    float px[LEAF_PARTICLES], py[LEAF_PARTICLES];
    float pdx[LEAF_PARTICLES], pdy[LEAF_PARTICLES];
    int pangle[LEAF_PARTICLES];
    float pspeed[LEAF_PARTICLES];
    int pframe[LEAF_PARTICLES];

    coreRandom rng;
    int id;             // its place in the field's owner list

private:
    void stepPulses();
    void stepFlames();
    void stepSmoke();
    bool stepBurnt();   // true when the burnt leaf is gone
    int stepMotion();
};
