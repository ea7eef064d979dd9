#include "common/tmp_root.h"
#include "res/packfmt.h"
#include <cstring>

namespace {
class Ini : public TmpRoot {};
std::string widen(const uint16_t* w) {
    std::string s;
    for (; *w; ++w) s += (char)*w;
    return s;
}
}  // namespace

TEST_F(Ini, ReadsValuesAsTheyStand) {
    put("a.ini",
        "top=above\r\n"
        "  [Main] trailing words\r\n"
        "\r\n\r\n"
        "\tX = 12 \r\n"
        "key1=one\n"
        "key==  = two\r"
        "empty=\r\n"
        "neg=-7x\r\n"
        "f=0.25\r\n"
        "; not a comment=really\r\n"
        "[other]\r\n"
        "key=three\r\n"
        "[main]\r\n"
        "late=never\r\n");
    EXPECT_EQ(iniGetInt("a.ini", "main", "x"), 12);
    EXPECT_STREQ(iniGetString("a.ini", "MAIN", "X"), "12 ");
    EXPECT_STREQ(iniGetString("a.ini", "main", "key"), "two");   // key1 is not key
    EXPECT_STREQ(iniGetString("a.ini", "main", "key1"), "one");
    EXPECT_STREQ(iniGetString("a.ini", "main", "empty"), "");
    EXPECT_EQ(iniGetInt("a.ini", "main", "neg"), -7);
    EXPECT_FLOAT_EQ(iniGetFloat("a.ini", "main", "f"), 0.25f);
    EXPECT_STREQ(iniGetString("a.ini", "main", "; not a comment"), "really");
    EXPECT_STREQ(iniGetString("a.ini", "other", "key"), "three");
    EXPECT_STREQ(iniGetString("a.ini", "main", "late"), "");  // the first section of a name wins
    EXPECT_STREQ(iniGetString("a.ini", "main", "top"), "");   // above every section
    EXPECT_STREQ(iniGetString("a.ini", "mai", "x"), "");
    EXPECT_STREQ(iniGetString("a.ini", "nothing", "x"), "");
    EXPECT_EQ(iniGetInt("a.ini", "main", "missing"), 0);
    EXPECT_EQ(iniGetInt("missing.ini", "main", "x"), 0);

    put("b.ini", "[s]\r\nlong=" + std::string(400, 'v') + "\r\nbig=99999999999\r\n");
    EXPECT_EQ(std::string(iniGetString("b.ini", "s", "long")), std::string(255, 'v'));
    EXPECT_EQ(iniGetInt("b.ini", "s", "big"), 2147483647);
}

TEST_F(Ini, WritesBackByteForByte) {
    // A new file: exactly the header and the key line.
    EXPECT_EQ(iniSetString("new.ini", "main", "name", "Leaf"), 19);
    EXPECT_EQ(read("new.ini"), "[main]\r\nname=Leaf\r\n");

    put("w.ini", "[main]\r\nx=1\r\n\r\n   \r\ny=2\r\n[snd]\r\nvol=0.5\r\n");
    iniSetInt("w.ini", "main", "z", 3);        // a new key becomes the first line
    EXPECT_EQ(read("w.ini"), "[main]\r\nz=3\r\nx=1\r\n\r\n   \r\ny=2\r\n[snd]\r\nvol=0.5\r\n");
    iniSetInt("w.ini", "main", "x", -40);      // blank lines after a changed value go
    EXPECT_EQ(read("w.ini"), "[main]\r\nz=3\r\nx=-40\r\ny=2\r\n[snd]\r\nvol=0.5\r\n");
    iniSetFloat("w.ini", "snd", "vol", 0.25f); // the last line
    iniSetString("w.ini", "fresh", "k", "v");
    EXPECT_EQ(read("w.ini"), "[main]\r\nz=3\r\nx=-40\r\ny=2\r\n[snd]\r\nvol=0.250000\r\n[fresh]\r\nk=v\r\n");
    EXPECT_EQ(iniGetInt("w.ini", "main", "x"), -40);

    // A last line without a line break gets one before a new section.
    put("nl.ini", "[a]\r\nk=1");
    iniSetString("nl.ini", "b", "k", "2");
    EXPECT_EQ(read("nl.ini"), "[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
    EXPECT_STREQ(iniGetString("nl.ini", "b", "k"), "2");
    put("hdr.ini", "[a]");
    iniSetString("hdr.ini", "a", "k", "1");
    EXPECT_EQ(read("hdr.ini"), "[a]\r\nk=1\r\n");
    iniSetString("hdr.ini", "a", "k", "22");  // a value at the very end
    EXPECT_EQ(read("hdr.ini"), "[a]\r\nk=22\r\n");
    // Byte-order marks at the start are not written back, however many there
    // were, and what was read reads again after the save (with the second
    // mark kept, the first [main] was a header only once the file was saved).
    put("bom.ini", "\xEF\xBB\xBF\xEF\xBB\xBF[main]\r\nx=1\r\n");
    EXPECT_EQ(iniGetInt("bom.ini", "main", "x"), 1);
    iniSetInt("bom.ini", "main", "y", 2);
    EXPECT_EQ(read("bom.ini"), "[main]\r\ny=2\r\nx=1\r\n");
    iniFree();
    EXPECT_EQ(iniGetInt("bom.ini", "main", "y"), 2);
    EXPECT_EQ(iniCheckText("\xEF\xBB\xBF\xEF\xBB\xBF[main]\r\n", 14), nullptr);
}

// The store remembers where recent sections are, and which are not there;
// every change must be seen through what it remembers.
TEST_F(Ini, RememberedSectionsFollowChanges) {
    put("r.ini", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n");
    put("s.ini", "[late]\r\nk=other file\r\n");
    // More sections in turn than are remembered at once, two of them missing.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* sec : {"a", "late", "b", "gone", "a", "b"}) iniGetString("r.ini", sec, "k");
    EXPECT_STREQ(iniGetString("s.ini", "late", "k"), "other file");  // the name in another file
    EXPECT_STREQ(iniGetString("r.ini", "late", "k"), "");
    iniSetString("r.ini", "late", "k", "3");  // its header is added at the end
    EXPECT_STREQ(iniGetString("r.ini", "late", "k"), "3");
    iniSetString("r.ini", "a", "longer", "a value that moves what follows");
    EXPECT_STREQ(iniGetString("r.ini", "b", "k"), "2");
    EXPECT_STREQ(iniGetString("r.ini", "late", "k"), "3");
    iniDeleteSection("r.ini", "a");
    EXPECT_STREQ(iniGetString("r.ini", "a", "k"), "");
    EXPECT_STREQ(iniGetString("r.ini", "b", "k"), "2");
    iniSetString("r.ini", "a", "k", "back");  // missing a moment ago
    EXPECT_STREQ(iniGetString("r.ini", "a", "k"), "back");
    EXPECT_EQ(read("r.ini"), "[b]\r\nk=2\r\n[late]\r\nk=3\r\n[a]\r\nk=back\r\n");
}

TEST_F(Ini, WritesGoToTheDiskEvenForPackedFiles) {
    put("data/base.pk", packBuild({{"data/ini/p.ini", {'[', 's', ']', '\n', 'k', '=', '1', '\n'}}}, 2));
    put("data/ini/other.ini", "");  // the folder exists on the disk, the file does not
    ASSERT_EQ(fileOpenPack("data/base.pk"), 1);
    EXPECT_EQ(iniGetInt("data/ini/p.ini", "s", "k"), 1);
    iniSetInt("data/ini/p.ini", "s", "k", 2);
    EXPECT_EQ(read("data/ini/p.ini"), "[s]\nk=2\r\n");
    EXPECT_EQ(iniGetInt("data/ini/p.ini", "s", "k"), 2);
}

TEST_F(Ini, TwoFilesStayCached) {
    put("a.ini", "[s]\r\nk=a1\r\n");
    put("b.ini", "[s]\r\nk=b1\r\n");
    put("c.ini", "[s]\r\nk=c1\r\n");
    EXPECT_STREQ(iniGetString("a.ini", "s", "k"), "a1");
    EXPECT_STREQ(iniGetString("b.ini", "s", "k"), "b1");
    EXPECT_STREQ(iniGetString("c.ini", "s", "k"), "c1");  // a leaves the cache
    put("a.ini", "[s]\r\nk=a2\r\n");
    put("c.ini", "[s]\r\nk=c2\r\n");
    EXPECT_STREQ(iniGetString("C.INI", "s", "k"), "c1");  // still cached (names ignore case)
    EXPECT_STREQ(iniGetString("a.ini", "s", "k"), "a2");  // reloaded
    // A missing file is cached as empty: creating it later is not noticed.
    EXPECT_STREQ(iniGetString("m.ini", "s", "k"), "");
    put("m.ini", "[s]\r\nk=now\r\n");
    EXPECT_STREQ(iniGetString("m.ini", "s", "k"), "");
    iniFree();
    EXPECT_STREQ(iniGetString("m.ini", "s", "k"), "now");
}

TEST_F(Ini, SectionsAreListedAndDeleted) {
    put("s.ini", "[one]\r\na=1\r\n [Two]\r\nb=2\r\n\r\n[three]\r\nc=3\r\n[broken\r\n");
    char buf[64];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(iniSections("s.ini", buf), 3);
    EXPECT_EQ(std::string(buf, 20), std::string("one\0Two\0three\0\0", 15) + std::string(5, 'x'));
    EXPECT_EQ(iniSections("s.ini", buf, 9), 2);  // names that do not fit are left out
    EXPECT_EQ(std::string(buf, 9), std::string("one\0Two\0\0", 9));

    iniDeleteSection("s.ini", "two");
    EXPECT_EQ(read("s.ini"), "[one]\r\na=1\r\n [three]\r\nc=3\r\n[broken\r\n");
    iniDeleteSection("s.ini", "three");
    EXPECT_EQ(read("s.ini"), "[one]\r\na=1\r\n [broken\r\n");
    iniDeleteSection("s.ini", "absent");
    EXPECT_EQ(read("s.ini"), "[one]\r\na=1\r\n [broken\r\n");

    // Listing reads the file afresh even when it is cached.
    EXPECT_STREQ(iniGetString("s.ini", "one", "a"), "1");
    put("s.ini", "[x]\r\n[y]\r\n");
    EXPECT_EQ(iniSections("s.ini", buf), 2);
    EXPECT_STREQ(buf, "x");
}

TEST_F(Ini, TranslatedTexts) {
    put("data/translation.ini", "#hello=Hallo Welt\r\n#bye=Tsch\xfc\xdf\r\n[later]\r\n#late=no\r\n");
    put("t.ini", "[s]\r\nplain=Hi\r\nkey=#hello\r\nbye=#bye\r\nlate=#late\r\nmissing=#nope\r\n");
    EXPECT_EQ(widen(iniGetText("t.ini", "s", "plain")), "Hi");
    EXPECT_EQ(widen(iniGetText("t.ini", "s", "key")), "Hallo Welt");
    const uint16_t* w = iniGetText("t.ini", "s", "bye");
    EXPECT_EQ(w[4], 0xFC);  // bytes widen as unsigned
    EXPECT_EQ(widen(iniGetText("t.ini", "s", "late")), "");
    EXPECT_EQ(widen(iniGetText("t.ini", "s", "missing")), "");
    EXPECT_EQ(widen(iniGetText("t.ini", "s", "nokey")), "");
}

TEST_F(Ini, MalformedTextIsReadSafely) {
    uint32_t seed = 7;
    auto rnd = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    const char alphabet[] = "[]=\r\n \tab\0#";
    for (int round = 0; round < 150; ++round) {
        std::string text;
        int n = (int)(rnd() % 80);
        for (int i = 0; i < n; ++i) text += alphabet[rnd() % (sizeof alphabet - 1)];
        put("f.ini", text);
        iniFree();
        iniGetString("f.ini", "a", "b");
        iniGetText("f.ini", "ab", "a");
        char buf[32];
        iniSections("f.ini", buf, sizeof buf);
        if (round % 3 == 0) iniDeleteSection("f.ini", "a");
        iniSetString("f.ini", "a", "b", "v");
        EXPECT_STREQ(iniGetString("f.ini", "a", "b"), "v") << round;
    }
    // Names beyond 255 characters are refused, not cut.
    std::string longName(300, 'n');
    EXPECT_EQ(iniSetInt(longName.c_str(), "s", "k", 1), 0);
    EXPECT_STREQ(iniGetString(longName.c_str(), "s", "k"), "");
}
