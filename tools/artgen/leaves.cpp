// Leaf sets 1-4 (leaves on plates of four styles) and cube sets 5-8. All kinds of
// a set share one alpha mask ("_leaf.tga"), so the plate or cube is the common
// silhouette and the leaf emblem on it carries the kind's own shape.
#include "art.h"
#include "leafart.h"
#include "shapes.h"

#include <cmath>
#include <string>

namespace {

// S is the leaf image side (29) and C its centre (14.5); every shape in this file is laid out in
// that 29-pixel space, and genIcon draws the same shapes at other sizes by scaling the context by
// cell / LEAF_SIZE.
const int S = LEAF_SIZE;
const double C = S / 2.0;

// Slight turn per kind so the emblems do not all stand upright.
const double kTurn[8] = {0.0, -0.35, 0.0, 0.0, 0.0, 0.18, -0.5, 0.3};

// Appends the plate silhouette to the current path without filling it: styles 0 and 2 give a
// circle inset 0.6 from the edge, 1 a tile with corner radius 6, 3 an octagon, and any other value
// the cube square with radius 4.5.
void plateShape(cairo_t* cr, int style) {
    switch (style) {
        case 0:  // round bubble
        case 2:  // night disc
            cairo_arc(cr, C, C, C - 0.6, 0, 2 * M_PI);
            break;
        case 1:  // parchment tile
            roundRect(cr, 1, 1, S - 2, S - 2, 6);
            break;
        case 3: {  // octagonal stone
            // Octagon with half-width r = 14.0 and half-side k = 0.41 * r ≈ 5.74; since tan(22.5°)
            // ≈ 0.414, the eight sides come out nearly equal, traced clockwise from the left end
            // of the top edge.
            double r = C - 0.5, k = r * 0.41;
            cairo_move_to(cr, C - k, C - r);
            cairo_line_to(cr, C + k, C - r);
            cairo_line_to(cr, C + r, C - k);
            cairo_line_to(cr, C + r, C + k);
            cairo_line_to(cr, C + k, C + r);
            cairo_line_to(cr, C - k, C + r);
            cairo_line_to(cr, C - r, C + k);
            cairo_line_to(cr, C - r, C - k);
            cairo_close_path(cr);
            break;
        }
        default:  // cubes
            roundRect(cr, 0.5, 0.5, S - 1, S - 1, 4.5);
            break;
    }
}

// A soft shadow of the kind's emblem under it.
void emblemShadow(Canvas& c, int kind, double r, double dx, double dy, Col col, int rad) {
    // Fills the emblem in black on a scratch canvas of the leaf size, then passes that surface to
    // shadowOf, which lays it on c at offset dx, dy with colour col and radius rad.
    Canvas t(S, S);
    leafPath(t.cr, kind, C, C, r, kTurn[kind]);
    setCol(t.cr, hex(0));
    cairo_fill(t.cr);
    shadowOf(c, t.s, dx, dy, rad, col);
}

// The outline is stroked at twice outlineW before the fill, so the fill hides the inner half and
// only outlineW shows outside the edge. strokeCol's last argument keeps the path so the gradient
// fill covers the same shape.
void glossyLeaf(Canvas& c, int kind, double r, Col base, Col outline, double outlineW) {
    cairo_t* cr = c.cr;
    leafPath(cr, kind, C, C, r, kTurn[kind]);
    strokeCol(cr, outline, outlineW * 2, true);
    // The gradient runs diagonally across the emblem's bounding square, from 12% lighter at the
    // top-left to 30% darker at the bottom-right.
    cairo_pattern_t* p = cairo_pattern_create_linear(C - r, C - r, C + r, C + r);
    Col a = lighten(base, 0.12), b = darken(base, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // The preserved leaf path becomes the clip, so the veins and sheen cannot spill past the leaf
    // edge. The restore lifts the clip before the stem, which is drawn unclipped in the outline
    // colour.
    cairo_save(cr);
    cairo_clip(cr);
    setCol(cr, withA(darken(base, 0.45), 0.8));
    leafVeins(cr, kind, C, C, r, kTurn[kind], 0.8);
    // Sheen on the upper left.
    cairo_arc(cr, C - r * 0.55, C - r * 0.6, r * 0.55, 0, 2 * M_PI);
    setCol(cr, hex(0xffffff, 0.14));
    cairo_fill(cr);
    cairo_restore(cr);
    setCol(cr, outline);
    leafStem(cr, kind, C, C, r, kTurn[kind], 1.6);
}

// Draws one kind of one set onto c. Sets 1-4 build a plate and then a leaf emblem of half-size er,
// with the kind colour k blended into both. Any other set value takes the cube branch with style
// set - 5. Each case starts by appending to the path, so c must have no pending path.
void drawSet(Canvas& c, int set, int kind) {
    cairo_t* cr = c.cr;
    Col k = kindColour(kind);
    const double er = 10.0;  // emblem half-size
    switch (set) {
        case 1: {  // glossy leaves in pale bubbles
            plateShape(cr, 0);
            fillRGrad(cr, C - 4, C - 5, C + 4, mix(hex(0xfffcf0), k, 0.3), mix(hex(0xe8e0c8), k, 0.6), true);
            strokeCol(cr, darken(k, 0.45), 1.2);
            emblemShadow(c, kind, er * 1.06, 0.6, 1.3, hex(0x000000, 0.45), 2);
            glossyLeaf(c, kind, er * 1.06, k, darken(k, 0.65), 0.6);
            // A circle of radius 10 centred at (12.5, -2.5), clipped to the bubble, reaches down
            // to y = 7.5, so only its lower cap shows as a bright band across the top.
            cairo_save(cr);
            cairo_arc(cr, C, C, C - 0.6, 0, 2 * M_PI);
            cairo_clip(cr);
            cairo_arc(cr, C - 2, C - 17, 10, 0, 2 * M_PI);
            setCol(cr, hex(0xffffff, 0.35));
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        case 2: {  // storybook leaves on parchment tiles
            plateShape(cr, 1);
            fillVGrad(cr, 0, S, mix(hex(0xfbf1d6), k, 0.45), mix(hex(0xe2cc9c), k, 0.7), true);
            strokeCol(cr, hex(0x8a6a3a), 1.2);
            // A second tile, inset 3 pixels with radius 4, is stroked thinly as an inner border
            // line.
            roundRect(cr, 3, 3, S - 6, S - 6, 4);
            strokeCol(cr, hex(0xc8aa70, 0.6), 0.7);
            emblemShadow(c, kind, er, 1, 1.2, hex(0x5a3a10, 0.45), 1);
            leafPath(cr, kind, C, C, er, kTurn[kind]);
            strokeCol(cr, hex(0x3a2410), 1.4, true);
            setCol(cr, k);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            setCol(cr, withA(lighten(k, 0.55), 0.9));
            leafVeins(cr, kind, C, C, er, kTurn[kind], 0.8);
            cairo_restore(cr);
            setCol(cr, hex(0x3a2410));
            leafStem(cr, kind, C, C, er, kTurn[kind], 1.5);
            break;
        }
        case 3: {  // glowing leaves on night discs
            plateShape(cr, 2);
            fillRGrad(cr, C, C - 3, C + 3, mix(hex(0x24305a), k, 0.7), mix(hex(0x070a18), k, 0.45), true);
            strokeCol(cr, mix(hex(0x7080c0), k, 0.4), 1.0);
            // With zero offset and a colour lightened from the kind, the shadow pass becomes a
            // halo of the kind's own colour around the emblem.
            emblemShadow(c, kind, er, 0, 0, withA(lighten(k, 0.2), 0.95), 3);
            leafPath(cr, kind, C, C, er * 0.95, kTurn[kind]);
            fillRGrad(cr, C - 2, C - 3, er * 1.2, lighten(k, 0.7), k, true);
            strokeCol(cr, lighten(k, 0.85), 0.8);
            setCol(cr, withA(darken(k, 0.3), 0.7));
            cairo_save(cr);
            // The leaf path is rebuilt here because the stroke just above does not preserve it;
            // the clip needs the shape again for the veins.
            leafPath(cr, kind, C, C, er * 0.95, kTurn[kind]);
            cairo_clip(cr);
            leafVeins(cr, kind, C, C, er * 0.95, kTurn[kind], 0.7);
            cairo_restore(cr);
            setCol(cr, lighten(k, 0.6));
            leafStem(cr, kind, C, C, er * 0.95, kTurn[kind], 1.3);
            break;
        }
        case 4: {  // enamel inlays in carved stone
            plateShape(cr, 3);
            fillVGrad(cr, 0, S, hex(0xe8c870), hex(0x8a6420), true);
            strokeCol(cr, hex(0x4a3008), 1.2);
            // Appends the full octagon and then a copy shrunk to 82% about the centre. The
            // transform is restored before the fill, but the shrunk points stay in the path
            // because cairo converts path points when they are added.
            plateShape(cr, 3);
            cairo_save(cr);
            cairo_translate(cr, C, C);
            cairo_scale(cr, 0.82, 0.82);
            cairo_translate(cr, -C, -C);
            plateShape(cr, 3);
            cairo_restore(cr);
            fillVGrad(cr, 0, S, darken(k, 0.55), darken(k, 0.25));
            leafPath(cr, kind, C, C, er, kTurn[kind]);
            // Two strokes on the kept path, first a wide pale one and then a narrow dark one on
            // top, give the inlay a two-tone rim.
            strokeCol(cr, hex(0xf0c860), 1.9, true);
            strokeCol(cr, hex(0x7a5a10), 0.7, true);
            fillVGrad(cr, C - er, C + er, lighten(k, 0.25), darken(k, 0.2), true);
            // Clears the leaf path kept by the fill so the stem starts from an empty path.
            cairo_new_path(cr);
            setCol(cr, hex(0x7a5a10));
            leafStem(cr, kind, C, C, er, kTurn[kind], 1.4);
            cairo_save(cr);
            leafPath(cr, kind, C, C, er, kTurn[kind]);
            cairo_clip(cr);
            // A gloss circle of radius 7 centred at (10.5, 8.5), clipped to the leaf, lights its
            // upper left.
            cairo_arc(cr, C - 4, C - 6, 7, 0, 2 * M_PI);
            setCol(cr, hex(0xffffff, 0.3));
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        default: {  // cubes
            // Sets 5-8 map to styles 0-3. Style 1 greys the face by 20% and style 3 replaces the
            // darkened rim with a wood-brown mix.
            int style = set - 5;
            Col face = k, rim;
            if (style == 1) face = mix(k, hex(0x8a8a80), 0.2);           // stone
            if (style == 2) face = k;                                      // ice
            rim = darken(face, 0.5);
            if (style == 3) rim = mix(hex(0x5a3414), k, 0.3);               // wooden frame
            // The whole cube is filled with the rim colour first; the bevel and the face are then
            // laid over it, each further inset.
            plateShape(cr, 5);
            setCol(cr, rim);
            cairo_fill(cr);
            // Bevel: light top-left, dark bottom-right.
            roundRect(cr, 1.5, 1.5, S - 3, S - 3, 4);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, S, S);
            Col hi = style == 3 ? mix(hex(0xc89050), k, 0.35) : lighten(face, 0.55);
            Col lo = style == 3 ? mix(hex(0x4a2a0c), k, 0.35) : darken(face, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // For S = 29, the face is 21 x 21 with an inset of 4, or 19 x 19 with the wooden
            // frame's inset of 5.
            double in = style == 3 ? 5 : 4;
            roundRect(cr, in, in, S - 2 * in, S - 2 * in, 2.5);
            if (style == 2)
                fillRGrad(cr, C - 3, C - 3, C, lighten(face, 0.4), face, true);
            else
                fillVGrad(cr, in, S - in, lighten(face, 0.18), darken(face, 0.12), true);
            // Drops the face path kept by the fill so the emblem path starts fresh.
            cairo_new_path(cr);
            // The cube emblem half-size of 7.6, smaller than the plates' 10, keeps it inside the
            // face.
            double r2 = 7.6;
            if (style == 1) {
                // Carved: dark groove with a light lower edge.
                emblemShadow(c, kind, r2, 0.8, 0.8, withA(lighten(face, 0.6), 0.9), 1);
                leafPath(cr, kind, C, C, r2, kTurn[kind]);
                setCol(cr, darken(face, 0.5));
                cairo_fill(cr);
            } else {
                emblemShadow(c, kind, r2, 0.7, 1.0, hex(0x000000, 0.5), 1);
                leafPath(cr, kind, C, C, r2, kTurn[kind]);
                // Emblem fill: the wooden frame uses the kind colour lightened 30%, ice uses pure
                // white, and the others use the face lightened 78%.
                Col e = style == 3 ? lighten(k, 0.3) : lighten(face, 0.78);
                if (style == 2) e = hex(0xffffff);
                strokeCol(cr, style == 3 ? hex(0x2a1404) : darken(face, 0.55), 1.2, true);
                setCol(cr, e);
                cairo_fill(cr);
            }
            if (style == 0 || style == 2) {
                // Candy gloss across the upper half.
                cairo_save(cr);
                // The gloss is clipped to the bevel square and covers from the top down to a curve
                // running from y = 8.7 at the right edge to y ≈ 16 at the left.
                roundRect(cr, 1.5, 1.5, S - 3, S - 3, 4);
                cairo_clip(cr);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, S, 0);
                cairo_line_to(cr, S, S * 0.3);
                cairo_curve_to(cr, S * 0.6, S * 0.5, S * 0.3, S * 0.45, 0, S * 0.55);
                cairo_close_path(cr);
                setCol(cr, hex(0xffffff, style == 2 ? 0.35 : 0.28));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            break;
        }
    }
}

}  // namespace

Col kindColour(int kind) {
    // Hues apart for everyone, and brightness steps apart for players who see
    // no colour: purple, blue, red, green, orange, pink, yellow, white.
    static const uint32_t c[8] = {0xf04030, 0xf8961c, 0xf8d820, 0x50b82a,
                                  0x2468d8, 0x6a2aa8, 0xff98cc, 0xeef6fa};
    // kind & 7 wraps any index into 0-7, for example 9 gives 1.
    return hex(c[kind & 7]);
}

void drawLeafImage(Canvas& c, int set, int kind) { drawSet(c, set, kind); }

// Uses the same set-to-style mapping as drawSet, so the mask matches the plate. Sets above 4 give
// the cube, and any set below 1 falls to style 3.
void leafMaskShape(cairo_t* cr, int set) {
    if (set <= 4)
        plateShape(cr, set == 1 ? 0 : set == 2 ? 1 : set == 3 ? 2 : 3);
    else
        plateShape(cr, 5);
}

void genLeaves() {
    // The preview sheet holds 8 sets by 8 kinds of 29-pixel cells on a 31-pixel pitch with a
    // 2-pixel margin: 8 * 29 + 16 = 248, and the last cell ends at 2 + 7 * 31 + 29 = 248.
    Canvas sheet(S * 8 + 16, S * 8 + 16);
    Canvas grey(S * 8 + 16, S * 8 + 16);
    for (int set = 1; set <= 8; ++set) {
        std::string dir = "data/leaf/leaf" + std::to_string(set) + "/";
        for (int kind = 0; kind < 8; ++kind) {
            Canvas c(S, S);
            drawSet(c, set, kind);
            // The per-kind file is 24-bit with no alpha; its transparency comes from the set's
            // shared _leaf.tga.
            outTga24(dir + std::to_string(kind) + ".tga", c.s);
            // The preview shows the leaf as the game will: cut by the shared mask.
            Canvas m(S, S);
            // cairo_mask_surface uses only the mask's alpha, so the black fill just marks the
            // silhouette.
            leafMaskShape(m.cr, set);
            setCol(m.cr, hex(0));
            cairo_fill(m.cr);
            cairo_set_source_surface(sheet.cr, c.s, 2 + kind * (S + 2), 2 + (set - 1) * (S + 2));
            cairo_mask_surface(sheet.cr, m.s, 2 + kind * (S + 2), 2 + (set - 1) * (S + 2));
        }
        Canvas m(S, S);
        leafMaskShape(m.cr, set);
        setCol(m.cr, hex(0xffffff));
        cairo_fill(m.cr);
        outMask(dir + "_leaf.tga", m.s);
    }
    previewSheet("leaves", sheet.s, 3);
    // Greyscale check: every kind of a set must stay distinct without colour.
    cairo_surface_flush(sheet.s);
    cairo_set_source_surface(grey.cr, sheet.s, 0, 0);
    cairo_paint(grey.cr);
    cairo_surface_flush(grey.s);
    uint8_t* d = cairo_image_surface_get_data(grey.s);
    for (int i = 0; i < grey.w * grey.h; ++i) {
        uint8_t* p = d + i * 4;
        // Cairo's ARGB32 is a native-endian word, so on a little-endian machine the bytes are B,
        // G, R, A. The weights 29 + 150 + 77 sum to 256, and >> 8 divides by 256: white gives (255
        // * 256) >> 8 = 255. Clamping to alpha keeps the premultiplied value valid.
        int l = (p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8;
        p[0] = p[1] = p[2] = (uint8_t)std::min(l, (int)p[3]);
    }
    // Cairo must be told about direct pixel writes before the surface is read again.
    cairo_surface_mark_dirty(grey.s);
    previewSheet("leaves_grey", grey.s, 3);
}
