// The board's short-lived effects: explosion emitters (one star and three
// debris particles per removed leaf), the rising score popups and the freeze
// snow. All of them draw from the board's generator, so they are stepped and
// started in a fixed order.
#pragma once
#include <cstdint>

#include "core/random.h"

struct grSprite;
struct grFont;

enum {
    EMITTER_COUNT = 48,   // 16 groups of three, used in rotation
    EMITTER_GROUPS = 16,
    POPUP_COUNT = 10,
    SNOW_FLAKES = 21,
};

struct Emitter {
    bool active = false;
    uint8_t starShown = 0;
    uint8_t debrisShown[3] = {0, 0, 0};
    int starX = 0, starY = 0, starW = 0, starH = 0;
    grSprite* starImage = nullptr;
    int starTime = 0;
    grSprite* debrisImage[3] = {nullptr, nullptr, nullptr};
    float x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
    int vx[3] = {0, 0, 0}, vy[3] = {0, 0, 0};
    float drift[3] = {0, 0, 0};
    float gravity[3] = {0, 0, 0};
    int debrisTime[3] = {0, 0, 0};
    // The animation frames the next picture shows: each picture that shows
    // the emitter moves its sparkle and debris one frame on.
    int starFrame = 0, debrisFrame[3] = {0, 0, 0};

    void reset();
    // Prepares the emitter for a leaf removed at cell (cx, cy). debris holds the
    // three particle images; star is the sparkle.
    void start(coreRandom& rng, int cx, int cy, grSprite* star, grSprite* const debris[3]);
    // stepCounter: the board's steps since the last match search; the star
    // goes out when it reaches 13.
    void step(int stepCounter);
    // After the step of a board that the next frame shows.
    void shown();
    void draw() const;
};

struct ScorePopups {
    struct Entry {
        int x = 0, y = 0;
        char text[10] = {0};
        bool shown = false;
        int band = 0;
        int wait = 0;
    };
    Entry entries[POPUP_COUNT];
    int next = 0;

    void add(int x, int y, int gain);
    void step();
    void draw(const grFont* font) const;
    void clear();
};

struct Snowflake {
    int x = 0, y = 0;
    int frame = 0;
};

struct Snow {
    Snowflake flakes[SNOW_FLAKES];
    int originX = -100, originY = -100;

    // A flake restarts around the origin at a random offset of -14..14 pixels
    // with a random frame.
    void restart(coreRandom& rng, Snowflake& f);
    void startAll(coreRandom& rng);
    void step(coreRandom& rng);
    void draw(grSprite* star) const;
};
