// The UI kit: page backgrounds, dialog panels, buttons with end caps in four
// states, prompts, fields, arrows, progress and scroll bars, list box, keyboard
// keys, the board's bars and the zooming pictures. content/ART.md lists them.
#include "art.h"
#include "leafart.h"
#include "shapes.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Suffixes of the four states in file names, indexed by state: 0 ignore, 1 normal, 2 active, 3
// press; look() takes the same numbers.
const char* kState[4] = {"i", "n", "a", "p"};

// Button looks per state: top and bottom of the body gradient, outline.
struct Look {
    // A glow with alpha 0 means no glow; only the active look has one.
    Col top, bottom, line, glow;
};
Look look(int s) {
    switch (s) {
        case 0: return {hex(0xb8b0a0), hex(0x7a7264), hex(0x3a3428), hex(0, 0)};
        case 2: return {hex(0xfff27a), hex(0xe89a10), hex(0x5a2a00), hex(0xfff0a0, 0.9)};
        // Press swaps the dark and light greens of normal, so the body looks sunk.
        case 3: return {hex(0x3a8a22), hex(0x6ac040), hex(0x143008), hex(0, 0)};
        default: return {hex(0x8ee05a), hex(0x2e8a1c), hex(0x143008), hex(0, 0)};
    }
}

// Draws a whole pill button of width w into c at x; then slices are cut from it.
void pill(Canvas& c, double x, double w, double h, int s, double r) {
    Look L = look(s);
    cairo_t* cr = c.cr;
    // The body is h - 3 high from y = 1, leaving room for the 2-pixel drop edge: for h = 22 the
    // body covers 1..20 and the drop 3..22.
    double y = 1, bh = h - 3;
    if (L.glow.a > 0) {
        // The glow is stroked on its own canvas of the same size and blurred there, so the blur
        // spreads only the outline before it is laid under the body.
        Canvas g(c.w, c.h);
        roundRect(g.cr, x + 1, y, w - 2, bh, r);
        strokeCol(g.cr, L.glow, 3);
        blur(g.s, 2);
        cairo_set_source_surface(cr, g.s, 0, 0);
        cairo_paint(cr);
    }
    // Drop edge under the body (not when pressed: the button sits down).
    if (s != 3) {
        roundRect(cr, x + 1, y + 2, w - 2, bh, r);
        setCol(cr, darken(L.bottom, 0.55));
        cairo_fill(cr);
    }
    // Pressed, the body moves down one pixel into the space the drop edge would take.
    double oy = s == 3 ? 1 : 0;
    roundRect(cr, x + 1, y + oy, w - 2, bh, r);
    strokeCol(cr, L.line, 1.6, true);
    fillVGrad(cr, y + oy, y + oy + bh, L.top, L.bottom);
    // Gloss on the upper half.
    roundRect(cr, x + 3, y + oy + 1.5, w - 6, bh * 0.42, r * 0.7);
    setCol(cr, hex(0xffffff, s == 3 ? 0.12 : 0.3));
    cairo_fill(cr);
}

// Saves the part [x0, x0 + w) of a canvas as its own image.
void slice(Canvas& src, int x0, int w, const std::string& path) {
    // Painting at -x0 puts column x0 at 0; the canvas size clips the rest.
    Canvas c(w, src.h);
    cairo_set_source_surface(c.cr, src.s, -x0, 0);
    cairo_paint(c.cr);
    outTga32(path, c.s);
}

// Cap-and-middle set: name_l_X, name_m_X, name_r_X for the given states.
void capSet(const std::string& name, int h, int cap, double r, const std::vector<int>& states,
            void (*draw)(Canvas&, double, double, double, int, double)) {
    for (int s : states) {
        // The pill is drawn wider than its three pieces, so the middle 8 pixels taken after the
        // left cap come from its straight part: btn with cap 9 gives W = 34, left 0..9, middle
        // 9..17, right 25..34.
        const int W = cap * 2 + 16;
        Canvas c(W, h);
        draw(c, 0, W, h, s, r);
        std::string b = "data/ui/" + name;
        slice(c, 0, cap, b + "_l_" + kState[s] + ".tga");
        slice(c, cap, 8, b + "_m_" + kState[s] + ".tga");
        slice(c, W - cap, cap, b + "_r_" + kState[s] + ".tga");
    }
}

void fieldDraw(Canvas& c, double x, double w, double h, int s, double r) {
    cairo_t* cr = c.cr;
    roundRect(cr, x + 1, 1, w - 2, h - 2, r);
    // Active gets a thicker yellow rim, press an orange one, other states a dark brown.
    Col line = s == 2 ? hex(0xffd040) : s == 3 ? hex(0xff9020) : hex(0x3a2a14);
    strokeCol(cr, line, s == 2 ? 2.2 : 1.4, true);
    fillVGrad(cr, 1, h - 1, hex(0x2a3a1c, 0.92), hex(0x4a6a30, 0.92));
    // A dark strip under the top edge makes the field look inset.
    roundRect(cr, x + 3, 2.5, w - 6, 3, 1.5);
    setCol(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
}

// The state is ignored: the prompt is made in one state only.
void promptDraw(Canvas& c, double x, double w, double h, int, double r) {
    cairo_t* cr = c.cr;
    roundRect(cr, x + 1, 1, w - 2, h - 2, r);
    strokeCol(cr, hex(0xd8b070), 1.2, true);
    fillVGrad(cr, 1, h - 1, hex(0x4a3018, 0.93), hex(0x2a1a0a, 0.93));
}

void pillDraw(Canvas& c, double x, double w, double h, int s, double r) { pill(c, x, w, h, s, r); }

// Shared scenery of the pages: sky, sun and rays, hills, a leafy canopy at the
// top and the sides, drifting light spots and grass. `tone` shifts the time of day.
struct Scene {
    // seed starts the Rng that places rays, hill phases, trees, grass, spots and leaves; sunX and
    // sunY centre the glow and rays.
    Col skyTop, skyLow, hillFar, hillNear, leafDark, leafLight;
    double sunX, sunY;
    uint32_t seed;
};

void leafCluster(cairo_t* cr, Rng& rng, double x, double y, double spread, int n, Col dark, Col light) {
    for (int i = 0; i < n; ++i) {
        double lx = x + rng.range(-spread, spread), ly = y + rng.range(-spread * 0.6, spread * 0.6);
        double r = rng.range(7, 15);
        // A truncated draw of 0 from range(0, 3) picks maple (kind 0); otherwise unit() chooses
        // oak (1) or heart (5).
        int kind = (int)rng.range(0, 3) == 0 ? 0 : (rng.unit() < 0.5 ? 1 : 5);
        leafPath(cr, kind, lx, ly, r, rng.range(0, 2 * M_PI));
        Col c = mix(dark, light, rng.unit());
        setCol(cr, c);
        // fill_preserve keeps the leaf's path for its darker outline.
        cairo_fill_preserve(cr);
        strokeCol(cr, darken(c, 0.35), 0.8);
    }
}

void scene(Canvas& c, const Scene& sc) {
    cairo_t* cr = c.cr;
    Rng rng(sc.seed);
    // Layers go back to front and each later step paints over the earlier ones, so moving a step
    // changes what covers what.
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    fillVGrad(cr, 0, c.h * 0.75, sc.skyTop, sc.skyLow);
    // Sun glow and rays.
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    fillRGrad(cr, sc.sunX, sc.sunY, 150, hex(0xfff8d0, 0.85), hex(0xfff8d0, 0));
    // Seven faint wedges with angles 0.3 to 2.8 rad point down and sideways; their length of 500
    // reaches past any edge of a 320 x 240 page.
    for (int i = 0; i < 7; ++i) {
        double a = rng.range(0.3, 2.8), wdt = rng.range(0.04, 0.1);
        cairo_move_to(cr, sc.sunX, sc.sunY);
        cairo_line_to(cr, sc.sunX + 500 * std::cos(a - wdt), sc.sunY + 500 * std::sin(a - wdt));
        cairo_line_to(cr, sc.sunX + 500 * std::cos(a + wdt), sc.sunY + 500 * std::sin(a + wdt));
        cairo_close_path(cr);
        setCol(cr, hex(0xffffe0, 0.08));
        cairo_fill(cr);
    }
    // Hills.
    for (int layer = 0; layer < 2; ++layer) {
        // Far hills sit at 0.66 of the height (158 on a 240-high page), near ones at 0.78 (187).
        double base = c.h * (layer ? 0.78 : 0.66);
        double amp = layer ? 14 : 20, ph = rng.range(0, 6);
        cairo_move_to(cr, 0, c.h);
        for (int x = 0; x <= c.w; x += 4)
            cairo_line_to(cr, x, base - amp * std::sin(x / (layer ? 53.0 : 71.0) + ph) - amp * 0.4 * std::sin(x / 23.0 + ph));
        cairo_line_to(cr, c.w, c.h);
        cairo_close_path(cr);
        Col h = layer ? sc.hillNear : sc.hillFar;
        fillVGrad(cr, base - amp, c.h, lighten(h, 0.1), darken(h, 0.25));
        if (layer == 0) {
            // Distant trees along the far hills give the scene depth.
            for (int t = 0; t < 9; ++t) {
                double x = rng.range(10, c.w - 10);
                // Repeats the far-hill curve of the loop above at the tree's x, plus 3 so the
                // trunk sinks into the slope; changing either formula alone leaves trees floating
                // or buried.
                double gy = base - amp * std::sin(x / 71.0 + ph) - amp * 0.4 * std::sin(x / 23.0 + ph) + 3;
                double sz = rng.range(7, 12);
                Col tc = darken(sc.hillFar, 0.25);
                cairo_rectangle(cr, x - 1, gy - sz, 2, sz);
                setCol(cr, darken(tc, 0.3));
                cairo_fill(cr);
                for (int b = 0; b < 3; ++b) {
                    // Three crown circles, the middle one raised by 0.35 of the size.
                    cairo_arc(cr, x + (b - 1) * sz * 0.35, gy - sz - sz * 0.35 * (b == 1), sz * 0.55, 0, 2 * M_PI);
                    setCol(cr, b == 1 ? lighten(tc, 0.08) : tc);
                    cairo_fill(cr);
                }
            }
        }
    }
    // Grass.
    for (int i = 0; i < 140; ++i) {
        // Blades root anywhere in the bottom 22 pixels and bend by random offsets toward their
        // tips.
        double x = rng.range(0, c.w), y = c.h - rng.range(0, 22), hgt = rng.range(5, 12);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x, y - hgt * 0.5, x + rng.range(-3, 3), y - hgt * 0.8, x + rng.range(-4, 4), y - hgt);
        strokeCol(cr, mix(sc.hillNear, hex(0xc8f080), rng.range(0.1, 0.5)), 1.1);
    }
    // Bokeh light spots.
    for (int i = 0; i < 14; ++i) {
        // Spots stay between y = 30 and 0.7 of the height, each a radial fade from 22% white.
        double x = rng.range(0, c.w), y = rng.range(30, c.h * 0.7), r = rng.range(3, 10);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        fillRGrad(cr, x, y, r, hex(0xffffff, 0.22), hex(0xffffff, 0.0));
    }
    // A few leaves drifting in the air.
    for (int i = 0; i < 7; ++i) {
        double x = rng.range(30, c.w - 30), y = rng.range(40, c.h * 0.55);
        leafPath(cr, (int)rng.range(0, 8) % 8, x, y, rng.range(3, 5), rng.range(0, 6.3));
        setCol(cr, withA(mix(sc.leafLight, hex(0xf0b040), rng.unit()), 0.85));
        cairo_fill(cr);
    }
    // Shade under the canopy, then the canopy: leaf clusters along the top and
    // down the sides, a darker layer behind a lighter one.
    cairo_rectangle(cr, 0, 0, c.w, 40);
    // A 40-pixel shade fading from 55% alpha darkens the sky under the canopy before its leaves
    // are drawn.
    fillVGrad(cr, 0, 40, withA(darken(sc.leafDark, 0.4), 0.55), withA(sc.leafDark, 0));
    // Clusters every 15.5 pixels from x = 7 reach 332.5, past the right edge of a 320-wide page,
    // so the canopy has no gap.
    for (int i = 0; i < 22; ++i)
        leafCluster(cr, rng, i * 15.5 + 7, rng.range(-8, 2), 12, 4, darken(sc.leafDark, 0.35), sc.leafDark);
    for (int i = 0; i < 22; ++i) {
        double x = i * 15.5 + rng.range(-4, 4);
        leafCluster(cr, rng, x, rng.range(-4, 10), 14, 5, sc.leafDark, sc.leafLight);
    }
    // Five clusters down each side, 24 pixels apart from y = 30.
    for (int i = 0; i < 5; ++i) {
        leafCluster(cr, rng, rng.range(-6, 8), 30 + i * 24, 10, 3, sc.leafDark, sc.leafLight);
        leafCluster(cr, rng, c.w - rng.range(-6, 8), 30 + i * 24, 10, 3, sc.leafDark, sc.leafLight);
    }
    // A soft vignette.
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    // Clear within 90 pixels of the centre, 35% black from 230 out; the corners of a 320 x 240
    // page lie 200 out, so they get about 0.275.
    cairo_pattern_t* p = cairo_pattern_create_radial(c.w / 2.0, c.h / 2.0, 90, c.w / 2.0, c.h / 2.0, 230);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.35);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

Scene sceneOf(int n) {
    // n % 4 picks the palette and sun position; the seed also adds n.
    switch (n % 4) {
        case 0: return {hex(0x7ec8f0), hex(0xd8f2ff), hex(0x8ac0a0), hex(0x4a9a3a), hex(0x1e5a1a), hex(0x6ac040), 250, 40, 11u + n};
        case 1: return {hex(0xf0a070), hex(0xffe0b0), hex(0xb09a80), hex(0x7a8a3a), hex(0x6a2a10), hex(0xe0902a), 80, 60, 23u + n};
        case 2: return {hex(0x5aa0d8), hex(0xc8e8f0), hex(0x70a8a0), hex(0x3a8a5a), hex(0x104a2a), hex(0x58b060), 160, 30, 37u + n};
        default: return {hex(0x3a4a8a), hex(0xa0a8d8), hex(0x506a8a), hex(0x2a5a4a), hex(0x102a20), hex(0x3a7a50), 60, 50, 51u + n};
    }
}

// Dark leaf-green panel with a wooden rim: the light, outlined fonts read well on it.
void panel(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    // Shadow offset by (2, 3), then a dark 4-pixel rim under a light 2-pixel one.
    roundRect(cr, x + 2, y + 3, w, h, 10);
    setCol(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    roundRect(cr, x, y, w, h, 10);
    strokeCol(cr, hex(0x4a2a10), 4, true);
    strokeCol(cr, hex(0xb07a3a), 2, true);
    fillVGrad(cr, y, y + h, hex(0x34462a, alpha), hex(0x1c2814, alpha));
    roundRect(cr, x + 5, y + 5, w - 10, h - 10, 7);
    strokeCol(cr, hex(0x9ab870, 0.35 * alpha), 1);
    // A sprig of leaves on two corners.
    struct Sprig { double x, y, a; } sprigs[2] = {{x + 4, y + h - 4, -0.8}, {x + w - 4, y + h - 4, -2.3}};
    // Each bottom corner gets three willow leaves fanned 0.55 rad apart, 7 pixels out along angles
    // pointing up into the panel: -0.8 from the left corner, -2.3 from the right.
    for (const Sprig& sp : sprigs)
        for (int i = 0; i < 3; ++i) {
            double a = sp.a + (i - 1) * 0.55;
            double lx = sp.x + std::cos(a) * 7, ly = sp.y + std::sin(a) * 7;
            leafPath(cr, 3, lx, ly, 6.5, a + M_PI / 4);
            strokeCol(cr, hex(0x143008), 1.6, true);
            fillVGrad(cr, ly - 6, ly + 6, hex(0x9ae060), hex(0x3a8a22));
        }
}

// Title ribbon across the top of a page.
void ribbon(cairo_t* cr, double cx, double y, double w) {
    double x = cx - w / 2, h = 22;
    // Both tails are drawn before the band, so the band covers their inner ends; each tail reaches
    // 12 beyond the band, has a notch cut 6 back at mid-height, and hangs 5 lower.
    for (int s = -1; s <= 1; s += 2) {
        double ex = s < 0 ? x - 12 : x + w + 12;
        cairo_move_to(cr, s < 0 ? x + 6 : x + w - 6, y + 5);
        cairo_line_to(cr, ex, y + 5);
        cairo_line_to(cr, ex + s * -6, y + 5 + h / 2);
        cairo_line_to(cr, ex, y + 5 + h);
        cairo_line_to(cr, s < 0 ? x + 6 : x + w - 6, y + 5 + h);
        cairo_close_path(cr);
        strokeCol(cr, hex(0x3a1408), 1.5, true);
        fillVGrad(cr, y + 5, y + 5 + h, hex(0xa03a1a), hex(0x6a2010));
    }
    roundRect(cr, x, y, w, h, 3);
    strokeCol(cr, hex(0x3a1408), 1.6, true);
    fillVGrad(cr, y, y + h, hex(0xe8602a), hex(0xa0301a));
    cairo_rectangle(cr, x + 3, y + 2, w - 6, 2);
    setCol(cr, hex(0xffffff, 0.25));
    cairo_fill(cr);
}

// "bg_start" for English, "german_bg_start" for a language's own copy.
std::string previewName(const std::string& dir, const std::string& name) {
    // dir must start with "data/ui/": "data/ui/german/" gives "german_bg_start", "data/ui/" gives
    // plain "bg_start".
    std::string sub = dir.substr(std::string("data/ui/").size());
    for (char& ch : sub)
        if (ch == '/') ch = '_';
    return sub + name;
}

// A zooming picture: a title on a soft glow with leaves around it.
void drawPicture(Canvas& c, const std::string& text, Col top, Col bottom, uint32_t seed) {
    int w = c.w, h = c.h;
    Rng rng(seed);
    cairo_t* cr = c.cr;
    // The unit circle under this scale becomes an ellipse with a 2-pixel margin; cairo keeps its
    // shape after the restore, and the radial fill then lights it from the centre.
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0 - 2, h / 2.0 - 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillRGrad(cr, w / 2.0, h / 2.0, w / 2.0, hex(0xfff4c0, 0.75), hex(0xfff4c0, 0));
    for (int i = 0; i < 10; ++i) {
        // Ten leaves ring the title at 0.42 of the width and 0.4 of the height, turned along their
        // angle; kinds 0 and 1 appear twice.
        double a = i * 2 * M_PI / 10 + rng.range(-0.2, 0.2);
        double x = w / 2.0 + std::cos(a) * w * 0.42, y = h / 2.0 + std::sin(a) * h * 0.4;
        leafPath(cr, i % 8, x, y, rng.range(6, 9), a);
        setCol(cr, kindColour(i % 8));
        cairo_fill_preserve(cr);
        strokeCol(cr, darken(kindColour(i % 8), 0.6), 1);
    }
    // Starts at half the height and shrinks a point at a time until the text fits with 12 pixels
    // each side; a 60-high picture starts at 30.
    double size = h * 0.5;
    while (textWidth(cr, SANS_BOLD, size, text) > w - 24) size -= 1;
    // A baseline 0.36 of the size below the centre puts the letters about midway.
    titleText(c, SANS_BOLD, size, text, w / 2.0, h / 2.0 + size * 0.36, top, bottom, hex(0x2a1004), 2.2);
}

void picture(const std::string& dir, const std::string& name, const std::string& text, int w, int h, Col top,
             Col bottom, uint32_t seed) {
    Canvas c(w, h);
    drawPicture(c, text, top, bottom, seed);
    outTga32(dir + name + ".tga", c.s);
    previewSheet(previewName(dir, name), c.s, 2);
}

// Titles that pages without a title control carry in their background.
struct Title {
    std::string text;         // in the ribbon, or empty
    std::string picture;      // a big picture title, or empty
    double px, py, pw, ph;    // where the picture goes
};

// `dir` is data/ui/ for English and data/ui/<language>/ for the others.
void bgPage(const std::string& dir, const std::string& name, int sceneNo, bool withPanel, bool withRibbon,
            const Title& t = {}) {
    // Drawn in the order scene, panel, ribbon, ribbon text, picture, and saved as a JPEG, so the
    // page has no alpha.
    Canvas c(320, 240);
    scene(c, sceneOf(sceneNo));
    if (withPanel) panel(c.cr, 12, 34, 296, 198, 0.9);
    if (withRibbon) ribbon(c.cr, 160, 6, 180);
    if (!t.text.empty()) titleText(c, SANS_COND_BOLD, 14, t.text, 160, 22, hex(0xffffff), hex(0xffe0a0), hex(0x3a1004), 1.4);
    if (!t.picture.empty()) {
        // The picture always uses the logo's colours and seed 5; at the logo's 220 x 64 size,
        // bg_main's picture has the same arguments as the logo.
        Canvas p((int)t.pw, (int)t.ph);
        drawPicture(p, t.picture, hex(0xd8ff90), hex(0x3aa020), 5);
        cairo_set_source_surface(c.cr, p.s, t.px, t.py);
        cairo_paint(c.cr);
    }
    outJpeg(dir + name + ".jpg", c.s, 92);
    previewSheet(previewName(dir, name), c.s, 2);
}

void bgGame() {
    Canvas c(320, 240);
    scene(c, sceneOf(0));
    cairo_t* cr = c.cr;
    // Field: a dark, slightly see-through bed of soil under the 8 x 8 cells.
    roundRect(cr, 15, 15, 210, 210, 8);
    strokeCol(cr, hex(0x3a2410), 3, true);
    strokeCol(cr, hex(0xa8783a), 1.5, true);
    setCol(cr, hex(0x1a2410, 0.8));
    cairo_fill(cr);
    // Cells are 25 pixels apart from x, y = 20, so the eighth ends at 220 and the 210-pixel bed
    // from 15 leaves a 5-pixel margin; each cell is inset a pixel to 23, in alternating shades.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            roundRect(cr, 20 + x * 25 + 1, 20 + y * 25 + 1, 23, 23, 4);
            setCol(cr, (x + y) % 2 ? hex(0x2e4220, 0.85) : hex(0x3a5228, 0.85));
            cairo_fill(cr);
        }
    // Bar slot on the left.
    roundRect(cr, 0.5, 16, 18, 208, 5);
    strokeCol(cr, hex(0x3a2410), 2, true);
    setCol(cr, hex(0x1a1008, 0.75));
    cairo_fill(cr);
    // Plaques on the right: the score across the column, the move count beside
    // room for the menu button (x 275-318, y 28-50). The board writes both
    // numbers in the game font's dark ink, so the plates are light parchment
    // in a wooden frame, like the speech bubble.
    struct Plaque { double x, y, w; } pl[2] = {{229, 4, 87}, {229, 29, 44}};
    // Score plaque 229..316 at y 4..25, move plaque 229..273 at y 29..50; each is a wooden frame
    // with a parchment face inset 2.5.
    for (const Plaque& q : pl) {
        roundRect(cr, q.x, q.y, q.w, 21, 6);
        strokeCol(cr, hex(0x3a2410), 2, true);
        fillVGrad(cr, q.y, q.y + 21, hex(0x8a5628), hex(0x5a3416));
        roundRect(cr, q.x + 2.5, q.y + 2.5, q.w - 5, 16, 4);
        fillVGrad(cr, q.y + 2.5, q.y + 18.5, hex(0xfbf3dc), hex(0xe8d6aa));
    }
    // A small leaf marks the move counter.
    leafPath(cr, 3, 238, 39.5, 5.5, 0.2);
    strokeCol(cr, hex(0x143008), 1.2, true);
    setCol(cr, hex(0x8ee05a));
    cairo_fill(cr);
    // The scene covers the whole canvas, so a 24-bit TGA loses nothing.
    outTga24("data/ui/bg_game.tga", c.s);
    previewSheet("bg_game", c.s, 2);
}

void bars() {
    const int W = 16, H = 200;
    // Empty bars shade a, b, a across the width; filled ones darken the edges to 0.7 and 0.6 of a,
    // with b peaking at 0.35. a and b are in cairo's 0..1 channel range.
    auto bar = [&](const std::string& name, Col a, Col b, bool empty, double alpha) {
        Canvas c(W, H);
        cairo_t* cr = c.cr;
        roundRect(cr, 1, 0.5, W - 2, H - 1, 6);
        if (empty) {
            strokeCol(cr, hex(0x000000, 0.6 * alpha), 1.2, true);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alpha);
            cairo_pattern_add_color_stop_rgba(p, 0.5, b.r, b.g, b.b, alpha);
            cairo_pattern_add_color_stop_rgba(p, 1, a.r, a.g, a.b, alpha);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else {
            strokeCol(cr, darken(a, 0.6), 1.2, true);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, a.r * 0.7, a.g * 0.7, a.b * 0.7, alpha);
            cairo_pattern_add_color_stop_rgba(p, 0.35, b.r, b.g, b.b, alpha);
            cairo_pattern_add_color_stop_rgba(p, 1, a.r * 0.6, a.g * 0.6, a.b * 0.6, alpha);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Little leaves climbing the vine.
            for (int y = 8; y < H; y += 16) {
                // Leaves at y = 8, 24, ... 184, twelve in all, alternate: even steps sit 2.5 left
                // turned -2.1, odd steps 2.5 right turned 0.5.
                leafPath(cr, 3, W / 2.0 + ((y / 16) % 2 ? 2.5 : -2.5), y, 4.2, (y / 16) % 2 ? 0.5 : -2.1);
                setCol(cr, withA(lighten(b, 0.4), 0.8 * alpha));
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 4, 2, 2, H - 4);
            setCol(cr, hex(0xffffff, 0.3 * alpha));
            cairo_fill(cr);
        }
        outTga32("data/ui/" + name + ".tga", c.s);
    };
    bar("bar_0", hex(0x2a1a10), hex(0x4a3a2a), true, 1.0);
    bar("bar_1_n", hex(0x2e8a1c), hex(0x9af060), false, 1.0);
    bar("bar_1_a", hex(0xc03010), hex(0xffb040), false, 1.0);
    // With alpha 0 both outline and fill are invisible, so frz_0 is a fully transparent image of
    // the bar's size.
    bar("frz_0", hex(0x000000), hex(0x000000), true, 0.0);
    bar("frz_1", hex(0x4a90d0), hex(0xd8f4ff), false, 0.8);
}

void smallParts() {
    // Buttons, 22 pixels high with 9-pixel caps, four states.
    capSet("btn", 22, 9, 9, {0, 1, 2, 3}, pillDraw);
    // Fields (switchselect, name entry): 20 high, normal, active, press.
    capSet("field", 20, 6, 6, {1, 2, 3}, fieldDraw);
    // Prompt tooltip, 16 high, shown in the ignore state.
    capSet("prompt", 16, 6, 7, {0}, promptDraw);

    // Keys and arrows come in normal, active and press.
    for (int s = 1; s <= 3; ++s) {
        // Keyboard keys.
        for (int wide = 0; wide < 2; ++wide) {
            int w = wide ? 34 : 18;
            Canvas c(w, 18);
            // Keys are 18 or 34 wide, 18 high, with corner radius 4.
            pill(c, 0, w, 18, s, 4);
            outTga32(std::string("data/ui/") + (wide ? "keywide_" : "key_") + kState[s] + ".tga", c.s);
        }
        // Arrows for switchselects and the scroll bar.
        for (int dir = 0; dir < 4; ++dir) {
            bool scroll = dir >= 2;
            int w = scroll ? 16 : 18, h = scroll ? 16 : 20;
            Canvas c(w, h);
            cairo_t* cr = c.cr;
            Look L = look(s);
            cairo_arc(cr, w / 2.0, h / 2.0 + (s == 3 ? 1 : 0), std::min(w, h) / 2.0 - 1, 0, 2 * M_PI);
            strokeCol(cr, L.line, 1.5, true);
            fillVGrad(cr, 0, h, L.top, L.bottom);
            double cx = w / 2.0, cy = h / 2.0 + (s == 3 ? 1 : 0), k = 4.2;
            // dir 0 is left, 1 right, 2 up, 3 down. The tip sits k out along the direction and the
            // base 0.6 k back, k either side: right on an 18 x 20 arrow gives (13.2, 10), (6.48,
            // 14.2), (6.48, 5.8).
            double dx = dir == 0 ? -1 : dir == 1 ? 1 : 0, dy = dir == 2 ? -1 : dir == 3 ? 1 : 0;
            cairo_move_to(cr, cx + dx * k, cy + dy * k);
            cairo_line_to(cr, cx - dx * k * 0.6 - dy * k, cy - dy * k * 0.6 + dx * k);
            cairo_line_to(cr, cx - dx * k * 0.6 + dy * k, cy - dy * k * 0.6 - dx * k);
            cairo_close_path(cr);
            strokeCol(cr, L.line, 1.6, true);
            setCol(cr, hex(0xffffff));
            cairo_fill(cr);
            const char* n[4] = {"arrow_l_", "arrow_r_", "scr_up_", "scr_dn_"};
            outTga32(std::string("data/ui/") + n[dir] + kState[s] + ".tga", c.s);
        }
    }
    // Progress bar parts: empty and filled track (normal, active), knob (three states).
    for (int s = 1; s <= 2; ++s) {
        Canvas e(120, 10), f(120, 10);
        roundRect(e.cr, 0.5, 1, 119, 8, 4);
        strokeCol(e.cr, hex(0x2a1a08), 1.2, true);
        fillVGrad(e.cr, 1, 9, hex(0x3a2a18), hex(0x6a5038));
        roundRect(f.cr, 0.5, 1, 119, 8, 4);
        strokeCol(f.cr, hex(0x143008), 1.2, true);
        fillVGrad(f.cr, 1, 9, s == 2 ? hex(0xfff080) : hex(0xb0f070), s == 2 ? hex(0xe09010) : hex(0x3a9a20));
        outTga32(std::string("data/ui/prog_0_") + kState[s] + ".tga", e.s);
        outTga32(std::string("data/ui/prog_1_") + kState[s] + ".tga", f.s);
    }
    // Knobs come in three states; scroll thumbs, drawn from the same pill with two grip lines, in
    // normal and active only.
    for (int s = 1; s <= 3; ++s) {
        Canvas k(12, 16);
        pill(k, 0, 12, 17, s, 5);
        outTga32(std::string("data/ui/knob_") + kState[s] + ".tga", k.s);
        if (s < 3) {
            Canvas t(16, 18);
            pill(t, 0, 16, 18, s, 5);
            cairo_move_to(t.cr, 5, 7);
            cairo_line_to(t.cr, 11, 7);
            cairo_move_to(t.cr, 5, 10);
            cairo_line_to(t.cr, 11, 10);
            strokeCol(t.cr, hex(0x143008, 0.6), 1);
            outTga32(std::string("data/ui/scr_thumb_") + kState[s] + ".tga", t.s);
        }
    }
    // Loading bar, wider and taller.
    Canvas le(200, 14), lf(200, 14);
    roundRect(le.cr, 0.5, 0.5, 199, 13, 6);
    strokeCol(le.cr, hex(0x2a1a08), 1.4, true);
    fillVGrad(le.cr, 0, 14, hex(0x3a2a18, 0.9), hex(0x6a5038, 0.9));
    roundRect(lf.cr, 0.5, 0.5, 199, 13, 6);
    strokeCol(lf.cr, hex(0x143008), 1.4, true);
    fillVGrad(lf.cr, 0, 14, hex(0xd0ff90), hex(0x3a9a20));
    roundRect(lf.cr, 3, 2, 194, 4, 2);
    setCol(lf.cr, hex(0xffffff, 0.35));
    cairo_fill(lf.cr);
    outTga32("data/ui/load_0.tga", le.s);
    outTga32("data/ui/load_1.tga", lf.s);
    // List box with the scroll bar's groove at its right edge (the scroll bar
    // draws no track of its own): rows area 180 x 88, groove at x 184-199.
    Canvas lb(200, 88);
    roundRect(lb.cr, 1, 1, 178, 86, 6);
    strokeCol(lb.cr, hex(0x4a2a10), 2, true);
    fillVGrad(lb.cr, 0, 88, hex(0x2a3a1c, 0.85), hex(0x3a5228, 0.85));
    // Row lines at y = 23, 44 and 65 split the 88-pixel box into four rows 21 apart.
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(lb.cr, 6, 2 + i * 21);
        cairo_line_to(lb.cr, 174, 2 + i * 21);
    }
    strokeCol(lb.cr, hex(0x000000, 0.3), 1);
    // The groove at x 187..197 sits inside the 184..199 strip left for the scroll bar.
    roundRect(lb.cr, 187, 4, 10, 80, 5);
    strokeCol(lb.cr, hex(0x2a1a08, 0.8), 1, true);
    setCol(lb.cr, hex(0x3a2a18, 0.7));
    cairo_fill(lb.cr);
    outTga32("data/ui/listbox.tga", lb.s);
    // Two 20-pixel frames stacked in one 172 x 40 image.
    Canvas sel(172, 40);
    roundRect(sel.cr, 1, 1, 170, 18, 5);  // frame 0: the chosen player
    strokeCol(sel.cr, hex(0x8ee05a), 1.5, true);
    setCol(sel.cr, hex(0x8ee05a, 0.3));
    cairo_fill(sel.cr);
    roundRect(sel.cr, 1, 21, 170, 18, 5);  // frame 1: the cursor
    strokeCol(sel.cr, hex(0xffd040), 2, true);
    setCol(sel.cr, hex(0xfff080, 0.25));
    cairo_fill(sel.cr);
    outTga32("data/ui/selector.tga", sel.s);
    // Name plate.
    Canvas pl(120, 20);
    roundRect(pl.cr, 1, 1, 118, 18, 6);
    strokeCol(pl.cr, hex(0xc89a50), 1.6, true);
    fillVGrad(pl.cr, 1, 19, hex(0x5a3a1c, 0.95), hex(0x2e1c0c, 0.95));
    outTga32("data/ui/plate.tga", pl.s);
}

void dialogs() {
    Canvas d(220, 130);
    // A 2-pixel margin and the spare pixels on the right and bottom keep the panel's (2, 3) shadow
    // on the canvas.
    panel(d.cr, 2, 2, 214, 124, 0.97);
    outTga32("data/ui/dlg.tga", d.s);
    previewSheet("dlg", d.s, 2);
    Canvas l(240, 196);
    panel(l.cr, 2, 2, 234, 190, 0.97);
    ribbon(l.cr, 120, 8, 140);
    outTga32("data/ui/dlg_levelup.tga", l.s);
    previewSheet("dlg_levelup", l.s, 2);
    Canvas t(180, 200);
    panel(t.cr, 2, 2, 174, 194, 0.95);
    ribbon(t.cr, 90, 8, 110);
    titleText(t, SANS_COND_BOLD, 14, "Game menu", 90, 24, hex(0xffffff), hex(0xffe0a0), hex(0x3a1004), 1.4);
    outTga32("data/ui/dlg_tall.tga", t.s);
    previewSheet("dlg_tall", t.s, 2);
}

// Draws leaf `kind` of set 1 at (x, y), cut by the set's mask, onto c.
void leafAt(Canvas& c, int kind, double x, double y) {
    Canvas l(LEAF_SIZE, LEAF_SIZE), m(LEAF_SIZE, LEAF_SIZE);
    // The leaf image of set 1 is masked by set 1's mask shape; the mask is filled opaque black
    // because cairo_mask_surface uses only its alpha.
    drawLeafImage(l, 1, kind);
    leafMaskShape(m.cr, 1);
    setCol(m.cr, hex(0));
    cairo_fill(m.cr);
    // Source and mask share the offset (x, y), so they line up.
    cairo_set_source_surface(c.cr, l.s, x, y);
    cairo_mask_surface(c.cr, m.s, x, y);
}

void bigArrow(cairo_t* cr, double x0, double y0, double x1, double y1, double bend, bool both) {
    // Both control points sit at the raised midpoint, so the end tangent runs from (mx, my) to the
    // end, which is the direction head is given.
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2 - bend;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    strokeCol(cr, hex(0x2a1600), 4.5, true);
    strokeCol(cr, hex(0xfff070), 2.2);
    auto head = [&](double x, double y, double dx, double dy) {
        // Normalised direction; the tip goes 4 past the end and the base corners 4 either side.
        double l = std::sqrt(dx * dx + dy * dy);
        dx /= l;
        dy /= l;
        cairo_move_to(cr, x + dx * 4, y + dy * 4);
        cairo_line_to(cr, x - dy * 4, y + dx * 4);
        cairo_line_to(cr, x + dy * 4, y - dx * 4);
        cairo_close_path(cr);
        strokeCol(cr, hex(0x2a1600), 1.6, true);
        setCol(cr, hex(0xfff070));
        cairo_fill(cr);
    };
    head(x1, y1, x1 - mx, y1 - my);
    if (both) head(x0, y0, x0 - mx, y0 - my);
}

// Pictures for the help pages and the start page.
void helpPictures() {
    {
        Canvas c(80, 44);
        leafAt(c, 0, 8, 13);
        leafAt(c, 4, 43, 13);
        bigArrow(c.cr, 22, 11, 57, 11, 10, true);
        outTga32("data/ui/help_swap.tga", c.s);
        previewSheet("help_swap", c.s, 3);
    }
    {
        Canvas c(64, 64);
        leafAt(c, 0, 4, 4);
        leafAt(c, 2, 31, 4);
        leafAt(c, 4, 31, 31);
        leafAt(c, 5, 4, 31);
        // Starts a fresh path so cairo_arc adds no line from an earlier current point.
        cairo_new_path(c.cr);
        // The arc runs clockwise from -0.9π to 0.5π and ends at the bottom, (32, 45), moving left,
        // which is where the head's tip at ex - 5 points.
        cairo_arc(c.cr, 32, 32, 13, -M_PI * 0.9, M_PI * 0.5);
        strokeCol(c.cr, hex(0x2a1600), 4.5, true);
        strokeCol(c.cr, hex(0xfff070), 2.2);
        double ex = 32 + 13 * std::cos(M_PI * 0.5), ey = 32 + 13 * std::sin(M_PI * 0.5);
        cairo_move_to(c.cr, ex - 5, ey);
        cairo_line_to(c.cr, ex + 1, ey - 5);
        cairo_line_to(c.cr, ex + 1, ey + 5);
        cairo_close_path(c.cr);
        strokeCol(c.cr, hex(0x2a1600), 1.6, true);
        setCol(c.cr, hex(0xfff070));
        cairo_fill(c.cr);
        outTga32("data/ui/help_turn.tga", c.s);
        previewSheet("help_turn", c.s, 3);
    }
    {
        Canvas c(96, 36);
        Canvas glow(96, 36);
        roundRect(glow.cr, 3, 3, 90, 30, 12);
        strokeCol(glow.cr, hex(0xfff0a0, 0.9), 3);
        blur(glow.s, 3);
        cairo_set_source_surface(c.cr, glow.s, 0, 0);
        cairo_paint(c.cr);
        // Three matching leaves 30 pixels apart over the blurred glow.
        for (int i = 0; i < 3; ++i) leafAt(c, 3, 4 + i * 30, 3.5);
        outTga32("data/ui/help_match.tga", c.s);
        previewSheet("help_match", c.s, 3);
    }
    // Mode icons: classic (a leaf), arcade (an hourglass), strategy (a flame).
    for (int m = 0; m < 3; ++m) {
        Canvas c(24, 24);
        cairo_t* cr = c.cr;
        cairo_arc(cr, 12, 12, 11, 0, 2 * M_PI);
        strokeCol(cr, hex(0x2a1600), 1.6, true);
        // A gradient centred up-left at (9, 8) lights the medallion from that side.
        fillRGrad(cr, 9, 8, 14, hex(0xfff6dc), hex(0xd8c08a));
        if (m == 0) {
            leafPath(cr, 0, 12, 12, 8, 0);
            strokeCol(cr, hex(0x5a1008), 1.2, true);
            setCol(cr, kindColour(0));
            cairo_fill(cr);
        } else if (m == 1) {
            // Two triangles meeting at the centre make the hourglass; the small one below is the
            // sand.
            cairo_move_to(cr, 7, 5);
            cairo_line_to(cr, 17, 5);
            cairo_line_to(cr, 12, 12);
            cairo_line_to(cr, 17, 19);
            cairo_line_to(cr, 7, 19);
            cairo_line_to(cr, 12, 12);
            cairo_close_path(cr);
            strokeCol(cr, hex(0x2a1600), 1.4, true);
            setCol(cr, hex(0xa8e0ff));
            cairo_fill(cr);
            cairo_move_to(cr, 9, 18);
            cairo_line_to(cr, 15, 18);
            cairo_line_to(cr, 12, 14);
            cairo_close_path(cr);
            setCol(cr, hex(0xe8b040));
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, 12, 3);
            cairo_curve_to(cr, 20, 10, 19, 20, 12, 21);
            cairo_curve_to(cr, 5, 20, 4, 12, 9, 8);
            cairo_curve_to(cr, 9, 12, 11, 13, 12, 3);
            cairo_close_path(cr);
            strokeCol(cr, hex(0x5a1000), 1.3, true);
            fillVGrad(cr, 3, 21, hex(0xffe060), hex(0xe03010));
        }
        const char* n[3] = {"icon_classic", "icon_arcade", "icon_strategy"};
        outTga32(std::string("data/ui/") + n[m] + ".tga", c.s);
        previewSheet(n[m], c.s, 4);
    }
}

}  // namespace

void genUi(const std::vector<ArtLanguage>& langs) {
    // langs.front() is English, as artLanguages always lists it first; text() ends the run if a
    // key is missing or empty.
    const ArtLanguage& en = langs.front();
    const std::string ui = "data/ui/";
    helpPictures();
    // Picture titles give x, y, width and height on the page: bg_first puts a 240 x 72 picture at
    // (40, 60).
    bgPage(ui, "bg_first", 0, false, false, {"", "Canopy", 40, 60, 240, 72});
    bgPage(ui, "bg_main", 2, false, false, {"", "Canopy", 5, 4, 220, 64});
    bgPage(ui, "bg_start", 1, false, true, {en.text("#newGame"), "", 0, 0, 0, 0});
    bgPage(ui, "bg_options", 2, true, true);
    bgPage(ui, "bg_help", 0, true, true);
    bgPage(ui, "bg_scores", 1, true, true);
    bgPage(ui, "bg_name", 2, true, true);
    bgPage(ui, "bg_players", 2, true, true, {en.text("#players"), "", 0, 0, 0, 0});
    bgPage(ui, "bg_end", 3, false, false, {"", en.text("#thanks"), 20, 80, 280, 60});
    // Pieces with no words are made once, in data/ui/; the order of these calls sets the order of
    // gOut.files.
    bgGame();
    dialogs();
    smallParts();
    bars();
    picture(ui, "logo", "Canopy", 220, 64, hex(0xd8ff90), hex(0x3aa020), 5);
    // The pictures that carry words, once per language: English in data/ui/,
    // the others in data/ui/<language>/ under the same names.
    for (const ArtLanguage& l : langs) {
        // An empty name means English, whose pictures go straight into data/ui/.
        std::string dir = l.name.empty() ? ui : ui + l.name + "/";
        // English's pages were made above, so only the other languages make the three worded
        // backgrounds here; every language, English included, gets the four worded pictures.
        if (!l.name.empty()) {
            bgPage(dir, "bg_start", 1, false, true, {l.text("#newGame"), "", 0, 0, 0, 0});
            bgPage(dir, "bg_players", 2, true, true, {l.text("#players"), "", 0, 0, 0, 0});
            bgPage(dir, "bg_end", 3, false, false, {"", l.text("#thanks"), 20, 80, 280, 60});
        }
        picture(dir, "wins", l.text("#lvDone"), 240, 56, hex(0xfff6a0), hex(0xf0a010), 6);
        picture(dir, "gameover", l.text("#gameOver"), 220, 60, hex(0xffc0a0), hex(0xd02010), 7);
        picture(dir, "bonuslevel", l.text("#lvBonusLevel"), 220, 60, hex(0xc0f0ff), hex(0x2a80e0), 8);
        picture(dir, "thanks", l.text("#thanks"), 260, 50, hex(0xfff6a0), hex(0xf0a010), 9);
    }
}
