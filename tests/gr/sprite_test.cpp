// The sprite cache: sharing by name, counts, table growth, loading rules
// (pitch, colour key, masks) and the choices for awkward names.
#include <gtest/gtest.h>
#include <string>
#include "gr_support.h"

namespace {

// Clearing the table before and after each test keeps slots, counts and capacity from carrying
// over; the slot indices and the capacity of 500 checked below depend on starting empty.
struct SpriteCache : ::testing::Test {
    void SetUp() override {
        testRoot();
        grSpriteTableClear();
    }
    void TearDown() override { grSpriteTableClear(); }
};

// Builds a w by h 24-bit TGA of a single colour, with each pixel's bytes in blue, green, red
// order.
std::vector<uint8_t> rgb24(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> rows;
    for (int i = 0; i < w * h; i++) rows.insert(rows.end(), {b, g, r});
    return tgaFile(w, h, 24, true, rows);
}

// Each grGetSprite of a known name adds one reference. Here grAddRef raises the count from 2 to 3
// and two releases bring it back to 1, so the sprite is still found. Only the third release
// removes it.
TEST_F(SpriteCache, SharedCaseInsensitivelyAndCounted) {
    writeFile("data/cursor.tga", rgb24(3, 2, 1, 2, 3));
    grSprite* a = grGetSprite("data/cursor.tga");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->height, 2);
    EXPECT_EQ(grSpriteRefCount(a), 1);
    grSprite* b = grGetSprite("DATA/Cursor.TGA");
    EXPECT_EQ(a, b);
    EXPECT_EQ(grSpriteRefCount(a), 2);
    EXPECT_EQ(grFindSprite("Data/CURSOR.tga"), a);
    grAddRef(a);
    grReleaseSprite(a);
    grReleaseSprite(a);
    EXPECT_EQ(grFindSprite("data/cursor.tga"), a);
    grReleaseSprite(a);
    EXPECT_EQ(grFindSprite("data/cursor.tga"), nullptr);
    // The freed slot is reused, so the next new sprite lands at index 0 again.
    EXPECT_EQ(grSpriteTableAt(0), nullptr);  // the slot is free for the next one

    writeFile("data/other.tga", rgb24(1, 1, 9, 9, 9));
    grSprite* c = grGetSprite("data/other.tga");
    EXPECT_EQ(grSpriteTableAt(0), c);

    // A sprite built outside the cache is ignored by release, so its count stays 1. Null and empty
    // names give no sprite and take no slot.
    TestSprite outsider(1, 1);
    grReleaseSprite(&outsider.s);  // not in the table: nothing changes
    grReleaseSprite(nullptr);
    grAddRef(nullptr);
    EXPECT_EQ(grSpriteRefCount(&outsider.s), 1);
    EXPECT_EQ(grGetSprite(nullptr), nullptr);
    EXPECT_EQ(grGetSprite(""), nullptr);
}

// A missing file still takes a slot, holding an empty sprite. So 500 distinct missing names fill
// the first capacity of 500, and the 501st grows it by half: 500 + 250 = 750. Earlier entries keep
// their indices.
TEST_F(SpriteCache, TableGrowsByHalf) {
    EXPECT_EQ(grGetSprite("data/none-0.tga")->width, 0);  // missing: an empty sprite stays
    EXPECT_EQ(grSpriteTableCapacity(), 500);
    for (int i = 1; i < 500; i++) grGetSprite(("data/none-" + std::to_string(i) + ".tga").c_str());
    EXPECT_EQ(grSpriteTableCapacity(), 500);
    EXPECT_EQ(grSpriteTableCount(), 500);
    grSprite* s = grGetSprite("data/none-500.tga");
    EXPECT_EQ(grSpriteTableCapacity(), 750);
    EXPECT_EQ(grSpriteTableAt(500), s);
    EXPECT_EQ(grFindSprite("data/none-17.tga"), grSpriteTableAt(17));
}

// A 7-pixel row gets pitch 16 from 24-bit data and pitch 8 from 8-bit indices. The pitch is not
// the width, and these values are pinned here.
TEST_F(SpriteCache, PitchAndColourKey) {
    std::vector<uint8_t> rows(7 * 2 * 3, 0x40);
    // Byte 12 starts the fifth pixel of the first row; one exact black pixel is enough to mark k7
    // as keyed.
    rows[3 * 4] = rows[3 * 4 + 1] = rows[3 * 4 + 2] = 0;  // one black pixel
    writeFile("data/k7.tga", tgaFile(7, 2, 24, true, rows));
    writeFile("data/n7.tga", rgb24(7, 2, 0x40, 0x40, 0x40));
    writeFile("data/k.tga.jpg", tgaFile(7, 2, 24, true, rows));  // TGA data, but named like a photo
    std::vector<uint8_t> map(768, 0x80);
    map[3 * 9] = 7, map[3 * 9 + 1] = 3, map[3 * 9 + 2] = 7;  // truncates to black
    writeFile("data/i7.tga", tgaFile(7, 1, 8, true, {1, 1, 1, 9, 1, 1, 1}, &map));
    writeFile("data/j7.tga", tgaFile(7, 1, 8, true, {1, 1, 1, 2, 1, 1, 1}, &map));
    std::vector<uint8_t> black(16 * 16 * 3, 0);
    writeFile("data/black.jpg", jpegFile(16, 16, 3, black));

    grSprite* k = grGetSprite("data/k7.tga");
    EXPECT_EQ(k->pitch, 16);
    EXPECT_TRUE(grSpriteKeyed(k));
    EXPECT_FALSE(grSpriteKeyed(grGetSprite("data/n7.tga")));
    EXPECT_FALSE(grSpriteKeyed(grGetSprite("data/k.tga.jpg")));
    grSprite* i = grGetSprite("data/i7.tga");
    EXPECT_EQ(i->pitch, 8);
    ASSERT_NE(i->palette, nullptr);
    EXPECT_EQ(i->palette[9], 0);
    EXPECT_TRUE(grSpriteKeyed(i));
    EXPECT_FALSE(grSpriteKeyed(grGetSprite("data/j7.tga")));
    grSprite* j = grGetSprite("data/black.jpg");
    EXPECT_EQ(((uint16_t*)j->pixels)[0], 0);
    EXPECT_FALSE(grSpriteKeyed(j));
}

// The mask name is the image name with an underscore before the file part and a .tga ending.
// alpha[5] is the mask's sixth byte, 50. Without a mask file, alpha stays null.
TEST_F(SpriteCache, AlphaFromImageOrMask) {
    std::vector<uint8_t> rgb(4 * 2 * 3, 200);
    writeFile("data/a.jpg", jpegFile(4, 2, 3, rgb));
    writeFile("data/b.jpg", jpegFile(4, 2, 3, rgb));
    writeFile("data/_a.tga", tgaFile(4, 2, 8, true, {0, 10, 20, 30, 40, 50, 60, 70}));
    grSprite* a = grGetSprite("data/a.jpg");
    ASSERT_NE(a->alpha, nullptr);
    EXPECT_EQ(a->alpha[5], 50);
    EXPECT_STREQ(a->alphaName, "data/_a.tga");
    EXPECT_EQ(grGetSprite("data/b.jpg")->alpha, nullptr);

    // A 32-bit image brings its own alpha; an explicit mask replaces it.
    writeFile("data/c.tga", tgaFile(2, 1, 32, false, {1, 2, 3, 99, 1, 2, 3, 98}));
    writeFile("data/m.tga", tgaFile(2, 1, 24, true, {7, 0, 0, 8, 0, 0}));
    // The 32-bit TGA's fourth byte per pixel is its alpha, so the second pixel gives 98.
    // grGetFont's second argument names a mask that overrides it.
    EXPECT_EQ(grGetSprite("data/c.tga")->alpha[1], 98);
    grSprite* cm = grGetFont("data/c.tga", "data/m.tga");
    EXPECT_EQ(cm->alpha[0], 7);  // the blue byte of a 24-bit mask

    // Masks of another size, or 16-bit masks, are ignored.
    writeFile("data/d.tga", rgb24(3, 3, 50, 50, 50));
    // This 4 by 2 mask does not match the 3 by 3 image, so it is dropped and the image keeps its
    // own size.
    writeFile("data/_d.tga", tgaFile(4, 2, 8, true, std::vector<uint8_t>(8, 9)));
    writeFile("data/e.tga", rgb24(1, 1, 50, 50, 50));
    writeFile("data/_e.tga", tgaFile(1, 1, 16, true, {0xFF, 0xFF}));
    grSprite* d = grGetSprite("data/d.tga");
    EXPECT_EQ(d->width, 3);
    EXPECT_EQ(d->height, 3);
    EXPECT_EQ(d->alpha, nullptr);
    EXPECT_EQ(grGetSprite("data/e.tga")->alpha, nullptr);
    // Mask names are derived even when no file exists. A bare name gets "/_" in front, and a name
    // with no extension gets ".tga" appended.
    EXPECT_STREQ(grGetSprite("cursor.tga")->alphaName, "/_cursor.tga");
    EXPECT_STREQ(grGetSprite("data/sub/x")->alphaName, "data/sub/_x.tga");
}

TEST_F(SpriteCache, FramesReloadAndFailures) {
    writeFile("data/anim.tga", rgb24(40, 360, 1, 1, 1));
    grSprite* s = grGetSprite("data/anim.tga");
    // grSetAnim returns 40 here and sets frames to 9. With a null sprite it returns its third
    // argument, 7.
    EXPECT_EQ(grSetAnim(s, 190, 9), 40);
    EXPECT_EQ(s->frames, 9);
    EXPECT_EQ(grSetAnim(nullptr, 5, 7), 7);

    writeFile("data/anim.tga", rgb24(8, 4, 1, 1, 1));
    EXPECT_EQ(grGetSprite("data/anim.tga")->width, 40);  // cached
    // A third argument of 1 reloads from disk into the same sprite object, so s changes in place
    // and frames returns to 1. The count of 3 comes from the three grGetSprite calls.
    grGetSprite("data/anim.tga", nullptr, 1);
    EXPECT_EQ(s->width, 8);
    EXPECT_EQ(s->height, 4);
    EXPECT_EQ(s->frames, 1);
    EXPECT_EQ(grSpriteRefCount(s), 3);

    writeFile("data/pic.bmp", rgb24(2, 2, 1, 1, 1));
    // An unreadable file still yields a non-null empty sprite rather than null.
    grSprite* u = grGetSprite("data/pic.bmp");  // "unknown file format"
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->width, 0);
    EXPECT_EQ(u->pixels, nullptr);
    writeFile("data/broken.tga", {1, 2, 3});
    // Three bytes are too short to load. The empty result is cached, so a plain lookup returns it
    // even after a valid file is written; only the reload flag picks up the new 2 by 2 image.
    grSprite* b = grGetSprite("data/broken.tga");  // "file not found"
    EXPECT_EQ(b->width, 0);
    EXPECT_EQ(grGetSprite("data/broken.tga"), b);  // not retried
    writeFile("data/broken.tga", rgb24(2, 2, 1, 1, 1));
    EXPECT_EQ(grGetSprite("data/broken.tga")->width, 0);
    EXPECT_EQ(grGetSprite("data/broken.tga", nullptr, 1)->width, 2);

    // A sprite that had a size keeps it as a blank canvas when its file goes away.
    removeFile("data/broken.tga");
    // Reloading after the file is gone keeps the earlier width of 2 and a pixel buffer.
    grGetSprite("data/broken.tga", nullptr, 1);
    EXPECT_EQ(b->width, 2);
    EXPECT_NE(b->pixels, nullptr);
}

// A 63-character name loads. At 64 characters, grGetSprite and grGetFont both return null, and the
// derived mask name "data/_" + 54 q + ".tga" is 64 long, so it is left empty.
TEST_F(SpriteCache, LongNamesAndFontsApart) {
    std::string n63 = "data/" + std::string(54, 'q') + ".tga";
    std::string n64 = n63 + "x";
    ASSERT_EQ(n63.size(), 63u);
    writeFile(n63, rgb24(1, 1, 5, 5, 5));
    grSprite* s = grGetSprite(n63.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 1);
    EXPECT_STREQ(s->alphaName, "");  // "data/_qqq...q.tga" would not fit: no mask
    EXPECT_EQ(grGetSprite(n64.c_str()), nullptr);
    EXPECT_EQ(grGetFont(n64.c_str()), nullptr);
    // A mask name that is too long leaves alphaName empty, but the sprite is still returned.
    EXPECT_STREQ(grGetSprite("data/z.tga", n64.c_str())->alphaName, "");

    // A font and a sprite loaded from the same file are separate entries with separate counts.
    // Here each reaches 2 from two case-varied lookups of its own kind.
    writeFile("data/font.tga", rgb24(8, 8, 5, 5, 5));
    grSprite* plain = grGetSprite("data/font.tga");
    grFont* font = grGetFont("DATA/font.tga");
    EXPECT_NE((grSprite*)font, plain);
    EXPECT_EQ(font->kind, GRKIND_FONT);
    EXPECT_EQ(grGetFont("data/font.tga"), font);
    EXPECT_EQ(grGetSprite("data/FONT.tga"), plain);
    EXPECT_EQ(grSpriteRefCount(font), 2);
    EXPECT_EQ(grSpriteRefCount(plain), 2);
}

}  // namespace
