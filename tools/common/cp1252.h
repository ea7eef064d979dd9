// The game's 8-bit character set is Windows-1252. It agrees with Latin-1 on
// every printable code from 0xA0 up, and in 0x80-0x9F, where Latin-1 has only
// control codes, it holds the typography French and German text needs: œ Œ
// „ “ ” … – and a few more. Everything that turns Unicode into game bytes or
// back (the text conversion at build time, the fonts' glyph list) goes through
// these two functions, so the set is decided in this one place.
#pragma once

#include <cstdint>

namespace cp1252 {

// Unicode code points of the bytes 0x80-0x9F; 0 where Windows-1252 leaves the
// byte undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
inline constexpr uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The code point the byte stands for; 0 for the five undefined bytes.
inline uint32_t toUnicode(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when the set has no place for it (the C1
// control codes U+0080-U+009F included: their bytes mean other letters here).
inline int fromUnicode(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return (int)cp;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

}  // namespace cp1252
