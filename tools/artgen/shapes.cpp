/*
 * Builds the eight leaf outlines, their vein strokes and their stems as cairo paths in a unit
 * frame about the origin, y pointing down. Each public function calls begin, which saves cairo
 * state and maps that frame onto the caller's centre, half-size and turn, then picks a shape by
 * kind & 7. cairo fixes path coordinates as they are added, so restoring the state afterwards
 * keeps the shape in place. leafPath leaves the path for the caller to fill; leafVeins and
 * leafStem stroke their own.
 */
#include "shapes.h"

#include <cmath>
#include <vector>

namespace {

struct P {
    double x, y;
};

// Scales first, then rotates, then moves: with r = 10, turn 0 and centre (50, 50) the unit point
// (0, -1) lands at (50, 40). Each call pushes cairo state that end or cairo_restore must pop.
void begin(cairo_t* cr, double cx, double cy, double r, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, r, r);
}

void end(cairo_t* cr) { cairo_restore(cr); }

// Smooth closed curve through points (Catmull-Rom turned into Beziers).
void smooth(cairo_t* cr, const std::vector<P>& p, double tension = 1.0) {
    // Needs at least one point. Segment i runs from p[i] to p[i+1], wrapping so the last returns
    // to p[0], with controls p1 + (p2 - p0)·k and p2 - (p3 - p1)·k; tension 1 gives k = 1/6, the
    // Catmull-Rom tangents.
    size_t n = p.size();
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        P p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        double k = tension / 6;
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void poly(cairo_t* cr, const std::vector<P>& p) {
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

std::vector<P> mirrored(const std::vector<P>& right) {
    // right: points from the top tip down the right side to the bottom centre.
    std::vector<P> all = right;
    // Walks the interior points back up, skipping the first and last, which lie on the axis: the
    // 11 maple points give indices 9 down to 1 mirrored, 20 points in all.
    for (size_t i = right.size() - 1; i-- > 1;) all.push_back({-right[i].x, right[i].y});
    return all;
}

void maple(cairo_t* cr) {
    std::vector<P> r = {{0, -1.0},    {0.17, -0.62}, {0.42, -0.78}, {0.36, -0.36}, {0.96, -0.5},
                        {0.78, -0.16}, {0.98, 0.06},  {0.5, 0.18},   {0.6, 0.46},   {0.16, 0.34},
                        {0.0, 0.62}};
    poly(cr, mirrored(r));
}

void oak(cairo_t* cr) {
    std::vector<P> p;
    const int n = 72;
    for (int i = 0; i < n; ++i) {
        double t = 2 * M_PI * i / n;
        // lobes runs from 0.8 to 1.14 with seven bumps around the loop; at t = 0 it is 1.14, so
        // the first point is (0.627, 0).
        double lobes = 1 + 0.34 * std::pow(std::fabs(std::cos(3.5 * t)), 0.6) - 0.2;
        double taper = 1 - 0.25 * std::sin(t);  // narrower at the stem end (bottom)
        p.push_back({0.55 * std::cos(t) * lobes * taper, -0.95 * std::sin(t) * (0.92 + 0.08 * lobes)});
    }
    smooth(cr, p);
}

void ginkgo(cairo_t* cr) {
    // A fan spreading up from the stem point, with a notch in the middle of its rim.
    const double bx = 0, by = 0.6;
    cairo_move_to(cr, bx, by);
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        // Angles sweep 0.95 rad either side of straight up, 41 points as seen from the stem point.
        double a = -M_PI / 2 - 0.95 + 1.9 * i / n;
        double u = (double)i / n;
        double rr = 1.3 + 0.06 * std::sin(u * M_PI * 7);
        // Inside u = 0.5 ± 0.08 the radius dips linearly; at i = 20 (u = 0.5) the ripple gives
        // 1.24, less 0.42 makes 0.82, so the notch sits at y = 0.6 - 0.82·1.02 ≈ -0.24.
        if (std::fabs(u - 0.5) < 0.08) rr -= 0.42 * (1 - std::fabs(u - 0.5) / 0.08);
        cairo_line_to(cr, bx + rr * std::cos(a), by + rr * std::sin(a) * 1.02);
    }
    cairo_close_path(cr);
}

void willow(cairo_t* cr) {
    // Long pointed blade along the diagonal.
    cairo_move_to(cr, -0.62, 0.9);
    cairo_curve_to(cr, -0.75, 0.05, 0.05, -0.7, 0.92, -0.92);
    cairo_curve_to(cr, 0.75, -0.05, -0.05, 0.75, -0.62, 0.9);
    cairo_close_path(cr);
}

void clover(cairo_t* cr) {
    // Leaflets point at -90, 30 and 150 degrees, their centres 0.43 out and lifted by 0.05.
    for (int i = 0; i < 3; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / 3;
        double cx = 0.43 * std::cos(a), cy = 0.43 * std::sin(a) - 0.05;
        // Each leaflet a small heart pointing to the centre.
        cairo_save(cr);
        // Saving and restoring per leaflet keeps the translations and turns from adding up across
        // the three.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, a + M_PI / 2);
        cairo_move_to(cr, 0, 0.42);
        cairo_curve_to(cr, -0.62, -0.02, -0.42, -0.56, 0, -0.3);
        cairo_curve_to(cr, 0.42, -0.56, 0.62, -0.02, 0, 0.42);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
}

void heart(cairo_t* cr) {
    cairo_move_to(cr, 0, 0.98);
    cairo_curve_to(cr, -0.5, 0.55, -1.05, 0.1, -0.9, -0.4);
    cairo_curve_to(cr, -0.78, -0.85, -0.22, -0.98, 0, -0.58);
    cairo_curve_to(cr, 0.22, -0.98, 0.78, -0.85, 0.9, -0.4);
    cairo_curve_to(cr, 1.05, 0.1, 0.5, 0.55, 0, 0.98);
    cairo_close_path(cr);
}

void holly(cairo_t* cr) {
    std::vector<P> p;
    const int spikes = 4;  // per side
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= spikes * 2; ++i) {
            // Nine points per side; odd i are spike tips pushed out by 0.32·sin, even i are
            // notches at 0.42 of the width. For i = 3, w = 0.647 and the tip is at (0.942, -0.25);
            // for i = 4 the notch is at (0.294, 0).
            double u = (double)i / (spikes * 2);
            double y = -1.0 + 2.0 * u;
            double w = 0.7 * std::sin(M_PI * u);
            bool tip = i % 2 == 1;
            double x = tip ? w + 0.32 * std::sin(M_PI * u) : w * 0.42;
            // The second side is turned through 180 degrees, so the outline goes down the right
            // and back up the left.
            if (side == 1) {
                x = -x;
                y = -y;
            }
            // sin(π) is not exactly 0 in doubles, so the points at both ends are forced onto the
            // axis.
            if (i == 0 || i == spikes * 2) x = 0;
            p.push_back({x, y});
        }
    poly(cr, p);
}

void lily(cairo_t* cr) {
    // A round pad with a wedge cut to its centre.
    double a0 = -M_PI / 2 + 0.28, a1 = -M_PI / 2 - 0.28 + 2 * M_PI;
    // The arc sweeps 2π - 0.56 clockwise, leaving a 0.56-rad gap at the top; this point near the
    // centre, the line cairo_arc adds to the arc's start and the closing line cut the wedge.
    cairo_move_to(cr, 0.05, -0.05);
    cairo_arc(cr, 0, 0.04, 0.92, a0, a1);
    cairo_close_path(cr);
}

}  // namespace

void leafPath(cairo_t* cr, int kind, double cx, double cy, double r, double turn) {
    begin(cr, cx, cy, r, turn);
    // Masking with 7 maps any int onto the eight shapes: 9 draws oak.
    switch (kind & 7) {
        case 0: maple(cr); break;
        case 1: oak(cr); break;
        case 2: ginkgo(cr); break;
        case 3: willow(cr); break;
        case 4: clover(cr); break;
        case 5: heart(cr); break;
        case 6: holly(cr); break;
        case 7: lily(cr); break;
    }
    end(cr);
}

void leafVeins(cairo_t* cr, int kind, double cx, double cy, double r, double turn, double width) {
    begin(cr, cx, cy, r, turn);
    switch (kind & 7) {
        case 0:
            cairo_move_to(cr, 0, 0.5); cairo_line_to(cr, 0, -0.75);
            cairo_move_to(cr, 0, 0.3); cairo_line_to(cr, 0.7, -0.36);
            cairo_move_to(cr, 0, 0.3); cairo_line_to(cr, -0.7, -0.36);
            cairo_move_to(cr, 0, 0.4); cairo_line_to(cr, 0.42, 0.24);
            cairo_move_to(cr, 0, 0.4); cairo_line_to(cr, -0.42, 0.24);
            break;
        case 1:
            cairo_move_to(cr, 0, 0.8); cairo_line_to(cr, 0, -0.75);
            for (int i = 0; i < 3; ++i) {
                double y = 0.4 - i * 0.4;
                cairo_move_to(cr, 0, y); cairo_line_to(cr, 0.35, y - 0.22);
                cairo_move_to(cr, 0, y + 0.1); cairo_line_to(cr, -0.35, y - 0.12);
            }
            break;
        case 2:
            for (int i = -2; i <= 2; ++i) {
                double a = -M_PI / 2 + i * 0.38;
                cairo_move_to(cr, 0, 0.55); cairo_line_to(cr, 1.2 * std::cos(a), 0.62 + 1.2 * std::sin(a));
            }
            break;
        case 3:
            cairo_move_to(cr, -0.5, 0.85); cairo_curve_to(cr, -0.05, 0.2, 0.35, -0.35, 0.85, -0.85);
            break;
        case 4:
            for (int i = 0; i < 3; ++i) {
                double a = -M_PI / 2 + i * 2 * M_PI / 3;
                cairo_move_to(cr, 0, -0.05); cairo_line_to(cr, 0.62 * std::cos(a), 0.62 * std::sin(a) - 0.05);
            }
            break;
        case 5:
            cairo_move_to(cr, 0, 0.85); cairo_line_to(cr, 0, -0.5);
            cairo_move_to(cr, 0, 0.35); cairo_line_to(cr, 0.5, -0.2);
            cairo_move_to(cr, 0, 0.35); cairo_line_to(cr, -0.5, -0.2);
            cairo_move_to(cr, 0, 0.0); cairo_line_to(cr, 0.35, -0.45);
            cairo_move_to(cr, 0, 0.0); cairo_line_to(cr, -0.35, -0.45);
            break;
        case 6:
            cairo_move_to(cr, 0, -0.9); cairo_line_to(cr, 0, 0.9);
            break;
        case 7:
            for (int i = 0; i < 6; ++i) {
                // Six spokes from -π/2 + 0.75 to 3π/2 - 0.75 stay 0.75 rad clear of straight up,
                // outside the pad's cut.
                double a = -M_PI / 2 + 0.75 + i * (2 * M_PI - 1.5) / 5;
                cairo_move_to(cr, 0, 0.04); cairo_line_to(cr, 0.75 * std::cos(a), 0.04 + 0.75 * std::sin(a));
            }
            break;
    }
    // Restoring before the width is set keeps it in the caller's units: with r = 10, width 1 stays
    // 1 pixel instead of 10.
    cairo_restore(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void leafStem(cairo_t* cr, int kind, double cx, double cy, double r, double turn, double width) {
    begin(cr, cx, cy, r, turn);
    switch (kind & 7) {
        case 0: cairo_move_to(cr, 0, 0.55); cairo_line_to(cr, 0.05, 1.0); break;
        case 1: cairo_move_to(cr, 0, 0.8); cairo_line_to(cr, 0.04, 1.05); break;
        case 2: cairo_move_to(cr, 0, 0.6); cairo_curve_to(cr, 0.0, 0.8, 0.1, 0.95, 0.18, 1.02); break;
        case 3: cairo_move_to(cr, -0.52, 0.88); cairo_line_to(cr, -0.72, 1.02); break;
        case 4: cairo_move_to(cr, 0, 0.05); cairo_curve_to(cr, 0.05, 0.5, 0.15, 0.8, 0.32, 1.0); break;
        // A zero-length segment with round caps strokes a dot of diameter width, here at the
        // heart's top dip.
        case 5: cairo_move_to(cr, 0, -0.58); cairo_line_to(cr, 0.0, -0.58); break;
        case 6: cairo_move_to(cr, 0, 0.92); cairo_line_to(cr, 0.0, 1.05); break;
        case 7: cairo_move_to(cr, 0, 0); cairo_line_to(cr, 0, 0); break;
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}
