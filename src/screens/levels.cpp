// Level complete, level up, bonus-level intro and game over.
#include "screens/levels.h"

#include <cstdio>
#include <initializer_list>
#include <new>

#include "core/names.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "game/game_wnd.h"
#include "gr/blit.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "res/prof.h"
#include "screens/progress.h"
#include "screens/screens.h"
#include "screens/zoom.h"
#include "snd/snd.h"
#include "ui/control.h"
#include "ui/root.h"
#include "ui/sprite.h"

static const char* const kCompleteLayout = "data/ini/congratul.ini";
static const char* const kGameOverLayout = "data/ini/gameover.ini";
static const char* const kIntroLayout = "data/ini/bonuslev.ini";
static const char* const kLevelUpPlain = "data/ini/levelupl.ini";
static const char* const kLevelUpKinds = "data/ini/levelupe.ini";
static const char* const kLevelUpBonus = "data/ini/levelupb.ini";

// The jingle entries of the last level-complete page, handed to the level-up
// page it leads to.
static sndEntry* g_jingles[2];

static bool named(const ieWnd* w, const char* name) { return w && !strCompareNoCase(w->name, name); }

static ieRootWnd* rootOf(ieWnd* w) {
    ieRootWnd* r = screenRoot();
    if (r) return r;
    return w ? dynamic_cast<ieRootWnd*>(w->parent) : nullptr;
}

static void startZoom(ieWnd* picture, const char* layout) {
    int maxUp = iniGetInt(layout, "main", "maxUp");
    int speed = iniGetInt(layout, "main", "speed");
    if (picture)
        zoomStart(zoomAnim, picture->x, picture->y, picture->xs, picture->ys, maxUp, speed);
    else
        zoomStart(zoomAnim, 0, 0, 0, 0, maxUp, speed);
}

// The picture's first image stretched over the zoom's current rectangle.
static void drawZoomed(ieWnd* picture) {
    grSprite* im = picture ? picture->images[0] : nullptr;
    const ZoomRect& r = zoomAnim.curRect;
    if (!im || r.w <= 0 || r.h <= 0) return;
    grDrawSpriteScaled(r.x, r.y, r.w, r.h, im, 0, 0, im->width, im->height, 0);
}

void levelTimeText(int ms, char out[6]) {
    if (ms < 0) ms = 0;
    std::snprintf(out, 6, "%d%d:%d%d", (ms / 600000) % 6, (ms / 60000) % 10, (ms / 10000) % 6, (ms / 1000) % 10);
}

// ---------------------------------------------------------------- level complete

LevelCompletePage::LevelCompletePage(GameWnd* b) : board(b), wins(nullptr), steps(0) {
    Load(kCompleteLayout, "main");
    wins = AddControl(new (std::nothrow) ieSprite(), kCompleteLayout, "wins", WND_IGNORE, 0, SCREEN_FONT_MENU);
    startZoom(wins, kCompleteLayout);
    bool bonusLevel = board && board->field.bonusLevel;
    g_jingles[0] = sndFind("nextlevel");
    g_jingles[1] = sndFind("nextlevelbonus");
    sndPlayLib(bonusLevel ? "nextlevelbonus" : "nextlevel", SNDTYPE_SOUND);
    if (board)
        for (Emitter& e : board->emitters) e.reset();
}

// The board below stands still; after the zoom and a pause the board goes on
// to the level-up page and this page closes.
int LevelCompletePage::Update(int ms) {
    zoomStep(zoomAnim);
    if (zoomAnim.running) return ms ? ms : 1;
    if (steps < LEVEL_COMPLETE_STEPS) {
        ++steps;
        return ms ? ms : 1;
    }
    GameWnd* b = board;
    ieRootWnd* r = rootOf(this);
    if (b) b->continueAfterWin(b->field.score);
    if (r) r->CloseScreen(this);  // this page may be gone from here on
    return ms ? ms : 1;
}

int LevelCompletePage::Draw() {
    drawZoomed(wins);
    return 1;
}

ieWnd* screenNewLevelComplete(GameWnd* board) { return new (std::nothrow) LevelCompletePage(board); }

// ---------------------------------------------------------------- level up

LevelUpPage::LevelUpPage(GameWnd* b)
    : board(b),
      bonusNext(0), newKinds(0), newBonus(0), plain(0),
      line01(nullptr), line11(nullptr), line21(nullptr),
      bonus(nullptr), intervu1(nullptr), intervu2(nullptr),
      jingles{g_jingles[0], g_jingles[1]},
      layout(kLevelUpPlain) {
    g_jingles[0] = g_jingles[1] = nullptr;
    heroEvent(HERO_IDLE, 0);
    if (!board) {
        plain = 1;
        Load(layout, "main");
        return;
    }
    GameWnd& g = *board;
    g.level += 1;
    const LevelParams& p = g.field.params;
    if (levelIsBonus(g.level))
        bonusNext = 1;
    else if (p.nextKinds > p.kinds)
        newKinds = 1;
    else if (p.nextMaxBonus > p.maxBonus)
        newBonus = 1;
    else
        plain = 1;
    // Freeze is news only in arcade games, block turn never with the block-turn scheme.
    if (newBonus &&
        ((p.nextMaxBonus == BONUS_FREEZE && (g.field.mode == MODE_CLASSIC || g.field.mode == MODE_STRATEGY)) ||
         (p.nextMaxBonus == BONUS_ROTATE && (g.field.mode == MODE_ARCADE || g.field.scheme == SCHEME_TURN)))) {
        newBonus = 0;
        plain = 1;
    }
    layout = newKinds ? kLevelUpKinds : (newBonus ? kLevelUpBonus : kLevelUpPlain);

    Load(layout, "main");
    AddControl(new (std::nothrow) ieSprite(), layout, "dlgsprite", WND_IGNORE, 0, SCREEN_FONT_MENU);
    AddControl(new (std::nothrow) ieButton(), layout, "next", WND_NORMAL, 0, SCREEN_FONT_MENU);
    for (const char* s : {"line0", "line1", "line2"})
        AddControl(new (std::nothrow) ieSprite(), layout, s, WND_IGNORE, 0, SCREEN_FONT_MENU);
    line01 = AddControl(new (std::nothrow) ieSprite(), layout, "line01", WND_IGNORE, 0, SCREEN_FONT_MENU);
    line11 = AddControl(new (std::nothrow) ieSprite(), layout, "line11", WND_IGNORE, 0, SCREEN_FONT_MENU);
    line21 = AddControl(new (std::nothrow) ieSprite(), layout, "line21", WND_IGNORE, 0, SCREEN_FONT_MENU);
    if (newKinds || newBonus) {
        AddControl(new (std::nothrow) ieSprite(), layout, "line3", WND_IGNORE, 0, SCREEN_FONT_MENU);
        ieWnd* balls = AddControl(new (std::nothrow) ieSprite(), layout, "balls", WND_IGNORE, 1, SCREEN_FONT_MENU);
        bonus = AddControl(new (std::nothrow) ieSprite(), layout, "bonus", WND_IGNORE, 1, SCREEN_FONT_MENU);
        int kind = p.nextKinds - 1;
        if (balls && kind >= 0 && kind < 8) {
            grSprite* im = g.art.kind[kind];
            grAddRef(im);
            grReleaseSprite(balls->images[0]);
            balls->images[0] = im;
        }
        if (newBonus) {
            int b = p.nextMaxBonus;
            if (bonus && b >= 0 && b < BONUS_KINDS) {
                grSprite* im = g.art.bonus[b];
                grAddRef(im);
                grReleaseSprite(bonus->images[0]);
                bonus->images[0] = im;
            }
            // Band 1 reads on the dark panel in either font.
            intervu1 = AddControl(new (std::nothrow) ieSprite(), layout, "intervu1", WND_IGNORE, 1, SCREEN_FONT_MENU);
            intervu2 = AddControl(new (std::nothrow) ieSprite(), layout, "intervu2", WND_IGNORE, 1, SCREEN_FONT_MENU);
            if (intervu1) intervu1->SetText(g.bonusText(b, 0));
            if (intervu2) intervu2->SetText(g.bonusText(b, 1));
        }
    }
    AddControl(new (std::nothrow) ieSprite(), layout, newKinds || newBonus ? "grislo" : "grislo1", WND_IGNORE, 0,
               SCREEN_FONT_MENU);
    Select(FindIndex("next"), 0);
    escIndex = (int8_t)FindIndex("next");

    if (bonusNext) {
        // The bonus level's name, a caption like the layout's others.
        if (ieWnd* line0 = FindChild("line0")) line0->SetTextW(iniGetText(layout, "bonuslevel", "name"));
    } else if (line01) {
        line01->SetTextF("%d", g.level + 1);  // levels count from 1 on screen
    }
    if (line11) line11->SetTextF("%d", g.field.levelStartScore);
    if (line21) {
        char t[6];
        levelTimeText(g.elapsed, t);
        line21->SetText(t);
    }
    screenSaveProgress(0);
    profSave(&profTable);
}

// The level's music waits until the jingle has played out.
int LevelUpPage::Update(int ms) {
    if (!IsPlay(jingles[0]) && !IsPlay(jingles[1]))
        sndMusic(board && levelIsBonus(board->level) ? SCREEN_BONUS_MUSIC : SCREEN_GAME_MUSIC);
    return ieScreen::Update(ms);
}

int LevelUpPage::Command(ieWnd* sender) {
    if (!named(sender, "next")) return 0;
    if (bonus) {
        grReleaseSprite(bonus->images[0]);
        bonus->images[0] = nullptr;
    }
    GameWnd* b = board;
    ieRootWnd* r = rootOf(this);
    ieWnd* intro = nullptr;
    if (b) {
        b->field.resetGrid();
        b->elapsed = 0;
        b->startLevel();
        if (b->field.bonusLevel) intro = screenNewBonusIntro();
    }
    if (r) return r->CloseScreen(this, intro);
    delete intro;
    return 1;
}

ieWnd* screenNewLevelUp(GameWnd* board) { return new (std::nothrow) LevelUpPage(board); }

// ---------------------------------------------------------------- bonus-level intro

BonusIntroPage::BonusIntroPage() : steps(0) {
    Load(kIntroLayout, "main");
    AddControl(new (std::nothrow) ieSprite(), kIntroLayout, "bonuslevel", WND_IGNORE, 0, SCREEN_FONT_MENU);
}

// Any key or tap closes the intro. The page may be gone once it is closed, so
// the key goes no further.
int BonusIntroPage::KeyDown(int, int) {
    if (ieRootWnd* r = rootOf(this)) r->CloseScreen(this);
    return 1;
}

int BonusIntroPage::Update(int ms) {
    ieWnd::Update(ms);
    if (steps < BONUS_INTRO_STEPS) {
        ++steps;
        return ms ? ms : 1;
    }
    if (ieRootWnd* r = rootOf(this)) r->CloseScreen(this);
    return ms ? ms : 1;
}

ieWnd* screenNewBonusIntro() { return new (std::nothrow) BonusIntroPage(); }

// ---------------------------------------------------------------- game over

// The layout's line for each reason a game ends; a game ended by the test
// word has none.
static const char* reasonSection(GameOverReason why) {
    switch (why) {
    case GAME_OVER_NO_MOVES: return "noMoves";
    case GAME_OVER_FIRE: return "fire";
    case GAME_OVER_BAR: return "bar";
    default: return nullptr;
    }
}

GameOverPage::GameOverPage(GameWnd* b)
    : board(b), gameover(nullptr), reason(nullptr), record(nullptr), recordPlace(-1), shaken(0), cheered(0) {
    Load(kGameOverLayout, "main");
    gameover = AddControl(new (std::nothrow) ieSprite(), kGameOverLayout, "gameover", WND_IGNORE, 0, SCREEN_FONT_MENU);
    if (gameover) gameover->hidden = 1;  // drawn zoomed by the page
    startZoom(gameover, kGameOverLayout);
    if (const char* section = board ? reasonSection(board->field.overReason) : nullptr)
        reason = AddControl(new (std::nothrow) ieSprite(), kGameOverLayout, section, WND_IGNORE, 0, SCREEN_FONT_MENU);
    // Asked before "ok" records the score, which is when the table changes.
    recordPlace = board ? (int8_t)screenRecordPlace() : (int8_t)-1;
    if (recordPlace >= 0) {
        record = AddControl(new (std::nothrow) ieSprite(), kGameOverLayout, "record", WND_IGNORE, 0, SCREEN_FONT_MENU);
        char title[64], place[64], line[130];
        screenRecordTexts(recordPlace, title, place, (int)sizeof title);
        std::snprintf(line, sizeof line, "%s %s", title, place);
        if (record) record->SetText(line);
    }
    AddControl(new (std::nothrow) ieButton(), kGameOverLayout, "ok", WND_NORMAL, 0, SCREEN_FONT_MENU);
    Select(0, 0);
    escIndex = (int8_t)FindIndex("ok");
}

// The board below keeps running: once the picture is in, the field shakes and
// its cleared leaves fall off. This page's own time stands still.
int GameOverPage::Update(int) {
    zoomStep(zoomAnim);
    if (!zoomAnim.running && !shaken) {
        if (board) board->shake(5, 60);
        shaken = 1;
    }
    // A new record is cheered once the defeat has played out, its jingle
    // going on under the cheer.
    if (recordPlace >= 0 && !cheered && heroState() == HERO_DEFEATED) {
        heroCheerRecord(nullptr, nullptr);
        cheered = 1;
    }
    return 0;
}

int GameOverPage::Draw() {
    drawZoomed(gameover);
    return ieScreen::Draw();
}

int GameOverPage::Command(ieWnd* sender) {
    if (!named(sender, "ok") || zoomAnim.running) return 1;
    GameWnd* b = board;
    ieRootWnd* r = rootOf(this);
    if (b) screenSubmitScore();
    sndStopType(SNDTYPE_SOUND);
    if (b) b->field.active = false;
    if (r) r->CloseScreen(this);  // this page may be gone from here on
    screenClearProgress();
    profSave(&profTable);
    if (r) {
        ieWnd* menu = screenNewMainMenu();
        if (menu && !r->AddChild(menu)) delete menu;  // a full stack keeps nothing
    }
    return 1;
}

ieWnd* screenNewGameOver(GameWnd* board) { return new (std::nothrow) GameOverPage(board); }

// ---------------------------------------------------------------- board hooks

static ieWnd* gameMenuHook(GameWnd*) { return screenNewGameMenu(); }

void screenInstallBoardPages() {
    GameScreenFactory f = gameScreens();
    if (!f.gameMenu) f.gameMenu = gameMenuHook;
    f.levelComplete = screenNewLevelComplete;
    f.levelUp = screenNewLevelUp;
    f.gameOver = screenNewGameOver;
    gameSetScreenFactory(&f);
}
