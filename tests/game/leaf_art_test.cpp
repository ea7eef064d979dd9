// A leaf drawn into a small canvas by the board's images: cut from below while
// burnt, squeezed by its pulse, overlays on top, no flash while it moves, and
// every image picked by what the leaf is when it is drawn.
#include <vector>

#include "common/pixel_sprite.h"
#include "game/field_fixture.h"
#include "game/leaf_art.h"
#include "gr/gr.h"

namespace {

// A solid-colour sprite or drawing target owned by the test.
struct Solid {
    grSprite s{};
    std::vector<uint16_t> px;
    Solid(int w, int h, uint16_t colour) : px((size_t)w * h, colour) { testPixelSprite(s, px, w, h); }
    uint16_t at(int x, int y) const { return px[(size_t)y * s.width + x]; }
};

const uint16_t kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0;

struct Scene {
    Solid canvas{64, 64, 0};
    Solid leafImage{25, 25, kRed};
    LeafArt art;
    TestField f;
    Leaf* leaf;
    Scene() {
        grSetTarget(&canvas.s);
        art.kind[0] = &leafImage.s;
        std::vector<std::string> rows(8, "00000000");
        f.load(rows);
        leaf = f.at(0, 0);   // rests at (18, 18)
    }
    ~Scene() { grSetTarget(nullptr); }
    void draw(int ox = 0, int oy = 0, bool shaken = true) { art.drawLeaf(*leaf, ox, oy, shaken); }
    bool shows(uint16_t colour) const {
        for (uint16_t p : canvas.px)
            if (p == colour) return true;
        return false;
    }
    // Rows and columns of the canvas painted in the colour.
    void extent(uint16_t colour, int* x0, int* y0, int* x1, int* y1) const {
        *x0 = *y0 = 64;
        *x1 = *y1 = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (canvas.at(x, y) == colour) {
                    if (x < *x0) *x0 = x;
                    if (y < *y0) *y0 = y;
                    if (x > *x1) *x1 = x;
                    if (y > *y1) *y1 = y;
                }
    }
};

}  // namespace

TEST(LeafDraw, ImageCutFromBelowAndSqueezedByThePulse) {
    struct Case {
        float burnDepth;
        int h, v, d;
        int x0, y0, x1, y1;   // painted rectangle, inclusive
    } cases[] = {
        {0, 0, 0, 0, 18, 18, 42, 42},
        {10, 0, 0, 0, 18, 18, 42, 32},   // 15 rows left
        {25, 0, 0, 0, 64, 64, -1, -1},   // burnt through: nothing
        {0, 8, 8, 0, 22, 22, 38, 38},    // squeezed from both sides
        {0, 0, 0, 4, 18, 22, 42, 46},    // landing drop
    };
    for (const Case& c : cases) {
        Scene s;
        s.leaf->burnDepth = c.burnDepth;
        s.leaf->squeezeH = (uint8_t)c.h;
        s.leaf->squeezeV = (uint8_t)c.v;
        s.leaf->drop = (uint8_t)c.d;
        s.draw();
        int x0, y0, x1, y1;
        s.extent(kRed, &x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, c.x0) << c.burnDepth << " " << c.h << " " << c.d;
        EXPECT_EQ(y0, c.y0) << c.burnDepth << " " << c.h << " " << c.d;
        EXPECT_EQ(x1, c.x1) << c.burnDepth << " " << c.h << " " << c.d;
        EXPECT_EQ(y1, c.y1) << c.burnDepth << " " << c.h << " " << c.d;
    }
}

TEST(LeafDraw, TheOffsetMovesAll) {
    Scene s;
    s.draw(-10, 5);
    int x0, y0, x1, y1;
    s.extent(kRed, &x0, &y0, &x1, &y1);
    EXPECT_EQ(x0, 8);
    EXPECT_EQ(y0, 23);
}

TEST(LeafDraw, BonusOverlayAndFlashOnlyAtRest) {
    Solid bonus(5, 5, kBlue);
    Solid flash(4, 4, kGreen);
    for (int moving = 0; moving < 2; ++moving) {
        Scene s;
        s.leaf->bonus = BONUS_X2;
        s.art.bonus[BONUS_X2] = &bonus.s;
        s.art.flash = &flash.s;
        s.leaf->flash = 1;
        s.leaf->motion = moving ? MOTION_FALL : MOTION_NONE;
        s.leaf->jitterX = -2;
        s.draw();
        int x0, y0, x1, y1;
        // The bonus image is stretched over the whole leaf (moved by the jitter).
        s.extent(kBlue, &x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, 16);
        EXPECT_EQ(x1, 40);
        EXPECT_EQ(y1, 42);
        // Additive green over blue: both channels.
        s.extent(kBlue | kGreen, &x0, &y0, &x1, &y1);
        if (moving) {
            EXPECT_EQ(x1, -1);
        } else {
            EXPECT_EQ(x0, 17);
            EXPECT_EQ(y0, 19);
            EXPECT_EQ(x1, 20);
        }
    }
}

TEST(LeafDraw, TheImagesFollowWhatTheLeafIsWhenDrawn) {
    Solid other(25, 25, kBlue);
    Solid glow(4, 4, kGreen);
    struct Case {
        const char* name;
        void (*change)(Leaf* leaf, LeafArt& art, grSprite* other);
        uint16_t shown, hidden;
    } cases[] = {
        {"as placed", [](Leaf*, LeafArt&, grSprite*) {}, kRed, kBlue},
        // Another leaf set loaded while the leaf is in play.
        {"new images", [](Leaf*, LeafArt& a, grSprite* o) { a.kind[0] = o; }, kBlue, kRed},
        // A level end takes the leaf out of play; it still looks the same.
        {"out of play", [](Leaf* l, LeafArt&, grSprite*) { l->kind = LEAF_NONE_KIND; }, kRed, kBlue},
        {"reset", [](Leaf* l, LeafArt&, grSprite*) { l->reset(), l->y = fieldRestY(0); }, 0, kRed},
        {"hinted", [](Leaf* l, LeafArt&, grSprite*) { l->state = LEAF_HINT; }, kRed | kGreen, kBlue},
        {"hot", [](Leaf* l, LeafArt&, grSprite*) { l->state = LEAF_HOT; }, kRed | kGreen, kBlue},
        {"removing", [](Leaf* l, LeafArt&, grSprite*) { l->state = LEAF_REMOVING; }, kRed, kRed | kGreen},
    };
    for (const Case& c : cases) {
        Scene s;
        s.art.glow = &glow.s;
        c.change(s.leaf, s.art, &other.s);
        s.draw();
        EXPECT_TRUE(s.shows(c.shown)) << c.name;
        EXPECT_FALSE(s.shows(c.hidden)) << c.name;
    }
}

// The shake is drawn in the frame after the step that drew it, and in no
// other: not when the board did not step just before (a dialog over it), not
// once the field has stepped on (the board asks the field which leaves shook
// in its last step). Drawing leaves it as it was.
TEST(LeafDraw, TheShakeShowsOnlyInTheFrameOfItsStep) {
    struct Case {
        bool shaken;
        int stepsSince;
        int x0;
    } cases[] = {{true, 0, 16}, {false, 0, 18}, {true, 1, 18}};
    for (const Case& c : cases) {
        Scene s;
        s.leaf->jitterX = -2;
        s.leaf->jitterStep = s.f.leafStep;
        s.f.leafStep += (uint32_t)c.stepsSince;
        for (int twice = 0; twice < 2; ++twice) {
            std::fill(s.canvas.px.begin(), s.canvas.px.end(), 0);
            s.draw(0, 0, c.shaken && s.f.shookInLastStep(*s.leaf));
            int x0, y0, x1, y1;
            s.extent(kRed, &x0, &y0, &x1, &y1);
            EXPECT_EQ(x0, c.x0) << c.shaken << " " << c.stepsSince << " draw " << twice;
        }
        EXPECT_EQ(s.leaf->jitterX, -2);
    }
}
