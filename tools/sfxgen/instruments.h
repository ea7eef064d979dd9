// Instruments shared by the music and the jingles. Each adds one note into a
// buffer at a start sample; the buffer grows to hold the note's tail.
#pragma once
#include "dsp.h"

namespace sfx {

// Glassy FM bell / glockenspiel; decay is the time constant of the body in seconds.
void bell(Buffer& dst, int at, double hz, float amp, double decay);
// Wooden mallet (marimba-like): a sine with a quick inharmonic knock.
void mallet(Buffer& dst, int at, double hz, float amp, double decay);
// Soft electric piano: FM with the brightness falling faster than the level.
void epiano(Buffer& dst, int at, double hz, float amp, double seconds);
// Warm pad: three detuned band-limited saws through a gentle low-pass.
void pad(Buffer& dst, int at, double hz, float amp, double seconds, double cutoff);
// Round bass with a little second harmonic.
void bass(Buffer& dst, int at, double hz, float amp, double seconds);
// Breathy flute-like lead with delayed vibrato.
void flute(Buffer& dst, int at, double hz, float amp, double seconds, uint32_t seed);
// Plucky square lead with a filter that closes after the attack.
void pluckLead(Buffer& dst, int at, double hz, float amp, double seconds);
// Brassy saw with a swelling filter; bend is semitones over the note's length.
void brass(Buffer& dst, int at, double hz, float amp, double seconds, double bend);

void kick(Buffer& dst, int at, float amp);
void snare(Buffer& dst, int at, float amp, uint32_t seed);
void hat(Buffer& dst, int at, float amp, double decay, uint32_t seed);
void shaker(Buffer& dst, int at, float amp, uint32_t seed);
void clap(Buffer& dst, int at, float amp, uint32_t seed);

// Schroeder-style room for a send bus: four combs into two all-passes.
Buffer reverb(const Buffer& in, double roomSeconds, float feedback, double damping);

}  // namespace sfx
