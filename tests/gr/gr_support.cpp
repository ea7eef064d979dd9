/*
 * Builds the fixtures the graphics tests share: canvases and sprites backed by test-owned vectors,
 * TGA and JPEG bytes made in memory, and files written under one scratch root. testRoot runs first
 * from every file helper, since it points the host at the root and creates data/sub before
 * anything is written.
 */
#include "res/file.h"
#include "core/log.h"
#include "gr_support.h"
#include "common/pixel_sprite.h"
#include "common/tmp_dir.h"
#include "host/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" {
#include <jpeglib.h>
}

Canvas::Canvas(int w, int h, uint16_t fill) : px((size_t)w * h, fill) {
    testPixelSprite(s, px, w, h);
    grSetTarget(&s);
}

// Clears the target only if it is still this canvas, so destroying an older canvas leaves a newer
// one in place.
Canvas::~Canvas() {
    if (grGetTarget() == &s) grSetTarget(nullptr);
}

TestSprite::TestSprite(int w, int h) : px((size_t)w * h) {
    testPixelSprite(s, px, w, h);
}

void TestSprite::setAlpha(int x, int y, uint8_t a) {
    // The plane is created on first use with every pixel opaque (255) and then attached to the
    // sprite.
    if (alpha.empty()) {
        alpha.assign((size_t)s.width * s.imageHeight, 255);
        s.alpha = alpha.data();
    }
    alpha[(size_t)y * s.width + x] = a;
}

void TestSprite::makeIndexed(const std::vector<uint16_t>& palette) {
    pal = palette;
    // The palette is padded with zeros or cut to 256 entries; each index keeps only the low byte,
    // so 0x1234 becomes 0x34.
    pal.resize(256);
    idx.resize(px.size());
    for (size_t i = 0; i < px.size(); i++) idx[i] = (uint8_t)px[i];
    s.palette = pal.data();
    s.pixels = idx.data();
    s.pitch = (uint16_t)s.width;
}

std::vector<uint8_t> tgaFile(int w, int h, int bpp, bool topDown, const std::vector<uint8_t>& rows,
                             const std::vector<uint8_t>* map, int type) {
    std::vector<uint8_t> f(18, 0);
    f[1] = map ? 1 : 0;
    // An explicit type wins; otherwise 8 bits gives 1 (colour-mapped) with a map or 3 (grey)
    // without, and other depths give 2 (true colour).
    f[2] = (uint8_t)(type ? type : bpp == 8 ? (map ? 1 : 3) : 2);
    if (map) {
        f[5] = 0, f[6] = 1;  // 256 entries
        f[7] = 24;
    }
    f[12] = (uint8_t)w, f[13] = (uint8_t)(w >> 8);
    f[14] = (uint8_t)h, f[15] = (uint8_t)(h >> 8);
    f[16] = (uint8_t)bpp;
    // Bit 0x20 marks the first stored row as the top one.
    f[17] = topDown ? 0x20 : 0;
    if (map) f.insert(f.end(), map->begin(), map->end());
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

const std::string& testRoot() {
    // One folder for the whole run, removed at its end.
    static TmpDir dir("gr");
    static bool ready = [] {
        hostOptions o = hostGetOptions();
        o.root = dir.root.c_str();
        o.headless = true;
        hostSetOptions(o);
        errSetPath(filePath("gerr.log"));
        std::string cmd = "mkdir -p '" + dir.root + "/data/sub'";
        return std::system(cmd.c_str()) == 0;
    }();
    // The lambda ran once; if mkdir failed, this and every later call abort.
    if (!ready) std::abort();
    return dir.root;
}

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string p = testRoot() + "/" + name;
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) std::abort();
    // An empty vector still leaves an empty file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void writeText(const std::string& name, const std::string& text) {
    writeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

void removeFile(const std::string& name) { std::remove((testRoot() + "/" + name).c_str()); }

std::vector<uint8_t> jpegFile(int w, int h, int components, const std::vector<uint8_t>& samples) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = (JSAMPROW)&samples[(size_t)c.next_scanline * w * components];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> v(out, out + size);
    // libjpeg allocated the output buffer, so it is freed only after its bytes are copied.
    std::free(out);
    return v;
}
