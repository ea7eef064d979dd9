// Tremor decoding speed, as the music service uses it: 2048-byte reads (one
// buffer of 44.1 kHz stereo) looping over a track. "x realtime" is decoded
// seconds of music per CPU second; the mixer needs 1.
#include <benchmark/benchmark.h>
#include "host/host.h"
#include "snd/stream.h"
#include <string>
#include <vector>

namespace {

// The Ogg fixtures of the sound tests, found beside this source.
std::string fixtureDir() {
    std::string f = __FILE__;
    return f.substr(0, f.rfind('/')) + "/../tests/snd/fixtures";
}

void BM_OggDecode(benchmark::State& state, const char* file) {
    static std::string root = fixtureDir();
    hostOptions o;
    o.root = root.c_str();
    o.headless = true;
    hostSetOptions(o);
    sndStream* s = sndOpenStream(file);
    if (!s || s->open(file) != 0) {
        state.SkipWithError("fixture missing");
        sndDeleteStream(s);
        return;
    }
    const int chunk = 2048;
    std::vector<uint8_t> buf(chunk);
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes += s->read(buf.data(), chunk, 1);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetBytesProcessed(bytes);
    double seconds = (double)bytes / s->format.bytesPerSec;
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    sndDeleteStream(s);
}
BENCHMARK_CAPTURE(BM_OggDecode, mono_32kHz, "music32k.ogg");
BENCHMARK_CAPTURE(BM_OggDecode, stereo_44kHz, "stereo44k.ogg");

}  // namespace
