// Bitmap fonts: glyph metrics from the ".fh" file beside the image, text
// measuring and drawing with colour bands and alignment.
#include "gr/font.h"
#include "gr/blit.h"
#include "core/mem.h"
#include "core/log.h"
#include "res/file.h"

#include <cstring>

// Font values live in sprite fields.
static int bandsOf(const grFont* f) { return f->period; }
// The space advance is set at load to half the glyph height, after the metrics are read.
static int spaceOf(const grFont* f) { return f->clipRight; }
static int glyphHeightOf(const grFont* f) { return f->clipBottom; }

// A bearing byte holds two signed offsets: bit 0 is the sign and bits 1-3 the size of the offset
// before the glyph, bit 4 and bits 5-7 the one after; byte 0x25 gives pre -2, post +1.
static int preAdvance(uint8_t b) { return (b & 1) ? -((b >> 1) & 7) : ((b >> 1) & 7); }
static int postAdvance(uint8_t b) { return (b & 0x10) ? -((b >> 5) & 7) : ((b >> 5) & 7); }

static uint8_t bearing(int pre, int post) {
    // Sizes above 7 wrap modulo 8, so a pre of -9 is stored as -1.
    int pm = (pre < 0 ? -pre : pre) % 8, qm = (post < 0 ? -post : post) % 8;
    return (uint8_t)((pre < 0 ? 1 : 0) | pm << 1 | (post < 0 ? 0x10 : 0) | qm << 5);
}

// Numbers as the metrics file holds them: a number starts at a digit or '-',
// is read like atoi, and the run of digits, '.' and '-' it stands in is skipped.
static int readNumbers(const char* t, int size, int* out, int max) {
    // A lone '-' yields 0, and digits stop adding once the value reaches 100000000.
    int n = 0, i = 0;
    auto inRun = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; };
    while (i < size && n < max) {
        char c = t[i];
        if (!((c >= '0' && c <= '9') || c == '-')) {
            i++;
            continue;
        }
        int j = i;
        bool neg = false;
        if (t[j] == '-') neg = true, j++;
        long v = 0;
        while (j < size && t[j] >= '0' && t[j] <= '9') {
            if (v < 100000000) v = v * 10 + (t[j] - '0');
            j++;
        }
        out[n++] = (int)(neg ? -v : v);
        while (j < size && inRun(t[j])) j++;
        i = j;
    }
    return n;
}

void grParseFontMetrics(grFont* f, const char* text, int size) {
    if (!f || !text || size <= 0) return;
    // Header of four numbers, then at most 256 records of five or six.
    enum { MAX = 4 + 6 * 1024 };
    // Numbers beyond MAX are not read.
    int* v = (int*)memAlloc(sizeof(int) * MAX);
    if (!v) return;
    int n = readNumbers(text, size, v, MAX);
    int height = n >= 3 ? v[2] : 0;
    // At least the four header numbers are needed, the third being the glyph height.
    if (n < 4 || height < 1 || height > 0x7FFF) {
        errPrint("font metrics for %s are unusable, default cells kept\n", f->fileName);
        memFree(v);
        return;
    }
    // A first header number of 1 means five-number records (code, x, y, width, and one ignored);
    // anything else means six (code, x, y, pre, width, post).
    bool bearings = v[0] != 1;
    int per = bearings ? 6 : 5;
    f->clipBottom = (int16_t)height;
    // The period field holds the colour band count, i.e. how many glyph heights the image stacks,
    // e.g. 48 rows of 16-row glyphs give 3 bands.
    f->period = (uint16_t)(f->imageHeight / height);
    int records = v[3];
    // Stops at the header's record count or when a whole record no longer fits in the numbers
    // read.
    for (int r = 0, at = 4; r < records && at + per <= n; r++, at += per) {
        int code = v[at];
        if (code < 0 || code > 255) continue;  // no table entry for it
        f->glyphPos[code][0] = (uint16_t)v[at + 1];
        f->glyphPos[code][1] = (uint16_t)v[at + 2];
        int w = bearings ? v[at + 4] : v[at + 3];
        f->glyphWidth[code] = (uint8_t)(w < 0 ? 0 : w > 255 ? 255 : w);
        f->glyphBearing[code] = bearings ? bearing(v[at + 3], v[at + 5]) : 0;
    }
    memFree(v);
}

void grLoadFontMetrics(grFont* f) {
    if (!f) return;
    // Defaults, kept for any code the metrics leave out: full sprite width at x 0, y code times
    // image height, no bearing.
    for (int c = 0; c < 256; c++) {
        f->glyphPos[c][0] = 0;
        f->glyphPos[c][1] = (uint16_t)(c * f->imageHeight);
        f->glyphWidth[c] = (uint8_t)f->width;
        f->glyphBearing[c] = 0;
    }
    // "data/fontmenu.tga" -> "data/fontmenu.fh"
    char name[80];
    std::strncpy(name, f->fileName, 63);
    name[63] = 0;
    char* end = name + std::strlen(name);
    char* p = end;
    while (p > name && p[-1] != '.' && p[-1] != '/' && p[-1] != '\\') p--;
    if (p > name && p[-1] == '.')
        std::strcpy(p, "fh");
    else
        std::strcpy(end, ".fh");

    char* text = nullptr;
    int size = fileLoad(name, &text);
    if (size > 0 && text) grParseFontMetrics(f, text, size);
    fileFree(text);
    // Set after parsing so it follows the height the metrics gave.
    f->clipRight = (int16_t)(glyphHeightOf(f) / 2);
}

int grFontHeight(const grFont* f) { return f ? glyphHeightOf(f) : 0; }

// Advance of one character code; codes above 255 have no glyph and count as a space.
static int advance(const grFont* f, unsigned c) {
    // Codes 32 and below (control characters and space) also advance by the space width.
    if (c <= 32 || c > 255) return spaceOf(f);
    uint8_t b = f->glyphBearing[c];
    return preAdvance(b) + f->glyphWidth[c] + postAdvance(b);
}

template <class C>
static int textWidth(const grFont* f, const C* text, int maxChars) {
    if (!f || !text) return 0;
    int w = 0;
    for (int i = 0; i < maxChars && text[i]; i++) w += advance(f, (unsigned)text[i]);
    return w;
}

int grTextWidth(const grFont* f, const char* text, int maxChars) {
    return textWidth(f, (const unsigned char*)text, maxChars);
}
int grTextWidthW(const grFont* f, const uint16_t* text, int maxChars) { return textWidth(f, text, maxChars); }

template <class C>
static void drawText(const grFont* f, int x, int y, const C* text, int style, int hAlign, int vAlign) {
    if (!f || !text) return;
    // Style picks the band: two bands put style 2 and up on band 1, three bands use style minus 1
    // (style 0 on band 0), four or more use the style itself.
    int bands = bandsOf(f), band = 0;
    if (bands == 2)
        band = style > 1 ? 1 : 0;
    else if (bands == 3)
        band = style >= 1 ? style - 1 : 0;
    else if (bands >= 4)
        band = style;
    // hAlign 0 centres on x, positive right-aligns, negative keeps x as the left edge; vAlign
    // works the same way on the glyph height.
    if (hAlign == 0)
        x -= textWidth(f, text, 0x7FFFFFFF) / 2;
    else if (hAlign > 0)
        x -= textWidth(f, text, 0x7FFFFFFF);
    if (style == 3) y += 1;
    int gh = glyphHeightOf(f);
    if (vAlign == 0)
        y -= gh / 2;
    else if (vAlign > 0)
        y -= gh;
    grSprite* s = const_cast<grFont*>(f);
    for (; *text; text++) {
        unsigned c = (unsigned)*text;
        if (c <= 32 || c > 255) {
            x += spaceOf(f);
            continue;
        }
        int pre = preAdvance(f->glyphBearing[c]);
        // The pre offset moves only where the glyph lands; the source row adds band times glyph
        // height to the glyph's own y.
        grDrawSpriteRect(x + pre, y, f->glyphWidth[c], gh, s, f->glyphPos[c][0], band * gh + f->glyphPos[c][1], 0);
        x += pre + f->glyphWidth[c] + postAdvance(f->glyphBearing[c]);
    }
}

void grDrawText(const grFont* f, int x, int y, const char* text, int style, int hAlign, int vAlign) {
    // The cast to unsigned char keeps codes 128-255 from going negative, which would turn them
    // into huge unsigned values drawn as spaces.
    drawText(f, x, y, (const unsigned char*)text, style, hAlign, vAlign);
}
void grDrawTextW(const grFont* f, int x, int y, const uint16_t* text, int style, int hAlign, int vAlign) {
    drawText(f, x, y, text, style, hAlign, vAlign);
}
