// MiniLeaves: the small leaves that drift down over the menus and the board as
// decoration, land on ledges and can be blown away with the stylus. One
// process-wide object; its images come from "data/minileaf/minileaf.ini" and
// the number of leaves from the current player's profile.
#pragma once
#include <cstdint>

#include "core/random.h"

struct grSprite;

enum {
    MINILEAF_MAX = 41,        // leaves 0..40
    MINILEAF_TYPES = 40,      // image types
    MINILEAF_LEDGES = 6,
    MINILEAF_MIN_X = 0,       // start range while the menus show
    MINILEAF_MAX_X = 320,
    MINILEAF_PLAY_MIN_X = 220,  // start range while a level is played: right of the field
    MINILEAF_PLAY_MAX_X = 320,
};

struct MiniLeaf {
    int32_t x, y, baseX, baseY;
    grSprite* image;
    int32_t delay;       // steps before it starts moving
    int32_t time;        // draw time (animation frame)
    int32_t swingAngle;  // degrees
    int32_t fallAngle;   // degrees
    int32_t amplitude;
    int32_t fallRate;
    int32_t restCounter;  // steps left on a ledge
    uint8_t visible;
    uint8_t landed;
};

struct MiniLedge {
    int32_t x, y, width;
};

struct MiniLeaves {
    uint8_t lastIndex = 0;  // leaves 0..lastIndex run; 0 means none at all
    uint8_t typeCount = 0;
    grSprite* typeImage[MINILEAF_TYPES] = {};
    uint8_t enabled = 0;
    uint8_t speed = 0;
    int32_t stopSteps = 0;
    int32_t minX = MINILEAF_MIN_X, maxX = MINILEAF_MAX_X;
    coreRandom rng;  // the mini leaves' own generator
    MiniLedge ledges[MINILEAF_LEDGES] = {};
    int32_t ledgeNext = 0;  // ring index: the seventh ledge replaces the first
    MiniLeaf leaf[MINILEAF_MAX] = {};
};

// The process-wide object (tests reset it with miniLeaves() = MiniLeaves()).
MiniLeaves& miniLeaves();

// Reads the INI file, takes the number of leaves from the current profile
// ("small") and seeds the generator from the clock.
void miniLoad(const char* file);
// Releases the images.
void miniFree();
// Restarts every leaf (when on) and remembers the flag.
void miniEnable(int on);
// Number of leaves from a profile's "small" value (0..40; 0 shows none).
void miniSetCount(int small);
// The horizontal range leaves start in and may stay in.
void miniSetRange(int minX, int maxX);
void miniAddLedge(int x, int y, int width);
void miniRestart(int i);
void miniUpdate();
// Key presses from the root: only the stylus (key 1) at point counts.
void miniTap(int key, int32_t point);
void miniDraw();

// The same on any object, for tests.
void miniRestart(MiniLeaves& m, int i);
void miniUpdate(MiniLeaves& m);
void miniTap(MiniLeaves& m, int key, int32_t point);
