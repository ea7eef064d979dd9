// The bonus level: groups tapped away, no refill, columns closing to the left.
#include <memory>

#include "game/field_fixture.h"

namespace {

// Turns the bonus-level rules on and sets four kinds before load(), so the rows are taken in with
// those settings. The field is allocated with new, and each test hands it to a unique_ptr.
TestField* bonusField(const std::vector<std::string>& rows) {
    TestField* f = new TestField;
    f->bonusLevel = true;
    f->params.kinds = 4;
    f->load(rows);
    return f;
}

}  // namespace

TEST(FieldBonusLevel, TapRemovesTheWholeGroupAndLeavesHoles) {
    std::vector<std::string> rows = quietBoard();
    // An S-shaped group of five that only a walk turning corners collects.
    rows[5][2] = rows[6][2] = rows[6][3] = rows[7][3] = rows[7][4] = '5';
    std::unique_ptr<TestField> f(bonusField(rows));
    // The tested S-shape of kind 5 stands on a quiet board, where no two neighbours share a kind,
    // so it is the only group.
    ASSERT_TRUE(f->hasGroup());
    // Column 2 loses (2,5) and (2,6), so the leaf just above them, at (2,4), should drop two rows
    // to row 6.
    Leaf* above = f->at(2, 4);
    // Tapping (3,7), the group's far end, must still reach (2,5) through the turns.
    ASSERT_TRUE(f->removeGroup(3, 7));
    EXPECT_TRUE(f->played(FIELD_GROUP_TAKEN));
    EXPECT_EQ(f->markedCount, 5);
    EXPECT_EQ(f->score, 100);
    // On the bonus level removal only asks for a fall; no refill wave starts, so the lost cells
    // stay empty.
    EXPECT_TRUE(f->bonusFallRequested);
    EXPECT_FALSE(f->fallWave);
    ASSERT_EQ(f->popups.size(), 1u);
    EXPECT_EQ(f->popups[0].gain, 100);
    // Column 2 lost two leaves: two holes on top, the rest two rows lower.
    EXPECT_EQ(f->at(2, 0), nullptr);
    EXPECT_EQ(f->at(2, 1), nullptr);
    EXPECT_EQ(f->at(2, 6), above);
    EXPECT_EQ(above->targetY, fieldRestY(6));
    // Column 3 lost (3,6) and (3,7), and column 4 lost only (4,7): two holes on top and one hole
    // on top.
    EXPECT_EQ(f->at(3, 0), nullptr);
    EXPECT_EQ(f->at(3, 1), nullptr);
    EXPECT_NE(f->at(3, 2), nullptr);
    EXPECT_EQ(f->at(4, 0), nullptr);
    EXPECT_NE(f->at(4, 1), nullptr);
    int leaves = 0;
    for (Leaf* l : f->grid) leaves += l != nullptr;
    // The grid held 64 leaves; 64 - 5 = 59 remain.
    EXPECT_EQ(leaves, 59);
}

TEST(FieldBonusLevel, LoneLeafOnlyComplains) {
    std::unique_ptr<TestField> f(bonusField(quietBoard()));
    // A quiet board has no two touching leaves of one kind, so no group of two or more exists.
    EXPECT_FALSE(f->hasGroup());
    std::vector<Leaf*> before(f->grid, f->grid + FIELD_CELLS);
    EXPECT_FALSE(f->removeGroup(4, 4));
    EXPECT_EQ(f->sounds, std::vector<fieldEvent>{FIELD_NOT_A_GROUP});
    EXPECT_EQ(std::vector<Leaf*>(f->grid, f->grid + FIELD_CELLS), before);
    EXPECT_EQ(f->score, 0);
    EXPECT_TRUE(f->popups.empty());
}

TEST(FieldBonusLevel, OnlyTheGroupsOwnBonusesGoOff) {
    std::vector<std::string> rows = quietBoard();
    rows[3][1] = rows[3][2] = rows[4][2] = '5';
    std::unique_ptr<TestField> f(bonusField(rows));
    f->at(3, 4)->bonus = BONUS_CHAIN;   // kind 3 here, not in the group
    f->at(2, 4)->bonus = BONUS_TNT;
    // The group is (1,3), (2,3) and (2,4). Only (2,4)'s TNT fires; the chain on (3,4) touches the
    // group but is another kind.
    ASSERT_TRUE(f->removeGroup(1, 3));
    ASSERT_EQ(f->fired.size(), 1u);
    EXPECT_EQ(f->fired[0].kind, BONUS_TNT);
    EXPECT_EQ(f->fired[0].x, 2);
    EXPECT_EQ(f->fired[0].y, 4);
}

TEST(FieldBonusLevel, EmptyColumnsCloseToTheLeft) {
    std::vector<std::string> rows = quietBoard();
    for (int y = 0; y < FIELD_SIZE; ++y) rows[y][2] = rows[y][5] = rows[y][6] = '.';
    rows[0][3] = rows[1][3] = '.';   // a short column moves as it is
    std::unique_ptr<TestField> f(bonusField(rows));
    // The bottom leaf of each remaining column is tracked by pointer to follow its column's shift.
    Leaf* col3 = f->at(3, 7);
    Leaf* col4 = f->at(4, 7);
    Leaf* col7 = f->at(7, 7);
    Leaf* col1 = f->at(1, 7);
    f->closeColumns();
    EXPECT_EQ(f->at(1, 7), col1);
    EXPECT_EQ(f->at(2, 7), col3);
    // The short column keeps its two top holes after the move, so (2,1) stays empty.
    EXPECT_EQ(f->at(2, 1), nullptr);
    EXPECT_EQ(f->at(3, 7), col4);
    EXPECT_EQ(f->at(4, 7), col7);
    for (int x = 5; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) EXPECT_EQ(f->at(x, y), nullptr);
    EXPECT_EQ(col7->targetX, fieldRestX(4));
    EXPECT_EQ(col7->motion, MOTION_LEFT);
    // Columns 0 and 1 have no empty column to their left, so they do not move.
    EXPECT_EQ(col1->motion, MOTION_NONE);
    // Three columns at 3 pixels a step: 25 steps plus the snap.
    EXPECT_EQ(f->settle(), 26);
    EXPECT_EQ(col7->x, fieldRestX(4));
    EXPECT_TRUE(f->played(FIELD_LEAF_SLIDING));
}

// Only empty columns with leaves to their right cause a shift; here none do.
TEST(FieldBonusLevel, NothingToCloseWhenEmptyColumnsAreOnTheRight) {
    std::vector<std::string> rows = quietBoard();
    for (int y = 0; y < FIELD_SIZE; ++y) rows[y][6] = rows[y][7] = '.';
    std::unique_ptr<TestField> f(bonusField(rows));
    std::vector<Leaf*> before(f->grid, f->grid + FIELD_CELLS);
    // The grid and every leaf's motion must stay untouched.
    f->closeColumns();
    EXPECT_EQ(std::vector<Leaf*>(f->grid, f->grid + FIELD_CELLS), before);
    EXPECT_FALSE(f->anyMoving());
}
