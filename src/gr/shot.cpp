// The back buffer as a PNG, for replays ("shot FILE.png") and bug reports.
#include "gr/screen.h"
#include "gr/blit.h"
#include "core/mem.h"
#include "core/log.h"

#include <png.h>
#include <csetjmp>
#include <cstdio>

// RGB565 widened to 8 bits per channel by repeating the top bits, so white
// stays 255 and black 0.
void grRowToRGB(const uint16_t* src, int w, uint8_t* out) {
    // Each channel's top bits fill the low bits it lacks. White (0xFFFF) gives r = 31, 248 | 7 =
    // 255, and g = 63, 252 | 3 = 255. A red value of 16 gives 128 | 4 = 132.
    for (int x = 0; x < w; x++) {
        unsigned p = src[x], r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        out[3 * x] = (uint8_t)(r << 3 | r >> 2);
        out[3 * x + 1] = (uint8_t)(g << 2 | g >> 4);
        out[3 * x + 2] = (uint8_t)(b << 3 | b >> 2);
    }
}

// row is the caller's buffer of width * 3 bytes, reused for every line.
static bool writePng(FILE* f, const grSprite* b, uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error in the calls below. The structs are then destroyed and
    // false is returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)b->width, (png_uint_32)b->height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < b->height; y++) {
        grRowToRGB((const uint16_t*)(b->pixels + (size_t)y * b->pitch), b->width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

int grSaveShot(const char* path) {
    const grSprite* b = grGetTarget();
    // Palette sprites are refused because their rows hold indices, not RGB565. The target is
    // whatever grSetTarget last chose, which grInit sets to the back buffer.
    if (!path || !b || !b->pixels || b->width <= 0 || b->height <= 0 || b->palette) return -1;
    uint8_t* row = (uint8_t*)memAlloc((size_t)b->width * 3);
    if (!row) return -1;
    FILE* f = std::fopen(path, "wb");
    bool ok = f && writePng(f, b, row);
    // A failed close counts as a failed write, since buffered bytes may not have reached the file.
    if (f && std::fclose(f) != 0) ok = false;
    memFree(row);
    if (!ok) {
        // A half-written file is deleted, so no truncated PNG is left behind.
        if (f) std::remove(path);
        errPrint("grSaveShot(): cannot write %s\n", path);
        return -1;
    }
    return 0;
}
