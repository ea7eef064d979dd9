// The field's grid, its generators, removal with scoring and the column refill.
#include "game/field.h"

#include <cstring>

bool fieldCellAt(int sx, int sy, int* cx, int* cy) {
    const int farEdge = FIELD_EDGE + FIELD_SIZE * FIELD_CELL;
    if (sx < FIELD_EDGE || sx > farEdge || sy < FIELD_EDGE || sy > farEdge) return false;
    // The last few pixels of the field belong to the last cell, not a ninth one.
    if (sx > 215) sx -= 4;
    if (sy > 215) sy -= 4;
    *cx = (sx - FIELD_EDGE) / FIELD_CELL;
    *cy = (sy - FIELD_EDGE) / FIELD_CELL;
    return true;
}

void fieldBlockAt(int sx, int sy, int* cx, int* cy) {
    auto axis = [](int s) {
        int c = (s - 8) / FIELD_CELL;
        if (c < 1) c = 1;
        if (c > 7) c = 7;
        return c - 1;
    };
    *cx = axis(sx);
    *cy = axis(sy);
}

namespace {
FieldListener g_quiet;   // what a bare field reports to
}  // namespace

int FieldListener::chooseBonus() { return BONUS_NONE; }
void FieldListener::fireBonus(int, int, int, int) {}
void FieldListener::leafExploded(int, int, int) {}
void FieldListener::scorePopup(int, int, int) {}
void FieldListener::sound(fieldEvent) {}

GameField::GameField() : listener(&g_quiet) {
    for (int n = 0; n < FIELD_CELLS; ++n) {
        owners[n] = new Leaf(n);
        grid[n] = owners[n];
    }
    for (int i = 0; i < FIELD_FIRE_SLOTS; ++i) fireLeaf[i] = fireUnder[i] = nullptr;
    std::memset(colKindCount, 0, sizeof colKindCount);
    std::memset(bonusDrawn, 0, sizeof bonusDrawn);
}

GameField::~GameField() {
    for (int n = 0; n < FIELD_CELLS; ++n) delete owners[n];
}

Leaf* GameField::at(int x, int y) const {
    if (x < 0 || x >= FIELD_SIZE || y < 0 || y >= FIELD_SIZE) return nullptr;
    return grid[x * FIELD_SIZE + y];
}

void GameField::resetGrid() {
    for (int n = 0; n < FIELD_CELLS; ++n) {
        owners[n]->reset();
        grid[n] = owners[n];
    }
}

void GameField::setKinds(const int kinds[FIELD_SIZE][FIELD_SIZE]) {
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* leaf = owners[x * FIELD_SIZE + y];
            leaf->reset();
            int k = kinds[y][x];
            if (k < 0) {
                put(x, y, nullptr);
                continue;
            }
            placeLeaf(leaf, x, y, k);
            put(x, y, leaf);
        }
}

void GameField::resetForLevel() {
    std::memset(colKindCount, 0, sizeof colKindCount);
    std::memset(bonusDrawn, 0, sizeof bonusDrawn);
    for (int i = 0; i < FIELD_FIRE_SLOTS; ++i) fireLeaf[i] = fireUnder[i] = nullptr;
    fireCount = 0;
    bonusThreshold = 100;
    anchorX = anchorY = 0;
    markedCount = 0;
    cascadeCount = 0;
    bonusExplosion = false;
    nearSearch = true;
    lastForced = -1;
    onBoardTnt = onBoardRotation = onBoardFreeze = 0;
    hint[0] = hint[1] = hint[2] = nullptr;
    hintShown = false;
    idleSteps = 0;
    bonusFallRequested = false;
    fallWave = false;
    waveRow = 7;
}

void GameField::placeLeaf(Leaf* leaf, int x, int y, int kind) {
    LeafSize size = kind >= 0 && kind < 8 ? kindSize[kind] : LeafSize{};
    leaf->place(fieldRestX(x), fieldRestY(y), kind, size.width, size.height);
}

bool GameField::anyMoving() const {
    for (int n = 0; n < FIELD_CELLS; ++n)
        if (grid[n] && grid[n]->motion != MOTION_NONE) return true;
    return false;
}

void GameField::stepLeaves() {
    // A burnt leaf may remove itself in its step and so rearrange its column;
    // the remaining cells are stepped as they stand then.
    ++leafStep;
    for (int n = 0; n < FIELD_CELLS; ++n)
        if (grid[n]) stepLeaf(grid[n]);
}

// The events of one leaf's step, in the order the step ran into them.
void GameField::stepLeaf(Leaf* leaf) {
    int events = leaf->update(rng, leafStep);
    if (events & LEAF_SHOOK_HOT) listener->sound(FIELD_LEAF_SHAKING);
    if (events & LEAF_BURNT_THROUGH) {
        // The board removes it like a match, but the move that follows is not
        // the player's.
        removeMarked();
        state = GS_SETTLE;
        burning = false;
        outsideMove = true;
    }
    if ((events & LEAF_LANDED) && !levelComplete && !gameOver) listener->sound(FIELD_LEAF_LANDED);
    if ((events & LEAF_SLID_LEFT) && bonusLevel) listener->sound(FIELD_LEAF_SLIDING);
}

bool GameField::shookInLastStep(const Leaf& leaf) const { return leaf.jitterStep == leafStep; }

// ---------------------------------------------------------------- random kinds

int GameField::drawKind() {
    return params.kinds * rng.next() / 32768;
}

int GameField::drawKindExcept(int a, int b, int c, int d) {
    // With every kind excluded (fewer kinds in play than neighbours to
    // avoid) the loop below would never end; take any kind instead.
    bool open = false;
    for (int k = 0; k < params.kinds && !open; ++k) open = k != a && k != b && k != c && k != d;
    if (!open) return params.kinds > 0 ? drawKind() : 0;
    int k;
    do {
        k = drawKind();
    } while (k == a || k == b || k == c || k == d);
    return k;
}

// ---------------------------------------------------------------- first board

void GameField::generateNoNeighbours(int kinds[FIELD_SIZE][FIELD_SIZE]) {
    for (int y = 0; y < FIELD_SIZE; ++y)
        for (int x = 0; x < FIELD_SIZE; ++x) {
            int up = y > 0 ? kinds[x][y - 1] : LEAF_NONE_KIND;
            int left = x > 0 ? kinds[x - 1][y] : LEAF_NONE_KIND;
            kinds[x][y] = drawKindExcept(up, left, LEAF_NONE_KIND, LEAF_NONE_KIND);
        }
}

void GameField::generateColumnLimited(int kinds[FIELD_SIZE][FIELD_SIZE]) {
    // The counts describe this board only (a stale table could exclude every
    // kind).
    std::memset(colKindCount, 0, sizeof colKindCount);
    // No kind more than twice in a column...
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = FIELD_SIZE - 1; y >= 0; --y) {
            int* count = colKindCount[x];
            int k = drawKind();
            ++count[k];
            if (count[k] > 2) {
                --count[k];
                int full[4] = {LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND};
                int n = 0;
                for (int j = 0; j < FIELD_SIZE && n < 4; ++j)
                    if (count[j] >= 2) full[n++] = j;
                k = drawKindExcept(full[0], full[1], full[2], full[3]);
                ++count[k];
            }
            kinds[x][y] = k;
        }
    // ...then break up most lines of three.
    breakLines(kinds);
}

// A line may survive a redraw that recreates another; the first search after
// the drop-in removes it.
void GameField::breakLines(int kinds[FIELD_SIZE][FIELD_SIZE]) {
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            int c = kinds[x][y];
            if (y > 0 && y < FIELD_SIZE - 1 && kinds[x][y - 1] == c && kinds[x][y + 1] == c) {
                kinds[x][y + 1] = drawKindExcept(c, LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND);
                // The last column draws that leaf a second time on the test made
                // before the first draw, which still holds: one more draw from
                // the generator, which every later draw of the level follows.
                if (x == FIELD_SIZE - 1)
                    kinds[x][y + 1] = drawKindExcept(c, LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND);
            }
            if (x > 0 && x < FIELD_SIZE - 1 && kinds[x - 1][y] == c && kinds[x + 1][y] == c)
                kinds[x + 1][y] = drawKindExcept(c, LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND);
        }
}

void GameField::scatterBonuses() {
    static const int kFallback[4] = {BONUS_TNT, BONUS_TNT_COLUMN, BONUS_TNT_ROW, BONUS_CHAIN};
    for (int i = 0; i < 5; ++i) {
        int y = ((rng.next() * 750) >> 15) / 100;
        int x = ((rng.next() * 750) >> 15) / 100;
        Leaf* leaf = at(x, y);
        if (!leaf || leaf->bonus != BONUS_NONE) continue;
        int b = ((rng.next() * 350) >> 15) / 100 + 5;
        if (bonusDrawn[b] == 0) {
            leaf->bonus = b;
        }
        ++bonusDrawn[b];
        if (leaf->bonus != BONUS_NONE) continue;
        for (int f : kFallback)
            if (bonusDrawn[f] == 0) {
                leaf->bonus = f;
                ++bonusDrawn[f];
                break;
            }
    }
}

void GameField::generateBoard() {
    int kinds[FIELD_SIZE][FIELD_SIZE];   // [x][y]
    if (!bonusLevel && params.kinds < 6 && scheme == SCHEME_SWAP)
        generateNoNeighbours(kinds);
    else
        generateColumnLimited(kinds);
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* leaf = owners[x * FIELD_SIZE + y];
            leaf->reset();
            int k = kinds[x][y];
            placeLeaf(leaf, x, y, k);
            leaf->burnDepth = 0;
            leaf->y = LEAF_WAIT_Y;   // waits for the drop-in
            put(x, y, leaf);
        }
    if (bonusLevel) scatterBonuses();
}

// ---------------------------------------------------------------- bar and hint

void GameField::setLevelTarget(float value) {
    if (gameOver || barStopped || bonusLevel || burning) return;
    levelTarget = value;
    // Set on one step and cleared on the next while the bar stays in the alarm
    // zone, which makes the bar blink.
    alarm = mode == MODE_ARCADE && !alarm && barValue >= 0.8f && barValue <= 0.965f;
}

void GameField::hideHint() {
    hintShown = false;
    idleSteps = 0;
    for (Leaf* h : hint)
        if (h && h->heat == 0) h->state = LEAF_IDLE;
}

// ---------------------------------------------------------------- fire leaves

void GameField::dropFireLeaf(Leaf* leaf) {
    for (int i = 0; i < FIELD_FIRE_SLOTS; ++i)
        if (fireLeaf[i] == leaf) {
            fireLeaf[i] = nullptr;
            fireUnder[i] = nullptr;
            if (fireCount > 0) --fireCount;
        }
}

void GameField::maybeMakeFire(Leaf* leaf, int x) {
    if (mode != MODE_STRATEGY || bonusLevel || !fireDue) return;
    if (fireCount > 0) {
        if (fireCount >= params.fireSlots) return;
        for (int i = 0; i < FIELD_FIRE_SLOTS; ++i)
            for (int y = 0; fireLeaf[i] && y < FIELD_SIZE; ++y)
                if (at(x, y) == fireLeaf[i]) return;   // one fire leaf per column
    }
    int slots = params.fireSlots < FIELD_FIRE_SLOTS ? params.fireSlots : FIELD_FIRE_SLOTS;
    for (int i = 0; i < slots; ++i)
        if (!fireLeaf[i]) {
            leaf->makeFire();
            fireLeaf[i] = leaf;
            fireUnder[i] = nullptr;
            ++fireCount;
            fireDue = false;
            fireTimerRestart = true;
            return;
        }
}

// ---------------------------------------------------------------- refill

void GameField::refillColumn(int x, int y) {
    Leaf* removed = at(x, y);
    // Everything above drops one cell in the grid at once; the leaves follow
    // on screen when the fall wave reaches their row.
    int n = y;
    for (; n >= 1; --n) {
        Leaf* above = at(x, n - 1);
        put(x, n, above);
        if (!above) break;   // bonus level: nothing above an empty cell
        above->targetY = fieldRestY(n);
    }
    if (n == 0) put(x, 0, nullptr);
    if (removed) removed->reset();
    if (bonusLevel || !removed) return;

    // The removed leaf comes back as the new top leaf of its column.
    int exclude[4] = {LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND};
    int m = 0;
    if (Leaf* l = at(x - 1, 0)) exclude[m++] = l->kind;
    if (Leaf* l = at(x + 1, 0)) exclude[m++] = l->kind;
    if (Leaf* l = at(x, 1)) exclude[m++] = l->kind;
    if (params.kinds >= 5)
        if (Leaf* l = at(x, 2)) exclude[m++] = l->kind;
    int k = drawKindExcept(exclude[0], exclude[1], exclude[2], exclude[3]);
    placeLeaf(removed, x, 0, k);
    removed->y = LEAF_WAIT_Y;
    put(x, 0, removed);

    maybeMakeFire(removed, x);

    if (score - levelStartScore >= bonusThreshold) {
        bonusThreshold += 100;
        if (!removed->onFire) {
            int b = listener->chooseBonus();
            // A rotation needs all eight neighbours.
            if (b == BONUS_ROTATE && (x == 0 || x == FIELD_SIZE - 1)) b = BONUS_NONE;
            if (b >= 0 && b < BONUS_KINDS) {
                if (b >= BONUS_TNT_ROW) ++onBoardTnt;
                else if (b == BONUS_ROTATE) ++onBoardRotation;
                else if (b == BONUS_FREEZE) ++onBoardFreeze;
                removed->bonus = b;
            }
        }
    }
}

// ---------------------------------------------------------------- removal

void GameField::removeMarked() {
    int scoreBefore = score;
    bool scoreBonus = false;
    int lowestRow = 0;
    for (int x = FIELD_SIZE - 1; x >= 0; --x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* leaf = at(x, y);
            if (!leaf || !leaf->marked) continue;
            if (!(burning && !hintShown)) hideHint();
            if (leaf->bonus == BONUS_X2 || leaf->bonus == BONUS_X3) {
                listener->fireBonus(x, y, leaf->bonus, markedCount);
                scoreBonus = true;
            }
            if (leaf->bonus == BONUS_FREEZE) listener->fireBonus(x, y, BONUS_FREEZE, 0);
            if (leaf->onFire) dropFireLeaf(leaf);
            listener->leafExploded(x, y, leaf->kind);
            refillColumn(x, y);
            setLevelTarget(levelTarget - params.factor * 0.01f);
            if (y > lowestRow) lowestRow = y;
        }

    if (!scoreBonus) {
        if (bonusLevel) {
            if (state != GS_FINAL_CLEAR) score += markedCount * 20;
        } else if (markedCount >= 1 && markedCount <= 63) {
            score += markedCount * 10;
        }
    }

    int gain = score - scoreBefore;
    if (bonusLevel) {
        listener->scorePopup(anchorX, anchorY, gain);
    } else if (bonusExplosion) {
        listener->scorePopup(anchorX + 12, anchorY, gain);
        bonusExplosion = false;
    } else {
        listener->scorePopup(anchorX + markedCount * 12 - 20, anchorY, gain);
    }
    anchorX = anchorY = 0;

    if (bonusLevel) {
        bonusFallRequested = true;
        return;
    }
    countMoves();
    if (mode == MODE_ARCADE && scheme == SCHEME_SWAP && moveCount < 1) {
        forceMove();
        countMoves();
    }
    fallWave = true;
    waveRow = lowestRow;
}
