// The mixing arithmetic: integer only, nearest sample, 24.8 fixed-point steps.
#include "snd/dib.h"
#include "snd/dib_channel.h"
#include <cstring>

namespace {

inline int rd16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The contribution of one frame at volume v, per sample format and channel count.
template <int FMT, int CH> inline int frameValue(const uint8_t* d, size_t frame, int v) {
    if (FMT == DIB_S16) {
        if (CH == 2) {
            const uint8_t* p = d + frame * 4;
            return (v * ((rd16(p) + rd16(p + 2)) >> 1)) >> 7;
        }
        return (v * rd16(d + frame * 2)) >> 7;
    }
    if (FMT == DIB_U8) {
        if (CH == 2) return ((d[frame * 2] + d[frame * 2 + 1] - 256) >> 1) * v;
        return (d[frame] - 128) * v;
    }
    const int8_t* s = (const int8_t*)d;
    if (CH == 2) return ((s[frame * 2] + s[frame * 2 + 1]) >> 1) * v;
    return s[frame] * v;
}

const int kChunk = 256;

inline int16_t clip(int s) {
    return (int16_t)(s > 32767 ? 32767 : (s < -32767 ? -32767 : s));
}

// Mixes one channel into out, stopping it where a one-shot runs out of data.
template <int FMT, int CH> void mixChannel(dibChannel& c, int16_t* out, int count) {
    const int v = c.volume;
    const uint8_t* d = c.data;
    const uint32_t step = c.step;
    const uint64_t end = (uint64_t)(c.length / c.frameBytes()) << 8;
    uint64_t pos = c.position;
    int i = 0;
    while (i < count) {
        if (pos >= end) {  // only an empty channel starts here
            c.position = 0;
            c.flags &= ~DIB_PLAYING;
            return;
        }
        // Samples until the position passes the end: the last of them reads the
        // final frame, then wraps or stops. Computed once so the inner loop has
        // no end test.
        uint64_t left = (end - pos + step - 1) / step;
        int n = count - i < kChunk ? count - i : kChunk;
        if (left < (uint64_t)n) n = (int)left;
        int16_t* o = out + i;
        if (step == 256) {
            // Data at the output rate (most effects, the music) reads in a run
            // and vectorises whole.
            const uint8_t* run = d + (size_t)(pos >> 8) * c.frameBytes();
            for (int k = 0; k < n; ++k) o[k] = clip(o[k] + frameValue<FMT, CH>(run, (size_t)k, v));
        } else {
            // Other rates read scattered frames: gather first, then a clipped
            // add that vectorises.
            int32_t add[kChunk];
            uint64_t p = pos;
            for (int k = 0; k < n; ++k) {
                add[k] = frameValue<FMT, CH>(d, (size_t)(p >> 8), v);
                p += step;
            }
            for (int k = 0; k < n; ++k) o[k] = clip(o[k] + add[k]);
        }
        uint64_t p = pos + (uint64_t)n * step;
        i += n;
        pos = p;
        if (pos >= end) {
            // The fraction that ran past the end is dropped.
            pos = 0;
            if (!(c.flags & DIB_LOOP)) {
                c.flags &= ~DIB_PLAYING;
                break;
            }
        }
    }
    c.position = pos;
}

}  // namespace

void dibMix(int16_t* out, int count) {
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    for (dibChannel& c : dibChannels) {
        // Muted and stopped channels cost nothing and do not advance.
        if (!(c.flags & DIB_PLAYING) || c.volume <= 0 || !c.data || c.step == 0) continue;
        bool stereo = c.chans() == 2;
        switch (c.format()) {
        case DIB_U8: stereo ? mixChannel<DIB_U8, 2>(c, out, count) : mixChannel<DIB_U8, 1>(c, out, count); break;
        case DIB_S8: stereo ? mixChannel<DIB_S8, 2>(c, out, count) : mixChannel<DIB_S8, 1>(c, out, count); break;
        case DIB_S16: stereo ? mixChannel<DIB_S16, 2>(c, out, count) : mixChannel<DIB_S16, 1>(c, out, count); break;
        default: break;
        }
    }
}
