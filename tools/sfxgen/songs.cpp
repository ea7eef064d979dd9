// The three background tunes. Each loops: its last bar leads back into its
// first, and the sequencer folds every tail over the loop point.
#include "instruments.h"
#include "sequencer.h"

namespace sfx {

namespace {

// Both buses take the part from sample 0, because parts are rendered at absolute song positions.
void addBus(Buffer& dry, Buffer& send, const Buffer& part, float dryGain, float sendGain) {
    mixInto(dry, part, 0, dryGain);
    mixInto(send, part, 0, sendGain);
}

// A drum line: one character per sixteenth, 'x' loud, 'o' soft, '.' rest.
template <typename Hit>
void drums(const Song& s, int bars, const char* pattern, Buffer& b, Hit hit) {
    // The pattern's length divides the bar, so 16 characters step in sixteenths and 8 characters
    // would step in eighths; sampleAt takes the fractional positions this gives.
    int n = (int)std::string(pattern).size();
    for (int bar = 0; bar < bars; bar++)
        for (int k = 0; k < n; k++) {
            char c = pattern[k];
            // 'o' plays at 0.55 of a loud hit. The last argument, bar * 97 + k, differs for every
            // step of every bar while patterns stay under 97 characters; the hit lambdas use it as
            // a seed or ignore it.
            if (c == 'x' || c == 'o') hit(b, s.sampleAt(bar * 16 + k * 16.0 / n), c == 'x' ? 1.0f : 0.55f, bar * 97 + k);
        }
}

// A snare run over the last beat of every eighth bar, leading into the next
// part (and, on the last bar, back round to the first).
void fills(const Song& s, Buffer& b, float amp) {
    // Covers 0-based bars 7, 15, 23 and so on. The four snares on sixteenths 12 to 15 rise through
    // 0.5, 0.65, 0.8 and 0.95 of amp, and each is seeded with its own sixteenth index.
    for (int bar = 7; bar < s.bars; bar += 8)
        for (int k = 12; k < 16; k++) snare(b, s.sampleAt(bar * 16 + k), amp * (0.5f + 0.15f * (k - 12)), bar * 16 + k);
}

// Calm menu: flute over a soft electric-piano arpeggio, warm pad, slow bass.
void playMenu(const Song& s, const std::vector<Chord>& chords, const std::vector<Note>& melody, Buffer& dry,
              Buffer& send) {
    // sx is the length of a sixteenth in seconds (0.1875 at 80 bpm); it turns lengths in
    // sixteenths into durations.
    double sx = s.sixteenthSeconds();
    Buffer lead, keys, padBus, low, perc;
    // The flute's seed comes from the note's start, so each note gets its own breath noise.
    for (const Note& n : melody) flute(lead, s.sampleAt(n.start), noteHz(n.midi), 0.26f, n.length * sx, n.start + 7);
    static const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    Noise feel(801);  // a player's uneven touch
    for (const Chord& c : chords) {
        // Adding the lowest tone an octave up gives every chord one more arpeggio note. Fmaj7
        // around 62 becomes {57, 60, 64, 65, 69}.
        std::vector<int> v = voice(c, 62);
        v.push_back(v[0] + 12);
        for (int k = 0; k < c.length / 2; k++) {
            // One key note plays per eighth, and each rings for three sixteenths, so notes
            // overlap. The index wraps with the chord size, and the first of every four is louder
            // before the touch jitter is applied.
            int p = v[arp[k % 8] % v.size()];
            epiano(keys, s.sampleAt(c.start + 2 * k), noteHz(p), (k % 4 == 0 ? 0.13f : 0.1f) * (0.85f + 0.3f * feel.uniform()),
                   2 * sx * 1.5);
        }
        // Pad notes sit lower, around 57, and hold for the whole chord.
        for (int p : voice(c, 57)) pad(padBus, s.sampleAt(c.start), noteHz(p), 0.05f, c.length * sx, 1100);
        int r = bassNote(c, 36);
        bass(low, s.sampleAt(c.start), noteHz(r), 0.34f, 7 * sx);
        // For full-bar chords only, a second bass note plays on beat three, a fifth above the
        // root. When that would pass 47 it drops a fourth below instead: root 41 gives 36, root 36
        // gives 43.
        if (c.length >= 16) bass(low, s.sampleAt(c.start + 8), noteHz(r + 7 > 47 ? r - 5 : r + 7), 0.26f, 7 * sx);
    }
    // Soft shakers fall on the second sixteenth of each beat; the kick is loud on beat one and
    // soft on beat three.
    drums(s, s.bars, "..o...o...o...o.", perc, [](Buffer& b, int at, float a, int k) { shaker(b, at, 0.05f * a, k); });
    drums(s, s.bars, "x.......o.......", perc, [](Buffer& b, int at, float a, int) { kick(b, at, 0.22f * a); });
    addBus(dry, send, lead, 1.0f, 0.35f);
    addBus(dry, send, keys, 1.0f, 0.4f);
    addBus(dry, send, padBus, 1.0f, 0.3f);
    // The bass goes to the send at only 0.05, keeping the reverb off the low end.
    addBus(dry, send, low, 1.0f, 0.05f);
    addBus(dry, send, perc, 1.0f, 0.15f);
}

// Lively game tune: plucky lead, off-beat mallet chords, bouncing bass, drums.
void playGame(const Song& s, const std::vector<Chord>& chords, const std::vector<Note>& melody, Buffer& dry,
              Buffer& send) {
    double sx = s.sixteenthSeconds();
    Buffer lead, keys, padBus, low, perc;
    for (const Note& n : melody) {
        // Notes are cut to 90% of their written length so they stay detached.
        pluckLead(lead, s.sampleAt(n.start), noteHz(n.midi), 0.32f, n.length * sx * 0.9);
        // Sixteenths 128 to 255 are 0-based bars 8 to 15, the middle section. Only there does a
        // quiet bell double the lead an octave up.
        bool middle = n.start >= 8 * 16 && n.start < 16 * 16;
        if (middle) bell(lead, s.sampleAt(n.start), noteHz(n.midi + 12), 0.05f, 0.15);
    }
    Noise feel(802);
    for (const Chord& c : chords) {
        std::vector<int> v = voice(c, 67);
        // Sixteenths 2, 6, 10 and 14 are the off-beat eighths; a half-bar chord gets only 2 and 6.
        for (int k = 2; k < c.length; k += 4) {
            float touch = 0.85f + 0.3f * feel.uniform();
            for (int p : v) mallet(keys, s.sampleAt(c.start + k), noteHz(p), 0.08f * touch, 0.12);
        }
        int r = bassNote(c, 36);
        static const int bounce[4] = {0, 12, 7, 12};
        // Eighths cycle through root, octave, fifth above the octave and octave, with even steps
        // louder.
        for (int k = 0; k < c.length / 2; k++)
            bass(low, s.sampleAt(c.start + 2 * k), noteHz(r + bounce[k % 4]), k % 2 ? 0.15f : 0.22f, 1.6 * sx);
        // The pad plays only during the middle section, the same span as the bell.
        bool middle = c.start >= 8 * 16 && c.start < 16 * 16;
        if (middle)
            for (int p : voice(c, 60)) pad(padBus, s.sampleAt(c.start), noteHz(p), 0.045f, c.length * sx, 1500);
    }
    // The kick plays on every beat, claps on beats two and four, hats on the off-beats plus a soft
    // last sixteenth, and soft shakers on every eighth; k + 5 keeps the shaker seeds apart from
    // the hats'.
    drums(s, s.bars, "x...x...x...x...", perc, [](Buffer& b, int at, float a, int) { kick(b, at, 0.3f * a); });
    drums(s, s.bars, "....x.......x...", perc, [](Buffer& b, int at, float a, int k) { clap(b, at, 0.16f * a, k); });
    drums(s, s.bars, "..x...x...x...xo", perc, [](Buffer& b, int at, float a, int k) { hat(b, at, 0.08f * a, 0.03, k); });
    drums(s, s.bars, "o.o.o.o.o.o.o.o.", perc, [](Buffer& b, int at, float a, int k) { shaker(b, at, 0.04f * a, k + 5); });
    fills(s, perc, 0.18f);
    addBus(dry, send, lead, 1.0f, 0.3f);
    addBus(dry, send, keys, 1.0f, 0.25f);
    addBus(dry, send, padBus, 1.0f, 0.3f);
    // A send gain of 0 keeps the bass entirely out of the reverb.
    addBus(dry, send, low, 1.0f, 0.0f);
    addBus(dry, send, perc, 1.0f, 0.1f);
}

// Bright bonus tune: glockenspiel lead doubled by a mallet, sparkling
// arpeggios, driving bass and claps.
void playBonus(const Song& s, const std::vector<Chord>& chords, const std::vector<Note>& melody, Buffer& dry,
               Buffer& send) {
    double sx = s.sixteenthSeconds();
    Buffer lead, keys, padBus, low, perc;
    for (const Note& n : melody) {
        // Decay grows with note length: a 2-sixteenth note gives 0.18 and an 8-sixteenth note
        // gives 0.36. The mallet doubles an octave below.
        bell(lead, s.sampleAt(n.start), noteHz(n.midi), 0.24f, 0.12 + 0.03 * n.length);
        mallet(lead, s.sampleAt(n.start), noteHz(n.midi - 12), 0.17f, 0.1 + 0.02 * n.length);
    }
    static const int arp[4] = {0, 1, 2, 3};
    Noise feel(803);
    for (const Chord& c : chords) {
        // Every chord here is a triad, so v has four entries and the arpeggio climbs straight
        // through them to the octave.
        std::vector<int> v = voice(c, 72);
        v.push_back(v[0] + 12);
        for (int k = 0; k < c.length / 2; k++)
            epiano(keys, s.sampleAt(c.start + 2 * k), noteHz(v[arp[k % 4] % v.size()]),
                   0.07f * (0.85f + 0.3f * feel.uniform()), 2 * sx);
        for (int p : voice(c, 64)) pad(padBus, s.sampleAt(c.start), noteHz(p), 0.04f, c.length * sx, 2200);
        // With lowest 38, D gives 38, Bm 47, G 43, A 45, F#m 42 and Em 40; steps then alternate
        // between root and octave.
        int r = bassNote(c, 38);
        for (int k = 0; k < c.length / 2; k++)
            bass(low, s.sampleAt(c.start + 2 * k), noteHz(r + (k % 2 ? 12 : 0)), k % 2 ? 0.15f : 0.22f, 1.5 * sx);
    }
    drums(s, s.bars, "x...x...x...x...", perc, [](Buffer& b, int at, float a, int) { kick(b, at, 0.28f * a); });
    drums(s, s.bars, "....x.......x...", perc, [](Buffer& b, int at, float a, int k) { clap(b, at, 0.16f * a, k); });
    drums(s, s.bars, "o.x.o.x.o.x.o.xo", perc, [](Buffer& b, int at, float a, int k) { hat(b, at, 0.07f * a, 0.025, k); });
    fills(s, perc, 0.16f);
    // The tag's last bar runs into the loop point too.
    if (s.bars % 8 != 0)
        for (int k = 12; k < 16; k++) snare(perc, s.sampleAt((s.bars - 1) * 16 + k), 0.16f * (0.5f + 0.15f * (k - 12)), k);
    addBus(dry, send, lead, 1.0f, 0.35f);
    addBus(dry, send, keys, 1.0f, 0.35f);
    addBus(dry, send, padBus, 1.0f, 0.3f);
    addBus(dry, send, low, 1.0f, 0.0f);
    addBus(dry, send, perc, 1.0f, 0.1f);
}

}  // namespace

// Each song has one chord token per bar (16, 24 and 28), matching its bar count as renderSong
// requires, and its melody bars each hold 16 sixteenths.
std::vector<Song> songs() {
    return {
        {"menumusic.ogg", 80, 16,
         "Fmaj7 Dm7 Bbmaj7 C Fmaj7 Dm7 Gm7 C7 "
         "Bbmaj7 Am7 Gm7 Fmaj7 Bbmaj7 Am7 Gm7 C7",
         "A4:6 C5:2 E5:8 | D5:4 C5:4 A4:8 | Bb4:6 A4:2 F4:4 D5:4 | C5:12 r:4 | "
         "A4:6 C5:2 F5:6 E5:2 | D5:6 E5:2 F5:8 | G5:4 F5:4 D5:4 Bb4:4 | E5:6 D5:2 C5:8 | "
         "D5:8 F5:4 D5:4 | C5:6 E5:2 A4:8 | Bb4:4 D5:4 F5:4 E5:4 | F5:4 E5:4 C5:8 | "
         "D5:6 C5:2 Bb4:4 A4:4 | C5:6 A4:2 E5:8 | D5:4 Bb4:4 G4:4 A4:4 | Bb4:8 G4:4 r:4 |",
         playMenu},
        {"gamemusic.ogg", 120, 24,
         "C Am F G C Am F-G C "
         "F G Em Am F G Am-F G "
         "C Am F G C Am F-G G7",
         "E5:2 G5:2 r:2 E5:2 C5:2 D5:2 E5:4 | C5:2 E5:2 r:2 C5:2 A4:4 r:4 | "
         "F4:2 A4:2 C5:2 F5:2 E5:2 D5:2 C5:4 | D5:4 B4:2 G4:2 r:4 G4:2 A4:2 | "
         "E5:2 G5:2 r:2 E5:2 C6:4 B5:2 A5:2 | G5:2 E5:2 r:2 C5:2 E5:4 D5:4 | "
         "C5:2 A4:2 C5:2 F5:2 D5:2 B4:2 D5:2 G5:2 | E5:4 C5:4 r:8 | "
         "A5:6 G5:2 F5:4 C5:4 | D5:6 E5:2 D5:4 B4:4 | G5:6 E5:2 B4:4 E5:4 | C5:4 E5:4 A5:8 | "
         "A5:4 G5:2 F5:2 G5:4 A5:4 | B5:4 A5:2 G5:2 D5:8 | C6:4 B5:2 A5:2 A5:2 G5:2 F5:4 | G5:4 D5:2 B4:2 G4:4 r:4 | "
         "E5:2 G5:2 r:2 E5:2 C5:2 D5:2 E5:4 | C5:2 E5:2 r:2 C5:2 A4:4 r:4 | "
         "F4:2 A4:2 C5:2 F5:2 E5:2 D5:2 C5:4 | D5:4 B4:2 G4:2 r:4 G4:2 A4:2 | "
         "E5:2 G5:2 r:2 E5:2 C6:4 B5:2 A5:2 | G5:2 E5:2 r:2 C5:2 E5:4 D5:4 | "
         "C5:2 A4:2 C5:2 F5:2 D5:2 B4:2 D5:2 G5:2 | F5:2 D5:2 B4:2 G4:2 A4:2 B4:2 D5:4 |",
         playGame},
        {"blevelmusic.ogg", 140, 28,
         "D Bm G A D Bm G-A D "
         "G A F#m Bm Em A G-A A "
         "D Bm G A D Bm G-A D "
         "G A G A",
         "F#5:2 A5:2 D6:2 A5:2 F#5:2 A5:2 B5:2 A5:2 | F#5:4 D5:2 B4:2 D5:4 F#5:4 | "
         "G5:2 B5:2 D6:2 B5:2 G5:2 A5:2 B5:4 | C#6:4 A5:4 E5:4 r:4 | "
         "F#5:2 A5:2 D6:2 E6:2 F#6:4 E6:2 D6:2 | B5:4 F#5:2 D5:2 F#5:2 A5:2 B5:4 | "
         "D6:2 B5:2 G5:2 B5:2 C#6:2 A5:2 E5:2 A5:2 | D6:6 A5:2 F#5:4 r:4 | "
         "B5:6 A5:2 G5:4 D5:4 | C#6:6 B5:2 A5:4 E5:4 | A5:4 C#6:4 F#6:8 | D6:4 C#6:2 B5:2 F#5:8 | "
         "G5:2 B5:2 E6:2 B5:2 G5:2 B5:2 E6:4 | E6:4 C#6:4 A5:4 E5:4 | D6:4 B5:4 C#6:4 E6:4 | A5:6 G5:2 F#5:4 E5:4 | "
         "F#5:2 A5:2 D6:2 A5:2 F#5:2 A5:2 B5:2 A5:2 | F#5:4 D5:2 B4:2 D5:4 F#5:4 | "
         "G5:2 B5:2 D6:2 B5:2 G5:2 A5:2 B5:4 | C#6:4 A5:4 E5:4 r:4 | "
         "F#5:2 A5:2 D6:2 E6:2 F#6:4 E6:2 D6:2 | B5:4 F#5:2 D5:2 F#5:2 A5:2 B5:4 | "
         "D6:2 B5:2 G5:2 B5:2 C#6:2 A5:2 E5:2 A5:2 | D6:6 A5:2 F#5:4 r:4 | "
         "B5:4 D6:4 G6:8 | E6:4 C#6:4 A5:8 | B5:2 D6:2 B5:2 G5:2 B5:2 D6:2 E6:4 | C#6:2 B5:2 A5:2 B5:2 C#6:4 E6:4 |",
         playBonus},
    };
}

}  // namespace sfx
