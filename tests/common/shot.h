// Reading the program's shots back: the pixels of a PNG it wrote, and whether
// a text stands in them as the game's font draws it. Finding the text where
// it stands, rather than at a place given here, keeps the check true to what
// a player sees and free of the layouts' numbers.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gr/blit.h"
#include "gr/font.h"
#include "gr/screen.h"
#include "gr/sprite.h"

// The program's shot as 320 x 240 RGB triples; empty when unreadable.
inline std::vector<uint8_t> shotPixels(const std::string& file) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return {};
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr) || img.width != 320 || img.height != 240)
        return {};
    return px;
}

// Whether shot shows text (8-bit, the game's character set) in the font's
// colour band style, anywhere. The text is drawn once on black and once on
// white; the pixels that come out the same on both are the glyphs' own,
// whatever lies under them, and all of them must match the shot at one
// place. The font's pack must be open; the back buffer is made and dropped
// here.
inline bool shotShowsText(const std::vector<uint8_t>& shot, const char* fontFile, const std::string& text,
                          int style) {
    if (shot.size() != 320u * 240u * 3u || text.empty()) return false;
    if (grInit(320, 240, 16, 0) != 0) return false;
    grFont* font = grGetFont(fontFile);
    int w = font ? grTextWidth(font, text.c_str()) + 4 : 0, h = font ? grFontHeight(font) + 4 : 0;
    std::vector<uint8_t> drawn[2];
    for (int pass = 0; pass < 2 && font && w <= 320 && h <= 240; ++pass) {
        grFillRect(0, 0, 320, 240, pass ? 0xFFFFFFFFu : 0xFF000000u);
        grDrawText(font, 2, 2, text.c_str(), style, -1, -1);
        grSprite* back = grGetTarget();
        drawn[pass].resize((size_t)w * h * 3);
        for (int y = 0; y < h; ++y)
            grRowToRGB((const uint16_t*)(back->pixels + (size_t)y * back->pitch), w, &drawn[pass][(size_t)y * w * 3]);
    }
    grReleaseSprite(font);
    grDone();
    if (drawn[1].empty()) return false;
    struct Px {
        int x, y;
        uint8_t rgb[3];
    };
    std::vector<Px> glyphs;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = &drawn[0][((size_t)y * w + x) * 3];
            const uint8_t* b = &drawn[1][((size_t)y * w + x) * 3];
            if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) glyphs.push_back({x, y, {a[0], a[1], a[2]}});
        }
    if (glyphs.empty()) return false;
    for (int oy = -2; oy + h - 2 <= 240; ++oy)
        for (int ox = -2; ox + w - 2 <= 320; ++ox) {
            bool all = true;
            for (const Px& p : glyphs) {
                int x = ox + p.x, y = oy + p.y;
                const uint8_t* s = x >= 0 && x < 320 && y >= 0 && y < 240 ? &shot[((size_t)y * 320 + x) * 3] : nullptr;
                if (!s || s[0] != p.rgb[0] || s[1] != p.rgb[1] || s[2] != p.rgb[2]) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    return false;
}
