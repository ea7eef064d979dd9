// JPEG files through libjpeg on our memory source, then every conversion.
#include "fuzz_common.h"
#include "image_convert.h"
#include "gr/jpg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    uint8_t* buf = (uint8_t*)memAlloc(size ? size : 1);
    if (size) std::memcpy(buf, data, size);
    grImageJPG img;
    if (img.decode(buf, (int)size) == 0) {
        FUZZ_CHECK(img.bitsPerPixel == 24 && img.data);
        fuzz::convertAll(img);
    }
    return 0;
}
