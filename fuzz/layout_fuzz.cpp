// Layouts of any content with their controls: a page reads its look from
// section "main", then each other section (up to ten) becomes a control, of
// the class its "type" key names or, without one, of a class picked by the
// section's place (so that plain layouts reach every class's reading). The page then
// sees keys, characters, taps and time as a player gives them. Nothing is
// drawn. The button, key, field and arrow images the shipped layouts use load
// small pictures here; other names load nothing, as a missing file does.
#include "fuzz_common.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "screens/players.h"
#include "ui/screen.h"
#include "ui/anim.h"
#include "ui/control.h"
#include "ui/edit.h"
#include "ui/factory.h"
#include "ui/root.h"
#include "ui/scrollbar.h"
#include "ui/sprite.h"
#include "ui/switch.h"

#include <new>
#include <string>
#include <strings.h>
#include <vector>

namespace {
const char* const kLayout = "data/ini/layout.ini";
// Controls read per input. Each reads its own section the same way, so more
// of them find nothing new, while every one costs its share of the time (the
// name entry page's keyboard has 40).
const size_t kMaxControls = 10;

ieWnd* controlOfPlace(size_t i) {
    switch (i % 10) {
    case 0: return new (std::nothrow) ieButton;
    case 1: return new (std::nothrow) ieSprite;
    case 2: return new (std::nothrow) ieText;
    case 3: return new (std::nothrow) ieSwitch;
    case 4: return new (std::nothrow) ieProgress;
    case 5: return new (std::nothrow) ieSwitchSelect;
    case 6: return new (std::nothrow) ieEdit;
    case 7: return new (std::nothrow) AnimWnd;
    case 8: return new (std::nothrow) ieScrollBar;
    default: return new (std::nothrow) ieListBox;
    }
}

// Small pictures under the names of the pictures the shipped layouts use most,
// kept loaded for the whole run. (Every sprite lookup walks the whole table:
// with 80 pinned, comparing names took a tenth of the time.)
void pinImages() {
    static const char* const families[] = {"btn_l", "btn_m", "btn_r", "field_l", "field_m", "field_r",
                                           "arrow_l", "arrow_r", "key"};
    static const char* const looks[] = {"n", "a", "p", "i"};
    for (const char* f : families)
        for (const char* l : looks) fuzz::pinTinyTga((std::string("data/ui/") + f + "_" + l + ".tga").c_str(), 4, 3);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::root();
        fuzz::makeDir("data/ini");
        fuzz::makeDir("data/ui");
        pinImages();
        return true;
    }();
    (void)ready;
    fuzz::freshLog();
    fuzz::put(kLayout, data, size);
    iniFree();

    ieRootWnd root;
    ieScreen* page = new ieScreen;
    page->Load(kLayout, "main");
    root.PushScreen(page);
    static char list[32768];
    iniSections(kLayout, list, (int)sizeof list);
    size_t place = 0;
    for (const char* sec = list; *sec; sec += std::strlen(sec) + 1) {
        if (strcasecmp(sec, "main") == 0) continue;
        if (place == kMaxControls) break;
        ieWnd* c = ieCreateControl(iniGetString(kLayout, sec, "type"));
        if (!c) c = controlOfPlace(place);
        int state = place % 3 == 2 ? WND_IGNORE : WND_NORMAL;
        if (!page->AddControl(c, kLayout, sec, state, (int)(place % 4), (int)(place % 2))) break;
        if (auto* bar = dynamic_cast<ieScrollBar*>(c)) {
            bar->SetRange((int)(place % 7) - 1);
            bar->SetPos((int)(place % 5));
        }
        ++place;
    }

    // The keys a player walks a page with, a typed word, then a tap on each
    // control and a while of time.
    static const int keys[] = {40, 40, 38, 39, 37, 39, 13, 36, 35, 8, 46, 37, 27};
    for (int k : keys) {
        root.KeyDown(k, 0);
        root.Char('a' + k % 26, 0);
        root.KeyUp(k, 0);
        root.Update(25);
    }
    for (int i = 0; i < page->ChildCount(); ++i) {
        const ieWnd* c = page->children[i];
        int32_t at = wndPackPoint(c->x + c->xs / 2, c->y + c->ys / 2);
        root.Stylus(0, at);
        root.KeyDown(1, at);
        root.Stylus(0, at);
        root.KeyUp(1, at);
        page->children[i]->SetValue(0.5f);
        page->children[i]->GetValue();
    }
    for (int t = 0; t < 8; ++t) root.Update(100);
    FUZZ_CHECK(page->selected < page->ChildCount());
    root.ResetScreens();
    iniFree();
    return 0;
}
