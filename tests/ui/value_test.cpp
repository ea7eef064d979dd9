#include <gtest/gtest.h>

#include "gr/gr.h"
#include "ui/scrollbar.h"
#include "ui/sprite.h"
#include "ui/switch.h"
#include "ui_support.h"

namespace {

class Values : public UiTest {};

const uint32_t kRed = 0xF80000, kBlue = 0x0000F8, kGreen = 0x00FC00;

template <class T> T* addLoaded(Recorder& screen, const char* file, const char* section) {
    T* c = new T;
    screen.AddChild(c);
    c->Load(file, section);
    return c;
}

}  // namespace

TEST_F(Values, SwitchCyclesThroughItsAlternatives) {
    WriteSolidTga("data/a.tga", 30, 10, kRed);
    WriteFile("data/ini/t.ini",
              "[sw]\r\nx=40\r\ny=50\r\n0=alt0\r\n1=alt1\r\n2=alt2\r\n4=skipped\r\n"
              "[alt0]\r\nnormal=data/a.tga\r\n[alt1]\r\nx=5\r\nxs=12\r\n[alt2]\r\n");
    Recorder screen;
    ieSwitch* sw = addLoaded<ieSwitch>(screen, "data/ini/t.ini", "sw");
    ASSERT_EQ(sw->ChildCount(), 3);  // "3" is missing, so "4" is never read
    EXPECT_EQ(sw->selected, 2);      // the last one loaded
    // Gaps filled both ways: the switch takes the first alternative's size, the
    // others take the switch's size and position.
    EXPECT_EQ(sw->xs, 30);
    EXPECT_EQ(sw->ys, 10);
    EXPECT_EQ(sw->children[1]->x, 5);
    EXPECT_EQ(sw->children[1]->xs, 12);
    EXPECT_EQ(sw->children[2]->x, 40);
    EXPECT_EQ(sw->children[2]->layoutX, 40);
    EXPECT_EQ(sw->children[2]->xs, 30);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sw->children[i]->state, WND_NORMAL);

    // Not active: no reaction.
    EXPECT_EQ(sw->KeyDown(13, 0), 0);
    screen.Select(0, 0);
    ASSERT_EQ(sw->state, WND_ACTIVE);

    EXPECT_EQ(screen.KeyDown(13, 0), 1);
    EXPECT_EQ(sw->state, WND_PRESS);
    EXPECT_EQ(sw->children[2]->state, WND_PRESS);
    EXPECT_EQ(screen.KeyUp(13, 0), 1);
    EXPECT_EQ(sw->selected, 0);  // third goes round to the first
    EXPECT_EQ(sw->state, WND_ACTIVE);
    EXPECT_EQ(sw->children[0]->state, WND_ACTIVE);
    ASSERT_EQ(screen.commands.size(), 1u);
    EXPECT_EQ(screen.commands[0], sw);

    sw->selected = 2;
    screen.KeyDown(37, 0);
    screen.KeyUp(37, 0);
    EXPECT_EQ(sw->selected, 1);  // left goes back one
    screen.KeyDown(39, 0);
    screen.KeyUp(39, 0);
    EXPECT_EQ(sw->selected, 2);
    sw->selected = 0;
    screen.KeyDown(37, 0);
    screen.KeyUp(37, 0);
    EXPECT_EQ(sw->selected, 2);  // and wraps

    // A tap presses it only inside; other keys do nothing.
    EXPECT_EQ(screen.KeyDown(1, wndPackPoint(0, 0)), 0);
    EXPECT_EQ(screen.KeyDown(38, 0), 0);
    EXPECT_EQ(screen.KeyDown(1, wndPackPoint(45, 55)), 1);
    EXPECT_EQ(screen.KeyUp(1, wndPackPoint(45, 55)), 1);
    EXPECT_EQ(sw->selected, 0);
    EXPECT_EQ(screen.commands.size(), 5u);

    // Hidden: deaf, frozen and invisible.
    sw->hidden = 1;
    EXPECT_EQ(sw->KeyDown(13, 0), 0);
    int t = sw->time;
    sw->Update(25);
    EXPECT_EQ(sw->time, t);
}

TEST_F(Values, SwitchDrawsAndUpdatesOnlyTheShownAlternative) {
    WriteSolidTga("data/a.tga", 10, 10, kRed);
    WriteSolidTga("data/b.tga", 10, 10, kBlue);
    WriteFile("data/ini/t.ini",
              "[sw]\r\nx=40\r\ny=50\r\nnormal=data/b.tga\r\n0=alt0\r\n1=alt1\r\n"
              "[alt0]\r\nnormal=data/a.tga\r\n[alt1]\r\nnormal=data/b.tga\r\n");
    Recorder screen;
    ieSwitch* sw = addLoaded<ieSwitch>(screen, "data/ini/t.ini", "sw");
    sw->selected = 0;
    sw->Draw();
    EXPECT_EQ(Pixel(45, 55), rgb565(kRed));  // the switch's own image is not drawn
    sw->Update(25);
    EXPECT_EQ(sw->children[0]->time, 25);
    EXPECT_EQ(sw->children[1]->time, 0);
}

TEST_F(Values, ProgressStepsSnapAndFollowTheStylus) {
    WriteFile("data/ini/t.ini", "[bar]\r\nx=100\r\ny=10\r\nxs=200\r\nys=20\r\n");
    Recorder screen;
    ieProgress* bar = addLoaded<ieProgress>(screen, "data/ini/t.ini", "bar");
    screen.Select(0, 0);
    bar->time = 1000;

    struct Case { float from; int key; float to; } cases[] = {
        {0.05f, 37, 0.0f},  // 0.05 - 0.1 falls below 0.02
        {0.93f, 39, 1.0f},  // 1.03 is above 0.98
        {0.5f, 39, 0.6f},
        {0.5f, 38, 0.5f},   // not a bar key
    };
    for (const Case& c : cases) {
        bar->SetValue(c.from);
        screen.commands.clear();
        int r = screen.KeyDown(c.key, 0);
        EXPECT_NEAR(bar->GetValue(), c.to, 1e-6) << c.from;
        EXPECT_EQ(r, c.key == 38 ? 0 : 1);
        EXPECT_EQ(screen.commands.size(), c.key == 38 ? 0u : 1u);
        screen.KeyUp(c.key, 0);
        EXPECT_EQ(bar->state, WND_ACTIVE);
    }

    // A tap at a quarter of the width.
    screen.KeyDown(1, wndPackPoint(150, 15));
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.25f);
    screen.KeyUp(1, wndPackPoint(150, 15));

    // Dragging reports every move and stays within 0 to 1; a hover only reports.
    screen.commands.clear();
    bar->Stylus(1, wndPackPoint(250, 0));
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.75f);
    bar->Stylus(1, wndPackPoint(400, 0));
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    bar->Stylus(0, wndPackPoint(120, 0));
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    EXPECT_EQ(screen.commands.size(), 3u);

    bar->SetValue(-3.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
}

TEST_F(Values, HeldArrowRepeatsEvery200Ms) {
    WriteFile("data/ini/t.ini", "[bar]\r\nx=0\r\ny=0\r\nxs=100\r\nys=10\r\n");
    Recorder screen;
    ieProgress* bar = addLoaded<ieProgress>(screen, "data/ini/t.ini", "bar");
    screen.Select(0, 0);
    bar->time = 5000;
    screen.KeyDown(39, 0);
    EXPECT_NEAR(bar->GetValue(), 0.1f, 1e-6);
    for (int t = 0; t < 1000; t += 25) bar->Update(25);
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-5);  // steps at 200, 400, 600 and 800 ms
    bar->Update(25);
    EXPECT_NEAR(bar->GetValue(), 0.6f, 1e-5);  // and at 1000 ms
    screen.KeyUp(39, 0);
    EXPECT_EQ(bar->repeatMark, 0);
    for (int t = 0; t < 1000; t += 25) bar->Update(25);
    EXPECT_NEAR(bar->GetValue(), 0.6f, 1e-5);

    // Left repeats downward, without the snapping of a single press.
    bar->state = WND_ACTIVE;
    screen.commands.clear();
    screen.KeyDown(37, 0);
    for (int t = 0; t <= 400; t += 25) bar->Update(25);
    EXPECT_NEAR(bar->GetValue(), 0.3f, 1e-5);
    EXPECT_EQ(screen.commands.size(), 3u);  // the press and two repeats
}

TEST_F(Values, ProgressDrawsFillEmptyTrackAndKnob) {
    WriteSolidTga("data/empty.tga", 100, 4, kBlue);
    WriteSolidTga("data/full.tga", 100, 4, kRed);
    WriteSolidTga("data/knob.tga", 8, 8, kGreen);
    WriteFile("data/ini/t.ini",
              "[bar]\r\nx=50\r\ny=100\r\nxs=100\r\nys=20\r\n0=e\r\n1=f\r\n2=k\r\n"
              "[e]\r\nnormal=data/empty.tga\r\n[f]\r\nnormal=data/full.tga\r\n[k]\r\nnormal=data/knob.tga\r\n");
    Recorder screen;
    ieProgress* bar = addLoaded<ieProgress>(screen, "data/ini/t.ini", "bar");
    bar->state = WND_NORMAL;
    bar->SetValue(0.31f);  // fill 31
    bar->Draw();
    // Tracks are centred on the bar: rows 108 to 111.
    EXPECT_EQ(Pixel(50, 109), rgb565(kRed));
    EXPECT_EQ(Pixel(78, 109), rgb565(kRed));
    EXPECT_EQ(Pixel(80, 114), 0);
    EXPECT_EQ(Pixel(87, 111), rgb565(kBlue));
    EXPECT_EQ(Pixel(149, 109), rgb565(kBlue));
    EXPECT_EQ(Pixel(150, 109), 0);
    EXPECT_EQ(Pixel(60, 107), 0);
    // Knob: x = 50 + 31 - 8 / 4 = 79, y = 100 + 10 - 4 = 106 (8 x 8).
    EXPECT_EQ(Pixel(79, 106), rgb565(kGreen));
    EXPECT_EQ(Pixel(86, 113), rgb565(kGreen));
    EXPECT_EQ(Pixel(86, 114), 0);
    EXPECT_EQ(Pixel(78, 106), 0);
}

TEST_F(Values, SwitchSelectFitsItsAlternativesBetweenTheArrows) {
    WriteSolidTga("data/arrow.tga", 20, 16, kGreen);
    WriteSolidTga("data/alt.tga", 50, 16, kRed);
    WriteFile("data/ini/t.ini",
              "[ss]\r\nx=60\r\ny=40\r\nxs=200\r\nys=16\r\n0=a0\r\n1=a1\r\n"
              "[left]\r\nnormal=data/arrow.tga\r\nactive=data/arrow.tga\r\npress=data/arrow.tga\r\n"
              "[right]\r\nx=-2\r\ny=1\r\nnormal=data/arrow.tga\r\nactive=data/arrow.tga\r\npress=data/arrow.tga\r\n"
              "[a0]\r\nx=3\r\nnormal=data/alt.tga\r\nactive=data/alt.tga\r\n[a1]\r\nnormal=data/alt.tga\r\n");
    Recorder screen;
    screen.font = Font();
    grAddRef(Font());
    ieSwitchSelect* ss = addLoaded<ieSwitchSelect>(screen, "data/ini/t.ini", "ss");
    ASSERT_NE(ss->left, nullptr);
    ASSERT_NE(ss->right, nullptr);
    EXPECT_EQ(ss->left->x, 60);
    EXPECT_EQ(ss->left->parent, ss);
    EXPECT_EQ(ss->right->x, 60 + 200 - 20 - 2);
    EXPECT_EQ(ss->right->y, 41);
    EXPECT_EQ(ss->right->font, Font());
    ASSERT_EQ(ss->ChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ss->children[i]->x, 80);  // 20 pixels in
        EXPECT_EQ(ss->children[i]->xs, 160);
        EXPECT_EQ(ss->children[i]->y, 40);
        EXPECT_EQ(ss->children[i]->font, Font());
    }

    // Right arrow: the arrow is pressed with the control and the next
    // alternative comes up; the arrow's own command climbs too.
    screen.Select(0, 0);
    EXPECT_EQ(ss->left->state, WND_ACTIVE);
    ss->selected = 0;
    EXPECT_EQ(screen.KeyDown(39, 0), 1);
    EXPECT_EQ(ss->right->state, WND_PRESS);
    EXPECT_EQ(ss->left->state, WND_ACTIVE);
    EXPECT_EQ(screen.KeyUp(39, 0), 1);
    EXPECT_EQ(ss->selected, 1);
    ASSERT_EQ(screen.commands.size(), 2u);
    EXPECT_EQ(screen.commands[0], ss->right);
    EXPECT_EQ(screen.commands[1], ss);

    // A tap on the left arrow goes back.
    screen.KeyDown(1, wndPackPoint(65, 45));
    screen.KeyUp(1, wndPackPoint(65, 45));
    EXPECT_EQ(ss->selected, 0);
    EXPECT_STREQ(screen.commands[2]->name, "left");

    // Drawn: the alternative stretched between the arrows.
    Clear();
    ss->Draw();
    EXPECT_EQ(Pixel(60, 45), rgb565(kGreen));
    EXPECT_EQ(Pixel(80, 45), rgb565(kRed));
    EXPECT_EQ(Pixel(129, 45), rgb565(kRed));

    // Disabling keeps the chosen alternative.
    ss->selected = 1;
    ss->SetState(WND_IGNORE);
    EXPECT_EQ(ss->selected, 1);
    EXPECT_EQ(ss->children[1]->state, WND_IGNORE);
    EXPECT_EQ(ss->left->state, WND_IGNORE);

    // Moving the page moves the arrows too.
    screen.SetOrigin(10, 5);
    EXPECT_EQ(ss->x, 70);
    EXPECT_EQ(ss->left->x, 70);
    EXPECT_EQ(ss->right->x, 70 + 200 - 20 - 2);
    EXPECT_EQ(ss->children[0]->x, 90);
    EXPECT_EQ(ss->children[0]->y, 45);
}

TEST_F(Values, ScrollBarStepsThroughItsRangeAndPlacesTheThumb) {
    WriteSolidTga("data/up.tga", 12, 10, kRed);
    WriteSolidTga("data/down.tga", 12, 10, kBlue);
    WriteSolidTga("data/thumb.tga", 12, 20, kGreen);
    WriteFile("data/ini/t.ini",
              "[bar]\r\nx=300\r\ny=20\r\nxs=12\r\nys=100\r\n"
              "[up]\r\nx=99\r\ny=99\r\nnormal=data/up.tga\r\nactive=data/up.tga\r\npress=data/up.tga\r\n"
              "[down]\r\nnormal=data/down.tga\r\nactive=data/down.tga\r\npress=data/down.tga\r\n"
              "[center]\r\nnormal=data/thumb.tga\r\nactive=data/thumb.tga\r\n");
    Recorder screen;
    ieScrollBar* sb = addLoaded<ieScrollBar>(screen, "data/ini/t.ini", "bar");
    EXPECT_EQ(sb->up->x, 300);  // own layout position not used
    EXPECT_EQ(sb->up->y, 20);
    EXPECT_EQ(sb->down->y, 110);
    EXPECT_EQ(sb->center->y, 30);
    EXPECT_EQ(sb->up->parent, sb);

    struct Range { int pos, n, range, posAfter; } ranges[] = {
        {0, 2, 2, 0}, {5, 3, 3, 2}, {1, 0, 1, 0}, {0, -4, 1, 0},
    };
    for (const Range& r : ranges) {
        sb->pos = r.pos;
        sb->SetRange(r.n);
        EXPECT_EQ(sb->range, r.range) << r.n;
        EXPECT_EQ(sb->pos, r.posAfter) << r.n;
    }

    // Range 2: positions 0, 1, 2 through the down button; the thumb ends at the
    // bottom of the track: 20 + 10 + 2 * ((110 - 10 - 20 - 20 - 3) / 2) = 86.
    sb->SetRange(2);
    sb->SetPos(0);
    int thumbs[] = {58, 86, 86};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.KeyDown(40, 0), 0);
        EXPECT_EQ(screen.KeyUp(40, 0), 1);
        EXPECT_EQ(sb->pos, i < 2 ? i + 1 : 2);
        EXPECT_EQ(sb->center->y, thumbs[i]);
    }
    EXPECT_EQ(screen.commands.size(), 3u);
    EXPECT_EQ(screen.commands.back(), sb);

    // Tapping the track above the thumb steps up; the up button too.
    screen.commands.clear();
    sb->KeyDown(1, wndPackPoint(305, 40));
    EXPECT_EQ(sb->pos, 1);
    sb->KeyUp(1, wndPackPoint(305, 25));
    EXPECT_EQ(sb->pos, 0);
    EXPECT_EQ(sb->center->y, 30);
    EXPECT_EQ(screen.commands.size(), 2u);

    // Hover highlights the button and the track under the stylus.
    EXPECT_EQ(sb->Stylus(0, wndPackPoint(305, 25)), 1);
    EXPECT_EQ(sb->up->state, WND_ACTIVE);
    EXPECT_EQ(sb->center->state, WND_NORMAL);
    sb->Stylus(0, wndPackPoint(305, 60));
    EXPECT_EQ(sb->up->state, WND_NORMAL);
    EXPECT_EQ(sb->center->state, WND_ACTIVE);

    // Disabled: deaf, and the parts follow.
    sb->SetState(WND_IGNORE);
    EXPECT_EQ(sb->up->state, WND_IGNORE);
    EXPECT_EQ(sb->KeyUp(40, 0), 0);
    EXPECT_EQ(sb->Stylus(0, wndPackPoint(305, 25)), 0);

    Clear();
    sb->SetState(WND_NORMAL);
    sb->Draw();
    EXPECT_EQ(Pixel(305, 25), rgb565(kRed));
    EXPECT_EQ(Pixel(305, 115), rgb565(kBlue));
    EXPECT_EQ(Pixel(305, 35), rgb565(kGreen));
}
