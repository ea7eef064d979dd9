// The art recipes. Each gen* function draws one family of images and registers
// the files it writes (out.h); main.cpp runs them in a fixed order.
#pragma once
#include "draw.h"
#include "out.h"

#include <string>

void genFonts();
void genLeaves();     // leaf sets 1-4, cube sets 5-8, their masks
void genBonuses();    // bonus overlays for leaves and cubes
void genEffects();    // glow, flash, fire, burnt leaf, explosion debris, star, flare, cursor
void genMiniLeaves(); // mini leaves and minileaf.ini
void genHero();       // hero strips, hero.ini and the speech bubble
void genUi();
// The desktop icon as a size x size PNG.
bool genIcon(int size, const std::string& file);         // UI kit: backgrounds, panels, buttons, bars, pictures
// Preview only: sample screens composed from the written files.
void genMocks(const std::string& previewDir);

// Writes a PNG preview (scaled by `zoom`, on a checkerboard) into the preview
// folder when one was given on the command line; does nothing otherwise.
void previewSheet(const std::string& name, cairo_surface_t* s, int zoom);

// The eight leaf kinds share these colours across every set.
Col kindColour(int kind);
