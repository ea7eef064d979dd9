// Font metrics files of any content, read beside a small glyph image: every
// character measured, and the whole character set drawn once onto a small
// target, in a style and alignment the input picks. Drawing is only there to
// show that no glyph the metrics place reads outside the glyph image; the
// target is small so that clipping, not copying, takes the time.
#include "fuzz_common.h"
#include "gr/blit.h"
#include "gr/font.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::root();
    fuzz::freshLog();
    fuzz::put("f.fh", data, size);

    static std::vector<uint16_t> screen(32 * 16), glyphs(64 * 48);
    static grSprite target{};
    target.width = 32;
    target.height = target.imageHeight = 16;
    target.pitch = 64;
    target.clipRight = 32;
    target.clipBottom = 16;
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
    FUZZ_CHECK(grFontHeight(&font) >= 0 && grFontHeight(&font) <= 0x7FFF);

    char text[256];
    uint16_t wide[258];
    for (int i = 0; i < 255; ++i) text[i] = (char)(i + 1), wide[i] = (uint16_t)(i + 1);
    text[255] = 0;
    wide[255] = 300;  // above 255: no glyph
    wide[256] = 0;
    // The wide text is the same characters, and codes without a glyph count
    // as a space.
    FUZZ_CHECK(grTextWidthW(&font, wide) == grTextWidth(&font, text) + grTextWidth(&font, " "));
    int style = (int)(size % 5), align = (int)(size / 5 % 3) - 1;
    grDrawText(&font, 4, 4, text, style, -1, align);
    grDrawTextW(&font, 28, 12, wide, style, 1, -align);
    grSetTarget(nullptr);
    return 0;
}
