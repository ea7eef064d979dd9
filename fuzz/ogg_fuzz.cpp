// Ogg Vorbis files opened as music streams and read with and without looping.
#include "fuzz_common.h"
#include "snd/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    fuzz::put("m.ogg", data, size);
    sndStream* s = sndOpenStream("m.ogg");
    FUZZ_CHECK(s);
    if (s->open("m.ogg") == 0) {
        FUZZ_CHECK(s->format.channels >= 1 && s->format.channels <= 2 && s->format.rate > 0);
        static uint8_t buf[4096];
        // Bounded: a stream may declare up to 2 GiB of samples, and decoding
        // is what an input costs. Eight reads pass the first few packets,
        // where a damaged stream goes wrong; a short stream loops within them.
        for (int i = 0; i < 8; ++i) FUZZ_CHECK(s->read(buf, sizeof buf, 1) <= (int)sizeof buf);
        s->rewind();
        for (int i = 0; i < 8; ++i)
            if (s->read(buf, sizeof buf, 0) < (int)sizeof buf) break;
    }
    s->close(0);
    sndDeleteStream(s);
    return 0;
}
