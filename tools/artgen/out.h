// Where generated files go: every writer registers the data path it produced so
// that the packer gets a complete, ordered list.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

struct Out {
    std::string root;                 // staging directory that holds "data/..."
    std::vector<std::string> files;   // data paths written, in order
};
extern Out gOut;

// Creates the parent folders of root/path and opens nothing; returns the full path.
std::string outPath(const std::string& path);

// Writes a text file (INI, metrics) and registers it.
void outText(const std::string& path, const std::string& text);

// TGA writers. Rows are stored top row first (descriptor bit 5).
// 32-bit keeps the surface's alpha (un-premultiplied); 24-bit drops it, so the
// surface should be opaque or meant for additive drawing over black.
void outTga32(const std::string& path, cairo_surface_t* s);
void outTga24(const std::string& path, cairo_surface_t* s);
// 8-bit grey (no colour map) from the surface's alpha: the mask convention.
void outMask(const std::string& path, cairo_surface_t* s);
// Baseline JPEG of an opaque surface.
void outJpeg(const std::string& path, cairo_surface_t* s, int quality);
// PNG preview outside the data tree (contact sheets while drawing).
void outPreview(const std::string& file, cairo_surface_t* s);
