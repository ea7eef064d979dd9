/*
 * Tests the pack reader and the file, log and save helpers around it. Packs are built in memory
 * with packBuild and written into the fixture's folder with put. They are registered with
 * fileOpenPack and read back with fileLoad or packWalk, or through plain disk loads when no pack
 * holds the name. Pack data is handed out as a shared block counted per use, so each fileLoad here
 * is paired with fileFree or filePackRelease. Open packs and their entries stay in tables between
 * calls, so a test closes a pack or calls reset() before opening a path again. The error log
 * gerr.log is read back through log() to check what the reader reported.
 */
#include "common/tmp_root.h"
#include "res/packfmt.h"
#include <cstring>

namespace {
// Copies the characters of s one to one into bytes, for entry contents and expected pack images.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
// Reads n bytes at p as text, embedded zero bytes included.
std::string asText(const void* p, int n) { return std::string((const char*)p, (size_t)n); }

class Pack : public TmpRoot {
protected:
    // Loads name and returns its text ("<none>" when nothing), releasing it.
    std::string load(const char* name) {
        void* d = nullptr;
        int n = fileLoad(name, &d);
        if (!n) return d ? "<data without length>" : "<none>";
        std::string s = asText(d, n);
        // The text is copied out before the release, because fileFree may hand back the pack's
        // shared block.
        fileFree(d);
        return s;
    }
    // Closing first makes the read see every message so far; later errPrint calls still reach the
    // log after it.
    std::string log() { errClose(); return read("gerr.log"); }
};
}  // namespace

TEST_F(Pack, DataOffsetsFollowTheFormatByte) {
    // Format 2 pads to an even offset after the name's zero byte; format 1 does not.
    struct Case { int format; uint32_t first, second; } cases[] = {{1, 7, 16}, {2, 8, 18}, {3, 8, 18}};
    // Format 1: format byte at 0, length at 1..4, "a\0" at 5..6, data at 7, next header at 10,
    // "b\0" at 14..15, data at 16. Format 2 adds a pad at 7, so data starts at 8, "b\0" sits at
    // 15..16, a pad at 17 and data at 18.
    for (const Case& c : cases) {
        std::vector<uint8_t> pk = packBuild({{"a", bytes("xyz")}, {"b", bytes("12")}}, c.format);
        std::string expected(1, (char)c.format);
        expected += std::string("\x03\0\0\0a\0", 6);
        // 1+4+2 = 7 is odd, so formats 2 and above need one pad byte here.
        if (c.format >= 2) expected += '\0';
        expected += "xyz";
        ASSERT_EQ(std::string(pk.begin(), pk.begin() + (long)expected.size()), expected) << c.format;
        put("a.pk", pk);
        ASSERT_EQ(fileOpenPack("a.pk"), 1);
        EXPECT_EQ(load("a"), "xyz") << "format " << c.format;
        EXPECT_EQ(load("b"), "12") << "format " << c.format;
        FILE* f = std::fopen(path("a.pk").c_str(), "rb");
        std::vector<uint32_t> offsets;
        // packWalk reads the directory from the open file up to the given size and calls back once
        // per entry; offsets count from the file's start, format byte included.
        packWalk(f, (uint32_t)pk.size(), [&](const packDirEntry& e) { offsets.push_back(e.offset); }, nullptr);
        std::fclose(f);
        ASSERT_EQ(offsets.size(), 2u);
        EXPECT_EQ(offsets[0], c.first);
        EXPECT_EQ(offsets[1], c.second);
        // Closing lets the next case open the same path, since a second open of a path still open
        // returns 0.
        fileClosePack("a.pk");
    }
}

TEST_F(Pack, NamesMatchAcrossSlashesCaseAndTheZzSuffix) {
    std::string text = "[main]\r\nx=1\r\n";
    put("a.pk", packBuild({{"DATA\\Img\\Leaf.TGA", bytes("leaf")},
                           {"DATA/INI/FIRST.INI.zz", packZ(text.data(), text.size())},
                           {"other.txt.ZZ", bytes("upper suffix")}},
                          2));
    ASSERT_EQ(fileOpenPack("a.pk"), 1);
    EXPECT_EQ(load("data/img/leaf.tga"), "leaf");
    // The .zz entry is inflated on load and found under its name without the suffix.
    EXPECT_EQ(load("data/ini/first.ini"), text);
    EXPECT_EQ(load("other.txt"), "<none>");  // only a lower-case .zz is the suffix
    // The upper-case .ZZ belongs to the name, so the full name matches case-insensitively and the
    // raw bytes come back uninflated.
    EXPECT_EQ(load("OTHER.TXT.zz"), "upper suffix");

    // A lower-case .zz is ignored on either side; an upper-case .ZZ, a longer .zzz or an extra
    // character makes the names differ.
    EXPECT_TRUE(filePackNameEqual("a/b.ini", "A/B.INI.zz"));
    EXPECT_TRUE(filePackNameEqual("a/b.ini.zz", "a/b.ini"));
    EXPECT_FALSE(filePackNameEqual("a/b.ini", "a/b.ini.ZZ"));
    EXPECT_FALSE(filePackNameEqual("a/b.ini", "a/b.ini.zzz"));
    EXPECT_FALSE(filePackNameEqual("a/b", "a/bc"));
}

TEST_F(Pack, SharedBlockIsFreedOnlyByTheLastRelease) {
    put("a.pk", packBuild({{"one", bytes("shared data")}}, 2));
    ASSERT_EQ(fileOpenPack("a.pk"), 1);
    char *a = nullptr, *b = nullptr;
    // Both loads return the one 11-byte block and count two uses of it.
    ASSERT_EQ(fileLoad("one", &a), 11);
    ASSERT_EQ(fileLoad("one", &b), 11);
    EXPECT_EQ(a, b);
    fileFree(a);
    EXPECT_EQ(asText(b, 11), "shared data");  // still valid: under ASan a freed block would fault here
    // Any pointer inside the block is accepted, here 5 bytes in; on the last use it returns 0 and
    // the block becomes the caller's to free with std::free.
    EXPECT_EQ(filePackRelease(b + 5), 0);     // the last use: the entry lets go, the caller frees
    std::free(b);
    // The entry loads afresh afterwards.
    EXPECT_EQ(load("one"), "shared data");
}

TEST_F(Pack, EarlierPackWinsAndDataOutlivesItsPack) {
    put("data/base.pk", packBuild({{"same", bytes("base")}, {"onlybase", bytes("b")}}, 2));
    put("data/dynamic.pk", packBuild({{"SAME", bytes("dynamic")}, {"onlydyn", bytes("d")}}, 1));
    put("onlydyn", "disk");
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    ASSERT_EQ(fileOpenPack("data/dynamic.pk"), 1);
    // Both packs hold this name, the later one in upper case; the pack opened first answers.
    EXPECT_EQ(load("same"), "base");
    // A pack entry is found before the disk file of the same name.
    EXPECT_EQ(load("onlydyn"), "d");

    // Two users hold the dynamic pack's block when the pack closes.
    char *x = nullptr, *y = nullptr;
    ASSERT_EQ(fileLoad("onlydyn", &x), 1);
    ASSERT_EQ(fileLoad("onlydyn", &y), 1);
    // Closing succeeds while the block is still in use; the second close returns 0 because the
    // path is no longer open.
    ASSERT_EQ(fileClosePack("data/dynamic.pk"), 1);
    EXPECT_EQ(fileClosePack("data/dynamic.pk"), 0);
    EXPECT_EQ(load("onlydyn"), "disk");  // falls through to the disk now
    fileFree(x);
    EXPECT_EQ(*y, 'd');  // one user left: the block must still be there
    fileFree(y);
    // Closing the later pack also dropped the base pack's entry of the shared name.
    EXPECT_EQ(load("same"), "<none>");
    EXPECT_EQ(load("onlybase"), "b");
}

TEST_F(Pack, TableLimitsRefuseWhatDoesNotFit) {
    // Three packs at most, each path once.
    for (const char* p : {"a.pk", "b.pk", "c.pk", "d.pk"}) put(p, packBuild({{p, bytes("x")}}, 2));
    EXPECT_EQ(fileOpenPack("a.pk"), 1);
    EXPECT_EQ(fileOpenPack("a.pk"), 0);
    EXPECT_EQ(fileOpenPack("b.pk"), 1);
    EXPECT_EQ(fileOpenPack("c.pk"), 1);
    EXPECT_EQ(fileOpenPack("d.pk"), 0);
    // The refused pack is read as a disk file. Format byte 2, length 1 and "d.pk\0" end at offset
    // 10, which is even, so no pad comes before the data byte "x".
    EXPECT_EQ(load("d.pk"), std::string(1, 2) + std::string("\x01\0\0\0d.pk\0", 9) + "x");  // read from disk
    reset();

    // 400 entries over all packs; names of at most 43 characters.
    std::vector<packItem> many;
    // Entries e0 to e400 are one past the 400-entry table, and the 43-character name comes after
    // them, so neither it nor anything in b.pk finds room.
    for (int i = 0; i < 401; ++i) many.push_back({"e" + std::to_string(i), bytes("v" + std::to_string(i))});
    many.push_back({std::string(43, 'n'), bytes("ok")});
    put("a.pk", packBuild(many, 2));
    // Opened alone, b.pk skips and logs its 44-character name but still registers the entry after
    // it.
    put("b.pk", packBuild({{std::string(44, 'm'), bytes("long")}, {"after", bytes("fine")}}, 2));
    ASSERT_EQ(fileOpenPack("a.pk"), 1);
    ASSERT_EQ(fileOpenPack("b.pk"), 1);
    EXPECT_EQ(load("e399"), "v399");
    EXPECT_EQ(load("e400"), "<none>");
    EXPECT_EQ(load(std::string(43, 'n').c_str()), "<none>");  // table already full
    EXPECT_EQ(load("after"), "<none>");
    reset();
    ASSERT_EQ(fileOpenPack("b.pk"), 1);
    EXPECT_EQ(load(std::string(44, 'm').c_str()), "<none>");
    EXPECT_EQ(load("after"), "fine");
    EXPECT_NE(log().find("entry name too long"), std::string::npos);
}

TEST_F(Pack, UsesAreCappedAt255) {
    put("a.pk", packBuild({{"u", bytes("u")}}, 2));
    ASSERT_EQ(fileOpenPack("a.pk"), 1);
    std::vector<void*> held;
    for (int i = 0; i < 255; ++i) {
        void* d = nullptr;
        ASSERT_EQ(fileLoad("u", &d), 1) << i;
        held.push_back(d);
    }
    void* extra = nullptr;
    // The 256th use is refused: 0 is returned and the pointer stays null.
    EXPECT_EQ(fileLoad("u", &extra), 0);
    EXPECT_EQ(extra, nullptr);
    for (void* d : held) fileFree(d);
    // Once all uses are freed, the entry loads again.
    EXPECT_EQ(load("u"), "u");
}

TEST_F(Pack, DamagedPacksRegisterOnlyWholeEntries) {
    // An overlong name (1024 bytes, no zero) is skipped and the walk goes on after it.
    std::string pk(1, '\2');
    // Length 5, then 1024 name bytes with no zero. "ok" is found only if its header is read at
    // 1+4+1024 = 1029, right after those bytes, with its data at 1036.
    pk += std::string("\x05\0\0\0", 4) + std::string(1024, 'q');
    pk += std::string("\x02\0\0\0ok\0", 7);
    // Pads to an even data offset as format 2 needs; here 1036 is already even.
    if (pk.size() % 2) pk += '\0';
    pk += "hi";
    put("a.pk", pk);
    ASSERT_EQ(fileOpenPack("a.pk"), 1);
    EXPECT_EQ(load("ok"), "hi");
    reset();

    // A format 1 pack whose one whole entry g holds "gg"; each case appends a damaged entry t
    // after it.
    std::string good = std::string(1, '\1') + std::string("\x02\0\0\0g\0", 6) + "gg";
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"length field cut", good + std::string("\x05\0", 2)},
        {"name runs to the end", good + std::string("\x05\0\0\0abc", 7)},
        {"data cut short", good + std::string("\x10\0\0\0t\0", 6) + "short"},
        {"absurd length", good + std::string("\xff\xff\xff\xff", 4) + std::string("t\0xx", 4)},
        {"only the format byte", std::string(1, '\2')},
    };
    for (const Case& c : cases) {
        put("a.pk", c.bytes);
        ASSERT_EQ(fileOpenPack("a.pk"), 1) << c.what;
        // The pack made of only a format byte has no g to check.
        if (c.bytes.size() > 1) {
            EXPECT_EQ(load("g"), "gg") << c.what;
        }
        EXPECT_EQ(load("t"), "<none>") << c.what;
        reset();
    }
    EXPECT_NE(log().find("cut short"), std::string::npos);

    // A missing pack leaves the loads to the disk.
    put("x.txt", "disk");
    // Opening a pack that does not exist still returns 1, and loads go to the disk.
    EXPECT_EQ(fileOpenPack("c.pk"), 1);
    EXPECT_EQ(load("x.txt"), "disk");
}

TEST_F(Pack, RandomGarbageIsReadSafely) {
    uint32_t seed = 99;
    // A linear congruential generator with a fixed seed, so every run damages the packs the same
    // way; the top 24 bits of the state are used.
    auto rnd = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> pk = packBuild({{"a", bytes("hello")}, {"b.zz", packZ("zz", 2)}}, 2);
        int flips = 1 + (int)(rnd() % 6);
        // One to six bytes get random values; in one round out of three the pack is also cut to
        // between 1 byte and its full size.
        for (int i = 0; i < flips; ++i) pk[rnd() % pk.size()] = (uint8_t)rnd();
        if (rnd() % 3 == 0) pk.resize(rnd() % pk.size() + 1);
        put("a.pk", pk);
        // The result is not checked, since a damaged pack may or may not be accepted.
        fileOpenPack("a.pk");
        for (const char* n : {"a", "b", "b.zz"}) {
            void* d = nullptr;
            int len = fileLoad(n, &d);
            if (len) {
                volatile uint8_t sum = 0;
                // Reads every byte up to the returned length, so a length beyond the block would
                // read out of bounds; volatile keeps the loop from being dropped.
                for (int i = 0; i < len; ++i) sum ^= ((uint8_t*)d)[i];  // every byte is readable
            }
            fileFree(d);
        }
        reset();
    }
}

TEST_F(Pack, CompressedBlocksAreRefusedUnlessWhole) {
    std::string text(5000, 'w');
    std::vector<uint8_t> good = packZ(text.data(), text.size());
    char* out = nullptr;
    ASSERT_EQ(fileUnpack(good.data(), (int)good.size(), &out), 5000);
    EXPECT_EQ(std::string(out, 5000), text);
    fileFree(out);

    auto withSize = [&](const char* size8) {
        std::vector<uint8_t> v = good;
        // Overwrites the 8 size characters at offset 8, leaving the stream as it was.
        std::memcpy(v.data() + 8, size8, 8);
        return v;
    };
    std::vector<uint8_t> cut = good;
    cut.resize(cut.size() - 10);
    std::vector<uint8_t> corrupt = good;
    corrupt[20] ^= 0x55;
    struct Case { const char* what; std::vector<uint8_t> block; } cases[] = {
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"size not a number", withSize("  abc   ")},
        {"negative size", withSize("   -5000")},
        {"size above 64 MiB", withSize("99999999")},
        {"stated size larger than the stream", withSize("    6000")},
        {"stated size smaller than the stream", withSize("    4000")},
        {"stream cut short", cut},
        {"stream corrupt", corrupt},
    };
    for (const Case& c : cases) {
        // A non-null value is set first, so the check below sees fileUnpack reset out to null on
        // failure.
        out = (char*)1;
        EXPECT_EQ(fileUnpack(c.block.data(), (int)c.block.size(), &out), 0) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
    // Blanks, a sign and trailing text around the size are fine.
    std::vector<uint8_t> signedSize = withSize(" +5000xy");
    ASSERT_EQ(fileUnpack(signedSize.data(), (int)signedSize.size(), &out), 5000);
    fileFree(out);
    EXPECT_NE(log().find("fileUnpack(): bad uncompressed size"), std::string::npos);

    // A pack entry that does not inflate gives nothing and its raw block is released.
    put("a.pk", packBuild({{"t.ini.zz", cut}}, 2));
    ASSERT_EQ(fileOpenPack("a.pk"), 1);
    EXPECT_EQ(load("t.ini"), "<none>");
}

TEST_F(Pack, DiskFiles) {
    std::string text = "compressed on disk";
    put("d/a.iniz", packZ(text.data(), text.size()));
    put("d/b.ini.zz", packZ(text.data(), text.size()));
    put("d/empty", "");
    put("d/plain", "plain");
    // A disk file ending in .iniz is inflated as it loads, under its full name.
    EXPECT_EQ(load("d/a.iniz"), text);
    EXPECT_EQ(load("d/b.ini"), "<none>");  // the .zz rule is for pack entries only
    // An empty file gives length 0, which load() reports as nothing.
    EXPECT_EQ(load("d/empty"), "<none>");
    EXPECT_EQ(load("d/plain"), "plain");
    EXPECT_EQ(load(""), "<none>");
    EXPECT_EQ(fileOpen(nullptr, 1), nullptr);

    EXPECT_EQ(std::string(filePath("x/y.ini")), root + "/x/y.ini");
    std::string longName(FILE_PATH_LEN, 'p');
    // A name of FILE_PATH_LEN characters gives an empty path, and fileOpen refuses it.
    EXPECT_STREQ(filePath(longName.c_str()), "");
    EXPECT_EQ(fileOpen(longName.c_str(), 2), nullptr);

    FILE* f = fileOpen("d/plain", 1);
    ASSERT_NE(f, nullptr);
    // After the seek, fileSize still gives the whole length 5, and the next byte read is
    // "plain"[2], 'a'.
    fileSeek(f, 2);
    EXPECT_EQ(fileSize(f), 5);
    char c;
    EXPECT_EQ(fileRead(f, &c, 1), 1);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(fileClose(f), 1);
    EXPECT_EQ(fileClose(nullptr), 0);
}

TEST_F(Pack, SaveReplacesTheFileWhole) {
    EXPECT_EQ(fileSave("s.dat", "first", 5), 5);
    EXPECT_EQ(read("s.dat"), "first");
    EXPECT_EQ(fileSave("s.dat", "2nd", 3), 3);
    EXPECT_EQ(read("s.dat"), "2nd");
    // Saving zero bytes from null leaves an empty file and returns 0.
    EXPECT_EQ(fileSave("s.dat", nullptr, 0), 0);
    EXPECT_EQ(read("s.dat"), "");
    // No temporary file stays behind after the saves.
    EXPECT_FALSE(exists("s.dat.tmp"));
    EXPECT_EQ(fileSave("no/such/dir/s.dat", "x", 1), 0);
}

TEST_F(Pack, LogStartsWithTheBannerOnFirstMessage) {
    put("gerr.log", "old run");
    // The file is left alone until the first message comes.
    EXPECT_EQ(read("gerr.log"), "old run");  // nothing reported yet: untouched
    errPrint("one %d\n", 1);
    errPrint("two");
    std::string l = log();
    // The first line is the banner; the messages follow as printed, and the old text is gone.
    EXPECT_EQ(l.rfind("------------------- Compilation data: ", 0), 0u);
    size_t nl = l.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_NE(l.substr(0, nl).find(" time: "), std::string::npos);
    EXPECT_EQ(l.substr(nl + 1), "one 1\ntwo");
    errPrint("%s", std::string(5000, 'x').c_str());  // cut to 4095 characters
    l = log();
    // After the close in log(), the next message starts the log again with a new banner, so only
    // the cut message follows it.
    EXPECT_EQ(l.substr(l.find('\n') + 1), std::string(4095, 'x'));
}

// A message that comes every step is written once, and counted at the end;
// a flood of different ones stops at the cap with a last line saying so.
TEST_F(Pack, LogStaysBounded) {
    // The 5000 messages alternate between two texts, and one other message comes once at step 10.
    for (int i = 0; i < 5000; ++i) {
        errPrint("Error sound format - %s\n", i % 2 ? "click" : "fall");
        if (i == 10) errPrint("once\n");
    }
    // Adds one count line per repeated message, in the order they first came: 2500 each.
    errPrintRepeats();
    std::string l = log();
    EXPECT_EQ(l.substr(l.find('\n') + 1),
              "Error sound format - fall\nError sound format - click\nonce\n"
              "(came 2500 times in all: Error sound format - fall)\n"
              "(came 2500 times in all: Error sound format - click)\n");
    errClose();
    std::string line(200, 'x');
    // Each line is about 206 bytes, so the 20000 lines go far past ERR_LOG_MAX.
    for (int i = 0; i < 20000; ++i) errPrint("%d %s\n", i, line.c_str());  // 4 MB of different lines
    l = log();
    EXPECT_LE(l.size(), (size_t)ERR_LOG_MAX + 100);
    EXPECT_GT(l.size(), (size_t)ERR_LOG_MAX - 300);
    // The last line says the cap was reached; nothing printed after it is written.
    EXPECT_EQ(l.substr(l.rfind('\n', l.size() - 2) + 1), "gerr.log: 1 MiB reached, later messages of this run are dropped\n");
}

TEST_F(Pack, FolderPacksAreReadBackByTheGame) {
    std::string layout = "[main]\r\nx=1\r\n";
    put("src/data/ini/first.ini", layout);
    put("src/data/b.bin", std::string("\0\1\2", 3));
    put("src/data/a.txt", "plain");
    std::vector<uint8_t> pk;
    std::string err;
    ASSERT_TRUE(packBuildFolder(path("src"), {"data/ini/*"}, 2, &pk, &err)) << err;
    put("data/base.pk", pk);
    FILE* f = std::fopen(path("data/base.pk").c_str(), "rb");
    std::vector<std::string> names;
    EXPECT_EQ(packWalk(f, (uint32_t)pk.size(), [&](const packDirEntry& e) {
        names.push_back(e.name);
        // In format 2 every data offset is even.
        EXPECT_EQ(e.offset % 2, 0u);
    }, nullptr), 2);
    std::fclose(f);
    // Entries come in name order, with names relative to the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"data/a.txt", "data/b.bin", "data/ini/first.ini.zz"}));
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    EXPECT_EQ(load("data/ini/first.ini"), layout);
    EXPECT_EQ(load("data/b.bin"), std::string("\0\1\2", 3));
    // An upper-case lookup finds the lower-case name.
    EXPECT_EQ(load("DATA/A.TXT"), "plain");

    // What the game could not read whole is refused.
    put("long/" + std::string(41, 'n'), "x");
    // The "*" pattern compresses the file, so its stored name carries .zz and goes past the
    // reader's limit.
    EXPECT_FALSE(packBuildFolder(path("long"), {"*"}, 2, &pk, &err));  // 44 characters with .zz
    EXPECT_NE(err.find("longer than 43"), std::string::npos);
    for (int i = 0; i < 401; ++i) put("many/" + std::to_string(i), "");
    // 401 files are one more than the 400-entry table holds.
    EXPECT_FALSE(packBuildFolder(path("many"), {}, 2, &pk, &err));
    // A folder that does not exist fails too.
    EXPECT_FALSE(packBuildFolder(path("absent"), {}, 2, &pk, &err));
}
