// Finding a match: first in the few windows around the last move, then over
// the whole field; the first matching window decides, and walks from it
// collect the whole line or shape.
#include "game/field.h"
#include "game/field_tables.h"

bool GameField::matchWindow(int pattern, int wx, int wy, int* common) const {
    const MatchPattern& p = kMatchPatterns[pattern];
    int kind = -1;
    bool haveKind = false;
    // The common kind comes from the first cell that is not a wildcard, in
    // grid order; a window of nothing but wildcards has no kind (-1).
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy) {
            if (p.rows[cy][cx] != 'X') continue;
            Leaf* leaf = at(wx + cx, wy + cy);
            // An empty cell cannot take part in a line (only the bonus level
            // has them, and it matches by groups instead).
            if (!leaf) return false;
            if (leaf->bonus == BONUS_WILD) continue;
            if (!haveKind) {
                kind = leaf->kind;
                haveKind = true;
            } else if (leaf->kind != kind) {
                return false;
            }
        }
    *common = kind;
    return true;
}

void GameField::walk(int x, int y, int dx, int dy, int common) {
    for (;;) {
        Leaf* leaf = at(x, y);
        if (!leaf) return;
        if (!leaf->marked) ++markedCount;
        leaf->marked = 1;
        leaf->state = LEAF_REMOVING;
        if (anchorX == 0 && anchorY == 0) {
            anchorX = dx != 0 ? (int)(leaf->x - 30.0f) : (int)leaf->x;
            anchorY = (int)leaf->y;
        }
        // A walk passes every leaf of the shape more than once where walks
        // meet; an explosive bonus goes off only the first time.
        if (leaf->bonus >= BONUS_TNT_ROW && leaf->bonus <= BONUS_CHAIN) {
            uint64_t bit = 1ull << leaf->id;
            if (!(firedMask_ & bit)) {
                firedMask_ |= bit;
                listener->fireBonus(x, y, leaf->bonus, 0);
            }
        }
        Leaf* next = at(x + dx, y + dy);
        if (!next) return;
        if (next->bonus == BONUS_WILD) next->kind = common;
        if (next->kind != common) return;
        x += dx;
        y += dy;
    }
}

void GameField::applyPattern(int pattern, int wx, int wy, int common) {
    const MatchPattern& p = kMatchPatterns[pattern];
    markedCount = 0;
    firedMask_ = 0;
    for (int dir : p.walks) {
        if (dir < 0) break;
        walk(wx + p.startX, wy + p.startY, walkDx(dir), walkDy(dir), common);
    }
    ++cascadeCount;
    removeMarked();
}

// Tries patterns 0..14 over `count` windows starting at (left, top), stepping
// through columns (columns = true) or rows.
bool GameField::searchWindows(int left, int top, int count, bool columns) {
    for (int p = 0; p < 15; ++p)
        for (int i = 0; i < count; ++i) {
            int wx = columns ? left + i : left;
            int wy = columns ? top : top + i;
            if (wx < 0 || wx > FIELD_SIZE - 3 || wy < 0 || wy > FIELD_SIZE - 3) continue;
            int common;
            if (matchWindow(p, wx, wy, &common)) {
                applyPattern(p, wx, wy, common);
                return true;
            }
        }
    return false;
}

bool GameField::nearSearchGroups() {
    int fx = firstX, fy = firstY, sx = secondX, sy = secondY;
    if (sx < fx) return searchWindows(sx - 2, sy - 2, 3, false) || searchWindows(fx, sy - 2, 3, false);
    if (fx < sx) return searchWindows(sx, sy - 2, 3, false) || searchWindows(fx - 2, sy - 2, 3, false);
    if (sy < fy) return searchWindows(sx - 2, sy - 2, 3, true);
    if (fy < sy) return searchWindows(sx - 2, sy, 3, true);
    return false;
}

bool GameField::findAndRemoveMatch() {
    stepCounter = 0;
    if (nearSearch) {
        if (nearSearchGroups()) return true;
        nearSearch = false;
    }
    for (int p = 0; p < 15; ++p)
        for (int wx = 0; wx <= FIELD_SIZE - 3; ++wx)
            for (int wy = 0; wy <= FIELD_SIZE - 3; ++wy) {
                int common;
                if (matchWindow(p, wx, wy, &common)) {
                    applyPattern(p, wx, wy, common);
                    return true;
                }
            }
    nearSearch = true;
    return false;
}
