// The art recipes. Each gen* function draws one family of images and registers
// the files it writes (out.h); main.cpp runs them in a fixed order.
#pragma once
#include "draw.h"
#include "out.h"

#include <map>
#include <string>
#include <vector>

// One language's texts, as far as the art needs them (texts.cpp).
struct ArtLanguage {
    std::string name;  // "" for English, else the text file's name ("german")
    std::string file;  // where the texts come from, for messages
    std::map<std::string, std::string> keys;  // "#key" -> UTF-8 text
    // The text of a key; a missing or empty one stops the build.
    const std::string& text(const std::string& key) const;
};
// English first, then every other language file in content/text, by name.
std::vector<ArtLanguage> artLanguages(const std::string& textDir);

void genFonts();
void genLeaves();     // leaf sets 1-4, cube sets 5-8, their masks
void genBonuses();    // bonus overlays for leaves and cubes
void genEffects();    // glow, flash, fire, burnt leaf, explosion debris, star, flare, cursor
void genMiniLeaves(); // mini leaves and minileaf.ini
void genHero();       // hero strips, hero.ini and the speech bubble
void genUi(const std::vector<ArtLanguage>& langs);  // UI kit: backgrounds, panels, buttons, bars, pictures
// The desktop icon as a size x size PNG.
bool genIcon(int size, const std::string& file);
// Preview only: sample screens composed from the written files.
void genMocks(const std::string& previewDir);

// Writes a PNG preview (scaled by `zoom`, on a checkerboard) into the preview
// folder when one was given on the command line; does nothing otherwise.
void previewSheet(const std::string& name, cairo_surface_t* s, int zoom);

// The eight leaf kinds share these colours across every set.
Col kindColour(int kind);
