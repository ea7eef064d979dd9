// Frame signatures: a frame whose signature equals the last one's is not drawn
// in a window, so a signature must differ whenever the picture would, and
// should stay the same when only what cannot change a pixel changed.
#include <gtest/gtest.h>
#include <functional>
#include "gr_support.h"

namespace {

struct Scene {
    int x = 10, y = 4, t = 0, sx = 0, w = 6;
    uint32_t fill = 0xFF00FF00u, mode = GRMODE_DEFAULT;
    int16_t clipRight = 32;
    TestSprite* sprite;
};

void paint(const Scene& c, Canvas& cv) {
    cv.s.clipRight = c.clipRight;
    grFillRect(0, 0, 8, 8, c.fill);
    grDrawSpriteEx(c.mode, c.x, c.y, c.w, 6, &c.sprite->s, c.sx, 0, 6, 6, c.t);
}

TEST(Signature, DiffersWhenThePictureWouldAndNotForTimeWithinAFrame) {
    TestSprite a(8, 12), b(8, 12);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 8; x++) a.set(x, y, (uint16_t)(y * 8 + x + 1)), b.set(x, y, (uint16_t)(y * 8 + x + 1));
    a.s.frames = b.s.frames = 2;  // two frames of six rows, 100 ms each
    a.s.height = b.s.height = 6;
    a.s.period = b.s.period = 200;
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool samePicture, sameSignature;
    } cases[] = {
        {"nothing", [](Scene&) {}, true, true},
        {"time within the same frame", [](Scene& c) { c.t = 99; }, true, true},
        {"the next frame", [](Scene& c) { c.t = 100; }, false, false},
        {"moved one pixel", [](Scene& c) { c.x = 11; }, false, false},
        {"another source column", [](Scene& c) { c.sx = 1; }, false, false},
        {"narrower", [](Scene& c) { c.w = 5; }, false, false},
        {"fill colour", [](Scene& c) { c.fill = 0xFF0000FFu; }, false, false},
        {"additive", [&](Scene& c) { c.mode = GRMODE_ADD; }, false, false},
        {"clipped", [](Scene& c) { c.clipRight = 12; }, false, false},
        // The signature cannot see pixels, so it takes no chances.
        {"another sprite with the same pixels", [&](Scene& c) { c.sprite = &b; }, true, false},
    };
    auto signature = [](const Scene& c, Canvas& cv) {
        grSignatureBegin();
        paint(c, cv);
        return grSignatureEnd();
    };
    Canvas cv(32, 16, 7);
    Scene base;
    base.sprite = &a;
    const uint64_t baseSig = signature(base, cv);
    for (uint16_t p : cv.px) ASSERT_EQ(p, 7) << "a signature paints nothing";
    paint(base, cv);
    const std::vector<uint16_t> basePicture = cv.px;
    for (const Case& k : cases) {
        Scene c = base;
        k.change(c);
        const uint64_t sig = signature(c, cv);
        std::fill(cv.px.begin(), cv.px.end(), 7);
        paint(c, cv);
        EXPECT_EQ(cv.px == basePicture, k.samePicture) << k.what;
        EXPECT_EQ(sig == baseSig, k.sameSignature) << k.what;
    }
    // A sprite freed and another loaded, perhaps at the same address.
    grPixelsReplaced();
    const uint64_t afterLoad = signature(base, cv);
    EXPECT_NE(afterLoad, baseSig);
    Canvas other(32, 16, 7);  // drawing goes there now
    EXPECT_NE(signature(base, other), afterLoad) << "another target";
}

}  // namespace
