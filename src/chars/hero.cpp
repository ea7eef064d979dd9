// The hero's state machine: events, the 25 ms step and the idle antics.
#include "chars/hero.h"

#include <cstdio>

#include "gr/sprite.h"
#include "snd/snd.h"

namespace {

// The single hero that every exported function acts on.
Hero g_hero;

void playLibDefault(const char* name) { sndPlayLib(name, SNDTYPE_SOUND); }
void playDefault(const char* name) { sndPlay(name, SNDTYPE_SOUND); }
void musicStopDefault() { sndMusicStop(); }
void stopEffectsDefault() { sndStopType(SNDTYPE_SOUND); }

const HeroSound kDefaultSound = {playLibDefault, playDefault, musicStopDefault, stopEffectsDefault};
// heroSetSound(nullptr) points this back at the defaults.
const HeroSound* g_sound = &kDefaultSound;
// Optional; without it the cheer treats the level as 0.
int (*g_level)() = nullptr;

// Scales one draw of the generator to 0..m-1.
int draw(Hero& h, int m) { return (h.rng.next() * m) >> 15; }

void useAnim(Hero& h, int i) {
    const HeroAnim& a = h.anims[i];
    h.anim = i;
    h.sprite = a.sprite;
    h.x = a.x;
    h.y = a.y;
    h.duration = a.time;
}

// Shows the phrase starting at the hero's phrase slot; a slot outside the
// table shows nothing.
void setLines(Hero& h) {
    int s = h.phraseSlot;
    // Needs two slots, so s may range over 0 to HERO_TEXT_SLOTS - 2.
    if (s >= 0 && s + 1 < HERO_TEXT_SLOTS) {
        h.line1 = h.texts[s];
        h.line2 = h.texts[s + 1];
    } else {
        h.line1 = h.line2 = "";
    }
}

void jump(Hero& h, int anim, const char* sound) {
    useAnim(h, anim);
    // While the latch is set, a repeated jump keeps its pose but does not replay its sound; finish
    // clears the latch.
    if (!h.soundLatch) g_sound->playLib(sound);
    h.soundLatch = 1;
}

// Sets a state up: phase -1 means running and counting ticks, while phase 0 means setUp runs again
// on the next step. IDLE, IDLE_LATER, HOLD and DEFEATED keep phase 0. The first two pass through
// to IDLE_LOOP one step at a time, and the last two are set up again on every step.
void setUp(Hero& h) {
    // Most states restart the tick and hold off the idle antics.
    switch (h.state) {
        case HERO_STRETCH: case HERO_FIDGET: case HERO_TOP: case HERO_DEFEAT: case HERO_PAUSE_GO: case HERO_GO: case HERO_JUMP1: case HERO_JUMP2: case HERO_CHEER:
        case HERO_RECORD: case HERO_FIDGET_AGAIN: case HERO_FIDGET_END: case HERO_SPEAK: case HERO_GREET: case HERO_HELLO:
            h.tick = 0;
            h.idleCountdown = 200;
            h.phase = -1;
            break;
        default:
            break;
    }
    switch (h.state) {
        case HERO_STRETCH: useAnim(h, 0); break;
        case HERO_FIDGET: useAnim(h, 3); break;
        case HERO_TOP:
            useAnim(h, 12);
            g_sound->playLib("pritop");
            break;
        case HERO_IDLE:
            // Back to idling; set up as HERO_IDLE_LOOP on the next step.
            h.state = HERO_IDLE_LOOP;
            h.soundLatch = 0;
            h.idleCountdown = 200;
            break;
        case HERO_IDLE_LATER: h.state = HERO_IDLE; break;
        case HERO_DEFEAT:
            useAnim(h, 2);
            g_sound->musicStop();
            g_sound->playLib("defeat");
            h.soundLatch = 1;
            break;
        case HERO_PAUSE_GO: h.duration = 60; break;  // a pause in the current pose
        case HERO_GO:
            useAnim(h, 10);
            setLines(h);
            g_sound->playLib("go");
            break;
        case HERO_JUMP1: jump(h, 6, "jump1"); break;
        case HERO_JUMP2: jump(h, 7, "jump2"); break;
        case HERO_CHEER: {
            useAnim(h, 11);
            g_sound->musicStop();
            g_sound->stopEffects();
            int level = g_level ? g_level() : 0;
            // For example, levels 4 and 9 (the fifth and tenth) give "isterika", and every other
            // level gives "ura".
            g_sound->playLib((level + 1) % 5 == 0 ? "isterika" : "ura");
            h.soundLatch = 1;
            break;
        }
        case HERO_RECORD:
            useAnim(h, 11);
            setLines(h);
            break;
        case HERO_FIDGET_AGAIN:
            useAnim(h, 4);
            g_sound->playLib("noise");
            break;
        case HERO_FIDGET_END: useAnim(h, 5); break;
        case HERO_SPEAK: {
            useAnim(h, 9);
            h.bubbleHidden = 0;
            setLines(h);
            static const char* const talk[3] = {"talk1", "talk2", "talk0"};
            // draw(h, 250) / 100 is 0, 1 or 2, which picks talk1, talk2 or talk0.
            g_sound->playLib(talk[draw(h, 250) / 100]);
            h.soundLatch = 1;
            break;
        }
        case HERO_GREET: h.duration = 40; break;  // not drawn meanwhile
        case HERO_HELLO:
            useAnim(h, 1);
            g_sound->playLib("hello");
            break;
        case HERO_IDLE_LOOP:
            // Loops for ever; the tick keeps running so the loop does not jump.
            useAnim(h, 13);
            h.phase = -1;
            break;
        default:  // HERO_HOLD, HERO_DEFEATED and unknown kinds: hold the current picture
            break;
    }
    // With no sprite the size is 0 by 0.
    h.width = h.sprite ? h.sprite->width : 0;
    h.height = h.sprite ? h.sprite->height : 0;
}

// Chooses the state after a finished one. Setting phase 0 makes the next heroUpdate call setUp for
// it.
void finish(Hero& h) {
    h.phase = 0;
    switch (h.state) {
        case HERO_STRETCH: case HERO_TOP: case HERO_GO: case HERO_FIDGET_END: h.state = HERO_IDLE; break;
        case HERO_FIDGET:
            h.state = HERO_FIDGET_AGAIN;
            // FIDGET_AGAIN plays repeatTarget + 1 times. For example, a target of 2 plays it with
            // counts 0, 1 and 2, then moves to FIDGET_END.
            h.repeatTarget = draw(h, 8);
            h.repeatCount = 0;
            break;
        case HERO_DEFEAT:
            h.state = HERO_DEFEATED;
            h.soundLatch = 0;
            g_sound->play("gameover");
            break;
        case HERO_PAUSE_GO: h.state = HERO_GO; break;
        case HERO_JUMP1: case HERO_JUMP2: case HERO_CHEER:
            h.soundLatch = 0;
            h.state = HERO_IDLE;
            break;
        case HERO_RECORD: h.state = HERO_IDLE; break;
        case HERO_FIDGET_AGAIN:
            if (h.repeatCount == h.repeatTarget) {
                h.repeatCount = 0;
                h.state = HERO_FIDGET_END;
            } else {
                h.repeatCount++;  // and play HERO_FIDGET_AGAIN again
            }
            break;
        case HERO_SPEAK:
            h.gate = 0;
            h.bubbleTimer = 0;
            h.soundLatch = 0;
            h.state = HERO_IDLE;
            break;
        // GREET waits 40 steps unseen (heroShown is false), then says hello and goes on to speak
        // phrase slot 2.
        case HERO_GREET: h.state = HERO_HELLO; break;
        case HERO_HELLO:
            h.state = HERO_SPEAK;
            h.phraseSlot = 2;
            h.soundLatch = 1;
            break;
        default: break;
    }
}

}  // namespace

Hero& heroGet() { return g_hero; }

void heroSetSound(const HeroSound* sound) { g_sound = sound ? sound : &kDefaultSound; }
void heroSetLevelSource(int (*level)()) { g_level = level; }

void heroEvent(int kind, int phraseSlot) {
    Hero& h = g_hero;
    // While the gate is set, only a greeting gets through.
    if (kind != HERO_GREET && h.gate) return;
    h.state = kind;
    h.phraseSlot = phraseSlot;
    h.bubbleHidden = 1;
    h.tick = 0;
    // Phase 0 makes the next heroUpdate set up the new state.
    h.phase = 0;
    h.idleCountdown = 200;
}

void heroCheerRecord(const char* line1, const char* line2) {
    Hero& h = g_hero;
    if (h.gate) return;
    char* slot1 = h.texts[HERO_RECORD_SLOT];
    char* slot2 = h.texts[HERO_RECORD_SLOT + 1];
    // A null line stores an empty string, and longer text is cut to HERO_TEXT_SIZE - 1 characters.
    std::snprintf(slot1, HERO_TEXT_SIZE, "%s", line1 ? line1 : "");
    std::snprintf(slot2, HERO_TEXT_SIZE, "%s", line2 ? line2 : "");
    heroEvent(HERO_RECORD, HERO_RECORD_SLOT);
    // heroEvent has just hidden the bubble; it is shown again, with a fresh timer, only when there
    // is a first line.
    if (line1) {
        h.bubbleHidden = 0;
        h.bubbleTimer = 0;
    }
}

// One 25 ms step; the argument is not used.
void heroUpdate(int) {
    Hero& h = g_hero;
    if (!h.visible) return;

    if (!h.bubbleHidden) {
        // A shown bubble hides once its timer reaches 100, about 2.5 s.
        if (h.bubbleTimer >= 100) h.bubbleHidden = 1;
        else h.bubbleTimer++;
    }

    if (!h.gate && h.state == HERO_IDLE_LOOP) {
        // After 200 idle steps, about 5 s, the hero starts the antic chosen last time and draws
        // the next one. draw(h, 261) / 100 gives the state number 0, 1 or 2.
        if (h.idleCountdown <= 0) {
            int kind = h.nextIdleKind;
            h.state = kind;
            h.phraseSlot = 0;
            h.idleCountdown = 200;
            h.phase = 0;
            // A stretch is always followed by going straight back to idling.
            h.nextIdleKind = kind == HERO_STRETCH ? HERO_IDLE_LATER : draw(h, 261) / 100;
        } else {
            h.idleCountdown--;
        }
    }

    if (h.phase == -1) {
        // With duration 40, the ticks run from 0 to 39, and at tick 39 the state finishes.
        // IDLE_LOOP never finishes.
        if (h.tick >= h.duration - 1 && h.state != HERO_IDLE_LOOP) h.phase = 1;
        else h.tick++;
    }
    // The else-if lets finish run in the same step that the phase became 1.
    if (h.phase == 0) setUp(h);
    else if (h.phase == 1) finish(h);
}

void heroSetVisible(int flag) { g_hero.visible = flag ? 1 : 0; }
int heroState() { return g_hero.state; }
void heroResetIdle() { g_hero.idleCountdown = 200; }
int heroGate() { return g_hero.gate; }

// The hero is not drawn while it waits to greet.
bool heroShown(const Hero& h) { return h.visible && h.state != HERO_GREET; }

bool heroBubbleShown(const Hero& h) {
    // A phrase keeps its bubble while it plays, even after the timer ran out.
    return !h.bubbleHidden || (h.phase == -1 && (h.state == HERO_SPEAK || h.state == HERO_GO));
}
