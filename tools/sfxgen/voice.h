// A small formant voice for the hero: a buzzing source at the pitch of a
// cartoon character shaped by three resonators that glide between vowels.
// Gibberish syllables are enough to read as "talking", "hello" or laughter.
#pragma once
#include <vector>

#include "dsp.h"

namespace sfx {

enum Vowel { VA, VE, VI, VO, VU };

struct Syllable {
    double seconds;      // voiced length
    double f0From, f0To; // pitch glide in Hz
    Vowel from, to;      // vowel glide
    double onsetNoise;   // seconds of breathy consonant before the vowel (0 none)
    double gapAfter;     // silence after the syllable
    float gain;
};

Buffer renderVoice(const std::vector<Syllable>& syllables, uint32_t seed);

}  // namespace sfx
