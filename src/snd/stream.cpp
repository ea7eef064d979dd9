// Ogg Vorbis streams on Tremor.
#include "snd/stream.h"
#include "core/mem.h"
#include "core/names.h"
#include "res/file.h"
#include <tremor/ivorbisfile.h>
#include <cstring>
#include <new>

#define VF ((OggVorbis_File*)vf)

sndOggStream::sndOggStream() {
    vf = memAlloc(sizeof(OggVorbis_File));
    if (vf) std::memset(vf, 0, sizeof(OggVorbis_File));
}

sndOggStream::~sndOggStream() {
    close(0);
    memFree(vf);
}

int sndOggStream::open(const char* name) {
    close(1);
    if (!vf) return 1;
    // Music is read from the disk only: a pack entry would have to stay in
    // memory whole for the stream's lifetime.
    file = fileOpen(name, 1);
    if (!file) return 1;
    if (ov_open(file, VF, nullptr, 0) != 0) {
        // Tremor leaves the file open when it refuses it.
        std::fclose(file);
        file = nullptr;
        return close(2);
    }
    vorbis_info* vi = ov_info(VF, -1);
    ogg_int64_t total = ov_pcm_total(VF, 0);
    if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate <= 0 || total < 0) return close(2);
    format = sndFormat();
    format.channels = (uint16_t)vi->channels;
    format.rate = (uint32_t)vi->rate;
    format.blockAlign = (uint16_t)(vi->channels * 2);
    format.bytesPerSec = format.rate * format.blockAlign;
    uint64_t bytes = (uint64_t)total * 2 * vi->channels;
    length = bytes > 0x7FFFFFFF ? 0x7FFFFFFF - 0x7FFFFFFF % format.blockAlign : (uint32_t)bytes;
    rewind();
    return 0;
}

void sndOggStream::rewind() {
    position = 0;
    if (file) ov_pcm_seek(VF, 0);
}

int sndOggStream::read(void* dst, int bytes, int loop) {
    if (!dst || bytes <= 0) return 0;
    uint8_t* out = (uint8_t*)dst;
    int placed = 0;
    // A stream that yields nothing right after a rewind would loop forever; one
    // rewind per call without progress is all we allow.
    bool rewound = false;
    for (;;) {
        while (placed < bytes && position < length && file) {
            int want = bytes - placed;
            // Never decode past the first logical stream's length: looping
            // restarts exactly there.
            if ((uint32_t)want > length - position) want = (int)(length - position);
            int bitstream = 0;
            long got = ov_read(VF, (char*)out + placed, want, &bitstream);
            if (got <= 0) break;  // error, hole or early end: the end of this stream
            placed += (int)got;
            position += (uint32_t)got;
            rewound = false;
        }
        if (placed >= bytes) return placed;
        if (!loop || rewound) break;
        rewind();
        rewound = true;
    }
    std::memset(out + placed, 0, (size_t)(bytes - placed));
    return placed;
}

int sndOggStream::close(int code) {
    if (file && vf) {
        ov_clear(VF);  // closes the file through its close callback
        std::memset(vf, 0, sizeof(OggVorbis_File));
    }
    file = nullptr;
    return code;
}

sndStream* sndOpenStream(const char* name) {
    if (!name) return nullptr;
    const char* dot = std::strrchr(name, '.');
    if (!dot || strCompareNoCase(dot + 1, "ogg") != 0) return nullptr;
    void* p = memAlloc(sizeof(sndOggStream));
    return p ? new (p) sndOggStream() : nullptr;
}

void sndDeleteStream(sndStream* s) {
    if (!s) return;
    s->~sndStream();
    memFree(s);
}
