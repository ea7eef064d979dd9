// canopy-artgen OUT [PREVIEW_DIR]
// canopy-artgen --icon SIZE FILE.png
// Draws the game's images, fonts and animation tables into OUT/data/... and
// writes OUT/manifest.txt listing every file written, in order. The words
// drawn into pictures come from the text files in CANOPY_TEXT_DIR (the source
// tree's content/text).
#include "art.h"

#include <cstdio>
#include <cstdlib>
#include <string>

static std::string gPreview;

void previewSheet(const std::string& name, cairo_surface_t* s, int zoom) {
    if (gPreview.empty()) return;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    Canvas c(w * zoom, h * zoom);
    for (int y = 0; y < h * zoom; y += 8)
        for (int x = 0; x < w * zoom; x += 8) {
            setCol(c.cr, ((x + y) / 8) % 2 ? hex(0x9a9a9a) : hex(0x6a6a6a));
            cairo_rectangle(c.cr, x, y, 8, 8);
            cairo_fill(c.cr);
        }
    cairo_scale(c.cr, zoom, zoom);
    cairo_set_source_surface(c.cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(c.cr);
    outPreview(gPreview + "/" + name + ".png", c.s);
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: canopy-artgen OUT [PREVIEW_DIR]\n");
        return 2;
    }
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        int size = std::atoi(argv[2]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "artgen: icon size 16 to 1024\n");
            return 2;
        }
        return genIcon(size, argv[3]) ? 0 : 1;
    }
    gOut.root = argv[1];
    std::vector<ArtLanguage> langs = artLanguages(CANOPY_TEXT_DIR);
    if (argc > 2) gPreview = argv[2];
    genFonts();
    genLeaves();
    genBonuses();
    genEffects();
    genMiniLeaves();
    genHero();
    genUi(langs);
    doneFaces();
    if (!gPreview.empty()) genMocks(gPreview);
    std::string list;
    for (const std::string& f : gOut.files) list += f + "\n";
    std::string path = gOut.root + "/manifest.txt";
    FILE* m = std::fopen(path.c_str(), "wb");
    if (!m || std::fwrite(list.data(), 1, list.size(), m) != list.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        return 1;
    }
    std::fclose(m);
    return 0;
}
