// ieWnd: default behaviour of every window in the tree.
#include "ui/wnd.h"
#include "host/host.h"

#include <cxxabi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "gr/sprite.h"
#include "snd/snd.h"

ieWnd::ieWnd()
    : parent(nullptr),
      selected(-1),
      x(0), y(0),
      layoutX(0), layoutY(0),
      xs(0), ys(0),
      state(WND_NORMAL),
      xalign(0),
      font(nullptr),
      time(0),
      hidden(0),
      select(0),
      fitCaption(0) {
    for (ieWnd*& c : children) c = nullptr;
    text[0] = 0;
    name[0] = 0;
    for (grSprite*& im : images) im = nullptr;
    sndNormalActive[0] = 0;
    sndActivePress[0] = 0;
}

ieWnd::~ieWnd() {
    for (grSprite*& im : images) {
        grReleaseSprite(im);
        im = nullptr;
    }
    grReleaseSprite(font);
    font = nullptr;
    // Children go first to last; each removal re-clamps the selection.
    while (children[0]) RemoveChild(children[0]);
}

int ieWnd::ChildCount() const {
    int n = 0;
    while (n < WND_MAX_CHILDREN && children[n]) ++n;
    return n;
}

ieWnd* ieWnd::SelectedChild() const {
    if (selected < 0 || selected >= ChildCount()) return nullptr;
    return children[selected];
}

int ieWnd::KeyDown(int key, int data) {
    ieWnd* c = SelectedChild();
    return c ? c->KeyDown(key, data) : 0;
}

int ieWnd::KeyUp(int key, int data) {
    ieWnd* c = SelectedChild();
    return c ? c->KeyUp(key, data) : 0;
}

int ieWnd::Char(int code, int data) {
    ieWnd* c = SelectedChild();
    return c ? c->Char(code, data) : 0;
}

// Layout positions are absolute, so every window in the subtree gets the same
// origin rather than one relative to its parent.
int ieWnd::SetOrigin(int dx, int dy) {
    x = (int16_t)(layoutX + dx);
    y = (int16_t)(layoutY + dy);
    for (int i = 0; i < WND_MAX_CHILDREN && children[i]; ++i) children[i]->SetOrigin(dx, dy);
    return 0;
}

int ieWnd::Stylus(int flags, int32_t point) {
    ieWnd* c = SelectedChild();
    if (c) c->Stylus(flags, point);
    return 0;
}

int ieWnd::Notify(int a, int b, int c) {
    ieWnd* s = SelectedChild();
    return s ? s->Notify(a, b, c) : 0;
}

int ieWnd::Command(ieWnd* sender) { return parent ? parent->Command(sender) : 0; }

void ieWnd::Refresh() {
    for (int i = 0; i < WND_MAX_CHILDREN && children[i]; ++i) children[i]->Refresh();
}

// Last added first: a child that returns nonzero (a screen) freezes the ones
// added before it.
int ieWnd::Update(int ms) {
    time += ms;
    for (int i = ChildCount() - 1; i >= 0; --i)
        if (children[i]->Update(ms)) return 1;
    return 0;
}

int ieWnd::Draw() {
    for (int i = ChildCount() - 1; i >= 0; --i)
        if (children[i]->Draw()) return 1;
    return 0;
}

// The array keeps one slot for the terminating null, so a 48th child is
// refused like a null one; the caller keeps ownership of a refused child.
ieWnd* ieWnd::AddChild(ieWnd* child) {
    if (!child) return nullptr;
    int n = ChildCount();
    if (n >= WND_MAX_CHILDREN) return nullptr;
    selected = (int8_t)n;
    child->parent = this;
    grReleaseSprite(child->font);
    child->font = font;
    grAddRef(font);
    children[n] = child;
    children[n + 1] = nullptr;
    return child;
}

void ieWnd::RemoveChild(ieWnd* child) {
    ieWnd* was = SelectedChild();
    bool found = false;
    if (child) {
        int w = 0;
        for (int r = 0; r < WND_MAX_CHILDREN && children[r]; ++r) {
            if (children[r] == child)
                found = true;
            else
                children[w++] = children[r];
        }
        for (int i = w; i <= WND_MAX_CHILDREN; ++i) children[i] = nullptr;
    }
    int n = ChildCount();
    if (selected >= n) {
        selected = (int8_t)(n - 1);
        ieWnd* now = SelectedChild();
        if (now && now != was) Refresh();
    } else if (selected >= 0 && children[selected] != was) {
        // A removal before the selected index leaves the index alone, so a
        // different child now sits there.
        Refresh();
    }
    // Only a window that was ours is destroyed: deleting a stranger (or the
    // same window twice) would free memory someone else still owns.
    if (found) delete child;
}

ieWnd* ieWnd::GetFocus() {
    ieWnd* c = SelectedChild();
    return c ? c->GetFocus() : this;
}

void ieWnd::SetValue(float) {}

float ieWnd::GetValue() { return 0.0f; }

void ieWnd::SetState(int s) {
    if (s == WND_IGNORE && parent && parent->SelectedChild() == this) parent->selected = -1;
    StateSound(state, s);
    state = (int8_t)s;
}

int ieWnd::Reserved(int v) { return v; }
void ieWnd::StepShown() {}

bool ieWnd::HitTest(int px, int py) const {
    int w = xs < 0 ? -xs : xs;
    int h = ys < 0 ? -ys : ys;
    return px >= x && px < x + w && py >= y && py < y + h;
}

void ieWnd::SelectAt(int32_t point) {
    int px = wndPointX(point), py = wndPointY(point);
    for (int i = 0; i < WND_MAX_CHILDREN && children[i]; ++i) {
        if (children[i]->state == WND_IGNORE) continue;
        if (children[i]->HitTest(px, py)) {
            Select(i, +1);
            return;
        }
    }
}

void ieWnd::Select(int index, int direction) {
    int n = ChildCount();
    if (n == 0) {
        selected = -1;
        return;
    }
    int c = selected;
    if (c >= n) c = -1;  // a stale index names no child
    if (c >= 0) {
        ieWnd* cur = children[c];
        if (c == index) {
            if (cur->state == WND_NORMAL) cur->SetState(WND_ACTIVE);
            return;
        }
        if (cur->state == WND_ACTIVE || cur->state == WND_PRESS) cur->SetState(WND_NORMAL);
    }
    int step = direction;
    if (step == 0) step = index > c ? 1 : (index < c ? -1 : 0);
    for (int k = 0; k < n; ++k) {
        int i = index % n;
        if (i < 0) i += n;
        if (children[i]->state == WND_NORMAL) {
            selected = (int8_t)i;
            children[i]->SetState(WND_ACTIVE);
            Refresh();
            return;
        }
        index = i + step;
    }
    selected = -1;
}

static void playNamed(const char* name) {
    if (name[0]) sndPlay(name, SNDTYPE_SOUND);
}

void ieWnd::StateSound(int from, int to) {
    if (from == to) return;
    if (from == WND_NORMAL && to == WND_ACTIVE)
        playNamed(sndNormalActive);
    else if (from == WND_ACTIVE && to == WND_PRESS)
        playNamed(sndActivePress);
}

// Captions hold at most 127 characters; longer texts are cut there.
void ieWnd::SetText(const char* s) {
    int i = 0;
    if (s)
        for (; i < 127 && s[i]; ++i) text[i] = (uint8_t)s[i];
    text[i] = 0;
}

void ieWnd::SetTextW(const uint16_t* s) {
    int i = 0;
    if (s)
        for (; i < 127 && s[i]; ++i) text[i] = s[i];
    text[i] = 0;
}

void ieWnd::SetTextF(const char* format, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    SetText(buf);
}

void ieWnd::GetText(char* out) const {
    int i = 0;
    for (; text[i]; ++i) out[i] = (char)(text[i] & 0xFF);
    out[i] = 0;
}

// Names (section names) hold 15 characters; longer ones are cut, so a screen
// looking a control up must use the cut name too.
void ieWnd::SetName(const char* s) {
    int i = 0;
    if (s)
        for (; i < 15 && s[i]; ++i) name[i] = s[i];
    name[i] = 0;
}

int ieWnd::PressKeyDown(int key, int data) {
    if (state == WND_IGNORE) return 0;
    ieWnd* c = SelectedChild();
    if (c && c->KeyDown(key, data)) return 1;
    if (state == WND_ACTIVE && (key == VK_RETURN || (key == VK_STYLUS && HitTest(wndPointX(data), wndPointY(data))))) {
        state = WND_PRESS;
        StateSound(WND_ACTIVE, WND_PRESS);
        return 1;
    }
    return 0;
}

int ieWnd::PressKeyUp(int key, int data) {
    if (state == WND_IGNORE) return 0;
    ieWnd* c = SelectedChild();
    if (c && c->KeyUp(key, data)) return 1;
    if (state == WND_PRESS && (key == VK_RETURN || (key == VK_STYLUS && HitTest(wndPointX(data), wndPointY(data))))) {
        state = WND_ACTIVE;
        return Command(this);
    }
    return 0;
}

const char* wndClassName(const ieWnd* w) {
    static char buf[64];
    const char* mangled = typeid(*w).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::snprintf(buf, sizeof buf, "%s", status == 0 && plain ? plain : mangled);
    std::free(plain);
    return buf;
}
