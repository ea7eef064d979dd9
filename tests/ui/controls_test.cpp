#include <gtest/gtest.h>

#include "gr/gr.h"
#include "ui/anim.h"
#include "ui/edit.h"
#include "ui/sprite.h"
#include "ui_support.h"

namespace {

class Controls : public UiTest {};

std::string caption(const ieWnd& w) {
    char out[128];
    w.GetText(out);
    return out;
}

// Every row of the test font's glyph is the band colour, so a drawn text line
// shows as runs of that colour on its centre row.
const uint32_t kRed = 0xF80000, kBlue = 0x0000F8, kGreen = 0x00FC00;

}  // namespace

TEST_F(Controls, SpriteDrawsImageThenChildrenAndNothingWhenHidden) {
    WriteSolidTga("data/r.tga", 10, 10, kRed);
    WriteSolidTga("data/b.tga", 4, 4, kBlue);
    WriteFile("data/ini/t.ini", "[s]\r\nx=20\r\ny=30\r\nnormal=data/r.tga\r\n[c]\r\nx=22\r\ny=32\r\nnormal=data/b.tga\r\n");
    ieSprite s;
    s.Load("data/ini/t.ini", "s");
    ieSprite* c = new ieSprite;
    s.AddChild(c);
    c->Load("data/ini/t.ini", "c");
    EXPECT_EQ(s.Draw(), 0);
    EXPECT_EQ(Pixel(20, 30), rgb565(kRed));
    EXPECT_EQ(Pixel(29, 39), rgb565(kRed));
    EXPECT_EQ(Pixel(30, 30), 0);
    EXPECT_EQ(Pixel(22, 32), rgb565(kBlue));  // the child on top

    Clear();
    s.hidden = 1;
    s.Draw();
    EXPECT_EQ(Pixel(20, 30), 0);
    EXPECT_EQ(Pixel(22, 32), 0);  // nor its children
}

TEST_F(Controls, NegativeSizeMirrorsTheStateImage) {
    // Left half red, right half blue.
    WriteTga("data/lr.tga", 40, 10, [](int x, int) { return x < 20 ? kRed : kBlue; });
    WriteFile("data/ini/t.ini", "[m]\r\nx=100\r\ny=50\r\nxs=-40\r\nnormal=data/lr.tga\r\n");
    ieSprite s;
    s.Load("data/ini/t.ini", "m");
    EXPECT_EQ(s.ys, 10);
    s.Draw();
    EXPECT_EQ(Span(55), std::make_pair(100, 139));  // 40 pixels wide
    EXPECT_EQ(Pixel(100, 55), rgb565(kBlue));
    EXPECT_EQ(Pixel(139, 55), rgb565(kRed));
}

TEST_F(Controls, CaptionUsesTheStateBandAndTheAlignment) {
    Font();
    ieSprite s;
    s.font = Font();
    grAddRef(Font());
    s.x = 100;
    s.y = 100;
    s.xs = 100;
    s.ys = 40;
    s.SetText("ab");  // 20 pixels wide
    struct Case { int xalign, state, select, first; uint32_t colour; } cases[] = {
        {0, WND_NORMAL, 0, 140, kBand[1]},   // centred on x + 50
        {-1, WND_ACTIVE, 0, 100, kBand[2]},  // starts at x
        {1, WND_PRESS, 2, 130, kBand[1]},    // ends at x + 50; band (3 + 2) mod 4
        {0, WND_IGNORE, -1, 140, kBand[3]},  // a negative offset wraps
    };
    for (const Case& c : cases) {
        Clear();
        s.xalign = (int8_t)c.xalign;
        s.state = (int8_t)c.state;
        s.select = (int8_t)c.select;
        s.DrawCaption();
        int style = ((c.state + c.select) % 4 + 4) % 4;
        int row = style == 3 ? 121 : 120;  // style 3 drops the text a pixel
        EXPECT_EQ(Span(row), std::make_pair(c.first, c.first + 19)) << c.xalign << " " << c.state;
        EXPECT_EQ(Pixel(c.first, row), rgb565(c.colour)) << c.xalign << " " << c.state;
        // Vertically centred on y + ys / 2: rows 110 to 129 (one lower for band 3).
        EXPECT_EQ(Pixel(c.first, row - 11), 0);
    }
}

TEST_F(Controls, WrappedTextEndsALineAfterTheWordThatCrossedTheWidth) {
    Font();
    struct Case { const char* text; std::vector<std::pair<int, int>> lines; } cases[] = {
        // "aaaa bbbb" is 90 wide, with " ccc" 130: all on one line.
        {"aaaa bbbb ccc", {{100 + 50 - 65, 100 + 50 + 64}}},
        // "aaaaa bbbbb" is already 110: the first line holds both, the third word goes below.
        {"aaaaa bbbbb ccc", {{100 + 50 - 55, 100 + 50 + 54}, {135, 164}}},
        // A lone word narrower than the field and spaces kept as written.
        {"a  b", {{100 + 50 - 20, 100 + 50 + 19}}},
    };
    for (const Case& c : cases) {
        Clear();
        ieText t;
        t.font = Font();
        grAddRef(Font());
        t.x = 100;
        t.y = 100;
        t.xs = 100;
        t.ys = 10;
        t.SetText(c.text);
        t.Draw();
        // The first line is centred on the top edge, each next one a glyph height lower.
        for (size_t i = 0; i < c.lines.size(); ++i) {
            int row = 100 + (int)i * kGlyphH;
            auto span = Span(row);
            EXPECT_EQ(span, c.lines[i]) << c.text << " line " << i;
        }
        EXPECT_EQ(Span(100 + (int)c.lines.size() * kGlyphH), std::make_pair(-1, -1)) << c.text;
    }
}

TEST_F(Controls, AnimWndInterpolatesBetweenKeyFrames) {
    WriteFile("data/anim.ini",
              "[0]\r\ntime=0\r\nx=0\r\ny=10\r\nvisible=1\r\n"
              "[1]\r\ntime=500\r\nx=100\r\ny=10\r\nvisible=0\r\n"
              "[2]\r\ntime=1000\r\nx=0\r\ny=30\r\nvisible=1\r\n"
              "[3]\r\ntime=0\r\nx=5\r\n[4]\r\ntime=2000\r\n");
    WriteFile("data/ini/t.ini", "[a]\r\nx=7\r\ny=8\r\nanimkey=data/anim.ini\r\n");
    AnimWnd a;
    a.Load("data/ini/t.ini", "a");
    ASSERT_EQ(a.frameCount, 3);  // section "3" has time 0 and ends the list
    EXPECT_EQ(a.x, 7);           // the layout position holds until the first step

    struct Step { int time, x, y, hidden; } steps[] = {
        {0, 0, 10, 0}, {250, 50, 10, 0}, {500, 100, 10, 0}, {750, 50, 20, 1}, {1000, 0, 10, 0}, {1250, 50, 10, 0},
    };
    for (const Step& s : steps) {
        a.time = s.time;
        a.Update(25);
        EXPECT_EQ(a.x, s.x) << s.time;
        EXPECT_EQ(a.y, s.y) << s.time;
        EXPECT_EQ(a.hidden, s.hidden) << s.time;
        EXPECT_EQ(a.time, s.time + 25);  // the step uses the time before it advances
    }
}

TEST_F(Controls, AnimWndWithoutADurationStaysPut) {
    WriteFile("data/one.ini", "[0]\r\ntime=0\r\nx=50\r\ny=60\r\nvisible=0\r\n");
    WriteFile("data/equal.ini",
              "[0]\r\ntime=300\r\nx=0\r\n[1]\r\ntime=300\r\nx=90\r\n[2]\r\ntime=600\r\nx=30\r\nvisible=1\r\n");
    WriteFile("data/ini/t.ini",
              "[one]\r\nx=7\r\ny=8\r\nanimkey=data/one.ini\r\n[none]\r\nx=9\r\nanimkey=data/nofile.ini\r\n"
              "[equal]\r\nx=11\r\nanimkey=data/equal.ini\r\n");
    struct Case { const char* section; int frames; int x; } cases[] = {
        {"one", 1, 7}, {"none", 1, 9}, {"equal", 3, 11},
    };
    for (const Case& c : cases) {
        AnimWnd a;
        a.Load("data/ini/t.ini", c.section);
        EXPECT_EQ(a.frameCount, c.frames) << c.section;
        a.time = 300;  // in "equal" this lands on the zero-length interval
        for (int i = 0; i < 3; ++i) a.Update(0);
        EXPECT_EQ(a.x, c.x) << c.section;
        EXPECT_EQ(a.hidden, 0) << c.section;
    }
    AnimWnd bare;  // built in code, never loaded
    bare.Update(25);
    EXPECT_EQ(bare.x, 0);
}

TEST_F(Controls, ButtonStretchesItsMiddleBetweenTheCaps) {
    WriteSolidTga("data/l.tga", 10, 12, kRed);
    WriteSolidTga("data/r.tga", 10, 12, kBlue);
    WriteSolidTga("data/m.tga", 5, 12, kGreen);
    WriteFile("data/ini/t.ini",
              "[b]\r\nx=50\r\ny=20\r\nxs=100\r\nnormal=data/m.tga\r\nleftnormal=data/l.tga\r\n"
              "rightnormal=data/r.tga\r\n");
    ieButton b;
    b.Load("data/ini/t.ini", "b");
    EXPECT_EQ(b.xs, 100);
    b.Draw();
    EXPECT_EQ(Span(25), std::make_pair(50, 149));
    EXPECT_EQ(Pixel(59, 25), rgb565(kRed));
    EXPECT_EQ(Pixel(60, 25), rgb565(kGreen));
    EXPECT_EQ(Pixel(139, 25), rgb565(kGreen));  // 80 pixels of middle
    EXPECT_EQ(Pixel(140, 25), rgb565(kBlue));
    EXPECT_EQ(Pixel(100, 32), 0);  // the middle keeps its own height

    // The caps follow the state; with no active images nothing is drawn.
    Clear();
    b.state = WND_ACTIVE;
    b.Draw();
    EXPECT_EQ(Span(25), std::make_pair(-1, -1));
}

TEST_F(Controls, PromptShowsOnlyWhileItsControlIsSelected) {
    Font();
    WriteSolidTga("data/p.tga", 30, 10, kBlue);
    WriteFile("data/ini/t.ini",
              "[one]\r\nx=0\r\ny=0\r\nxs=20\r\nys=20\r\nprompt=tip\r\n[two]\r\nx=0\r\ny=50\r\nxs=20\r\nys=20\r\n"
              "[tip]\r\nx=200\r\ny=200\r\nignore=data/p.tga\r\n");
    Recorder screen;
    screen.font = Font();
    grAddRef(Font());
    ieButton* one = new ieButton;
    screen.AddChild(one);
    one->Load("data/ini/t.ini", "one");
    ieButton* two = new ieButton;
    screen.AddChild(two);
    two->Load("data/ini/t.ini", "two");
    ASSERT_NE(one->prompt, nullptr);
    EXPECT_EQ(one->prompt->state, WND_IGNORE);
    EXPECT_EQ(one->prompt->parent, nullptr);
    EXPECT_EQ(one->prompt->font, Font());
    EXPECT_EQ(screen.ChildCount(), 2);  // the prompt is not a child

    screen.Select(0, 0);
    EXPECT_EQ(one->prompt->hidden, 0);
    one->Draw();
    EXPECT_EQ(Pixel(200, 200), rgb565(kBlue));  // its "ignore" look

    screen.Select(1, 0);
    EXPECT_EQ(one->prompt->hidden, 1);
    Clear();
    one->Draw();
    EXPECT_EQ(Pixel(200, 200), 0);
}

// A prompt's own "prompt" key is not read: a section naming itself, or a ring
// of two, as its prompt loaded prompts until the stack ran out.
TEST_F(Controls, PromptsOfPromptsAreNotLoaded) {
    WriteFile("data/ini/t.ini",
              "[self]\r\nxs=20\r\nys=20\r\nprompt=self\r\n"
              "[ring]\r\nxs=20\r\nys=20\r\nprompt=other\r\n[other]\r\nx=5\r\nprompt=ring\r\n");
    for (const char* section : {"self", "ring"}) {
        ieButton b;
        b.Load("data/ini/t.ini", section);
        ASSERT_NE(b.prompt, nullptr) << section;
        EXPECT_EQ(b.prompt->prompt, nullptr) << section;
    }
    ieButton ring;
    ring.Load("data/ini/t.ini", "ring");
    EXPECT_EQ(ring.prompt->x, 5);  // the prompt's own look is read as before
}

TEST_F(Controls, EditKeysMoveTheCaretAndRemoveCharacters) {
    ieEdit e;
    e.SetText("abc");
    struct Step { int key; int result; int caret; const char* text; } steps[] = {
        {8, 0, 0, "abc"},   // Backspace at the start
        {46, 1, 0, "bc"},   // Delete takes the first character
        {35, 1, 2, "bc"},   // End
        {46, 0, 2, "bc"},   // Delete at the end
        {39, 1, 2, "bc"},   // right stops at the end
        {8, 1, 1, "b"},
        {37, 1, 0, "b"},
        {37, 1, 0, "b"},    // left stops at 0
        {36, 1, 0, "b"},
        {13, 0, 0, "b"},    // Enter is not an editing key
        {65, 0, 0, "b"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(e.KeyDown(s.key, 0), s.result) << s.key;
        EXPECT_EQ(e.caret, s.caret) << s.key;
        EXPECT_EQ(caption(e), s.text) << s.key;
    }
    EXPECT_EQ(e.state, WND_NORMAL);  // never pressed

    // A caret left past the end by SetValue still edits safely.
    e.SetValue(100.0f);
    EXPECT_EQ(e.caret, 100);
    EXPECT_EQ(e.KeyDown(8, 0), 1);
    EXPECT_EQ(caption(e), "");
    struct Round { float v; int caret; } rounds[] = {{2.5f, 3}, {2.49f, 2}, {-3.0f, 0}, {500.0f, 128}};
    for (const Round& r : rounds) {
        e.SetValue(r.v);
        EXPECT_EQ(e.caret, r.caret) << r.v;
    }
}

TEST_F(Controls, EditTypingStopsAtTheFieldWidthAndTheLengthLimit) {
    Recorder screen;
    ieEdit* e = new ieEdit;
    screen.AddChild(e);
    e->font = Font();
    grAddRef(Font());
    e->xs = 45;  // room for four 10-pixel letters, not five
    for (char c : std::string("abcdef")) e->Char(c, 0);
    EXPECT_EQ(caption(*e), "abcd");
    EXPECT_EQ(e->caret, 4);
    EXPECT_EQ(e->Char('x', 0), 0);

    e->KeyDown(36, 0);
    EXPECT_EQ(e->KeyDown(46, 0), 1);
    EXPECT_EQ(e->Char('Z', 0), 1);  // inserted at the caret
    EXPECT_EQ(caption(*e), "Zbcd");
    EXPECT_EQ(e->caret, 1);
    EXPECT_EQ(e->Char(31, 0), 0);
    EXPECT_EQ(e->Char(256, 0), 0);

    e->xs = 1000;
    e->maxLen = 6;  // at most five characters
    EXPECT_EQ(e->Char(' ', 0), 1);
    EXPECT_EQ(e->Char(0xE9, 0), 0);
    EXPECT_EQ(e->text[1], ' ');
    EXPECT_EQ(caption(*e), "Z bcd");

    EXPECT_EQ(e->KeyUp(13, 0), 1);  // Enter sends the entry's command
    ASSERT_EQ(screen.commands.size(), 1u);
    EXPECT_EQ(screen.commands[0], e);
    EXPECT_EQ(e->KeyUp(27, 0), 0);
}

TEST_F(Controls, EditCaretBlinksEvery512Ms) {
    ieEdit e;
    e.font = Font();
    grAddRef(Font());
    e.x = 100;
    e.y = 100;
    e.xs = 100;
    e.ys = 40;
    e.SetText("ab");
    e.caret = 1;
    e.state = WND_ACTIVE;
    // Text centred: starts at 100 + (100 - 20) / 2 = 140, so the caret after one
    // letter is at 150, from y 110 to 129.
    struct Blink { int time; bool shown; } blinks[] = {{0, false}, {511, false}, {512, true}, {1023, true}, {1024, false}, {1536, true}};
    for (const Blink& b : blinks) {
        Clear();
        e.time = b.time;
        e.Draw();
        bool shown = Pixel(150, 105 + 5) == 0xFFFF && Pixel(152, 129) == 0xFFFF;
        EXPECT_EQ(shown, b.shown) << b.time;
        if (b.shown) {
            EXPECT_NE(Pixel(153, 115), 0xFFFF);
            EXPECT_NE(Pixel(150, 109), 0xFFFF);
            EXPECT_NE(Pixel(150, 130), 0xFFFF);
        }
    }
    // No caret unless focused.
    e.state = WND_NORMAL;
    e.time = 512;
    Clear();
    e.Draw();
    EXPECT_NE(Pixel(150, 115), 0xFFFF);
    // Left-aligned text puts it right after the first letter from x.
    e.state = WND_PRESS;
    e.xalign = -1;
    Clear();
    e.Draw();
    EXPECT_EQ(Pixel(110, 115), 0xFFFF);
}

// A caption that must fit (a player's name) loses the characters that would
// cross the window's edge; the rest keeps its alignment.
TEST_F(Controls, AFittedCaptionStopsAtTheWindowsEdge) {
    ieSprite s;
    s.font = Font();
    grAddRef(Font());
    s.x = 100;
    s.y = 100;
    s.xs = 45;
    s.ys = 40;
    s.SetText("abcdefg");  // 70 pixels, 40 of which fit
    s.fitCaption = 1;
    struct Case { int xalign, first, last; } cases[] = {
        {-1, 100, 139},  // from x
        {0, 102, 141},   // centred on x + 22
        {1, 102, 121},   // ends at x + 22: two letters fit between x and there
    };
    for (const Case& c : cases) {
        Clear();
        s.xalign = (int8_t)c.xalign;
        s.DrawCaption();
        EXPECT_EQ(Span(120), std::make_pair(c.first, c.last)) << c.xalign;
    }
    // A caption that fits is drawn whole.
    Clear();
    s.SetText("abcd");
    s.xalign = -1;
    s.DrawCaption();
    EXPECT_EQ(Span(120), std::make_pair(100, 139));
}
