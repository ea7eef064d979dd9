// The desktop icon: four leaves of the default set on a rounded board tile,
// drawn at the size asked for (vector shapes, so every size stays sharp).
#include "art.h"
#include "leafart.h"

#include <cmath>
#include <cstdio>

bool genIcon(int size, const std::string& file) {
    Canvas c(size, size);
    cairo_t* cr = c.cr;
    double n = size;
    roundRect(cr, n * 0.03, n * 0.03, n * 0.94, n * 0.94, n * 0.18);
    fillVGrad(cr, 0, n, hex(0x5fae4e), hex(0x245c2a), true);
    cairo_set_line_width(cr, std::max(1.0, n / 48));
    setCol(cr, hex(0x17361a));
    cairo_stroke(cr);
    // Kinds picked for distinct shapes and colours.
    const int kinds[4] = {0, 2, 5, 3};
    double cell = n * 0.44, gap = n * 0.04, start = (n - 2 * cell - gap) / 2;
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, start + (i % 2) * (cell + gap), start + (i / 2) * (cell + gap));
        cairo_scale(cr, cell / LEAF_SIZE, cell / LEAF_SIZE);
        drawLeafImage(c, 3, kinds[i]);
        cairo_restore(cr);
    }
    cairo_surface_flush(c.s);
    if (cairo_surface_write_to_png(c.s, file.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}
