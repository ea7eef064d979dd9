// Bonus choice and the nine bonus effects.
#include <set>

#include "board_support.h"
#include "chars/hero.h"

namespace {
// The leaves that were removed come back waiting above the field.
int removedOf(const std::vector<Leaf*>& leaves) {
    int n = 0;
    // Counts leaves at the waiting height; the caller copies the grid pointers before the removal,
    // so removed leaves can still be reached here.
    for (Leaf* l : leaves) n += l->y == (float)LEAF_WAIT_Y;
    return n;
}
}  // namespace

TEST_F(BoardTest, ScoreBonusesReplaceThePlainScoreOfTheirRemoval) {
    struct Case {
        std::vector<std::pair<int, int>> bonuses;   // x, kind on the bottom row
        int score;
    } cases[] = {{{}, 50}, {{{1, BONUS_X2}}, 100}, {{{1, BONUS_X2}, {3, BONUS_X3}}, 250}, {{{4, BONUS_X3}}, 150}};
    for (const Case& c : cases) {
        Begin(0, 0, 0, withCells(plainRows(), {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}}));
        for (auto bk : c.bonuses) Bonus(bk.first, 7, bk.second);
        ASSERT_TRUE(b->field.findAndRemoveMatch());
        EXPECT_EQ(b->field.markedCount, 5);
        EXPECT_EQ(b->field.score, c.score) << c.bonuses.size();
    }
    EXPECT_EQ(b->count("bonx3"), 1);
}

TEST_F(BoardTest, ExplosiveBonusesRemoveTheirRowColumnBlastOrKind) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> line;   // kind 9 cells, first one carries the bonus
        int kind;
        std::vector<std::pair<int, int>> extra;  // further kind 9 leaves
        int marked;
        const char* sound;
    } cases[] = {
        {"row", {{2, 7}, {2, 5}, {2, 6}}, BONUS_TNT_ROW, {}, 10, "tnthor"},
        {"column", {{1, 4}, {0, 4}, {2, 4}}, BONUS_TNT_COLUMN, {}, 10, "tntvrt"},
        {"blast", {{3, 4}, {2, 4}, {4, 4}}, BONUS_TNT, {}, 17, "tnt"},
        {"blast at the edge", {{0, 7}, {1, 7}, {2, 7}}, BONUS_TNT, {}, 7, "tnt"},
        {"chain", {{0, 4}, {1, 4}, {2, 4}}, BONUS_CHAIN, {{6, 1}, {7, 6}}, 5, "chain"},
    };
    for (const Case& c : cases) {
        Rows rows = plainRows();
        for (auto p : c.line) rows[p.second][p.first] = '9';
        for (auto p : c.extra) rows[p.second][p.first] = '9';
        Begin(0, 0, 0, rows);
        Bonus(c.line[0].first, c.line[0].second, c.kind);
        // Set by hand so that its drop to 0 shows the spent explosive is taken off the board's
        // count.
        b->field.onBoardTnt = 1;
        Leaf* bonusLeaf = b->field.at(c.line[0].first, c.line[0].second);
        // Read before the removal, since a removed leaf moves to the waiting height and the popup
        // is checked against its old place.
        float bx = bonusLeaf->x, by = bonusLeaf->y;
        std::vector<Leaf*> all(b->field.grid, b->field.grid + FIELD_CELLS);
        ASSERT_TRUE(b->field.findAndRemoveMatch()) << c.name;
        EXPECT_EQ(b->field.markedCount, c.marked) << c.name;
        EXPECT_EQ(removedOf(all), c.marked) << c.name;
        EXPECT_EQ(b->field.score, c.marked * 10) << c.name;
        EXPECT_EQ(b->field.onBoardTnt, 0) << c.name;
        EXPECT_EQ(b->count(c.sound), 1) << c.name;
        // The popup stands 12 pixels right of the bonus leaf.
        const ScorePopups::Entry& e = b->popups.entries[(b->popups.next + POPUP_COUNT - 1) % POPUP_COUNT];
        EXPECT_EQ(e.x, (int)bx + 12) << c.name;
        EXPECT_EQ(e.y, (int)by) << c.name;
    }
}

TEST_F(BoardTest, WildcardCompletesALineOfTwo) {
    Rows rows = withCells(plainRows(), {{0, 7}, {1, 7}});
    // A kind 5 leaf beside two kind 7s: the wildcard on it completes a line of 3, scoring 30.
    rows[7][2] = '5';
    Begin(0, 0, 0, rows);
    Bonus(2, 7, BONUS_WILD);
    ASSERT_TRUE(b->field.findAndRemoveMatch());
    EXPECT_EQ(b->field.markedCount, 3);
    EXPECT_EQ(b->field.score, 30);
}

TEST_F(BoardTest, RotationBonusTurnsTheEightNeighboursWhenTapped) {
    // Key 1 turns counter-clockwise, key 2 clockwise: where the top-left
    // neighbour and the top neighbour end up.
    struct Case {
        int key;
        int tlTo[2], tTo[2];
    } cases[] = {{1, {2, 3}, {2, 2}}, {2, {3, 2}, {4, 2}}};
    for (const Case& c : cases) {
        Begin(0, 0, 0, plainRows());
        Bonus(3, 3, BONUS_ROTATE);
        b->field.onBoardRotation = 1;
        Leaf* tl = b->field.at(2, 2);
        Leaf* t = b->field.at(3, 2);
        Tap(3, 3, c.key);
        EXPECT_EQ(State(), GS_SETTLE);
        EXPECT_TRUE(b->field.outsideMove);
        EXPECT_EQ(b->count("bonrot"), 1);
        EXPECT_EQ(b->field.at(3, 3)->bonus, BONUS_NONE);
        EXPECT_EQ(b->field.onBoardRotation, 0);
        EXPECT_EQ(b->field.selX, 3);
        EXPECT_EQ(b->field.at(c.tlTo[0], c.tlTo[1]), tl);
        EXPECT_EQ(b->field.at(c.tTo[0], c.tTo[1]), t);
        // Once everything settles, the moved leaf must rest exactly on its new cell and the
        // outside move flag must clear.
        ASSERT_GE(StepUntil([&] { return State() == GS_WAIT && !b->field.anyMoving() && !b->field.fallWave; }), 0);
        EXPECT_EQ(tl->x, fieldRestX(c.tlTo[0]));
        EXPECT_EQ(tl->y, fieldRestY(c.tlTo[1]));
        EXPECT_FALSE(b->field.outsideMove);
    }
    // On the top row it is only selected.
    Begin(0, 0, 0, plainRows());
    Bonus(3, 0, BONUS_ROTATE);
    Tap(3, 0);
    EXPECT_EQ(b->count("bonrot"), 0);
    EXPECT_EQ(b->field.selY, 0);
    EXPECT_EQ(State(), GS_WAIT);
}

TEST_F(BoardTest, FirstBonusIsTheNewestKindAdaptedToModeAndScheme) {
    struct Case {
        int maxBonus, mode, scheme, expect;
    } cases[] = {
        {3, 0, 0, 3}, {3, 0, 1, 1}, {3, 1, 0, 2}, {3, 1, 1, 2}, {4, 0, 0, 3}, {4, 2, 1, 2},
        {4, 1, 0, 4}, {4, 1, 1, 4}, {1, 0, 0, 1}, {-2, 0, 0, -1}, {-1, 1, 0, -1},
    };
    for (const Case& c : cases) {
        b->field.mode = c.mode;
        b->field.scheme = c.scheme;
        b->field.params.maxBonus = c.maxBonus;
        b->firstBonusPlaced = false;
        EXPECT_EQ(b->chooseBonus(), c.expect) << c.maxBonus << " " << c.mode << " " << c.scheme;
    }
}

TEST_F(BoardTest, BonusChoiceSkipsKindsAlreadyOnTheBoard) {
    b->field.mode = 1;
    b->field.scheme = 0;
    b->field.params.maxBonus = 8;
    b->firstBonusPlaced = false;
    // This first choice also moves the hero to state 14 with phrase slot 32.
    EXPECT_EQ(b->chooseBonus(), 8);
    EXPECT_EQ(heroState(), 14);
    EXPECT_EQ(heroGet().phraseSlot, 32);
    b->field.onBoardTnt = 1;
    b->field.onBoardFreeze = 1;
    std::set<int> seen;
    // Many draws give each kind still open a chance to show; with both flags set they stay within
    // 0 to 2.
    for (int i = 0; i < 400; ++i) seen.insert(b->chooseBonus());
    for (int k : seen) EXPECT_TRUE(k >= 0 && k <= 2) << k;   // 3 becomes the wildcard in arcade
    EXPECT_TRUE(seen.count(0));
    b->field.onBoardTnt = 0;
    seen.clear();
    // Clearing onBoardTnt alone lets at least one of 5 to 8 back in, so that flag held them out.
    for (int i = 0; i < 400; ++i) seen.insert(b->chooseBonus());
    EXPECT_TRUE(seen.count(5) || seen.count(6) || seen.count(7) || seen.count(8));
}

TEST_F(BoardTest, BonusTextsComeFromTheTextFileCutToTheirLines) {
    EXPECT_STREQ(b->bonusText(0, 0), "Double score");
    EXPECT_STREQ(b->bonusText(0, 1), "for the whole line");
    // Kind 8 has no second line, and kinds outside the file's range give an empty string rather
    // than failing.
    EXPECT_STREQ(b->bonusText(8, 1), "");
    EXPECT_STREQ(b->bonusText(9, 0), "");
    EXPECT_STREQ(b->bonusText(-1, 0), "");
}
