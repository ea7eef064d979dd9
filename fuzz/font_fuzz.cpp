// Font metrics files read beside a small glyph image, then every character
// measured and drawn in every style and alignment onto a screen-sized target.
#include "fuzz_common.h"
#include "gr/blit.h"
#include "gr/font.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    fuzz::put("f.fh", data, size);

    static std::vector<uint16_t> screen(320 * 240), glyphs(64 * 48);
    static grSprite target{};
    target.width = 320;
    target.height = target.imageHeight = 240;
    target.pitch = 640;
    target.clipRight = 320;
    target.clipBottom = 240;
    target.pixels = (uint8_t*)screen.data();
    grSetTarget(&target);

    static grFont font;
    std::memset(&font, 0, sizeof font);
    std::strcpy(font.fileName, "f.tga");
    font.width = 64;
    font.height = font.imageHeight = 48;
    font.pitch = 128;
    font.frames = 1;
    font.pixels = (uint8_t*)glyphs.data();
    grLoadFontMetrics(&font);

    char text[256];
    uint16_t wide[258];
    for (int i = 0; i < 255; ++i) text[i] = (char)(i + 1), wide[i] = (uint16_t)(i + 1);
    text[255] = 0;
    wide[255] = 300;  // above 255: no glyph
    wide[256] = 0;
    grTextWidth(&font, text);
    grTextWidthW(&font, wide);
    for (int style = 0; style < 5; ++style)
        for (int align = -1; align <= 1; ++align) {
            grDrawText(&font, 160, 120, text, style, align, align);
            grDrawTextW(&font, 0, 0, wide, style, -align, align);
        }
    grSetTarget(nullptr);
    return 0;
}
