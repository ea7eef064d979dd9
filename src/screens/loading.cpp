// The loading page.
#include "screens/start.h"

#include <new>

#include "gr/sprite.h"
#include "screens/screens.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/switch.h"

static const char* kLayout = "data/ini/first.ini";

// Takes the shared menu font for a window: its old font reference is released and one is taken on
// the menu font. Returning early when the font is already the menu font keeps the release from
// dropping the only reference just before it is taken again.
static void takeMenuFont(ieWnd* w) {
    if (w->font == uiMenuFont) return;
    grReleaseSprite(w->font);
    w->font = uiMenuFont;
    grAddRef(w->font);
}

LoadingPage::LoadingPage() : bar(nullptr), press(nullptr) {
    Load(kLayout, "main");
    bar = (ieProgress*)AddControl(new (std::nothrow) ieProgress(), kLayout, "loading", WND_IGNORE, 0,
                                  SCREEN_FONT_MENU);
    press = AddControl(new (std::nothrow) ieSprite(), kLayout, "press", WND_PRESS, 0, SCREEN_FONT_MENU);
    if (press) press->hidden = 1;
    if (bar) bar->SetValue(0.0f);
}

// While the bar is at most 1 it follows screenLoadProgress, and the selection stays on child 0.
// Once the bar is full, the page and the "press" sprite switch to the menu font and "press" is
// shown. When the page's time passes LOADING_PAGE_MS, it leaves as if a key had been pressed.
int LoadingPage::Update(int ms) {
    if (bar && bar->GetValue() <= 1.0f) {
        selected = 0;
        bar->SetValue(screenLoadProgress);
    }
    if (bar && bar->GetValue() >= 1.0f) {
        // The page was built before the fonts were loaded.
        takeMenuFont(this);
        if (press) {
            takeMenuFont(press);
            press->hidden = 0;
        }
        // KeyDown closes this page, so its result is returned at once and the base update is not
        // reached.
        if (time > LOADING_PAGE_MS) return KeyDown(0, 0);
    }
    return ieScreen::Update(ms);
}

// Any key or tap: on to the main menu, fading.
int LoadingPage::KeyDown(int, int) {
    if (ieRootWnd* r = screenRoot()) r->CloseScreen(this, screenNewMainMenu());
    return 1;
}

ieWnd* screenNewLoading() { return new (std::nothrow) LoadingPage(); }
