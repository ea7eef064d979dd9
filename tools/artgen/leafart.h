// Shared by the leaf, bonus and effect recipes.
#pragma once
#include "draw.h"

// Leaf images are 29 x 29: the 25-pixel cell plus two pixels on every side.
const int LEAF_SIZE = 29;

void drawLeafImage(Canvas& c, int set, int kind);
// The set's common silhouette as the current path (sets 1-4 plates, 5-8 cubes).
void leafMaskShape(cairo_t* cr, int set);
