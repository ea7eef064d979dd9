// Setting up a channel from a WAV file that is already in memory.
//
// The headers are found by searching for their tags rather than by walking the
// chunks, as the effects were always written by tools that put them first.
// Every read stays inside the file: a header cut short is not a WAVE file, and a
// "data" chunk that claims more than the file holds plays what is there.
#include "snd/dib.h"
#include "snd/dib_channel.h"
#include "core/log.h"
#include <cstring>
#include <mutex>

namespace {

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// First offset o in [from, limit) where tag starts and lies wholly inside the
// file, or -1.
int find(const uint8_t* f, int size, int from, int limit, const char* tag) {
    int n = (int)std::strlen(tag);
    for (int o = from; o < limit && o + n <= size; ++o)
        if (std::memcmp(f + o, tag, n) == 0) return o;
    return -1;
}

}  // namespace

int LoadWAV(const void* file, int size, int searchLimit, int channel) {
    if (channel < 0 || channel >= DIB_CHANNELS) return 0;
    const uint8_t* f = (const uint8_t*)file;
    if (!f || size < 0) size = 0;

    int r = find(f, size, 0, searchLimit - 4, "RIFF");
    if (r < 0) {
        errPrint("Error - LoadWAV(): it is not WAVE file.\n");
        return 0;
    }
    int w = find(f, size, r + 4, searchLimit - 8, "WAVEfmt ");
    if (w < 0) w = r;
    if (w + 28 > size) {  // the format fields are not all there
        errPrint("Error - LoadWAV(): it is not WAVE file.\n");
        return 0;
    }
    if (le16(f + w + 12) != 1) {
        errPrint("Error - LoadWAV(): only unpacked PCM data supported.\n");
        return 0;
    }
    if (le16(f + w + 14) != 1) {
        errPrint("Error - LoadWAV(): only MONO samples supported!\n");
        return 0;
    }
    uint32_t rate = le32(f + w + 16);
    if (le16(f + w + 26) != 8) {
        errPrint("Error - LoadWAV(): support only 8-bit samples!\n");
        return 0;
    }
    int d = find(f, size, w + 28, searchLimit - 4, "data");
    if (d < 0) d = w;
    if (d + 8 > size) {
        errPrint("Error - LoadWAV(): it is not WAVE file.\n");
        return 0;
    }
    uint32_t length = le32(f + d + 4);
    uint32_t avail = (uint32_t)(size - (d + 8));
    if (length > avail) length = avail;

    std::lock_guard<std::recursive_mutex> lock(dibLock());
    dibChannel& c = dibChannels[channel];
    c.data = const_cast<uint8_t*>(f + d + 8);
    c.volume = 127;
    c.length = length;
    c.srcRate = rate;
    c.outRate = DIB_RATE;
    c.flags = (uint16_t)((c.flags & (DIB_PLAYING | DIB_OWNED)) | (1 << DIB_CH_SHIFT) | (DIB_U8 << DIB_FMT_SHIFT));
    return 1;
}
