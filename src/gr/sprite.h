// Sprites: every image, font and the back buffer itself. Sprites are shared by
// file name through one process-wide table and counted; the last release frees.
#pragma once
#include <cstdint>

// Kinds kept apart in the cache, so a font and a plain image of the same file
// never come back with each other's shape.
enum { GRKIND_SPRITE = 0, GRKIND_FONT = 1 };

// What one row of an alpha plane shows, worked out when the sprite loads, so
// that a whole-row draw can pass over the see-through margins of a shape and
// copy its solid middle: columns outside [first, last) have alpha 15 or less,
// and solidMiddle says that [first + 8, last - 8) is all alpha 255.
struct grSpan {
    uint16_t first, last;
    uint8_t solidMiddle;
};

struct grSprite {
    int16_t width;          // pixels
    int16_t height;         // rows of one animation frame
    char name[64];          // cache key: the name it was requested by
    char fileName[64];      // image file; empty for a blank canvas
    char alphaName[64];     // alpha-mask file; may be empty
    uint16_t period;        // animation cycle in the caller's ticks (font: colour bands)
    int16_t clipLeft, clipTop, clipRight, clipBottom;  // right/bottom exclusive
    uint16_t pitch;         // bytes from one row to the next
    uint16_t frames;        // animation frames stacked vertically
    uint32_t refs;          // bit 0: colour key present; bits 1-31: reference count
    uint8_t* pixels;        // rows, top first: RGB565 words, or palette indices
    uint8_t* alpha;         // width bytes per row, all frames; null when none
    uint16_t* palette;      // 256 RGB565 entries for indexed sprites, else null
    grSpan* spans;          // one per row of the alpha plane (grBuildSpans), or null

    // Bookkeeping the drawing code relies on to stay inside the pixel data.
    int16_t imageHeight;    // rows held in pixels (and alpha)
    uint8_t kind;           // GRKIND_*
    uint8_t hostPixels;     // pixels belong to a host surface, never freed here
};

// A font is a sprite followed by glyph tables indexed by character code.
// Kept in sprite fields: bands in period, space advance in clipRight,
// glyph height in clipBottom.
struct grFont : grSprite {
    uint16_t glyphPos[256][2];   // x, y of the cell inside band 0
    uint8_t glyphWidth[256];
    // bit 0 sign and bits 1-3 magnitude of the pre-advance; bit 4 sign and
    // bits 5-7 magnitude of the post-advance (sign set = negative)
    uint8_t glyphBearing[256];
};

// (Re)builds s->spans from s->alpha; whoever changes an alpha plane builds
// them again. Without spans, drawing blends every row whole.
void grBuildSpans(grSprite* s);
void grFreeSpans(grSprite* s);

inline int grSpriteRefCount(const grSprite* s) { return s ? (int)(s->refs >> 1) : 0; }
inline bool grSpriteKeyed(const grSprite* s) { return s && (s->refs & 1); }

// Shared sprite by file name (case-insensitive). alphaName null or empty derives
// "dir/_name.tga". reload != 0 reloads an existing sprite from its files.
// Returns null for a null or empty name, or a name too long to keep (64+ chars).
grSprite* grGetSprite(const char* fileName, const char* alphaName = nullptr, int reload = 0);
// Shared font: image plus its ".fh" metrics file.
grFont* grGetFont(const char* fileName, const char* alphaName = nullptr);
void grAddRef(grSprite* s);
void grReleaseSprite(grSprite* s);
// Sets period and frames; height = full image height / frames. Returns the height
// (frames for a null sprite).
int grSetAnim(grSprite* s, int period, int frames);
// First sprite or font in the table whose name matches (case-insensitive).
grSprite* grFindSprite(const char* name);
// The render target of every drawing call: the back buffer.
grSprite* grGetTarget();
// (Re)loads a sprite's pixels from its fileName and alphaName; an empty fileName
// makes a blank canvas of the current width x height. Returns 0 on success.
int grLoadSprite(grSprite* s);

// The table itself, for start-up, shutdown and tests.
int grSpriteTableCapacity();
int grSpriteTableCount();
grSprite* grSpriteTableAt(int i);
// Inserts a sprite made elsewhere (the back buffer) into the first free slot.
void grSpriteTableInsert(grSprite* s);
// Releases every sprite whatever its count, last to first, and empties the table.
void grSpriteTableClear();
