// The sprite table and sprite loading: images decoded once, converted to RGB565
// or palette indices, shared by name and counted.
#include "gr/sprite.h"
#include "gr/blit.h"
#include "gr/font.h"
#include "gr/image.h"
#include "gr/tga.h"
#include "core/mem.h"
#include "core/log.h"
#include "host/host.h"
#include "core/names.h"
#include "res/file.h"
#include "res/lang.h"

#include <cstring>
#include <new>

// The table starts with 500 slots and grows by half each time it fills. Names, file names and mask
// names hold at most 63 characters plus the terminator.
enum { GR_TABLE_START = 500, GR_NAME_LEN = 64 };

// Slots of released sprites are set to null and stay inside spriteCount. Insertion fills them
// again before the table grows.
static grSprite** spriteTable = nullptr;
static int spriteCount = 0;     // slots in use, including emptied ones
static int spriteCapacity = 0;

// The table is allocated on first use, and again on the first use after grSpriteTableClear.
static bool tableReady() {
    if (spriteTable) return true;
    spriteTable = (grSprite**)memAlloc(sizeof(grSprite*) * GR_TABLE_START);
    if (!spriteTable) return false;
    std::memset(spriteTable, 0, sizeof(grSprite*) * GR_TABLE_START);
    spriteCapacity = GR_TABLE_START;
    spriteCount = 0;
    return true;
}

int grSpriteTableCapacity() { return spriteCapacity; }
int grSpriteTableCount() { return spriteCount; }
grSprite* grSpriteTableAt(int i) { return i >= 0 && i < spriteCount ? spriteTable[i] : nullptr; }

// The first null slot is reused. Otherwise the table grows 500 to 750 to 1125 slots. When that
// allocation fails, s is simply not inserted, and create detects this through tableIndex.
void grSpriteTableInsert(grSprite* s) {
    if (!s || !tableReady()) return;
    for (int i = 0; i < spriteCount; i++)
        if (!spriteTable[i]) {
            spriteTable[i] = s;
            return;
        }
    if (spriteCount == spriteCapacity) {
        int cap = spriteCapacity + spriteCapacity / 2;
        grSprite** t = (grSprite**)memAlloc(sizeof(grSprite*) * cap);
        if (!t) return;
        std::memset(t, 0, sizeof(grSprite*) * cap);
        std::memcpy(t, spriteTable, sizeof(grSprite*) * spriteCount);
        memFree(spriteTable);
        spriteTable = t;
        spriteCapacity = cap;
    }
    spriteTable[spriteCount++] = s;
}

static int tableIndex(const grSprite* s) {
    for (int i = 0; s && i < spriteCount; i++)
        if (spriteTable[i] == s) return i;
    return -1;
}

// A palette sprite owns one block: 512 bytes of palette, then the index rows. Freeing the palette
// therefore frees the pixels too. Pixels marked hostPixels belong to the host surface and are not
// freed here.
static void freeData(grSprite* s) {
    grPixelsReplaced();
    if (s->palette) {
        memFree(s->palette);  // the index rows share its block
    } else if (!s->hostPixels) {
        memFree(s->pixels);
    }
    memFree(s->alpha);
    grFreeSpans(s);
    s->palette = nullptr;
    s->pixels = nullptr;
    s->alpha = nullptr;
}

void grFreeSpans(grSprite* s) {
    memFree(s->spans);
    s->spans = nullptr;
}

// For each image row, spans hold the first column and one past the last whose alpha is above 15. A
// span is solid when it is at least 16 wide and every pixel from 8 in at each end is 255. Example:
// w = 40 with alpha 255 in columns 5..34 gives first 5, last 35; columns 13..26 are checked and
// the row is solid. Palette sprites get no spans.
void grBuildSpans(grSprite* s) {
    grFreeSpans(s);
    if (!s->alpha || s->palette || s->width <= 0 || s->imageHeight <= 0) return;
    s->spans = (grSpan*)memAlloc(sizeof(grSpan) * (size_t)s->imageHeight);
    if (!s->spans) return;
    const int w = s->width;
    for (int y = 0; y < s->imageHeight; y++) {
        const uint8_t* a = s->alpha + (size_t)y * w;
        int first = 0, last = w;
        while (first < w && a[first] <= 15) first++;
        while (last > first && a[last - 1] <= 15) last--;
        bool solid = last - first >= 16;
        for (int x = first + 8; solid && x < last - 8; x++) solid = a[x] == 255;
        s->spans[y] = grSpan{(uint16_t)first, (uint16_t)last, (uint8_t)solid};
    }
}

// Fonts were built with placement new in a memAlloc block, so their destructor is run by hand
// before the block is freed.
static void destroy(grSprite* s) {
    freeData(s);
    if (s->kind == GRKIND_FONT)
        static_cast<grFont*>(s)->~grFont();
    memFree(s);
}

// Every sprite is freed from the last slot down, the back buffer included. Its pixels are skipped
// through hostPixels.
void grSpriteTableClear() {
    for (int i = spriteCount - 1; i >= 0; i--)
        if (spriteTable[i]) {
            grSprite* s = spriteTable[i];
            spriteTable[i] = nullptr;
            destroy(s);
        }
    memFree(spriteTable);
    spriteTable = nullptr;
    spriteCount = spriteCapacity = 0;
}

// The match ignores case and accepts any kind. The first match wins, and no reference is added.
grSprite* grFindSprite(const char* name) {
    if (!name || !*name) return nullptr;
    for (int i = 0; i < spriteCount; i++)
        if (spriteTable[i] && strCompareNoCase(spriteTable[i]->name, name) == 0) return spriteTable[i];
    return nullptr;
}

static grSprite* findKind(const char* name, int kind) {
    for (int i = 0; i < spriteCount; i++) {
        grSprite* s = spriteTable[i];
        if (s && s->kind == kind && strCompareNoCase(s->name, name) == 0) return s;
    }
    return nullptr;
}

// refs keeps the holder count in the bits above bit 0, so each holder adds 2. Bit 0 marks a sprite
// with see-through black pixels.
void grAddRef(grSprite* s) {
    if (s) s->refs += 2;
}

// Example: refs = 5 is two holders plus the flag; a release leaves 3, and the next one destroys
// the sprite. A pointer not in the table is ignored. The back buffer's last holder never frees it.
void grReleaseSprite(grSprite* s) {
    int i = tableIndex(s);
    if (i < 0) return;
    // The back buffer lives until grDone, whoever lets go of it.
    if (s->hostPixels && (s->refs >> 1) <= 1) return;
    if ((s->refs >> 1) > 1) {
        s->refs -= 2;
        return;
    }
    spriteTable[i] = nullptr;
    destroy(s);
}

// height becomes the height of one frame. For example, an image 96 rows high with 4 frames gives
// 24; rows left over by the division are never shown.
int grSetAnim(grSprite* s, int period, int frames) {
    if (!s) return frames;
    if (frames < 1) frames = 1;
    s->period = (uint16_t)(period < 0 ? 0 : period > 0xFFFF ? 0xFFFF : period);
    s->frames = (uint16_t)(frames > 0xFFFF ? 0xFFFF : frames);
    s->height = (int16_t)(s->imageHeight / frames);
    return s->height;
}

// ---------------------------------------------------------------------------
// Loading

static uint16_t directPitch(int w) { return (uint16_t)(((w + 1) & ~1) * 2); }

// This uses the width and height already set and pads rows to an even width. The pixels are not
// cleared here.
static bool blankPixels(grSprite* s) {
    if (s->width <= 0 || s->height <= 0) return false;
    s->pitch = directPitch(s->width);
    s->pixels = (uint8_t*)memAlloc((size_t)s->pitch * s->height);
    return s->pixels != nullptr;
}

static void setSize(grSprite* s, int w, int h) {
    s->width = (int16_t)w;
    s->height = (int16_t)h;
    s->imageHeight = (int16_t)h;
}

// Converts a decoded image into the sprite's pixels. False when out of memory.
static bool takeImage(grSprite* s, grImage* img) {
    // A negative width or height from the decoder is taken by its size alone.
    int w = img->width < 0 ? -img->width : img->width;
    int h = img->height < 0 ? -img->height : img->height;
    s->period = (uint16_t)(img->period ? img->period : 1);
    s->frames = (uint16_t)(img->frames > 0 ? img->frames : 1);
    // The 8-bit layout is 256 RGB565 palette entries (512 bytes) followed by the index rows,
    // padded to an even width. Source entries are blue, green, red triples; with no palette, entry
    // i becomes the grey i, i, i. Example: blue 255, green 128, red 0 gives 32 << 5 | 31 = 0x041F.
    if (img->bitsPerPixel == 8) {
        int pitch = (w + 1) & ~1;
        uint8_t* block = (uint8_t*)memAlloc(512 + (size_t)pitch * h);
        if (!block) return false;
        std::memset(block + 512, 0, (size_t)pitch * h);
        uint16_t* pal = (uint16_t*)block;
        const uint8_t* src = img->palette();
        for (int i = 0; i < 256; i++) {
            int b = src ? src[3 * i] : i, g = src ? src[3 * i + 1] : i, r = src ? src[3 * i + 2] : i;
            pal[i] = (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        }
        img->copyRows(block + 512, pitch);
        s->palette = pal;
        s->pixels = block + 512;
        s->pitch = (uint16_t)pitch;
        setSize(s, w, h);
        // Bit 0 of refs is set as soon as any pixel's palette colour is 0, and the scan stops
        // there.
        for (int y = 0; y < h && !(s->refs & 1); y++) {
            const uint8_t* row = s->pixels + (size_t)y * pitch;
            for (int x = 0; x < w; x++)
                if (pal[row[x]] == 0) {
                    s->refs |= 1;
                    break;
                }
        }
        return true;
    }
    // Rows are padded to an even pixel count, two bytes each; w = 33 gives a pitch of 68 bytes.
    uint16_t pitch = directPitch(w);
    s->pixels = (uint8_t*)memAlloc((size_t)pitch * h);
    if (!s->pixels) return false;
    std::memset(s->pixels, 0, (size_t)pitch * h);
    if (img->bitsPerPixel == 32) {
        // If the alpha plane cannot be allocated, the pixels are dropped as well, so the caller
        // sees a sprite with neither.
        s->alpha = (uint8_t*)memAlloc((size_t)w * h * s->frames);
        if (!s->alpha) {
            memFree(s->pixels);
            s->pixels = nullptr;
            return false;
        }
    }
    s->pitch = pitch;
    setSize(s, w, h);
    img->convertRGB(s->pixels, 2, pitch, 5, 6, 5, 0, 11, 5, 0, 0, w, h);
    if (s->alpha) {
        img->convertChannel(s->alpha, 1, w, 8, 0, w, h);
    } else if (!std::strstr(s->fileName, ".jpg")) {
        // Black marks see-through pixels, except in photographs.
        for (int y = 0; y < h && !(s->refs & 1); y++) {
            const uint16_t* row = (const uint16_t*)(s->pixels + (size_t)y * pitch);
            for (int x = 0; x < w; x++)
                if (row[x] == 0) {
                    s->refs |= 1;
                    break;
                }
        }
    }
    return true;
}

// The mask replaces any alpha the image brought. It must match the image's size:
// anything else would make drawing read outside one of the planes.
static void loadAlpha(grSprite* s) {
    // The mask is read through the image's own loadFile, not fileLoad. A mask that is accepted
    // also sets period and frames.
    grImage* img = grCreateImage(s->alphaName);
    if (!img) return;
    if (img->loadFile(s->alphaName) == 0) {
        int w = img->width < 0 ? -img->width : img->width;
        int h = img->height < 0 ? -img->height : img->height;
        if (!s->pixels) {
            // nothing to mask
        } else if (img->bitsPerPixel == 16) {
            errPrint("alpha mask %s: 16-bit masks carry no alpha, ignored\n", s->alphaName);
        } else if (w != s->width || h != s->imageHeight) {
            errPrint("alpha mask %s is %d x %d but %s is %d x %d, ignored\n", s->alphaName, w, h, s->fileName,
                     s->width, s->imageHeight);
        } else {
            uint8_t* a = (uint8_t*)memAlloc((size_t)w * h);
            if (a) {
                img->convertChannel(a, 1, w, 8, 0, w, h);
                memFree(s->alpha);
                s->alpha = a;
                s->period = (uint16_t)(img->period ? img->period : 1);
                s->frames = (uint16_t)(img->frames > 0 ? img->frames : 1);
            }
        }
    }
    grDestroyImage(img);
}

int grLoadSprite(grSprite* s) {
    // Old planes are freed first, so a reload replaces them. The see-through bit is cleared
    // because the steps below work it out again.
    if (!s || s->hostPixels) return -1;  // the back buffer's pixels belong to its surface
    freeData(s);
    s->refs &= ~1u;

    // grSetAnim may have left height smaller than imageHeight, so imageHeight is set back to
    // height before the canvas is allocated.
    if (!s->fileName[0]) {
        // A blank canvas of the size already set; the caller paints it.
        s->imageHeight = s->height;
        if (!blankPixels(s)) setSize(s, 0, 0);
        s->clipLeft = s->clipTop = 0;
        s->clipRight = s->width;
        s->clipBottom = s->height;
        return s->pixels ? 0 : -1;
    }

    uint8_t* buf = nullptr;
    int n = fileLoad(s->fileName, &buf);
    // No "file not found" for a pack entry that is there but will not
    // inflate, or a file too large or not a file: each was logged by name.
    // A missing pack was told once for all its pictures.
    bool notFound = (fileLastProblem() == FILE_MISSING || fileLastProblem() == FILE_FOUND) && !filePackMissing();
    if (n <= 0 || !buf) {
        // A sprite that had a size keeps it as a blank canvas.
        s->imageHeight = s->height;
        // A sprite with no earlier size fails here and ends up 0 x 0.
        if (!blankPixels(s)) setSize(s, 0, 0);
    } else {
        // An unknown format returns at once, with no mask and no spans, and the caller is told
        // through a message box.
        grImage* img = grCreateImage(s->fileName);
        if (!img) {
            fileFree(buf);
            setSize(s, 0, 0);
            hostMessageBox(s->fileName, "unknown file format", 0);
            s->clipLeft = s->clipTop = s->clipRight = s->clipBottom = 0;
            return -1;
        }
        if (img->decode(buf, n) != 0) {
            // The data is there but not an image we can read: say which file.
            errPrint("grLoadSprite(): %s is damaged or of an unsupported kind, not loaded\n", s->fileName);
            setSize(s, 0, 0);
        } else if (!takeImage(s, img)) {
            setSize(s, 0, 0);
        }
        grDestroyImage(img);
    }
    // A mask is tried even when the image failed. It applies to a blank canvas whose size matches
    // it.
    if (s->alphaName[0]) loadAlpha(s);
    grBuildSpans(s);
    // The message appears only when nothing with a width was made, and only when the load failed
    // for a reason that counts as missing.
    if (s->width == 0 && notFound) hostMessageBox(s->fileName, "file not found", 0);
    s->clipLeft = s->clipTop = 0;
    s->clipRight = s->width;
    s->clipBottom = s->height;
    return s->pixels ? 0 : -1;
}

// ---------------------------------------------------------------------------
// The cache

// "dir/name.ext" -> "dir/_name.tga"; false when it would not fit the name field.
static bool maskName(const char* file, char* out) {
    // Example: "pics/hero.bmp" gives dirLen 4 and stem 4, so need is 14, and the result is
    // "pics/_hero.tga". The final copy of 5 bytes includes the terminator, which need leaves out;
    // this is why need must stay below 64.
    const char* slash = nullptr;
    for (const char* p = file; *p; p++)
        if (*p == '/' || *p == '\\') slash = p;
    const char* base = slash ? slash + 1 : file;
    size_t dirLen = slash ? (size_t)(slash - file) : 0;
    const char* dot = std::strrchr(base, '.');
    size_t stemLen = dot ? (size_t)(dot - base) : std::strlen(base);
    size_t need = dirLen + 2 + stemLen + 4;
    if (need >= GR_NAME_LEN) return false;
    std::memcpy(out, file, dirLen);
    std::memcpy(out + dirLen, "/_", 2);
    std::memcpy(out + dirLen + 2, base, stemLen);
    std::memcpy(out + dirLen + 2 + stemLen, ".tga", 5);
    return true;
}

// Accepts names of at most GR_NAME_LEN - 1 characters, so the terminating zero still fits the
// field.
static bool nameFits(const char* name, const char* who) {
    if (std::strlen(name) < GR_NAME_LEN) return true;
    errPrint("%s(): name longer than %d characters refused: %s\n", who, GR_NAME_LEN - 1, name);
    return false;
}

// The block is zeroed before construction, so an explicit mask name that is too long leaves
// alphaName empty. A new sprite starts with one holder (refs = 2). The caller has already checked
// fileName's length.
static grSprite* create(int kind, const char* fileName, const char* alphaName) {
    size_t size = kind == GRKIND_FONT ? sizeof(grFont) : sizeof(grSprite);
    void* p = memAlloc(size);
    if (!p) return nullptr;
    std::memset(p, 0, size);
    grSprite* s = kind == GRKIND_FONT ? new (p) grFont() : new (p) grSprite();
    s->kind = (uint8_t)kind;
    s->period = 1;
    s->frames = 1;
    s->refs = 2;
    std::strcpy(s->name, fileName);
    std::strcpy(s->fileName, fileName);
    if (alphaName && *alphaName) {
        if (nameFits(alphaName, "grGetSprite")) std::strcpy(s->alphaName, alphaName);
    } else if (!maskName(fileName, s->alphaName)) {
        s->alphaName[0] = 0;  // no room for a derived mask name: no mask
    }
    grSpriteTableInsert(s);
    if (tableIndex(s) < 0) {  // the table could not grow
        memFree(p);
        return nullptr;
    }
    return s;
}

// Only sprites of kind GRKIND_SPRITE match, so a font with the same name is a separate entry. A
// reload redraws the shared sprite for every holder. A sprite whose load failed is still returned,
// kept in the table and counted.
grSprite* grGetSprite(const char* fileName, const char* alphaName, int reload) {
    // Pictures with words in them have a copy per language; the copy is cached
    // under its own name, so a change of language shows on the next page.
    fileName = langPicture(fileName);
    if (!fileName || !*fileName || !nameFits(fileName, "grGetSprite")) return nullptr;
    if (!tableReady()) return nullptr;
    if (grSprite* s = findKind(fileName, GRKIND_SPRITE)) {
        grAddRef(s);
        if (reload) grLoadSprite(s);
        return s;
    }
    grSprite* s = create(GRKIND_SPRITE, fileName, alphaName);
    if (s) grLoadSprite(s);
    return s;
}

// Unlike grGetSprite, this uses no language copy and has no reload. The metrics are read after the
// pixels are loaded.
grFont* grGetFont(const char* fileName, const char* alphaName) {
    if (!fileName || !*fileName || !nameFits(fileName, "grGetFont")) return nullptr;
    if (!tableReady()) return nullptr;
    if (grSprite* s = findKind(fileName, GRKIND_FONT)) {
        grAddRef(s);
        return static_cast<grFont*>(s);
    }
    grFont* f = static_cast<grFont*>(create(GRKIND_FONT, fileName, alphaName));
    if (f) {
        grLoadSprite(f);
        grLoadFontMetrics(f);
    }
    return f;
}
