// Bonuses: which kind a new leaf gets, and what each kind does when it fires.
#include <cmath>

#include "chars/hero.h"
#include "game/game_wnd.h"
#include "ui/switch.h"

int GameWnd::chooseBonus() {
    int maxBonus = field.params.maxBonus;
    if (maxBonus == -2 || maxBonus == -1) return BONUS_NONE;
    int kind;
    if (!firstBonusPlaced) {
        // A level's first bonus is always the newest kind it allows.
        kind = maxBonus;
    } else {
        auto excluded = [this](int k) {
            if (k >= BONUS_TNT_ROW && k <= BONUS_CHAIN) return field.onBoardTnt >= 1;
            if (k == BONUS_ROTATE) return field.onBoardRotation >= 1;
            if (k == BONUS_FREEZE) return field.onBoardFreeze >= 1 || frozen;
            return false;
        };
        // Each retry draws from a range one smaller than the last result, so
        // the draw slides down toward the always-allowed double score.
        int r = maxBonus + 1;
        do {
            r = (int)std::lround((float)(field.rng.next() * (r - 1)) / 32768.0f);
        } while (r != 0 && excluded(r));
        kind = r;
    }
    // Rotation needs the swap scheme outside arcade; the freeze only helps in
    // arcade.
    if (field.mode != MODE_ARCADE && field.scheme == SCHEME_SWAP && kind == BONUS_FREEZE) kind = BONUS_ROTATE;
    if (field.mode != MODE_ARCADE && field.scheme == SCHEME_TURN) {
        if (kind == BONUS_ROTATE) kind = BONUS_X3;
        if (kind == BONUS_FREEZE) kind = BONUS_WILD;
    }
    if ((field.scheme == SCHEME_TURN || field.mode == MODE_ARCADE) && kind == BONUS_ROTATE) kind = BONUS_WILD;
    firstBonusPlaced = true;
    if (kind >= BONUS_TNT_ROW && kind <= BONUS_TNT) heroEvent(HERO_SPEAK, 30);
    if (kind == BONUS_CHAIN) heroEvent(HERO_SPEAK, 32);
    return kind;
}

namespace {
void markLeaf(GameField& f, Leaf* l) {
    if (!l || l->marked) return;
    l->marked = 1;
    ++f.markedCount;
}
}  // namespace

void GameWnd::fireBonus(int x, int y, int kind, int argument) {
    field.hideHint();
    Leaf* leaf = field.at(x, y);
    if (!leaf) return;
    auto anchorHere = [&]() {
        field.anchorX = (int)leaf->x;
        field.anchorY = (int)leaf->y;
        field.bonusExplosion = true;
    };
    switch (kind) {
    case BONUS_X2:
        field.score += argument * 20;
        field.setLevelTarget(field.levelTarget - field.params.factor * 2 * 0.01f);
        playSound("bonx2", false);
        break;
    case BONUS_X3:
        field.score += argument * 30;
        field.setLevelTarget(field.levelTarget - field.params.factor * 3 * 0.01f);
        playSound("bonx3", false);
        break;
    case BONUS_ROTATE:
        rotateNeighbours(x, y, argument);
        break;
    case BONUS_FREEZE:
        frozenSteps += 400;
        if (!frozen) {
            playSound("freeze", false);
            if (freezeBar) {
                snow.originX = freezeBar->x + 3;
                snow.originY = freezeBar->y + freezeBar->ys - 10;
            }
            snow.startAll(field.rng);
        }
        frozen = true;
        snowShown = true;
        --field.onBoardFreeze;
        break;
    case BONUS_TNT_ROW:
        for (int cx = 0; cx < FIELD_SIZE; ++cx) markLeaf(field, field.at(cx, y));
        playSound("tnthor", false);
        --field.onBoardTnt;
        anchorHere();
        break;
    case BONUS_TNT_COLUMN:
        for (int cy = 0; cy < FIELD_SIZE; ++cy) markLeaf(field, field.at(x, cy));
        playSound("tntvrt", false);
        --field.onBoardTnt;
        anchorHere();
        break;
    case BONUS_TNT:
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                markLeaf(field, field.at(x + i, y + j));
                markLeaf(field, field.at(x + 2 * i, y + 2 * j));
            }
        anchorHere();
        playSound("tnt", false);
        --field.onBoardTnt;
        break;
    case BONUS_CHAIN: {
        int k = leaf->kind;
        for (int cx = 0; cx < FIELD_SIZE; ++cx)
            for (int cy = 0; cy < FIELD_SIZE; ++cy) {
                Leaf* l = field.at(cx, cy);
                if (l && l->kind == k) markLeaf(field, l);
            }
        playSound("chain", false);
        --field.onBoardTnt;
        anchorHere();
        break;
    }
    default:
        break;   // the wildcard acts inside matching and never fires
    }
}

// Turns the eight neighbours of (x, y) one place around it.
void GameWnd::rotateNeighbours(int x, int y, int direction) {
    // The ring clockwise from the top-left corner.
    static const int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    Leaf* ring[8];
    for (int i = 0; i < 8; ++i) {
        ring[i] = field.at(x + kRing[i][0], y + kRing[i][1]);
        if (!ring[i]) return;   // only turns with all eight in place
    }
    for (int i = 0; i < 8; ++i) {
        // Clockwise each leaf goes to the next place of the ring, counter-
        // clockwise to the previous one; the corners turn the movement.
        int to = direction == 1 ? (i + 1) % 8 : (i + 7) % 8;
        int dx = kRing[to][0] - kRing[i][0], dy = kRing[to][1] - kRing[i][1];
        int motion = dx > 0 ? MOTION_RIGHT : dx < 0 ? MOTION_LEFT : dy > 0 ? MOTION_DOWN : MOTION_UP;
        Leaf* l = ring[i];
        l->targetX = fieldRestX(x + kRing[to][0]);
        l->targetY = fieldRestY(y + kRing[to][1]);
        l->setMotion(motion);
        field.put(x + kRing[to][0], y + kRing[to][1], l);
    }
    animating = field.anyMoving();
    field.swapRunning = false;
    field.outsideMove = true;
    Leaf* centre = field.at(x, y);
    centre->bonus = BONUS_NONE;
    field.state = GS_SETTLE;
    playSound("bonrot", false);
    --field.onBoardRotation;
    field.countMoves();
}
