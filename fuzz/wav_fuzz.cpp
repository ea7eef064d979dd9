// WAV files set up on a mixing channel as the sound library does (headers
// searched in the first 1000 bytes), then mixed to the end, so that the
// channel never plays bytes outside the file.
#include "fuzz_common.h"
#include "snd/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    // A copy of exactly the input's size, so any read past it is caught.
    uint8_t* file = (uint8_t*)std::malloc(size ? size : 1);
    if (size) std::memcpy(file, data, size);
    if (LoadWAV(file, (int)size, 1000, 0)) {
        dibPlay(0, size & 1);
        int16_t out[DIB_BUFFER_SAMPLES];
        for (int i = 0; i < 64 && dibStatus(0) == 1; ++i) dibMix(out, DIB_BUFFER_SAMPLES);
    }
    dibFreeChannel(0);
    std::free(file);
    return 0;
}
