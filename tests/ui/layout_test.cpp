/*
 * Checks how ieWnd::Load turns one INI section into a window's fields, and how it handles
 * captions, sizes and values too wide for their fields. It also checks that ieCreateControl maps
 * case-insensitive keywords to control classes, and that windows release their sprite references
 * when destroyed. Each Layout test writes its own TGA and INI files through the UiTest helpers,
 * loads them, and reads the results back. grSpriteRefCount shows how window, child and fixture
 * share the font and image sprites.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gr/gr.h"
#include "ui/anim.h"
#include "ui/edit.h"
#include "ui/factory.h"
#include "ui/sprite.h"
#include "ui/switch.h"
#include "ui_support.h"

namespace {

// GetText copies into this 128-byte buffer, enough for the longest caption checked here, which is
// 127 characters.
std::string caption(const ieWnd& w) {
    char out[128];
    w.GetText(out);
    return out;
}

class Layout : public UiTest {};

}  // namespace

TEST_F(Layout, ReadsTheCommonKeys) {
    Font();
    WriteSolidTga("data/n.tga", 40, 20, 0x00FC00);
    WriteFile("data/ini/t.ini",
              "[main]\r\nx=-12\r\ny=30\r\nxs=-50\r\nys=25\r\nname=Play\r\nselect=2\r\nxalign=-1\r\n"
              "sndNormalActive=averyveryverylongsoundname\r\nsndActivePress=click\r\n"
              "font=data/font.tga\r\nnormal=data/n.tga\r\n");
    ieWnd w;
    w.SetText("old");
    // Load replaces the caption set just before it with the section's "name" value.
    w.Load("data/ini/t.ini", "main");
    EXPECT_STREQ(w.name, "main");
    EXPECT_EQ(w.x, -12);
    EXPECT_EQ(w.layoutX, -12);
    EXPECT_EQ(w.y, 30);
    EXPECT_EQ(w.layoutY, 30);
    EXPECT_EQ(w.xs, -50);
    EXPECT_EQ(w.ys, 25);
    EXPECT_EQ(caption(w), "Play");
    EXPECT_EQ(w.select, 2);
    EXPECT_EQ(w.xalign, -1);
    // The field holds 15 characters plus the terminator, so the longer name loses its tail.
    EXPECT_STREQ(w.sndNormalActive, "averyveryverylo");  // cut to the field
    EXPECT_STREQ(w.sndActivePress, "click");
    EXPECT_EQ(w.font, Font());
    // One reference is the one Font() already holds; the other is the window's own, taken when the
    // font key named the same file.
    EXPECT_EQ(grSpriteRefCount(Font()), 2);
    // With only a "normal" key, the image lands in slot 1 and slot 0 stays empty.
    ASSERT_NE(w.images[1], nullptr);
    EXPECT_EQ(w.images[0], nullptr);

    // A missing section leaves everything at zero and clears the caption.
    w.Load("data/ini/t.ini", "nothere");
    // Loading a second section resets position and size to zero, but images and font are kept
    // because their keys are absent.
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.xs, 0);
    EXPECT_NE(w.images[1], nullptr);  // images without a key are kept
    EXPECT_EQ(caption(w), "");
    EXPECT_EQ(w.font, Font());  // no font key: the font stays
}

TEST_F(Layout, SizeComesFromTheFirstImageWhenTheLayoutLeavesItOut) {
    WriteSolidTga("data/n.tga", 40, 20, 0x00FC00);
    WriteSolidTga("data/a.tga", 60, 30, 0xF80000);
    WriteFile("data/ini/t.ini",
              "[plain]\r\nnormal=data/n.tga\r\nactive=data/a.tga\r\n"
              "[wide]\r\nxs=100\r\nnormal=data/n.tga\r\n"
              "[emptyignore]\r\nignore=\r\nnormal=data/n.tga\r\n"
              "[missing]\r\nnormal=data/none.tga\r\nactive=data/a.tga\r\n");
    // An explicit xs or ys wins, and the other dimension still comes from the first non-empty
    // image: "wide" gets 100 by 20. An empty "ignore=" does not stop "normal" from deciding the
    // size.
    struct Case { const char* section; int xs, ys; } cases[] = {
        {"plain", 40, 20}, {"wide", 100, 20}, {"emptyignore", 40, 20},
        {"missing", 60, 30},  // a missing file is an empty image of size 0: the next one decides
    };
    for (const Case& c : cases) {
        ieWnd w;
        w.Load("data/ini/t.ini", c.section);
        EXPECT_EQ(w.xs, c.xs) << c.section;
        EXPECT_EQ(w.ys, c.ys) << c.section;
    }
}

TEST_F(Layout, CaptionsStartingWithHashAreTranslated) {
    WriteFile("data/translation.ini", "#play=Play the game\r\n#other=x\r\n");
    WriteFile("data/ini/t.ini",
              "[a]\r\nname=#play\r\n[b]\r\nname=plain #text\r\n[c]\r\nname=#missing\r\n");
    struct Case { const char* section; const char* want; } cases[] = {
        {"a", "Play the game"}, {"b", "plain #text"}, {"c", ""},
    };
    // Only a caption that starts with "#" is looked up in data/translation.ini. A "#" later in the
    // text is kept as written, and an unknown key gives an empty caption.
    for (const Case& c : cases) {
        ieWnd w;
        w.Load("data/ini/t.ini", c.section);
        EXPECT_EQ(caption(w), c.want) << c.section;
    }
}

TEST_F(Layout, LongNamesAndWideValuesAreCutToTheirFields) {
    std::string longCaption(200, 'w');
    WriteFile("data/ini/t.ini", "[averyverylongsectionname]\r\nname=" + longCaption +
                                    "\r\nx=70000\r\nys=-32769\r\nselect=300\r\nxalign=-129\r\n");
    ieWnd w;
    // The cuts differ by field. x wraps into 16 bits (70000 becomes 4464) and select wraps into 8
    // bits (300 becomes 44). ys and xalign saturate instead, at 32767 and 127.
    w.Load("data/ini/t.ini", "averyverylongsectionname");
    EXPECT_STREQ(w.name, "averyverylongse");
    EXPECT_EQ(caption(w), std::string(127, 'w'));
    EXPECT_EQ(w.x, 70000 - 65536);
    EXPECT_EQ(w.ys, 32767);
    EXPECT_EQ(w.select, 300 - 256);
    EXPECT_EQ(w.xalign, 127);
}

TEST(Factory, KeywordsIgnoreCaseAndUnknownOnesMakeNothing) {
    // The negative casts make each case prove the factory built that exact class, not one derived
    // from it. "button" and "edit" are not keywords; only "iebutton" and "ieedit" are, and
    // "sprites" shows there is no prefix match.
    struct Case { const char* keyword; bool (*is)(ieWnd*); } cases[] = {
        {"sprite", [](ieWnd* w) { return dynamic_cast<ieSprite*>(w) != nullptr; }},
        {"IEBUTTON", [](ieWnd* w) { return dynamic_cast<ieButton*>(w) && !dynamic_cast<ieEdit*>(w); }},
        {"Text", [](ieWnd* w) { return dynamic_cast<ieText*>(w) != nullptr; }},
        {"switch", [](ieWnd* w) {
             return dynamic_cast<ieSwitch*>(w) && !dynamic_cast<ieProgress*>(w) && !dynamic_cast<ieSwitchSelect*>(w);
         }},
        {"progress", [](ieWnd* w) { return dynamic_cast<ieProgress*>(w) != nullptr; }},
        {"SwitchSelect", [](ieWnd* w) { return dynamic_cast<ieSwitchSelect*>(w) != nullptr; }},
        {"ieedit", [](ieWnd* w) { return dynamic_cast<ieEdit*>(w) != nullptr; }},
        {"animwnd", [](ieWnd* w) { return dynamic_cast<AnimWnd*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        // A control fresh from the factory has no parent, so the unique_ptr is its only owner
        // here.
        std::unique_ptr<ieWnd> w(ieCreateControl(c.keyword));
        ASSERT_NE(w, nullptr) << c.keyword;
        EXPECT_TRUE(c.is(w.get())) << c.keyword;
        EXPECT_EQ(w->parent, nullptr);
        EXPECT_EQ(w->name[0], 0);  // constructed only, nothing read
    }
    for (const char* k : {"button", "", "sprites", "edit"}) EXPECT_EQ(ieCreateControl(k), nullptr) << k;
    EXPECT_EQ(ieCreateControl(nullptr), nullptr);
}

TEST_F(Layout, ReleasesItsImagesAndFontWhenDestroyed) {
    WriteSolidTga("data/n.tga", 8, 8, 0x00FC00);
    WriteFile("data/ini/t.ini", "[b]\r\nnormal=data/n.tga\r\nleftnormal=data/n.tga\r\nfont=data/font.tga\r\n");
    Font();
    {
        // Counting the font: Font() holds 1, the parent adds 1, and the child sharing it through
        // AddChild makes 3.
        ieWnd parent;
        parent.font = Font();
        grAddRef(Font());
        ieButton* b = new ieButton;
        parent.AddChild(b);  // shares the parent's font
        EXPECT_EQ(grSpriteRefCount(Font()), 3);
        b->Load("data/ini/t.ini", "b");  // the same font by name: one reference swapped for another
        EXPECT_EQ(grSpriteRefCount(Font()), 3);
        EXPECT_EQ(grSpriteRefCount(b->images[1]), 2);  // middle and left cap share the file
    }
    // When the parent goes, its child goes too, and both release the font. The shared image's last
    // reference also drops, so the sprite is no longer found.
    EXPECT_EQ(grSpriteRefCount(Font()), 1);
    EXPECT_EQ(grFindSprite("data/n.tga"), nullptr);
}
