// The mixer: one 256-sample buffer with 1, 16 and 128 playing channels, 8-bit
// and 16-bit data, beside a plain per-sample loop doing the same arithmetic and
// a memcpy of the bytes the mixer reads. The device plays 22050 / 256 = 86.13
// buffers a second, so "core %" is the share of one core the mixer would take.
#include <benchmark/benchmark.h>
#include "snd/dib.h"
#include <cstring>
#include <vector>

namespace {

const double kBuffersPerSecond = 22050.0 / 256.0;

bool nullOpen(int, int, int, void (*)(void*), void*) { return true; }
void nullQueue(const int16_t*, int) {}
void nullClose() {}
const dibDevice nullDevice = {nullOpen, nullQueue, nullClose};

const int kFrames = 22050;  // one second of data per channel

// Effects at the output rate step one frame per sample; other rates step by a
// fraction and read scattered frames. "rates 1" mixes 22050, 11025, 16000 and
// 44100 Hz channels in turn; "rates 0" plays them all at 22050 Hz.
int rateOf(int i, bool mixed) {
    const int rates[] = {22050, 11025, 16000, 44100};
    return mixed ? rates[i % 4] : 22050;
}

// Opens the mixer on a silent device with n looping channels of the given bits.
void setUp(int n, int bits, bool mixed) {
    dibSetDevice(&nullDevice);
    dibInit(1, 22050);
    for (int i = 0; i < n; ++i) {
        int bytes = kFrames * (bits / 8);
        int ch = dibNewChannel(bytes, 1, bits, rateOf(i, mixed));
        uint8_t* d = (uint8_t*)dibChannelData(ch);
        for (int k = 0; k < bytes; ++k) d[k] = (uint8_t)(k * 7 + i);
        dibSetVolume(ch, 90 + i % 37);
        dibPlay(ch, 1);
    }
}

void tearDown() {
    dibDone();
    dibSetDevice(nullptr);
}

void report(benchmark::State& state) {
    // CPU seconds per buffer x buffers per second x 100.
    state.counters["core_pct"] = benchmark::Counter((double)state.iterations() / (kBuffersPerSecond * 100.0),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DibMix(benchmark::State& state) {
    int n = (int)state.range(0), bits = (int)state.range(1);
    setUp(n, bits, state.range(2) != 0);
    int16_t out[256];
    for (auto _ : state) {
        std::memset(out, 0, sizeof out);
        dibMix(out, 256);
        benchmark::DoNotOptimize(out);
    }
    report(state);
    tearDown();
}
BENCHMARK(BM_DibMix)->ArgNames({"channels", "bits", "rates"})
    ->Args({1, 8, 1})->Args({16, 8, 1})->Args({128, 8, 1})->Args({128, 8, 0})
    ->Args({1, 16, 1})->Args({16, 16, 1})->Args({128, 16, 1})->Args({128, 16, 0});

// The reference: the same channels mixed by the obvious loop, one sample at a
// time with the end test inside, as the mixing rule reads.
struct RefChannel {
    std::vector<uint8_t> data;
    int bits, volume;
    uint32_t pos, step, end;
};

void BM_PlainLoop(benchmark::State& state) {
    int n = (int)state.range(0), bits = (int)state.range(1);
    std::vector<RefChannel> chans(n);
    for (int i = 0; i < n; ++i) {
        RefChannel& c = chans[i];
        c.bits = bits;
        c.data.resize(kFrames * (bits / 8));
        for (size_t k = 0; k < c.data.size(); ++k) c.data[k] = (uint8_t)(k * 7 + i);
        c.volume = 90 + i % 37;
        c.pos = 0;
        c.step = (uint32_t)(rateOf(i, state.range(2) != 0) * 256 / 22050);
        c.end = (uint32_t)kFrames << 8;
    }
    int16_t out[256];
    for (auto _ : state) {
        std::memset(out, 0, sizeof out);
        for (RefChannel& c : chans) {
            for (int i = 0; i < 256; ++i) {
                uint32_t f = c.pos >> 8;
                int v = c.bits == 16 ? (c.volume * (int16_t)(c.data[f * 2] | (c.data[f * 2 + 1] << 8))) >> 7
                                     : (c.data[f] - 128) * c.volume;
                int s = out[i] + v;
                out[i] = (int16_t)(s > 32767 ? 32767 : (s < -32767 ? -32767 : s));
                c.pos += c.step;
                if (c.pos >= c.end) c.pos = 0;
            }
        }
        benchmark::DoNotOptimize(out);
    }
    report(state);
}
BENCHMARK(BM_PlainLoop)->ArgNames({"channels", "bits", "rates"})
    ->Args({1, 8, 1})->Args({16, 8, 1})->Args({128, 8, 1})->Args({128, 8, 0})
    ->Args({1, 16, 1})->Args({16, 16, 1})->Args({128, 16, 1})->Args({128, 16, 0});

// Copying the bytes that the channels' samples occupy: a floor no mixer beats.
void BM_MemcpyOfTheData(benchmark::State& state) {
    int n = (int)state.range(0), bits = (int)state.range(1);
    size_t bytes = (size_t)n * 256 * (bits / 8);
    std::vector<uint8_t> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    report(state);
}
BENCHMARK(BM_MemcpyOfTheData)->ArgNames({"channels", "bits"})->Args({1, 16})->Args({16, 16})->Args({128, 8})->Args({128, 16});

}  // namespace
