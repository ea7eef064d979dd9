// The hero, a leaf sprite called Sprout: one pose function draws him, and each of
// the fourteen animations is a sequence of poses rendered into a vertical strip.
// Also writes data/anim/hero.ini and the speech bubble.
#include "art.h"
#include "shapes.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every pose parameter, neutral by default.
struct Pose {
    double lift = 0;      // pixels above the ground
    double squash = 1;    // >1 wider and lower (landing), <1 taller (take-off)
    double tilt = 0;      // body lean, radians (positive leans right)
    double armL = 0.25, armR = 0.25;  // arm raise, radians out from hanging
    double bendL = 0.3, bendR = 0.3;  // elbow bend
    double eyes = 1;      // 1 open, 0 closed
    bool happy = false;   // eyes as closed arcs (^ ^)
    double lookX = 0, lookY = 0;  // pupil offset, -1..1
    double mouth = 0;     // 0 closed, 1 wide open
    double smile = 1;     // 1 smile, 0 flat, -1 frown
    double brow = 0;      // 1 raised, -1 sad slant
    double sway = 0;      // sprout sway
    double footL = 0, footR = 0;  // foot lift in pixels
    double sit = 0;       // 0 standing, 1 slumped down (defeat)
    double blush = 0.5;
};

const Col kBody = hex(0x6cc83c), kBodyDark = hex(0x2e7a1c), kBelly = hex(0xc8f0a0), kLine = hex(0x1c3c10);
const Col kBoot = hex(0x9a5a2a), kBootDark = hex(0x4a2410);

// Each arm is two straight segments and a hand circle. The angle is measured from straight down
// (π/2 in cairo's y-down space), and side (−1 left, +1 right) turns it outward on both sides. The
// elbow sits at 0.55·len and the hand a further 0.5·len along the bent direction, so a 24 px arm
// reaches 25.2 px when straight. The wide kLine stroke goes under the narrower kBody stroke,
// leaving a 1.4 px dark border on each side.
void limb(cairo_t* cr, double x0, double y0, double ang, double bend, double len, double side) {
    // Upper and lower arm with a round hand; ang measured from hanging down.
    double a1 = M_PI / 2 - side * ang;
    double ex = x0 + std::cos(a1) * len * 0.55, ey = y0 + std::sin(a1) * len * 0.55;
    double a2 = a1 - side * bend;
    double hx = ex + std::cos(a2) * len * 0.5, hy = ey + std::sin(a2) * len * 0.5;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, ex, ey);
    cairo_line_to(cr, hx, hy);
    strokeCol(cr, kLine, 7.2, true);
    strokeCol(cr, kBody, 4.4);
    cairo_arc(cr, hx, hy, 3.6, 0, 2 * M_PI);
    strokeCol(cr, kLine, 1.4, true);
    setCol(cr, kBelly);
    cairo_fill(cr);
}

// Draws one frame inside a W×H box whose ground line is 4 px above the bottom. Items are painted
// back to front: ground shadow, legs, then, under one tilt, arms, sprout, body, face. For H 120
// and a neutral pose: ground 116, body bottom by 102, body centre bcy 75.
void drawHero(cairo_t* cr, int W, int H, const Pose& p) {
    const double ground = H - 4;
    const double cx = W / 2.0;
    double sitDrop = p.sit * 14;
    // Width times squash and height divided by squash keep the body's area at 46·54 when not
    // sitting; squash 1.1 gives about 50.6 × 49.1. Sitting takes a further 0.3·14 = 4.2 px off the
    // height.
    double bodyW = 46 * p.squash, bodyH = 54 / p.squash - sitDrop * 0.3;
    double by = ground - 14 - p.lift + sitDrop * 0.7;  // bottom of the body
    double bcy = by - bodyH / 2;

    // Shadow on the ground, smaller while in the air.
    double sh = 1.0 / (1 + p.lift / 25);
    // The unit circle is built under a scaled matrix and filled after restore. The path keeps its
    // ellipse shape, but the fill (and any stroke width) is not scaled. The same pattern is used
    // for every ellipse below.
    cairo_save(cr);
    cairo_translate(cr, cx, ground - 1);
    cairo_scale(cr, 22 * sh, 3.5 * sh);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setCol(cr, hex(0x000000, 0.28));
    cairo_fill(cr);

    // Legs and boots.
    for (int s = -1; s <= 1; s += 2) {
        // Feet stand 9 px either side of centre and spread to 15 px when fully sat.
        double fx = cx + s * (9 + p.sit * 6);
        double lift = s < 0 ? p.footL : p.footR;
        // Each foot rises by the body lift plus its own footL/footR, so a foot can be raised while
        // the body stays on the ground.
        double fy = ground - 3 - p.lift - lift + (p.sit ? sitDrop * 0.1 : 0);
        cairo_move_to(cr, cx + s * 8, by - 4);
        cairo_line_to(cr, fx, fy - 3);
        strokeCol(cr, kLine, 6.5, true);
        strokeCol(cr, kBodyDark, 4);
        cairo_save(cr);
        cairo_translate(cr, fx + s * 2.5, fy);
        cairo_scale(cr, 7, 4.2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        strokeCol(cr, kBootDark, 1.6, true);
        fillVGrad(cr, fy - 4, fy + 4, lighten(kBoot, 0.2), kBoot);
    }

    // The tilt rotates about the bottom centre of the body, so the hero leans from the hips. The
    // legs and shadow, drawn before this point, stay upright.
    cairo_save(cr);
    cairo_translate(cr, cx, by);
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, -cx, -by);

    // Arms behind the body when hanging, drawn first.
    double shoulderY = bcy + bodyH * 0.12;
    // Arms are drawn before the body so the body ellipse covers the shoulder joints. The shoulders
    // sit at ±0.42 of the current body width, so they follow squash.
    limb(cr, cx - bodyW * 0.42, shoulderY, p.armL, p.bendL, 24, -1);
    limb(cr, cx + bodyW * 0.42, shoulderY, p.armR, p.bendR, 24, 1);

    // Sprout on the head.
    double topY = bcy - bodyH / 2 + 2;
    // The stem and both leaves are drawn in a frame rotated by sway about the stem's base. This
    // lets the whole sprout swing from the top of the head, 2 px right of centre.
    cairo_save(cr);
    cairo_translate(cr, cx + 2, topY);
    cairo_rotate(cr, p.sway);
    cairo_move_to(cr, 0, 2);
    cairo_curve_to(cr, 0, -4, 1, -8, 0, -12);
    strokeCol(cr, kLine, 3.2, true);
    strokeCol(cr, hex(0x4a9a2a), 1.6);
    for (int s = -1; s <= 1; s += 2) {
        leafPath(cr, 3, s * 7, -14, 7.5, s < 0 ? -0.35 : 1.92);
        strokeCol(cr, kLine, 1.4, true);
        fillVGrad(cr, -20, -8, hex(0xa8ec6a), hex(0x4aa82a));
    }
    cairo_restore(cr);

    // Body: a soft bean.
    cairo_save(cr);
    cairo_translate(cr, cx, bcy);
    cairo_scale(cr, bodyW / 2, bodyH / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    strokeCol(cr, kLine, 2.2, true);
    fillRGrad(cr, cx - bodyW * 0.18, bcy - bodyH * 0.25, bodyW * 0.75, lighten(kBody, 0.3), kBodyDark);
    // Belly.
    cairo_save(cr);
    cairo_translate(cr, cx, bcy + bodyH * 0.2);
    cairo_scale(cr, bodyW * 0.3, bodyH * 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setCol(cr, withA(kBelly, 0.85));
    cairo_fill(cr);
    // Leaf vein marks on the belly.
    cairo_move_to(cr, cx, bcy + bodyH * 0.05);
    cairo_line_to(cr, cx, bcy + bodyH * 0.4);
    cairo_move_to(cr, cx, bcy + bodyH * 0.2);
    cairo_line_to(cr, cx - 5, bcy + bodyH * 0.1);
    cairo_move_to(cr, cx, bcy + bodyH * 0.2);
    cairo_line_to(cr, cx + 5, bcy + bodyH * 0.1);
    strokeCol(cr, withA(kBody, 0.8), 1.0);
    // Sheen.
    cairo_save(cr);
    cairo_translate(cr, cx - bodyW * 0.2, bcy - bodyH * 0.28);
    cairo_scale(cr, bodyW * 0.16, bodyH * 0.1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setCol(cr, hex(0xffffff, 0.35));
    cairo_fill(cr);

    // Face.
    double ey = bcy - bodyH * 0.14, ex = bodyW * 0.2;
    for (int s = -1; s <= 1; s += 2) {
        double x = cx + s * ex;
        if (p.happy) {
            // cairo_arc joins its start to any current point with a line, so the path is cleared
            // first.
            cairo_new_path(cr);
            // In y-down space the angles 1.15π to 1.85π span the upper half of the circle, giving
            // an upturned arc centred 2 px below the open-eye centre.
            cairo_arc(cr, x, ey + 2, 4.5, M_PI * 1.15, M_PI * 1.85);
            strokeCol(cr, kLine, 2.2);
        } else {
            // Keeps the vertical scale above zero. At eyes 0.05 (the idle blink) the eye is still
            // a 0.6 px tall sliver instead of a degenerate scale.
            double open = std::max(0.08, p.eyes);
            cairo_save(cr);
            cairo_translate(cr, x, ey);
            cairo_scale(cr, 6, 7.5 * open);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            strokeCol(cr, kLine, 1.6, true);
            setCol(cr, hex(0xffffff));
            cairo_fill(cr);
            // Pupils appear only above 0.3. The idle half-blink at 0.5 still shows pupils of
            // radius 3.4·0.7 = 2.38, while the closed frame shows none.
            if (p.eyes > 0.3) {
                double px = x + p.lookX * 2.2 + s * 0.3, py = ey + p.lookY * 2.6 + 0.5;
                cairo_arc(cr, px, py, 3.4 * std::min(1.0, p.eyes + 0.2), 0, 2 * M_PI);
                setCol(cr, hex(0x2a1808));
                cairo_fill(cr);
                cairo_arc(cr, px - 1.1, py - 1.3, 1.2, 0, 2 * M_PI);
                setCol(cr, hex(0xffffff));
                cairo_fill(cr);
            }
        }
        // Brows.
        double bry = ey - 10 - p.brow * 1.5;
        // For a negative brow, the inner end of each brow rises and the outer end drops by
        // 2·|brow| px. For example, with brow −1 on the left eye (s −1), x−4 is 2 px lower and x+4
        // is 2 px higher: a sad slant. For brow ≥ 0 the line is level and moves up by 1.5·brow.
        cairo_move_to(cr, x - 4, bry + s * p.brow * 0 + (p.brow < 0 ? -s * 2 * p.brow * -1 : 0));
        cairo_line_to(cr, x + 4, bry + (p.brow < 0 ? s * 2 * p.brow * -1 : 0));
        strokeCol(cr, kLine, 1.8);
        // Cheeks.
        cairo_arc(cr, cx + s * (ex + 5.5), ey + 7, 3.2, 0, 2 * M_PI);
        // Cheek alpha runs from 0.1 at blush 0 (defeat) through 0.325 at the default 0.5 to 0.55
        // at blush 1 (cheer).
        setCol(cr, hex(0xff7a7a, 0.45 * p.blush + 0.1));
        cairo_fill(cr);
    }
    // Mouth.
    double my = ey + 11;
    // Below 0.05 the mouth is a closed curve. Above it, the mouth is an open ellipse of 5+2m by
    // 2+6m radii, e.g. 6.8 × 7.4 at mouth 0.9. A frown raises it by 1 px, and a smaller pink
    // ellipse sits in its lower part.
    if (p.mouth > 0.05) {
        double mw = 5 + p.mouth * 2, mh = 2 + p.mouth * 6;
        cairo_save(cr);
        cairo_translate(cr, cx, my + mh * 0.3 - (p.smile < 0 ? 1 : 0));
        cairo_scale(cr, mw, mh);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        strokeCol(cr, kLine, 1.6, true);
        setCol(cr, hex(0x7a1a1a));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, my + mh * 0.75);
        cairo_scale(cr, mw * 0.55, mh * 0.35);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setCol(cr, hex(0xff6a70));
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, cx - 6, my);
        // Both control points sit 4·smile px below the corners. Smile 1 therefore bows the line
        // downward into a smile, 0 gives a straight line and −1 arches it up into a frown.
        cairo_curve_to(cr, cx - 2, my + 4 * p.smile, cx + 2, my + 4 * p.smile, cx + 6, my);
        strokeCol(cr, kLine, 1.8);
    }
    // Restores the tilt set before the arms, so the caller's transform is unchanged.
    cairo_restore(cr);
}

struct Anim {
    const char* what;
    int frames, time;  // frames in the strip; steps per play (also the period)
    int h;             // frame height: taller for jumps
    // Called once per frame with t in 0..1 across the strip and the frame index i. Index-based
    // poses (talk, idle) step by frame rather than by t.
    std::function<Pose(double t, int i)> pose;
};

// wave completes n full sine cycles as t goes from 0 to 1. hop is a single half-sine bump: 0
// outside 0..1 and 1 at t 0.5. Shifting and scaling its argument confines the bump to part of the
// animation.
double wave(double t, double n) { return std::sin(t * 2 * M_PI * n); }
double hop(double t) { return std::sin(std::min(1.0, std::max(0.0, t)) * M_PI); }

std::vector<Anim> anims() {
    // The vector index is the animation's number: it names hero%02zu.tga and the [NN] ini section,
    // and genHero treats indices 4, 9, 11 and 13 as loops.
    std::vector<Anim> a(14);
    // 00: a stretch and a look round (idle antic)
    a[0] = {"stretch", 10, 40, 120, [](double t, int) {
                Pose p;
                double u = hop(t);
                p.armL = p.armR = 0.25 + 2.4 * u;
                p.bendL = p.bendR = 0.3 - 0.3 * u;
                p.squash = 1 - 0.08 * u;
                p.eyes = 1 - 0.85 * u;
                p.mouth = 0.7 * u;
                p.smile = 0.2;
                p.sway = 0.2 * wave(t, 1);
                return p;
            }};
    // 01: hello, waving
    a[1] = {"hello", 12, 48, 120, [](double t, int) {
                Pose p;
                double up = std::min(1.0, t * 5);
                p.armR = 0.25 + 2.5 * up;
                p.bendR = 0.5 + 0.55 * wave(t, 3) * up;
                p.mouth = 0.6 * up;
                p.brow = 1;
                p.lookX = -0.3;
                p.tilt = -0.06 * up;
                p.sway = 0.25 * wave(t, 2);
                p.lift = 4 * hop(t * 2);
                return p;
            }};
    // 02: defeat: slumps down and stays there
    a[2] = {"defeat", 10, 40, 120, [](double t, int) {
                Pose p;
                double u = std::min(1.0, t * 1.2);
                p.sit = u;
                p.armL = p.armR = 0.15 - 0.1 * u;
                p.bendL = p.bendR = 0.1;
                p.eyes = 1 - 0.45 * u;
                p.lookY = 0.8 * u;
                p.smile = 1 - 2 * u;
                p.brow = -u;
                p.blush = 0;
                p.sway = 0.9 * u;
                p.squash = 1 + 0.08 * u;
                p.tilt = 0.05 * u;
                return p;
            }};
    // 03: hands behind the back, starts to whistle
    a[3] = {"whistle in", 6, 20, 120, [](double t, int) {
                Pose p;
                p.armL = p.armR = -0.2 * t;
                p.bendL = p.bendR = 0.3 + 1.0 * t;
                p.mouth = 0.25 * t;
                p.smile = 0;
                p.lookY = -0.6 * t;
                p.lookX = 0.5 * t;
                return p;
            }};
    // 04: whistling and tapping a foot (loops)
    a[4] = {"whistle", 6, 20, 120, [](double t, int) {
                Pose p;
                p.armL = p.armR = -0.2;
                p.bendL = p.bendR = 1.3;
                p.mouth = 0.25;
                p.smile = 0;
                p.lookY = -0.6;
                p.lookX = 0.5 + 0.3 * wave(t, 1);
                // The two bumps cover t 0..0.5 and 0.5..1, so the foot taps twice per loop,
                // reaching 3 px at t 0.25 and t 0.75.
                p.footR = 3 * hop(t * 2) + 3 * hop(t * 2 - 1);
                p.tilt = 0.04 * wave(t, 1);
                p.sway = 0.15 * wave(t, 1);
                return p;
            }};
    // 05: back to standing
    a[5] = {"whistle out", 6, 20, 120, [](double t, int) {
                Pose p;
                double u = 1 - t;
                p.armL = p.armR = 0.25 - 0.45 * u;
                p.bendL = p.bendR = 0.3 + 1.0 * u;
                p.mouth = 0.25 * u;
                p.smile = 1 - u;
                p.lookY = -0.6 * u;
                p.lookX = 0.5 * u;
                return p;
            }};
    // 06: a small hop
    a[6] = {"jump", 10, 24, 150, [](double t, int) {
                Pose p;
                // The body is airborne only for t between 0.15 and 0.85. Outside that window air
                // is 0 and squash shows the crouch (1.12) before take-off and the landing (1.1);
                // in the air it is 0.94.
                double air = hop((t - 0.15) / 0.7);
                p.lift = 22 * air;
                p.squash = t < 0.15 ? 1.12 : t > 0.85 ? 1.1 : 0.94;
                p.armL = p.armR = 0.3 + 1.6 * air;
                p.mouth = 0.5 * air;
                p.footL = p.footR = 3 * air;
                p.eyes = 1;
                p.brow = air;
                return p;
            }};
    // 07: a big jump with a wiggle
    a[7] = {"big jump", 12, 32, 150, [](double t, int) {
                Pose p;
                double air = hop((t - 0.12) / 0.76);
                p.lift = 34 * air;
                p.squash = t < 0.12 ? 1.15 : t > 0.88 ? 1.12 : 0.92;
                p.armL = 2.6 * air;
                p.armR = 2.6 * air;
                p.bendL = p.bendR = 0.2;
                p.tilt = 0.25 * std::sin(t * 2 * M_PI) * air;
                p.happy = air > 0.3;
                p.mouth = 0.8 * air;
                p.footL = 5 * air;
                p.footR = 2 * air;
                p.sway = 0.5 * std::sin(t * 4 * M_PI);
                return p;
            }};
    // 08: surprised, scratching the head
    a[8] = {"puzzled", 8, 32, 120, [](double t, int) {
                Pose p;
                p.armR = 2.7;
                p.bendR = 1.4 + 0.3 * wave(t, 2);
                p.lookX = 0.6;
                p.lookY = -0.5;
                p.smile = 0;
                p.brow = 1;
                p.tilt = 0.08;
                p.mouth = 0.15;
                return p;
            }};
    // 09: talking
    a[9] = {"talk", 12, 48, 120, [](double t, int i) {
                Pose p;
                // The mouth opening is taken from the table by frame index, giving an irregular
                // talking rhythm that is independent of t.
                static const double m[12] = {0.2, 0.7, 0.4, 0.9, 0.3, 0.6, 0.1, 0.8, 0.5, 0.9, 0.3, 0.1};
                p.mouth = m[i % 12];
                p.armL = 0.5 + 0.5 * hop(std::fmod(t * 2, 1.0));
                p.bendL = 0.9;
                p.brow = 0.5 + 0.5 * wave(t, 1);
                p.lookX = -0.2;
                p.lookY = -0.3;
                p.tilt = -0.05 * wave(t, 1);
                p.sway = 0.12 * wave(t, 2);
                return p;
            }};
    // 10: "go!": points at the field
    a[10] = {"go", 10, 40, 120, [](double t, int) {
                 Pose p;
                 double u = std::min(1.0, t * 3);
                 p.armL = 1.5 * u;
                 p.bendL = 0.05;
                 p.armR = 0.4 + 1.6 * u;
                 p.bendR = 1.8 * u;
                 p.lookX = -1 * u;
                 p.mouth = 0.8 * u;
                 p.brow = 1;
                 p.tilt = -0.12 * u;
                 // The hop only fires while 3t−1 lies in 0..1, i.e. t from 1/3 to 2/3, peaking at
                 // 3 px at t 0.5, after the point has finished ramping in over the first third.
                 p.lift = 3 * hop(t * 3 - 1);
                 return p;
             }};
    // 11: cheering: arms up, bouncing three times
    a[11] = {"cheer", 16, 60, 150, [](double t, int) {
                 Pose p;
                 // The phase restarts three times over t 0..1, giving three bounces. Squash 1.1
                 // marks each ground contact, where the phase is below 0.08 or above 0.92.
                 double ph = std::fmod(t * 3, 1.0);
                 double air = hop(ph);
                 p.lift = 18 * air;
                 p.squash = ph < 0.08 || ph > 0.92 ? 1.1 : 0.95;
                 p.armL = 2.5 + 0.3 * wave(t, 6);
                 p.armR = 2.5 - 0.3 * wave(t, 6);
                 p.bendL = p.bendR = 0.15;
                 p.happy = true;
                 p.mouth = 0.9;
                 p.blush = 1;
                 p.sway = 0.4 * wave(t, 3);
                 p.footL = p.footR = 4 * air;
                 return p;
             }};
    // 12: stamping a foot (idle antic)
    a[12] = {"stamp", 8, 32, 120, [](double t, int) {
                 Pose p;
                 p.footL = 7 * hop(std::fmod(t * 2, 1.0));
                 p.squash = 1 + 0.04 * hop(std::fmod(t * 2, 1.0));
                 p.armL = p.armR = 0.6;
                 p.bendL = p.bendR = 2.0;
                 p.smile = -0.3;
                 p.brow = -0.6;
                 p.lookX = -0.5;
                 p.tilt = 0.05;
                 return p;
             }};
    // 13: the long idle loop: breathing, swaying, one blink
    a[13] = {"idle", 16, 80, 120, [](double t, int i) {
                 Pose p;
                 p.squash = 1 + 0.025 * wave(t, 2);
                 p.sway = 0.18 * wave(t, 1);
                 p.armL = p.armR = 0.25 + 0.06 * wave(t, 2);
                 // Frames 10, 11 and 12 of the 16 make one blink: half, closed, half.
                 p.eyes = (i == 11) ? 0.05 : (i == 10 || i == 12) ? 0.5 : 1;
                 p.lookX = 0.4 * wave(t, 1);
                 return p;
             }};
    return a;
}

}  // namespace

void genHero() {
    // Every strip is 84 px wide. X and bottom are written to the ini so that each strip's lower
    // edge lands on row 238: y is 118 for 120 px frames and 88 for the 150 px jumps.
    const int W = 84;
    const int X = 234, bottom = 238;
    std::vector<Anim> as = anims();
    std::string ini;
    // The contact sheet has one 84 px column per animation and four 150 px rows, the tallest frame
    // height, with shorter frames bottom-aligned.
    Canvas sheet(W * 14, 150 * 4);
    for (size_t i = 0; i < as.size(); ++i) {
        const Anim& a = as[i];
        Canvas strip(W, a.h * a.frames);
        for (int f = 0; f < a.frames; ++f) {
            cairo_save(strip.cr);
            // The clip keeps limbs that overreach from bleeding into the neighbouring frame, and
            // the translation puts drawHero's box at this frame's slot.
            cairo_rectangle(strip.cr, 0, f * a.h, W, a.h);
            cairo_clip(strip.cr);
            cairo_translate(strip.cr, 0, f * a.h);
            // One-shot animations map the last frame to t 1 so they end on their final pose. With
            // a single frame t stays 0.
            double t = a.frames > 1 ? (double)f / (a.frames - 1) : 0;
            // Looping animations must not repeat their first pose at the end.
            if (i == 4 || i == 9 || i == 11 || i == 13) t = (double)f / a.frames;
            drawHero(strip.cr, W, a.h, a.pose(t, f));
            cairo_restore(strip.cr);
        }
        char name[64];
        std::snprintf(name, sizeof name, "data/anim/hero%02zu.tga", i);
        outTga32(name, strip.s);
        char sec[512];
        // alpha is left empty, length is the frame count and time the step count; the buffer holds
        // the longest section comfortably.
        std::snprintf(sec, sizeof sec, "; %s\n[%02zu]\nx=%d\ny=%d\nname=%s\nalpha=\nlength=%d\ntime=%d\n\n", a.what, i,
                      X, bottom - a.h, name, a.frames, a.time);
        ini += sec;
        // Up to four frames are sampled evenly, frame f·frames/4: 0, 3, 6 and 9 for a 12-frame
        // strip. The source offset shifts that strip frame onto row f, bottom-aligned in its 150
        // px cell.
        for (int f = 0; f < 4 && f < a.frames; ++f) {
            cairo_save(sheet.cr);
            cairo_rectangle(sheet.cr, i * W, f * 150 + 150 - a.h, W, a.h);
            cairo_clip(sheet.cr);
            cairo_set_source_surface(sheet.cr, strip.s, i * W, f * 150 + 150 - a.h - (f * a.frames / 4) * a.h);
            cairo_paint(sheet.cr);
            cairo_restore(sheet.cr);
        }
    }
    previewSheet("hero", sheet.s, 1);
    {
        // A closer look at a few key poses.
        struct Pick { int anim, frame; } picks[] = {{13, 0}, {1, 6}, {2, 9}, {9, 3}, {11, 4}, {10, 8}};
        Canvas close(W * 6, 150);
        for (int k = 0; k < 6; ++k) {
            const Anim& a = as[picks[k].anim];
            // Close-ups use the end-inclusive t = frame/(frames−1) mapping for every animation.
            double t = a.frames > 1 ? (double)picks[k].frame / (a.frames - 1) : 0;
            cairo_save(close.cr);
            cairo_translate(close.cr, k * W, 150 - a.h);
            drawHero(close.cr, W, a.h, a.pose(t, picks[k].frame));
            cairo_restore(close.cr);
        }
        previewSheet("hero_close", close.s, 2);
    }

    // Speech bubble at (228, 55): the two text lines are centred on x 271 and
    // y 73 / 83, which is 43, 18 and 28 inside it; the tail points at the hero.
    Canvas b(86, 54);
    // A black silhouette of the bubble path is drawn on its own canvas and turned into the soft
    // shadow in b before the bubble is painted over it. The path at 753–757 must match this one,
    // or the shadow will not line up with the bubble.
    Canvas shape(86, 54);
    cairo_t* cr = shape.cr;
    roundRect(cr, 1.5, 3.5, 83, 39, 12);
    // The tail leaves the bubble's lower edge between x 40 and 54 and curves down and right to a
    // point at (56, 52).
    cairo_move_to(cr, 40, 40);
    cairo_curve_to(cr, 44, 47, 50, 50, 56, 52);
    cairo_curve_to(cr, 53, 48, 52, 44, 54, 40);
    cairo_close_path(cr);
    setCol(cr, hex(0));
    cairo_fill(cr);
    shadowOf(b, shape.s, 1, 1.5, 2, hex(0x000000, 0.35));
    roundRect(b.cr, 1.5, 3.5, 83, 39, 12);
    cairo_move_to(b.cr, 40, 40);
    cairo_curve_to(b.cr, 44, 47, 50, 50, 56, 52);
    cairo_curve_to(b.cr, 53, 48, 52, 44, 54, 40);
    cairo_close_path(b.cr);
    // The dark outline is stroked first, then the same path is filled with a white-to-cream
    // gradient.
    strokeCol(b.cr, hex(0x3a2a14), 2.0, true);
    fillVGrad(b.cr, 3, 45, hex(0xffffff), hex(0xf2ead2));
    // A translucent white strip near the top gives the bubble a sheen.
    roundRect(b.cr, 5, 6, 76, 8, 4);
    setCol(b.cr, hex(0xffffff, 0.6));
    cairo_fill(b.cr);
    outTga32("data/anim/bubble.tga", b.s);
    previewSheet("bubble", b.s, 3);

    // The header lines go before the collected sections, which appear in animation order.
    outText("data/anim/hero.ini", "; The hero's fourteen animations: vertical strips of frames, drawn at x, y.\n"
                                  "; time = steps per play and animation period, length = frames.\n\n" + ini);
}
