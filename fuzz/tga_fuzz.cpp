// TGA files through the decoder and every conversion of the sprite loader.
#include "fuzz_common.h"
#include "core/mem.h"
#include "image_convert.h"
#include "gr/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    // The decoder takes over a block of the game's allocator, sized exactly.
    uint8_t* buf = (uint8_t*)memAlloc(size ? size : 1);
    if (size) std::memcpy(buf, data, size);
    grImageTGA img;
    if (img.decode(buf, (int)size) == 0) {
        FUZZ_CHECK(img.width >= 1 && img.height >= 1 && img.width <= GR_MAX_IMAGE_SIDE && img.height <= GR_MAX_IMAGE_SIDE);
        fuzz::convertAll(img);
    }
    return 0;
}
