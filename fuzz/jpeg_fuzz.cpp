// JPEG files through libjpeg on our memory source, then every conversion.
#include "fuzz_common.h"
#include "image_convert.h"
#include "core/mem.h"
#include "gr/jpg.h"

#include <csetjmp>
extern "C" {
#include <jpeglib.h>
}

namespace {
struct HeaderError {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

// The picture size the file states, as libjpeg itself reads the headers
// (a walk of our own over the markers missed one behind a stray 0xFF 0x00
// and let a 217 x 15362 picture through); 0 when they cannot be read.
long statedPixels(const uint8_t* d, size_t n) {
    if (n == 0) return 0;
    jpeg_decompress_struct c;
    HeaderError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr p) { std::longjmp(((HeaderError*)p->err)->back, 1); };
    err.mgr.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&c);
    long pixels = 0;
    if (setjmp(err.back) == 0) {
        jpeg_mem_src(&c, d, (unsigned long)n);
        if (jpeg_read_header(&c, TRUE) == JPEG_HEADER_OK) pixels = (long)c.image_width * (long)c.image_height;
    }
    jpeg_destroy_decompress(&c);
    return pixels;
}

// The game's pictures are 320 x 240, and no input may state more: decoding
// time grows with the stated size whatever the data holds (a 217 x 15362
// picture of 196 bytes took 350 ms). The decoder refuses more than 2048 x
// 2048 pixels itself; between the sizes the same code runs, only longer.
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
