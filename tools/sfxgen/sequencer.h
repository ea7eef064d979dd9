// A small step sequencer for the background music. A song is a tempo, a bar
// count, one chord line and one melody line written as text; the arrangement
// (bass, pads, arpeggios, drums) is generated from the chords by the song's
// own player function. Timing is in sixteenth notes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

struct Note {
    int start;   // sixteenths from the song start
    int length;  // sixteenths
    int midi;    // pitch
};

struct Chord {
    int start, length;     // sixteenths
    int root;              // pitch class 0..11 (C = 0)
    std::vector<int> tones;  // intervals above the root
};

// Parses a melody line: tokens "C5:4", "F#4:2", "Bb4:6", "r:4" (rest), with
// the length in sixteenths; "|" marks a bar line and is checked: every bar must
// hold exactly one bar of notes. Returns false and sets err on bad input.
bool parseMelody(const std::string& text, int sixteenthsPerBar, std::vector<Note>& out, std::string& err);

// Parses a chord line: one token per bar ("C", "Am", "G7", "Fmaj7", "Dm7",
// "Csus4", "Bb"), or two chords joined by "-" sharing the bar evenly.
bool parseChords(const std::string& text, int sixteenthsPerBar, std::vector<Chord>& out, std::string& err);

// Chord tones voiced as close as possible around a centre pitch, lowest first.
std::vector<int> voice(const Chord& c, int centre);
int bassNote(const Chord& c, int lowest);

struct Song {
    std::string file;
    double bpm;
    int bars;
    std::string chords;
    std::string melody;
    // Renders the arrangement into the dry and reverb-send buses.
    std::function<void(const Song&, const std::vector<Chord>&, const std::vector<Note>&, Buffer& dry, Buffer& send)> play;

    double sixteenthSeconds() const { return 60.0 / bpm / 4.0; }
    int sampleAt(double sixteenth) const { return (int)std::lround(sixteenth * sixteenthSeconds() * kRate); }
    int loopSamples() const { return sampleAt(bars * 16.0); }
};

// Renders a song as one seamless loop: everything that rings past the loop end
// (note tails, reverb) is folded back onto the start, so playing the buffer
// over and over sounds as if the song were simply continuing. The result is
// levelled to the music's RMS target.
bool renderSong(const Song& s, Buffer& out, std::string& err);

std::vector<Song> songs();

}  // namespace sfx
