// ieScreen.
#include "ui/screen.h"
#include "host/host.h"

#include "core/names.h"
#include "gr/blit.h"
#include "gr/sprite.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/sprite.h"

grFont* uiMenuFont = nullptr;
grFont* uiGameFont = nullptr;
grFont* uiScoreFont = nullptr;

ieScreen::ieScreen() : escIndex(-1) {}

ieWnd* ieScreen::AddControl(ieWnd* control, const char* file, const char* section, int state, int select,
                            int fontKind) {
    if (!control) return nullptr;
    if (!AddChild(control)) {
        delete control;
        return nullptr;
    }
    grReleaseSprite(control->font);
    control->font = fontKind == SCREEN_FONT_GAME ? uiGameFont : uiMenuFont;
    grAddRef(control->font);
    control->Load(file, section);
    control->state = (int8_t)state;
    control->select = (int8_t)select;
    return control;
}

// Names are kept to 15 characters, so the name asked for is cut the same way.
int ieScreen::FindIndex(const char* name) const {
    if (!name) return -1;
    char cut[16];
    int i = 0;
    for (; i < 15 && name[i]; ++i) cut[i] = name[i];
    cut[i] = 0;
    for (int k = 0; k < WND_MAX_CHILDREN && children[k]; ++k)
        if (!strCompareNoCase(children[k]->name, cut)) return k;
    return -1;
}

ieWnd* ieScreen::FindChild(const char* name) const {
    int i = FindIndex(name);
    return i < 0 ? nullptr : children[i];
}

// Escape selects the Escape control and presses it like Enter would.
int ieScreen::KeyDown(int key, int data) {
    if (escIndex >= 0 && key == VK_ESCAPE) {
        Select(escIndex, 0);
        key = 13;
    }
    if (PressKeyDown(key, data)) return 1;
    // Keys and pads walk a page's controls with up and down when the selected
    // control has no use for them (switches and dialogs take left and right).
    // Lists and scroll bars keep their own ways with the arrows.
    if ((key == VK_UP || key == VK_DOWN) && dynamic_cast<ieRootWnd*>(parent) && dynamic_cast<ieControl*>(SelectedChild())) {
        Select(selected + (key == VK_DOWN ? 1 : -1), key == VK_DOWN ? 1 : -1);
        return 1;
    }
    return 0;
}

int ieScreen::KeyUp(int key, int data) {
    if (key == VK_ESCAPE && escIndex >= 0 && escIndex == selected) return PressKeyUp(VK_RETURN, data);
    int r = PressKeyUp(key, data);
    if (r) return r;
    if (key == VK_HOME) {
        Select(0, +1);
        return 1;
    }
    if (key == VK_END) {
        Select(ChildCount() - 1, -1);
        return 1;
    }
    return 0;
}

// The host sends a stylus event just before each press and release, so a tap
// selects the control under it and then presses it.
int ieScreen::Stylus(int flags, int32_t point) {
    SelectAt(point);
    ieWnd::Stylus(flags, point);
    return 0;
}

int ieScreen::Update(int ms) {
    ieWnd::Update(ms);
    return 1;
}

// The "ignore" image is the background, drawn without animation.
int ieScreen::Draw() {
    if (images[0]) grDrawSprite(x, y, images[0], 0);
    return spriteDraw(this);
}
