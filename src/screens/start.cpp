// The start page and the continue dialog.
#include "screens/start.h"

#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "res/prof.h"
#include "screens/screens.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/switch.h"

static const char* kLayout = "data/ini/start.ini";

// Null-safe, case-insensitive name test: a null window never matches, so callers need not check
// the sender or the selected child first.
static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

void screenResetGameStart() {
    if (!gameBoard) return;
    gameBoard->level = 0;
    gameBoard->field.levelStartScore = 0;
    gameBoard->enteredScore = 0;  // a new game has no row of its own yet
}

// Levels are played with the mini leaves to the right of the field.
static void startBoardLevel() {
    miniSetRange(MINILEAF_PLAY_MIN_X, MINILEAF_PLAY_MAX_X);
    gameBoard->startLevel();
}

// The recorder hears of the game (1: continued) and the root keeps only the board before the board
// itself is checked, so the pages close even when there is no board.
void screenContinueGame() {
    if (screenRecorder().gameStarting) screenRecorder().gameStarting(1);
    if (ieRootWnd* r = screenRoot()) r->KeepOnly(gameBoard);
    if (!gameBoard) return;
    int n = gameBoard->level;
    // With a saved level of 4, (4 + 1) % 5 == 0 and play resumes at 5; a saved level of 0 or 3 is
    // played as it stands.
    if ((n + 1) % 5 == 0) gameBoard->level = n + 1;
    startBoardLevel();
}

void screenStartNewGame() {
    if (!gameBoard) return;
    // The recorder is told (0: new) before the level and scores are reset and the level starts;
    // the start page is removed last.
    if (screenRecorder().gameStarting) screenRecorder().gameStarting(0);
    screenResetGameStart();
    startBoardLevel();
    heroEvent(HERO_IDLE_LOOP, 46);
    if (ieRootWnd* r = screenRoot()) r->KeepOnly(gameBoard);  // the start page goes too
}

// --- start page ---
StartPage::StartPage() : scheme(0) {
    Load(kLayout, "main");
    heroGet().gate = 0;
    heroSetVisible(1);
    static const char* modes[] = {"mode1", "mode2", "mode3"};
    for (const char* m : modes) AddControl(new (std::nothrow) ieButton(), kLayout, m, WND_NORMAL, 0, SCREEN_FONT_MENU);
    ieWnd* type = AddControl(new (std::nothrow) ieSwitchSelect(), kLayout, "type", WND_NORMAL, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), kLayout, "back", WND_NORMAL, 0, SCREEN_FONT_MENU);
    // The first mode button starts selected, and Escape acts as "back" through escIndex.
    Select(FindIndex("mode1"), 0);
    escIndex = (int8_t)FindIndex("back");
    // The switch shows its first alternative, matching the scheme of 0 set just below.
    if (type) type->selected = 0;
    scheme = 0;
}

void StartPage::Refresh() {
    // While the hero's gate is set the selection does not make the hero speak.
    if (heroGate()) return;
    ieWnd* c = SelectedChild();
    if (!c) return;
    if (named(c, "mode1")) heroEvent(HERO_SPEAK, 40);
    else if (named(c, "mode2")) heroEvent(HERO_SPEAK, 42);
    else if (named(c, "mode3")) heroEvent(HERO_SPEAK, 44);
    else if (named(c, "back")) heroEvent(HERO_SPEAK, 20);
    else if (named(c, "type")) heroEvent(HERO_SPEAK, scheme == SCHEME_SWAP ? 46 : 48);
}

int StartPage::Draw() {
    // The mini leaves and then the hero are drawn over the page's own controls.
    ieScreen::Draw();
    miniDraw();
    heroDraw();
    return 1;
}

// Mode and scheme go to the board before the profile is read, and its slot is indexed
// [scheme][mode]; without a current profile everything is 0, so a new game starts at once.
int StartPage::StartGame(int mode) {
    if (!gameBoard) return 1;
    gameBoard->field.mode = mode;
    gameBoard->field.scheme = scheme;
    int level = 0, score = 0, entered = 0;
    if (const Profile* p = profCurrent(&profTable)) {
        level = p->levels[scheme][mode];
        score = p->scores[scheme][mode];
        entered = p->entered[scheme][mode];
    }
    gameBoard->field.levelStartScore = score;
    gameBoard->enteredScore = entered;
    gameBoard->level = level;
    ieRootWnd* r = screenRoot();
    // Only a saved level other than 0 asks first, through the continue dialog laid over this page;
    // without a root nothing opens.
    if (level == 0) {
        screenStartNewGame();
    } else if (r) {
        r->AddChild(screenNewContinueDialog());
    }
    return 1;
}

int StartPage::Command(ieWnd* sender) {
    if (named(sender, "back")) {
        if (ieRootWnd* r = screenRoot()) r->CloseScreen(this);
        return 1;
    }
    if (named(sender, "mode1")) return StartGame(0);
    if (named(sender, "mode2")) return StartGame(1);
    if (named(sender, "mode3")) return StartGame(2);
    if (named(sender, "type")) {
        int alt = sender->selected;
        heroEvent(HERO_SPEAK, alt == 0 ? 46 : 48);
        // Alternative 1 gives scheme 1; any other value gives 0.
        scheme = (int8_t)(alt == 1 ? 1 : 0);
        return 1;
    }
    return 0;
}

ieWnd* screenNewStart() { return new (std::nothrow) StartPage(); }

// --- continue dialog ---
ContinueDialog::ContinueDialog() : YesNoDialog("data/ini/dlgcont.ini") {
    // Without a board or a saved level, "yes" is ignored, leaving only "no".
    if (!gameBoard || gameBoard->level == 0)
        if (ieWnd* yes = FindChild("yes")) yes->state = WND_IGNORE;
    // "no" is the default answer.
    Select(FindIndex("no"), 0);
}

int ContinueDialog::Command(ieWnd* sender) {
    if (named(sender, "yes")) {
        screenContinueGame();
    } else if (named(sender, "no")) {
        // The reset brings the level to 0, and (0 + 1) % 5 != 0, so the game starts at its first
        // level.
        screenResetGameStart();
        screenContinueGame();
    } else {
        return 0;
    }
    return 1;  // KeepOnly already removed this dialog with the rest
}

ieWnd* screenNewContinueDialog() { return new (std::nothrow) ContinueDialog(); }
