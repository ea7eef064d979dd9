// The wave-output device and its 128-channel software mixer.
//
// Output is 16-bit mono PCM at 22050 Hz in buffers of 256 samples. Each time the
// device finishes a buffer the completion callback (on the device's own thread)
// mixes every playing channel into the next one, queues it, and lets the sound
// library top up its music rings. Channels play sample data that stays in
// memory: a WAV file loaded whole, or a buffer a decoder fills.
//
// Every function here may be called from the user-interface thread while the
// callback runs; they share one lock (dibLock) with the callback and with the
// sound library.
#pragma once
#include <cstdint>
#include <mutex>

enum {
    DIB_CHANNELS = 128,
    DIB_RATE = 22050,
    DIB_BUFFER_SAMPLES = 256,  // one output buffer, about 11.6 ms
    DIB_BUFFERS = 8,           // buffers in flight on the device
};

// Channel flags.
enum {
    DIB_LOOP = 1 << 0,
    DIB_PLAYING = 1 << 1,
    DIB_OWNED = 1 << 2,        // the channel allocated its data
    DIB_CH_SHIFT = 3,          // bits 3-4: 1 mono, 2 stereo
    DIB_FMT_SHIFT = 5,         // bits 5-7: sample format below
};
enum { DIB_U8 = 1, DIB_S8 = 2, DIB_S16 = 3 };

// Opens the device and primes all eight buffers. Returns 1 when the device is
// open; 0 (with "dibInit(): Error waveOutOpen\n" in the log) when there is no
// device, in which case every channel function stays inert.
int dibInit(int channels, int rate);
// Stops output, closes the device and releases every channel still set up.
void dibDone();
int dibIsOpen();

// Sets up channel to play the in-memory WAV file of size bytes whose headers lie
// in the first searchLimit bytes: 8-bit unsigned mono PCM only. 1 on success, 0
// with a log line on refusal. The file must stay valid while the channel uses it.
int LoadWAV(const void* file, int size, int searchLimit, int channel);
// First free channel set up from a WAV file (LoadWAV with limit 1000), or -1.
int dibLoadWAV(const void* file, int size);
// First free channel with bytes of its own (uncleared) data: bits 8 is unsigned
// 8-bit, anything else signed 16-bit. Volume 127, output rate 22050. Or -1.
int dibNewChannel(int bytes, int channels, int bits, int rate);
void* dibChannelData(int channel);
// Bytes of sound data the set-up channels hold (shared data counted once):
// what decoded sounds cost in memory.
long long dibDataBytes();
// Stops the channel, frees data it owns (unless another channel shares it) and
// marks it free.
void dibFreeChannel(int channel);

// Starts a set-up channel from frame 0; returns the step (frames per output
// sample in 24.8 fixed point). A playing channel is left alone.
int dibPlay(int channel, int loop);
void dibStop(int channel);
int dibStatus(int channel);            // 1 playing, else 2
void dibSetVolume(int channel, int v); // 0 (mute) to 127
int dibGetVolume(int channel);         // 1 for a free channel
// Frequency factor f: the channel steps against 22050 / f (from the next dibPlay).
void dibSetFrequency(int channel, float f);
float dibGetFrequency(int channel);
// Current position and the bytes of data one output buffer consumes, both in
// bytes of the channel's data; both 0 unless the channel is playing.
void dibTell(int channel, int* pos, int* step);
// Mixing on or off (the program is active or not); off queues silence.
void dibSetActive(int on);

// Mixes every playing channel into out[0..count) (adding, clipped to +-32767)
// and advances them, exactly as the completion callback does for one buffer.
void dibMix(int16_t* out, int count);

// The one lock shared by the callback, the channel functions and the sound
// library. Recursive, because library operations call channel functions. Never
// held while the device is opened, fed or closed.
std::recursive_mutex& dibLock();

// The device the mixer plays through: the host's wave output unless a test puts
// its own in place (before dibInit). Null restores the host's.
struct dibDevice {
    bool (*open)(int rate, int channels, int bits, void (*done)(void* user), void* user);
    void (*queue)(const int16_t* samples, int count);
    void (*close)();
    // Whether anyone hears what is queued (null: yes). A headless run that does
    // not record plays to nobody.
    bool (*heard)() = nullptr;
};
void dibSetDevice(const dibDevice* device);
// 1 when the device's output is heard or kept, 0 when it is thrown away: then
// music need not be decoded into its ring (the mixer still runs, so what
// plays and when it ends stay the same).
int dibHeard();
