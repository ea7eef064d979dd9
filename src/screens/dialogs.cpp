// Yes/no dialogs and the end screen.
#include "screens/dialogs.h"
#include "host/host.h"

#include <cstdio>
#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "res/prof.h"
#include "screens/screens.h"
#include "snd/snd.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/sprite.h"

static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

// --- yes/no ---
YesNoDialog::YesNoDialog(const char* layout) {
    Load(layout, "main");
    AddControl(new (std::nothrow) ieButton(), layout, "yes", WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), layout, "no", WND_NORMAL, 0, SCREEN_FONT_MENU);
    for (int i = 1; i <= 8; ++i) {
        char section[8];
        std::snprintf(section, sizeof section, "line%d", i);
        AddControl(new (std::nothrow) ieSprite(), layout, section, WND_IGNORE, 0, SCREEN_FONT_MENU);
    }
    Select(FindIndex("yes"), 0);
    escIndex = (int8_t)FindIndex("no");
}

// Left and right move between the two buttons.
int YesNoDialog::KeyUp(int key, int data) {
    if (key == VK_LEFT) Select(selected - 1, -1);
    else if (key == VK_RIGHT) Select(selected + 1, +1);
    return ieScreen::KeyUp(key, data);
}

// The dialog stands over the falling leaves and the hero.
int YesNoDialog::Draw() {
    miniDraw();
    heroDraw();
    return ieScreen::Draw();
}

ieWnd* screenNewYesNo(const char* layout) { return new (std::nothrow) YesNoDialog(layout); }

// --- exit ---
ExitDialog::ExitDialog() : YesNoDialog("data/ini/dlgexit.ini") {}

int ExitDialog::Command(ieWnd* sender) {
    ieRootWnd* r = screenRoot();
    if (r && named(sender, "yes")) {
        if (gameBoard) gameBoard->field.active = false;
        heroSetVisible(0);
        miniEnable(0);
        sndMusicStop();
        r->AddChild(screenNewEndScreen());
        return 1;
    }
    if (r && named(sender, "no")) return r->CloseScreen(this);
    return ieScreen::Command(sender);
}

ieWnd* screenNewExitDialog() { return new (std::nothrow) ExitDialog(); }

// --- abort ---
AbortDialog::AbortDialog() : YesNoDialog("data/ini/dlgabort.ini") {}

int AbortDialog::Command(ieWnd* sender) {
    ieRootWnd* r = screenRoot();
    if (r && named(sender, "yes")) {
        sndStopType(SNDTYPE_SOUND);
        int place = -1;
        if (gameBoard) {
            gameBoard->field.active = false;
            gameBoard->field.resetGrid();
            place = screenRecordPlace();
            screenSubmitScore();
        }
        screenSaveProgress(1);
        profSave(&profTable);
        r->PushScreen(screenNewMainMenu());
        // A game given up with a new record: the hero on the menu cheers and
        // says which place it took.
        if (place >= 0) {
            char title[HERO_TEXT_SIZE], placeText[HERO_TEXT_SIZE];
            screenRecordTexts(place, title, placeText, HERO_TEXT_SIZE);
            heroCheerRecord(title, placeText);
        }
        return 1;
    }
    if (r && named(sender, "no")) return r->CloseScreen(this);
    return ieScreen::Command(sender);
}

ieWnd* screenNewAbortDialog() { return new (std::nothrow) AbortDialog(); }

// --- end screen ---
EndScreen::EndScreen() { Load("data/ini/end.ini", "main"); }

// Any key or tap empties the stack; the frame loop then ends the program.
int EndScreen::KeyDown(int, int) {
    if (ieRootWnd* r = screenRoot()) r->ResetScreens(nullptr);
    return 1;  // this screen is gone now
}

int EndScreen::Update(int ms) {
    if (time < END_SCREEN_MS) return ieScreen::Update(ms);
    return KeyDown(0, 0);
}

ieWnd* screenNewEndScreen() { return new (std::nothrow) EndScreen(); }
