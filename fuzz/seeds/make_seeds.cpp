// Writes the fuzz targets' seed inputs: small valid (and a few nearly valid)
// files of every format, built here from scratch.
//   make_seeds CORPUS_DIR OGG_FILE
// OGG_FILE is one of the sound tests' generated fixtures (the Ogg seed).
#include "res/packfmt.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

using Bytes = std::vector<uint8_t>;
static std::string corpus;

static Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

static void put(const std::string& target, const std::string& name, const Bytes& b) {
    std::string dir = corpus + "/" + target;
    mkdir(corpus.c_str(), 0777);
    mkdir(dir.c_str(), 0777);
    FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) {
        std::perror(name.c_str());
        return;
    }
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}
static void put(const std::string& target, const std::string& name, const std::string& s) { put(target, name, bytes(s)); }

static void le16(Bytes& b, unsigned v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); }
static void le32(Bytes& b, uint32_t v) { le16(b, v & 0xFFFF), le16(b, v >> 16); }

static Bytes tga(int w, int h, int bpp, bool map, bool topDown) {
    Bytes b(18, 0);
    b[1] = map ? 1 : 0;
    b[2] = bpp == 8 ? (map ? 1 : 3) : 2;
    if (map) b[5] = 0, b[6] = 1, b[7] = 24;
    b[12] = (uint8_t)w, b[14] = (uint8_t)h, b[16] = (uint8_t)bpp, b[17] = topDown ? 0x20 : 0;
    if (map)
        for (int i = 0; i < 768; ++i) b.push_back((uint8_t)(i * 7));
    for (int i = 0; i < w * h * bpp / 8; ++i) b.push_back((uint8_t)(i * 37 + 11));
    return b;
}

static Bytes jpeg(int w, int h, int comps, bool progressive) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outLen = 0;
    jpeg_mem_dest(&c, &out, &outLen);
    c.image_width = (JDIMENSION)w;
    c.image_height = (JDIMENSION)h;
    c.input_components = comps;
    c.in_color_space = comps == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row((size_t)w * comps);
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = (uint8_t)(i * 9 + c.next_scanline * 17);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes b(out, out + outLen);
    free(out);
    return b;
}

static Bytes wav(int samples, bool extraChunk, int channels = 1, int bits = 8) {
    Bytes b = bytes("RIFF");
    le32(b, 0);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(b, 16);
    le16(b, 1), le16(b, (unsigned)channels), le32(b, 11025), le32(b, 11025u * channels * bits / 8);
    le16(b, (unsigned)(channels * bits / 8)), le16(b, (unsigned)bits);
    if (extraChunk) {
        b.insert(b.end(), {'L', 'I', 'S', 'T'});
        le32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le32(b, (uint32_t)samples);
    for (int i = 0; i < samples; ++i) b.push_back((uint8_t)(128 + (i % 16) * 4));
    uint32_t riff = (uint32_t)b.size() - 8;
    std::memcpy(&b[4], &riff, 4);
    return b;
}

static Bytes hiscore(int fill) {
    Bytes b(960, 0);
    for (int t = 0; t < 6; ++t)
        for (int k = 0; k < fill; ++k) {
            std::snprintf((char*)&b[120 * t + 12 * k], 12, "P%d-%d", t, k);
            uint32_t s = (uint32_t)(1000 * (10 - k) + t);
            std::memcpy(&b[720 + 40 * t + 4 * k], &s, 4);
        }
    return b;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_seeds CORPUS_DIR OGG_FILE\n");
        return 2;
    }
    corpus = argv[1];

    // Packs: a control byte, then packs separated by "#PK#".
    std::string ini = "[main]\r\nx=1\r\n";
    Bytes a = packBuild({{"data\\ini\\first.ini.zz", packZ(ini.data(), ini.size())},
                         {"data/img/leaf.tga", tga(2, 2, 24, false, false)},
                         {"e", {}}},
                        2);
    Bytes b = packBuild({{"a", bytes("xyz")}, {"DATA/IMG/LEAF.TGA", bytes("later pack")}}, 1);
    Bytes p = {3};
    p.insert(p.end(), a.begin(), a.end());
    put("pack", "two_formats", p);
    p.insert(p.end(), {'#', 'P', 'K', '#'});
    p.insert(p.end(), b.begin(), b.end());
    put("pack", "two_packs", p);

    // z blocks.
    std::string text(300, 'q');
    put("zblock", "text", packZ(text.data(), text.size()));
    Bytes z = packZ("hello", 5);
    std::memcpy(&z[8], "  -5    ", 8);
    put("zblock", "negative_size", z);

    put("tga", "map8", tga(3, 2, 8, true, false));
    put("tga", "grey8", tga(3, 2, 8, false, true));
    put("tga", "rgb16", tga(2, 3, 16, false, false));
    put("tga", "rgb24", tga(2, 2, 24, false, true));
    put("tga", "rgba32", tga(2, 2, 32, false, false));

    put("jpeg", "colour", jpeg(16, 8, 3, false));
    put("jpeg", "grey", jpeg(8, 8, 1, false));
    put("jpeg", "progressive", jpeg(16, 16, 3, true));

    put("wav", "plain", wav(32, false));
    put("wav", "list_chunk", wav(17, true));
    put("wav", "stereo", wav(8, false, 2));
    put("wav", "sixteen_bit", wav(8, false, 1, 16));

    FILE* f = std::fopen(argv[2], "rb");
    if (f) {
        Bytes ogg;
        int c;
        while ((c = std::fgetc(f)) != EOF) ogg.push_back((uint8_t)c);
        std::fclose(f);
        put("ogg", "tone", ogg);
        ogg.resize(ogg.size() / 2);
        put("ogg", "tone_half", ogg);
    } else {
        std::perror(argv[2]);
    }

    // INI: the text first; the fuzz target takes its operations from the end.
    put("ini", "sections", "[main]\r\nx = 12 \r\nname=Bob\r\n\r\n[1]\r\nkey1=a\r\nkey=b\r\n" + std::string(16, '\x05'));
    put("ini", "translation", "#greet=Hello\r\n[main]\r\nx=#greet\r\n" + std::string(16, '\x03'));
    put("ini", "no_final_break", "[sec]\r\na b=1\r\n[x]" + std::string(8, '\x41'));

    put("font", "bearings", "2 0 12 2\n65 10 0 -1 8 2\n66 20 0 0 7 1\n");
    put("font", "plain", "1,0,16,3\n48,0,0,9,0\n49,9,0,9,0\n300,0,0,9,0\n");

    put("hiscore", "full", hiscore(10));
    Bytes h = hiscore(3);
    put("hiscore", "short", Bytes(h.begin(), h.begin() + 100));
    put("hiscore", "empty", Bytes());

    std::string prof = "[main]\r\nnum_user=2\r\ncurrent_user=1\r\n";
    for (int i = 0; i < 2; ++i) {
        prof += "[" + std::to_string(i) + "]\r\nname=Player" + std::to_string(i) +
                "\r\nmusic_volume=0.250000\r\nsound_volume=1.000000\r\nballs=3\r\nstarted=22\r\ntype=0\r\nsmall=20\r\n";
        for (int s = 0; s < 2; ++s)
            for (int m = 0; m < 3; ++m) {
                std::string k = std::to_string(s) + std::to_string(m);
                prof += "level" + k + "=2\r\nscores" + k + "=1500\r\ndata" + k + "=100||250||\r\n";
            }
    }
    put("profiles", "two_players", prof);
    put("profiles", "default", "[main]\r\nnum_user=0\r\n");
    return 0;
}
