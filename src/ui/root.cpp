// ieRootWnd: screen stack, fades between full-screen pages, veils over covered
// screens.
#include "ui/root.h"
#include "ui/minileaf.h"

#include "core/log.h"
#include "gr/blit.h"

void (*rootHeroUpdate)(int ms) = nullptr;

bool wndIsFullScreen(const ieWnd* w) { return w && w->xs >= 320 && w->ys >= 240; }

ieRootWnd::ieRootWnd() : fadeTarget(nullptr), fadeMode(ROOT_FADE_NONE), fadeStart(0) {}

// The stack takes ownership of what it is given; a screen it cannot hold (the
// child list is full) is destroyed rather than leaked.
ieWnd* ieRootWnd::Attach(ieWnd* screen) {
    if (!screen) return nullptr;
    if (AddChild(screen)) return screen;
    errPrint("ieRootWnd: screen stack full, screen dropped\n");
    delete screen;
    return nullptr;
}

ieWnd* ieRootWnd::PushScreen(ieWnd* screen) {
    ieWnd* top = SelectedChild();
    if (!Attach(screen)) return nullptr;
    if (top && wndIsFullScreen(screen) && wndIsFullScreen(top)) {
        fadeTarget = top;
        fadeMode = ROOT_FADE_OUT;
        fadeStart = time;
    }
    return screen;
}

int ieRootWnd::CloseScreen(ieWnd* screen, ieWnd* next) {
    if (next) Attach(next);
    if (screen && wndIsFullScreen(screen)) {
        fadeTarget = screen;
        fadeMode = ROOT_FADE_OUT_REMOVE;
        fadeStart = time;
    } else {
        RemoveChild(screen);
    }
    return 1;
}

void ieRootWnd::ResetScreens(ieWnd* next) {
    while (children[0]) RemoveChild(children[0]);
    fadeTarget = nullptr;  // it went with the others
    if (next) Attach(next);
}

void ieRootWnd::KeepOnly(ieWnd* window) {
    for (int i = 0; i < WND_MAX_CHILDREN && children[i];) {
        if (children[i] == window) {
            ++i;
            continue;
        }
        if (children[i] == fadeTarget) fadeTarget = nullptr;
        RemoveChild(children[i]);
    }
}

// The mini leaves see a tap even during a fade.
int ieRootWnd::KeyDown(int key, int data) {
    miniTap(key, data);
    if (fadeMode) return 1;
    return ieWnd::KeyDown(key, data);
}

int ieRootWnd::KeyUp(int key, int data) { return fadeMode ? 1 : ieWnd::KeyUp(key, data); }

int ieRootWnd::Char(int code, int data) { return fadeMode ? 1 : ieWnd::Char(code, data); }

int ieRootWnd::Stylus(int flags, int32_t point) { return fadeMode ? 1 : ieWnd::Stylus(flags, point); }

static uint32_t stepSerial;
uint32_t ieRootWnd::StepSerial() { return stepSerial; }

int ieRootWnd::Update(int ms) {
    ++stepSerial;
    int r = StepScreens(ms);
    int n = ChildCount();
    for (int i = FirstShown(); i < n; ++i)
        if (Shows(i)) children[i]->StepShown();
    return r;
}

int ieRootWnd::StepScreens(int ms) {
    if (fadeMode == ROOT_FADE_IN && time >= fadeStart + ROOT_FADE_MS) {
        fadeMode = ROOT_FADE_NONE;
        fadeStart = 0;
    } else if ((fadeMode & ROOT_FADE_OUT) && time >= fadeStart + ROOT_FADE_MS) {
        if (fadeTarget && (fadeMode & ROOT_FADE_REMOVE)) RemoveChild(fadeTarget);
        fadeTarget = nullptr;
        fadeMode = ROOT_FADE_IN;
        fadeStart = time;
    }
    if (wndIsFullScreen(SelectedChild())) {
        miniUpdate();
        if (rootHeroUpdate) rootHeroUpdate(ms);
    }
    if (fadeMode == ROOT_FADE_NONE) return ieWnd::Update(ms);
    time += ms;  // nothing in the stack moves during a fade
    return 1;
}

int ieRootWnd::FirstShown() const {
    int n = ChildCount();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (wndIsFullScreen(children[i])) start = i;
        if (children[i] == fadeTarget) break;
    }
    return start;
}

// While fading out only the screen that goes is painted, under the black.
bool ieRootWnd::Shows(int i) const {
    return fadeMode == ROOT_FADE_NONE || fadeMode == ROOT_FADE_IN || children[i] == fadeTarget;
}

static uint32_t black(int alpha) {
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    return (uint32_t)alpha << 24;
}

// Screens below the last full-screen page are hidden by it and not drawn.
int ieRootWnd::Draw() {
    int n = ChildCount();
    int elapsed = time - fadeStart;
    for (int i = FirstShown(); i < n; ++i) {
        if (!Shows(i)) continue;
        children[i]->Draw();
        if (fadeMode == ROOT_FADE_NONE) {
            if (i + 1 < n) grFillRect(0, 0, 320, 240, black(ROOT_VEIL_ALPHA));
        } else if (fadeMode == ROOT_FADE_IN) {
            grFillRect(0, 0, 320, 240, black(255 - elapsed * 255 / ROOT_FADE_MS));
        } else {
            grFillRect(0, 0, 320, 240, black(elapsed * 255 / ROOT_FADE_MS));
        }
    }
    return 1;
}
