// The game's 8-bit character set is Windows-1252. It agrees with Latin-1 on
// every printable code from 0xA0 up, and in 0x80-0x9F, where Latin-1 has only
// control codes, it holds the typography French and German text needs: œ Œ
// „ “ ” … – and a few more. Everything that turns Unicode into game bytes or
// back (the text conversion at build time, the fonts' glyph list, typed
// characters from the host) goes through these functions, so the set is
// decided in this one place. Header-only: the tools include it as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Unicode code points of the bytes 0x80-0x9F; 0 where Windows-1252 leaves the
// byte undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
inline constexpr uint16_t kCharsetHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The code point the byte stands for; 0 for the five undefined bytes.
inline uint32_t charsetToUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCharsetHigh[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when the set has no place for it (the C1
// control codes U+0080-U+009F included: their bytes mean other letters here).
inline int charsetFromUnicode(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return (int)cp;
    for (int i = 0; i < 32; ++i)
        if (kCharsetHigh[i] && kCharsetHigh[i] == cp) return 0x80 + i;
    return -1;
}

// Decodes one UTF-8 sequence at s[0..n); returns its length, or 0 when it is
// not well-formed (cut short, overlong forms and surrogates included).
inline size_t charsetDecodeUtf8(const char* s, size_t n, uint32_t* cp) {
    if (n == 0) return 0;
    unsigned char c = (unsigned char)s[0];
    size_t len;
    uint32_t min, v;
    if (c < 0x80) { *cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { len = 2; v = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; v = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; v = c & 0x07; min = 0x10000; }
    else return 0;
    if (len > n) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char t = (unsigned char)s[k];
        if ((t & 0xC0) != 0x80) return 0;
        v = v << 6 | (t & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

// The game's 8-bit text as UTF-8, for whatever outside the game shows it
// (the system's message box, a terminal).
inline std::string charsetToUtf8(const char* text) {
    std::string out;
    for (const unsigned char* p = (const unsigned char*)text; p && *p; ++p) {
        uint32_t cp = charsetToUnicode(*p);
        if (cp < 0x80) {
            out += (char)cp;
        } else if (cp < 0x800) {
            out += (char)(0xC0 | cp >> 6);
            out += (char)(0x80 | (cp & 0x3F));
        } else {
            out += (char)(0xE0 | cp >> 12);
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
    return out;
}
