// Small leaves that drift over the menus and the board: six types, each eight
// frames of a fluttering turn, and data/minileaf/minileaf.ini describing them.
#include "art.h"
#include "shapes.h"

#include <cmath>
#include <string>

void genMiniLeaves() {
    // Each type is a strip D pixels wide and D * F tall, holding F = 8 frames of 12 x 12 stacked
    // vertically.
    const int D = 12, F = 8;
    const int shapes[6] = {0, 1, 3, 5, 2, 0};
    const uint32_t cols[6] = {0xe8502a, 0xf09a22, 0x8acb3a, 0xd8607a, 0xf2cc2a, 0xb8782c};
    std::string ini = "; Falling mini leaves: image types and their flutter animation.\n"
                      "[main]\nnumb=6\nspeedofleaf=3\nerasefstop=60\n\n";
    Canvas sheet(6 * (D + 2), F * (D + 2));
    for (int k = 0; k < 6; ++k) {
        Canvas st(D, D * F);
        Col c = hex(cols[k]);
        for (int f = 0; f < F; ++f) {
            double t = (double)f / F;
            cairo_t* cr = st.cr;
            cairo_save(cr);
            cairo_translate(cr, D / 2.0, f * D + D / 2.0);
            // The rotation swings ±0.6 rad over one cycle, plus k radians per type. The x-scale
            // running from 0.3 to 1 with |cos| fakes the leaf turning over, and the back side
            // (flip ≤ 0) is darkened.
            cairo_rotate(cr, 0.6 * std::sin(t * 2 * M_PI) + k);
            double flip = std::cos(t * 2 * M_PI);
            cairo_scale(cr, 0.3 + 0.7 * std::fabs(flip), 1.0);
            leafPath(cr, shapes[k], 0, 0, 4.8, 0);
            // The path is built under the transform and the transform is restored before stroking,
            // so the 1.1 line width is measured in unscaled pixels.
            cairo_restore(cr);
            strokeCol(cr, darken(c, 0.6), 1.1, true);
            setCol(cr, flip > 0 ? c : darken(c, 0.25));
            cairo_fill(cr);
        }
        std::string path = "data/minileaf/m" + std::to_string(k) + ".tga";
        outTga32(path, st.s);
        // Types flutter at different rates: time is 24 for type 0, rising by 4 per type to 44 for
        // type 5.
        ini += "[" + std::to_string(k) + "]\npath=" + path + "\ntime=" + std::to_string(24 + 4 * k) +
               "\nlength=" + std::to_string(F) + "\n\n";
        cairo_set_source_surface(sheet.cr, st.s, k * (D + 2), 0);
        cairo_paint(sheet.cr);
    }
    outText("data/minileaf/minileaf.ini", ini);
    previewSheet("minileaf", sheet.s, 4);
}
