// Leaf silhouettes of the eight kinds, as cairo paths in a unit square centred
// on the origin (about -1..1, y down). Every kind has its own outline so that
// the kinds stay apart without colour.
#pragma once
#include <cairo.h>

// Builds the outline of `kind` (0..7) as the current path, placed at (cx, cy)
// with half-size `r` and turned by `turn` radians.
void leafPath(cairo_t* cr, int kind, double cx, double cy, double r, double turn);
// Strokes the kind's veins (midrib and side veins) in the current source.
void leafVeins(cairo_t* cr, int kind, double cx, double cy, double r, double turn, double width);
// Stem of the kind, a short stroke below the blade.
void leafStem(cairo_t* cr, int kind, double cx, double cy, double r, double turn, double width);
