// ieControl and ieButton.
#include "ui/control.h"

#include <cstdio>

#include "gr/blit.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "ui/sprite.h"

ieControl::ieControl() : prompt(nullptr) {}

ieControl::~ieControl() { delete prompt; }

// The prompt is a button of its own, drawn in its "ignore" look, that only
// shows while this control is selected. It is not a child, so it takes no input.
// A prompt is never selected, so a prompt of its own would never show: its
// section's "prompt" key is not read, which also ends a section that names
// itself (or a ring of them) as its prompt, where loading never stopped.
static int loadingPrompt = 0;

void ieControl::Load(const char* file, const char* section) {
    ieWnd::Load(file, section);
    char promptSection[256];
    snprintf(promptSection, sizeof promptSection, "%s", iniGetString(file, section, "prompt"));
    if (!promptSection[0] || loadingPrompt) return;
    delete prompt;
    prompt = new ieButton;
    ++loadingPrompt;
    prompt->Load(file, promptSection);
    --loadingPrompt;
    prompt->SetState(WND_IGNORE);
    grReleaseSprite(prompt->font);
    prompt->font = font;
    grAddRef(font);
}

int ieControl::KeyDown(int key, int data) { return PressKeyDown(key, data); }
int ieControl::KeyUp(int key, int data) { return PressKeyUp(key, data); }

void ieControl::Refresh() {
    if (prompt) prompt->hidden = (state == WND_ACTIVE || state == WND_PRESS) ? 0 : 1;
}

int ieControl::Draw() {
    if (prompt) prompt->Draw();
    return spriteDraw(this);
}

void buttonLoadCaps(ieWnd* w, const char* file, const char* section) {
    static const char* const keys[8] = {"leftignore",  "leftnormal",  "leftactive",  "leftpress",
                                        "rightignore", "rightnormal", "rightactive", "rightpress"};
    for (int i = 0; i < 8; ++i) {
        char value[256];
        snprintf(value, sizeof value, "%s", iniGetString(file, section, keys[i]));
        if (!value[0]) continue;
        grReleaseSprite(w->images[4 + i]);
        w->images[4 + i] = grGetSprite(value, nullptr, 0);
    }
}

void buttonDraw(ieControl* w) {
    if (w->hidden) return;
    int s = w->state & 3;
    grSprite* m = w->images[s];
    grSprite* l = w->images[4 + s];
    grSprite* r = w->images[8 + s];
    int lw = l ? l->width : 0;
    int rw = r ? r->width : 0;
    int width = w->xs < 0 ? -w->xs : w->xs;
    // A button narrower than its caps shows no middle rather than a mirrored one.
    int mw = width - rw - lw;
    if (m && mw > 0) grDrawSpriteScaled(w->x + lw, w->y, mw, m->height, m, 0, 0, m->width, m->height, w->time);
    if (l) grDrawSprite(w->x, w->y, l, w->time);
    if (r) grDrawSprite(w->x + width - rw, w->y, r, w->time);
    w->DrawCaption();
    if (w->prompt) w->prompt->Draw();
}

void ieButton::Load(const char* file, const char* section) {
    ieControl::Load(file, section);
    buttonLoadCaps(this, file, section);
}

// The children of a button are not drawn.
int ieButton::Draw() {
    buttonDraw(this);
    return 0;
}
