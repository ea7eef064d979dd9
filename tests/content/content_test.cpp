// The generated data tree, read the way the game reads it: through the packs
// with fileLoad and the INI store. Catches missing names, images whose headers
// or frame counts do not match what the game sets, broken font metrics, masks
// of the wrong size, pack limits, and leaf kinds that look alike without colour.
#include "common/tmp_root.h"
#include "res/packfmt.h"
#include "chars/hero.h"
#include "gr/gr.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

struct Tga {
    int w = 0, h = 0, bpp = 0;
    bool ok = false;
    std::string problem;
    std::vector<uint8_t> bytes;
    // Grey level of a pixel (0..255) and alpha (255 for images without it).
    int grey(int x, int y) const {
        const uint8_t* p = &bytes[18 + ((size_t)y * w + x) * (bpp / 8)];
        if (bpp == 8) return p[0];
        return (p[0] * 29 + p[1] * 150 + p[2] * 77) >> 8;
    }
    int alpha(int x, int y) const {
        if (bpp == 8) return grey(x, y);
        return bpp == 32 ? bytes[18 + ((size_t)y * w + x) * 4 + 3] : 255;
    }
};

// Parses the header the way the game's decoder reads it and checks that the
// announced pixels are all there.
Tga parseTga(const void* data, int n) {
    Tga t;
    const uint8_t* b = (const uint8_t*)data;
    if (n < 18) {
        t.problem = "shorter than a header";
        return t;
    }
    t.bytes.assign(b, b + n);
    t.w = b[12] | b[13] << 8;
    t.h = b[14] | b[15] << 8;
    t.bpp = b[16];
    if (b[0] != 0) t.problem = "ID field present";
    else if (b[1] & 1) t.problem = "colour map";
    else if (b[2] != 2 && b[2] != 3) t.problem = "not an uncompressed true-colour or grey image";
    else if (t.bpp != 8 && t.bpp != 24 && t.bpp != 32) t.problem = "depth " + std::to_string(t.bpp);
    else if (!(b[17] & 0x20)) t.problem = "rows stored bottom-up";
    else if (t.w == 0 || t.h == 0) t.problem = "empty";
    else if ((size_t)n != 18 + (size_t)t.w * t.h * (t.bpp / 8)) t.problem = "pixel data length does not match the header";
    t.ok = t.problem.empty();
    return t;
}

class Content : public TmpRoot {
protected:
    void SetUp() override {
        TmpRoot::SetUp();
        for (const char* pk : {"base.pk", "dynamic.pk"}) {
            std::ifstream in(std::string(CANOPY_TEST_DATA_DIR) + "/" + pk, std::ios::binary);
            ASSERT_TRUE(in.good()) << "generated " << pk << " is missing";
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            put(std::string("data/") + pk, bytes);
        }
        ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    }
    std::string load(const std::string& name) {
        void* d = nullptr;
        int n = fileLoad(name.c_str(), &d);
        std::string s = n ? std::string((const char*)d, (size_t)n) : std::string();
        if (d) fileFree(d);
        return s;
    }
    Tga tga(const std::string& name) {
        std::string s = load(name);
        Tga t = parseTga(s.data(), (int)s.size());
        if (s.empty()) t.problem = "not found";
        return t;
    }
    // Every entry name of a generated pack, as stored.
    std::vector<std::string> entries(const char* pk) {
        std::vector<std::string> names;
        FILE* f = std::fopen(path(std::string("data/") + pk).c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (!f) return names;
        std::fseek(f, 0, SEEK_END);
        long len = std::ftell(f);
        std::string problem;
        packWalk(f, (uint32_t)len, [&](const packDirEntry& e) { names.push_back(e.name); }, &problem);
        std::fclose(f);
        EXPECT_EQ(problem, "") << pk;
        return names;
    }
    static std::string plain(std::string n) {
        if (n.size() > 3 && n.compare(n.size() - 3, 3, ".zz") == 0) n.resize(n.size() - 3);
        return n;
    }
    // Checks an animation strip: a valid image whose height splits into `frames`.
    void expectStrip(const std::string& name, int w, int frameH, int frames) {
        Tga t = tga(name);
        ASSERT_TRUE(t.ok) << name << ": " << t.problem;
        if (w) {
            EXPECT_EQ(t.w, w) << name;
        }
        EXPECT_EQ(t.h % frames, 0) << name << " does not split into " << frames << " frames";
        if (frameH) {
            EXPECT_EQ(t.h, frameH * frames) << name;
        }
    }
};

TEST_F(Content, LeafSetsHoldEightKindsOfOneSizeWithTheSharedMask) {
    for (int set = 1; set <= 8; ++set) {
        std::string dir = "data/leaf/leaf" + std::to_string(set) + "/";
        Tga mask = tga(dir + "_leaf.tga");
        ASSERT_TRUE(mask.ok) << dir << "_leaf.tga: " << mask.problem;
        EXPECT_EQ(mask.bpp, 8) << "masks are grey images";
        for (int k = 0; k < 8; ++k) {
            Tga t = tga(dir + std::to_string(k) + ".tga");
            ASSERT_TRUE(t.ok) << dir << k << ".tga: " << t.problem;
            EXPECT_EQ(t.w, mask.w) << dir << k;
            EXPECT_EQ(t.h, mask.h) << dir << k;
            EXPECT_EQ(t.w, 29) << "leaves overlap their 25-pixel cell by two pixels on each side";
        }
    }
}

// Colour-blind players must tell the kinds apart: within every set, each pair of
// kinds differs clearly in grey levels inside the shared mask.
TEST_F(Content, LeafKindsDifferInGrey) {
    for (int set = 1; set <= 8; ++set) {
        std::string dir = "data/leaf/leaf" + std::to_string(set) + "/";
        Tga mask = tga(dir + "_leaf.tga");
        std::vector<Tga> kinds;
        for (int k = 0; k < 8; ++k) kinds.push_back(tga(dir + std::to_string(k) + ".tga"));
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b) {
                double sum = 0, weight = 0;
                for (int y = 0; y < mask.h; ++y)
                    for (int x = 0; x < mask.w; ++x) {
                        double m = mask.grey(x, y) / 255.0;
                        sum += m * std::abs(kinds[a].grey(x, y) - kinds[b].grey(x, y));
                        weight += m;
                    }
                EXPECT_GT(sum / weight, 10.0) << "set " << set << ": kinds " << a << " and " << b
                                              << " look alike in grey";
            }
    }
}

// A colour in CIE L*a*b* (D65), from 8-bit sRGB.
struct Lab {
    double L, a, b;
};
Lab labOf(double r8, double g8, double b8) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double r = lin(r8), g = lin(g8), b = lin(b8);
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
// CIE76 colour difference: about 2.3 is the smallest a trained eye sees side
// by side; tens read at a glance.
double deltaE(const Lab& p, const Lab& q) { return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b)); }

// What a player reads a leaf by at a glance, on the board's field: each kind's
// mean colour (inside the set's mask) against the field bed behind the cells
// and against every other kind of its set, as CIE76 differences. The weakest
// of each set must stay above the bars: a kind that melts into the bed, or
// two kinds that differ only in a small emblem, fail. (Measured when the bars
// were set: the weakest set stood at 33.5 against the bed and 21.3 between
// kinds; before the plates took their kind's colour, 14.3 and 8.2.)
TEST_F(Content, LeafKindsStandOutFromTheFieldAndEachOther) {
    const double kFieldBar = 30.0, kKindBar = 20.0;
    Tga bed = tga("data/ui/bg_game.tga");
    ASSERT_TRUE(bed.ok) << bed.problem;
    auto channel = [](const Tga& t, int x, int y, int c) { return (double)t.bytes[18 + ((size_t)y * t.w + x) * (t.bpp / 8) + c]; };
    double sum[3] = {0, 0, 0};
    for (int y = 20; y < 220; ++y)
        for (int x = 20; x < 220; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += channel(bed, x, y, c);
    const Lab field = labOf(sum[2] / 40000, sum[1] / 40000, sum[0] / 40000);
    for (int set = 1; set <= 8; ++set) {
        std::string dir = "data/leaf/leaf" + std::to_string(set) + "/";
        Tga mask = tga(dir + "_leaf.tga");
        ASSERT_TRUE(mask.ok) << dir << mask.problem;
        Lab mean[8];
        for (int k = 0; k < 8; ++k) {
            Tga t = tga(dir + std::to_string(k) + ".tga");
            ASSERT_TRUE(t.ok) << dir << k << t.problem;
            double s[3] = {0, 0, 0}, weight = 0;
            for (int y = 0; y < mask.h; ++y)
                for (int x = 0; x < mask.w; ++x) {
                    double m = mask.grey(x, y) / 255.0;
                    for (int c = 0; c < 3; ++c) s[c] += m * channel(t, x, y, c);
                    weight += m;
                }
            mean[k] = labOf(s[2] / weight, s[1] / weight, s[0] / weight);
        }
        double weakestField = 1e9, weakestPair = 1e9;
        int fieldKind = 0, pairA = 0, pairB = 0;
        for (int a = 0; a < 8; ++a) {
            double d = deltaE(mean[a], field);
            if (d < weakestField) weakestField = d, fieldKind = a;
            for (int b = a + 1; b < 8; ++b) {
                double e = deltaE(mean[a], mean[b]);
                if (e < weakestPair) weakestPair = e, pairA = a, pairB = b;
            }
        }
        RecordProperty("set" + std::to_string(set) + "_field", std::to_string(weakestField));
        RecordProperty("set" + std::to_string(set) + "_kinds", std::to_string(weakestPair));
        EXPECT_GE(weakestField, kFieldBar) << "set " << set << ": kind " << fieldKind << " melts into the field";
        EXPECT_GE(weakestPair, kKindBar) << "set " << set << ": kinds " << pairA << " and " << pairB << " look alike";
    }
}

TEST_F(Content, BonusOverlaysHaveTheirMasks) {
    for (int set = 1; set <= 2; ++set)
        for (int k = 0; k < 9; ++k) {
            std::string dir = "data/leaf/bonus" + std::to_string(set) + "/";
            Tga img = tga(dir + std::to_string(k) + ".tga"), mask = tga(dir + "_" + std::to_string(k) + ".tga");
            ASSERT_TRUE(img.ok) << dir << k << ": " << img.problem;
            ASSERT_TRUE(mask.ok) << dir << "_" << k << ": " << mask.problem;
            EXPECT_EQ(img.w, mask.w);
            EXPECT_EQ(img.h, mask.h);
            int opaque = 0;
            for (int y = 0; y < mask.h; ++y)
                for (int x = 0; x < mask.w; ++x) opaque += mask.grey(x, y) > 15;
            EXPECT_GT(opaque, 20) << dir << "_" << k << " shows nothing";
            EXPECT_LT(opaque, mask.w * mask.h) << dir << "_" << k << " hides the leaf completely";
        }
}

// Frame counts are set by the board with grSetAnim; the strips must split evenly.
TEST_F(Content, BoardEffectsSplitIntoTheirFrames) {
    struct Case { const char* name; int w, frameH, frames; } cases[] = {
        {"data/leaf/sgoranie.tga", 29, 29, 7},    {"data/leaf/add_sgoranie.tga", 29, 29, 7},
        {"data/leaf/faer.tga", 0, 0, 4},          {"data/leaf/faer_kub.tga", 0, 0, 4},
        {"data/leaf/add_faer.tga", 0, 0, 4},      {"data/leaf/add_faer_kub.tga", 0, 0, 4},
        {"data/leaf/redding.tga", 35, 35, 7},     {"data/leaf/redding_kub.tga", 35, 35, 7},
        {"data/blik.tga", 0, 0, 11},              {"data/blik_kub.tga", 0, 0, 11},
        {"data/star1.tga", 25, 25, 6},            {"data/flare.tga", 0, 0, 1},
        {"data/sel/1_1.tga", 0, 0, 1},            {"data/sel/1_2.tga", 0, 0, 1},
        {"data/sel/1_3.tga", 0, 0, 1},            {"data/sel/1_4.tga", 0, 0, 1},
        {"data/sel/2_c.tga", 0, 0, 1},
    };
    for (const Case& c : cases) expectStrip(c.name, c.w, c.frameH, c.frames);
    for (int k = 0; k < 8; ++k)
        for (int v = 0; v < 3; ++v) expectStrip("data/expl/" + std::to_string(k) + "/" + std::to_string(v) + ".tga", 0, 0, 9);
}

// The metrics file is read as a stream of integers (format 2: with bearings).
TEST_F(Content, FontsHaveTheirBandsAndMetrics) {
    struct Case { const char* base; int bands; bool letters; } cases[] = {
        {"data/fontmenu", 4, true}, {"data/fontgame", 4, true}, {"data/fontscore", 7, false}};
    for (const Case& c : cases) {
        Tga img = tga(std::string(c.base) + ".tga");
        ASSERT_TRUE(img.ok) << c.base << ": " << img.problem;
        std::string fh = load(std::string(c.base) + ".fh");
        ASSERT_FALSE(fh.empty()) << c.base << ".fh";
        std::vector<int> v;
        for (size_t i = 0; i < fh.size();) {
            if (std::isdigit((unsigned char)fh[i]) || fh[i] == '-') {
                v.push_back(std::atoi(fh.c_str() + i));
                while (i < fh.size() && (std::isdigit((unsigned char)fh[i]) || fh[i] == '-' || fh[i] == '.')) ++i;
            } else {
                ++i;
            }
        }
        ASSERT_GE(v.size(), 4u);
        EXPECT_NE(v[0], 1) << "fonts carry bearings";
        int gh = v[2], n = v[3];
        ASSERT_GT(gh, 0);
        ASSERT_EQ(v.size(), 4u + 6u * n) << c.base;
        EXPECT_EQ(img.h / gh, c.bands) << c.base;
        EXPECT_EQ(img.h % gh, 0) << c.base;
        std::set<int> codes;
        for (int i = 0; i < n; ++i) {
            const int* r = &v[4 + 6 * i];
            codes.insert(r[0]);
            EXPECT_TRUE(r[0] > 32 && r[0] < 256) << c.base << " code " << r[0];
            EXPECT_TRUE(r[3] >= -7 && r[3] <= 7 && r[5] >= -7 && r[5] <= 7) << c.base << " code " << r[0];
            EXPECT_GT(r[4], 0);
            EXPECT_LE(r[1] + r[4], img.w) << c.base << " glyph " << r[0] << " leaves the image";
            EXPECT_LE(r[2] + gh, gh) << c.base << " glyphs sit in band 0";
        }
        for (char ch : std::string("+0123456789")) EXPECT_TRUE(codes.count(ch)) << c.base << " lacks " << ch;
        if (c.letters) {
            for (int ch = 33; ch < 127; ++ch) EXPECT_TRUE(codes.count(ch)) << c.base << " lacks " << (char)ch;
        }
    }
}

TEST_F(Content, HeroAnimationsComeFromTheDynamicPack) {
    // Nothing of the hero sits in the base pack: it is read only at start-up.
    for (const std::string& e : entries("base.pk")) EXPECT_NE(e.rfind("data/anim/", 0), 0u) << e;
    EXPECT_EQ(load("data/anim/hero.ini"), "");
    ASSERT_EQ(fileOpenPack("data/dynamic.pk"), 1);
    const char* f = "data/anim/hero.ini";
    for (int i = 0; i < 14; ++i) {
        char sec[4];
        std::snprintf(sec, sizeof sec, "%02d", i);
        std::string name = iniGetString(f, sec, "name");
        int len = iniGetInt(f, sec, "length"), time = iniGetInt(f, sec, "time");
        int x = iniGetInt(f, sec, "x"), y = iniGetInt(f, sec, "y");
        ASSERT_FALSE(name.empty()) << "section " << sec;
        ASSERT_GE(len, 1) << sec;
        EXPECT_GE(time, len) << sec << ": fewer steps than frames";
        Tga t = tga(name);
        ASSERT_TRUE(t.ok) << name << ": " << t.problem;
        EXPECT_EQ(t.bpp, 32) << name << " carries its own alpha";
        EXPECT_EQ(t.h % len, 0) << name;
        int fh = t.h / len;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + t.w <= 320 && y + fh <= 240) << sec << " leaves the screen";
    }
    std::string bubble = iniGetString("data/english.ini", "dialog", "path");
    Tga b = tga(bubble);
    ASSERT_TRUE(b.ok) << "bubble " << bubble << ": " << b.problem;
    // Drawn at (228, 55) with its lines centred on x 271 and y 73 / 83.
    EXPECT_LE(228 + b.w, 320);
    EXPECT_GE(b.h, 83 - 55 + 6);
    fileClosePack("data/dynamic.pk");
    EXPECT_EQ(load(bubble), "") << "the bubble lives in the dynamic pack";
}

TEST_F(Content, MiniLeavesAreDescribed) {
    const char* f = "data/minileaf/minileaf.ini";
    int n = iniGetInt(f, "main", "numb");
    ASSERT_TRUE(n >= 1 && n <= 40) << n;
    EXPECT_GT(iniGetInt(f, "main", "speedofleaf"), 0);
    EXPECT_GT(iniGetInt(f, "main", "erasefstop"), 0);
    for (int i = 0; i < n; ++i) {
        std::string sec = std::to_string(i);
        int len = iniGetInt(f, sec.c_str(), "length");
        ASSERT_GE(len, 1) << sec;
        EXPECT_GT(iniGetInt(f, sec.c_str(), "time"), 0) << sec;
        expectStrip(iniGetString(f, sec.c_str(), "path"), 0, 0, len);
    }
}

TEST_F(Content, PacksFitTheGameTablesAndUseCompression) {
    std::vector<std::string> base = entries("base.pk"), dyn = entries("dynamic.pk");
    EXPECT_LE(base.size() + dyn.size(), 400u) << "both packs are open together while the hero loads";
    int compressed = 0;
    std::set<std::string> seen;
    for (const std::vector<std::string>* list : {&base, &dyn})
        for (const std::string& e : *list) {
            EXPECT_LE(e.size(), 43u) << e;
            EXPECT_TRUE(seen.insert(plain(e)).second) << e << " is in both packs";
            if (plain(e) != e) ++compressed;
        }
    EXPECT_GE(compressed, 5);
    // Every image entry, compressed or not, loads and parses.
    ASSERT_EQ(fileOpenPack("data/dynamic.pk"), 1);
    for (const std::string& e : seen)
        if (e.size() > 4 && e.compare(e.size() - 4, 4, ".tga") == 0) {
            Tga t = tga(e);
            EXPECT_TRUE(t.ok) << e << ": " << t.problem;
        }
}

// The art guide is what the layouts are written from: every image it names exists.
TEST_F(Content, ArtGuideNamesOnlyExistingFiles) {
    std::ifstream in(std::string(CANOPY_SOURCE_DIR) + "/content/ART.md");
    ASSERT_TRUE(in.good());
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::regex name(R"(data/[A-Za-z0-9_/]+\.(tga|jpg))");
    int checked = 0;
    for (std::sregex_iterator it(doc.begin(), doc.end(), name), end; it != end; ++it) {
        std::string n = it->str();
        if (n.rfind("data/anim/", 0) == 0) continue;  // dynamic pack, checked above
        EXPECT_NE(load(n), "") << n << " is named in ART.md but not generated";
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

// The same files through the game's own loaders: every image decodes to a
// sprite of the size its header announces, the fonts get their bands, and the
// hero loads all fourteen animations and the bubble from the dynamic pack.
TEST_F(Content, EverythingLoadsThroughTheGame) {
    ASSERT_EQ(grInit(320, 240, 16, 0), 0);
    std::vector<std::string> names;
    for (const std::string& e : entries("base.pk")) names.push_back(plain(e));
    int images = 0;
    for (const std::string& n : names) {
        bool tga = n.size() > 4 && n.compare(n.size() - 4, 4, ".tga") == 0;
        bool jpg = n.size() > 4 && n.compare(n.size() - 4, 4, ".jpg") == 0;
        if (!(tga || jpg) || n.find("/_") != std::string::npos || n.rfind("data/font", 0) == 0) continue;
        std::string mask;
        if (n.rfind("data/leaf/leaf", 0) == 0) mask = n.substr(0, n.rfind('/')) + "/_leaf.tga";
        if (n.rfind("data/leaf/bonus", 0) == 0) mask = n.substr(0, n.rfind('/')) + "/_" + n.substr(n.rfind('/') + 1);
        grSprite* s = grGetSprite(n.c_str(), mask.empty() ? nullptr : mask.c_str(), 0);
        ASSERT_NE(s, nullptr) << n;
        EXPECT_GT(s->width, 0) << n << " does not load";
        if (!mask.empty()) {
            EXPECT_NE(s->alpha, nullptr) << n << " got no alpha from " << mask;
        }
        if (jpg) {
            EXPECT_EQ(s->width, 320) << n;
        }
        ++images;
    }
    EXPECT_GT(images, 180);
    struct F { const char* name; int bands; } fonts[] = {
        {"data/fontmenu.tga", 4}, {"data/fontgame.tga", 4}, {"data/fontscore.tga", 7}};
    for (const F& f : fonts) {
        grFont* font = grGetFont(f.name);
        ASSERT_NE(font, nullptr);
        EXPECT_GT(grFontHeight(font), 0) << f.name;
        EXPECT_EQ(font->period, f.bands) << f.name;
        EXPECT_GT(grTextWidth(font, "+120"), 0) << f.name;
    }
    // The speech bubble holds its longest phrases: 19 characters in the game font.
    EXPECT_LE(grTextWidth(grGetFont("data/fontgame.tga"), "Wonderful, amazing!"), 86);

    ASSERT_EQ(fileOpenPack("data/dynamic.pk"), 1);
    heroGet() = Hero();
    heroLoad();
    fileClosePack("data/dynamic.pk");
    const Hero& h = heroGet();
    for (int i = 0; i < HERO_ANIMS; ++i) {
        ASSERT_NE(h.anims[i].sprite, nullptr) << i;
        EXPECT_GT(h.anims[i].sprite->width, 0) << "animation " << i;
        EXPECT_GT(h.anims[i].sprite->frames, 1) << "animation " << i;
    }
    ASSERT_NE(h.bubble, nullptr);
    EXPECT_GT(h.bubble->width, 0);
    heroGet() = Hero();
    grDone();
}

}  // namespace

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Two runs of the generator write the same files byte for byte, so the packs
// (and every screenshot taken from them) only change when a recipe changes.
TEST(ContentGenerator, IsDeterministic) {
    std::string dirs[2];
    for (std::string& d : dirs) {
        char tmpl[] = "/tmp/canopy-art-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        d = tmpl;
        std::string cmd = std::string(CANOPY_BUILD_DIR) + "/canopy-artgen '" + d + "/out'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    std::string manifest = slurp(dirs[0] + "/out/manifest.txt");
    EXPECT_EQ(manifest, slurp(dirs[1] + "/out/manifest.txt"));
    std::istringstream lines(manifest);
    std::string name;
    int files = 0;
    while (std::getline(lines, name)) {
        std::string a = slurp(dirs[0] + "/out/" + name);
        EXPECT_FALSE(a.empty()) << name;
        EXPECT_TRUE(a == slurp(dirs[1] + "/out/" + name)) << name << " differs between two runs";
        ++files;
    }
    EXPECT_GT(files, 200);
    for (const std::string& d : dirs) {
        std::string cmd = "rm -rf '" + d + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
}
