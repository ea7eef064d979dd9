// The wave device and the channel table.
//
// The host copies what is queued, so the ring of buffers lives in the host: we
// keep eight buffers in flight by priming eight at open and answering every
// finished buffer with exactly one new one. Eight of 256 samples are 93 ms of
// sound, enough to ride out a slow frame without a gap.
#include "snd/dib.h"
#include "snd/dib_channel.h"
#include "snd/snd.h"
#include "core/mem.h"
#include "core/log.h"
#include "host/host.h"
#include <atomic>
#include <cstring>

dibChannel dibChannels[DIB_CHANNELS];

namespace {

const dibDevice hostDevice = {hostWaveOpen, hostWaveQueue, hostWaveClose, hostWaveHeard};
const dibDevice* device = &hostDevice;

bool deviceOpen = false;        // guarded by dibLock
std::atomic<int> mixing{1};     // the program is active: mix and service

bool valid(int ch) { return ch >= 0 && ch < DIB_CHANNELS; }

// One finished buffer: mix the next, queue it, then top up the music. The lock
// is dropped around the queueing, which may wait on the device's own lock.
void bufferDone(void*) {
    int16_t buf[DIB_BUFFER_SAMPLES];
    bool active;
    {
        std::lock_guard<std::recursive_mutex> lock(dibLock());
        if (!deviceOpen) return;
        std::memset(buf, 0, sizeof buf);
        active = mixing.load() != 0;
        if (active) dibMix(buf, DIB_BUFFER_SAMPLES);
    }
    device->queue(buf, DIB_BUFFER_SAMPLES);
    if (active) sndService();
}

void clearChannel(dibChannel& c) { std::memset(&c, 0, sizeof c); }

int firstFree() {
    for (int i = 0; i < DIB_CHANNELS; ++i)
        if (!dibChannels[i].data) return i;
    return -1;
}

}  // namespace

std::recursive_mutex& dibLock() {
    static std::recursive_mutex m;
    return m;
}

void dibSetDevice(const dibDevice* d) { device = d ? d : &hostDevice; }

int dibHeard() { return !device->heard || device->heard() ? 1 : 0; }

int dibInit(int channels, int rate) {
    {
        std::lock_guard<std::recursive_mutex> lock(dibLock());
        if (deviceOpen) return 1;
        for (dibChannel& c : dibChannels) clearChannel(c);
    }
    // The device may call back as soon as it is open; the callback does nothing
    // until deviceOpen is set, and priming below takes the lock per buffer.
    if (!device->open(rate, channels, 16, bufferDone, nullptr)) {
        errPrint("dibInit(): Error waveOutOpen\n");
        return 0;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(dibLock());
        deviceOpen = true;
    }
    for (int i = 0; i < DIB_BUFFERS; ++i) bufferDone(nullptr);
    return 1;
}

void dibDone() {
    {
        std::lock_guard<std::recursive_mutex> lock(dibLock());
        if (!deviceOpen) return;
        deviceOpen = false;
    }
    device->close();  // waits for the audio thread: never under the lock
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    for (int i = 0; i < DIB_CHANNELS; ++i)
        if (dibChannels[i].data) dibFreeChannel(i);
}

int dibIsOpen() {
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    return deviceOpen ? 1 : 0;
}

int dibLoadWAV(const void* file, int size) {
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    if (!deviceOpen) return -1;
    int ch = firstFree();
    if (ch < 0) return -1;
    return LoadWAV(file, size, 1000, ch) ? ch : -1;
}

int dibNewChannel(int bytes, int channels, int bits, int rate) {
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    if (!deviceOpen || bytes <= 0) return -1;
    int ch = firstFree();
    if (ch < 0) return -1;
    void* p = memAlloc((size_t)bytes);
    if (!p) return -1;
    dibChannel& c = dibChannels[ch];
    clearChannel(c);
    int fmt = bits == 8 ? DIB_U8 : DIB_S16;
    c.flags = (uint16_t)(DIB_OWNED | ((channels == 2 ? 2 : 1) << DIB_CH_SHIFT) | (fmt << DIB_FMT_SHIFT));
    c.volume = 127;
    c.srcRate = (uint32_t)rate;
    c.outRate = DIB_RATE;
    c.length = (uint32_t)bytes;
    c.data = (uint8_t*)p;
    return ch;
}

long long dibDataBytes() {
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    long long n = 0;
    for (int i = 0; i < DIB_CHANNELS; ++i) {
        const dibChannel& c = dibChannels[i];
        if (!c.data) continue;
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j) seen = dibChannels[j].data == c.data;
        if (!seen) n += c.length;
    }
    return n;
}

void* dibChannelData(int ch) {
    if (!valid(ch)) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    return dibChannels[ch].data;
}

void dibFreeChannel(int ch) {
    if (!valid(ch)) return;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    dibChannel& c = dibChannels[ch];
    if (!c.data) return;
    if (c.flags & DIB_OWNED) {
        bool shared = false;
        for (int i = 0; i < DIB_CHANNELS; ++i)
            if (i != ch && dibChannels[i].data == c.data) shared = true;
        if (!shared) memFree(c.data);
    }
    clearChannel(c);
}

int dibPlay(int ch, int loop) {
    if (!valid(ch)) return 0;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    dibChannel& c = dibChannels[ch];
    if (!c.data || c.outRate == 0) return 0;
    uint32_t step = (uint32_t)(((uint64_t)c.srcRate * 256) / c.outRate);
    if (c.flags & DIB_PLAYING) return (int)step;
    if (step == 0) return 0;
    c.position = 0;
    c.step = step;
    c.flags = (uint16_t)((c.flags & ~DIB_LOOP) | (loop ? DIB_LOOP : 0) | DIB_PLAYING);
    return (int)step;
}

void dibStop(int ch) {
    if (!valid(ch)) return;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    dibChannel& c = dibChannels[ch];
    if (c.data) c.flags &= ~DIB_PLAYING;
}

int dibStatus(int ch) {
    if (!valid(ch)) return 2;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    const dibChannel& c = dibChannels[ch];
    return c.data && (c.flags & DIB_PLAYING) ? 1 : 2;
}

void dibSetVolume(int ch, int v) {
    if (!valid(ch)) return;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    if (dibChannels[ch].data) dibChannels[ch].volume = v & 255;
}

int dibGetVolume(int ch) {
    if (!valid(ch)) return 1;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    return dibChannels[ch].data ? dibChannels[ch].volume : 1;
}

void dibSetFrequency(int ch, float f) {
    // Zero, negative and absurd factors would give no rate or an undefined one.
    if (!valid(ch) || !(f > 0.0f)) return;
    double r = 22050.0 / f;
    if (r >= 4294967295.0) return;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    if (dibChannels[ch].data) dibChannels[ch].outRate = (uint32_t)r;
}

float dibGetFrequency(int ch) {
    if (!valid(ch)) return 0.0f;
    std::lock_guard<std::recursive_mutex> lock(dibLock());
    const dibChannel& c = dibChannels[ch];
    return c.data ? (float)c.outRate / 22050.0f : 0.0f;
}

void dibTell(int ch, int* pos, int* step) {
    int p = 0, s = 0;
    if (valid(ch)) {
        std::lock_guard<std::recursive_mutex> lock(dibLock());
        const dibChannel& c = dibChannels[ch];
        if (c.data && (c.flags & DIB_PLAYING)) {
            // step is 1/256 frames per output sample, so one 256-sample buffer
            // consumes exactly step frames.
            p = (int)(c.position >> 8) * c.frameBytes();
            s = (int)c.step * c.frameBytes();
        }
    }
    if (pos) *pos = p;
    if (step) *step = s;
}

void dibSetActive(int on) { mixing.store(on ? 1 : 0); }
