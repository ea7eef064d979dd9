// Bitmap fonts: a glyph image (possibly several colour bands stacked) plus a
// ".fh" metrics file. Text is drawn glyph by glyph with grDrawSpriteRect.
#pragma once
#include <cstdint>
#include "gr/sprite.h"

int grFontHeight(const grFont* f);
int grTextWidth(const grFont* f, const char* text, int maxChars = 0x7FFFFFFF);
int grTextWidthW(const grFont* f, const uint16_t* text, int maxChars = 0x7FFFFFFF);
// hAlign: 0 centre, > 0 right edge at x, < 0 left edge at x.
// vAlign: 0 centre, > 0 bottom at y, < 0 top at y.
// style picks the colour band (and style 3 drops the text one pixel).
void grDrawText(const grFont* f, int x, int y, const char* text, int style, int hAlign, int vAlign);
void grDrawTextW(const grFont* f, int x, int y, const uint16_t* text, int style, int hAlign, int vAlign);

// Fills the glyph tables from the metrics file beside the font image
// (called by grGetFont after the image is loaded).
void grLoadFontMetrics(grFont* f);
// Same, from metrics text already in memory (size bytes, need not end in 0).
void grParseFontMetrics(grFont* f, const char* text, int size);
