// Preview only: composes a few screens from the files just written, with the
// bitmap fonts drawn as the game draws them, to judge the art at 320 x 240.
#include "art.h"

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
    // Paths are relative to the output root; a file that cannot be opened yields an empty vector.
    std::ifstream in(gOut.root + "/" + path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads a TGA (optionally with a separate 8-bit mask) into a premultiplied surface.
cairo_surface_t* loadTga(const std::string& path, const std::string& mask = "") {
    std::vector<uint8_t> d = readAll(path);
    // Input shorter than the 18-byte header yields a 1 x 1 surface, which cairo creates fully
    // transparent.
    if (d.size() < 18) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // The header gives width at bytes 12-13 and height at 14-15, both little-endian, and bits per
    // pixel at byte 16. Pixel rows follow from byte 18 in stored order.
    int w = d[12] | d[13] << 8, h = d[14] | d[15] << 8, bpp = d[16] / 8;
    std::vector<uint8_t> m = mask.empty() ? std::vector<uint8_t>() : readAll(mask);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    uint8_t* px = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &d[18 + ((size_t)y * w + x) * bpp];
            // One-byte pixels are grey and are copied into all three channels.
            int b = p[0], g = bpp > 1 ? p[1] : p[0], r = bpp > 1 ? p[2] : p[0];
            int a = bpp == 4 ? p[3] : 255;
            // The mask file is read the same way, one byte per pixel after its own 18-byte header,
            // and replaces the alpha.
            if (!m.empty()) a = m[18 + (size_t)y * w + x];
            // Channels are premultiplied by alpha, for example r = 200 with a = 128 stores 100.
            uint32_t v = (uint32_t)a << 24 | (uint32_t)(r * a / 255) << 16 | (uint32_t)(g * a / 255) << 8 | (uint32_t)(b * a / 255);
            std::memcpy(px + y * stride + x * 4, &v, 4);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

struct Font {
    cairo_surface_t* img = nullptr;
    int gh = 0;
    // gh is the glyph height. Each entry holds the glyph's x and y in the atlas, the space before
    // it, its drawn width and the space after it.
    std::map<int, std::vector<int>> g;  // code -> x, y, pre, w, post
};

Font loadFont(const std::string& base) {
    Font f;
    f.img = loadTga(base + ".tga");
    std::vector<uint8_t> t = readAll(base + ".fh");
    std::istringstream in(std::string(t.begin(), t.end()));
    int fmt, unused, n;
    in >> fmt >> unused >> f.gh >> n;
    for (int i = 0; i < n; ++i) {
        int c, x, y, pre, w, post;
        in >> c >> x >> y >> pre >> w >> post;
        f.g[c] = {x, y, pre, w, post};
    }
    return f;
}

int textW(const Font& f, const std::string& s) {
    int w = 0;
    for (unsigned char c : s) {
        auto it = f.g.find(c);
        // Space, control codes and codes with no entry advance by half the glyph height; other
        // glyphs advance by pre + w + post.
        if (c <= 32 || it == f.g.end()) w += f.gh / 2;
        else w += it->second[2] + it->second[3] + it->second[4];
    }
    return w;
}

// ha 0 centres text on x, ha > 0 right-aligns it and ha < 0 left-aligns it; va does the same
// vertically with gh. band picks a horizontal strip of height gh in the font image, and band 3 is
// also nudged down a pixel.
void text(cairo_t* cr, const Font& f, const std::string& s, int x, int y, int band, int ha = 0, int va = 0) {
    if (ha == 0) x -= textW(f, s) / 2;
    if (ha > 0) x -= textW(f, s);
    if (band == 3) y += 1;
    if (va == 0) y -= f.gh / 2;
    if (va > 0) y -= f.gh;
    for (unsigned char c : s) {
        auto it = f.g.find(c);
        if (c <= 32 || it == f.g.end()) {
            x += f.gh / 2;
            continue;
        }
        const std::vector<int>& g = it->second;
        cairo_save(cr);
        cairo_rectangle(cr, x + g[2], y, g[3], f.gh);
        cairo_clip(cr);
        // The source is offset so that atlas pixel (g[0], g[1] + band * gh) lands at (x + pre, y);
        // the clip shows only w by gh of it.
        cairo_set_source_surface(cr, f.img, x + g[2] - g[0], y - band * f.gh - g[1]);
        cairo_paint(cr);
        cairo_restore(cr);
        x += g[2] + g[3] + g[4];
    }
}

// A 320 x 240 canvas with a cache of loaded images keyed by file name only; a later call with a
// different mask gets the first call's surface. The cached surfaces are destroyed with the Mock.
struct Mock {
    Canvas c{320, 240};
    std::map<std::string, cairo_surface_t*> cache;
    ~Mock() {
        for (auto& kv : cache) cairo_surface_destroy(kv.second);
    }
    cairo_surface_t* img(const std::string& n, const std::string& mask = "") {
        auto it = cache.find(n);
        if (it != cache.end()) return it->second;
        return cache[n] = loadTga(n, mask);
    }
    void draw(const std::string& n, double x, double y, int frame = 0, int frames = 1, const std::string& mask = "") {
        cairo_surface_t* s = img(n, mask);
        // The image is treated as a vertical strip of frames, and only frame's slice of
        // height/frames is shown at (x, y).
        int fh = cairo_image_surface_get_height(s) / frames;
        cairo_save(c.cr);
        cairo_rectangle(c.cr, x, y, cairo_image_surface_get_width(s), fh);
        cairo_clip(c.cr);
        cairo_set_source_surface(c.cr, s, x, y - frame * fh);
        cairo_paint(c.cr);
        cairo_restore(c.cr);
    }
    void button(const std::string& base, double x, double y, double w, const char* st) {
        std::string b = "data/ui/" + base;
        cairo_surface_t* l = img(b + "_l_" + st + ".tga");
        cairo_surface_t* m = img(b + "_m_" + st + ".tga");
        int lw = cairo_image_surface_get_width(l), mh = cairo_image_surface_get_height(m);
        cairo_save(c.cr);
        cairo_translate(c.cr, x + lw, y);
        // The middle piece is stretched to fill w minus two left-cap widths. The right cap is
        // placed at x + w - lw, so it is expected to be as wide as the left. Nearest filtering
        // keeps the stretched pixels hard-edged.
        cairo_scale(c.cr, (w - 2 * lw) / cairo_image_surface_get_width(m), 1);
        cairo_set_source_surface(c.cr, m, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(c.cr, 0, 0, cairo_image_surface_get_width(m), mh);
        cairo_fill(c.cr);
        cairo_restore(c.cr);
        draw(b + "_l_" + st + ".tga", x, y);
        draw(b + "_r_" + st + ".tga", x + w - lw, y);
    }
    void jpegBg(const std::string& name) {
        // Previews use the TGA twin of the page background, drawn from the same scene.
        cairo_surface_t* s = cairo_image_surface_create_from_png((gPreviewDir + "/" + name + ".png").c_str());
        cairo_save(c.cr);
        cairo_scale(c.cr, 0.5, 0.5);
        cairo_set_source_surface(c.cr, s, 0, 0);
        cairo_paint(c.cr);
        cairo_restore(c.cr);
        cairo_surface_destroy(s);
    }
    static std::string gPreviewDir;
};
// genMocks sets this before any scene calls jpegBg.
std::string Mock::gPreviewDir;

}  // namespace

void genMocks(const std::string& previewDir) {
    Mock::gPreviewDir = previewDir;
    Font menu = loadFont("data/fontmenu"), game = loadFont("data/fontgame"), score = loadFont("data/fontscore");
    {
        // Each scene has its own Mock, so cached images are freed when the scene ends.
        Mock m;
        m.jpegBg("bg_main");
        const char* items[] = {"Start game", "Options", "High scores", "Help", "Exit"};
        for (int i = 0; i < 5; ++i) {
            const char* st = i == 1 ? "a" : "n";
            m.button("btn", 40, 78 + i * 27, 150, st);
            text(m.c.cr, menu, items[i], 115, 78 + i * 27 + 11, i == 1 ? 2 : 1);
        }
        m.draw("data/ui/plate.tga", 60, 216);
        text(m.c.cr, menu, "Player: Anna", 120, 226, 0);
        m.draw("data/anim/hero13.tga", 234, 118, 0, 16);
        m.draw("data/anim/bubble.tga", 228, 55);
        text(m.c.cr, game, "Choose options:", 271, 73, 0);
        text(m.c.cr, game, "sound, leaves...", 271, 83, 0);
        m.button("prompt", 40, 60, 150, "i");
        text(m.c.cr, menu, "Volumes and leaves", 115, 68, 0);
        outPreview(previewDir + "/mock_main.png", m.c.s);
    }
    {
        Mock m;
        m.draw("data/ui/bg_game.tga", 0, 0);
        m.draw("data/ui/bar_1_n.tga", 1, 20);
        // bar_0 is painted over bar_1_n only inside the clip up to x = 40, so the mock shows a
        // partly filled bar; the progress bar further down does the same from x = 210.
        cairo_save(m.c.cr);
        cairo_rectangle(m.c.cr, 0, 0, 40, 90);
        cairo_clip(m.c.cr);
        m.draw("data/ui/bar_0.tga", 1, 20);
        cairo_restore(m.c.cr);
        Rng rng(3);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                int k = rng.next() % 6;
                // Leaf images are 29 pixels on a 25-pixel pitch starting at 18, so neighbours
                // overlap by 2 pixels on each side, as the board does with its two-pixel border.
                m.draw("data/leaf/leaf1/" + std::to_string(k) + ".tga", 25 * x + 18, 25 * y + 18, 0, 1,
                       "data/leaf/leaf1/_leaf.tga");
                if (x == 3 && y == 4)
                    m.draw("data/leaf/bonus1/7.tga", 25 * x + 18, 25 * y + 18, 0, 1, "data/leaf/bonus1/_7.tga");
                if (x == 5 && y == 2)
                    m.draw("data/leaf/bonus1/0.tga", 25 * x + 18, 25 * y + 18, 0, 1, "data/leaf/bonus1/_0.tga");
            }
        // a and b are 100 and 75. The four selection corners are placed around that point, at
        // offsets of -7 and +12 across and -7 and +10 down.
        int a = 3 * 25 + 25, b = 2 * 25 + 25;
        m.draw("data/sel/1_1.tga", a - 7, b - 7);
        m.draw("data/sel/1_2.tga", a + 12, b - 7);
        m.draw("data/sel/1_3.tga", a + 12, b + 10);
        m.draw("data/sel/1_4.tga", a - 7, b + 10);
        text(m.c.cr, game, "Score: 12450", 272, 14, 1);
        text(m.c.cr, game, "17", 259, 39, 2);
        m.button("btn", 275, 28, 44, "n");
        text(m.c.cr, menu, "Menu", 297, 39, 1);
        text(m.c.cr, score, "+120", 140, 100, 0);
        text(m.c.cr, score, "+45", 90, 160, 4);
        m.draw("data/anim/hero11.tga", 234, 88, 4, 16);
        m.draw("data/anim/bubble.tga", 228, 55);
        text(m.c.cr, game, "Great move!", 271, 73, 0);
        text(m.c.cr, game, "Keep it up!", 271, 83, 0);
        outPreview(previewDir + "/mock_game.png", m.c.s);
        previewSheet("mock_game_x3", m.c.s, 3);
    }
    {
        Mock m;
        m.jpegBg("bg_help");
        text(m.c.cr, menu, "How to play", 160, 17, 3);
        const char* lines[] = {"Swap two neighbouring leaves so that three", "or more of one kind line up. Each removed",
                               "leaf lowers the level bar; when it is almost", "empty, the level is won."};
        for (int i = 0; i < 4; ++i) text(m.c.cr, menu, lines[i], 24, 52 + i * 15, 1, -1);
        for (int k = 0; k < 9; ++k) {
            // Nine columns on a 31-pixel pitch: leaf kinds wrap with k % 8, and bonus images 0-8
            // are drawn over them, each with its own mask.
            m.draw("data/leaf/leaf2/" + std::to_string(k % 8) + ".tga", 22 + k * 31, 120, 0, 1, "data/leaf/leaf2/_leaf.tga");
            m.draw("data/leaf/bonus1/" + std::to_string(k) + ".tga", 22 + k * 31, 120, 0, 1,
                   "data/leaf/bonus1/_" + std::to_string(k) + ".tga");
        }
        for (int i = 0; i < 3; ++i) text(m.c.cr, game, "1. Anna                12450", 30, 166 + i * 11, 1 + (i == 0), -1);
        m.button("btn", 220, 208, 80, "n");
        text(m.c.cr, menu, "Back", 260, 219, 1);
        m.button("field", 40, 209, 150, "a");
        m.draw("data/ui/arrow_l_a.tga", 40, 209);
        m.draw("data/ui/arrow_r_a.tga", 172, 209);
        text(m.c.cr, menu, "Page 1", 115, 219, 2);
        outPreview(previewDir + "/mock_help.png", m.c.s);
    }
    {
        Mock m;
        m.draw("data/ui/bg_game.tga", 0, 0);
        cairo_rectangle(m.c.cr, 0, 0, 320, 240);
        // A black overlay at 80/255 opacity dims the game background behind the dialog.
        cairo_set_source_rgba(m.c.cr, 0, 0, 0, 80 / 255.0);
        cairo_fill(m.c.cr);
        m.draw("data/ui/dlg.tga", 50, 55);
        text(m.c.cr, game, "Do you really want to", 160, 85, 1);
        text(m.c.cr, game, "leave the game?", 160, 96, 1);
        m.button("btn", 70, 150, 80, "a");
        text(m.c.cr, menu, "Yes", 110, 161, 2);
        m.button("btn", 170, 150, 80, "n");
        text(m.c.cr, menu, "No", 210, 161, 1);
        m.draw("data/ui/key_n.tga", 60, 20);
        text(m.c.cr, menu, "A", 69, 29, 1);
        m.draw("data/ui/key_a.tga", 80, 20);
        text(m.c.cr, menu, "B", 89, 29, 2);
        m.draw("data/ui/keywide_p.tga", 100, 20);
        text(m.c.cr, menu, "del", 117, 29, 3);
        m.draw("data/ui/prog_1_n.tga", 150, 24);
        cairo_save(m.c.cr);
        cairo_rectangle(m.c.cr, 210, 0, 100, 40);
        cairo_clip(m.c.cr);
        m.draw("data/ui/prog_0_n.tga", 150, 24);
        cairo_restore(m.c.cr);
        m.draw("data/ui/knob_a.tga", 207, 21);
        outPreview(previewDir + "/mock_dialog.png", m.c.s);
    }
}
