// The board window: construction, images, level start and the calls the
// screens make into it.
#include "game/game_wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/clock.h"
#include "chars/hero.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "res/ini.h"
#include "res/lang.h"
#include "snd/snd.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/switch.h"
#include "ui/control.h"

// Set by the constructor; the destructor clears it only while it still points at that board, and
// boardLevel reads 0 when none exists.
GameWnd* gameBoard = nullptr;

namespace {
// Held by value; gameSetScreenFactory with null resets it to a default GameScreenFactory, and
// openScreen returns on a null maker.
GameScreenFactory g_factory;

// The level and freeze bars: progress bars the player cannot drag, drawn by
// the board itself.
class GameBar : public ieProgress {
public:
    // Each input handler returns 0, so every press and stylus move on a bar goes on to the board.
    int KeyDown(int, int) override { return 0; }
    int KeyUp(int, int) override { return 0; }
    int Stylus(int, int32_t) override { return 0; }
    int Draw() override { return 0; }
};

// Handed to the hero by heroSetLevelSource in the constructor and withdrawn in the destructor.
int boardLevel() { return gameBoard ? gameBoard->level : 0; }

// The animation period and frame count are set only when the sprite loaded; reload is passed on
// unchanged.
grSprite* loadAnim(const char* name, int period, int frames, int reload = 0) {
    grSprite* s = grGetSprite(name, nullptr, reload);
    if (s) grSetAnim(s, period, frames);
    return s;
}

// The slot takes the new sprite before the old one is released, so it is never left holding the
// released pointer.
void swapSprite(grSprite*& slot, grSprite* fresh) {
    grSprite* old = slot;
    slot = fresh;
    grReleaseSprite(old);
}

// A layout's number format is used with one integer; anything else in it
// (another conversion, a stray '%') would read arguments that are not there,
// so such a format falls back to the plain number.
void takeFormat(ieWnd* text, char* out, int size) {
    char buf[256];
    // An empty buffer stands in when there is no text control, giving an empty format.
    buf[0] = 0;
    if (text) text->GetText(buf);
    // Copying through "%s" truncates to size and leaves the text's own percent signs unread here.
    std::snprintf(out, (size_t)size, "%s", buf);
    int conversions = 0;
    bool ok = true;
    // Each '%' is followed through flags and width digits to its letter; "%%" is a literal.
    // "Score: %05d" keeps one conversion; "%d/%d" counts two and "%s" is refused, so both become
    // "%d".
    for (const char* p = out; *p && ok; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '0' || *p == '#') ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == 'd' || *p == 'i')
            ++conversions;
        else
            ok = false;
        // A lone '%' at the end leaves p on the terminator, refused above; the break keeps the
        // loop's ++p from stepping past it.
        if (!*p) break;
    }
    // A format with no conversion at all passes unchanged.
    if (!ok || conversions > 1) std::snprintf(out, (size_t)size, "%%d");
}
}  // namespace

void gameSetScreenFactory(const GameScreenFactory* factory) { g_factory = factory ? *factory : GameScreenFactory(); }
const GameScreenFactory& gameScreens() { return g_factory; }

// Registers itself as gameBoard and as the field's listener before anything is loaded.
GameWnd::GameWnd() {
    gameBoard = this;
    field.listener = this;
    std::memset(scoreFormat, 0, sizeof scoreFormat);
    std::memset(canleafFormat, 0, sizeof canleafFormat);
    std::memset(levelFormat, 0, sizeof levelFormat);
    std::memset(bonusLines, 0, sizeof bonusLines);
    for (auto& kind : explImage)
        for (auto& s : kind) s = nullptr;
    for (int i = 0; i < GAME_CURSOR_PARTS; ++i) cursorImage[i] = nullptr;
    // The cursor starts hidden, with no cell for step() to pulse.
    hideCursor();
    heroSetLevelSource(boardLevel);
}

// The hero is hidden and its level source withdrawn before gameBoard is cleared, so boardLevel is
// not asked of a board being destroyed.
GameWnd::~GameWnd() {
    releaseImages();
    heroSetVisible(0);
    heroSetLevelSource(nullptr);
    if (gameBoard == this) gameBoard = nullptr;
}

void GameWnd::releaseImages() {
    // Each slot is nulled after release, so no member keeps a released sprite.
    auto drop = [](grSprite*& s) {
        grReleaseSprite(s);
        s = nullptr;
    };
    drop(flareImage);
    drop(starImage);
    drop(flashLeaf);
    drop(flashCube);
    drop(art.burnt);
    drop(art.burntAdd);
    drop(art.fire);
    drop(art.fireAdd);
    drop(art.glow);
    art.flame = nullptr;   // the star, released above
    // art.flash is flashLeaf or flashCube, chosen in loadSkinImages and both released above, so it
    // is only cleared.
    art.flash = nullptr;
    for (auto& kind : explImage)
        for (auto& s : kind) drop(s);
    for (auto& s : cursorImage) drop(s);
    for (auto& s : art.kind) drop(s);
    for (auto& s : art.bonus) drop(s);
}

void GameWnd::Build(const char* layout) {
    Load(layout, "main");
    // The level and freeze bars are GameBars, so the casts to ieProgress hold.
    levelBar = (ieProgress*)AddControl(new GameBar, layout, "level", WND_IGNORE, 0, SCREEN_FONT_GAME);
    scoreText = AddControl(new ieText, layout, "score", WND_IGNORE, 0, SCREEN_FONT_GAME);
    canleafText = AddControl(new ieText, layout, "canleaf", WND_IGNORE, 0, SCREEN_FONT_GAME);
    // Band 1, white with a shadow: the number stands on the foliage, not on a plate.
    levelText = AddControl(new ieText, layout, "levelno", WND_IGNORE, 1, SCREEN_FONT_GAME);
    menuButton = AddControl(new ieButton, layout, "menu", WND_NORMAL, 0, SCREEN_FONT_MENU);
    freezeBar = (ieProgress*)AddControl(new GameBar, layout, "freeze", WND_NORMAL, 0, SCREEN_FONT_GAME);
    // The formats are read only after the three text controls exist; a missing control gives "%d".
    takeFormat(scoreText, scoreFormat, sizeof scoreFormat);
    takeFormat(canleafText, canleafFormat, sizeof canleafFormat);
    takeFormat(levelText, levelFormat, sizeof levelFormat);
    selected = -1;   // the board handles its own input

    art.burnt = loadAnim("data/leaf/sgoranie.tga", 25, 7);
    art.burntAdd = loadAnim("data/leaf/add_sgoranie.tga", 25, 7);
    flareImage = grGetSprite("data/flare.tga");
    // Eight kinds by three variants, e.g. "data/expl/3/1.tga", each animated with period 190 over
    // 9 frames; leafExploded indexes them by kind and debris number.
    for (int k = 0; k < 8; ++k)
        for (int v = 0; v < 3; ++v) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%d/%d.tga", "data/expl/", k, v);
            explImage[k][v] = loadAnim(name, 190, 9);
        }
    static const char* const kCursor[GAME_CURSOR_PARTS] = {"data/sel/1_1.tga", "data/sel/1_2.tga", "data/sel/1_3.tga",
                                                           "data/sel/1_4.tga", "data/sel/2_c.tga"};
    // setCursor places the first four parts around a point; the fifth is placed only in the turn
    // scheme and parked in the swap scheme.
    for (int i = 0; i < GAME_CURSOR_PARTS; ++i) cursorImage[i] = grGetSprite(kCursor[i]);
    starImage = loadAnim("data/star1.tga", 80, 6);
    // art.flame shares starImage, which is why releaseImages only nulls it.
    art.flame = starImage;
    flashLeaf = loadAnim("data/blik.tga", 10, 11);
    flashCube = loadAnim("data/blik_kub.tga", 10, 11);

    loadTexts();
    loadSkinImages();
    // Once the resources are in, the board's draws differ from run to run.
    float ms = timeGetMs();
    // The milliseconds lose their sign and fraction: 1234.7 gives seed 1234.
    field.rng.seed = (uint32_t)(int)(ms < 0 ? -ms : ms);
    // Every owned leaf starts from the board's seed.
    for (Leaf* l : field.owners) l->rng.seed = field.rng.seed;
}

void GameWnd::loadKindImages(int set, bool reload) {
    char alpha[64];
    // One alpha mask per set serves all eight kinds, e.g. "data/leaf/leaf2/_leaf.tga" with
    // "data/leaf/leaf2/0.tga" to "7.tga".
    std::snprintf(alpha, sizeof alpha, "%sleaf%d/_leaf.tga", "data/leaf/", set);
    for (int i = 0; i < 8; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%sleaf%d/%d.tga", "data/leaf/", set, i);
        swapSprite(art.kind[i], grGetSprite(name, alpha, reload ? 1 : 0));
        // Leaves in play keep their size until they are placed again.
        field.kindSize[i] = leafArtSize(art.kind[i]);
    }
}

void GameWnd::loadSkinImages() {
    // Sets 5 and up use the cube art: leafSet 5 loads "data/leaf/bonus2/0.tga" with mask
    // "data/leaf/bonus2/_0.tga".
    bool cubes = leafSet >= 5;
    // Loaded with reload 1 on each call, and swapSprite releases what each one replaces, so
    // startLevel and resumeFromMenu can call this again and again.
    swapSprite(art.fire, loadAnim(cubes ? "data/leaf/faer_kub.tga" : "data/leaf/faer.tga", 10, 4, 1));
    swapSprite(art.fireAdd, loadAnim(cubes ? "data/leaf/add_faer_kub.tga" : "data/leaf/add_faer.tga", 10, 4, 1));
    swapSprite(art.glow, loadAnim(cubes ? "data/leaf/redding_kub.tga" : "data/leaf/redding.tga", 10, 7, 1));
    for (int k = 0; k < BONUS_KINDS; ++k) {
        char name[64], alpha[64];
        std::snprintf(name, sizeof name, "%s%d/%d.tga", "data/leaf/bonus", cubes ? 2 : 1, k);
        std::snprintf(alpha, sizeof alpha, "%s%d/_%d.tga", "data/leaf/bonus", cubes ? 2 : 1, k);
        swapSprite(art.bonus[k], grGetSprite(name, alpha, 1));
    }
    // Both flashes come from Build, which loads them before its own call here.
    art.flash = cubes ? flashCube : flashLeaf;
}

void GameWnd::loadTexts() {
    static const char* const kTextKeys[BONUS_KINDS] = {"Bonusx2", "Bonusx3", "BonusAll", "BonusRot", "BonusFr",
                                                       "BonusTNTH", "BonusTNTV", "BonusTNT", "BonusChain"};
    for (int k = 0; k < BONUS_KINDS; ++k)
        for (int line = 0; line < 2; ++line) {
            char key[32];
            // Keys run "Bonusx21", "Bonusx22" and so on, from the "interviu" section; each kind
            // has two lines at index k * 2 + line.
            std::snprintf(key, sizeof key, "%s%d", kTextKeys[k], line + 1);
            const char* s = langGetString("interviu", key);
            // A missing string stores an empty line; at most 44 characters are kept.
            std::snprintf(bonusLines[k * 2 + line], 45, "%s", s ? s : "");
        }
}

const char* GameWnd::bonusText(int kind, int line) const {
    // Out-of-range arguments get an empty string instead of reading outside bonusLines.
    if (kind < 0 || kind >= BONUS_KINDS || line < 0 || line > 1) return "";
    return bonusLines[kind * 2 + line];
}

// ---------------------------------------------------------------- level start

void GameWnd::startLevel() {
    sndStopType(SNDTYPE_SOUND);
    field.levelComplete = false;
    field.gameOver = false;
    field.overReason = GAME_OVER_UNSAID;
    heroEvent(HERO_IDLE_LOOP, 0);

    field.resetForLevel();   // column kind counts, fire slots, the rules' per-level values
    // All three scores start from levelStartScore, stored by continueAfterWin, so the shown score
    // does not count up from zero.
    field.score = shownScore = targetScore = field.levelStartScore;
    // Decided before levelParamsFill below, whose values the bonus branch then overrides.
    field.bonusLevel = levelIsBonus(level);

    hideCursor();
    cursorCellX = cursorCellY = GAME_NO_CELL;
    field.selX = field.selY = FIELD_NO_CELL;
    pendingTapX = pendingTapY = GAME_NO_TAP;
    shakeOn = false;
    shakeAmplitude = shakeSteps = 0;
    dimmed = false;
    field.alarm = false;
    flareOn = false;
    alarmCounter = canleafCounter = 0;
    field.moveCount = 0;
    field.moveExists = false;
    if (canleafText) canleafText->SetTextF(canleafFormat, 0);
    field.state = GS_WAIT;
    elapsed = 0;
    dropWave = false;
    waveColumn = 0;
    // waveStep starts above 2, so the first fall wave drops its first row as soon as stepCounter
    // passes 12.
    waveStep = 10;
    swapBackAllowed = true;
    turnMatched = false;
    field.swapRunning = field.turnRunning = false;
    frozen = false;
    snowShown = false;
    field.barStopped = false;
    firstBonusPlaced = false;
    hintSteps = 0;
    // The bar starts full; classic and strategy are won once it sinks below 0.07, and arcade sets
    // it to 0.5 below.
    field.levelTarget = levelBarShown = 1.0f;
    field.burning = false;
    field.outsideMove = false;
    popups.clear();
    animating = false;

    levelParamsFill(field.params, level);
    // Before a bonus level the next level's values become 4 kinds, no bonus and no fire slots.
    if (levelIsBonus(level + 1)) {
        field.params.nextKinds = 4;
        field.params.nextMaxBonus = -1;
        field.params.nextFireSlots = 0;
    }
    for (Emitter& e : emitters) e.reset();
    emitterGroup = 0;

    // This runs after levelParamsFill, so the bonus level's fixed values win; finalClearDelay is
    // the 6 steps before stepFinalClear removes a leaf.
    if (field.bonusLevel) {
        finalClearDelay = 6;
        field.params.kinds = 4;
        field.params.fireSlots = 0;
        field.params.maxBonus = -1;
    } else if (field.mode == MODE_ARCADE) {
        frozenSteps = 0;
        hintThreshold = 300;
        // The snow starts at -100, -100 until stepFreeze moves it to the freeze bar.
        snow.originX = snow.originY = -100;
        freezeBarValue = 1.0f;
        field.levelTarget = levelBarShown = 0.5f;
        field.params.factor = 1.0f;
    } else if (field.mode == MODE_STRATEGY) {
        hintThreshold = 300;
        fireMark = 0;
        field.fireDue = false;
        field.fireTimerRestart = true;
        field.fireCount = 0;
        fireDepth = 0;
    } else {
        hintThreshold = 900;
    }
    field.firstX = field.firstY = field.secondX = field.secondY = 0;
    field.turnX = field.turnY = field.turnDirection = 0;
    turnRepeats = 0;

    if (levelBar) {
        levelBar->SetValue(levelBarShown);
        levelBar->state = WND_NORMAL;
    }
    // barValue is read back from the bar as step() reads it, so the first step compares the bar's
    // value.
    field.barValue = levelBar ? levelBar->GetValue() : levelBarShown;
    if (freezeBar) {
        freezeBar->state = WND_NORMAL;
        freezeBar->SetValue(1.0f);
    }
    if (menuButton) menuButton->state = WND_NORMAL;
    menuHover = false;

    // Skin images reload before the board is generated, taking the current leafSet; moves are not
    // counted on the bonus level, where groups are taken instead.
    loadSkinImages();
    field.generateBoard();
    if (!field.bonusLevel) field.countMoves();

    sndMusic(field.bonusLevel ? "data/snd/blevelmusic.ogg" : "data/snd/gamemusic.ogg");
    // GS_INTRO is set last: the next stepStateMachine shows the hero and starts the drop wave from
    // it, and active is set only after everything is reset, so Update steps a complete board.
    field.state = GS_INTRO;
    field.active = true;
}

void GameWnd::continueAfterWin(int newScore) {
    heroResetIdle();
    turnMatched = false;
    field.swapRunning = field.turnRunning = false;
    frozen = false;
    field.selX = field.selY = FIELD_NO_CELL;
    hideCursor();
    field.moveCount = 0;
    field.moveExists = false;
    if (menuButton) menuButton->state = WND_PRESS;
    for (Emitter& e : emitters) e.reset();
    // The next startLevel starts its scores from newScore.
    field.levelStartScore = newScore;
    // The target is set to the shown value, so step() leaves the bar where it stands while the
    // page is up.
    field.levelTarget = levelBarShown;
    dimmed = true;
    openScreen(gameScreens().levelUp);
}

void GameWnd::clearField() {
    for (Leaf* l : field.owners) {
        // Every owned leaf shakes with no kind, heat or fire, and takes targetY 550.0.
        l->state = LEAF_SHAKING;
        l->onFire = 0;
        l->heat = 0;
        l->kind = LEAF_NONE_KIND;
        l->targetY = 550.0f;
    }
}

void GameWnd::shake(int amplitude, int steps) {
    shakeAmplitude = amplitude;
    shakeSteps = steps;
    // step() reads shakeOn: at game over, with the board waiting, it starts a drop wave.
    shakeOn = true;
}

void GameWnd::resumeFromMenu() {
    field.active = true;
    heroEvent(HERO_IDLE_LOOP, 46);
    sndMusic(field.bonusLevel ? "data/snd/blevelmusic.ogg" : "data/snd/gamemusic.ogg");
    // loadSkinImages reads leafSet again, so a set chosen in the menu is in use when play resumes.
    loadSkinImages();
}

void GameWnd::openScreen(ieWnd* (*make)(GameWnd*)) {
    if (!make) return;
    ieWnd* page = make(this);
    if (!page) return;
    // A root window pushes the page as a screen, another parent takes it as a child, and with no
    // parent the page is deleted.
    if (ieRootWnd* root = dynamic_cast<ieRootWnd*>(parent))
        root->PushScreen(page);
    else if (parent)
        parent->AddChild(page);
    else
        delete page;   // nowhere to show it
}

// ---------------------------------------------------------------- cursor

void GameWnd::setCursor(int a, int b) {
    if (field.scheme == SCHEME_SWAP) {
        // Cell points are (cell + 1) * FIELD_CELL, so the cell comes back as a / FIELD_CELL - 1:
        // setSelection(2, 3) gives cursorCellX 2 and cursorCellY 3.
        cursorX[0] = a - 7, cursorY[0] = b - 7;
        cursorX[1] = a + 12, cursorY[1] = b - 7;
        cursorX[2] = a + 12, cursorY[2] = b + 10;
        cursorX[3] = a - 7, cursorY[3] = b + 10;
        cursorX[4] = cursorY[4] = GAME_PARKED;
        cursorCellX = a / FIELD_CELL - 1;
        cursorCellY = b / FIELD_CELL - 1;
    } else {
        // The turn scheme's frame is wider and places the fifth part; cursorCellX and cursorCellY
        // are left as they were, so step() pulses only the swap scheme's selection.
        cursorX[0] = a - 32, cursorY[0] = b - 32;
        cursorX[1] = a + 12, cursorY[1] = b - 32;
        cursorX[2] = a + 12, cursorY[2] = b + 10;
        cursorX[3] = a - 32, cursorY[3] = b + 10;
        cursorX[4] = a - 9, cursorY[4] = b - 10;
    }
}

void GameWnd::hideCursor() {
    // In the swap scheme setCursor derives a cell from GAME_NO_TAP, so the cell is reset after it.
    setCursor(GAME_NO_TAP, GAME_NO_TAP);
    // The hidden cursor leaves no pulsing leaf behind.
    cursorCellX = cursorCellY = GAME_NO_CELL;
}

void GameWnd::showKeyFrame(int cx, int cy) {
    keyFrameShown = true;
    keyFrameX = cx;
    keyFrameY = cy;
}

void GameWnd::hideKeyFrame() { keyFrameShown = false; }

void GameWnd::setSelection(int cx, int cy) {
    field.selX = cx;
    field.selY = cy;
    // The same point form as snappedX, which endMoveAtPendingTap turns back into a cell.
    setCursor((cx + 1) * FIELD_CELL, (cy + 1) * FIELD_CELL);
}

// ---------------------------------------------------------------- rule hooks

void GameWnd::leafExploded(int x, int y, int kind) {
    grSprite* debris[3];
    for (int i = 0; i < 3; ++i) {
        // Stars replace the explosion art when burning, on the bonus level, or for a kind outside
        // 0 to 7, which also keeps the explImage index in range.
        bool stars = field.burning || field.bonusLevel || kind < 0 || kind >= 8;
        debris[i] = stars ? starImage : explImage[kind][i];
    }
    // Three emitters per explosion; the group index wraps at EMITTER_GROUPS, so the explosion
    // after the last group restarts group 0.
    for (int i = 0; i < 3; ++i) emitters[emitterGroup * 3 + i].start(field.rng, x, y, starImage, debris);
    emitterGroup = (emitterGroup + 1) % EMITTER_GROUPS;
}

// Removals that score nothing (a burnt leaf, the bonus level's final clearing)
// have no anchor either; a "+0" in the corner would only look like a fault.
void GameWnd::scorePopup(int x, int y, int gain) {
    if (gain != 0) popups.add(x, y, gain);
}

void GameWnd::sound(fieldEvent event) {
    switch (event) {
    case FIELD_SWAP_STARTED:
    case FIELD_TURN_STARTED: playSound("rotate", false); break;
    case FIELD_LEAF_LANDED: playSound("fall", false); break;
    case FIELD_LEAF_SLIDING: playSound("leftscrolling", false); break;
    // Only the shaking sound comes from the library.
    case FIELD_LEAF_SHAKING: playSound("burst", true); break;
    case FIELD_GROUP_TAKEN: playSound("bonuskill", false); break;
    case FIELD_NOT_A_GROUP: playSound("bonusbad", false); break;
    }
}

void GameWnd::playSound(const char* name, bool library) {
    // Both calls play on SNDTYPE_SOUND, the type startLevel stops.
    if (library)
        sndPlayLib(name, SNDTYPE_SOUND);
    else
        sndPlay(name, SNDTYPE_SOUND);
}

