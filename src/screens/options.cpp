// The options page.
#include "screens/options.h"

#include <initializer_list>
#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "gr/blit.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "res/ini.h"
#include "res/lang.h"
#include "res/prof.h"
#include "screens/progress.h"
#include "screens/screens.h"
#include "snd/snd.h"
#include "ui/control.h"
#include "ui/factory.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/switch.h"

static const char* const kLayout = "data/ini/options.ini";
static const int kLeafSets = PROF_LEAF_SETS;

static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

int optionsMiniCount(float value) {
    int n = (int)(value * 40.0f + 0.5f);
    return n < 0 ? 0 : (n > 40 ? 40 : n);
}

// A control whose class the layout names with its "type" key.
static ieWnd* typedControl(const char* section) { return ieCreateControl(iniGetString(kLayout, section, "type")); }

// The captions of w's windows again from the layout, in the language now in
// use (a window is named after its section; the switches' alternatives are
// windows of their own below the switch).
static void retranslate(ieWnd* w) {
    for (int i = 0; i < WND_MAX_CHILDREN && w->children[i]; ++i) {
        ieWnd* c = w->children[i];
        if (iniGetString(kLayout, c->name, "name")[0] == '#') c->SetTextW(iniGetText(kLayout, c->name, "name"));
        retranslate(c);
    }
}

static void backBufferSize(int* w, int* h) {
    grSprite* t = grGetTarget();
    *w = t && t->width > 0 ? t->width : 320;
    *h = t && t->height > 0 ? t->height : 240;
}

static void applyFlags(int flags) {
    int w, h;
    backBufferSize(&w, &h);
    grInit(w, h, 16, flags, nullptr);
}

OptionsPage::OptionsPage() : leafSet(PROF_DEFAULT_LEAF_SET), leaf(nullptr) {
    Load(kLayout, "main");
    ieWnd* orient = AddControl(typedControl("orient"), kLayout, "orient", WND_NORMAL, 0, SCREEN_FONT_MENU);
    ieWnd* mode = AddControl(typedControl("mode"), kLayout, "mode", WND_NORMAL, 0, SCREEN_FONT_MENU);
    ieWnd* language = AddControl(typedControl("language"), kLayout, "language", WND_NORMAL, 0, SCREEN_FONT_MENU);
    ieWnd* sound = AddControl(new (std::nothrow) ieProgress(), kLayout, "sound", WND_NORMAL, 0, SCREEN_FONT_MENU);
    ieWnd* music = AddControl(new (std::nothrow) ieProgress(), kLayout, "music", WND_NORMAL, 0, SCREEN_FONT_MENU);
    ieWnd* small = AddControl(new (std::nothrow) ieProgress(), kLayout, "small", WND_NORMAL, 0, SCREEN_FONT_MENU);
    leaf = (ieSwitchSelect*)AddControl(new (std::nothrow) ieSwitchSelect(), kLayout, "leaf", WND_NORMAL, 0,
                                       SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), kLayout, "back", WND_NORMAL, 0, SCREEN_FONT_MENU);
    for (const char* s : {"strmode", "strsound", "strmusic"})
        AddControl(new (std::nothrow) ieSprite(), kLayout, s, WND_IGNORE, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieSprite(), kLayout, "title", WND_IGNORE, 3, SCREEN_FONT_MENU);
    // Labels of the leaf set, the orientation and the mini-leaf bar.
    for (const char* s : {"strleaf", "strorient", "strsmall", "strlanguage"})
        AddControl(new (std::nothrow) ieSprite(), kLayout, s, WND_IGNORE, 0, SCREEN_FONT_MENU);
    heroSetVisible(0);

    if (leaf)
        for (int i = 0; i < kLeafSets; ++i) {
            ieWnd* alt = new (std::nothrow) ieSprite();
            if (alt && !leaf->AddChild(alt)) delete alt;
        }
    leafSet = profLeafChoice(gameBoard ? gameBoard->leafSet : 0);
    if (leaf) leaf->selected = (int8_t)(leafSet - 1);
    LoadPreview();
    setName = AddControl(new (std::nothrow) ieSprite(), kLayout, "leafname", WND_IGNORE, 0, SCREEN_FONT_MENU);
    NameSet();

    int flags = grCurrentFlags();
    if (orient) orient->selected = (flags & GRFLAG_TURN_CCW) ? 1 : 0;
    // On a desktop the switch shows the window's own full screen, which is what
    // a player there means by it; the device flag alone changes nothing there.
    if (mode) mode->selected = (int8_t)(hostGetOptions().headless ? (flags & GRFLAG_FULLSCREEN) : hostWindowFullscreen());
    if (language) language->selected = (int8_t)langCurrent();
    const Profile* p = progressCurrentProfile();
    if (sound) sound->SetValue(p ? p->effectsVolume : sndGetVolume(SNDTYPE_SOUND));
    if (music) music->SetValue(p ? p->musicVolume : sndGetVolume(SNDTYPE_MUSIC));
    if (small) small->SetValue((float)(p ? p->small : miniLeaves().lastIndex) * 0.025f);
    escIndex = (int8_t)FindIndex("back");
    Select(FindIndex("back"), 0);
}

void OptionsPage::LoadPreview() {
    if (gameBoard) gameBoard->loadKindImages(leafSet, true);
}

void OptionsPage::NameSet() {
    char name[48];
    langCaptionItem("#leafSetNames", leafSet - 1, name, (int)sizeof name);
    if (setName) setName->SetText(name);
}

int OptionsPage::Draw() {
    ieScreen::Draw();
    if (!leaf || !gameBoard) return 0;
    grSprite* first = gameBoard->art.kind[0];
    int h0 = first ? first->height : 0;
    int px = leaf->x + (leaf->xs - 200) / 2;
    int py = leaf->y + (leaf->ys - h0) / 2;
    for (int i = 0; i < 8; ++i)
        if (grSprite* im = gameBoard->art.kind[i]) grDrawSprite(px + 25 * i, py, im, 0);
    return 0;
}

int OptionsPage::Command(ieWnd* sender) {
    if (!sender) return 0;
    Profile* p = progressCurrentProfile();
    if (named(sender, "mode")) {
        int flags = grCurrentFlags();
        applyFlags((flags & ~GRFLAG_FULLSCREEN) | (sender->selected != 0 ? GRFLAG_FULLSCREEN : 0));
        hostWindowSetFullscreen(sender->selected != 0);
    } else if (named(sender, "orient")) {
        int flags = grCurrentFlags();
        // An upright picture cannot be turned from here.
        if (!(flags & (GRFLAG_TURN_CCW | GRFLAG_TURN_CW))) return 0;
        // The clockwise bit stays: with both bits the picture turns
        // counter-clockwise, as the counter-clockwise bit wins.
        flags &= ~GRFLAG_TURN_CCW;
        flags |= sender->selected != 0 ? GRFLAG_TURN_CCW : GRFLAG_TURN_CW;
        applyFlags(flags);
    } else if (named(sender, "language")) {
        // The choice is kept and shown at once: this page's captions, what the
        // hero says and the board's lines; later pages are built in it.
        langSet(sender->selected);
        retranslate(this);
        NameSet();
        heroLoadTexts();
        if (gameBoard) gameBoard->loadTexts();
    } else if (named(sender, "sound")) {
        float v = sender->GetValue();
        if (p) p->effectsVolume = v;
        sndSetVolume(v, SNDTYPE_SOUND);
    } else if (named(sender, "music")) {
        float v = sender->GetValue();
        if (p) p->musicVolume = v;
        sndSetVolume(v, SNDTYPE_MUSIC);
    } else if (named(sender, "small")) {
        int n = optionsMiniCount(sender->GetValue());
        if (p) p->small = n;
        miniSetCount(n);
    } else if (sender == leaf) {
        leafSet = leaf->selected + 1;
        if (gameBoard) gameBoard->leafSet = leafSet;
        LoadPreview();
        NameSet();
    } else if (named(sender, "back")) {
        if (p && gameBoard) p->balls = gameBoard->leafSet;
        heroSetVisible(1);
        profSave(&profTable);
        ieRootWnd* r = screenRoot();
        if (!r) r = dynamic_cast<ieRootWnd*>(parent);
        return r ? r->CloseScreen(this) : 0;
    }
    return 0;
}

ieWnd* screenNewOptions() { return new (std::nothrow) OptionsPage(); }
