/*
 * Turns a song's two text lines into timed chords and notes, has the song's player render them
 * into dry and send buses, adds reverb to the send, and folds everything into one loop of the
 * song's length. All timing is in sixteenths: parseChords gives each token a whole bar, and
 * parseMelody advances a running position by each token's length while checking every bar line.
 * renderSong parses with 16 sixteenths per bar and refuses chord lines that do not end exactly at
 * s.bars bars. voice and bassNote move chord tones into the pitch ranges the players ask for.
 */
#include "sequencer.h"

#include <cstdlib>
#include <sstream>

#include "instruments.h"

namespace sfx {

namespace {

// Reads a letter A to G and an optional '#' or 'b' at i, moving i past them. It returns -1 without
// moving i when no letter is there. Sharps and flats wrap around: "Cb" gives 11 and "B#" gives 0.
int pitchClass(const std::string& s, size_t& i) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (i >= s.size() || s[i] < 'A' || s[i] > 'G') return -1;
    int pc = base[s[i] - 'A'];
    i++;
    if (i < s.size() && s[i] == '#') pc++, i++;
    else if (i < s.size() && s[i] == 'b') pc--, i++;
    return (pc + 12) % 12;
}

// The suffix after the root must match one of the listed qualities exactly, and tones hold
// semitone intervals. For example, "Dm7" gives root 2 and tones {0, 3, 7, 10}.
bool chordFrom(const std::string& tok, Chord& c) {
    size_t i = 0;
    c.root = pitchClass(tok, i);
    if (c.root < 0) return false;
    std::string q = tok.substr(i);
    if (q.empty()) c.tones = {0, 4, 7};
    else if (q == "m") c.tones = {0, 3, 7};
    else if (q == "7") c.tones = {0, 4, 7, 10};
    else if (q == "maj7") c.tones = {0, 4, 7, 11};
    else if (q == "m7") c.tones = {0, 3, 7, 10};
    else if (q == "sus4") c.tones = {0, 5, 7};
    else if (q == "6") c.tones = {0, 4, 7, 9};
    else return false;
    return true;
}

}  // namespace

bool parseMelody(const std::string& text, int perBar, std::vector<Note>& out, std::string& err) {
    std::istringstream in(text);
    std::string tok;
    // pos counts sixteenths, rests included; barStart is where the current bar began.
    int pos = 0, barStart = 0;
    while (in >> tok) {
        if (tok == "|") {
            if (pos - barStart != perBar) {
                err = "bar at sixteenth " + std::to_string(barStart) + " holds " + std::to_string(pos - barStart);
                return false;
            }
            barStart = pos;
            continue;
        }
        size_t colon = tok.find(':');
        if (colon == std::string::npos) {
            err = "no length in '" + tok + "'";
            return false;
        }
        // atoi stops at the first non-digit and gives 0 when there are no digits, so "C5:" and
        // "C5:x" are caught by the length check.
        int len = std::atoi(tok.c_str() + colon + 1);
        std::string p = tok.substr(0, colon);
        if (len <= 0) {
            err = "bad length in '" + tok + "'";
            return false;
        }
        if (p != "r") {
            size_t i = 0;
            int pc = pitchClass(p, i);
            // After the pitch class, exactly one character must remain and it must be a digit from
            // 0 to 8, so "C#10" and "C" are rejected.
            if (pc < 0 || i + 1 != p.size() || p[i] < '0' || p[i] > '8') {
                err = "bad pitch '" + p + "'";
                return false;
            }
            // The octave digit follows the letter; Cb/B# wrap is not used here.
            int octave = p[i] - '0';
            // Octave 4 maps C to 60: 12 * (4 + 1) + 0 = 60, and A4 gives 69.
            out.push_back({pos, len, 12 * (octave + 1) + pc});
        }
        pos += len;
    }
    // A trailing bar need not end in "|", but it must be full. Text that stops right after a bar
    // line, or is empty, passes because pos equals barStart.
    if (pos - barStart != perBar && pos != barStart) {
        err = "last bar holds " + std::to_string(pos - barStart);
        return false;
    }
    return true;
}

bool parseChords(const std::string& text, int perBar, std::vector<Chord>& out, std::string& err) {
    std::istringstream in(text);
    std::string tok;
    int bar = 0;
    while (in >> tok) {
        // Bar lines are only separators here; every other token is one bar.
        if (tok == "|") continue;
        std::vector<std::string> parts;
        size_t a = 0, d;
        while ((d = tok.find('-', a)) != std::string::npos) {
            parts.push_back(tok.substr(a, d - a));
            a = d + 1;
        }
        parts.push_back(tok.substr(a));
        // This is integer division, so "F-G" at 16 gives 8 sixteenths each, and three parts would
        // get 5 each.
        int each = perBar / (int)parts.size();
        for (size_t k = 0; k < parts.size(); k++) {
            Chord c;
            if (!chordFrom(parts[k], c)) {
                err = "bad chord '" + parts[k] + "'";
                return false;
            }
            // For example, "Am-F" as the seventh token (bar 6) gives Am at 96 with length 8 and F
            // at 104.
            c.start = bar * perBar + (int)k * each;
            c.length = each;
            out.push_back(c);
        }
        bar++;
    }
    return true;
}

// Each tone is shifted by octaves into [centre - 6, centre + 6) and the result is sorted. C major
// around 62 becomes {60, 64, 67}.
std::vector<int> voice(const Chord& c, int centre) {
    std::vector<int> v;
    for (int t : c.tones) {
        int p = c.root + t;
        while (p < centre - 6) p += 12;
        while (p >= centre + 6) p -= 12;
        v.push_back(p);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Gives the lowest pitch of the root's class at or above lowest. For example, root F (5) with
// lowest 36 gives 41.
int bassNote(const Chord& c, int lowest) {
    int p = c.root;
    while (p < lowest) p += 12;
    return p;
}

bool renderSong(const Song& s, Buffer& out, std::string& err) {
    std::vector<Chord> chords;
    std::vector<Note> melody;
    if (!parseChords(s.chords, 16, chords, err)) return false;
    if (!parseMelody(s.melody, 16, melody, err)) return false;
    // The count check runs first; it also keeps back() from being called on an empty list whenever
    // bars is positive.
    if ((int)chords.size() < s.bars || chords.back().start + chords.back().length != s.bars * 16) {
        err = "chord line does not cover " + std::to_string(s.bars) + " bars";
        return false;
    }
    Buffer dry, send;
    s.play(s, chords, melody, dry, send);
    // Three seconds of silence let the reverb ring out past the last sent note instead of stopping
    // at the send's end.
    send.resize(send.size() + samples(3.0), 0.0f);
    Buffer wet = reverb(send, 0.06, 0.82f, 0.35);
    int L = s.loopSamples();
    // dry is lengthened to match so the wet signal can be summed sample by sample.
    size_t total = std::max(dry.size(), wet.size());
    dry.resize(total, 0.0f);
    for (size_t i = 0; i < wet.size(); i++) dry[i] += wet[i];
    out.assign(L, 0.0f);
    // Sample i lands at i mod L, so tails past the loop end are added onto its start. At 80 bpm
    // with 16 bars, L holds 48 seconds, and a tail at 50 s lands at 2 s.
    for (size_t i = 0; i < total; i++) out[i % L] += dry[i];
    return true;
}

}  // namespace sfx
