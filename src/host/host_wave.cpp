// Wave output: SDL audio for a real run, a virtual device on the main thread
// for headless replays (optionally recorded to a WAV file).
#include "host/host.h"
#include "host/host_internal.h"
#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {
const int kRate = 22050;
const int kBuffer = 256;  // samples per buffer the mixer queues
// The device asks for two of them at a time: its thread then wakes 43 times
// a second instead of 86, about a third of an idle menu's processor time,
// for 11.6 ms more delay before a sound is heard (eight buffers, 93 ms, are
// in flight anyway). The mixer's buffers, and so every sound's place in a
// headless recording, stay as they were.
const int kDevicePeriod = 2 * kBuffer;

hostWaveDone doneFn;
void* doneUser;
bool open;
SDL_AudioDeviceID device;

// Queued buffers in play order. Only the host touches the queue; the lock
// keeps the audio thread and the main thread from meeting in it.
std::mutex queueLock;
std::deque<std::vector<int16_t>> queue;
size_t frontUsed;  // samples of queue.front() already played

// Headless: ticks since the device opened and completions already delivered.
long long virtualTicks, virtualDone;
std::vector<int16_t> recording;
bool recordingActive;
}  // namespace

static void SDLCALL audioCallback(void*, Uint8* stream, int len) {
    int16_t* out = (int16_t*)stream;
    int want = len / 2;
    int finished = 0;
    {
        std::lock_guard<std::mutex> g(queueLock);
        while (want > 0 && !queue.empty()) {
            std::vector<int16_t>& b = queue.front();
            size_t n = std::min<size_t>((size_t)want, b.size() - frontUsed);
            std::memcpy(out, b.data() + frontUsed, n * 2);
            out += n, want -= (int)n, frontUsed += n;
            if (frontUsed == b.size()) {
                queue.pop_front();
                frontUsed = 0;
                finished++;
            }
        }
    }
    if (want > 0) std::memset(out, 0, (size_t)want * 2);  // ran dry: silence
    // Outside the lock: the callback usually queues the next buffer.
    for (int i = 0; i < finished; ++i)
        if (doneFn) doneFn(doneUser);
}

bool hostWaveOpen(int rate, int channels, int bits, hostWaveDone done, void* user) {
    if (open || rate != kRate || channels != 1 || bits != 16) return false;
    doneFn = done, doneUser = user;
    queue.clear();
    frontUsed = 0;
    if (hostGetOptions().headless) {
        virtualTicks = virtualDone = 0;
        recording.clear();
        recordingActive = hostGetOptions().recordAudio != nullptr;
        open = true;
        return true;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDevicePeriod;
    want.callback = audioCallback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) return false;
    open = true;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void hostWaveQueue(const int16_t* samples, int count) {
    if (!open || !samples || count <= 0) return;
    if (hostGetOptions().headless) {
        if (recordingActive) recording.insert(recording.end(), samples, samples + count);
        return;
    }
    std::lock_guard<std::mutex> g(queueLock);
    queue.emplace_back(samples, samples + count);
}

static void writeRecording() {
    const char* path = hostGetOptions().recordAudio;
    if (!recordingActive || !path) return;
    recordingActive = false;
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "canopy: cannot write %s\n", path);
        return;
    }
    uint32_t data = (uint32_t)(recording.size() * 2);
    auto u32 = [&](uint32_t v) { uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)}; std::fwrite(b, 1, 4, f); };
    auto u16 = [&](uint16_t v) { uint8_t b[2] = {(uint8_t)v, (uint8_t)(v >> 8)}; std::fwrite(b, 1, 2, f); };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (int16_t s : recording) u16((uint16_t)s);
    std::fclose(f);
    recording.clear();
}

bool hostWaveHeard() { return !hostGetOptions().headless || hostGetOptions().recordAudio != nullptr; }

void hostWaveClose() {
    if (!open) return;
    if (device) {
        SDL_CloseAudioDevice(device);  // waits for a running callback to finish
        device = 0;
    }
    writeRecording();
    open = false;
    doneFn = nullptr;
    std::lock_guard<std::mutex> g(queueLock);
    queue.clear();
}

// 22050 samples a second make 551.25 samples per 25 ms tick; the fraction is
// carried, so every 1024 ticks deliver exactly 2205 buffers.
void hostWaveTick() {
    if (!open || !hostGetOptions().headless) return;
    virtualTicks++;
    long long due = virtualTicks * kRate * 25 / (1000LL * kBuffer);
    while (virtualDone < due) {
        virtualDone++;
        if (doneFn) doneFn(doneUser);
    }
}

void hostWaveFinish() { writeRecording(); }
