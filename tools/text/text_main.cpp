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
#include "core/charset.h"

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
        size_t len = charsetDecodeUtf8(src.data() + i, src.size() - i, &cp);
        if (!len) {
            std::fprintf(stderr, "%s:%d: byte 0x%02X is not UTF-8\n", in, line, (unsigned char)src[i]);
            ++bad;
            ++i;
            continue;
        }
        int b = charsetFromUnicode(cp);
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
