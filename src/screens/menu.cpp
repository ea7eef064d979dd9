// Main menu and game menu.
#include "screens/menu.h"

#include <cstdio>
#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "gr/sprite.h"
#include "res/prof.h"
#include "screens/screens.h"
#include "snd/snd.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/sprite.h"

static const char* kMainLayout = "data/ini/main.ini";
static const char* kGameMenuLayout = "data/ini/gamemenu.ini";

static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

// May be null; every caller falls back to an empty name or 0 balls.
static const Profile* currentProfile() { return profCurrent(&profTable); }

// --- main menu ---
MainMenu::MainMenu() : firstUpdate(1) {
    Load(kMainLayout, "main");
    static const char* buttons[] = {"start", "options", "scores", "help", "exit"};
    for (const char* b : buttons) AddControl(new (std::nothrow) ieButton(), kMainLayout, b, WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieSprite(), kMainLayout, "name_plate", WND_IGNORE, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), kMainLayout, "name_head", WND_NORMAL, 0, SCREEN_FONT_MENU);
    if (ieWnd* n = AddControl(new (std::nothrow) ieSprite(), kMainLayout, "name", WND_IGNORE, 0, SCREEN_FONT_MENU))
        n->fitCaption = 1;  // the plate holds the name, whatever its letters
    if (!heroGate()) heroEvent(HERO_IDLE, 0);
    escIndex = (int8_t)FindIndex("exit");
    // A leaf set of 0 means none is chosen yet. The profile's balls setting picks one, or 0 is
    // passed when there is no profile. The kind images are then loaded for whichever set the board
    // holds.
    if (gameBoard) {
        if (gameBoard->leafSet == 0) {
            const Profile* p = currentProfile();
            gameBoard->leafSet = profLeafChoice(p ? p->balls : 0);
        }
        gameBoard->loadKindImages(gameBoard->leafSet, false);
    }
    miniSetRange(MINILEAF_MIN_X, MINILEAF_MAX_X);
    miniEnable(1);
    miniAddLedge(400, 340, 200);
    miniAddLedge(200, 120, 160);
    // Passing false only fills in the name here; pushing the name-entry page is left to Update.
    PlayerCheck(false);
    Select(FindIndex("start"), 0);
}

// The default profile of a start without players is current too, but it is
// nobody's: the menu asks for a name then.
void MainMenu::PlayerCheck(bool open) {
    // With no players the name stays as the layout has it, and only a call with open set pushes
    // the name-entry page.
    if (profTable.count > 0) {
        const Profile* p = currentProfile();
        if (ieWnd* n = FindChild("name")) n->SetText(p ? p->name : "");
    } else if (open) {
        if (ieRootWnd* r = screenRoot()) r->PushScreen(screenNewNameEntry());
    }
}

// The first update shows the hero, starts the menu music and greets once. PlayerCheck runs on
// every update, so the name plate follows the current profile and a start without players reaches
// the name entry from here.
int MainMenu::Update(int ms) {
    if (firstUpdate) {
        heroSetVisible(1);
        sndMusic(SCREEN_MENU_MUSIC);
        if (heroGate()) heroEvent(HERO_GREET, 2);
        firstUpdate = 0;
    }
    PlayerCheck(true);
    return ieScreen::Update(ms);
}

// The mini leaves and then the hero are drawn after the page's own controls, so they appear over
// the buttons.
int MainMenu::Draw() {
    ieScreen::Draw();
    miniDraw();
    heroDraw();
    return 1;
}

// The hero names the selected button with its phrase, unless heroGate() holds. Each entry has its
// own name, so at most one phrase is spoken.
void MainMenu::Refresh() {
    if (heroGate()) return;
    ieWnd* c = SelectedChild();
    if (!c) return;
    static const struct { const char* name; int phrase; } comments[] = {
        {"start", 4}, {"options", 6}, {"scores", 8}, {"help", 10}, {"exit", 12}, {"name_head", 18}};
    for (const auto& k : comments)
        if (named(c, k.name)) heroEvent(HERO_SPEAK, k.phrase);
}

// Without a root or a sender, or for a name not listed, the base class handles the command. Every
// listed button pushes its page above this menu.
int MainMenu::Command(ieWnd* sender) {
    ieRootWnd* r = screenRoot();
    if (!r || !sender) return ieScreen::Command(sender);
    if (named(sender, "exit")) r->PushScreen(screenNewExitDialog());
    else if (named(sender, "options")) r->PushScreen(screenNewOptions());
    else if (named(sender, "name_head")) r->PushScreen(screenNewPlayerList());
    else if (named(sender, "start")) r->PushScreen(screenNewStart());
    else if (named(sender, "help")) r->PushScreen(screenNewHelp(0));
    else if (named(sender, "scores")) r->PushScreen(screenNewScores(0));
    else return ieScreen::Command(sender);
    return 1;
}

ieWnd* screenNewMainMenu() { return new (std::nothrow) MainMenu(); }

// --- game menu ---
GameMenu::GameMenu() {
    // The board is stopped before the layout loads, so it stays still for as long as the menu is
    // open.
    if (gameBoard) gameBoard->field.active = false;  // the board stands still and takes no input
    Load(kGameMenuLayout, "main");
    static const char* buttons[] = {"resume", "abort", "options", "scores", "help", "exit"};
    for (const char* b : buttons)
        AddControl(new (std::nothrow) ieButton(), kGameMenuLayout, b, WND_NORMAL, 0, SCREEN_FONT_MENU);
    // The page's title on the ribbon: a decoration after the buttons, so it
    // changes neither their order nor Home and End.
    AddControl(new (std::nothrow) ieSprite(), kGameMenuLayout, "title", WND_IGNORE, 3, SCREEN_FONT_MENU);
    Select(FindIndex("resume"), 0);
    // Escape goes to "abort", while "resume" starts out selected.
    escIndex = (int8_t)FindIndex("abort");
}

// Unlike the main menu, this speaks the phrase with no heroGate() check.
void GameMenu::Refresh() {
    ieWnd* c = SelectedChild();
    if (!c) return;
    static const struct { const char* name; int phrase; } comments[] = {
        {"resume", 22}, {"options", 6}, {"scores", 8}, {"help", 10}, {"exit", 12}, {"abort", 24}};
    for (const auto& k : comments)
        if (named(c, k.name)) heroEvent(HERO_SPEAK, k.phrase);
}

int GameMenu::Draw() {
    ieScreen::Draw();
    miniDraw();
    heroDraw();
    return 1;
}

// Options is added as a plain child rather than pushed; the other buttons push their pages.
int GameMenu::Command(ieWnd* sender) {
    ieRootWnd* r = screenRoot();
    if (!r || !sender) return ieScreen::Command(sender);
    if (named(sender, "resume")) {
        r->KeepOnly(gameBoard);  // this menu goes too: touch nothing of it below
        // The mini leaves go back to the play range once the menu is gone.
        miniSetRange(MINILEAF_PLAY_MIN_X, MINILEAF_PLAY_MAX_X);
        // Runs the board again, lets the hero idle, restarts the level's
        // music and reloads the images of the leaf set.
        if (gameBoard) gameBoard->resumeFromMenu();
        return 1;
    }
    if (named(sender, "options")) r->AddChild(screenNewOptions());
    else if (named(sender, "exit")) r->PushScreen(screenNewExitDialog());
    else if (named(sender, "abort")) r->PushScreen(screenNewAbortDialog());
    else if (named(sender, "help")) r->PushScreen(screenNewHelp(0));
    else if (named(sender, "scores")) r->PushScreen(screenNewScores(0));
    else return ieScreen::Command(sender);
    return 1;
}

ieWnd* screenNewGameMenu() { return new (std::nothrow) GameMenu(); }
