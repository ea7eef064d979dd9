/*
 * Implements the shared drawing helpers: colour arithmetic, a Canvas that owns a cairo ARGB32
 * surface and its context, gradient and stroke fills, a three-pass box blur for glows and shadows,
 * and text drawn through FreeType faces. Most helpers act on the path already built on the
 * context, so a caller builds a path and then fills or strokes it; the path is consumed unless
 * preserve is true. Font faces are opened lazily, cached per Face value and kept until doneFaces
 * releases them. titleText builds its outline and shadow on a temporary canvas before filling the
 * glyphs on the target.
 */
#include "draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

// Unpacks 0xRRGGBB into channels in 0..1; for example 0xff8020 gives r 1.0, g 128/255 ≈ 0.502, b
// 32/255 ≈ 0.125.
Col hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
// Linear interpolation of all four channels, alpha included: t = 0 gives x and t = 1 gives y; t is
// not clamped.
Col mix(Col x, Col y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// The target colour keeps c.a, so lightening and darkening move only the colour and never the
// alpha.
Col lighten(Col c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Col darken(Col c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Col withA(Col c, double a) { return {c.r, c.g, c.b, a}; }

Canvas::Canvas(int w_, int h_) : w(w_), h(h_) {
    s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}
Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}
// The CLEAR operator zeroes every pixel; save and restore put the operator back so later drawing
// blends normally.
void Canvas::clear() {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void setCol(cairo_t* cr, Col c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is clamped to half the shorter side so opposite corners cannot overlap; for
    // example w = 10, h = 4, r = 5 becomes r = 2.
    r = std::min(r, std::min(w, h) / 2);
    // A new sub-path keeps the first arc from being joined by a line to any earlier current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Takes ownership of p and destroys it after the fill; the caller must not use the pattern
// afterwards.
static void fillPattern(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillVGrad(cairo_t* cr, double y0, double y1, Col top, Col bottom, bool preserve) {
    // The gradient runs along y only, in user space, so every x on a row gets the same colour;
    // outside [y0, y1] the end colours continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    fillPattern(cr, p, preserve);
}

void fillRGrad(cairo_t* cr, double cx, double cy, double r, Col inner, Col outer, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    fillPattern(cr, p, preserve);
}

void strokeCol(cairo_t* cr, Col c, double width, bool preserve) {
    setCol(cr, c);
    cairo_set_line_width(cr, width);
    // Round joins and caps stay set on the context after the call.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

// One horizontal or vertical box pass on premultiplied channels.
static void boxPass(uint8_t* d, int w, int h, int stride, int r, bool horiz) {
    // A line is a row when horiz is set, otherwise a column; at(i) addresses pixel i of the
    // current line either way.
    int n = horiz ? w : h, lines = horiz ? h : w;
    std::vector<int> acc(4), buf((size_t)n * 4);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uint8_t* {
            return horiz ? d + l * stride + i * 4 : d + i * stride + l * 4;
        };
        // The line is copied first because results are written back in place while the running sum
        // still needs the original values.
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) buf[i * 4 + c] = at(i)[c];
        std::fill(acc.begin(), acc.end(), 0);
        int div = 2 * r + 1;
        // Seeds the sum with pixels 0..r-1, so the first step (adding pixel r) gives the window
        // [i-r, i+r] clipped to the line.
        for (int i = -r - 1; i < r; ++i)
            if (i >= 0 && i < n)
                for (int c = 0; c < 4; ++c) acc[c] += buf[i * 4 + c];
        for (int i = 0; i < n; ++i) {
            int in = i + r, out = i - r - 1;
            for (int c = 0; c < 4; ++c) {
                if (in < n) acc[c] += buf[in * 4 + c];
                if (out >= 0) acc[c] -= buf[out * 4 + c];
                // The divisor is always 2r+1, even where the window is clipped, so pixels beyond
                // the edge count as transparent and edges fade out; with r = 2, pixel 0 becomes
                // (p0+p1+p2)/5.
                at(i)[c] = (uint8_t)(acc[c] / div);
            }
        }
    }
}

void blur(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    // Flushing before reading the raw bytes and marking dirty afterwards keeps cairo's view of the
    // pixels in step with the direct edits.
    cairo_surface_flush(s);
    uint8_t* d = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    // Each pass uses half the requested radius and three passes of both directions are stacked;
    // radius 3 gives r = 1, radius 4 gives r = 2, radius 1 still gives r = 1.
    int r = std::max(1, radius / 2);
    for (int k = 0; k < 3; ++k) {
        boxPass(d, w, h, stride, r, true);
        boxPass(d, w, h, stride, r, false);
    }
    cairo_surface_mark_dirty(s);
}

void shadowOf(Canvas& dst, cairo_surface_t* src, double x, double y, int radius, Col c) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    // The shadow canvas is 2*radius larger on each side so the blur can spread without being cut
    // off; for radius 3 it is w+12 by h+12, with src placed at (6, 6).
    Canvas sh(w + radius * 4, h + radius * 4);
    setCol(sh.cr, c);
    // src is used only as an alpha mask, so the shadow takes the shape of src in the single colour
    // c.
    cairo_mask_surface(sh.cr, src, radius * 2, radius * 2);
    blur(sh.s, radius);
    // Shifting back by 2*radius lands the blurred shape at (x, y).
    cairo_set_source_surface(dst.cr, sh.s, x - radius * 2, y - radius * 2);
    cairo_paint(dst.cr);
}

// The FreeType library is created on first use; gFaces holds one cairo face per Face value for the
// rest of the run.
static FT_Library gFt = nullptr;
static std::map<int, cairo_font_face_t*> gFaces;

std::string facePath(Face f) {
    // Any value not listed keeps the initial bold sans file; the folder comes from the
    // CANOPY_FONT_DIR macro.
    const char* n = "DejaVuSans-Bold.ttf";
    switch (f) {
        case SANS_BOLD: n = "DejaVuSans-Bold.ttf"; break;
        case SANS: n = "DejaVuSans.ttf"; break;
        case SANS_COND_BOLD: n = "DejaVuSansCondensed-Bold.ttf"; break;
        case SANS_COND: n = "DejaVuSansCondensed.ttf"; break;
        case SERIF_BOLD: n = "DejaVuSerif-Bold.ttf"; break;
    }
    return std::string(CANOPY_FONT_DIR) + "/" + n;
}

static cairo_font_face_t* face(Face f) {
    auto it = gFaces.find(f);
    if (it != gFaces.end()) return it->second;
    // Any failure to start FreeType or open a font ends the process with a message, so face never
    // returns null.
    if (!gFt && FT_Init_FreeType(&gFt)) {
        std::fprintf(stderr, "artgen: FreeType init failed\n");
        std::exit(1);
    }
    FT_Face ftf;
    if (FT_New_Face(gFt, facePath(f).c_str(), 0, &ftf)) {
        std::fprintf(stderr, "artgen: cannot open font %s\n", facePath(f).c_str());
        std::exit(1);
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ftf, 0);
    gFaces[f] = cf;
    return cf;
}

static void useFace(cairo_t* cr, Face f, double size) {
    cairo_set_font_face(cr, face(f));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    // No hinting and unhinted metrics make glyph shapes and advances scale smoothly with size
    // rather than snapping to the pixel grid.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

double textWidth(cairo_t* cr, Face f, double size, const std::string& s) {
    useFace(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Returns the advance, not the ink extents, and leaves the face and size set on cr.
    return e.x_advance;
}

void textPath(cairo_t* cr, Face f, double size, const std::string& s, double x, double y, int align) {
    double w = textWidth(cr, f, size, s);
    // align 0 centres the text on x, a positive value ends it at x, a negative one starts it at x;
    // y is the baseline. For example, width 40 centred at x = 100 starts at 80.
    if (align == 0) x -= w / 2;
    if (align > 0) x -= w;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
}

void titleText(Canvas& c, Face f, double size, const std::string& s, double cx, double baseline,
               Col top, Col bottom, Col outline, double outlineW) {
    Canvas t(c.w, c.h);
    textPath(t.cr, f, size, s, cx, baseline, 0);
    // The stroke is twice outlineW wide because half of it falls inside the glyphs; filling with
    // the outline colour as well gives one solid blob for the shadow.
    strokeCol(t.cr, outline, outlineW * 2, true);
    setCol(t.cr, outline);
    cairo_fill_preserve(t.cr);
    cairo_new_path(t.cr);
    // The shadow of that blob is drawn first, offset by (1, 2), and the blob is pasted over it, so
    // the outline ring shows around the gradient fill added next.
    shadowOf(c, t.s, 1, 2, 3, hex(0x000000, 0.55));
    cairo_set_source_surface(c.cr, t.s, 0, 0);
    cairo_paint(c.cr);
    textPath(c.cr, f, size, s, cx, baseline, 0);
    // The ascent is taken as 0.75 of the size; at size 40 and baseline 60 the gradient spans y 30
    // to 60.
    double asc = size * 0.75;
    fillVGrad(c.cr, baseline - asc, baseline, top, bottom, true);
    cairo_new_path(c.cr);
}

void doneFaces() {
    // After this the cache is empty, so a later text call opens the font file again.
    for (auto& kv : gFaces) cairo_font_face_destroy(kv.second);
    gFaces.clear();
}
