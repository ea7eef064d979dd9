// canopy-text: converts a UTF-8 text file into Windows-1252, the game's 8-bit
// character set.
//
//   canopy-text IN OUT
//
// The texts are kept in UTF-8 so that translators can read and edit them with
// any editor; the game reads bytes. A character the set has no place for, or
// bytes that are not UTF-8, stop the build with the file, line and character
// named rather than reaching the game as a wrong letter. A leading byte-order
// mark is dropped. Plain ASCII passes through unchanged, so the English files
// come out byte for byte as they are written.
#include "common/cp1252.h"

#include <cstdio>
#include <string>

namespace {

bool readAll(const char* path, std::string& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not
// well-formed (overlong forms and surrogates included).
size_t decode(const std::string& s, size_t i, uint32_t& cp) {
    unsigned char c = (unsigned char)s[i];
    size_t len;
    uint32_t min;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char t = (unsigned char)s[i + k];
        if ((t & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: canopy-text IN OUT\n");
        return 2;
    }
    const char* in = argv[1];
    std::string src;
    if (!readAll(in, src)) {
        std::fprintf(stderr, "canopy-text: cannot read %s\n", in);
        return 1;
    }
    size_t i = src.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out;
    out.reserve(src.size());
    int line = 1, bad = 0;
    while (i < src.size()) {
        uint32_t cp;
        size_t len = decode(src, i, cp);
        if (!len) {
            std::fprintf(stderr, "%s:%d: byte 0x%02X is not UTF-8\n", in, line, (unsigned char)src[i]);
            ++bad;
            ++i;
            continue;
        }
        int b = cp1252::fromUnicode(cp);
        if (b < 0) {
            std::fprintf(stderr, "%s:%d: U+%04X \"%s\" has no place in Windows-1252\n", in, line, (unsigned)cp,
                         src.substr(i, len).c_str());
            ++bad;
        } else {
            out += (char)b;
        }
        if (cp == '\n') ++line;
        i += len;
    }
    if (bad) return 1;
    FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "canopy-text: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
