// Readers for the generated sound files, written from the formats' rules so the
// tests judge the files independently of the generator that wrote them.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace sfxtest {

// Every name the game plays through the sound library.
inline const char* const kPlayed[] = {
    "click",     "rotate",      "explode",      "fall",     "burst",     "burfire",       "fire",
    "alarma",    "freeze",      "freezeend",    "bonx2",    "bonx3",     "bonrot",        "tnthor",
    "tntvrt",    "tnt",         "chain",        "bonuskill", "bonusbad", "bonuskillend",  "leftscrolling",
    "nextlevel", "nextlevelbonus", "pritop",    "defeat",   "gameover",  "go",            "jump1",
    "jump2",     "isterika",    "ura",          "noise",    "talk0",     "talk1",         "talk2",
    "hello",     "ButtonActive", "ButtonPress",
};


std::string readFile(const std::string& path);

// Sections of an INI file in file order, each with its keys (names as
// written). Lines that are neither a section header nor key=value are skipped.
struct IniSection {
    std::string name;
    std::map<std::string, std::string> keys;
};
std::vector<IniSection> parseIni(const std::string& text);

// A WAV file checked the way the mixer loads it: "RIFF", "WAVEfmt " and
// "data" found within the first `searchLimit` bytes, PCM, mono, 8 bits.
struct Wav {
    std::string error;  // empty when the mixer would accept it
    int rate = 0;
    std::vector<int> samples;  // 0..255
};
Wav loadWavLikeMixer(const std::string& bytes, int searchLimit);

// An Ogg Vorbis file decoded whole with the game's decoder.
struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    long long declaredFrames = 0;  // what the stream says it holds
    std::vector<short> pcm;        // interleaved
};
Decoded decodeOgg(const std::string& path);

// Loudest 50 ms RMS and the peak, relative to full scale (1.0).
struct Levels {
    double peak = 0, rms = 0;
};
Levels levels(const std::vector<double>& x, int rate);

}  // namespace sfxtest
