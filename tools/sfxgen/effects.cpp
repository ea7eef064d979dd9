/*
 * Synthesises every game sound effect from a table of recipes and levels each one for output.
 * Small layer helpers add one tone, filtered noise or bell into a Buffer at a start time in
 * seconds, growing the buffer when a layer runs past its end. recipes() pairs each sound.ini entry
 * with a lambda that stacks such layers, or calls the instruments and the voice renderer.
 * renderEffects walks that table in order, runs each lambda, fades the ends, scales to the shared
 * RMS target under the peak ceiling, then trims the inaudible tail. Every noise source is seeded,
 * so each run rebuilds identical samples.
 */
#include "effects.h"

#include <functional>

#include "instruments.h"
#include "voice.h"

namespace sfx {

namespace {

// Waveform choice for tone(); only Sine is a bare sine, the others are summed from harmonics so
// glides stay free of aliasing.
enum Wave { Sine, Tri, Square, Saw };

float wave(Wave w, double phase, double hz) {
    switch (w) {
        case Sine: return (float)std::sin(kTwoPi * phase);
        case Square: return squareBL(phase, hz, 9);
        case Saw: return sawBL(phase, hz, 16);
        // Triangle from its odd harmonics with alternating sign and 1/k² weight, stopping at the
        // 9th or at Nyquist, whichever comes first. The 0.81 factor is about 8/π², which brings
        // the series peak to about 1.
        case Tri: {
            double s = 0;
            for (int k = 1, sign = 1; k <= 9 && k * hz < kRate / 2; k += 2, sign = -sign)
                s += sign * std::sin(kTwoPi * k * phase) / (k * k);
            return (float)(s * 0.81);
        }
    }
    // Reached only if w holds a value outside the four enumerators.
    return 0;
}

// Zero-filled buffer of the given length. Helpers still grow it when a layer ends later, so this
// sets a minimum length, not a cap.
Buffer blank(double seconds) { return Buffer(samples(seconds), 0.0f); }

// A tone gliding exponentially from f0 to f1 over dur, shaped attack/decay,
// with a soft end over the last sixth of dur.
void tone(Buffer& b, double start, double dur, double f0, double f1, float amp, double att, double decay,
          Wave w = Sine, double vibHz = 0, double vibDepth = 0) {
    // A layer may start past the current end; resize pads the gap with silence before mixing.
    int at = samples(start), n = samples(dur);
    if (b.size() < (size_t)(at + n)) b.resize(at + n, 0.0f);
    double ph = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        // Exponential glide: f0 = 200, f1 = 800, dur = 0.35 gives 400 Hz at t = 0.175, the halfway
        // point in time.
        double f = f0 * std::pow(f1 / f0, t / dur);
        if (vibHz > 0) f *= 1 + vibDepth * std::sin(kTwoPi * vibHz * t);
        // Phase is accumulated from the instantaneous frequency rather than computed as f·t, so
        // the glide and vibrato bend the pitch without phase jumps. Wrapping keeps it in 0..1, as
        // wave() expects.
        ph += f / kRate;
        ph -= std::floor(ph);
        // Linear fade over the last sixth: for dur = 0.09 the gain falls from 1 to 0 across the
        // final 0.015 s, whatever envAD is still giving.
        double end = std::min(1.0, (dur - t) / (dur / 6));
        b[at + i] += amp * wave(w, ph, f) * envAD(t, att, decay) * (float)end;
    }
}

// Selects which state-variable filter output noise() keeps: low-pass, band-pass or high-pass.
enum Band { Low, Mid, High };

// Filtered noise whose centre glides from hz0 to hz1.
void noise(Buffer& b, double start, double dur, double hz0, double hz1, double q, float amp, double att, double decay,
           uint32_t seed, Band band = Mid) {
    // Same layout as tone(): white noise through an Svf whose centre glides exponentially,
    // enveloped by envAD and the last-sixth fade.
    int at = samples(start), n = samples(dur);
    if (b.size() < (size_t)(at + n)) b.resize(at + n, 0.0f);
    // A fresh generator per call, so the same seed always yields the same noise; callers give each
    // layer its own seed to keep layers from repeating each other.
    Noise rng(seed);
    Svf f;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        double hz = hz0 * std::pow(hz1 / hz0, t / dur);
        float lo = f.step(rng.next(), hz, q);
        // step() itself returns the low-pass value; band and high are read from the fields it just
        // updated.
        float v = band == Low ? lo : band == Mid ? f.band : f.high;
        double end = std::min(1.0, (dur - t) / (dur / 6));
        b[at + i] += amp * v * envAD(t, att, decay) * (float)end;
    }
}

// Noise held level for the length (attack, hold, release), for whooshes.
void swell(Buffer& b, double start, double dur, double hz0, double hz1, double q, float amp, double att, double rel,
           uint32_t seed) {
    // Unlike noise(), no last-sixth fade: envAHR holds full level and releases linearly over rel,
    // reaching zero at dur.
    int at = samples(start), n = samples(dur);
    if (b.size() < (size_t)(at + n)) b.resize(at + n, 0.0f);
    Noise rng(seed);
    Svf f;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        double hz = hz0 * std::pow(hz1 / hz0, t / dur);
        f.step(rng.next(), hz, q);
        b[at + i] += amp * f.band * envAHR(t, att, dur, rel);
    }
}

// Sparse crackling pops, as of something small burning.
void crackles(Buffer& b, double start, double dur, int count, float amp, uint32_t seed) {
    // Pops are 15 ms noise bursts at random times. The per-pop seed seed·31 + k gives each burst
    // its own noise stream apart from the one drawing times, pitches and levels.
    Noise rng(seed);
    for (int k = 0; k < count; k++) {
        // Start times are offset by a uniform() draw scaled by dur − 0.02, keeping pops back from
        // the end of the span.
        double t = start + rng.uniform() * (dur - 0.02);
        double hz = 1500 + 3500 * rng.uniform();
        float a = amp * (0.4f + 0.6f * rng.uniform());
        noise(b, t, 0.015, hz, hz, 2.0, a, 0.0005, 0.003, seed * 31 + k);
    }
}

// A short pitch drop, 90 ms falling to 0.45 × hz, under a low-passed noise click. The noise seed
// comes from hz, so the fall variants at 260, 230 and 295 Hz get seeds 1820, 1610 and 2065.
void thud(Buffer& b, double start, double hz, float amp) {
    tone(b, start, 0.09, hz, hz * 0.45, amp, 0.001, 0.03);
    noise(b, start, 0.03, 900, 500, 0.8, amp * 0.35f, 0.0005, 0.01, (uint32_t)(hz * 7), Low);
}

// Seconds and MIDI note adapter for bell(): note 69 is 440 Hz and each 12 notes doubles it, so 81
// plays at 880 Hz.
void belln(Buffer& b, double start, double midi, float amp, double decay) {
    bell(b, samples(start), noteHz(midi), amp, decay);
}

// Explosion body: a falling sine, a sweeping low-passed noise roar, a mid crunch and crackles.
// Decays scale with length against a 0.8 s reference, so length 1.0 gives a tone decay of 0.225 s
// instead of 0.18. Starting pitch is 110 × depth, gliding to 38 Hz.
Buffer boom(double length, double depth, uint32_t seed) {
    Buffer b = blank(length);
    tone(b, 0, length, 110 * depth, 38, 1.0f, 0.002, 0.18 * length / 0.8);
    noise(b, 0, length, 2600, 180, 0.7, 1.1f, 0.001, 0.16 * length / 0.8, seed, Low);
    // Mid-range crunch, so the blast still reads on small speakers.
    noise(b, 0, length * 0.5, 1800, 600, 0.8, 0.7f, 0.001, 0.07, seed + 2);
    crackles(b, 0.05, length * 0.6, 10, 0.25f, seed + 1);
    return b;
}

// Random babble. Draws happen in a fixed order per syllable, so one seed always gives the same
// syllables. Only the last syllable gets a zero gap, so the result ends without trailing silence.
Buffer talk(uint32_t seed, int syllables) {
    Noise rng(seed);
    std::vector<Syllable> s;
    for (int i = 0; i < syllables; i++) {
        double f = 320 + 140 * rng.uniform();
        Vowel a = (Vowel)(rng.rng.next() % 5), z = (Vowel)(rng.rng.next() % 5);
        double len = 0.07 + 0.07 * rng.uniform();
        double gap = i + 1 < syllables ? 0.02 + 0.04 * rng.uniform() : 0.0;
        s.push_back({len, f, f * (0.9 + 0.25 * rng.uniform()), a, z, rng.uniform() < 0.5 ? 0.025 : 0.0, gap, 1.0f});
    }
    return renderVoice(s, seed);
}

// One table row: the first five fields are copied into the Effect unchanged, and make returns the
// raw, unlevelled samples.
struct Recipe {
    const char* section;
    const char* file;
    const char* group;
    double trimDb;
    bool ogg;
    std::function<Buffer()> make;
};

// A pop and noise burst, then bell notes 50 ms apart at MIDI a and b2; a third note at c follows
// only when c > 0.
Buffer explodeVariant(double a, double b2, double c, uint32_t seed) {
    Buffer b = blank(0.5);
    tone(b, 0, 0.09, 950, 210, 1.0f, 0.001, 0.03);  // the pop
    noise(b, 0, 0.06, 3000, 1200, 1.0, 0.55f, 0.0005, 0.015, seed);
    belln(b, 0.035, a, 0.35f, 0.09);
    belln(b, 0.085, b2, 0.3f, 0.09);
    if (c > 0) belln(b, 0.135, c, 0.25f, 0.08);
    return b;
}

// Blank of 0.11 s; the thud's 90 ms tone fits inside it.
Buffer fallVariant(double hz) {
    Buffer b = blank(0.11);
    thud(b, 0, hz, 1.0f);
    return b;
}

// Function-local static, built once on first call. The lambdas run only when renderEffects calls
// make(). Row order is the order renderEffects returns.
const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = {
        {"click", "click.wav", "", -3, false,
         [] {
             // Two short downward glides, a bright sine over a softer triangle, both gone within
             // about 50 ms.
             Buffer b = blank(0.05);
             tone(b, 0, 0.05, 2200, 1600, 1.0f, 0.0008, 0.007);
             tone(b, 0, 0.05, 900, 700, 0.5f, 0.0008, 0.012, Tri);
             return b;
         }},
        {"ButtonActive", "buttonactive.wav", "", -4, false,
         [] {
             Buffer b = blank(0.08);
             tone(b, 0, 0.08, 1320, 1480, 1.0f, 0.002, 0.02);
             belln(b, 0, 88, 0.2f, 0.02);
             return b;
         }},
        {"ButtonPress", "buttonpress.wav", "", -2, false,
         [] {
             Buffer b = blank(0.13);
             tone(b, 0, 0.12, 700, 480, 1.0f, 0.001, 0.035, Tri);
             tone(b, 0.0, 0.06, 1500, 1400, 0.4f, 0.001, 0.015);
             noise(b, 0, 0.02, 3500, 3000, 1, 0.3f, 0.0003, 0.004, 5);
             return b;
         }},
        {"rotate", "rotate.wav", "", -3, false,
         [] {
             Buffer b = blank(0.2);
             swell(b, 0, 0.2, 600, 2800, 2.0, 1.0f, 0.03, 0.1, 11);
             tone(b, 0, 0.2, 380, 700, 0.25f, 0.02, 0.1);
             return b;
         }},
        {"explode1", "explode1.wav", "explode", 0, false, [] { return explodeVariant(84, 88, 0, 21); }},
        {"explode2", "explode2.wav", "explode", 0, false, [] { return explodeVariant(86, 91, 0, 22); }},
        {"explode3", "explode3.wav", "explode", 0, false, [] { return explodeVariant(88, 93, 0, 23); }},
        {"explode4", "explode4.wav", "explode", 0, false, [] { return explodeVariant(79, 84, 88, 24); }},
        {"fall1", "fall1.wav", "fall", -5, false, [] { return fallVariant(260); }},
        {"fall2", "fall2.wav", "fall", -5, false, [] { return fallVariant(230); }},
        {"fall3", "fall3.wav", "fall", -5, false, [] { return fallVariant(295); }},
        {"burst", "burst.wav", "", -5, false,
         [] {
             Buffer b = blank(0.3);
             swell(b, 0, 0.3, 5000, 5000, 1.5, 0.25f, 0.03, 0.05, 31);
             crackles(b, 0, 0.3, 9, 1.0f, 32);
             return b;
         }},
        {"burfire", "burfire.wav", "", -6, false,
         [] {
             // Filled sample by sample, not mixed, so every value is overwritten; crackles are
             // added afterwards.
             Buffer b = blank(0.5);
             // Flames: low roar whose level flickers, with a little hiss on top.
             Noise rng(41), flick(42);
             Svf f, g;
             OnePole slow;
             for (size_t i = 0; i < b.size(); i++) {
                 float roar = f.step(rng.next(), 650, 0.9);
                 // Noise low-passed at 9 Hz gives a slow wander; its magnitude sets the gain at
                 // 0.6 plus up to 0.8 × |wander|.
                 float level = 0.6f + 0.8f * std::fabs(slow.lowpass(flick.next() * 3, 9));
                 g.step(rng.next(), 4500, 1.5);
                 b[i] = 0.9f * roar * level + 0.1f * g.band;
             }
             crackles(b, 0.02, 0.45, 4, 0.3f, 43);
             return b;
         }},
        {"fire", "fire.wav", "", 0, false,
         [] {
             Buffer b = blank(0.7);
             swell(b, 0, 0.7, 300, 2200, 1.2, 1.0f, 0.06, 0.45, 51);
             tone(b, 0, 0.6, 90, 60, 0.5f, 0.01, 0.25);
             crackles(b, 0.1, 0.5, 8, 0.5f, 52);
             return b;
         }},
        {"alarma", "alarma.wav", "", 0, false,
         [] {
             Buffer b = blank(0.22);
             // A decay of 1.0 s keeps envAD near flat over the 90 ms beep. The two beeps, 880 then
             // 660 Hz, are 20 ms apart.
             tone(b, 0, 0.09, 880, 880, 0.8f, 0.003, 1.0, Square);
             tone(b, 0.11, 0.09, 660, 660, 0.8f, 0.003, 1.0, Square);
             return b;
         }},
        {"freeze", "freeze.wav", "", 0, false,
         [] {
             Buffer b = blank(1.0);
             const double notes[] = {100, 96, 93, 88, 84};
             // Five bells 60 ms apart on a falling line from note 100 down to 84.
             for (int i = 0; i < 5; i++) belln(b, 0.06 * i, notes[i], 0.4f, 0.25);
             swell(b, 0, 0.9, 7000, 6000, 3.0, 0.18f, 0.05, 0.5, 61);
             tone(b, 0, 0.8, 2000, 1200, 0.12f, 0.05, 0.4);
             return b;
         }},
        {"freezeend", "freezeend.wav", "", -1, false,
         [] {
             Buffer b = blank(0.6);
             tone(b, 0, 0.45, 500, 1000, 0.6f, 0.03, 0.2, Sine, 9, 0.03);
             tone(b, 0.25, 0.08, 1400, 2800, 0.6f, 0.002, 0.03);  // a drip
             tone(b, 0.42, 0.08, 1200, 2500, 0.5f, 0.002, 0.03);
             return b;
         }},
        {"bonx2", "bonx2.wav", "", 0, false,
         [] {
             Buffer b = blank(0.5);
             belln(b, 0, 84, 0.6f, 0.1);
             belln(b, 0.1, 91, 0.6f, 0.12);
             return b;
         }},
        {"bonx3", "bonx3.wav", "", 0, false,
         [] {
             Buffer b = blank(0.6);
             belln(b, 0, 84, 0.55f, 0.1);
             belln(b, 0.08, 88, 0.55f, 0.1);
             belln(b, 0.16, 91, 0.6f, 0.14);
             return b;
         }},
        {"bonrot", "bonrot.wav", "", -1, false,
         [] {
             Buffer b = blank(0.5);
             tone(b, 0, 0.5, 500, 1100, 0.8f, 0.02, 0.3, Tri, 12, 0.12);
             swell(b, 0, 0.5, 800, 3000, 3.0, 0.35f, 0.05, 0.2, 71);
             return b;
         }},
        {"tnthor", "tnthor.wav", "", 1, false,
         [] {
             Buffer b = boom(0.8, 1.0, 81);
             tone(b, 0, 0.3, 300, 1500, 0.35f, 0.005, 0.2, Square);
             return b;
         }},
        {"tntvrt", "tntvrt.wav", "", 1, false,
         [] {
             Buffer b = boom(0.8, 1.0, 91);
             tone(b, 0, 0.3, 1500, 250, 0.35f, 0.005, 0.2, Square);
             return b;
         }},
        {"tnt", "tnt.wav", "", 2, false,
         [] {
             Buffer b = boom(1.0, 0.9, 101);
             Buffer second = boom(0.9, 0.8, 102);
             // A second, shorter and lower boom enters 70 ms later at 0.8 gain; mixInto grows b if
             // needed.
             mixInto(b, second, samples(0.07), 0.8f);
             return b;
         }},
        {"chain", "chain.wav", "", 0, false,
         [] {
             Buffer b = blank(0.85);
             const double scale[] = {79, 81, 84, 86, 88, 91, 93, 96};
             // Eight bells 45 ms apart climbing the listed scale from note 79 to 96.
             for (int i = 0; i < 8; i++) belln(b, 0.045 * i, scale[i], 0.35f, 0.08);
             tone(b, 0, 0.4, 180, 140, 0.25f, 0.002, 0.15, Saw, 37, 0.2);
             return b;
         }},
        {"bonuskill", "bonuskill.wav", "", -1, false,
         [] {
             Buffer b = blank(0.3);
             for (int i = 0; i < 3; i++) tone(b, 0.04 * i, 0.07, 700 + 150 * i, 1500 + 250 * i, 0.8f, 0.001, 0.025);
             belln(b, 0.1, 91, 0.3f, 0.06);
             return b;
         }},
        {"bonusbad", "bonusbad.wav", "", -2, false,
         [] {
             Buffer b = blank(0.32);
             tone(b, 0, 0.14, 311, 290, 0.8f, 0.004, 0.1, Tri);
             tone(b, 0.14, 0.18, 262, 240, 0.8f, 0.004, 0.1, Tri);
             tone(b, 0, 0.3, 110, 100, 0.25f, 0.004, 0.15, Square);
             return b;
         }},
        {"bonuskillend", "bonuskillend.wav", "", -3, false,
         [] {
             Buffer b = blank(0.13);
             tone(b, 0, 0.1, 1200, 1800, 1.0f, 0.001, 0.035);
             belln(b, 0, 95, 0.25f, 0.03);
             return b;
         }},
        {"leftscrolling", "leftscrolling.wav", "", -6, false,
         [] {
             Buffer b = blank(0.25);
             swell(b, 0, 0.25, 1400, 600, 1.2, 1.0f, 0.05, 0.12, 111);
             return b;
         }},
        {"nextlevel", "nextlevel.ogg", "", 0, true,
         [] {
             // Starts empty; the instruments grow it through their own spans.
             Buffer b;
             const double run[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; i++) mallet(b, samples(0.11 * i), noteHz(run[i]), 0.45f, 0.18);
             for (double m : {72.0, 76.0, 79.0}) epiano(b, samples(0.44), noteHz(m), 0.22f, 1.0);
             bass(b, samples(0.44), noteHz(48), 0.35f, 1.0);
             for (int i = 0; i < 3; i++) belln(b, 0.44 + 0.08 * i, 91 + 5 * i, 0.2f, 0.25);
             // Pads the tail to 2.0 s: the longest part, the last bell at 0.6 s with a 1.27 s
             // ring, ends near 1.87 s.
             b.resize(samples(2.0), 0.0f);
             return b;
         }},
        {"nextlevelbonus", "nextlevelbonus.ogg", "", 0, true,
         [] {
             Buffer b;
             const double run[] = {74, 78, 81, 86, 90, 93};
             // bell() is called directly because this path already works in samples and Hz.
             for (int i = 0; i < 6; i++) bell(b, samples(0.085 * i), noteHz(run[i]), 0.32f, 0.2);
             for (double m : {62.0, 66.0, 69.0, 74.0}) epiano(b, samples(0.55), noteHz(m), 0.18f, 1.3);
             bass(b, samples(0.55), noteHz(50), 0.35f, 1.3);
             for (int i = 0; i < 6; i++) belln(b, 0.6 + 0.07 * i, 98 - 2 * (i % 3), 0.15f, 0.2);
             b.resize(samples(2.5), 0.0f);
             return b;
         }},
        {"pritop", "pritop.wav", "", -2, false,
         [] {
             Buffer b = blank(0.6);
             // Four thuds 0.14 s apart, alternating 180 and 150 Hz, starting at 180.
             for (int i = 0; i < 4; i++) thud(b, 0.14 * i, i % 2 ? 150 : 180, 1.0f);
             return b;
         }},
        {"defeat", "defeat.wav", "", 0, false,
         [] {
             Buffer b;
             const double notes[] = {67, 66, 65};
             for (int i = 0; i < 3; i++) brass(b, samples(0.3 * i), noteHz(notes[i]), 0.7f, 0.26, 0);
             // Last note bends down one semitone over its 0.75 s: brass() scales pitch by
             // 2^(bend·k/12) with k rising to 1.
             brass(b, samples(0.9), noteHz(64), 0.7f, 0.75, -1.0);
             b.resize(samples(1.8), 0.0f);
             return b;
         }},
        {"gameover", "gameover.wav", "", -1, false,
         [] {
             Buffer b;
             const double notes[] = {69, 65, 62};
             // Falling mallet line; the chord and bass enter at 0.54 s, right after the third note
             // at 0.36 s.
             for (int i = 0; i < 3; i++) mallet(b, samples(0.18 * i), noteHz(notes[i]), 0.45f, 0.2);
             for (double m : {50.0, 57.0, 62.0, 65.0}) pad(b, samples(0.54), noteHz(m), 0.25f, 0.6, 1200);
             bass(b, samples(0.54), noteHz(38), 0.4f, 0.8);
             b.resize(samples(1.7), 0.0f);
             return b;
         }},
        {"go", "go.wav", "", 0, false,
         [] {
             Buffer b = renderVoice({{0.22, 330, 470, VO, VU, 0.03, 0.0, 1.0f}}, 121);
             b.resize(samples(0.5), 0.0f);
             // bell() rings for decay·5 + 0.02 = 0.52 s from 0.15 s, so it grows the buffer past
             // the 0.5 s set just above.
             belln(b, 0.15, 91, 0.35f, 0.1);
             return b;
         }},
        {"jump1", "jump1.wav", "", -1, false,
         [] {
             Buffer b = blank(0.35);
             tone(b, 0, 0.35, 200, 800, 1.0f, 0.003, 0.15, Sine, 28, 0.06);
             return b;
         }},
        {"jump2", "jump2.wav", "", -1, false,
         [] {
             Buffer b = blank(0.4);
             tone(b, 0, 0.18, 260, 900, 0.9f, 0.003, 0.2, Tri);
             tone(b, 0.17, 0.22, 900, 600, 0.9f, 0.003, 0.08, Tri, 20, 0.05);
             return b;
         }},
        {"isterika", "isterika.wav", "", 0, false,
         [] {
             std::vector<Syllable> s;
             for (int i = 0; i < 9; i++) {
                 // Pitch arches over the nine syllables: 430 Hz at i = 0, 600 Hz at i = 4, back to
                 // 430 Hz at i = 8.
                 double f = 430 + 170 * std::sin(kPi * i / 8);
                 s.push_back({0.085, f, f * 0.93, VA, VA, 0.03, 0.035, 1.0f});
             }
             return renderVoice(s, 131);
         }},
        {"ura", "ura.wav", "", 0, false,
         [] {
             Buffer b = renderVoice(
                 {{0.16, 300, 340, VU, VU, 0.0, 0.03, 0.9f}, {0.45, 360, 580, VA, VE, 0.02, 0.0, 1.0f}}, 141);
             // Notes 84, 88, 92, then 95: the last step subtracts one because the bool (i == 3)
             // converts to 1.
             for (int i = 0; i < 4; i++) belln(b, 0.45 + 0.08 * i, 84 + 4 * i - (i == 3), 0.07f, 0.15);
             b.resize(samples(1.1), 0.0f);
             return b;
         }},
        {"noise", "noise.wav", "", -2, false,
         [] {
             Buffer b = blank(0.45);
             swell(b, 0, 0.45, 2500, 1800, 0.8, 1.0f, 0.02, 0.1, 151);
             for (size_t i = 0; i < b.size(); i++)  // shaking: a fast tremolo
                 b[i] *= (float)(0.55 + 0.45 * std::sin(kTwoPi * 14 * i / kRate));
             return b;
         }},
        {"talk0", "talk0.wav", "", 0, false, [] { return talk(161, 4); }},
        {"talk1", "talk1.wav", "", 0, false, [] { return talk(167, 5); }},
        {"talk2", "talk2.wav", "", 0, false, [] { return talk(173, 3); }},
        {"hello", "hello.wav", "", 0, false,
         [] {
             return renderVoice(
                 {{0.15, 380, 430, VE, VE, 0.05, 0.03, 1.0f}, {0.3, 470, 340, VO, VU, 0.0, 0.0, 1.0f}}, 181);
         }},
    };
    return list;
}

}  // namespace

// Levels every recipe the same way, in table order.
std::vector<Effect> renderEffects() {
    std::vector<Effect> out;
    for (const Recipe& r : recipes()) {
        Effect e{r.section, r.file, r.group, r.trimDb, r.ogg, r.make()};
        // 2 ms fade-in and 10 ms fade-out before measuring, so edge clicks do not count toward the
        // level.
        fadeEnds(e.pcm, 0.002, 0.01);
        Level l = measure(e.pcm);
        // Example: trimDb = −6 scales the 0.30 target to about 0.15; with a loudest-window RMS of
        // 0.05 the gain is 3.0. A silent buffer gets gain 0 instead of dividing by zero.
        double gain = l.rms > 0 ? kTargetRms * std::pow(10.0, r.trimDb / 20) / l.rms : 0;
        // The peak ceiling wins over loudness: a peak of 0.4 at gain 3.0 would reach 1.2, so the
        // gain drops to 0.97 / 0.4 = 2.425.
        if (l.peak * gain > kPeakCeiling) gain = kPeakCeiling / l.peak;
        for (float& s : e.pcm) s *= (float)gain;
        // Bell and reverb tails ring on far below what 8 bits can hold; cut
        // them where they fall under half a step and fade the cut.
        size_t last = e.pcm.size();
        while (last > 0 && std::fabs(e.pcm[last - 1]) * 127 < 0.5f) last--;
        // Keeps samples(0.01) = 221 samples past the last audible one, never growing the buffer.
        // An all-quiet buffer is cut to its first 221 samples.
        e.pcm.resize(std::min(e.pcm.size(), last + samples(0.01)));
        // The cut lands mid-tail, so the last 10 ms is faded again to avoid a step at the new end.
        fadeEnds(e.pcm, 0, 0.01);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace sfx
