// The bonus level: the player taps groups of touching leaves of one kind,
// nothing refills, and emptied columns close up to the left.
#include "game/field.h"

bool GameField::hasGroup() {
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* l = at(x, y);
            if (!l) continue;
            Leaf* r = at(x + 1, y);
            Leaf* d = at(x, y + 1);
            if ((r && r->kind == l->kind) || (d && d->kind == l->kind)) return true;
        }
    return false;
}

// Depth-first over the 4-connected group, trying left, right, down, up and
// never straight back where the step came from.
void GameField::markGroup(int x, int y, int kind, int fromDx, int fromDy, Leaf** order, int* n) {
    static const int kDirs[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    Leaf* leaf = at(x, y);
    leaf->marked = 1;
    ++markedCount;
    order[(*n)++] = leaf;
    for (const auto& d : kDirs) {
        if (d[0] == fromDx && d[1] == fromDy) continue;
        Leaf* next = at(x + d[0], y + d[1]);
        if (next && !next->marked && next->kind == kind)
            markGroup(x + d[0], y + d[1], kind, -d[0], -d[1], order, n);
    }
}

bool GameField::removeGroup(int x, int y) {
    Leaf* leaf = at(x, y);
    if (!leaf) return false;
    bool group = false;
    for (int d = 0; d < 4 && !group; ++d) {
        Leaf* n = at(x + (d == 0 ? -1 : d == 1 ? 1 : 0), y + (d == 2 ? 1 : d == 3 ? -1 : 0));
        group = n && n->kind == leaf->kind;
    }
    if (!group) {
        listener->sound(FIELD_NOT_A_GROUP);
        return false;
    }
    listener->sound(FIELD_GROUP_TAKEN);
    markedCount = 0;
    // The score popup rises from the tapped leaf.
    if (anchorX == 0 && anchorY == 0) {
        anchorX = (int)leaf->x;
        anchorY = (int)leaf->y;
    }
    Leaf* order[FIELD_CELLS];
    int n = 0;
    markGroup(x, y, leaf->kind, 0, 0, order, &n);
    // Only the tapped group's own bonuses go off; leaves an explosion adds
    // to the removal take their bonuses with them unfired.
    for (int i = 0; i < n; ++i) {
        if (order[i]->bonus == BONUS_NONE) continue;
        for (int cx = 0; cx < FIELD_SIZE; ++cx)
            for (int cy = 0; cy < FIELD_SIZE; ++cy)
                if (at(cx, cy) == order[i]) listener->fireBonus(cx, cy, order[i]->bonus, 0);
    }
    removeMarked();
    return true;
}

void GameField::closeColumns() {
    auto empty = [this](int x) { return at(x, FIELD_SIZE - 1) == nullptr; };
    for (;;) {
        int x = 0;
        while (x < FIELD_SIZE && !(empty(x) && (x == 0 || !empty(x - 1)))) ++x;
        if (x >= FIELD_SIZE) return;
        int j = x + 1;
        while (j < FIELD_SIZE && empty(j)) ++j;
        if (j >= FIELD_SIZE) return;
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* l = at(j, y);
            put(x, y, l);
            put(j, y, nullptr);
            if (!l) continue;
            l->targetX = fieldRestX(x);
            l->setMotion(MOTION_LEFT);
        }
    }
}
