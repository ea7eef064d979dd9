// The three bitmap fonts: glyphs rendered with FreeType from a DejaVu face, laid
// out in one row, repeated once per colour band below each other, plus the
// metrics file (format 2: code, x, y, pre-advance, width, post-advance).
#include "art.h"
#include "core/charset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Glyph {
    int code;
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> cov;  // w * h coverage
};

// How one band looks: fill gradient from the top to the bottom of the ascent,
// outline colour (alpha 0 = none), drop shadow alpha, overall opacity.
struct Band {
    Col top, bottom, outline;
    double shadow;
    double opacity;
};

struct FontSpec {
    const char* name;  // "data/fontmenu"
    Face face;
    int pixelSize;
    int cellHeight;
    int baseline;      // row of the baseline inside a cell
    int spacing;       // extra advance between letters
    int outline;       // outline radius in pixels (0 or 1)
    std::vector<Band> bands;
    bool digitsOnly;
};

std::vector<int> codesOf(const FontSpec& f) {
    std::vector<int> c;
    if (f.digitsOnly) {
        for (const char* p = "+-0123456789x"; *p; ++p) c.push_back((unsigned char)*p);
        return c;
    }
    // Every printable code of the game's 8-bit set, Windows-1252: ASCII, the
    // typography of 0x80-0x9F (the five bytes the set leaves undefined have no
    // glyph), and the Latin-1 letters and signs from the no-break space on, so
    // the texts in every language and typed names find all their letters.
    for (int i = 33; i < 127; ++i) c.push_back(i);
    for (int i = 0x80; i < 0xA0; ++i)
        if (charsetToUnicode((uint8_t)i)) c.push_back(i);
    for (int i = 0xA0; i < 256; ++i) c.push_back(i);
    return c;
}

std::vector<Glyph> renderGlyphs(const FontSpec& f) {
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, facePath(f.face).c_str(), 0, &face)) {
        std::fprintf(stderr, "artgen: cannot load %s\n", facePath(f.face).c_str());
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)f.pixelSize);
    std::vector<Glyph> out;
    for (int code : codesOf(f)) {
        // A code the font is meant to have must be drawn: a gap here would show
        // as a blank in the game, so a face without the letter stops the build.
        uint32_t cp = charsetToUnicode((uint8_t)code);
        FT_UInt gi = FT_Get_Char_Index(face, (FT_ULong)cp);
        if (!gi || FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
            std::fprintf(stderr, "artgen: %s has no glyph for U+%04X (byte 0x%02X of %s)\n",
                         facePath(f.face).c_str(), (unsigned)cp, (unsigned)code, f.name);
            std::exit(1);
        }
        FT_GlyphSlot g = face->glyph;
        Glyph gl;
        gl.code = code;
        gl.w = (int)g->bitmap.width;
        gl.h = (int)g->bitmap.rows;
        gl.left = g->bitmap_left;
        gl.top = g->bitmap_top;
        gl.advance = (int)((g->advance.x + 32) >> 6);
        gl.cov.resize((size_t)gl.w * gl.h);
        for (int y = 0; y < gl.h; ++y)
            std::memcpy(&gl.cov[(size_t)y * gl.w], g->bitmap.buffer + y * g->bitmap.pitch, (size_t)gl.w);
        out.push_back(std::move(gl));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

uint32_t px(Col c) {
    auto q = [](double v) { return (uint32_t)std::lround(std::clamp(v, 0.0, 1.0) * 255); };
    uint32_t a = q(c.a);
    return a << 24 | q(c.r * c.a) << 16 | q(c.g * c.a) << 8 | q(c.b * c.a);
}

void makeFont(const FontSpec& f) {
    std::vector<Glyph> gs = renderGlyphs(f);
    int pad = f.outline + 1;  // outline plus one column for the shadow
    struct Cell { int x, w, pre, post; };
    std::vector<Cell> cells;
    int x = 0;
    for (const Glyph& g : gs) {
        Cell c;
        c.w = g.w + pad * 2;
        c.pre = g.left - pad;
        int extraLeft = 0;
        if (c.pre > 7) { extraLeft = c.pre - 7; c.pre = 7; }
        if (c.pre < -7) c.pre = -7;
        c.w += extraLeft;
        c.post = g.advance + f.spacing - c.pre - c.w;
        if (c.post > 7) { c.w += c.post - 7; c.post = 7; }
        if (c.post < -7) c.post = -7;
        // The ink sits at pen + left; the cell starts at pen + pre, so a clamped
        // pre-advance simply leaves empty columns at the cell's left.
        c.x = x;
        cells.push_back(c);
        x += c.w;
    }
    int W = x, H = f.cellHeight * (int)f.bands.size();
    Canvas img(W, H);
    cairo_surface_flush(img.s);
    uint8_t* data = cairo_image_surface_get_data(img.s);
    int stride = cairo_image_surface_get_stride(img.s);

    for (size_t b = 0; b < f.bands.size(); ++b) {
        const Band& band = f.bands[b];
        for (size_t i = 0; i < gs.size(); ++i) {
            const Glyph& g = gs[i];
            const Cell& c = cells[i];
            // Ink origin: the cell's left edge is at pen + pre, the ink at pen + left.
            int ox = c.x + (g.left - c.pre);
            int oy = (int)b * f.cellHeight + f.baseline - g.top;
            auto cov = [&](int gx, int gy) -> double {
                if (gx < 0 || gy < 0 || gx >= g.w || gy >= g.h) return 0;
                return g.cov[(size_t)gy * g.w + gx] / 255.0;
            };
            for (int yy = (int)b * f.cellHeight; yy < (int)(b + 1) * f.cellHeight; ++yy)
                for (int xx = c.x; xx < c.x + c.w; ++xx) {
                    int gx = xx - ox, gy = yy - oy;
                    double a = cov(gx, gy);
                    double o = 0;
                    if (f.outline && band.outline.a > 0)
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                double w = (dx && dy) ? 0.7 : 1.0;
                                o = std::max(o, cov(gx + dx, gy + dy) * w);
                            }
                    double sh = band.shadow * std::max(cov(gx - 1, gy - 1), f.outline ? cov(gx - 2, gy - 2) * 0.8 : 0.0);
                    // Vertical position inside the letter body for the gradient.
                    double t = std::clamp((yy - (int)b * f.cellHeight - (f.baseline - f.pixelSize * 0.75)) /
                                              (f.pixelSize * 0.75), 0.0, 1.0);
                    Col fill = mix(band.top, band.bottom, t);
                    // Back to front: shadow, outline, fill.
                    Col acc{0, 0, 0, 0};
                    auto over = [&](Col src, double alpha) {
                        double na = alpha + acc.a * (1 - alpha);
                        if (na <= 0) return;
                        acc.r = (src.r * alpha + acc.r * acc.a * (1 - alpha)) / na;
                        acc.g = (src.g * alpha + acc.g * acc.a * (1 - alpha)) / na;
                        acc.b = (src.b * alpha + acc.b * acc.a * (1 - alpha)) / na;
                        acc.a = na;
                    };
                    over(hex(0x000000), sh);
                    over(band.outline, o * band.outline.a);
                    over(fill, a * fill.a);
                    acc.a *= band.opacity;
                    uint32_t p = px(acc);
                    std::memcpy(data + yy * stride + xx * 4, &p, 4);
                }
        }
    }
    cairo_surface_mark_dirty(img.s);
    std::string base = f.name;
    outTga32(base + ".tga", img.s);

    std::string fh = "2 0 " + std::to_string(f.cellHeight) + " " + std::to_string(gs.size()) + "\n";
    for (size_t i = 0; i < gs.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d\n", gs[i].code, cells[i].x, 0, cells[i].pre,
                      cells[i].w, cells[i].post);
        fh += line;
    }
    outText(base + ".fh", fh);
    // Preview: sample lines in every band over a mid-tone scene, as the game draws them.
    const char* samples[] = {"Start Game  Options  Help", "Hello! Let's play! 0123456789", "+120 +45"};
    Canvas pv(200, (int)f.bands.size() * (f.cellHeight + 2) * 2 + 4);
    cairo_rectangle(pv.cr, 0, 0, pv.w, pv.h);
    fillVGrad(pv.cr, 0, pv.h, hex(0x6a9a50), hex(0x2a4a20));
    cairo_rectangle(pv.cr, 0, 0, 100, pv.h);
    fillVGrad(pv.cr, 0, pv.h, hex(0xfff8e0), hex(0xe8dcc0));
    int py = 2;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t b = 0; b < f.bands.size(); ++b) {
            int penx = 2;
            const char* t = samples[f.digitsOnly ? 2 : pass];
            for (const char* q = t; *q; ++q) {
                int code = (unsigned char)*q;
                size_t k = 0;
                while (k < gs.size() && gs[k].code != code) ++k;
                if (code <= 32 || k == gs.size()) { penx += f.cellHeight / 2; continue; }
                cairo_save(pv.cr);
                cairo_rectangle(pv.cr, penx + cells[k].pre, py, cells[k].w, f.cellHeight);
                cairo_clip(pv.cr);
                cairo_set_source_surface(pv.cr, img.s, penx + cells[k].pre - cells[k].x, py - (int)b * f.cellHeight);
                cairo_paint(pv.cr);
                cairo_restore(pv.cr);
                penx += cells[k].pre + cells[k].w + cells[k].post;
            }
            py += f.cellHeight + 2;
        }
    previewSheet(std::string("font_") + (f.name + 5), pv.s, 3);
}

}  // namespace

void genFonts() {
    const Col ink = hex(0x2a1a0c);
    FontSpec menu{"data/fontmenu", SANS_COND_BOLD, 12, 16, 12, 0, 1,
                  {
                      // 0 ignore: parchment, readable labels and disabled buttons
                      {hex(0xf1e6c8), hex(0xc9b58a), hex(0x3b2a14), 0.45, 1.0},
                      // 1 normal: white into pale leaf green
                      {hex(0xffffff), hex(0xcdeeb0), hex(0x1d3a10), 0.5, 1.0},
                      // 2 active: sunny yellow into orange
                      {hex(0xfff7a0), hex(0xffb42a), hex(0x4a2300), 0.5, 1.0},
                      // 3 press and titles: warm orange into red
                      {hex(0xffd070), hex(0xf06a1c), hex(0x3a1400), 0.5, 1.0},
                  },
                  false};
    // The game font must fit 19 characters into the 86-pixel speech bubble, so
    // its letters sit one pixel closer than the face's own advance and the light
    // bands carry a drop shadow rather than an outline that would run together.
    FontSpec game{"data/fontgame", SANS_COND_BOLD, 9, 11, 9, -1, 0,
                  {
                      // 0: dark ink, for the speech bubble and light plates
                      {ink, hex(0x4a3018), hex(0, 0), 0.0, 1.0},
                      // 1: white, for numbers on the plaques and panels
                      {hex(0xffffff), hex(0xe6f0d8), hex(0, 0), 1.0, 1.0},
                      // 2: yellow highlight
                      {hex(0xfff38a), hex(0xffc83a), hex(0, 0), 1.0, 1.0},
                      // 3: leaf green
                      {hex(0xd8ff9a), hex(0x8fd84a), hex(0, 0), 1.0, 1.0},
                  },
                  false};
    std::vector<Band> popup;
    const double fade[7] = {1.0, 1.0, 0.82, 0.64, 0.46, 0.3, 0.15};
    for (int i = 0; i < 7; ++i)
        popup.push_back({i == 0 ? hex(0xffffff) : hex(0xfffbd0), i == 0 ? hex(0xffe070) : hex(0xffb830),
                         hex(0x3a1a00), 0.5, fade[i]});
    FontSpec score{"data/fontscore", SANS_BOLD, 13, 17, 13, 0, 1, popup, true};
    makeFont(menu);
    makeFont(game);
    makeFont(score);
}
