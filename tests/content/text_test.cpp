// canopy-text, the build's converter of the UTF-8 text files to the game's
// Windows-1252: the bytes it writes, and the files it refuses (naming file and
// line) rather than letting a wrong letter reach the game.
#include "common/tmp_dir.h"
#include "core/charset.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Result {
    int rc;
    std::string out;
};

Result convert(const TmpDir& d, const std::string& in) {
    d.put("in.ini", in);
    std::string cmd = std::string(CANOPY_BUILD_DIR) + "/canopy-text '" + d.path("in.ini") + "' '" +
                      d.path("out.ini") + "' 2>&1";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    r.rc = pclose(p);
    return r;
}

TEST(CanopyText, WritesWindows1252) {
    TmpDir d;
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"[a]\r\nkey=plain ASCII\r\n", "[a]\r\nkey=plain ASCII\r\n"},
        {"\xef\xbb\xbf#back=Zur\xc3\xbc" "ck\n", "#back=Zur\xfc" "ck\n"},           // byte-order mark dropped
        {"x=\xc5\x93uf \xe2\x82\xac \xe2\x80\x9e\xe2\x80\x9c\n", "x=\x9c" "uf \x80 \x84\x93\n"},  // 0x80-0x9F
        {"x=Bonus\xc2\xa0!\n", "x=Bonus\xa0!\n"},                                      // no-break space
        {"x=\xc3\xb1\xc3\xbf\n", "x=\xf1\xff\n"},
    };
    for (const Case& c : cases) {
        Result r = convert(d, c.in);
        EXPECT_EQ(r.rc, 0) << c.in << r.out;
        EXPECT_EQ(d.read("out.ini"), c.out) << c.in;
    }
}

TEST(CanopyText, RefusesWhatTheSetLacksNamingTheLine) {
    TmpDir d;
    struct Case {
        const char* in;
        const char* message;
    } cases[] = {
        {"a=1\nb=\xc4\x81\n", ":2: U+0101"},        // a-macron: no place in the set
        {"a=\xc2\x85\n", ":1: U+0085"},              // a C1 control: its byte means another letter
        {"a=1\n\nc=\xc3\n", ":3: byte 0xC3 is not UTF-8"},  // cut short
        {"a=\xc0\xaf\n", ":1: byte 0xC0 is not UTF-8"},      // overlong
        {"a=\xed\xa0\x80\n", ":1: byte 0xED is not UTF-8"},  // a surrogate
    };
    for (const Case& c : cases) {
        std::remove(d.path("out.ini").c_str());
        Result r = convert(d, c.in);
        EXPECT_NE(r.rc, 0) << c.in;
        EXPECT_NE(r.out.find(d.path("in.ini") + c.message), std::string::npos) << r.out;
        EXPECT_FALSE(d.exists("out.ini")) << c.in;  // nothing half-converted is left
    }
}

// Every byte the set defines turns into its code point and back.
TEST(Charset, EveryDefinedByteRoundTrips) {
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        uint32_t cp = charsetToUnicode((uint8_t)b);
        if (b && !cp) continue;  // one of the five undefined bytes
        ++defined;
        EXPECT_EQ(charsetFromUnicode(cp), b) << b;
    }
    EXPECT_EQ(defined, 251);
    EXPECT_EQ(charsetFromUnicode(0x20AC), 0x80);
    EXPECT_EQ(charsetFromUnicode(0x0178), 0x9F);
    EXPECT_EQ(charsetFromUnicode(0x0100), -1);
    EXPECT_EQ(charsetFromUnicode(0x0081), -1);
}

}  // namespace
