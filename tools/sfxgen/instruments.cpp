/*
 * Pitched instruments, drums and a reverb for the music and jingles. Each instrument adds one note
 * into a destination buffer at a sample offset: span grows the buffer to fit, then the note is
 * rendered sample by sample from t = i / kRate. Melodic notes last their given seconds plus a
 * release, or five decay constants for bell and mallet; drums have fixed lengths. reverb is the
 * exception: it reads a finished buffer and returns a new one of the same length.
 */
#include "instruments.h"

namespace sfx {

namespace {

// Grows dst so [at, at + n) exists and returns a pointer there. Any later resize of dst
// invalidates that pointer, so each instrument takes it once and writes only through it.
float* span(Buffer& dst, int at, int n) {
    if (dst.size() < (size_t)(at + n)) dst.resize(at + n, 0.0f);
    return dst.data() + at;
}

// A short linear ramp at the end of every note so none stops with a step.
float tailFade(int i, int n, int ramp) { return i > n - ramp ? (float)(n - i) / ramp : 1.0f; }

}  // namespace

void bell(Buffer& dst, int at, double hz, float amp, double decay) {
    int n = samples(decay * 5 + 0.02);
    float* o = span(dst, at, n);
    // The sidebands sit at hz + k * 3.5 hz (strong up to k = 3 at full
    // modulation). On high notes the modulation is turned down so the ones that
    // would pass the Nyquist limit are too weak to fold back as off-key
    // whistles, and off once even the first would fold.
    double top = kRate / 2.0 - 300;
    // top is 10725 Hz. Note 84 (about 1046 Hz): 11.5·hz exceeds top but 8·hz does not, so room =
    // 0.5. Note 91 (about 1568 Hz) gets 0.25.
    double room = hz * 11.5 < top ? 1.0 : hz * 8 < top ? 0.5 : hz * 4.5 < top ? 0.25 : 0.0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        // The FM index decays faster than the amplitude, so each strike starts bright and settles
        // toward a plain sine.
        double index = 1.8 * room * std::exp(-t / (decay * 0.4));
        double m = std::sin(kTwoPi * hz * 3.5 * t);
        double car = std::sin(kTwoPi * hz * t + index * m);
        double shimmer = 0.25 * std::sin(kTwoPi * hz * 2.0 * t) * std::exp(-t / (decay * 0.5));
        o[i] += amp * (float)((car + shimmer) * envAD(t, 0.002, decay)) * tailFade(i, n, 64);
    }
}

void mallet(Buffer& dst, int at, double hz, float amp, double decay) {
    int n = samples(decay * 5 + 0.02);
    float* o = span(dst, at, n);
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        double body = std::sin(kTwoPi * hz * t);
        // 4× partial knock with a 12 ms decay, dropped outright when it would reach Nyquist.
        double knock = hz * 4 < kRate / 2 ? 0.5 * std::sin(kTwoPi * hz * 4.0 * t) * std::exp(-t / 0.012) : 0;
        // Multiplying by the bool comparison gives 1 or 0, removing the 10× partial on notes where
        // it would alias.
        double tone = 0.2 * std::sin(kTwoPi * hz * 10.0 * t) * (hz * 10 < kRate / 2) * std::exp(-t / 0.004);
        o[i] += amp * (float)((body + knock + tone) * envAD(t, 0.001, decay)) * tailFade(i, n, 64);
    }
}

void epiano(Buffer& dst, int at, double hz, float amp, double seconds) {
    double rel = 0.25;
    int n = samples(seconds + rel);
    float* o = span(dst, at, n);
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        // FM with carrier and modulator at the same pitch; the index falls from 1.4 toward 0.2
        // with a 0.25 s time constant, bright at the strike and mellow after.
        double index = 0.2 + 1.2 * std::exp(-t / 0.25);
        double car = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t));
        double tine = 0.15 * std::sin(kTwoPi * hz * 7.0 * t) * std::exp(-t / 0.03) * (hz * 7 < kRate / 2);
        double env = envAD(t, 0.003, 1.6);
        // After the held time, gain falls linearly to zero over rel, which is why n adds rel to
        // seconds.
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / rel);
        o[i] += amp * (float)((car + tine) * env);
    }
}

void pad(Buffer& dst, int at, double hz, float amp, double seconds, double cutoff) {
    // Attack is 40% of the length, capped at 0.35 s: seconds = 0.6 gives 0.24 s.
    double att = std::min(0.35, seconds * 0.4), rel = 0.6;
    int n = samples(seconds + rel);
    float* o = span(dst, at, n);
    static const double detune[3] = {-0.006, 0.0, 0.0071};
    // Staggered start phases keep the three detuned saws from lining up at note start.
    double ph[3] = {0.0, 0.33, 0.71};
    OnePole lp1, lp2;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        float s = 0;
        for (int k = 0; k < 3; k++) {
            double f = hz * (1 + detune[k]);
            ph[k] += f / kRate;
            ph[k] -= std::floor(ph[k]);
            s += sawBL(ph[k], f, 12);
        }
        // Two one-pole low-passes in series give a steeper roll-off than one at the same cutoff.
        s = lp2.lowpass(lp1.lowpass(s / 3, cutoff), cutoff);
        double env = t < att ? t / att : 1.0;
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / rel);
        // Squaring the envelope makes the swell and release curve instead of ramping linearly.
        o[i] += amp * (float)(s * env * env);
    }
}

void bass(Buffer& dst, int at, double hz, float amp, double seconds) {
    double rel = 0.06;
    int n = samples(seconds + rel);
    float* o = span(dst, at, n);
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        double w = kTwoPi * hz * t;
        double s = std::sin(w) + 0.3 * std::sin(2 * w) * std::exp(-t / 0.15) + 0.08 * std::sin(3 * w);
        double env = envAD(t, 0.006, 0.9);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / rel);
        o[i] += amp * (float)(s * env);
    }
}

void flute(Buffer& dst, int at, double hz, float amp, double seconds, uint32_t seed) {
    double rel = 0.12;
    int n = samples(seconds + rel);
    float* o = span(dst, at, n);
    Noise noise(seed);
    Svf breath;
    double ph = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        // Vibrato depth fades in between 0.25 s and 0.55 s, then stays at ±0.6%.
        double vib = 1 + 0.006 * std::min(1.0, std::max(0.0, (t - 0.25) / 0.3)) * std::sin(kTwoPi * 5.2 * t);
        ph += hz * vib / kRate;
        ph -= std::floor(ph);
        breath.step(noise.next(), hz * 2, 4);
        double s = std::sin(kTwoPi * ph) + 0.18 * std::sin(2 * kTwoPi * ph) + 0.06 * std::sin(3 * kTwoPi * ph) +
                   0.025 * breath.band;
        // 50 ms linear rise, then a slow sag to 85% over the next 1.5 s.
        double env = t < 0.05 ? t / 0.05 : 1.0 - 0.15 * std::min(1.0, (t - 0.05) / 1.5);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / rel);
        o[i] += amp * (float)(s * env);
    }
}

void pluckLead(Buffer& dst, int at, double hz, float amp, double seconds) {
    double rel = 0.08;
    int n = samples(seconds + rel);
    float* o = span(dst, at, n);
    Svf f;
    double ph = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        ph += hz / kRate;
        ph -= std::floor(ph);
        // Cutoff sweeps from 6.5 × hz down toward 1.5 × hz with an 80 ms time constant, giving the
        // pluck.
        double cut = hz * (1.5 + 5.0 * std::exp(-t / 0.08));
        float s = f.step(squareBL(ph, hz, 10), cut, 0.9);
        double env = envAD(t, 0.004, 0.5);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / rel);
        o[i] += amp * (float)(s * env);
    }
}

void brass(Buffer& dst, int at, double hz, float amp, double seconds, double bend) {
    double rel = 0.1;
    int n = samples(seconds + rel);
    float* o = span(dst, at, n);
    Svf f;
    double ph = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        // k runs 0 to 1 across the held time and then stays at 1, driving the bend, the vibrato
        // depth and the filter closing together.
        double k = std::min(1.0, t / seconds);
        double fr = hz * std::pow(2.0, bend * k / 12.0) * (1 + 0.01 * std::sin(kTwoPi * 6 * t) * k);
        ph += fr / kRate;
        ph -= std::floor(ph);
        double cut = fr * (1.2 + 2.5 * std::min(1.0, t / 0.12)) * (1.0 - 0.5 * k);  // "wah": opens, then closes
        float s = f.step(sawBL(ph, fr, 20), cut, 1.2);
        double env = std::min(1.0, t / 0.03);
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / rel);
        o[i] += amp * (float)(s * env);
    }
}

void kick(Buffer& dst, int at, float amp) {
    int n = samples(0.3);
    float* o = span(dst, at, n);
    double ph = 0;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        // Pitch drops from 158 Hz toward 48 Hz with a 30 ms time constant. Phase is accumulated
        // because the frequency changes each sample.
        double f = 48 + 110 * std::exp(-t / 0.03);
        ph += f / kRate;
        o[i] += amp * (float)(std::sin(kTwoPi * ph) * envAD(t, 0.001, 0.09)) * tailFade(i, n, 64);
    }
}

void snare(Buffer& dst, int at, float amp, uint32_t seed) {
    int n = samples(0.25);
    float* o = span(dst, at, n);
    Noise noise(seed);
    Svf f;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        f.step(noise.next(), 2800, 0.8);
        double body = 0.5 * std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.03);
        o[i] += amp * (float)((0.7 * f.band + body) * envAD(t, 0.001, 0.06)) * tailFade(i, n, 64);
    }
}

void hat(Buffer& dst, int at, float amp, double decay, uint32_t seed) {
    int n = samples(decay * 5 + 0.01);
    float* o = span(dst, at, n);
    Noise noise(seed);
    Svf f;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        f.step(noise.next(), 3000, 0.7);
        o[i] += amp * (float)(f.high * envAD(t, 0.0005, decay)) * tailFade(i, n, 32);
    }
}

void shaker(Buffer& dst, int at, float amp, uint32_t seed) {
    int n = samples(0.12);
    float* o = span(dst, at, n);
    Noise noise(seed);
    Svf f;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        f.step(noise.next(), 3300, 1.2);
        double env = envAD(t, 0.025, 0.03);
        o[i] += amp * (float)(f.band * env) * tailFade(i, n, 32);
    }
}

void clap(Buffer& dst, int at, float amp, uint32_t seed) {
    int n = samples(0.25);
    float* o = span(dst, at, n);
    Noise noise(seed);
    Svf f;
    for (int i = 0; i < n; i++) {
        double t = (double)i / kRate;
        f.step(noise.next(), 1500, 1.5);
        // Three quick slaps and a short room.
        double env = 0;
        // Three slaps 11 ms apart; taking the max rather than the sum keeps overlapping slaps from
        // stacking in level.
        for (int k = 0; k < 3; k++) env = std::max(env, (double)envAD(t - k * 0.011, 0.0008, 0.008));
        env = std::max(env, (double)envAD(t - 0.03, 0.003, 0.05) * 0.6);
        o[i] += amp * (float)(f.band * env) * tailFade(i, n, 32);
    }
}

Buffer reverb(const Buffer& in, double roomSeconds, float feedback, double damping) {
    static const double combs[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    static const double allpasses[2] = {0.005, 0.0017};
    // Comb delays scale so the longest equals roomSeconds: 0.0874 gives 59.4, 74.2, 82.2 and 87.4
    // ms. The allpass delays stay fixed.
    double scale = roomSeconds / 0.0437;
    Buffer out(in.size(), 0.0f);
    for (double c : combs) {
        int d = std::max(1, samples(c * scale));
        std::vector<float> line(d, 0.0f);
        float lp = 0;
        int p = 0;
        for (size_t i = 0; i < in.size(); i++) {
            float y = line[p];
            // One-pole low-pass inside the feedback loop, so high frequencies die faster on each
            // pass; damping 0 leaves the loop unfiltered.
            lp += (float)(1 - damping) * (y - lp);
            line[p] = in[i] + feedback * lp;
            p = (p + 1) % d;
            // Four parallel combs, each weighted 0.25. Output keeps the input's length, so any
            // tail past the input's end is not produced.
            out[i] += y * 0.25f;
        }
    }
    for (double a : allpasses) {
        int d = std::max(1, samples(a));
        std::vector<float> line(d, 0.0f);
        int p = 0;
        for (size_t i = 0; i < out.size(); i++) {
            float buf = line[p];
            float x = out[i];
            // Allpass with gain 0.5 in series: it smears the comb echoes into a denser tail
            // without changing the overall spectrum.
            float y = -0.5f * x + buf;
            line[p] = x + 0.5f * buf;
            p = (p + 1) % d;
            out[i] = y;
        }
    }
    return out;
}

}  // namespace sfx
