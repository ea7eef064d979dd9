// Writes the fuzz targets' seed inputs, mostly from the build's own output:
// the generated fonts, layouts, animation tables, sound library file, sounds
// and pictures (pictures and long sounds cut down to a few kilobytes), small
// packs made by the pack tool, and the files the game itself wrote while
// replaying a tour; plus a few hand-made variants of formats the generated
// content does not use.
//   make_seeds CORPUS_DIR WORK_DIR
// WORK_DIR is laid out by scripts/fuzz.sh --seeds:
//   plain/   the packs' entries, inflated      stored/  the same as stored (.zz)
//   snd/     the generated sounds and sound.ini
//   run/     game.ini, profiles.ini and highscore.dat as the game wrote them
//   tour/    replay scripts                    packs/   small packs (pack tool)
//   tone.ogg a generated test tune
#include "res/packfmt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

using Bytes = std::vector<uint8_t>;
static std::string corpus, work;
static int missing = 0;

// A file of the work folder; a missing one is reported and counted.
static Bytes file(const std::string& rel) {
    Bytes b;
    FILE* f = std::fopen((work + "/" + rel).c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "make_seeds: %s/%s is missing\n", work.c_str(), rel.c_str());
        missing++;
        return b;
    }
    int c;
    while ((c = std::fgetc(f)) != EOF) b.push_back((uint8_t)c);
    std::fclose(f);
    return b;
}

static std::vector<std::string> filesIn(const std::string& rel, const char* suffix) {
    std::vector<std::string> names;
    if (DIR* d = opendir((work + "/" + rel).c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > std::strlen(suffix) && n.compare(n.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
                names.push_back(n);
        }
        closedir(d);
    }
    return names;
}

static Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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

// Pixels (rows of w * comps bytes) as a baseline or progressive JPEG.
static Bytes jpegEncode(const std::vector<uint8_t>& pixels, int w, int h, int comps, bool progressive, int quality) {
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
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < h; ++y) {
        JSAMPROW r = const_cast<uint8_t*>(&pixels[(size_t)y * w * comps]);
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes b(out, out + outLen);
    free(out);
    return b;
}

static Bytes jpeg(int w, int h, int comps, bool progressive) {
    std::vector<uint8_t> pixels((size_t)w * h * comps);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w * comps; ++i) pixels[(size_t)y * w * comps + i] = (uint8_t)(i * 9 + y * 17);
    return jpegEncode(pixels, w, h, comps, progressive, 50);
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

// The top-left w x h of an uncompressed TGA (true colour or grey), with its
// header, colour map and pixel layout kept.
static Bytes tgaCrop(const Bytes& b, int w, int h) {
    if (b.size() < 18 || (b[2] != 2 && b[2] != 3)) return b;
    int ow = b[12] | b[13] << 8, oh = b[14] | b[15] << 8, px = (b[16] + 7) / 8;
    size_t mapBytes = (size_t)(b[5] | b[6] << 8) * ((b[7] + 7) / 8);
    size_t at = 18 + b[0] + mapBytes;
    if (w > ow) w = ow;
    if (h > oh) h = oh;
    if (at + (size_t)ow * oh * px > b.size()) return b;
    Bytes out(b.begin(), b.begin() + 18);
    out[0] = 0;  // no image id
    out[12] = (uint8_t)w, out[13] = (uint8_t)(w >> 8), out[14] = (uint8_t)h, out[15] = (uint8_t)(h >> 8);
    out.insert(out.end(), b.begin() + 18 + b[0], b.begin() + (long)at);
    for (int y = 0; y < h; ++y) {
        auto row = b.begin() + (long)(at + (size_t)y * ow * px);
        out.insert(out.end(), row, row + (long)w * px);
    }
    return out;
}

// A JPEG decoded at 1/denom of its size and encoded again.
static Bytes jpegShrink(const Bytes& in, int denom, bool progressive) {
    if (in.empty()) return in;
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, in.data(), (unsigned long)in.size());
    jpeg_read_header(&d, TRUE);
    d.scale_num = 1;
    d.scale_denom = (unsigned)denom;
    jpeg_start_decompress(&d);
    int w = (int)d.output_width, h = (int)d.output_height, comps = d.output_components;
    std::vector<uint8_t> pixels((size_t)w * h * comps);
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = &pixels[(size_t)d.output_scanline * w * comps];
        jpeg_read_scanlines(&d, &r, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);

    return jpegEncode(pixels, w, h, comps, progressive, 75);
}

// A WAV file with its sample data cut to at most n bytes; every chunk before
// the data stays as it was, the sizes are set to match.
static Bytes wavCut(const Bytes& b, uint32_t n) {
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t len = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | (uint32_t)b[at + 7] << 24;
        if (std::memcmp(&b[at], "data", 4) == 0) {
            n = std::min<uint32_t>(std::min<uint32_t>(n, len), (uint32_t)(b.size() - at - 8)) & ~3u;
            Bytes out(b.begin(), b.begin() + (long)at + 4);
            le32(out, n);
            out.insert(out.end(), b.begin() + (long)at + 8, b.begin() + (long)(at + 8 + n));
            uint32_t riff = (uint32_t)out.size() - 8;
            std::memcpy(&out[4], &riff, 4);
            return out;
        }
        at += 8 + len + (len & 1);
    }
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
        std::fprintf(stderr, "usage: make_seeds CORPUS_DIR WORK_DIR\n");
        return 2;
    }
    corpus = argv[1];
    work = argv[2];

    // Packs (a control byte, then packs separated by "#PK#"): small packs the
    // pack tool made of generated files, in both formats.
    Bytes small2 = file("packs/small2.pk"), small1 = file("packs/small1.pk");
    put("pack", "tool_format2", cat({3}, small2));
    put("pack", "tool_format1", cat({0}, small1));
    put("pack", "tool_two_packs", cat(cat(cat({6}, small2), bytes("#PK#")), small1));

    // z blocks as the packs store them.
    put("zblock", "layout", file("stored/data/ini/end.ini.zz"));
    put("zblock", "image", file("stored/data/ui/knob_p.tga.zz"));
    Bytes z = packZ("hello", 5);
    std::memcpy(&z[8], "  -5    ", 8);
    put("zblock", "negative_size", z);

    // Generated pictures, cut down: 32-bit with alpha, 24-bit, the grey masks.
    put("tga", "button", file("plain/data/ui/btn_m_n.tga"));
    put("tga", "board_cut", tgaCrop(file("plain/data/ui/bg_game.tga"), 16, 12));
    put("tga", "explosion_cut", tgaCrop(file("plain/data/expl/3/0.tga"), 13, 9));
    put("tga", "mask_cut", tgaCrop(file("plain/data/leaf/leaf1/_leaf.tga"), 12, 8));
    // Kinds the generated art does not use: a colour map, 16-bit pixels.
    put("tga", "map8", tga(3, 2, 8, true, false));
    put("tga", "rgb16", tga(2, 3, 16, false, false));

    put("jpeg", "menu_small", jpegShrink(file("plain/data/ui/bg_main.jpg"), 8, false));
    put("jpeg", "help_small_progressive", jpegShrink(file("plain/data/ui/bg_help.jpg"), 8, true));
    put("jpeg", "grey", jpeg(8, 8, 1, false));

    // Generated sounds: two short effects whole, a long one cut; then WAV
    // layouts the generator does not write.
    put("wav", "click", file("snd/click.wav"));
    put("wav", "button", file("snd/buttonactive.wav"));
    put("wav", "explode_cut", wavCut(file("snd/explode1.wav"), 1024));
    put("wav", "list_chunk", wav(17, true));
    put("wav", "stereo", wav(8, false, 2));
    put("wav", "sixteen_bit", wav(8, false, 1, 16));

    Bytes ogg = file("snd/nextlevel.ogg");
    put("ogg", "jingle", ogg);
    ogg.resize(ogg.size() / 2);
    put("ogg", "jingle_half", ogg);
    put("ogg", "tone", file("tone.ogg"));

    // INI store: the text first; the target takes its operations from the end.
    put("ini", "translation", cat(file("plain/data/translation.ini"), Bytes(16, 0x03)));
    put("ini", "layout", cat(file("plain/data/ini/options.ini"), Bytes(16, 0x05)));
    put("ini", "sections", "[main]\r\nx = 12 \r\nname=Bob\r\n\r\n[1]\r\nkey1=a\r\nkey=b\r\n" + std::string(16, '\x05'));
    put("ini", "no_final_break", "[sec]\r\na b=1\r\n[x]" + std::string(8, '\x41'));

    put("font", "game", file("plain/data/fontgame.fh"));
    put("font", "menu", file("plain/data/fontmenu.fh"));
    put("font", "score", file("plain/data/fontscore.fh"));
    put("font", "plain", "1,0,16,3\n48,0,0,9,0\n49,9,0,9,0\n300,0,0,9,0\n");

    // What the game wrote while it replayed a tour, and the edges around it.
    put("hiscore", "played", file("run/highscore.dat"));
    put("hiscore", "full", hiscore(10));
    Bytes h = hiscore(3);
    put("hiscore", "short", Bytes(h.begin(), h.begin() + 100));
    put("profiles", "played", file("run/profiles.ini"));
    put("profiles", "default", "[main]\r\nnum_user=0\r\n");
    put("window", "played", file("run/game.ini"));
    put("window", "odd", "[main]\r\nname=Canopy test\r\nx=-40\r\ny=9999\r\nxs=100000\r\nys=0\r\nFlagScreen=6\r\n");

    // A recorded game as the game kept it beside the high scores, and one
    // given up and continued (two parts).
    put("record", "played", file("run/record.rec"));
    put("record", "continued",
        "canopy-recording 1\n1 start new mode=0 scheme=0 level=0 score=0 entered=0 set=1 seed=7 counter=0 idle=0 "
        "leafstep=0 btime=0 rtime=3775 rfade=0 rfadestart=0 hstate=17 hphase=-1 htick=0 hanim=13 hduration=40 "
        "hgate=0 hidle=200 hnext=2 hrepeat=0 hcount=0 hphrase=46 hvisible=1 hlatch=0 hseed=5 history=0d\n"
        "+0 u 13\n+80 p 1 145 120\n+1 r 1 145 120\n+3 m 1 150 121\n+2 c 122\n+0 d 37 1073741825\n+1 w 40\n"
        "+20 end 150 526f62696e\n+1 start continued mode=0 scheme=0 level=1 score=120 entered=150 set=1 seed=9 "
        "counter=4 idle=0 leafstep=9 btime=0 rtime=9000 rfade=2 rfadestart=8800 hstate=3 hphase=0 htick=0 hanim=-1 "
        "hduration=1 hgate=0 hidle=200 hnext=1 hrepeat=0 hcount=0 hphrase=0 hvisible=1 hlatch=0 hseed=6 history=-\n"
        "+5 d 27\n+1 u 27\n+40 end 180 526f62696e\n");

    // Replay scripts: the first byte registers the hooks (both, then none).
    for (const std::string& n : filesIn("tour", ".txt")) put("script", n, cat({3}, file("tour/" + n)));
    put("script", "no_hooks", cat({0}, file("tour/strategy.txt")));

    put("sndlib", "sound", file("snd/sound.ini"));
    put("minileaf", "minileaf", file("plain/data/minileaf/minileaf.ini"));
    put("anim", "hero", file("plain/data/anim/hero.ini"));
    // An animated window's key frames (no shipped layout has one yet).
    put("anim", "key_frames", "[0]\r\ntime=0\r\nx=10\r\ny=20\r\nvisible=1\r\n[1]\r\ntime=400\r\nx=200\r\ny=-30\r\n"
                              "visible=0\r\n[2]\r\ntime=900\r\nx=10\r\ny=20\r\nvisible=1\r\n");
    for (const std::string& n : filesIn("plain/data/ini", ".ini")) put("layout", n, file("plain/data/ini/" + n));

    if (missing) std::fprintf(stderr, "make_seeds: %d input files missing\n", missing);
    return missing ? 1 : 0;
}
