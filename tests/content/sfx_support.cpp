/*
 * Implements the readers declared in sfx_support.h: a whole-file reader, a small INI splitter, a
 * WAV check that scans for chunk tags within a byte limit, an Ogg decode through Tremor, and a
 * sliding-window level meter. The functions share no state, so tests can call them in any order.
 */
#include "sfx_support.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sfxtest {

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<IniSection> parseIni(const std::string& text) {
    std::vector<IniSection> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos) continue;
        line = line.substr(b);
        if (line[0] == '[') {
            size_t e = line.find(']');
            if (e != std::string::npos) out.push_back({line.substr(1, e - 1), {}});
            continue;
        }
        size_t eq = line.find('=');
        // Key lines that come before the first section header are dropped.
        if (eq == std::string::npos || out.empty()) continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        // emplace keeps the first value when a key repeats within a section.
        out.back().keys.emplace(key, line.substr(eq + 1));
    }
    return out;
}

namespace {

unsigned le(const std::string& s, size_t at, int bytes) {
    unsigned v = 0;
    // Little-endian: bytes 0x22 0x56 give 0x5622 = 22050.
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | (unsigned char)s[at + i];
    return v;
}

long find(const std::string& s, const char* tag, long from, long limit) {
    size_t n = std::strlen(tag);
    // limit bounds where a tag may start; the match must also fit inside the string, else -1.
    for (long i = std::max(0L, from); i < limit && i + (long)n <= (long)s.size(); i++)
        if (s.compare(i, n, tag) == 0) return i;
    return -1;
}

}  // namespace

Wav loadWavLikeMixer(const std::string& s, int limit) {
    Wav w;
    long r = find(s, "RIFF", 0, limit - 4);
    if (r < 0) {
        w.error = "not a WAVE file";
        return w;
    }
    long f = find(s, "WAVEfmt ", r + 4, limit - 8);
    if (f < 0) f = r;
    if ((size_t)f + 28 > s.size()) {
        w.error = "truncated format";
        return w;
    }
    // Offsets count from the "WAVEfmt " tag: +12 format code, +14 channels, +16 rate, +26 bits per
    // sample.
    if (le(s, f + 12, 2) != 1) w.error = "not PCM";
    else if (le(s, f + 14, 2) != 1) w.error = "not mono";
    else if (le(s, f + 26, 2) != 8) w.error = "not 8-bit";
    if (!w.error.empty()) return w;
    w.rate = (int)le(s, f + 16, 4);
    long d = find(s, "data", f + 28, limit - 4);
    if (d < 0) d = f;
    unsigned len = le(s, d + 4, 4);
    if (d + 8 + (size_t)len > s.size()) {
        w.error = "data runs past the end of the file";
        return w;
    }
    for (unsigned i = 0; i < len; i++) w.samples.push_back((unsigned char)s[d + 8 + i]);
    return w;
}

Decoded decodeOgg(const std::string& path) {
    Decoded d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return d;
    OggVorbis_File vf;
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        std::fclose(f);
        return d;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    d.channels = vi->channels;
    d.rate = vi->rate;
    d.declaredFrames = ov_pcm_total(&vf, 0);
    char buf[8192];
    int section = 0;
    long got;
    while ((got = ov_read(&vf, buf, sizeof buf, &section)) > 0) {
        size_t at = d.pcm.size();
        // ov_read reports bytes, so got / 2 is the number of 16-bit samples appended.
        d.pcm.resize(at + got / 2);
        std::memcpy(d.pcm.data() + at, buf, got / 2 * 2);
    }
    // ov_read ends the loop with 0 at a clean end of stream or a negative value on error; only the
    // first counts as ok.
    d.ok = got == 0;
    ov_clear(&vf);  // closes f
    return d;
}

Levels levels(const std::vector<double>& x, int rate) {
    Levels l;
    // A 50 ms window: 22050 / 20 = 1102 samples.
    size_t w = std::max<size_t>(1, rate / 20);
    double sum = 0;
    for (size_t i = 0; i < x.size(); i++) {
        l.peak = std::max(l.peak, std::fabs(x[i]));
        sum += x[i] * x[i];
        // Drops the sample leaving the window, so sum covers the last w samples.
        if (i >= w) sum -= x[i - w] * x[i - w];
        // Measured once the window is full, or at the last sample of a shorter input, where it
        // divides by the actual count.
        if (i + 1 >= w || i + 1 == x.size())
            l.rms = std::max(l.rms, std::sqrt(std::max(0.0, sum) / std::min(i + 1, w)));
    }
    return l;
}

}  // namespace sfxtest
