/*
 * Sings a list of syllables one after another. Each syllable gets an optional band-passed noise
 * onset, then a band-limited saw with a gliding, lightly wobbling pitch, passed through three
 * resonators whose frequencies glide between two vowels' formants. The saw's phase and the noise
 * generator carry over between syllables, while the resonators and the hiss filter start fresh for
 * each one. Each syllable is appended at its gain, followed by gapAfter seconds of silence.
 */
#include "voice.h"

namespace sfx {

namespace {

struct Formants {
    double f[3];
};

// Adult vowel formants raised by a third for a small, bright character.
Formants vowel(Vowel v) {
    static const Formants table[] = {
        {{800, 1250, 2600}}, {{500, 1950, 2700}}, {{330, 2400, 3100}},
        {{520, 900, 2500}},  {{360, 820, 2300}},
    };
    // Rows follow the Vowel order VA to VU; 800 Hz becomes 1040 Hz.
    Formants f = table[v];
    for (double& x : f.f) x *= 1.3;
    return f;
}

}  // namespace

Buffer renderVoice(const std::vector<Syllable>& syllables, uint32_t seed) {
    Buffer out;
    Noise noise(seed);
    double phase = 0;
    for (const Syllable& s : syllables) {
        int pre = samples(s.onsetNoise);
        int n = samples(s.seconds);
        Formants a = vowel(s.from), b = vowel(s.to);
        Resonator r[3];
        Svf hiss;
        Buffer syl(pre + n, 0.0f);
        for (int i = 0; i < pre; i++) {
            // A soft "h" or "t": band-limited breath rising into the vowel.
            float e = (float)std::sin(kPi * i / pre);  // a hump that hands over to the vowel
            float h = noise.next();
            hiss.step(h, 3500, 1.5);
            syl[i] = 0.08f * e * hiss.band;
        }
        for (int i = 0; i < n; i++) {
            double t = (double)i / n;
            // Smoothstep eases both glides in and out.
            double sm = t * t * (3 - 2 * t);
            double f0 = s.f0From + (s.f0To - s.f0From) * sm;
            f0 *= 1.0 + 0.012 * std::sin(kTwoPi * 5.5 * i / kRate);
            phase += f0 / kRate;
            phase -= std::floor(phase);
            float src = sawBL(phase, f0, 40) + 0.05f * noise.next();
            float v = 0;
            static const float gains[3] = {1.0f, 0.55f, 0.25f};
            for (int k = 0; k < 3; k++) {
                // Resonators are retuned only every 64 samples.
                if (i % 64 == 0) r[k].set(a.f[k] + (b.f[k] - a.f[k]) * sm, 90 + 40 * k);
                v += gains[k] * r[k].step(src);
            }
            syl[pre + i] = v * envAHR(i / (double)kRate, 0.02, s.seconds, 0.05);
        }
        int at = (int)out.size();
        mixInto(out, syl, at, s.gain);
        out.resize(out.size() + samples(s.gapAfter), 0.0f);
    }
    return out;
}

}  // namespace sfx
