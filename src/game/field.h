// GameField: the 8 x 8 playing field and every rule that changes it.
//
// How the board uses it: GameWnd (game_wnd.h) owns one GameField and shows it.
// At level start it calls resetForLevel, fills params (levelParamsFill) and the
// flags it owns, then generateBoard; afterwards it calls findAndRemoveMatch,
// trySwap, turnBlock, countMoves, removeGroup and closeColumns as moves come
// in, and stepLeaves once per 25 ms step. The controller values the rules read
// or set (state, flags, selection, wave start, hint, fire slots, bar) live
// here too, so the rules run and are tested without a window.
//
// The field holds no image and plays no sound. What the rules hand over to
// the rest of the board goes to its FieldListener, synchronously, at the very
// moment it happens: chooseBonus and fireBonus (the bonuses), leafExploded
// (three explosion emitters per removed leaf; they draw from rng, so they must
// be started right there), scorePopup, and sound (a field event the board
// turns into its sound; recorded sounds depend on their order). A leaf's own
// step (leaf.h) runs no rule: it says what happened to the leaf, and stepLeaf
// acts on that at once (the sound, the removal of a leaf that burnt through)
// before the next leaf steps. The board draws the leaves from their values
// with its own images (leaf_art.h) and tells the field only the size of each
// kind's image (kindSize), which a placed leaf takes on. A bare GameField has
// a listener that does nothing, so it plays by the rules without bonuses,
// effects or sound.
//
// Coordinates are cells (x column 0..7 left to right, y row 0..7 top to bottom)
// unless said otherwise. The grid is column-major: cell (x, y) is entry x*8 + y.
// Every scan below keeps a fixed loop order because it decides which leaves go
// first and in which order random numbers are drawn; replays depend on both.
#pragma once
#include <cstdint>
#include "core/random.h"
#include "res/modes.h"
#include "game/leaf.h"
#include "game/level_params.h"

enum {
    FIELD_SIZE = 8,
    FIELD_CELLS = 64,
    FIELD_CELL = 25,     // pixels per cell
    FIELD_ORIGIN = 18,   // rest position of cell 0 (top-left of the leaf)
    FIELD_EDGE = 20,     // the field's top-left corner on the screen, x and y; 8 cells on from it the far edge
    FIELD_FIRE_SLOTS = 8,
    FIELD_NO_CELL = -25, // selection: none
};

// Bonus kinds (what they do is the board's business; the rules only need to
// know which ones act inside matching and removal).
enum {
    BONUS_NONE = -1,
    BONUS_X2 = 0,
    BONUS_X3 = 1,
    BONUS_WILD = 2,
    BONUS_ROTATE = 3,
    BONUS_FREEZE = 4,
    BONUS_TNT_ROW = 5,
    BONUS_TNT_COLUMN = 6,
    BONUS_TNT = 7,
    BONUS_CHAIN = 8,
    BONUS_KINDS = 9,
};

// The controller's states: one list for the rules and the board, which share
// the field's state. The numbers stand in replay dumps ("state N"), so a
// state keeps its number; the gaps are states no longer used.
enum fieldState {
    GS_WAIT = 0,
    GS_RESOLVE = 1,
    GS_UNDO_SWAP = 2,
    GS_CLOSE_COLUMNS = 13,
    GS_TURN_AGAIN = 14,
    GS_SETTLE = 17,
    GS_SHOW_GAME_OVER = 20,
    GS_INTRO = 21,
    GS_FINAL_CLEAR = 22,
    GS_GAME_OVER_PAUSE = 24,
    GS_LEVEL_WON = 25,
    GS_GROUP_REMOVED = 26,
};

// Why a game was lost, for the game-over page. GAME_OVER_UNSAID is a game
// ended by the test word, which no rule of the field decided.
enum GameOverReason {
    GAME_OVER_UNSAID = 0,
    GAME_OVER_NO_MOVES,   // classic and strategy: no move makes a line
    GAME_OVER_FIRE,       // strategy: a fire leaf reached the bottom row
    GAME_OVER_BAR,        // arcade: the level bar reached the top
};

// Events of the field that the board makes heard.
enum fieldEvent {
    FIELD_SWAP_STARTED,    // two leaves start to change places
    FIELD_TURN_STARTED,    // a block starts its quarter turn
    FIELD_LEAF_LANDED,     // a falling leaf reached its place (quiet once a level ends)
    FIELD_LEAF_SLIDING,    // bonus level: a leaf moved left toward an emptied column
    FIELD_LEAF_SHAKING,    // a hot or burning leaf shook
    FIELD_GROUP_TAKEN,     // bonus level: the tapped group is removed
    FIELD_NOT_A_GROUP,     // bonus level: the tapped leaf has no partner
};

// Where the rules hand over to the rest of the board. Every call comes at the
// moment the thing happens, in the middle of a rule, so that the board can do
// its part (draw from rng, play a sound) in the same order every time.
class FieldListener {
public:
    virtual ~FieldListener() = default;
    // Picks the bonus for a new leaf once the score passed the next threshold;
    // -1 for none.
    virtual int chooseBonus();
    // Performs bonus `kind` of the leaf at (x, y).
    virtual void fireBonus(int x, int y, int kind, int argument);
    // A leaf of `kind` at (x, y) is being removed (the explosion starts here).
    virtual void leafExploded(int x, int y, int kind);
    // Shows a score gain at a logical position.
    virtual void scorePopup(int x, int y, int gain);
    // Makes an event heard.
    virtual void sound(fieldEvent event);
};

// The size of a leaf on screen; without an image it fills a cell.
struct LeafSize {
    float width = (float)FIELD_CELL;
    float height = (float)FIELD_CELL;
};

// Which cell a stylus point (back-buffer pixels) falls on; false off the field.
bool fieldCellAt(int sx, int sy, int* cx, int* cy);
// Top-left cell of the 2 x 2 block the turn cursor covers at a stylus point.
void fieldBlockAt(int sx, int sy, int* cx, int* cy);
// Rest position of a cell, in logical pixels.
inline float fieldRestX(int x) { return (float)(FIELD_CELL * x + FIELD_ORIGIN); }
inline float fieldRestY(int y) { return (float)(FIELD_CELL * y + FIELD_ORIGIN); }

class GameField {
public:
    GameField();
    ~GameField();
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    // --- grid access ---
    Leaf* at(int x, int y) const;   // null outside the grid or for an empty cell
    void put(int x, int y, Leaf* leaf) { grid[x * FIELD_SIZE + y] = leaf; }
    // Owner leaf n back into cell n, reset: the grid as after a level.
    void resetGrid();
    // Puts kinds[y][x] (rows top to bottom) on the field at rest, with no
    // bonus; -1 leaves a cell empty. For tests, editors and replays.
    void setKinds(const int kinds[FIELD_SIZE][FIELD_SIZE]);
    // The values the rules keep per level, as a new level needs them.
    void resetForLevel();
    // True while any leaf still has a movement.
    bool anyMoving() const;
    // One 25 ms step of every leaf, in grid order.
    void stepLeaves();
    // One leaf's step, then what the field does about its events: the sounds,
    // and a burnt leaf that is gone is removed like a match.
    void stepLeaf(Leaf* leaf);
    // Whether the leaf shook in the latest stepLeaves (its shake shows only
    // in the frame right after that step).
    bool shookInLastStep(const Leaf& leaf) const;

    // --- rule operations ---
    // The first grid of a level: owner leaf n in cell n, waiting above.
    void generateBoard();
    // Near the last move first, then everywhere: marks and removes one match.
    bool findAndRemoveMatch();
    // Removes every marked leaf, scores, moves the bar, starts the fall wave.
    void removeMarked();
    // Swaps the selection with (x, y): 1 started, 0 not a neighbour (the tap
    // selects instead), -1 refused (same cell, burning, burnt leaf).
    int trySwap(int x, int y);
    // Turns the block with top-left cell (x, y); direction 0 counter-clockwise,
    // 1 clockwise as seen on screen. 0 started, -1 refused.
    int turnBlock(int x, int y, int direction);
    // Counts possible moves into moveCount (by templates) and refreshes the
    // hint leaves; moveExists also knows the moves the templates miss.
    int countMoves();
    // countMoves, then whether any move is left: what ends a game.
    bool movesLeft();
    // Arcade: paints waiting leaves so that a swap move exists.
    bool forceMove();
    // Bonus level: is there any group left to tap?
    bool hasGroup();
    // Bonus level: a tap on (x, y); true when a group was removed.
    bool removeGroup(int x, int y);
    // Bonus level: slides columns left over empty ones.
    void closeColumns();
    // The only way the bar target changes; ignored while the bar must stand.
    void setLevelTarget(float value);
    void hideHint();

    // --- draws from the board's generator ---
    int drawKind();
    // A kind other than a, b, c and d (pass LEAF_NONE_KIND for unused places).
    int drawKindExcept(int a, int b, int c, int d);
    // The column-limited generator's second pass over kinds[x][y]: redraws the
    // third leaf of most lines of three (public for tests).
    void breakLines(int kinds[FIELD_SIZE][FIELD_SIZE]);

    // --- the rest of the board ---
    FieldListener* listener;   // never null: a listener that does nothing by default
    LeafSize kindSize[8];      // the size of each kind's image, set by the board

    // --- the grid ---
    Leaf* grid[FIELD_CELLS];
    Leaf* owners[FIELD_CELLS];
    coreRandom rng;

    // --- level and game values ---
    LevelParams params;
    int mode = MODE_CLASSIC;    // gameMode
    int scheme = SCHEME_SWAP;   // gameScheme
    bool bonusLevel = false;
    int score = 0;
    int levelStartScore = 0;
    int bonusThreshold = 100;
    int markedCount = 0;
    int anchorX = 0, anchorY = 0;   // popup anchor, 0 when unset
    int cascadeCount = 0;
    int moveCount = 0;         // what the board shows: the templates' count
    bool moveExists = false;   // some move makes a line, counted or not
    float levelTarget = 1.0f;  // where the bar is heading
    float barValue = 1.0f;     // what the bar shows now (the controller keeps it)
    bool bonusExplosion = false;
    int colKindCount[FIELD_SIZE][FIELD_SIZE];  // per column and kind, first board only

    // --- controller values the rules read or set ---
    int state = 0;
    bool active = false;
    bool levelComplete = false, gameOver = false;
    GameOverReason overReason = GAME_OVER_UNSAID;  // set with gameOver
    bool burning = false;
    bool outsideMove = false;
    bool swapRunning = false, turnRunning = false;
    bool barStopped = false;
    bool alarm = false;
    bool fallWave = false;
    int waveRow = 7;            // the fall wave starts at the lowest removed row
    bool bonusFallRequested = false;
    int stepCounter = 0;
    uint32_t leafStep = 0;      // stepLeaves calls so far
    int selX = FIELD_NO_CELL, selY = FIELD_NO_CELL;
    bool nearSearch = true;
    int firstX = 0, firstY = 0;     // reference cells of the last move
    int secondX = 0, secondY = 0;
    int turnX = 0, turnY = 0, turnDirection = 0;
    int lastForced = -1;            // swap template forceMove used last

    // --- hint ---
    Leaf* hint[3] = {nullptr, nullptr, nullptr};
    bool hintShown = false;
    int idleSteps = 0;

    // --- strategy fire leaves ---
    Leaf* fireLeaf[FIELD_FIRE_SLOTS];
    Leaf* fireUnder[FIELD_FIRE_SLOTS];
    int fireCount = 0;
    bool fireDue = false, fireTimerRestart = true;

    // --- bonuses on the board ---
    int16_t onBoardTnt = 0, onBoardRotation = 0, onBoardFreeze = 0;
    uint8_t bonusDrawn[BONUS_KINDS];  // kinds 5..8 scattered in the bonus level

private:
    bool matchWindow(int pattern, int wx, int wy, int* common) const;
    void applyPattern(int pattern, int wx, int wy, int common);
    void walk(int x, int y, int dx, int dy, int common);
    bool searchWindows(int left, int top, int count, bool columns);
    bool nearSearchGroups();
    void refillColumn(int x, int y);
    void maybeMakeFire(Leaf* leaf, int x);
    void dropFireLeaf(Leaf* leaf);
    void moveLeaf(Leaf* leaf, int toX, int toY, int motion);
    bool forcePass();
    void markGroup(int x, int y, int kind, int fromDx, int fromDy, Leaf** order, int* n);
    void generateNoNeighbours(int kinds[FIELD_SIZE][FIELD_SIZE]);
    void generateColumnLimited(int kinds[FIELD_SIZE][FIELD_SIZE]);
    void scatterBonuses();
    void placeLeaf(Leaf* leaf, int x, int y, int kind);

    uint64_t firedMask_ = 0;   // leaves whose bonus fired during the current match
};
