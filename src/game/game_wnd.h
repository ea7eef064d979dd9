// GameWnd: the page on which a level is played. It is a screen (its look and
// five controls come from "data/ini/game.ini") that owns the playing field
// (field: the grid and the rules, see field.h) and shows it: it listens to the
// field's events (bonuses, explosions, score popups, sounds) and draws the
// leaves with its own images (art). Every 25 ms step it turns taps into
// moves, waits for the leaves, chains cascades, runs the mode timers and
// decides when a level is won or lost; every frame it draws the field, the
// bars, the effects and the hero.
//
// Two states meet here: field.state is the controller's (fieldState: waiting,
// resolving, settling, ...), the window's own state (ieWnd) is its look.
//
// One board exists for the program's life; gameBoard points at it.
#pragma once
#include "game/effects.h"
#include "game/field.h"
#include "game/leaf_art.h"
#include "ui/screen.h"

class GameWnd;
class ieProgress;

// The pages the board opens. The screens module fills this in at start-up;
// a missing entry, or one that returns null, opens nothing.
struct GameScreenFactory {
    ieWnd* (*gameMenu)(GameWnd* board) = nullptr;       // Escape or the menu button
    ieWnd* (*levelComplete)(GameWnd* board) = nullptr;  // after the level-won sweep
    ieWnd* (*levelUp)(GameWnd* board) = nullptr;        // from continueAfterWin
    ieWnd* (*gameOver)(GameWnd* board) = nullptr;       // after the game-over pause
};
void gameSetScreenFactory(const GameScreenFactory* factory);  // null clears it
const GameScreenFactory& gameScreens();

// Typed words are recognised from the typed-character history, which belongs
// to the host window; it registers its test here (word -> 1 when the history
// ends with it). Without one, typed characters do nothing on the board.
void gameSetWordTest(int (*test)(const char* word));

extern GameWnd* gameBoard;

enum {
    GAME_NO_TAP = -75,     // pendingTap: none; also where the hidden cursor stands
    GAME_NO_CELL = -20,    // cursorCell: none
    GAME_PARKED = -1000,   // stylus cell after a block turn
    GAME_CURSOR_PARTS = 5, // four corners and the turn centre
    GAME_KEY_HINT = 'H',   // the key that asks for the hint (a pad's Y sends it too)
    // A drag swaps once the stylus, held down, has gone this far from where
    // it was pressed (a third of a cell: a shaking hand's tap stays a tap)...
    GAME_DRAG_START = FIELD_CELL / 3,
    // ...at least this many times as far along one axis as along the other
    // (a diagonal says no neighbour).
    GAME_DRAG_AXIS_RATIO = 2,
};

class GameWnd : public ieScreen, private FieldListener {
public:
    GameWnd();
    ~GameWnd() override;

    // Loads the layout and the board's images (the start-up sequence calls
    // this once, after the fonts); then reseeds from the clock.
    void Build(const char* layout = "data/ini/game.ini");

    // --- window operations ---
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Char(int code, int data) override;
    int Stylus(int flags, int32_t point) override;
    int Update(int ms) override;
    int Draw() override;
    void StepShown() override;

    // --- level flow, called by the screens ---
    void startLevel();
    void continueAfterWin(int newScore);
    void clearField();
    void shake(int amplitude, int steps);
    // The game menu's "resume": the board runs again.
    void resumeFromMenu();
    // Two lines of the level-up text for a bonus kind; "" out of range.
    const char* bonusText(int kind, int line) const;
    // The eight kind images of a leaf set (the main menu and the options page
    // call this); reload reads them from their files again.
    void loadKindImages(int set, bool reload);
    // The level-up lines about each bonus, in the chosen language.
    void loadTexts();
    // Images that depend on the skin: fire look, glow, bonuses.
    void loadSkinImages();

    // --- what the board does for the field (FieldListener) ---
    int chooseBonus() override;
    void fireBonus(int x, int y, int kind, int argument) override;
    void leafExploded(int x, int y, int kind) override;
    void scorePopup(int x, int y, int gain) override;
    void sound(fieldEvent event) override;
    // Every sound of the board goes out here; `library` plays the library
    // entry itself (no variant).
    virtual void playSound(const char* name, bool library);

    // --- what the step is built from (public for the screens and tests) ---
    void step();
    uint32_t steppedAt = 0;  // the root's step in which the board last stepped
    void loseGame(GameOverReason why);
    bool waveMayEndInWait() const;
    // The hero's comment on a move that just ended.
    void comment();
    void winByBar();
    // Shows the hint now, as waiting long enough would (and at the same
    // price: none); nothing while no move can be hinted.
    void showHint();
    void openScreen(ieWnd* (*make)(GameWnd*));
    void setCursor(int a, int b);   // snapped position of a cell (or a block's bottom-right cell)
    void hideCursor();
    void setSelection(int cx, int cy);
    // The frame that shows players of keys and pads where their cursor is:
    // around the cell (cx, cy), or the 2 x 2 block with that top-left cell in
    // the turn scheme. The key cursor shows it; the stylus hides it.
    void showKeyFrame(int cx, int cy);
    void hideKeyFrame();
    void drawKeyFrame() const;
    void drawBar(ieProgress* bar);
    int barFill(const ieProgress* bar) const;

    // --- the field and its look ---
    GameField field;
    LeafArt art;

    // --- controls ---
    ieProgress* levelBar = nullptr;
    ieWnd* scoreText = nullptr;
    ieWnd* canleafText = nullptr;
    ieWnd* levelText = nullptr;  // the level's number, counted from 1
    ieWnd* menuButton = nullptr;
    ieProgress* freezeBar = nullptr;
    char scoreFormat[28];
    char canleafFormat[23];
    char levelFormat[28];

    // --- controller values ---
    int level = 0;
    int enteredScore = 0;  // what this game has in the high-score table; 0 none
    int leafSet = 0;  // 1..4 leaf skins, 5 and above cubes; 0 before a player chose one
    bool swapBackAllowed = true;
    bool turnMatched = false;
    int turnRepeats = 0;
    int pendingTapX = GAME_NO_TAP, pendingTapY = GAME_NO_TAP;
    int stylusX = 0, stylusY = 0;
    int snappedX = GAME_NO_TAP, snappedY = GAME_NO_TAP;
    int cursorCellX = GAME_NO_CELL, cursorCellY = GAME_NO_CELL;
    int cursorX[GAME_CURSOR_PARTS], cursorY[GAME_CURSOR_PARTS];
    bool dropWave = false;
    int waveColumn = 0, waveStep = 10;
    float levelBarShown = 1.0f;
    bool animating = false;
    int alarmCounter = 0, canleafCounter = 0;
    bool flareOn = false;
    int frozenSteps = 0;
    bool frozen = false;
    bool snowShown = false;
    float freezeBarValue = 1.0f;
    int hintThreshold = 900, hintSteps = 0;
    int elapsed = 0;
    int fireMark = 0;
    int fireDepth = 0;
    int finalClearDelay = 6;
    int sweepColumn = 0, sweepRow = 7, sweepStep = 2;
    int shownScore = 0, targetScore = 0;
    int heroPreview = 0;
    bool shakeOn = false;
    int shakeAmplitude = 0, shakeSteps = 0;
    bool dimmed = false;
    bool firstBonusPlaced = false;
    bool menuHover = false;           // the stylus is over the menu button
    int lastFlashX = -1, lastFlashY = -1;
    // A press on a leaf in the swap scheme that may become a drag: the cell
    // and the point it was pressed at; ends with the release or the swap.
    bool keyFrameShown = false;
    int keyFrameX = 0, keyFrameY = 0;
    bool dragArmed = false;
    int dragCellX = 0, dragCellY = 0, dragFromX = 0, dragFromY = 0;

    // --- effects ---
    Emitter emitters[EMITTER_COUNT];
    int emitterGroup = 0;
    ScorePopups popups;
    Snow snow;

    // --- images ---
    grSprite* flareImage = nullptr;
    grSprite* explImage[8][3];
    grSprite* cursorImage[GAME_CURSOR_PARTS];
    grSprite* starImage = nullptr;
    grSprite* flashLeaf = nullptr;
    grSprite* flashCube = nullptr;

    char bonusLines[BONUS_KINDS * 2][45];

private:
    void stepStateMachine();
    void stepResolve();
    void stepWaves();
    void stepLevelWon();
    void stepFinalClear();
    void stepArcade();
    void stepFreeze();
    void stepFire();
    void stepHint();
    void endMoveAtPendingTap();
    void rotateNeighbours(int x, int y, int direction);
    void startSweep();
    bool tapOnField() const;
    bool movesBlocked() const;
    void swapTap(int cx, int cy);
    void dragTo(int px, int py);
    void releaseImages();
};
