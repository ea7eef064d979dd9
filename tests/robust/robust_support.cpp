/*
 * Builds TGA, JPEG and WAV byte images with chosen header fields and predictable filler, loads
 * sound fixtures from the source tree, and splits the error log into lines. Each builder returns a
 * new Bytes vector. logLines calls errClose before reading so the file holds everything written so
 * far.
 */
#include "robust/robust_support.h"
#include "core/log.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Little-endian order: le32(b, 0x12345678) appends 78 56 34 12.
static void le16(Bytes& b, unsigned v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }
static void le32(Bytes& b, uint32_t v) { le16(b, v & 0xFFFF), le16(b, v >> 16); }

Bytes tgaBytes(int type, int bpp, int w, int h, bool map, size_t pixelBytes, uint8_t idLength, uint8_t descriptor) {
    Bytes b(18, 0);
    b[0] = idLength;
    b[1] = map ? 1 : 0;
    b[2] = (uint8_t)type;
    // Colour map of length 0x0100 = 256 entries of 24 bits, matching the 768 bytes appended below.
    if (map) b[5] = 0, b[6] = 1, b[7] = 24;
    // Width and height are little-endian at offsets 12 and 14; w = 300 gives bytes 0x2C, 0x01.
    b[12] = (uint8_t)w, b[13] = (uint8_t)(w >> 8), b[14] = (uint8_t)h, b[15] = (uint8_t)(h >> 8);
    b[16] = (uint8_t)bpp, b[17] = descriptor;
    if (map)
        for (int i = 0; i < 768; ++i) b.push_back((uint8_t)i);
    for (size_t i = 0; i < pixelBytes; ++i) b.push_back((uint8_t)(i * 31 + 7));
    return b;
}

Bytes jpegBytes(int w, int h, int comps, int scans) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outLen = 0;
    // libjpeg allocates out here; it is released with std::free once copied.
    jpeg_mem_dest(&c, &out, &outLen);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = comps;
    c.in_color_space = comps == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    std::vector<jpeg_scan_info> script;
    if (scans > 0) {
        // DC first at half precision, then its refinement; then each AC
        // coefficient alone, coarse pass and refinement, until enough scans.
        script.push_back({1, {0}, 0, 0, 0, 1});
        script.push_back({1, {0}, 0, 0, 1, 0});
        // Scans are added in pairs while two more fit, so scans = 7 yields the DC pair plus AC
        // pairs for k = 1 and 2, six in all; each scan names component 0 alone.
        for (int k = 1; k <= 63 && (int)script.size() + 2 <= scans; ++k) {
            script.push_back({1, {0}, k, k, 0, 1});
            script.push_back({1, {0}, k, k, 1, 0});
        }
        c.scan_info = script.data();
        c.num_scans = (int)script.size();
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * comps);
    while (c.next_scanline < c.image_height) {
        // Values depend on column and scanline, so rows differ and wrap modulo 256.
        for (size_t i = 0; i < row.size(); ++i) row[i] = (uint8_t)(i * 5 + c.next_scanline * 3);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes b(out, out + outLen);
    std::free(out);
    return b;
}

Bytes wavBytes(int format, int channels, int bits, uint32_t dataClaim, uint32_t held) {
    Bytes b = bytesOf("RIFF");
    // The RIFF size counts the bytes really held, while the data chunk below may claim a different
    // count.
    le32(b, 36 + held);
    for (char ch : std::string("WAVEfmt ")) b.push_back((uint8_t)ch);
    le32(b, 16);
    le16(b, (unsigned)format), le16(b, (unsigned)channels), le32(b, 11025);
    // Byte rate and block align follow channels*bits/8; 2 channels at 16 bits give 44100 and 4.
    le32(b, 11025u * channels * bits / 8), le16(b, (unsigned)(channels * bits / 8)), le16(b, (unsigned)bits);
    for (char ch : std::string("data")) b.push_back((uint8_t)ch);
    le32(b, dataClaim);
    for (uint32_t i = 0; i < held; ++i) b.push_back((uint8_t)(128 + (i % 32)));
    return b;
}

Bytes soundFixture(const char* name) {
    std::string path = std::string(CANOPY_SOURCE_DIR) + "/tests/snd/fixtures/" + name;
    Bytes b;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing fixture yields an empty vector rather than a failure.
    if (!f) return b;
    int c;
    while ((c = std::fgetc(f)) != EOF) b.push_back((uint8_t)c);
    std::fclose(f);
    return b;
}

std::vector<std::string> logLines(const std::string& root) {
    errClose();
    std::vector<std::string> lines;
    FILE* f = std::fopen((root + "/gerr.log").c_str(), "rb");
    if (!f) return lines;
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    std::fclose(f);
    size_t at = all.find('\n');  // the banner
    // A trailing newline adds no empty line; a last line without one is still taken.
    while (at != std::string::npos && at + 1 < all.size()) {
        size_t end = all.find('\n', at + 1);
        lines.push_back(all.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        at = end;
    }
    return lines;
}
