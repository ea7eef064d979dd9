// The player's moves (swap, block turn), counting the moves left with the hint
// they give, and the arcade rescue that makes sure a move exists.
#include "game/field.h"
#include "game/field_tables.h"

void GameField::moveLeaf(Leaf* leaf, int toX, int toY, int motion) {
    leaf->targetX = fieldRestX(toX);
    leaf->targetY = fieldRestY(toY);
    leaf->setMotion(motion);
    put(toX, toY, leaf);
}

// ---------------------------------------------------------------- swap

int GameField::trySwap(int x, int y) {
    int sx = selX, sy = selY;
    if (burning || (x == sx && y == sy)) return -1;
    bool nextTo = (x == sx && (y - sy == 1 || sy - y == 1)) || (y == sy && (x - sx == 1 || sx - x == 1));
    if (!nextTo) return 0;
    Leaf* a = at(sx, sy);
    Leaf* b = at(x, y);
    if (!a || !b) return 0;
    if (a->state == LEAF_BURNT || b->state == LEAF_BURNT) return -1;
    firstX = sx;
    firstY = sy;
    secondX = x;
    secondY = y;
    swapRunning = true;
    playSound("rotate", false);
    if (y == sy) {
        bool aLeft = sx < x;
        moveLeaf(a, x, y, aLeft ? MOTION_RIGHT : MOTION_LEFT);
        moveLeaf(b, sx, sy, aLeft ? MOTION_LEFT : MOTION_RIGHT);
    } else {
        bool aUpper = sy < y;
        moveLeaf(a, x, y, aUpper ? MOTION_DOWN : MOTION_UP);
        moveLeaf(b, sx, sy, aUpper ? MOTION_UP : MOTION_DOWN);
    }
    return 1;
}

// ---------------------------------------------------------------- block turn

int GameField::turnBlock(int x, int y, int direction) {
    Leaf* tl = at(x, y);
    Leaf* bl = at(x, y + 1);
    Leaf* br = at(x + 1, y + 1);
    Leaf* tr = at(x + 1, y);
    if (!tl || !bl || !br || !tr) return -1;
    if (tl->state == LEAF_BURNT || bl->state == LEAF_BURNT || br->state == LEAF_BURNT || tr->state == LEAF_BURNT)
        return -1;
    turnX = x;
    turnY = y;
    turnDirection = direction;
    playSound("rotate", false);
    if (direction == 0) {
        // Counter-clockwise on screen: down the left side, right along the bottom.
        moveLeaf(tl, x, y + 1, MOTION_DOWN);
        moveLeaf(bl, x + 1, y + 1, MOTION_RIGHT);
        moveLeaf(br, x + 1, y, MOTION_UP);
        moveLeaf(tr, x, y, MOTION_LEFT);
        firstX = x;
        firstY = y + 1;
        secondX = x + 1;
        secondY = y + 1;
    } else {
        moveLeaf(tl, x + 1, y, MOTION_RIGHT);
        moveLeaf(tr, x + 1, y + 1, MOTION_DOWN);
        moveLeaf(br, x, y + 1, MOTION_LEFT);
        moveLeaf(bl, x, y, MOTION_UP);
        firstX = x + 1;
        firstY = y;
        secondX = x;
        secondY = y;
    }
    return 0;
}

// ---------------------------------------------------------------- counting moves

// Counts the valid groups of one template in the window at (wx, wy); the
// leaves of valid groups are flagged, and the template's first valid group
// becomes the hint.
static int countTemplate(GameField& f, const MoveTemplate& t, int wx, int wy, bool wildOnlyCounts) {
    int cells = 0;
    bool hinted = false;
    for (int g = 0; g < t.groups; ++g) {
        if (t.cells[g] != 3) continue;
        Leaf* leaves[3];
        int kind = -1;
        bool haveKind = false, valid = true;
        for (int i = 0; i < 3 && valid; ++i) {
            Leaf* l = f.at(wx + t.cell[g][i][0], wy + t.cell[g][i][1]);
            leaves[i] = l;
            if (!l || l->marked) {
                valid = false;
            } else if (l->bonus != BONUS_WILD) {
                if (!haveKind) {
                    kind = l->kind;
                    haveKind = true;
                } else if (l->kind != kind) {
                    valid = false;
                }
            }
        }
        if (!valid || (!haveKind && !wildOnlyCounts)) continue;
        for (Leaf* l : leaves) l->hinted = 1;
        if (!hinted) {
            for (int i = 0; i < 3; ++i) f.hint[i] = leaves[i];
            hinted = true;
        }
        cells += 3;
    }
    return cells / 3;
}

int GameField::countMoves() {
    hint[0] = hint[1] = hint[2] = nullptr;
    if (bonusLevel || levelComplete || gameOver) {
        moveCount = 0;
        return 0;
    }
    for (Leaf* l : owners) l->hinted = 0;
    bool swap = scheme == 0;
    int count = 0;
    for (int wx = 0; wx <= FIELD_SIZE - 3; ++wx)
        for (int wy = 0; wy <= FIELD_SIZE - 3; ++wy) {
            int n = swap ? SWAP_TEMPLATES : TURN_TEMPLATES;
            for (int t = 0; t < n; ++t)
                count += countTemplate(*this, swap ? swapTemplate(t) : turnTemplate(t), wx, wy, swap);
        }
    for (int wx = 0; wx <= FIELD_SIZE - 4; ++wx)
        for (int wy = 0; wy <= FIELD_SIZE - 4; ++wy) {
            int n = swap ? BIG_SWAP_TEMPLATES : BIG_TEMPLATES;
            for (int t = 0; t < n; ++t) count += countTemplate(*this, bigTemplate(t), wx, wy, swap);
        }
    moveCount = count;
    return count;
}

// ---------------------------------------------------------------- arcade rescue

namespace {
// The kind a group must have: that of its first settled leaf, or a fresh draw
// when all of it still waits above the field. -1 when settled leaves disagree.
int groupKind(GameField& f, const MoveTemplate& t, int g, int wx, int wy) {
    int kind = -1;
    bool haveKind = false;
    for (int i = 0; i < 3; ++i) {
        Leaf* l = f.at(wx + t.cell[g][i][0], wy + t.cell[g][i][1]);
        if (!l) return -1;
        if (l->y == (float)LEAF_WAIT_Y) continue;
        if (!haveKind) {
            kind = l->kind;
            haveKind = true;
        } else if (l->kind != kind) {
            return -1;
        }
    }
    return haveKind ? kind : f.drawKind();
}

// Gives the waiting leaves of a group the kind; true when there was any.
bool paintWaiting(GameField& f, const MoveTemplate& t, int g, int wx, int wy, int kind) {
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        Leaf* l = f.at(wx + t.cell[g][i][0], wy + t.cell[g][i][1]);
        if (l->y != (float)LEAF_WAIT_Y) continue;
        l->kind = kind;
        l->image = f.kindImage[kind];
        changed = true;
    }
    return changed;
}
}  // namespace

bool GameField::forcePass() {
    for (int wx = 0; wx <= FIELD_SIZE - 3; ++wx)
        for (int wy = 0; wy <= FIELD_SIZE - 3; ++wy)
            for (int t = 0; t < SWAP_TEMPLATES; ++t) {
                if (t == lastForced) continue;
                const MoveTemplate& tp = swapTemplate(t);
                int k1 = groupKind(*this, tp, 0, wx, wy);
                int k2 = groupKind(*this, tp, 1, wx, wy);
                if (k1 < 0 && k2 < 0) continue;
                // Only a group that can still be completed is worth painting.
                if ((k1 >= 0 && paintWaiting(*this, tp, 0, wx, wy, k1)) ||
                    (k2 >= 0 && paintWaiting(*this, tp, 1, wx, wy, k2))) {
                    lastForced = t;
                    return true;
                }
            }
    return false;
}

bool GameField::forceMove() {
    if (forcePass()) return true;
    lastForced = -1;
    return forcePass();
}
