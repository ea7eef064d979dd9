// The autoplayer: reads the top screen each step and answers with replay input.
#include "app/autoplay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/startup.h"
#include "game/game_wnd.h"
#include "host/host.h"
#include "screens/dialogs.h"
#include "screens/levels.h"
#include "screens/menu.h"
#include "screens/players.h"
#include "screens/start.h"
#include "screens/zoom.h"
#include "ui/root.h"
#include "ui/sprite.h"
#include "ui/switch.h"

namespace {

// A grid position: x is the column and y the row, both in 0..FIELD_SIZE-1 for cells on the field.
struct Cell {
    int x, y;
};

// ---------------------------------------------------------------- board reading

int kindAt(const GameField& f, int x, int y) {
    // An empty cell and a leaf with a negative kind both read as -1, so callers can compare kinds
    // without a null check.
    Leaf* l = f.at(x, y);
    return l && l->kind >= 0 ? l->kind : -1;
}

// A cell can take part in a swap or turn only when it holds a real leaf that is not burnt.
bool movable(const GameField& f, int x, int y) {
    Leaf* l = f.at(x, y);
    return l && l->kind >= 0 && l->state != LEAF_BURNT;
}

// Matches by pointer identity, not by kind, scanning column by column; the first hit wins and *c
// is left untouched on failure.
bool findLeaf(const GameField& f, const Leaf* leaf, Cell* c) {
    if (!leaf) return false;
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y)
            if (f.at(x, y) == leaf) {
                *c = {x, y};
                return true;
            }
    return false;
}

// The hint's three leaves in their cells; false while any is off the grid.
bool hintCells(const GameField& f, Cell c[3]) {
    for (int i = 0; i < 3; ++i)
        if (!findLeaf(f, f.hint[i], &c[i])) return false;
    return true;
}

// Three cells in a row or a column, next to each other.
bool inLine(Cell a, Cell b, Cell c) {
    // The sort works on a copy, so callers keep their order. Example: (4,5),(2,5),(3,5) sorts to x
    // 2,3,4 and passes; a repeated cell can never pass, since the three values must differ by
    // exactly one.
    Cell v[3] = {a, b, c};
    if (a.y == b.y && b.y == c.y) {
        std::sort(v, v + 3, [](Cell p, Cell q) { return p.x < q.x; });
        return v[1].x == v[0].x + 1 && v[2].x == v[1].x + 1;
    }
    if (a.x == b.x && b.x == c.x) {
        std::sort(v, v + 3, [](Cell p, Cell q) { return p.y < q.y; });
        return v[1].y == v[0].y + 1 && v[2].y == v[1].y + 1;
    }
    return false;
}

// Bounds check for both coordinates against the square field.
bool inside(int x, int y) { return x >= 0 && x < FIELD_SIZE && y >= 0 && y < FIELD_SIZE; }

// A run of three of one kind through (x, y) in a kinds table.
bool runThrough(const int k[FIELD_SIZE][FIELD_SIZE], int x, int y) {
    // Counts the run through (x, y) in each axis, the cell itself included. Example: equal kinds
    // at x 1,2,3 of row y give h = 3 from x = 2. Empty cells (-1) never start a run.
    int kind = k[x][y];
    if (kind < 0) return false;
    int h = 1, v = 1;
    for (int i = x - 1; i >= 0 && k[i][y] == kind; --i) ++h;
    for (int i = x + 1; i < FIELD_SIZE && k[i][y] == kind; ++i) ++h;
    for (int j = y - 1; j >= 0 && k[x][j] == kind; --j) ++v;
    for (int j = y + 1; j < FIELD_SIZE && k[x][j] == kind; ++j) ++v;
    return h >= 3 || v >= 3;
}

// Copies the kinds into a table the searches can change freely without touching the field.
void readKinds(const GameField& f, int k[FIELD_SIZE][FIELD_SIZE]) {
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) k[x][y] = kindAt(f, x, y);
}

// Where one quarter turn of the block at (bx, by) takes the cell c, as the
// rules move the leaves: direction 0 down the left side and right along the
// bottom, direction 1 the other way.
Cell turned(Cell c, int bx, int by, int direction) {
    // Cells outside the 2x2 block keep their place, so all three hint cells can be passed through
    // whatever block is tried.
    if (c.x < bx || c.x > bx + 1 || c.y < by || c.y > by + 1) return c;
    int dx = c.x - bx, dy = c.y - by;
    // Counter-clockwise: top-left goes to bottom-left, bottom-left to bottom-right, bottom-right
    // to top-right and top-right to top-left; kCw is the exact inverse.
    static const int kCcw[2][2][2] = {{{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}};  // [dx][dy] -> (dx', dy')
    static const int kCw[2][2][2] = {{{1, 0}, {0, 0}}, {{1, 1}, {0, 1}}};
    const int* to = direction == 0 ? kCcw[dx][dy] : kCw[dx][dy];
    return {bx + to[0], by + to[1]};
}

bool blockMovable(const GameField& f, int bx, int by) {
    // A block turns only when all four of its cells are movable.
    return movable(f, bx, by) && movable(f, bx + 1, by) && movable(f, bx, by + 1) && movable(f, bx + 1, by + 1);
}

// ---------------------------------------------------------------- the bot

struct Bot {
    // mode indexes kModes on the start page; scheme is compared with the page's own scheme until
    // they agree.
    int mode = 0, scheme = 0;
    AutoplayStats stats;
    long nextAction = 0;     // no input before this step
    long lastProgress = 0;   // step of the last score, level or page change
    // Compared only by address, to notice that a different page is on top.
    const ieWnd* lastTop = nullptr;
    int lastLevel = -1;
    long lastScore = -1;
    bool lastOver = false;
    int typed = 0;           // name entry: 0 nothing typed, 1 typed, Enter pending
    bool onBoard = false;    // a game of ours is running
    // Giving up: after this many moves since the game began or was
    // continued (0 never); then every other continue dialog continues the
    // game, the others start anew.
    int giveUpMoves = 0;
    long movesMark = 0;      // moves made when the game began or was continued
    bool givingUp = false;
    // Starts true, so the first continue dialog after giving up continues the game.
    bool continueNext = true;
};

// One bot per process; autoplayStart replaces it whole, stats included.
Bot bot;

void tapCentre(const ieWnd* w, int button = 1) {
    // A negative size is taken by its magnitude. Example: x = 100 and xs = -40 tap x = 120.
    int xs = std::abs(w->xs), ys = std::abs(w->ys);
    hostReplayTap(w->x + xs / 2, w->y + ys / 2, button);
}

// Missing, ignored or hidden children are not tapped and return false, which lets a caller try
// another button instead.
bool tapChild(ieScreen* s, const char* name, long step) {
    ieWnd* c = s->FindChild(name);
    if (!c || c->state == WND_IGNORE || c->hidden) return false;
    tapCentre(c);
    ++bot.stats.pageTaps;
    // Pages get 12 steps to react before the bot acts again.
    bot.nextAction = step + 12;
    return true;
}

void pressKey(int key, long step) {
    hostReplayKey(key);
    ++bot.stats.pageTaps;
    bot.nextAction = step + 12;
}

// One axis of a cell's tap point, the same formula for x and y.
int cellPoint(int c) { return 20 + FIELD_CELL * c + FIELD_CELL / 2; }
// A point whose turn cursor covers the block with top-left cell b.
int blockPoint(int b) { return 8 + FIELD_CELL * (b + 1) + FIELD_CELL / 2; }

// The board waits for the player: nothing falls, turns, burns or resolves.
bool boardReady(GameWnd& b) {
    // A tap is sent only when nothing on the board is moving or resolving; otherwise playBoard
    // returns without setting nextAction and tries again on the next step.
    return b.field.active && b.field.state == GS_WAIT && !b.field.levelComplete && !b.field.gameOver && !b.dropWave &&
           !b.field.fallWave && !b.field.swapRunning && !b.field.turnRunning && !b.field.burning &&
           !b.field.bonusFallRequested && !b.field.anyMoving();
}

void playBoard(GameWnd& b, long step) {
    if (!boardReady(b)) return;
    if (b.field.bonusLevel) {
        int x, y;
        // Bonus levels are played by tapping a group; the taps are counted in groups, not as
        // moves.
        if (!autoplayGroup(b.field, &x, &y)) return;
        hostReplayTap(cellPoint(x), cellPoint(y), 1);
        ++bot.stats.groups;
        bot.nextAction = step + 2;
        return;
    }
    if (b.field.scheme == SCHEME_TURN) {
        int x, y, d;
        if (autoplayHintTurn(b.field, &x, &y, &d))
            ++bot.stats.hintMoves;
        else if (autoplaySearchTurn(b.field, &x, &y, &d))
            ++bot.stats.ownMoves;
        else
            return;
        // Button 1 turns direction 0 and button 2 direction 1; the 2-step pause is much shorter
        // than the pause used on pages.
        hostReplayTap(blockPoint(x), blockPoint(y), d == 0 ? 1 : 2);
        bot.nextAction = step + 2;
        return;
    }
    int ax, ay, cx, cy;
    bool hinted = autoplayHintSwap(b.field, &ax, &ay, &cx, &cy);
    // The hint is tried first; the bot's own search is used only when the hint gives nothing.
    if (!hinted && !autoplaySearchSwap(b.field, &ax, &ay, &cx, &cy)) return;
    // Two taps: select one leaf, then tap its neighbour. A selection next to
    // the leaf tapped first would swap with it, so the tap goes to the leaf of
    // the pair that is not next to the selection (cells of one colour on a
    // chessboard are never both next to the same cell).
    Cell tap;
    bool swaps = false;
    // When a leaf of the pair is already selected, tapping the other completes the swap. In every
    // other case this tap only selects, and on a later action the selection then matches one of
    // the pair.
    if (b.field.selX == ax && b.field.selY == ay) {
        tap = {cx, cy};
        swaps = true;
    } else if (b.field.selX == cx && b.field.selY == cy) {
        tap = {ax, ay};
        swaps = true;
    } else {
        bool nextToA = std::abs(b.field.selX - ax) + std::abs(b.field.selY - ay) == 1;
        tap = nextToA ? Cell{cx, cy} : Cell{ax, ay};
    }
    // Moves are counted only on the tap that completes a swap, never on the tap that only selects.
    if (swaps) {
        if (hinted)
            ++bot.stats.hintMoves;
        else
            ++bot.stats.ownMoves;
    }
    hostReplayTap(cellPoint(tap.x), cellPoint(tap.y), 1);
    bot.nextAction = step + 2;
}

void startPage(StartPage& s, long step) {
    ieSwitchSelect* type = dynamic_cast<ieSwitchSelect*>(s.FindChild("type"));
    // While the scheme switch disagrees with the wanted scheme, it is stepped once per action,
    // through its right arrow or a point 4 pixels in from its right edge; no mode is tapped until
    // the switch agrees.
    if (type && s.scheme != bot.scheme) {
        if (type->right)
            tapCentre(type->right);
        else
            hostReplayTap(type->x + std::abs(type->xs) - 4, type->y + std::abs(type->ys) / 2, 1);
        ++bot.stats.pageTaps;
        bot.nextAction = step + 12;
        return;
    }
    static const char* const kModes[3] = {"mode1", "mode2", "mode3"};
    if (tapChild(&s, kModes[bot.mode], step)) {
        ++bot.stats.games;
        // The give-up count runs from the moves made so far.
        bot.movesMark = bot.stats.hintMoves + bot.stats.ownMoves;
        bot.onBoard = true;
    }
}

// Progress: the score, the level, the top page or the end of a game changed.
void watchProgress(ieWnd* top, long step) {
    GameWnd* b = gameBoard;
    // Progress is a new top page, or any change in the board's score, level or game-over flag.
    bool changed = top != bot.lastTop;
    if (b) {
        changed = changed || b->field.score != bot.lastScore || b->level != bot.lastLevel ||
                  b->field.gameOver != bot.lastOver;
        // Bests are read from the board even when another page is on top.
        if (b->field.score > bot.stats.bestScore) bot.stats.bestScore = b->field.score;
        if (b->level > bot.stats.bestLevel) bot.stats.bestLevel = b->level;
        bot.lastScore = b->field.score;
        bot.lastLevel = b->level;
        bot.lastOver = b->field.gameOver;
    }
    // Pages are counted once each time they arrive on top, and name entry starts over on every new
    // page.
    if (changed && top != bot.lastTop) {
        if (dynamic_cast<LevelCompletePage*>(top)) ++bot.stats.levelsWon;
        if (dynamic_cast<GameOverPage*>(top)) ++bot.stats.gamesOver;
        if (dynamic_cast<BonusIntroPage*>(top)) ++bot.stats.bonusLevels;
        bot.typed = 0;
    }
    bot.lastTop = top;
    if (changed) bot.lastProgress = step;
    long wait = step - bot.lastProgress;
    // Example: progress seen at step 500, now step 800: wait is 300.
    if (wait > bot.stats.longestWait) bot.stats.longestWait = wait;
}

// The host's step hook: returning false stops the run, which happens only after the stall check
// fails.
bool botStep(long step) {
    AutoplayStats& st = bot.stats;
    st.steps = step;
    // Memory is sampled at step AUTOPLAY_RSS_STEP, every 1000 steps and at the last step of the
    // options' step count.
    if (step == AUTOPLAY_RSS_STEP) st.rssFirst = hostResidentBytes();
    if (step % 1000 == 0 || step == hostGetOptions().steps) st.rssLast = hostResidentBytes();
    ieRootWnd* root = appRootWnd();
    if (!root) return true;
    ieWnd* top = root->SelectedChild();
    watchProgress(top, step);
    // The stall check comes before the fade and nextAction checks, so a fade or a long wait counts
    // towards getting stuck.
    if (step - bot.lastProgress >= AUTOPLAY_STALL_STEPS) {
        st.stuck = true;
        std::fprintf(stderr, "autoplay: no progress for %ld steps on %s\n", step - bot.lastProgress,
                     top ? wndClassName(top) : "none");
        return false;
    }
    if (!top || root->fadeMode != ROOT_FADE_NONE || step < bot.nextAction) return true;

    long moves = st.hintMoves + st.ownMoves;
    if (GameWnd* b = dynamic_cast<GameWnd*>(top)) {
        // Giving up is checked only on a waiting, non-bonus board; Escape is then pressed, and the
        // game menu and abort dialog read givingUp to abort the game.
        if (bot.giveUpMoves > 0 && b->field.active && b->field.state == GS_WAIT && !b->field.bonusLevel &&
            moves - bot.movesMark >= bot.giveUpMoves) {
            bot.givingUp = true;
            pressKey(VK_ESCAPE, step);
            return true;
        }
        if (b->field.active) playBoard(*b, step);
        return true;
    }
    if (auto* s = dynamic_cast<StartPage*>(top)) {
        startPage(*s, step);
    } else if (auto* m = dynamic_cast<MainMenu*>(top)) {
        tapChild(m, "start", step);
    } else if (auto* c = dynamic_cast<ContinueDialog*>(top)) {
        // With giving up off, every continue dialog is answered yes; otherwise the answers
        // alternate. "no" is tapped when yes is not wanted or cannot be tapped.
        bool go = bot.giveUpMoves == 0 || bot.continueNext;
        bot.continueNext = !bot.continueNext;
        if (!go || !tapChild(c, "yes", step)) tapChild(c, "no", step);
        // A new move count starts after either answer.
        bot.movesMark = st.hintMoves + st.ownMoves;
    } else if (auto* a = bot.giveUpMoves > 0 ? dynamic_cast<AbortDialog*>(top) : nullptr) {
        // Without giving up, the abort dialog falls through to the final branch and is left with
        // Escape.
        tapChild(a, bot.givingUp ? "yes" : "no", step);
        bot.givingUp = false;
    } else if (auto* u = dynamic_cast<LevelUpPage*>(top)) {
        tapChild(u, "next", step);
    } else if (auto* o = dynamic_cast<GameOverPage*>(top)) {
        // "ok" counts only once the picture has zoomed in.
        if (!zoomAnim.running) tapChild(o, "ok", step);
    } else if (auto* g = dynamic_cast<GameMenu*>(top)) {
        tapChild(g, bot.givingUp ? "abort" : "resume", step);
    } else if (dynamic_cast<NameEntryPage*>(top)) {
        // "Bot" is typed in one step, and Enter follows 4 steps later on a later action; typed
        // goes back to 0 whenever the top page changes.
        if (bot.typed == 0) {
            for (const char* p = "Bot"; *p; ++p) hostReplayChar(*p);
            bot.typed = 1;
            bot.nextAction = step + 4;
        } else {
            pressKey(VK_RETURN, step);
        }
    } else if (dynamic_cast<LoadingPage*>(top) || dynamic_cast<BonusIntroPage*>(top)) {
        // Loading and bonus-intro pages are passed with Enter.
        pressKey(VK_RETURN, step);
    } else if (dynamic_cast<LevelCompletePage*>(top) || dynamic_cast<EndScreen*>(top)) {
        // These move on by themselves.
    } else {
        // Anything else (help, scores, options, a dialog) is left the way a
        // player leaves it.
        pressKey(VK_ESCAPE, step);
    }
    // Every path that reaches this point keeps the run going.
    return true;
}

}  // namespace

// ---------------------------------------------------------------- public

bool autoplayHintSwap(const GameField& f, int* ax, int* ay, int* bx, int* by) {
    Cell h[3];
    // Needs all three hint leaves on the grid.
    if (!hintCells(f, h)) return false;
    // Tried in order: left, right, up, down, for each hint leaf in turn; the first one that lines
    // the three up wins.
    static const int kDirs[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int i = 0; i < 3; ++i)
        for (const auto& d : kDirs) {
            Cell to{h[i].x + d[0], h[i].y + d[1]};
            if (!inside(to.x, to.y) || !movable(f, h[i].x, h[i].y) || !movable(f, to.x, to.y)) continue;
            bool other = false;
            for (int j = 0; j < 3; ++j) other = other || (j != i && h[j].x == to.x && h[j].y == to.y);
            // Moving a hint leaf onto another hint leaf does not count as a swap.
            if (other) continue;
            Cell moved[3] = {h[0], h[1], h[2]};
            moved[i] = to;
            // Example: hint at (2,3), (3,3), (5,3). Moving (5,3) left to (4,3) gives x 2,3,4 in
            // row 3, so the swap is (5,3) with (4,3).
            if (!inLine(moved[0], moved[1], moved[2])) continue;
            *ax = h[i].x, *ay = h[i].y, *bx = to.x, *by = to.y;
            return true;
        }
    return false;
}

bool autoplaySearchSwap(const GameField& f, int* ax, int* ay, int* bx, int* by) {
    int k[FIELD_SIZE][FIELD_SIZE];
    readKinds(f, k);
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y)
            for (int d = 0; d < 2; ++d) {
                // Only the right and lower neighbours are tried, since each pair of neighbours is
                // then met once, from its left or upper cell.
                int x2 = x + (d == 0), y2 = y + (d == 1);
                if (!inside(x2, y2) || !movable(f, x, y) || !movable(f, x2, y2)) continue;
                // The swap is tried on the table and undone straight after, so every pair is
                // tested against the unchanged board.
                std::swap(k[x][y], k[x2][y2]);
                // A new run can only pass through one of the two swapped cells.
                bool match = runThrough(k, x, y) || runThrough(k, x2, y2);
                std::swap(k[x][y], k[x2][y2]);
                if (!match) continue;
                *ax = x, *ay = y, *bx = x2, *by = y2;
                return true;
            }
    return false;
}

bool autoplayHintTurn(const GameField& f, int* x, int* y, int* direction) {
    Cell h[3];
    if (!hintCells(f, h)) return false;
    // best holds the fewest quarter turns found so far (4 means none). Because the loop stops
    // before best, a later block or direction must line up the leaves in strictly fewer turns to
    // replace the answer, so ties keep the first in scan order.
    int best = 4;
    for (int bx = 0; bx < FIELD_SIZE - 1; ++bx)
        for (int by = 0; by < FIELD_SIZE - 1; ++by) {
            if (!blockMovable(f, bx, by)) continue;
            for (int d = 0; d < 2; ++d) {
                // Each direction starts again from the hint's own cells.
                Cell c[3] = {h[0], h[1], h[2]};
                for (int turns = 1; turns < best; ++turns) {
                    for (Cell& p : c) p = turned(p, bx, by, d);
                    if (inLine(c[0], c[1], c[2])) {
                        best = turns;
                        *x = bx, *y = by, *direction = d;
                        break;
                    }
                }
            }
        }
    return best < 4;
}

bool autoplaySearchTurn(const GameField& f, int* x, int* y, int* direction) {
    int k[FIELD_SIZE][FIELD_SIZE];
    readKinds(f, k);
    for (int bx = 0; bx < FIELD_SIZE - 1; ++bx)
        for (int by = 0; by < FIELD_SIZE - 1; ++by) {
            if (!blockMovable(f, bx, by)) continue;
            int t[FIELD_SIZE][FIELD_SIZE];
            // Each block turns its own copy of the table, so a block that fails leaves nothing
            // behind for the next one.
            std::memcpy(t, k, sizeof t);
            for (int turns = 1; turns < 4; ++turns) {
                // Direction 0: top-left goes down, bottom-left right, and so on.
                int tl = t[bx][by], bl = t[bx][by + 1], br = t[bx + 1][by + 1], tr = t[bx + 1][by];
                // One quarter turn of the copy in direction 0, matching turned(); repeated up to
                // three times.
                t[bx][by + 1] = tl, t[bx + 1][by + 1] = bl, t[bx + 1][by] = br, t[bx][by] = tr;
                bool match = false;
                for (int i = 0; i < 2 && !match; ++i)
                    for (int j = 0; j < 2 && !match; ++j) match = runThrough(t, bx + i, by + j);
                // Only the block and direction 0 are reported, however many turns were needed. The
                // bot makes one turn per action and searches again afterwards.
                if (match) {
                    *x = bx, *y = by, *direction = 0;
                    return true;
                }
            }
        }
    return false;
}

bool autoplayGroup(const GameField& f, int* x, int* y) {
    for (int cx = 0; cx < FIELD_SIZE; ++cx)
        for (int cy = 0; cy < FIELD_SIZE; ++cy) {
            int k = kindAt(f, cx, cy);
            if (k < 0) continue;
            // A group needs at least two equal neighbours; checking only right and below still
            // finds every group, from its upper-left member.
            if ((inside(cx + 1, cy) && kindAt(f, cx + 1, cy) == k) || (inside(cx, cy + 1) && kindAt(f, cx, cy + 1) == k)) {
                *x = cx, *y = cy;
                return true;
            }
        }
    return false;
}

void autoplayStart(int mode, int scheme) {
    // Resets everything, the give-up setting included, so autoplayGiveUpAfter must come after this
    // call.
    bot = Bot();
    bot.mode = mode;
    bot.scheme = scheme;
    hostSetStepHook(botStep);
}

// Negative counts are treated as 0 (never give up).
void autoplayGiveUpAfter(int moves) { bot.giveUpMoves = moves > 0 ? moves : 0; }

void autoplayStop() { hostSetStepHook(nullptr); }

const AutoplayStats& autoplayStats() { return bot.stats; }

void autoplayReport(FILE* out) {
    const AutoplayStats& s = bot.stats;
    // rss10k is rssFirst, the sample taken at step AUTOPLAY_RSS_STEP; stuck is printed as 0 or 1.
    std::fprintf(out,
                 "autoplay mode %d scheme %d steps %ld games %ld levels %ld bonus %ld over %ld hint %ld own %ld "
                 "groups %ld pages %ld score %ld level %d wait %ld rss10k %zu rss %zu stuck %d\n",
                 bot.mode, bot.scheme, s.steps, s.games, s.levelsWon, s.bonusLevels, s.gamesOver, s.hintMoves,
                 s.ownMoves, s.groups, s.pageTaps, s.bestScore, s.bestLevel, s.longestWait, s.rssFirst, s.rssLast,
                 s.stuck ? 1 : 0);
}

bool autoplayParse(const char* text, int* mode, int* scheme) {
    if (!text) return false;
    int m = -1, s = -1;
    char tail = 0;
    // A count of exactly 2 means nothing may follow the second number: "1,0" passes, while "1,0x",
    // "1,0 " and "1" fail. On failure *mode and *scheme are left unchanged.
    if (std::sscanf(text, "%d,%d%c", &m, &s, &tail) != 2 || m < 0 || m > 2 || s < 0 || s > 1) return false;
    *mode = m;
    *scheme = s;
    return true;
}
