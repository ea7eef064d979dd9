// Bonus overlays and the board's effects: glow, flash, fire, burnt leaf,
// explosion debris, star, warning flare and the selection cursor.
#include "art.h"
#include "leafart.h"
#include "shapes.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// S is the leaf tile size and C its centre, used as the coordinate frame by every leaf-sized
// effect below.
const int S = LEAF_SIZE;
const double C = S / 2.0;

// A vertical strip of `frames` frames of w x h, each drawn by fn(canvas, frame).
struct Strip {
    Canvas c;
    int w, h, frames;
    // The canvas is h*frames tall: frames sit one below another.
    Strip(int w_, int h_, int f) : c(w_, h_ * f), w(w_), h(h_), frames(f) {}
    // Each frame is clipped to its own rectangle and translated so fn draws in local 0..w by 0..h;
    // the third argument runs 0..1 across frames, and a single frame gets 0. With seven frames,
    // frame 3 gets t = 0.5.
    void each(const std::function<void(cairo_t*, int, double)>& fn) {
        for (int i = 0; i < frames; ++i) {
            cairo_save(c.cr);
            cairo_rectangle(c.cr, 0, i * h, w, h);
            cairo_clip(c.cr);
            cairo_translate(c.cr, 0, i * h);
            fn(c.cr, i, frames > 1 ? (double)i / (frames - 1) : 0);
            cairo_restore(c.cr);
        }
    }
};

// Opaque black behind an additive image: only what is drawn adds light.
void black(Canvas& c) {
    setCol(c.cr, hex(0));
    cairo_paint(c.cr);
}

// Strokes at 2w and fills over it, so w of outline shows outside the fill; the path is consumed.
void outlineFill(cairo_t* cr, Col fill, Col line, double w) {
    strokeCol(cr, line, w * 2, true);
    setCol(cr, fill);
    cairo_fill(cr);
}

// Draws a dark offset disc as the shadow, then an outlined disc with a radial gradient whose
// centre sits up and left, then a translucent white highlight.
void badge(cairo_t* cr, double x, double y, double r, Col a, Col b) {
    cairo_arc(cr, x + 0.5, y + 0.8, r, 0, 2 * M_PI);
    setCol(cr, hex(0, 0.45));
    cairo_fill(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    strokeCol(cr, hex(0x3a1a00), 1.6, true);
    fillRGrad(cr, x - r * 0.3, y - r * 0.4, r * 1.2, a, b);
    cairo_arc(cr, x - r * 0.2, y - r * 0.45, r * 0.5, 0, 2 * M_PI);
    setCol(cr, hex(0xffffff, 0.35));
    cairo_fill(cr);
}

// (dx, dy) is the pointing direction; the tip lies s along it and the two base corners 0.9*s to
// either side of (x, y). For (1, 0) and s = 5 the tip is at x+5 and the corners at y ± 4.5.
void arrowHead(cairo_t* cr, double x, double y, double dx, double dy, double s) {
    double px = -dy, py = dx;
    cairo_move_to(cr, x + dx * s, y + dy * s);
    cairo_line_to(cr, x + px * s * 0.9, y + py * s * 0.9);
    cairo_line_to(cr, x - px * s * 0.9, y - py * s * 0.9);
    cairo_close_path(cr);
}

// Three diameters 60 degrees apart make six arms; only the path, width and cap are set, so the
// caller picks the colour and strokes.
void snowflake(cairo_t* cr, double x, double y, double r, double w) {
    for (int i = 0; i < 3; ++i) {
        double a = i * M_PI / 3;
        cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// A cube is a rounded square and a leaf a circle, both inset from the tile edge; the corner radius
// shrinks as the inset grows, inset 0.5 giving 4.25 and 3.2 giving 2.9.
void frameShape(cairo_t* cr, bool cube, double inset) {
    if (cube)
        roundRect(cr, inset, inset, S - 2 * inset, S - 2 * inset, std::max(1.0, 4.5 - inset * 0.5));
    else
        cairo_arc(cr, C, C, C - inset, 0, 2 * M_PI);
}

// Kinds 0 to 8 each draw one overlay; any other kind leaves the canvas untouched.
void drawBonus(Canvas& c, int kind, bool cube) {
    cairo_t* cr = c.cr;
    switch (kind) {
        case 0:
        case 1: {
            bool three = kind == 1;
            // Kind 1 gets the red badge with "x3", kind 0 the gold one with "x2".
            badge(cr, 21, 21, 7.2, three ? hex(0xffb0a0) : hex(0xfff6a0), three ? hex(0xd02010) : hex(0xf0a010));
            textPath(cr, SANS_COND_BOLD, 9.5, three ? "x3" : "x2", 21, 24.3, 0);
            outlineFill(cr, hex(0xffffff), hex(0x3a1000), 1.0);
            break;
        }
        case 2: {  // wildcard: rainbow rim and a star
            for (int i = 0; i < 36; ++i) {
                // Each of the 36 wedges is 1.1 steps wide so neighbours overlap and leave no
                // seams.
                double a0 = i * 2 * M_PI / 36, a1 = (i + 1.1) * 2 * M_PI / 36;
                double h = i / 36.0 * 6;
                int hi = (int)h;
                double f = h - hi;
                double r = 0, g = 0, b = 0;
                // Converts hue h in 0..6 to a colour by sextant; for i = 9, h = 1.5, hi = 1, f =
                // 0.5 gives (0.5, 1, 0), lifted below to (0.55, 1, 0.1).
                switch (hi % 6) {
                    case 0: r = 1; g = f; break;
                    case 1: r = 1 - f; g = 1; break;
                    case 2: g = 1; b = f; break;
                    case 3: g = 1 - f; b = 1; break;
                    case 4: r = f; b = 1; break;
                    default: r = 1; b = 1 - f; break;
                }
                cairo_save(cr);
                frameShape(cr, cube, 0.5);
                frameShape(cr, cube, 3.2);
                // Two nested outlines under the even-odd rule clip to a ring between insets 0.5
                // and 3.2; the wedge of radius S reaches past it.
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                cairo_clip(cr);
                cairo_move_to(cr, C, C);
                cairo_arc(cr, C, C, S, a0, a1);
                cairo_close_path(cr);
                cairo_set_source_rgb(cr, r * 0.9 + 0.1, g * 0.9 + 0.1, b * 0.9 + 0.1);
                cairo_fill(cr);
                cairo_restore(cr);
            }
            // four-point star at the top right
            cairo_move_to(cr, 22, 1.5);
            // Eight points alternate radius 6 and 2.2 at 45-degree steps from straight up around
            // (22, 7.5); the first equals the move_to point (22, 1.5).
            for (int i = 0; i < 8; ++i) {
                double a = -M_PI / 2 + i * M_PI / 4, r = i % 2 ? 2.2 : 6;
                cairo_line_to(cr, 22 + r * std::cos(a), 7.5 + r * std::sin(a));
            }
            cairo_close_path(cr);
            outlineFill(cr, hex(0xfffff0), hex(0x604000), 0.7);
            break;
        }
        case 3: {  // rotation: two arrows chasing round the rim
            for (int i = 0; i < 2; ++i) {
                // The two arcs start 0.35 after the top and the bottom and each spans π - 0.9; the
                // arc is added twice because each stroke consumes it, dark and wide under light
                // and narrow.
                double a0 = -M_PI / 2 + i * M_PI + 0.35, a1 = a0 + M_PI - 0.9;
                double r = C - 3;
                cairo_new_path(cr);
                cairo_arc(cr, C, C, r, a0, a1);
                strokeCol(cr, hex(0x103040), 4.2);
                cairo_arc(cr, C, C, r, a0, a1);
                strokeCol(cr, hex(0x8ff0ff), 2.2);
                double ex = C + r * std::cos(a1), ey = C + r * std::sin(a1);
                // (-sin a1, cos a1) is the tangent for increasing angle, so the head points along
                // the arc's direction of travel.
                arrowHead(cr, ex, ey, -std::sin(a1), std::cos(a1), 4.2);
                outlineFill(cr, hex(0x8ff0ff), hex(0x103040), 0.8);
            }
            break;
        }
        case 4: {  // freeze: frost over the leaf and a snowflake
            frameShape(cr, cube, 0.5);
            // Frost is fainter at the centre (alpha 0.25) than at the rim (0.7).
            fillRGrad(cr, C, C, C, hex(0xe8f8ff, 0.25), hex(0xc0e8ff, 0.7));
            // A fixed seed gives the same crack lines on every run and for both sets.
            Rng rng(77);
            for (int i = 0; i < 10; ++i) {
                double a = rng.range(0, 2 * M_PI), r = rng.range(7, 12);
                cairo_move_to(cr, C + r * std::cos(a), C + r * std::sin(a));
                cairo_line_to(cr, C + (r + 3) * std::cos(a + 0.2), C + (r + 3) * std::sin(a + 0.2));
            }
            strokeCol(cr, hex(0xffffff, 0.8), 0.8);
            // The snowflake is stroked twice, wide and dark then narrow and white, to give it a
            // border.
            snowflake(cr, 20.5, 8.5, 6, 3.2);
            setCol(cr, hex(0x104070));
            cairo_stroke(cr);
            snowflake(cr, 20.5, 8.5, 6, 1.6);
            setCol(cr, hex(0xffffff));
            cairo_stroke(cr);
            break;
        }
        case 5:
        case 6: {  // row or column blast: a bright band with outward arrows
            bool vert = kind == 6;
            cairo_save(cr);
            // The column overlay is the row overlay turned 90 degrees about the tile centre.
            if (vert) {
                cairo_translate(cr, C, C);
                cairo_rotate(cr, M_PI / 2);
                cairo_translate(cr, -C, -C);
            }
            cairo_rectangle(cr, 4, C - 2.2, S - 8, 4.4);
            setCol(cr, hex(0xfff0a0, 0.6));
            cairo_fill(cr);
            arrowHead(cr, 5.5, C, -1, 0, 5);
            outlineFill(cr, hex(0xffe040), hex(0x5a1a00), 0.8);
            arrowHead(cr, S - 5.5, C, 1, 0, 5);
            outlineFill(cr, hex(0xffe040), hex(0x5a1a00), 0.8);
            cairo_restore(cr);
            break;
        }
        case 7: {  // bomb
            cairo_arc(cr, 20, 21, 6.6, 0, 2 * M_PI);
            strokeCol(cr, hex(0x000000), 1.4, true);
            fillRGrad(cr, 18, 19, 7, hex(0x6a6a78), hex(0x101018));
            cairo_arc(cr, 18, 18.6, 2, 0, 2 * M_PI);
            setCol(cr, hex(0xffffff, 0.6));
            cairo_fill(cr);
            cairo_move_to(cr, 23.5, 15.5);
            cairo_curve_to(cr, 25, 13, 24, 11, 26, 9.5);
            strokeCol(cr, hex(0x8a6a3a), 1.4);
            // Six sparks radiate 3 px from the fuse tip at (26, 9.5).
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                cairo_move_to(cr, 26, 9.5);
                cairo_line_to(cr, 26 + 3 * std::cos(a), 9.5 + 3 * std::sin(a));
            }
            strokeCol(cr, hex(0xffd040), 1.1);
            cairo_arc(cr, 26, 9.5, 1.3, 0, 2 * M_PI);
            setCol(cr, hex(0xffffff));
            cairo_fill(cr);
            break;
        }
        case 8: {  // chain: two links across the corner
            for (int i = 0; i < 2; ++i) {
                cairo_save(cr);
                // The links are centred at (16, 22) and (22, 16), turned to -45 and +45 degrees
                // and squashed to ellipses; the restore comes before stroking so the line width is
                // not squashed.
                cairo_translate(cr, 16 + i * 6, 22 - i * 6);
                cairo_rotate(cr, -M_PI / 4 + i * M_PI / 2);
                cairo_scale(cr, 1.0, 0.6);
                cairo_arc(cr, 0, 0, 5, 0, 2 * M_PI);
                cairo_restore(cr);
                strokeCol(cr, hex(0x202020), 3.6, true);
                strokeCol(cr, hex(0xd8dce8), 2.0);
            }
            // A zigzag bolt in the top-left corner, outlined and filled like the star.
            cairo_move_to(cr, 7, 3);
            cairo_line_to(cr, 4, 9.5);
            cairo_line_to(cr, 7, 9.5);
            cairo_line_to(cr, 5, 15);
            cairo_line_to(cr, 11, 7.5);
            cairo_line_to(cr, 8, 7.5);
            cairo_line_to(cr, 10, 3);
            cairo_close_path(cr);
            outlineFill(cr, hex(0xfff060), hex(0x4a2a00), 0.7);
            break;
        }
    }
}

// Set 2 is drawn for cubes and any other set for leaves; each bonus is written as an image plus a
// mask named with a leading underscore, and a preview is composed over a real leaf.
void genBonusSet(int set) {
    bool cube = set == 2;
    std::string dir = "data/leaf/bonus" + std::to_string(set) + "/";
    // Nine tiles with 2 px gaps and margins.
    Canvas sheet(9 * (S + 2) + 2, S + 4);
    for (int k = 0; k < 9; ++k) {
        Canvas c(S, S);
        drawBonus(c, k, cube);
        outTga24(dir + std::to_string(k) + ".tga", c.s);
        outMask(dir + "_" + std::to_string(k) + ".tga", c.s);
        // Preview over a leaf of the matching family.
        Canvas leaf(S, S);
        // There are eight leaf kinds for nine bonuses, so bonus 8 is previewed over kind 0.
        drawLeafImage(leaf, cube ? 5 : 1, k % 8);
        Canvas m(S, S);
        leafMaskShape(m.cr, cube ? 5 : 1);
        // Only the alpha of the mask matters to cairo_mask_surface, so it is filled opaque black.
        setCol(m.cr, hex(0));
        cairo_fill(m.cr);
        cairo_set_source_surface(sheet.cr, leaf.s, 2 + k * (S + 2), 2);
        cairo_mask_surface(sheet.cr, m.s, 2 + k * (S + 2), 2);
        cairo_set_source_surface(sheet.cr, c.s, 2 + k * (S + 2), 2);
        cairo_paint(sheet.cr);
    }
    previewSheet("bonus" + std::to_string(set), sheet.s, 4);
}

}  // namespace

void genBonuses() {
    genBonusSet(1);
    genBonusSet(2);
}

namespace {

// Glow ring for hinted and heated leaves: 35 x 35, seven frames of one pulse.
void genRedding(bool cube) {
    // The pulse k = sin(π(i+0.7)/7.4) rises from about 0.29 at frame 0 to 1 at frame 3 and falls
    // back to about 0.30 at frame 6.
    Strip st(35, 35, 7);
    black(st.c);
    st.each([&](cairo_t* cr, int i, double) {
        double k = std::sin(M_PI * (i + 0.7) / 7.4);
        Canvas g(35, 35);
        if (cube)
            roundRect(g.cr, 3, 3, 29, 29, 5);
        else
            cairo_arc(g.cr, 17.5, 17.5, 14.2, 0, 2 * M_PI);
        strokeCol(g.cr, hex(0xff5020, 0.5 + 0.5 * k), 3.0 + 2.0 * k);
        // The wide ring is blurred before the thin one is drawn, so the inner line stays sharp on
        // top of the glow; the shape is rebuilt because the stroke consumed it.
        blur(g.s, 3);
        if (cube)
            roundRect(g.cr, 3, 3, 29, 29, 5);
        else
            cairo_arc(g.cr, 17.5, 17.5, 14.2, 0, 2 * M_PI);
        strokeCol(g.cr, hex(0xffc070, 0.35 + 0.5 * k), 1.2);
        cairo_set_source_surface(cr, g.s, 0, 0);
        cairo_paint(cr);
    });
    outTga24(cube ? "data/leaf/redding_kub.tga" : "data/leaf/redding.tga", st.c.s);
    previewSheet(cube ? "redding_kub" : "redding", st.c.s, 3);
}

// Flash: a bright diagonal sheen sweeping over the leaf, 27 x 27, eleven frames.
void genBlik(bool cube) {
    Strip st(27, 27, 11);
    black(st.c);
    st.each([&](cairo_t* cr, int i, double) {
        // The band runs across the diagonal and sweeps from the top-left corner
        // to the bottom-right one.
        double pos = -8 + i * 3.2;
        cairo_save(cr);
        if (cube)
            roundRect(cr, 0, 0, 27, 27, 4);
        else
            cairo_arc(cr, 13.5, 13.5, 13.2, 0, 2 * M_PI);
        cairo_clip(cr);
        // The last two frames drop to 40% peak so the sheen fades as it leaves.
        double fade = i < 9 ? 1.0 : 0.4;
        cairo_pattern_t* p = cairo_pattern_create_linear(pos - 5, pos - 5, pos + 5, pos + 5);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.9, 0.85 * fade);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The pattern is freed here because it was not passed through a helper that owns it.
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    });
    outTga24(cube ? "data/blik_kub.tga" : "data/blik.tga", st.c.s);
    previewSheet(cube ? "blik_kub" : "blik", st.c.s, 3);
}

void flameTongue(cairo_t* cr, double x, double base, double hgt, double wid, double lean) {
    cairo_move_to(cr, x - wid, base);
    cairo_curve_to(cr, x - wid, base - hgt * 0.5, x + lean - wid * 0.3, base - hgt * 0.7, x + lean, base - hgt);
    cairo_curve_to(cr, x + lean + wid * 0.3, base - hgt * 0.6, x + wid, base - hgt * 0.4, x + wid, base);
    cairo_close_path(cr);
}

// Fire leaf: flames licking round the leaf (alpha) and an additive glow, 4 frames.
void genFire(bool cube) {
    const int W = 35, H = 31;
    // This strip keeps its alpha and has no black fill, unlike the additive strips.
    Strip st(W, H, 4);
    st.each([&](cairo_t* cr, int i, double) {
        // The seed differs per frame and between leaf and cube, so frames vary yet every run draws
        // the same flames.
        Rng rng(300 + i * 17 + (cube ? 5 : 0));
        // Ring of tongues along the lower half and the sides.
        for (int layer = 0; layer < 2; ++layer) {
            for (int t = 0; t < 9; ++t) {
                double x = 3 + t * 3.6 + rng.range(-1, 1);
                // edge is 0 at the centre and 1 at the sides, so tongues grow taller outward; at x
                // = 17.5 a back tongue is 11 to 15 high with its base raised 1.5 to 28.5.
                double edge = std::fabs(x - W / 2.0) / (W / 2.0);
                double hgt = (layer ? 7 : 11) + edge * (layer ? 8 : 14) + rng.range(0, 4);
                double base = H - 1 - (1 - edge) * 1.5;
                flameTongue(cr, x, base, hgt, layer ? 1.8 : 2.6, rng.range(-1.5, 1.5));
                // Each tongue is filled as soon as its path is built, so the shorter, paler second
                // layer paints over the first.
                if (layer == 0)
                    fillVGrad(cr, base - hgt, base, hex(0xffd030, 0.9), hex(0xe03010, 0.95));
                else
                    fillVGrad(cr, base - hgt, base, hex(0xffffc0, 0.95), hex(0xffa020, 0.9));
            }
        }
        // Side flames up the edges of the leaf.
        for (int side = 0; side < 2; ++side)
            for (int t = 0; t < 3; ++t) {
                double x = side ? W - 3.5 : 3.5;
                // Side tongues climb the edges 7 px apart and lean inward.
                double base = H - 4 - t * 7 + rng.range(-1, 1);
                flameTongue(cr, x, base, 8 + rng.range(0, 3), 2.2, side ? -1.0 : 1.0);
                fillVGrad(cr, base - 10, base, hex(0xffe060, 0.9), hex(0xe04010, 0.9));
            }
    });
    outTga32(cube ? "data/leaf/faer_kub.tga" : "data/leaf/faer.tga", st.c.s);
    previewSheet(cube ? "faer_kub" : "faer", st.c.s, 3);

    Strip add(W, 32, 4);
    black(add.c);
    add.each([&](cairo_t* cr, int i, double) {
        Canvas g(W, 32);
        // Glow strength runs 0.75, 1.0, 0.75, 0.5 over the four frames.
        double k = 0.75 + 0.25 * std::sin(i * M_PI / 2);
        if (cube)
            roundRect(g.cr, 4, 3, W - 8, 27, 5);
        else
            cairo_arc(g.cr, W / 2.0, 17, 13, 0, 2 * M_PI);
        strokeCol(g.cr, hex(0xff6a10, 0.7 * k), 4);
        cairo_rectangle(g.cr, 4, 24, W - 8, 7);
        setCol(g.cr, hex(0xff8020, 0.6 * k));
        cairo_fill(g.cr);
        blur(g.s, 4);
        cairo_set_source_surface(cr, g.s, 0, 0);
        cairo_paint(cr);
    });
    outTga24(cube ? "data/leaf/add_faer_kub.tga" : "data/leaf/add_faer.tga", add.c.s);
    previewSheet(cube ? "add_faer_kub" : "add_faer", add.c.s, 3);
}

// Burnt leaf: a charred, curling husk with ember edges (alpha), and its embers (additive).
void genBurnt() {
    Strip st(S, S, 7);
    st.each([&](cairo_t* cr, int i, double t) {
        // Over the seven frames the husk shrinks from radius 10.5 to 7, drops 4 px and turns 0.6
        // radians about the centre.
        double r = 10.5 - t * 3.5;
        cairo_save(cr);
        cairo_translate(cr, C, C + t * 4);
        cairo_rotate(cr, t * 0.6);
        cairo_translate(cr, -C, -C);
        leafPath(cr, 1, C, C, r, 0.15 * std::sin(i * 1.7));
        cairo_restore(cr);
        Col body = mix(hex(0x3a2418), hex(0x141010), t);
        // The ember edge fades out with t while the body darkens and loses up to half its alpha.
        strokeCol(cr, hex(0xff7a20, 0.9 * (1 - t)), 1.6, true);
        fillRGrad(cr, C, C, r, withA(body, 1 - t * 0.5), withA(darken(body, 0.5), 1 - t * 0.5));
        Rng rng(900 + i);
        for (int k = 0; k < 5; ++k) {
            // Sparks are placed around the husk's moved centre, within 0.6 of its radius.
            cairo_arc(cr, C + rng.range(-r, r) * 0.6, C + t * 4 + rng.range(-r, r) * 0.6, 0.9, 0, 2 * M_PI);
            setCol(cr, hex(0xffb040, 1 - t));
            cairo_fill(cr);
        }
    });
    outTga32("data/leaf/sgoranie.tga", st.c.s);
    previewSheet("sgoranie", st.c.s, 3);

    Strip add(S, S, 7);
    black(add.c);
    add.each([&](cairo_t* cr, int i, double t) {
        Canvas g(S, S);
        Rng rng(500 + i);
        for (int k = 0; k < 9; ++k) {
            // Embers rise 8 px over the strip while fading to 20% of their start alpha.
            double x = rng.range(5, S - 5), y = rng.range(6, S - 3) - t * 8;
            cairo_arc(g.cr, x, y, rng.range(1.2, 2.4), 0, 2 * M_PI);
            setCol(g.cr, hex(0xff7018, 0.9 * (1 - t * 0.8)));
            cairo_fill(g.cr);
        }
        blur(g.s, 2);
        cairo_set_source_surface(cr, g.s, 0, 0);
        cairo_paint(cr);
    });
    outTga24("data/leaf/add_sgoranie.tga", add.c.s);
    previewSheet("add_sgoranie", add.c.s, 3);
}

// Explosion debris: for each kind three pieces (a whole small leaf, a torn half,
// a crumb) tumbling through nine frames of 13 x 13.
void genDebris() {
    const int D = 13;
    // One column per kind and piece (8 × 3 = 24), each D+1 wide, and the nine frames stacked down.
    Canvas sheet(24 * (D + 1), 9 * (D + 1));
    for (int kind = 0; kind < 8; ++kind)
        for (int v = 0; v < 3; ++v) {
            Strip st(D, D, 9);
            Col k = kindColour(kind);
            st.each([&](cairo_t* cr, int i, double t) {
                // The half piece spins the other way; speeds are 0.75, 1.0 and 1.25 turns per
                // strip for pieces 0, 1 and 2.
                double turn = (v == 1 ? -1 : 1) * t * 2 * M_PI * (0.75 + 0.25 * v);
                double sx = std::cos(t * M_PI * 2 * (v + 1));  // flutter: the piece turns edge-on
                cairo_save(cr);
                cairo_translate(cr, D / 2.0, D / 2.0);
                cairo_rotate(cr, turn);
                // The horizontal squash follows |sx|, from 1 down to 0.35, and a negative sx below
                // shows the darker back face.
                cairo_scale(cr, 0.35 + 0.65 * std::fabs(sx), 1.0);
                double r = v == 0 ? 5.2 : v == 1 ? 4.8 : 3.0;
                if (v == 1) {
                    // Clipping to x < 0 in the rotated frame keeps one half of the leaf.
                    cairo_rectangle(cr, -D, -D, D, 2 * D);
                    cairo_clip(cr);
                }
                // The crumb always uses leaf shape 1, whatever the kind.
                leafPath(cr, v == 2 ? 1 : kind, 0, 0, r, 0);
                cairo_restore(cr);
                strokeCol(cr, darken(k, 0.6), 1.1, true);
                setCol(cr, sx > 0 ? k : darken(k, 0.2));
                cairo_fill(cr);
                (void)i;
            });
            outTga32("data/expl/" + std::to_string(kind) + "/" + std::to_string(v) + ".tga", st.c.s);
            cairo_set_source_surface(sheet.cr, st.c.s, (kind * 3 + v) * (D + 1), 0);
            cairo_paint(sheet.cr);
        }
    previewSheet("debris", sheet.s, 3);
}

// The sparkle star: 25 x 25, six frames, additive.
void genStar() {
    Strip st(25, 25, 6);
    black(st.c);
    st.each([&](cairo_t* cr, int i, double t) {
        Canvas g(25, 25);
        // The star shrinks from full size to 0.45 over the six frames while turning π/12 per
        // frame.
        double k = 1 - t * 0.55;
        cairo_arc(g.cr, 12.5, 12.5, 7 * k, 0, 2 * M_PI);
        setCol(g.cr, hex(0xffc040, 0.7));
        cairo_fill(g.cr);
        blur(g.s, 4);
        cairo_t* c = g.cr;
        cairo_translate(c, 12.5, 12.5);
        cairo_rotate(c, i * M_PI / 12);
        // Eight thin kite rays with a 2 px base alternate between long (11.5k) and short (6k).
        for (int a = 0; a < 8; ++a) {
            double ang = a * M_PI / 4, len = (a % 2 ? 6 : 11.5) * k;
            cairo_move_to(c, 0, 0);
            cairo_line_to(c, std::cos(ang - 0.12) * 2, std::sin(ang - 0.12) * 2);
            cairo_line_to(c, std::cos(ang) * len, std::sin(ang) * len);
            cairo_line_to(c, std::cos(ang + 0.12) * 2, std::sin(ang + 0.12) * 2);
            cairo_close_path(c);
        }
        setCol(c, hex(0xfff6c0, 0.95));
        cairo_fill(c);
        cairo_arc(c, 0, 0, 2.4 * k, 0, 2 * M_PI);
        setCol(c, hex(0xffffff));
        cairo_fill(c);
        cairo_set_source_surface(cr, g.s, 0, 0);
        cairo_paint(cr);
    });
    outTga24("data/star1.tga", st.c.s);
    previewSheet("star1", st.c.s, 3);
}

// Warning flare at the level bar: 18 x 40, additive.
void genFlare() {
    Canvas c(18, 40);
    black(c);
    Canvas g(18, 40);
    cairo_save(g.cr);
    cairo_translate(g.cr, 9, 20);
    // The scale turns the radius-15 circle into an ellipse 6.75 wide and 15 tall; the restore
    // before filling leaves the solid fill unaffected.
    cairo_scale(g.cr, 0.45, 1.0);
    cairo_arc(g.cr, 0, 0, 15, 0, 2 * M_PI);
    cairo_restore(g.cr);
    setCol(g.cr, hex(0xff3010, 0.85));
    cairo_fill(g.cr);
    cairo_rectangle(g.cr, 3, 18, 12, 4);
    setCol(g.cr, hex(0xffd080));
    cairo_fill(g.cr);
    blur(g.s, 5);
    cairo_set_source_surface(c.cr, g.s, 0, 0);
    cairo_paint(c.cr);
    outTga24("data/flare.tga", c.s);
    previewSheet("flare", c.s, 4);
}

// Cursor corners, 10 x 12, and the block-turn centre, 8 x 10.
void genCursor() {
    Canvas sheet(60, 16);
    for (int k = 0; k < 4; ++k) {
        Canvas c(10, 12);
        cairo_t* cr = c.cr;
        // Corner 0 is top-left, 1 top-right, 2 bottom-right and 3 bottom-left, made by mirroring
        // one L-shaped path.
        bool right = k == 1 || k == 2, bottom = k == 2 || k == 3;
        cairo_save(cr);
        if (right) {
            cairo_translate(cr, 10, 0);
            cairo_scale(cr, -1, 1);
        }
        if (bottom) {
            cairo_translate(cr, 0, 12);
            cairo_scale(cr, 1, -1);
        }
        cairo_move_to(cr, 2, 11);
        cairo_line_to(cr, 2, 3.5);
        cairo_curve_to(cr, 2, 2.6, 2.6, 2, 3.5, 2);
        cairo_line_to(cr, 9, 2);
        // Restoring keeps the mirrored path but strokes it with the normal matrix.
        cairo_restore(cr);
        strokeCol(cr, hex(0x2a1600), 3.6, true);
        strokeCol(cr, hex(0xfff070), 1.8);
        outTga32("data/sel/1_" + std::to_string(k + 1) + ".tga", c.s);
        cairo_set_source_surface(sheet.cr, c.s, k * 12, 0);
        cairo_paint(sheet.cr);
    }
    Canvas c(8, 10);
    // The arc sweeps 1.5π from just above the right side; the head sits at its start and points
    // down.
    cairo_arc(c.cr, 4, 5, 2.6, -M_PI * 0.1, M_PI * 1.4);
    strokeCol(c.cr, hex(0x2a1600), 2.6, true);
    strokeCol(c.cr, hex(0xfff070), 1.2);
    arrowHead(c.cr, 4 + 2.6 * std::cos(-M_PI * 0.1), 5 + 2.6 * std::sin(-M_PI * 0.1), 0, 1, 2.2);
    outlineFill(c.cr, hex(0xfff070), hex(0x2a1600), 0.5);
    outTga32("data/sel/2_c.tga", c.s);
    // Corners sit at x 0, 12, 24 and 36 on the preview sheet and the centre piece at 50.
    cairo_set_source_surface(sheet.cr, c.s, 50, 0);
    cairo_paint(sheet.cr);
    previewSheet("cursor", sheet.s, 6);
}

}  // namespace

void genEffects() {
    // Each effect is made in its leaf and cube versions where it has both.
    genRedding(false);
    genRedding(true);
    genBlik(false);
    genBlik(true);
    genFire(false);
    genFire(true);
    genBurnt();
    genDebris();
    genStar();
    genFlare();
    genCursor();
}
