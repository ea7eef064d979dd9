/*
 * Sound-effect helpers working on float sample Buffers: fading a buffer's ends, mixing one buffer
 * into another, band-limited saw and square oscillators, and level measurement. The oscillators
 * take phase in cycles, build the wave from 1/k-weighted sine harmonics and stop adding harmonics
 * below half the sample rate. measure reports the peak sample and the loudest 50 ms RMS.
 */
#include "dsp.h"

namespace sfx {

// Raised-cosine fades, each capped at half the buffer so in and out never overlap. With 100
// samples and a one-second fade, fin is 50. A zero length skips its loop, so it never divides by
// zero.
void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
    int n = (int)b.size();
    int fin = std::min(n / 2, samples(inSeconds));
    int fout = std::min(n / 2, samples(outSeconds));
    for (int i = 0; i < fin; i++) b[i] *= (float)(0.5 - 0.5 * std::cos(kPi * i / fin));
    for (int i = 0; i < fout; i++) b[n - 1 - i] *= (float)(0.5 - 0.5 * std::cos(kPi * i / fout));
}

// A negative offset is ignored. Otherwise dst grows with zeros until src fits, then src is added
// in scaled by gain.
void mixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
    if (offset < 0) return;
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); i++) dst[offset + i] += gain * src[i];
}

// Harmonics by the Chebyshev recurrence sin(kx) = 2 cos(x) sin((k-1)x) -
// sin((k-2)x): one sine and one cosine per sample instead of one per harmonic.
static double harmonicSum(double phase, int n, int stride) {
    double x = kTwoPi * phase, c2 = 2 * std::cos(x);
    double prev = 0, cur = std::sin(x), s = 0;
    for (int k = 1; k <= n; k++) {
        // Stride 1 adds every harmonic, which gives a saw. Stride 2 adds only k = 1, 3, 5, which
        // gives a square.
        if ((k - 1) % stride == 0) s += cur / k;
        double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return s;
}

float sawBL(double phase, double hz, int maxHarmonics) {
    // Keeps the harmonic count to what fits under kRate/2 - 200 Hz. Frequencies under 1 Hz are
    // treated as 1, so the division never sees zero.
    int n = std::min(maxHarmonics, (int)((kRate / 2 - 200) / std::max(hz, 1.0)));
    return (float)(harmonicSum(phase, n, 1) * 0.55);
}

float squareBL(double phase, double hz, int maxHarmonics) {
    int n = std::min(maxHarmonics, (int)((kRate / 2 - 200) / std::max(hz, 1.0)));
    return (float)(harmonicSum(phase, n, 2) * 0.8);
}

Level measure(const Buffer& b) {
    Level l;
    int w = samples(0.05);
    double sum = 0;
    for (size_t i = 0; i < b.size(); i++) {
        l.peak = std::max(l.peak, (double)std::fabs(b[i]));
        sum += (double)b[i] * b[i];
        // Running sum over the last w squares: add the newest square, drop the one w samples back.
        // The max with 0 below stops rounding drift from going negative.
        if (i >= (size_t)w) sum -= (double)b[i - w] * b[i - w];
        int len = std::min((int)i + 1, w);
        // Short sounds are judged over their whole length, not a padded window.
        if ((int)i + 1 >= w || i + 1 == b.size()) l.rms = std::max(l.rms, std::sqrt(std::max(sum, 0.0) / len));
    }
    return l;
}

}  // namespace sfx
