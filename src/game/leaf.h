// One leaf of the field. The board owns 64 of them for its whole life and
// reuses a removed leaf as the next one entering its column, so nothing here is
// ever allocated during play. A leaf moves itself toward its rest position,
// plays its small animations (pulse, flash, glow, shaking, flames, burning) and
// draws itself; the rules in field.h decide where it goes and what it is.
#pragma once
#include <cstdint>
#include "core/random.h"

struct grSprite;
class GameField;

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

class Leaf {
public:
    Leaf(GameField* field, int id);
    virtual ~Leaf();

    // Back to "not in play": the state a removed leaf takes before it is reused.
    void reset();
    // Puts the leaf in play at rest position (x, y) with a kind and its image.
    void place(grSprite* img, float px, float py, int k);
    // Turns the leaf into a fire leaf (strategy mode).
    void makeFire(grSprite* fire, grSprite* fireAdd);
    // Changes the animation state; the glowing states pick up the glow image
    // and the burning state the flame image from the board.
    void setState(int s);

    void update();
    // shaken: the board stepped this leaf in the step just before this frame;
    // a shake shows only in that frame.
    void draw(int ox, int oy, bool shaken);
    void drawFire();
    void drawFlames();

    void pulse(int h, int v, int d);
    bool pulsing() const;
    void setMotion(int m) { motion = m; }
    int getMotion() const { return motion; }
    bool atTarget() const { return x == targetX && y == targetY; }

    // Rule fields.
    int kind;
    int bonus;
    grSprite* bonusImage;
    uint8_t marked;
    int state;
    uint8_t onFire;
    uint8_t hinted;
    float x, y, targetX, targetY;
    int motion;
    int heat;

    // Look and animation.
    grSprite* image;
    grSprite* glowImage;
    grSprite* flameImage;
    grSprite* burntImage;
    grSprite* burntAddImage;
    grSprite* flashImage;
    grSprite* fireImage;
    grSprite* fireAddImage;
    float width, height;
    float fireAddWidth, fireAddHeight;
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
    GameField* field;   // the board this leaf belongs to
    int id;             // its place in the board's owner list

private:
    void stepPulses();
    void stepFlames();
    void stepSmoke();
    bool stepBurnt();   // true when the burnt leaf was just removed
    void stepMotion();
};
