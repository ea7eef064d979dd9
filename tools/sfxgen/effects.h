// The game's sound effects: each is a named entry of sound.ini with a recipe
// that synthesises it. Entries that share a group are the variants the sound
// library picks from at random.
#pragma once
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

struct Effect {
    std::string section;  // entry name in sound.ini
    std::string file;     // file name under data/snd
    std::string group;    // group this entry is a variant of, or empty
    double trimDb;        // loudness relative to the common target
    bool ogg;             // written as Ogg Vorbis (decoded whole when loaded)
    Buffer pcm;           // finished samples, levelled, -1..1
};

// Every effect, rendered and levelled, in the order sound.ini lists them.
std::vector<Effect> renderEffects();

// Common loudness target for the effects: the loudest 50 ms of each effect
// sits at this RMS (before its trim), with the peak kept below kPeakCeiling.
constexpr double kTargetRms = 0.30;
constexpr double kPeakCeiling = 0.97;

}  // namespace sfx
