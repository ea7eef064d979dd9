// The hero: the cartoon character beside the menus and the playing field. It
// greets, jumps, cheers, loses and comments in a speech bubble, driven by event
// kinds from the board and the screens. One process-wide object.
//
// Event kinds (heroKind) are the states they start.
#pragma once
#include <cstdint>

#include "core/random.h"

// The event kinds, i.e. the states they start (numbers in brackets are the
// hero.ini animations they show).
enum heroKind {
    HERO_STRETCH = 0,        // antic (0)
    HERO_FIDGET = 1,         // antic (3), then HERO_FIDGET_AGAIN and HERO_FIDGET_END
    HERO_TOP = 2,            // antic (12), "pritop"
    HERO_IDLE = 3,           // back to idling
    HERO_IDLE_LATER = 4,     // back to idling one step later
    HERO_DEFEAT = 5,         // defeat (2), then HERO_DEFEATED
    HERO_PAUSE_GO = 6,       // pause 60 steps, then HERO_GO
    HERO_GO = 7,             // "go" (10) with a phrase
    HERO_JUMP1 = 8,          // jump (6)
    HERO_JUMP2 = 9,          // jump (7)
    HERO_CHEER = 10,         // cheer a won level (11)
    HERO_FIDGET_AGAIN = 11,  // (4) again one to eight times
    HERO_FIDGET_END = 12,    // (5)
    HERO_HOLD = 13,          // hold the picture
    HERO_SPEAK = 14,         // speak a phrase (9) in the bubble
    HERO_GREET = 15,         // greeting: hidden 40 steps, then HERO_HELLO
    HERO_HELLO = 16,         // hello (1), then the phrase in slot 2
    HERO_IDLE_LOOP = 17,     // idle loop (13) with the antics
    HERO_DEFEATED = 18,      // defeated: the last frame stays
    HERO_RECORD = 19,        // cheer a new high score (11) in silence, bubble lines in the record slots
};
// The idle antics are drawn at random as a number 0..2 and started as that
// kind.
static_assert(HERO_STRETCH == 0 && HERO_FIDGET == 1 && HERO_TOP == 2, "idle antics are kinds 0..2");

struct grSprite;
struct grFont;

enum {
    HERO_RECORD_SLOT = 14,  // the record's two bubble lines (14 and 15), filled by heroCheerRecord
    HERO_ANIMS = 14,
    HERO_TEXT_SLOTS = 50,
    HERO_TEXT_SIZE = 20,  // 19 characters and the terminating 0
};

struct HeroAnim {
    grSprite* sprite = nullptr;
    int32_t x = 0, y = 0;
    int32_t time = 1;  // steps per play, at least 1
};

struct Hero {
    HeroAnim anims[HERO_ANIMS];

    // The animation being shown.
    grSprite* sprite = nullptr;
    int32_t x = 0, y = 0, duration = 1;
    int32_t anim = -1;            // its index, -1 before loading
    int32_t width = 0, height = 0;  // of the current sprite, refreshed after every set-up

    int32_t tick = 0;   // steps since the animation started; the draw time
    int32_t state = HERO_IDLE;
    int32_t phase = 0;  // 0 set up, -1 playing, 1 finished

    grSprite* bubble = nullptr;
    grFont* font = nullptr;
    char texts[HERO_TEXT_SLOTS][HERO_TEXT_SIZE] = {};
    const char* line1 = "";
    const char* line2 = "";
    int32_t phraseSlot = 0;

    uint8_t visible = 0;
    uint8_t gate = 1;          // until the first phrase: only HERO_GREET is taken
    uint8_t bubbleHidden = 1;
    uint8_t soundLatch = 0;    // set while the jump sounds are suppressed
    int32_t bubbleTimer = 0;
    int32_t idleCountdown = 200;
    int32_t nextIdleKind = HERO_TOP;
    int32_t repeatTarget = 0, repeatCount = 0;
    coreRandom rng;  // the hero's own generator
};

// What the hero asks of the sound library. Replaced in tests to watch the
// sounds; the default plays through the sound library.
struct HeroSound {
    void (*playLib)(const char* name);  // a sound.ini entry, no reference taken
    void (*play)(const char* name);     // a new instance
    void (*musicStop)();
    void (*stopEffects)();
};
void heroSetSound(const HeroSound* sound);  // null restores the default

// The level number of the game on the board, read when a won level is cheered
// (every fifth level gets a different cheer). Set by the board; none reads 0.
void heroSetLevelSource(int (*level)());

// The process-wide hero. Constructed in its start state; tests reset it with
// heroGet() = Hero().
Hero& heroGet();

// Loads the animations from "data/anim/hero.ini", the phrases and the bubble
// from the chosen language's texts and the game font; seeds the hero's
// generator from the clock. progress, when given, is told 0.01 after each
// animation (the loading page's bar).
void heroLoad(void (*progress)(float delta) = nullptr);
// The phrases alone, again: after a change of language.
void heroLoadTexts();

void heroEvent(int kind, int phraseSlot);
// A new high score: the hero cheers as it does a won level, but without the
// won level's shout, which would cut off the game-over jingle or the menu's
// music. With line1 (and line2) given, the speech bubble says them (cut to 19
// characters each); with line1 null the bubble stays closed.
void heroCheerRecord(const char* line1, const char* line2);
void heroUpdate(int ms);  // one 25 ms step; ms is not used
void heroDraw();
void heroSetVisible(int flag);
int heroState();
void heroResetIdle();
int heroGate();  // 1 until the first phrase has been spoken

// What heroDraw shows: the hero at all (not while hidden for the greeting),
// and the speech bubble.
bool heroShown(const Hero& h);
bool heroBubbleShown(const Hero& h);
