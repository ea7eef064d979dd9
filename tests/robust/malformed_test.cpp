// A folder of small damaged files, one per kind of damage, each loaded through
// the loader the game uses for it. Every one is refused or read safely (the
// sanitizer build catches any read outside a buffer), the loaders keep
// working for good files afterwards, and where a developer needs to know, the
// log says which file and why in one line.
#include "common/tmp_root.h"
#include "robust/robust_support.h"

#include "chars/hiscore.h"
#include "gr/font.h"
#include "gr/sprite.h"
#include "res/packfmt.h"
#include "res/prof.h"
#include "snd/dib.h"
#include "snd/snd.h"

#include <glob.h>
#include <memory>
#include <unistd.h>

namespace {

// Stands for the temporary program folder in expected log lines.
#define ROOT_MARK "<root>/"

class Malformed : public TmpRoot {
protected:
    // Runs one load with a fresh log and returns the log's lines.
    template <class F> std::vector<std::string> logged(F load) {
        errClose();
        std::remove(path("gerr.log").c_str());
        load();
        return logLines(root);
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) s += l + " | ";
        return s;
    }
};

// The pack reader: each pack holds a good entry first, then the damage.
TEST_F(Malformed, Packs) {
    const std::string text = "fine";
    Bytes good = packBuild({{"ok", bytesOf(text)}}, 2);
    auto withTail = [&](const Bytes& tail) {
        Bytes b = good;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    Bytes longName = {4, 0, 0, 0};
    longName.insert(longName.end(), 1024, 'n');
    Bytes afterLong = packBuild({{"after", bytesOf("also")}}, 1);
    longName.insert(longName.end(), afterLong.begin() + 1, afterLong.end());
    Bytes pastEnd = withTail({0xFF, 0xFF, 0, 0, 'b', 0, 'x'});
    Bytes absurd = packZ("abc", 3);
    std::memcpy(&absurd[8], "99999999", 8);
    Bytes noInflate = packZ("abcdef", 6);
    noInflate[20] ^= 0x55;
    Bytes shortZ = packZ("abcdef", 6);
    shortZ.resize(shortZ.size() - 3);
    std::vector<packItem> many;
    for (int i = 0; i < FILE_MAX_ENTRIES + 1; ++i) many.push_back({"e" + std::to_string(i), bytesOf("x")});

    struct Case {
        const char* what;
        Bytes pack;
        const char* load;      // entry to load
        const char* expected;  // its content, or null when refused
        const char* logSays;   // null: nothing to say
    } cases[] = {
        {"name without its zero byte", withTail({5, 0, 0, 0, 'n', 'a', 'm', 'e'}), "ok", "fine", "runs past the end"},
        {"1024-byte name (skipped unread, as the format says)", withTail(longName), "after", "also", nullptr},
        {"length past the end", pastEnd, "ok", "fine", "cut short"},
        // A damaged entry is named with its pack.
        {"absurd uncompressed size", packBuild({{"ok", bytesOf(text)}, {"z.zz", absurd}}, 2), "z", nullptr,
         "fileUnpack(): entry z.zz of a.pk: bad uncompressed size '99999999'"},
        {"stream that does not inflate", packBuild({{"z.zz", noInflate}}, 1), "z", nullptr,
         "fileUnpack(): entry z.zz of a.pk: stream does not inflate"},
        {"stream cut short", packBuild({{"z.zz", shortZ}}, 1), "z", nullptr, "entry z.zz of a.pk: stream does not inflate"},
        {"more entries than the table holds", packBuild(many, 2), "e399", "x", "entry table full, e400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("a.pk", c.pack);
        std::string got = "<refused>";
        auto lines = logged([&] {
            ASSERT_EQ(fileOpenPack("a.pk"), 1);
            void* d = nullptr;
            int n = fileLoad(c.load, &d);
            if (n > 0) got.assign((const char*)d, (size_t)n);
            fileFree(d);
        });
        EXPECT_EQ(got, c.expected ? c.expected : "<refused>");
        if (c.logSays) {
            ASSERT_EQ(lines.size(), 1u) << joined(lines);
            EXPECT_NE(lines[0].find(c.logSays), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << joined(lines);
        }
        fileClosePack("a.pk");
    }

    // One pack more than the table holds is refused; the others stay usable.
    for (const char* p : {"a.pk", "b.pk", "c.pk", "d.pk"}) put(p, good);
    auto lines = logged([&] {
        for (const char* p : {"a.pk", "b.pk", "c.pk"}) EXPECT_EQ(fileOpenPack(p), 1);
        EXPECT_EQ(fileOpenPack("d.pk"), 0);
    });
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_NE(lines[0].find("too many packs open for d.pk"), std::string::npos);
    void* d = nullptr;
    ASSERT_EQ(fileLoad("ok", &d), 4);
    fileFree(d);
}

// Packs that cannot be read, and a picture in a damaged entry: one line
// naming the file and what is wrong, and at most one box. Pictures of a
// missing pack, or found but damaged, are not reported as "not found".
TEST_F(Malformed, PacksThatCannotBeUsed) {
    Bytes broken = packZ("picture bytes", 13);
    broken[20] ^= 0x55;
    put("b.pk", packBuild({{"data/pic.tga.zz", broken}}, 2));
    mkdir(path("c.pk").c_str(), 0755);
    put("d.pk", "");
    struct Case {
        const char* what;
        const char* pack;  // opened, then "data/pic.tga" loaded as a sprite
        const char* logSays;
        const char* box;   // the one box shown; null: none
    } cases[] = {
        {"missing pack", "a.pk", "fileOpenPack(): " ROOT_MARK "a.pk: file not found", "[message box] file not found: a.pk"},
        {"folder in place of a pack", "c.pk", "fileOpen(): " ROOT_MARK "c.pk is a folder, not a file",
         "[message box] not a file: c.pk"},
        {"empty pack", "d.pk", "fileOpenPack(): " ROOT_MARK "d.pk: empty file", "[message box] empty file: d.pk"},
        {"damaged entry", "b.pk", "fileUnpack(): entry data/pic.tga.zz of b.pk: stream does not inflate", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string said = c.logSays;
        size_t mark = said.find(ROOT_MARK);
        if (mark != std::string::npos) said.replace(mark, std::strlen(ROOT_MARK), root + "/");
        grSprite* s = nullptr;
        testing::internal::CaptureStderr();
        auto lines = logged([&] {
            EXPECT_EQ(fileOpenPack(c.pack), 1);
            s = grGetSprite("data/pic.tga");
        });
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(lines.size(), 1u) << joined(lines);
        EXPECT_NE(lines[0].find(said), std::string::npos) << lines[0];
        EXPECT_EQ(err.find("larger than 16 MiB"), std::string::npos) << err;
        size_t boxes = 0;
        for (size_t p = err.find("[message box]"); p != std::string::npos; p = err.find("[message box]", p + 1)) boxes++;
        EXPECT_EQ(boxes, c.box ? 1u : 0u) << err;
        if (c.box) {
            EXPECT_NE(err.find(c.box), std::string::npos) << err;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->width, 0);
        grReleaseSprite(s);
        fileClosePack(c.pack);
    }
}

// Images through the sprite loader: refused ones leave an empty sprite and
// name the file in the log; the next good image loads.
TEST_F(Malformed, Images) {
    struct Case {
        const char* what;
        const char* file;
        Bytes bytes;
        bool loads;
        int logLines;  // the loader's line, plus the library's own reason for JPEG (-1: a warning may come)
    } cases[] = {
        {"pixels shorter than the header says", "short.tga", tgaBytes(2, 24, 4, 4, false, 47), false, 1},
        {"colour map past the end", "map.tga", [] { Bytes b = tgaBytes(1, 8, 2, 2, true, 4); b.resize(300); return b; }(), false, 1},
        {"colour map of another size", "map16.tga", [] { Bytes b = tgaBytes(1, 8, 2, 2, true, 4); b[7] = 16; return b; }(), false, 1},
        {"16-bit pixels with alpha bits", "alpha16.tga", tgaBytes(2, 16, 2, 2, false, 8, 0, 0x21), true, 0},
        {"non-zero ID length", "id.tga", tgaBytes(2, 24, 1, 1, false, 3 + 4, 4), false, 1},
        {"RLE image type", "rle.tga", tgaBytes(10, 24, 2, 2, false, 12), false, 1},
        {"15-bit depth", "d15.tga", tgaBytes(2, 15, 2, 2, false, 8), false, 1},
        {"huge dimensions", "huge.tga", tgaBytes(2, 8, 65535, 65535, false, 64), false, 1},
        {"truncated JPEG headers", "cuthead.jpg", [] { Bytes b = jpegBytes(64, 64, 3); b.resize(200); return b; }(), false, 2},
        {"truncated JPEG data", "cut.jpg", [] { Bytes b = jpegBytes(64, 64, 3); b.resize(b.size() * 3 / 4); return b; }(), true, -1},
        {"JPEG of 4096 x 4096 pixels", "big.jpg", [] {
             Bytes b = jpegBytes(16, 16, 3);
             for (size_t i = 0; i + 8 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) {  // the frame header: height, then width
                     b[i + 5] = 0x10, b[i + 6] = 0x00, b[i + 7] = 0x10, b[i + 8] = 0x00;
                     break;
                 }
             return b;
         }(), false, 2},
        {"JPEG with too many scans", "scans.jpg", jpegBytes(16, 16, 1, 110), false, 2},
        {"not a JPEG at all", "text.jpg", bytesOf("just some text"), false, 2},
        {"greyscale JPEG", "grey.jpg", jpegBytes(8, 8, 1), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = std::string("data/") + c.file;
        put(name, c.bytes);
        grSprite* s = nullptr;
        auto lines = logged([&] { s = grGetSprite(name.c_str()); });
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->pixels != nullptr && s->width > 0, c.loads);
        if (c.logLines >= 0) {
            ASSERT_EQ((int)lines.size(), c.logLines) << joined(lines);
        } else {
            EXPECT_LE(lines.size(), 1u) << "at most the library's warning: " << joined(lines);
        }
        if (!c.loads) {
            EXPECT_NE(lines.back().find(name + " is damaged"), std::string::npos) << lines.back();
        }
        grReleaseSprite(s);
    }
    EXPECT_EQ(logged([] {}).size(), 0u);
    put("data/good.tga", tgaBytes(2, 24, 2, 2, false, 12));
    grSprite* s = grGetSprite("data/good.tga");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 2);
    grReleaseSprite(s);
}

// Font metrics: damage keeps the default cells and every number in range.
TEST_F(Malformed, FontMetrics) {
    put("data/f.tga", tgaBytes(2, 24, 16, 24, false, 16 * 24 * 3));
    struct Case {
        const char* what;
        std::string text;
        int height;  // glyph height afterwards (the image height when unusable)
        bool logged;
    } cases[] = {
        {"empty", "", 24, false},
        {"header cut short", "2 0", 24, true},
        {"height of zero", "2 0 0 1 65 0 0 0 8 0", 24, true},
        {"huge height", "2 0 99999999999 1", 24, true},
        {"codes and positions out of range, records cut short", "2 0 12 4 -1 0 0 0 8 0 256 0 0 0 8 0 66 70000 -5 0 8 0 67 1", 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("data/f.fh", c.text);
        grFont* f = nullptr;
        auto lines = logged([&] { f = grGetFont("data/f.tga"); });
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(grFontHeight(f), c.height) << "the metrics' height, or the image's";
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u) << joined(lines);
        // Codes outside the table are skipped; a position beyond 16 bits keeps
        // its low bits (drawing clamps every cell to the image).
        EXPECT_EQ(f->glyphWidth[255], 16);
        if (c.height == 12) {
            EXPECT_EQ(f->glyphPos['B'][0], 70000 & 0xFFFF);
        }
        grReleaseSprite(f);
        grSpriteTableClear();
    }
}

// Sounds through the sound library on a device of the test's own.
TEST_F(Malformed, Sounds) {
    static dibDevice device = {[](int, int, int, void (*)(void*), void*) { return true; },
                               [](const int16_t*, int) {}, [] {}};
    dibSetDevice(&device);
    ASSERT_EQ(sndInit(), 1);
    Bytes nearEnd(1000, 'x');
    std::memcpy(&nearEnd[996], "RIFF", 4);
    Bytes fmtZero = bytesOf(std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    fmtZero.insert(fmtZero.end(), {0, 0, 0, 0});
    Bytes odd = wavBytes(1, 1, 8, 0, 0);
    odd.resize(odd.size() - 8);  // drop "data" and its size
    for (char ch : std::string("LIST\x03\0\0\0abc\0data\x04\0\0\0\x80\x81\x82\x83", 24)) odd.push_back((uint8_t)ch);
    // Two thirds in, the headers (about 4 KB of codebooks) are well behind.
    Bytes ogg = soundFixture("stereo44k.ogg");
    ASSERT_GT(ogg.size(), 12000u);
    Bytes oggCut(ogg.begin(), ogg.begin() + (long)ogg.size() * 2 / 3);
    Bytes oggHole = ogg;
    for (size_t i = ogg.size() * 2 / 3; i < ogg.size() * 2 / 3 + 200; ++i) oggHole[i] ^= 0xA5;
    Bytes oggHeaderOnly(ogg.begin(), ogg.begin() + 1000);

    struct Case {
        const char* what;
        const char* file;
        Bytes bytes;
        bool plays;
        const char* logSays;
    } cases[] = {
        {"data size larger than the file", "long.wav", wavBytes(1, 1, 8, 100000, 40), true, nullptr},
        {"tag at the end of the search window", "near.wav", nearEnd, false, "it is not WAVE file"},
        {"zero-size fmt chunk", "fmt0.wav", fmtZero, false, "it is not WAVE file"},
        {"odd chunk padding", "odd.wav", odd, true, nullptr},
        {"compressed samples", "adpcm.wav", wavBytes(2, 1, 4, 8, 8), false, "only unpacked PCM data supported"},
        {"stereo", "stereo.wav", wavBytes(1, 2, 8, 8, 8), false, "only MONO samples supported"},
        {"16-bit samples", "s16.wav", wavBytes(1, 1, 16, 8, 8), false, "support only 8-bit samples"},
        {"Ogg cut short", "cut.ogg", oggCut, true, nullptr},
        {"Ogg with a damaged stretch", "hole.ogg", oggHole, true, nullptr},
        {"Ogg headers cut short", "head.ogg", oggHeaderOnly, false, "Error sound format - data/head.ogg"},
        {"not an Ogg file", "text.ogg", bytesOf("OggS but not really"), false, "Error sound format - data/text.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = std::string("data/") + c.file;
        put(name, c.bytes);
        sndEntry* e = nullptr;
        auto lines = logged([&] { e = sndPlay(name.c_str()); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(((sndSample*)e)->channel >= 0, c.plays);
        if (c.logSays) {
            // The reason, then the library's line naming the file.
            ASSERT_GE(lines.size(), 1u);
            ASSERT_LE(lines.size(), 2u) << joined(lines);
            EXPECT_NE(joined(lines).find(c.logSays), std::string::npos) << joined(lines);
            EXPECT_NE(lines.back().find("Error sound format - " + name), std::string::npos) << joined(lines);
        } else {
            EXPECT_TRUE(lines.empty()) << joined(lines);
        }
        int16_t out[DIB_BUFFER_SAMPLES];
        for (int i = 0; i < 40; ++i) dibMix(out, DIB_BUFFER_SAMPLES);  // plays to the end
    }
    put("data/good.wav", wavBytes(1, 1, 8, 64, 64));
    sndEntry* e = sndPlay("data/good.wav");
    ASSERT_NE(e, nullptr);
    EXPECT_GE(((sndSample*)e)->channel, 0);
    sndDone();
    dibSetDevice(nullptr);
}

// Text files: INI text of any bytes, "profiles.ini" beyond what the table
// holds, "highscore.dat" of the wrong size.
TEST_F(Malformed, SavedData) {
    std::string binary;
    for (int i = 0; i < 600; ++i) binary += (char)(i * 7 % 256);
    put("bin.ini", binary + "\n[main]\nx=5");
    EXPECT_EQ(iniGetInt("bin.ini", "main", "x"), 5);
    put("long.ini", "[main]\r\nx=" + std::string(5000, 'v'));
    EXPECT_EQ(std::string(iniGetString("long.ini", "main", "x")), std::string(255, 'v'));
    put("nul.ini", std::string("[ma\0in]\r\n[]\r\n[main]\r\nx=1\r\n", 26));
    char list[64];
    EXPECT_EQ(iniSections("nul.ini", list, sizeof list), 1);
    EXPECT_STREQ(list, "main") << "names the list cannot hold do not end it early";

    // A header line that goes on with another '[' cannot hold keys: a write
    // goes to a section of its own and reads back, also from the disk.
    put("hdr.ini", "[main][x]\r\ny=1\r\n");
    EXPECT_GT(iniSetString("hdr.ini", "main", "k", "v"), 0);
    EXPECT_STREQ(iniGetString("hdr.ini", "main", "k"), "v");
    iniFree();
    EXPECT_STREQ(iniGetString("hdr.ini", "main", "k"), "v");
    EXPECT_EQ(read("hdr.ini"), "[main][x]\r\ny=1\r\n[main]\r\nk=v\r\n");

    auto t = std::make_unique<ProfileTable>();
    std::string many = "[main]\r\nnum_user=129\r\ncurrent_user=128\r\n";
    for (int i = 0; i < 129; ++i)
        many += "[" + std::to_string(i) + "]\r\nname=" + std::string(40, (char)('a' + i % 26)) + "\r\ndata00=" +
                std::string(400, '9') + "||\r\n";
    struct ProfCase { const char* what; std::string text; int count, current; bool keptAside; } profCases[] = {
        {"129 players, long names and texts", many, PROF_MAX, -1, true},
        {"negative count", "[main]\r\nnum_user=-3\r\ncurrent_user=-2\r\n", 0, 0, false},
        // No player is invented for what num_user claims: the default one only.
        {"count beyond any integer", "[main]\r\nnum_user=99999999999999\r\ncurrent_user=2\r\n", 0, 0, true},
        // The game's own saves may leave a deleted player's section behind.
        {"a section after num_user", "[main]\r\nnum_user=1\r\ncurrent_user=0\r\n[0]\r\nname=a\r\n[1]\r\nname=b\r\n", 1,
         0, false},
    };
    // Removes the copies kept aside; returns how many there were.
    auto takeCopies = [&] {
        glob_t g;
        size_t n = glob(path("profiles.ini.damaged-*").c_str(), 0, nullptr, &g) == 0 ? g.gl_pathc : 0;
        for (size_t i = 0; i < n; ++i) unlink(g.gl_pathv[i]);
        globfree(&g);
        return n;
    };
    for (const ProfCase& c : profCases) {
        SCOPED_TRACE(c.what);
        iniFree();
        savedForget();
        takeCopies();
        put("profiles.ini", c.text);
        profLoad(t.get());
        EXPECT_EQ(t->count, c.count);
        EXPECT_EQ(t->current, c.current);
        EXPECT_EQ(takeCopies(), c.keptAside ? 1u : 0u);
        for (int i = 0; i < t->count; ++i) {
            EXPECT_LE(std::strlen(t->records[i].name), 11u);
            EXPECT_LE(std::strlen(t->records[i].data[0][0]), 255u);
        }
    }

    // An empty file is a first start; the others are damaged and kept aside.
    struct ScoreCase { size_t size; const char* logSays; } scoreCases[] = {
        {0, nullptr}, {959, "holds 959 of 960 bytes"}, {961, "holds 961 of 960 bytes"}};
    for (const ScoreCase& c : scoreCases) {
        SCOPED_TRACE(c.size);
        Bytes b(c.size, 'N');  // names without terminators throughout
        for (size_t i = 720; i < c.size; ++i) b[i] = (uint8_t)i;
        put("highscore.dat", b);
        hiscoreClear();
        auto lines = logged([] { hiscoreLoad(); });
        for (int k = 0; k < HISCORE_TABLES * HISCORE_ENTRIES; ++k)
            EXPECT_LE(std::strlen(hiscoreName(k / 10, k % 10)), 11u);
        std::string all = joined(lines);
        if (c.logSays) {
            EXPECT_NE(all.find(c.logSays), std::string::npos) << all;
        }
        if (c.size) {
            EXPECT_NE(all.find("names without terminator"), std::string::npos) << all;
        } else {
            EXPECT_TRUE(lines.empty()) << all;
        }
        EXPECT_LE(lines.size(), 2u);
        savedForget();
    }

    // An INI file larger than the game reads is refused with a line, unread.
    put("data/big.ini", "[main]\r\nx=5\r\n" + std::string(FILE_MAX_INI, ';'));
    auto lines = logged([] { EXPECT_EQ(iniGetInt("data/big.ini", "main", "x"), 0); });
    ASSERT_EQ(lines.size(), 1u) << joined(lines);
    EXPECT_NE(lines[0].find(path("data/big.ini") + " is " + std::to_string(FILE_MAX_INI + 13) +
                            " bytes, more than the 4 MiB the game reads from an INI file"),
              std::string::npos)
        << lines[0];
}

}  // namespace
