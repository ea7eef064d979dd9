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
    listener->sound(FIELD_SWAP_STARTED);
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
    listener->sound(FIELD_TURN_STARTED);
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

namespace {
// The field as one move would leave it: each moved cell holds the leaf of
// its source cell.
struct MovedField {
    const GameField& f;
    int n;
    int to[4][2], from[4][2];
    Leaf* at(int x, int y) const {
        for (int i = 0; i < n; ++i)
            if (to[i][0] == x && to[i][1] == y) return f.at(from[i][0], from[i][1]);
        return f.at(x, y);
    }
};

// A line of three through (x, y) once the move is made, by the rules the
// templates count with; its three leaves go to line.
bool lineAfter(const MovedField& m, int x, int y, bool wildOnlyCounts, Leaf* line[3]) {
    for (int d = 0; d < 2; ++d)
        for (int s = -2; s <= 0; ++s) {
            int dx = d == 0, dy = d == 1;
            int x0 = x + s * dx, y0 = y + s * dy;
            if (x0 < 0 || y0 < 0 || x0 + 2 * dx >= FIELD_SIZE || y0 + 2 * dy >= FIELD_SIZE) continue;
            int kind = -1;
            bool valid = true;
            for (int i = 0; i < 3 && valid; ++i) {
                Leaf* l = m.at(x0 + i * dx, y0 + i * dy);
                line[i] = l;
                if (!l || l->marked) valid = false;
                else if (l->bonus != BONUS_WILD && kind < 0) kind = l->kind;
                else if (l->bonus != BONUS_WILD && l->kind != kind) valid = false;
            }
            if (valid && (kind >= 0 || wildOnlyCounts)) return true;
        }
    return false;
}

bool movable(const GameField& f, int x, int y) {
    Leaf* l = f.at(x, y);
    return l && l->state != LEAF_BURNT;
}

// Every move of the scheme, tried one by one: a swap with the right or lower
// neighbour, or a block turned by one, two or three quarters (a turn that
// makes no line goes on turning). The first line found gives the leaves.
bool searchMove(const GameField& f, Leaf* line[3]) {
    bool swap = f.scheme == SCHEME_SWAP;
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            if (swap) {
                for (int d = 0; d < 2; ++d) {
                    int x1 = x + (d == 0), y1 = y + (d == 1);
                    if (x1 >= FIELD_SIZE || y1 >= FIELD_SIZE || !movable(f, x, y) || !movable(f, x1, y1)) continue;
                    MovedField m{f, 2, {{x, y}, {x1, y1}}, {{x1, y1}, {x, y}}};
                    if (lineAfter(m, x, y, true, line) || lineAfter(m, x1, y1, true, line)) return true;
                }
                continue;
            }
            if (x + 1 >= FIELD_SIZE || y + 1 >= FIELD_SIZE) continue;
            // Counter-clockwise around the block: top-left, bottom-left,
            // bottom-right, top-right.
            const int ring[4][2] = {{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}};
            bool turnable = true;
            for (const auto& c : ring) turnable = turnable && movable(f, c[0], c[1]);
            if (!turnable) continue;
            for (int shift = 1; shift <= 3; ++shift) {
                MovedField m{f, 4, {}, {}};
                for (int j = 0; j < 4; ++j) {
                    m.to[j][0] = ring[j][0], m.to[j][1] = ring[j][1];
                    m.from[j][0] = ring[(j - shift + 4) % 4][0], m.from[j][1] = ring[(j - shift + 4) % 4][1];
                }
                for (const auto& c : ring)
                    if (lineAfter(m, c[0], c[1], false, line)) return true;
            }
        }
    return false;
}
}  // namespace

bool GameField::movesLeft() {
    countMoves();
    return moveExists;
}

int GameField::countMoves() {
    hint[0] = hint[1] = hint[2] = nullptr;
    moveExists = false;
    if (bonusLevel || levelComplete || gameOver) {
        moveCount = 0;
        return 0;
    }
    for (Leaf* l : owners) l->hinted = 0;
    bool swap = scheme == SCHEME_SWAP;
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
    // The templates miss a few moves (L shapes of three at the top and bottom
    // rows when blocks are turned). When they find none, a full search decides
    // whether the game goes on, and its move is the hint. The board still
    // shows the templates' count.
    moveExists = count > 0;
    Leaf* line[3];
    if (!moveExists && searchMove(*this, line)) {
        moveExists = true;
        for (int i = 0; i < 3; ++i) hint[i] = line[i];
    }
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
        l->kind = l->look = kind;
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
