#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "snd/snd.h"
#include "ui/wnd.h"

namespace {

// A window that uses the shared press/release and records what reaches it.
struct PressWnd : ieWnd {
    std::vector<std::string>* log = nullptr;
    int refreshes = 0;
    int updateResult = 0;
    int drawResult = 0;
    int KeyDown(int key, int data) override { return PressKeyDown(key, data); }
    int KeyUp(int key, int data) override { return PressKeyUp(key, data); }
    void Refresh() override {
        ++refreshes;
        ieWnd::Refresh();
    }
    int Update(int ms) override {
        if (log) log->push_back("update " + std::string(name));
        ieWnd::Update(ms);
        return updateResult;
    }
    int Draw() override {
        if (log) log->push_back("draw " + std::string(name));
        return drawResult;
    }
    ~PressWnd() override {
        if (log) log->push_back("gone " + std::string(name));
    }
};

// The owner of the controls: records every command that climbs to it.
struct RecordingScreen : PressWnd {
    std::vector<ieWnd*> commands;
    int Command(ieWnd* sender) override {
        commands.push_back(sender);
        return 7;
    }
};

PressWnd* child(ieWnd& parent, const char* name, int state, int x = 0, int y = 0, int w = 0, int h = 0,
                std::vector<std::string>* log = nullptr) {
    PressWnd* c = new PressWnd;
    c->SetName(name);
    c->log = log;
    parent.AddChild(c);
    c->state = (int8_t)state;
    c->x = c->layoutX = (int16_t)x;
    c->y = c->layoutY = (int16_t)y;
    c->xs = (int16_t)w;
    c->ys = (int16_t)h;
    return c;
}

}  // namespace

TEST(Wnd, StartsEmptyAndNormal) {
    ieWnd w;
    EXPECT_EQ(w.parent, nullptr);
    EXPECT_EQ(w.ChildCount(), 0);
    EXPECT_EQ(w.selected, -1);
    EXPECT_EQ(w.state, WND_NORMAL);
    EXPECT_EQ(w.text[0], 0);
    EXPECT_EQ(w.GetFocus(), &w);
    EXPECT_EQ(w.KeyDown(VK_RETURN, 0), 0);
    EXPECT_EQ(w.Command(&w), 0);
    EXPECT_EQ(w.GetValue(), 0.0f);
}

TEST(Wnd, AddChildSelectsTheNewChildAndRefusesNullAndA48th) {
    ieWnd w;
    EXPECT_EQ(w.AddChild(nullptr), nullptr);
    for (int i = 0; i < WND_MAX_CHILDREN; ++i) {
        ieWnd* c = new ieWnd;
        ASSERT_EQ(w.AddChild(c), c);
        EXPECT_EQ(w.selected, i);
        EXPECT_EQ(c->parent, &w);
        EXPECT_EQ(c->state, WND_NORMAL);  // adding does not activate
    }
    ieWnd extra;
    EXPECT_EQ(w.AddChild(&extra), nullptr);
    EXPECT_EQ(extra.parent, nullptr);
    EXPECT_EQ(w.ChildCount(), WND_MAX_CHILDREN);
    EXPECT_EQ(w.children[WND_MAX_CHILDREN], nullptr);  // the terminator survives
    EXPECT_EQ(w.selected, WND_MAX_CHILDREN - 1);
}

TEST(Wnd, SelectWalksOverIgnoredChildrenAndWraps) {
    ieWnd w;
    PressWnd* a = child(w, "a", WND_NORMAL);
    PressWnd* b = child(w, "b", WND_IGNORE);
    PressWnd* c = child(w, "c", WND_NORMAL);
    w.selected = -1;

    w.Select(0, 0);
    EXPECT_EQ(w.selected, 0);
    EXPECT_EQ(a->state, WND_ACTIVE);

    w.Select(1, +1);  // b is a decoration: the walk goes on to c
    EXPECT_EQ(w.selected, 2);
    EXPECT_EQ(a->state, WND_NORMAL);
    EXPECT_EQ(b->state, WND_IGNORE);
    EXPECT_EQ(c->state, WND_ACTIVE);

    w.Select(3, +1);  // past the end wraps to the first
    EXPECT_EQ(w.selected, 0);
    EXPECT_EQ(c->state, WND_NORMAL);

    w.Select(-1, -1);  // before the start wraps to the last
    EXPECT_EQ(w.selected, 2);

    w.Select(1, 0);  // no direction: downward from 2, so b is skipped toward a
    EXPECT_EQ(w.selected, 0);

    // Nothing selectable: the old child is let go and nothing is selected.
    a->SetState(WND_IGNORE);
    EXPECT_EQ(w.selected, -1);  // ignoring the selected child drops the selection
    c->state = WND_IGNORE;
    w.selected = -1;
    w.Select(0, 1);
    EXPECT_EQ(w.selected, -1);
}

TEST(Wnd, SelectOfTheCurrentChildOnlyReactivatesIt) {
    PressWnd w;
    PressWnd* a = child(w, "a", WND_NORMAL);
    child(w, "b", WND_NORMAL);
    w.Select(0, 0);
    int refreshes = w.refreshes;
    w.Select(0, 0);
    EXPECT_EQ(w.refreshes, refreshes);
    EXPECT_EQ(a->state, WND_ACTIVE);
    a->state = WND_NORMAL;  // a screen set it back by hand
    w.Select(0, 1);
    EXPECT_EQ(a->state, WND_ACTIVE);
    EXPECT_EQ(w.refreshes, refreshes);
}

TEST(Wnd, SelectAtPicksTheFirstSelectableChildUnderThePoint) {
    ieWnd w;
    PressWnd* deco = child(w, "deco", WND_IGNORE, 0, 0, 100, 100);
    PressWnd* a = child(w, "a", WND_NORMAL, 10, 10, 20, 20);
    PressWnd* b = child(w, "b", WND_NORMAL, 10, 10, -20, -20);  // mirrored size still hits
    w.Select(2, 0);
    w.SelectAt(wndPackPoint(15, 15));
    EXPECT_EQ(w.selected, 1);
    EXPECT_EQ(a->state, WND_ACTIVE);
    EXPECT_EQ(b->state, WND_NORMAL);
    EXPECT_EQ(deco->state, WND_IGNORE);
    w.SelectAt(wndPackPoint(95, 95));  // only the decoration is there
    EXPECT_EQ(w.selected, 1);
    // Edges: left/top inclusive, right/bottom exclusive.
    EXPECT_TRUE(a->HitTest(10, 10));
    EXPECT_TRUE(a->HitTest(29, 29));
    EXPECT_FALSE(a->HitTest(30, 15));
    EXPECT_FALSE(a->HitTest(15, 30));
    EXPECT_FALSE(a->HitTest(9, 15));
}

TEST(Wnd, PressAndReleaseInsideSendsOneCommandOutsideLeavesItPressed) {
    RecordingScreen screen;
    PressWnd* button = child(screen, "ok", WND_NORMAL, 50, 50, 40, 20);
    screen.Select(0, 0);
    ASSERT_EQ(button->state, WND_ACTIVE);

    // Stylus press inside, release outside: stays pressed, nothing fires.
    EXPECT_EQ(screen.KeyDown(1, wndPackPoint(60, 60)), 1);
    EXPECT_EQ(button->state, WND_PRESS);
    EXPECT_EQ(screen.KeyUp(1, wndPackPoint(200, 200)), 0);
    EXPECT_EQ(button->state, WND_PRESS);
    EXPECT_TRUE(screen.commands.empty());

    // The next release inside (or Enter) completes the click.
    EXPECT_EQ(screen.KeyUp(1, wndPackPoint(51, 69)), 1);
    EXPECT_EQ(button->state, WND_ACTIVE);
    ASSERT_EQ(screen.commands.size(), 1u);
    EXPECT_EQ(screen.commands[0], button);

    // Enter works anywhere; a tap outside does not press.
    EXPECT_EQ(screen.KeyDown(1, wndPackPoint(0, 0)), 0);
    EXPECT_EQ(button->state, WND_ACTIVE);
    EXPECT_EQ(screen.KeyDown(13, 0), 1);
    EXPECT_EQ(screen.KeyUp(13, 0), 1);
    EXPECT_EQ(screen.commands.size(), 2u);

    // Other keys are not presses.
    EXPECT_EQ(screen.KeyDown(37, 0), 0);
    EXPECT_EQ(button->state, WND_ACTIVE);
}

TEST(Wnd, AWindowInStateIgnoreDoesNotPassKeysToItsChildren) {
    RecordingScreen screen;
    PressWnd* panel = child(screen, "panel", WND_NORMAL);
    PressWnd* inner = child(*panel, "inner", WND_NORMAL);
    panel->Select(0, 0);
    ASSERT_EQ(inner->state, WND_ACTIVE);
    panel->state = WND_IGNORE;
    EXPECT_EQ(screen.KeyDown(13, 0), 0);
    EXPECT_EQ(inner->state, WND_ACTIVE);
    panel->state = WND_NORMAL;
    EXPECT_EQ(screen.KeyDown(13, 0), 1);  // now it reaches the inner control
    EXPECT_EQ(inner->state, WND_PRESS);
    EXPECT_EQ(screen.KeyUp(13, 0), 1);
    ASSERT_EQ(screen.commands.size(), 1u);
    EXPECT_EQ(screen.commands[0], inner);  // climbed through the panel
}

TEST(Wnd, RemoveChildReclampsTheSelectionAndDestroysTheChild) {
    std::vector<std::string> log;
    PressWnd w;
    child(w, "a", WND_NORMAL, 0, 0, 0, 0, &log);
    PressWnd* b = child(w, "b", WND_NORMAL, 0, 0, 0, 0, &log);
    PressWnd* c = child(w, "c", WND_NORMAL, 0, 0, 0, 0, &log);
    ASSERT_EQ(w.selected, 2);

    int r = w.refreshes;
    w.RemoveChild(c);  // the selected last child: selection moves to b
    EXPECT_EQ(w.selected, 1);
    EXPECT_EQ(w.SelectedChild(), b);
    EXPECT_EQ(w.refreshes, r + 1);
    EXPECT_EQ(log.back(), "gone c");

    r = w.refreshes;
    w.RemoveChild(w.children[0]);  // before the selected one: index stays 1, now past the end
    EXPECT_EQ(w.ChildCount(), 1);
    EXPECT_EQ(w.selected, 0);
    EXPECT_EQ(w.SelectedChild(), b);
    EXPECT_EQ(w.refreshes, r);  // still b: no refresh
    EXPECT_EQ(log.back(), "gone a");

    PressWnd stranger;
    w.RemoveChild(&stranger);  // not ours: untouched, not destroyed
    EXPECT_EQ(w.ChildCount(), 1);
    w.RemoveChild(nullptr);
    EXPECT_EQ(w.selected, 0);

    w.RemoveChild(b);
    EXPECT_EQ(w.selected, -1);
    EXPECT_EQ(w.ChildCount(), 0);
    EXPECT_EQ(log.back(), "gone b");
}

TEST(Wnd, RemovingBeforeTheSelectedChildKeepsTheIndex) {
    PressWnd w;
    child(w, "a", WND_NORMAL);
    child(w, "b", WND_NORMAL);
    PressWnd* c = child(w, "c", WND_NORMAL);
    w.selected = 1;
    int r = w.refreshes;
    w.RemoveChild(w.children[0]);
    EXPECT_EQ(w.selected, 1);
    EXPECT_EQ(w.SelectedChild(), c);
    EXPECT_EQ(w.refreshes, r + 1);  // a different child sits at the index now
}

TEST(Wnd, DestructorDestroysEveryChildFirstToLast) {
    std::vector<std::string> log;
    {
        ieWnd w;
        PressWnd* a = child(w, "a", WND_NORMAL, 0, 0, 0, 0, &log);
        child(*a, "a1", WND_NORMAL, 0, 0, 0, 0, &log);
        child(w, "b", WND_NORMAL, 0, 0, 0, 0, &log);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"gone a", "gone a1", "gone b"}));
}

TEST(Wnd, SetOriginAddsTheSameOriginToEveryLayoutPosition) {
    ieWnd w;
    w.layoutX = 5;
    PressWnd* c = child(w, "c", WND_NORMAL, 20, 7);
    PressWnd* g = child(*c, "g", WND_NORMAL, 30, 8);
    EXPECT_EQ(w.SetOrigin(10, 0), 0);
    EXPECT_EQ(w.x, 15);
    EXPECT_EQ(c->x, 30);
    EXPECT_EQ(g->x, 40);
    EXPECT_EQ(c->y, 7);
    w.SetOrigin(0, -3);
    EXPECT_EQ(w.x, 5);
    EXPECT_EQ(g->y, 5);
}

TEST(Wnd, UpdateAndDrawRunFromTheTopAndStopAtTheFirstThatClaims) {
    std::vector<std::string> log;
    ieWnd root;
    PressWnd* a = child(root, "a", WND_NORMAL, 0, 0, 0, 0, &log);
    PressWnd* b = child(root, "b", WND_NORMAL, 0, 0, 0, 0, &log);
    PressWnd* c = child(root, "c", WND_NORMAL, 0, 0, 0, 0, &log);
    b->updateResult = 1;
    b->drawResult = 1;
    EXPECT_EQ(root.Update(25), 1);
    EXPECT_EQ(root.Draw(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"update c", "update b", "draw c", "draw b"}));
    EXPECT_EQ(root.time, 25);
    EXPECT_EQ(c->time, 25);
    EXPECT_EQ(a->time, 0);  // frozen under b
    b->updateResult = 0;
    EXPECT_EQ(root.Update(25), 0);
    EXPECT_EQ(a->time, 25);
}

TEST(Wnd, InputFollowsTheSelectedChain) {
    struct Sink : ieWnd {
        int keys = 0, chars = 0, styl = 0, notes = 0;
        int KeyDown(int, int) override { return ++keys; }
        int KeyUp(int, int) override { return ++keys; }
        int Char(int, int) override { return ++chars; }
        int Stylus(int, int32_t) override { return ++styl; }
        int Notify(int a, int b, int c) override { return ++notes + a + b + c; }
    };
    ieWnd root;
    ieWnd* mid = root.AddChild(new ieWnd);
    Sink* leaf = new Sink;
    mid->AddChild(leaf);
    EXPECT_EQ(root.KeyDown(40, 0), 1);
    EXPECT_EQ(root.KeyUp(40, 0), 2);
    EXPECT_EQ(root.Char('a', 0), 1);
    EXPECT_EQ(root.Stylus(1, 0), 0);  // always 0, but it arrives
    EXPECT_EQ(leaf->styl, 1);
    EXPECT_EQ(root.Notify(1, 2, 3), 7);
    EXPECT_EQ(root.GetFocus(), leaf);
    mid->selected = -1;
    EXPECT_EQ(root.KeyDown(40, 0), 0);
    EXPECT_EQ(root.GetFocus(), mid);
}

TEST(Wnd, TextsAreWidenedAndCut) {
    ieWnd w;
    w.SetText("Caf\xE9");
    EXPECT_EQ(w.text[3], 0xE9);  // widened as an unsigned byte
    char out[128];
    w.GetText(out);
    EXPECT_STREQ(out, "Caf\xE9");

    std::string longText(300, 'x');
    w.SetText(longText.c_str());
    w.GetText(out);
    EXPECT_EQ(std::string(out), std::string(127, 'x'));

    w.SetTextF("%s %d", "level", 12);
    w.GetText(out);
    EXPECT_STREQ(out, "level 12");

    const uint16_t wide[] = {0x41, 0x142, 0};
    w.SetTextW(wide);
    EXPECT_EQ(w.text[1], 0x142);
    w.GetText(out);
    EXPECT_EQ((unsigned char)out[1], 0x42);  // low byte only

    w.SetName("averyveryverylongsection");
    EXPECT_STREQ(w.name, "averyveryverylo");
}

TEST(Wnd, StateSoundsPlayOnlyOnTheirTransitions) {
    // Without a sound device the library still makes an entry for each name it
    // is asked to play, which is what this watches.
    PressWnd w;
    strcpy(w.sndNormalActive, "uiTestHover");
    strcpy(w.sndActivePress, "uiTestPress");
    w.SetState(WND_ACTIVE);
    EXPECT_NE(sndFind("uiTestHover"), nullptr);
    EXPECT_EQ(sndFind("uiTestPress"), nullptr);
    w.SetState(WND_ACTIVE);  // no change, no sound
    w.SetState(WND_PRESS);
    EXPECT_NE(sndFind("uiTestPress"), nullptr);

    PressWnd quiet;
    strcpy(quiet.sndNormalActive, "uiTestQuiet1");
    strcpy(quiet.sndActivePress, "uiTestQuiet2");
    const int path[] = {WND_PRESS, WND_NORMAL, WND_IGNORE, WND_NORMAL, WND_PRESS, WND_ACTIVE};
    for (int s : path) quiet.SetState(s);
    EXPECT_EQ(sndFind("uiTestQuiet1"), nullptr);  // press to active, normal to press...: silent
    EXPECT_EQ(sndFind("uiTestQuiet2"), nullptr);

    // The press of the shared press/release plays the press sound too.
    PressWnd b;
    strcpy(b.sndActivePress, "uiTestClick");
    b.state = WND_ACTIVE;
    b.KeyDown(13, 0);
    EXPECT_NE(sndFind("uiTestClick"), nullptr);
}
