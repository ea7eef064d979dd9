// ieRootWnd: the top of the window tree and the screen stack. The last child is
// the top screen; full-screen pages replace each other through a fade to black.
#pragma once
#include "ui/wnd.h"

enum {
    ROOT_FADE_MS = 400,
    ROOT_VEIL_ALPHA = 80,
};

// A fade's phase (ieRootWnd::fadeMode): out to black, then in again. A fade
// out that replaces the screen also removes it once black.
enum rootFade {
    ROOT_FADE_NONE = 0,
    ROOT_FADE_OUT = 1,
    ROOT_FADE_IN = 2,
    ROOT_FADE_REMOVE = 4,  // with ROOT_FADE_OUT
    ROOT_FADE_OUT_REMOVE = ROOT_FADE_OUT | ROOT_FADE_REMOVE,
};

// The hero walks while a full-screen page is on top; the root steps him
// through this hook, which start-up sets (the hero stands on the floor of
// the ui, beside it, so the root cannot call him by name). Null is skipped.
extern void (*rootHeroUpdate)(int ms);

bool wndIsFullScreen(const ieWnd* w);

class ieRootWnd : public ieWnd {
public:
    ieRootWnd();
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Char(int code, int data) override;
    int Stylus(int flags, int32_t point) override;
    int Update(int ms) override;
    int Draw() override;

    ieWnd* PushScreen(ieWnd* screen);
    int CloseScreen(ieWnd* screen, ieWnd* next = nullptr);
    void ResetScreens(ieWnd* next = nullptr);
    void KeepOnly(ieWnd* window);

    // Counts the root's steps (its Updates): what a step shows only in the
    // frame right after it (a leaf's shake) is stamped with the step.
    static uint32_t StepSerial();

    ieWnd* fadeTarget;  // a child being faded out
    int8_t fadeMode;    // rootFade
    int32_t fadeStart;

private:
    ieWnd* Attach(ieWnd* screen);
    // The first child Draw paints (screens below the last full-screen page
    // are hidden), and whether child i from there is painted in this phase.
    int FirstShown() const;
    bool Shows(int i) const;
    int StepScreens(int ms);
};
