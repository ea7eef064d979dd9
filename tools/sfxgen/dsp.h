// Signal building blocks shared by the effects and the music: buffers, noise,
// envelopes and a few filters. Everything works on float samples at one rate
// (22050 Hz, the mixer's output rate) so nothing needs resampling later.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/random.h"

namespace sfx {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline int samples(double seconds) { return (int)std::lround(seconds * kRate); }

inline double noteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// White noise in -1..1 from the game's own generator, so every build gives the
// same bytes. Two draws make 30 bits, plenty for audio.
struct Noise {
    coreRandom rng;
    explicit Noise(uint32_t seed) { rng.seed = seed; }
    float next() {
        int hi = rng.next();  // two statements: the order of the draws is fixed
        int v = (hi << 15) | rng.next();
        return (float)(v / 536870912.0 - 1.0);
    }
    float uniform() { return (float)(rng.next() / 32767.0); }
};

// Attack-decay shape: linear rise over a, exponential fall with time constant d.
inline float envAD(double t, double a, double d) {
    if (t < 0) return 0;
    if (t < a) return (float)(t / a);
    return (float)std::exp(-(t - a) / d);
}

// Attack, hold at one, linear release over r starting at len - r (0 after len).
inline float envAHR(double t, double a, double len, double r) {
    if (t < 0 || t >= len) return 0;
    float g = 1;
    if (t < a) g = (float)(t / a);
    if (t > len - r) g = std::min(g, (float)((len - t) / r));
    return g;
}

// Raised-cosine fade for the first and last samples of a sound: no step at
// either end, whatever the synthesis left there.
void fadeEnds(Buffer& b, double inSeconds, double outSeconds);

// Adds src into dst at a sample offset, scaled, growing dst as needed.
void mixInto(Buffer& dst, const Buffer& src, int offset, float gain);

// Two-pole state-variable filter in its trapezoidal form, which stays stable
// and in tune right up to the Nyquist limit (the textbook Chamberlin form
// would have to be kept under a sixth of the rate). One object per voice.
struct Svf {
    float low = 0, band = 0, high = 0;
    double ic1 = 0, ic2 = 0;
    float step(float in, double hz, double q) {
        double g = std::tan(kPi * std::min(hz, kRate * 0.45) / kRate);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = in - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = (float)v2;
        band = (float)v1;
        high = (float)(in - k * v1 - v2);
        return low;
    }
};

struct OnePole {
    float y = 0;
    float lowpass(float in, double hz) {
        float a = (float)(1.0 - std::exp(-kTwoPi * hz / kRate));
        y += a * (in - y);
        return y;
    }
};

// Biquad band-pass with constant peak gain, used for voice formants.
struct Resonator {
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double hz, double bandwidth) {
        double w = kTwoPi * hz / kRate;
        double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2 * (bandwidth / hz) * w / std::sin(w));
        double a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float step(float x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return (float)y;
    }
};

// Band-limited oscillators, summed from sines up to the Nyquist limit so the
// 22050 Hz output has no aliasing whistles.
float sawBL(double phase, double hz, int maxHarmonics = 24);
float squareBL(double phase, double hz, int maxHarmonics = 24);

// Peak and loudest 50 ms RMS of a buffer, both as linear amplitudes.
struct Level {
    double peak = 0;
    double rms = 0;
};
Level measure(const Buffer& b);

}  // namespace sfx
