// JPEG files through libjpeg on our memory source, then every conversion.
#include "fuzz_common.h"
#include "image_convert.h"
#include "gr/jpg.h"

namespace {
// The picture size the first frame header states, walking the markers as
// libjpeg does (bytes between segments are skipped up to the next 0xFF);
// 0 when there is none.
long statedPixels(const uint8_t* d, size_t n) {
    size_t at = 2;
    while (at + 1 < n) {
        if (d[at] != 0xFF) {
            ++at;
            continue;
        }
        uint8_t m = d[at + 1];
        if (m == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        if (m == 0x01 || m == 0xD8 || m == 0xD9 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (at + 2 > n) break;
        size_t len = (size_t)d[at] << 8 | d[at + 1];
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame && at + 7 <= n) return (long)(d[at + 3] << 8 | d[at + 4]) * (d[at + 5] << 8 | d[at + 6]);
        at += len;
    }
    return 0;
}

// The game's pictures are 320 x 240, and no input may state more: decoding
// time grows with the stated size whatever the data holds, and a progressive
// file goes over every block once per scan (up to the decoder's 100). At
// 512 x 512 the grown corpus held inputs of 5 ms. (The decoder refuses more
// than 2048 x 2048 pixels itself; between the sizes the same code runs,
// only longer.)
const long kMaxPixels = 320 * 240;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    if (statedPixels(data, size) > kMaxPixels) return -1;  // not kept in the corpus
    uint8_t* buf = (uint8_t*)memAlloc(size ? size : 1);
    if (size) std::memcpy(buf, data, size);
    grImageJPG img;
    if (img.decode(buf, (int)size) == 0) {
        FUZZ_CHECK(img.bitsPerPixel == 24 && img.data);
        fuzz::convertAll(img);
    }
    return 0;
}
