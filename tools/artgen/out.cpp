/*
 * Writes generated files into a staging tree under gOut.root and records each file's data path in
 * gOut.files, in the order written. Every text and image writer ends in writeFile, which gets the
 * full path from outPath (creating its folders), writes the bytes in one go and exits the program
 * on failure. Image writers flush the cairo surface, read it back through pixel() as straight
 * BGRA, then pack uncompressed TGA (colour or grey) or a libjpeg JPEG. gOut.root must be set
 * before the first write.
 */
#include "out.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <sys/stat.h>

Out gOut;

// For "st/data/ui/a.tga" this calls mkdir on "st", "st/data" and "st/data/ui"; mkdir's result is
// ignored, so folders that already exist are fine.
static void makeDirs(const std::string& full) {
    for (size_t i = 1; i < full.size(); ++i)
        if (full[i] == '/') mkdir(full.substr(0, i).c_str(), 0755);
}

std::string outPath(const std::string& path) {
    std::string full = gOut.root + "/" + path;
    makeDirs(full);
    return full;
}

// Records the data-relative path, not the full one, and only after every byte went out; an open
// failure or short write ends the run with status 1.
static void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string full = outPath(path);
    FILE* f = std::fopen(full.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", full.c_str());
        std::exit(1);
    }
    std::fclose(f);
    gOut.files.push_back(path);
}

void outText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Reads one pixel as straight (un-premultiplied) B, G, R, A.
static void pixel(cairo_surface_t* s, int x, int y, uint8_t bgra[4]) {
    const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t p;
    std::memcpy(&p, row + x * 4, 4);
    // An ARGB32 pixel is one native-endian word with alpha in the top byte, so shifting works on
    // either byte order.
    uint32_t a = p >> 24;
    uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) a = 255;
    // Un-premultiplies with rounding, skipping a = 0 to avoid dividing by zero: stored r = 64 at a
    // = 128 gives (16320 + 64) / 128 = 128.
    if (a && a < 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
        if (r > 255) r = 255;
        if (g > 255) g = 255;
        if (b > 255) b = 255;
    }
    bgra[0] = (uint8_t)b;
    bgra[1] = (uint8_t)g;
    bgra[2] = (uint8_t)r;
    bgra[3] = (uint8_t)a;
}

static std::vector<uint8_t> header(int w, int h, int type, int bpp, int desc) {
    std::vector<uint8_t> t(18, 0);
    t[2] = (uint8_t)type;
    t[12] = (uint8_t)(w & 255);
    t[13] = (uint8_t)(w >> 8);
    t[14] = (uint8_t)(h & 255);
    t[15] = (uint8_t)(h >> 8);
    t[16] = (uint8_t)bpp;
    t[17] = (uint8_t)desc;
    return t;
}

static void tga(const std::string& path, cairo_surface_t* s, int bytes) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Descriptor 0x28 is top-left origin (0x20) plus 8 alpha bits; copying the first 3 or 4 bytes
    // of BGRA gives TGA's B, G, R(, A) order.
    std::vector<uint8_t> t = header(w, h, 2, bytes * 8, bytes == 4 ? 0x28 : 0x20);
    t.reserve(t.size() + (size_t)w * h * bytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t p[4];
            pixel(s, x, y, p);
            if (p[3] == 0) p[0] = p[1] = p[2] = 0;  // clean colour under full transparency
            t.insert(t.end(), p, p + bytes);
        }
    writeFile(path, t);
}

void outTga32(const std::string& path, cairo_surface_t* s) { tga(path, s, 4); }
void outTga24(const std::string& path, cairo_surface_t* s) { tga(path, s, 3); }

void outMask(const std::string& path, cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint8_t> t = header(w, h, 3, 8, 0x20);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t p[4];
            pixel(s, x, y, p);
            t.push_back(p[3]);
        }
    writeFile(path, t);
}

void outJpeg(const std::string& path, cairo_surface_t* s, int quality) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // Size and colour space must be set before jpeg_set_defaults, which picks its settings from
    // in_color_space.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * 3);
    while (c.next_scanline < c.image_height) {
        int y = (int)c.next_scanline;
        for (int x = 0; x < w; ++x) {
            uint8_t p[4];
            pixel(s, x, y, p);
            row[x * 3] = p[2];
            row[x * 3 + 1] = p[1];
            row[x * 3 + 2] = p[0];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The buffer jpeg_mem_dest allocated is copied out before the compressor is destroyed, then
    // released with free.
    std::vector<uint8_t> bytes(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    writeFile(path, bytes);
}

// Writes straight to the given file: no folders are made and nothing is added to gOut.files.
void outPreview(const std::string& file, cairo_surface_t* s) {
    cairo_surface_write_to_png(s, file.c_str());
}
