// The two first-board generators and the bonus level's scattered bonuses.
#include "game/field_fixture.h"

// For 4 and 5 kinds and 500 seeds each, no leaf may share its kind with its right or lower
// neighbour. Multiplying by an odd constant wraps mod 2^32 and keeps distinct seeds distinct.
TEST(FieldGenerate, SwapBoardsWithFewKindsHaveNoEqualNeighbours) {
    for (int kinds = 4; kinds <= 5; ++kinds)
        for (uint32_t seed = 0; seed < 500; ++seed) {
            TestField f;
            f.params.kinds = kinds;
            f.rng.seed = seed * 2654435761u;
            f.generateBoard();
            for (int x = 0; x < FIELD_SIZE; ++x)
                for (int y = 0; y < FIELD_SIZE; ++y) {
                    int k = f.kindAt(x, y);
                    ASSERT_TRUE(k >= 0 && k < kinds);
                    // The checks against x + 1 and y + 1 stop at index 7: the last column and row
                    // have no neighbour beyond them.
                    if (x < 7) {
                        ASSERT_NE(k, f.kindAt(x + 1, y)) << "seed " << seed;
                    }
                    if (y < 7) {
                        ASSERT_NE(k, f.kindAt(x, y + 1)) << "seed " << seed;
                    }
                }
        }
}

// Covers both schemes, wide and narrow kind counts, and the bonus level. It checks the per-column
// counts that the first pass leaves behind.
TEST(FieldGenerate, ColumnLimitedFirstPassHoldsNoKindThreeTimes) {
    struct Case {
        int kinds, scheme;
        bool bonusLevel;
    } cases[] = {{6, 0, false}, {8, 0, false}, {4, 1, false}, {7, 1, false}, {4, 0, true}};
    for (const Case& c : cases)
        for (uint32_t seed = 0; seed < 300; ++seed) {
            TestField f;
            f.params.kinds = c.kinds;
            f.scheme = c.scheme;
            f.bonusLevel = c.bonusLevel;
            // The added 17 keeps these start states apart from the first test's.
            f.rng.seed = seed * 2654435761u + 17;
            f.generateBoard();
            // The count table keeps what the first pass drew.
            for (int x = 0; x < FIELD_SIZE; ++x) {
                int total = 0;
                for (int k = 0; k < FIELD_SIZE; ++k) {
                    // With four kinds, at most two of each and eight leaves per column, every kind
                    // must appear exactly twice.
                    ASSERT_LE(f.colKindCount[x][k], 2) << "kinds " << c.kinds << " seed " << seed;
                    if (k >= c.kinds) {
                        ASSERT_EQ(f.colKindCount[x][k], 0);
                    }
                    total += f.colKindCount[x][k];
                }
                ASSERT_EQ(total, FIELD_SIZE);
            }
            // Cell n is column n / 8, row n % 8. After generation, owner leaf n sits in its own
            // cell at the waiting height, with its target at the rest position.
            for (int n = 0; n < FIELD_CELLS; ++n) {
                // Owner leaf n stands in cell n, waiting above the field.
                ASSERT_EQ(f.grid[n], f.owners[n]);
                ASSERT_EQ(f.grid[n]->y, (float)LEAF_WAIT_Y);
                ASSERT_EQ(f.grid[n]->targetY, fieldRestY(n % 8));
                ASSERT_EQ(f.grid[n]->x, fieldRestX(n / 8));
            }
        }
}

// Both fields keep their default seed. Generation draws only from the field's generator, so the
// kinds and the final seed must match.
TEST(FieldGenerate, SameSeedSameBoard) {
    TestField a, b;
    a.params.kinds = b.params.kinds = 7;
    a.generateBoard();
    b.generateBoard();
    for (int n = 0; n < FIELD_CELLS; ++n) EXPECT_EQ(a.grid[n]->kind, b.grid[n]->kind);
    EXPECT_EQ(a.rng.seed, b.rng.seed);
}

// Across 500 seeds, each bonus-level board carries at least one bonus. Every bonus is of kind
// BONUS_TNT_ROW or higher, and none of those kinds appears twice on one board. Each kind must turn
// up on some board.
TEST(FieldGenerate, BonusLevelScattersEachExplosiveAtMostOnce) {
    int total[BONUS_KINDS] = {};
    for (uint32_t seed = 0; seed < 500; ++seed) {
        TestField f;
        f.params.kinds = 4;
        f.bonusLevel = true;
        f.rng.seed = seed * 40503u + 9;
        f.generateBoard();
        int count[BONUS_KINDS] = {};
        int placed = 0;
        for (Leaf* l : f.grid)
            if (l->bonus != BONUS_NONE) {
                ASSERT_GE(l->bonus, BONUS_TNT_ROW);
                ++count[l->bonus];
                ++placed;
            }
        for (int k = BONUS_TNT_ROW; k <= BONUS_CHAIN; ++k) {
            ASSERT_LE(count[k], 1) << "seed " << seed;
            if (count[k]) {
                // Every bonus placed must also be counted in bonusDrawn.
                ASSERT_GE(f.bonusDrawn[k], 1);
            }
            total[k] += count[k];
        }
        ASSERT_GE(placed, 1);
    }
    for (int k = BONUS_TNT_ROW; k <= BONUS_CHAIN; ++k) EXPECT_GT(total[k], 0) << k;
    // Outside the bonus level the first board carries no bonus.
    TestField f;
    f.generateBoard();
    for (Leaf* l : f.grid) EXPECT_EQ(l->bonus, BONUS_NONE);
}

// Level 3 leads into the bonus level, so its next-level kinds drop to 4 and its next bonus limit
// is -1.
TEST(LevelParams, TablesAndNextLevel) {
    struct Case {
        int level, kinds, maxBonus, fireSlots, nextKinds, nextMaxBonus;
        float factor;
    } cases[] = {
        {0, 4, -2, 1, 4, 0, 1.0f},  {3, 5, 1, 3, 4, -1, 0.82f},  // next is a bonus level
        {4, 4, -1, 0, 6, 1, 0.76f}, {10, 7, 4, 6, 8, 4, 0.4f},
        {15, 8, 7, 7, 8, 8, 0.1f},  {16, 8, 8, 7, 8, 8, 0.1f},
        {23, 8, 8, 7, 4, -1, 0.1f},  // past the table, the bonus-level override still holds
    };
    for (const Case& c : cases) {
        LevelParams p;
        levelParamsFill(p, c.level);
        EXPECT_EQ(p.kinds, c.kinds) << c.level;
        EXPECT_EQ(p.maxBonus, c.maxBonus) << c.level;
        EXPECT_EQ(p.fireSlots, c.fireSlots) << c.level;
        EXPECT_EQ(p.nextKinds, c.nextKinds) << c.level;
        EXPECT_EQ(p.nextMaxBonus, c.nextMaxBonus) << c.level;
        EXPECT_NEAR(p.factor, c.factor, 1e-6) << c.level;
        // capped holds only above level 15, and nextLevel is level + 1 in every case.
        EXPECT_EQ(p.capped, c.level > 15);
        EXPECT_EQ(p.nextLevel, c.level + 1);
    }
    EXPECT_TRUE(levelIsBonus(4));
    EXPECT_TRUE(levelIsBonus(14));
    EXPECT_FALSE(levelIsBonus(5));
}

// With two kinds and both excluded, the draw still returns one of them. It must advance the
// generator exactly once, as a plain draw does.
TEST(FieldGenerate, DrawsNeverHangWhenEveryKindIsExcluded) {
    TestField f;
    f.params.kinds = 2;
    coreRandom before = f.rng;
    int k = f.drawKindExcept(0, 1, LEAF_NONE_KIND, LEAF_NONE_KIND);
    EXPECT_TRUE(k == 0 || k == 1);
    before.next();
    EXPECT_EQ(f.rng.seed, before.seed) << "one draw, as a plain kind draw";
    // A second board without a level start in between starts a fresh count.
    f.params.kinds = 4;
    f.scheme = 1;
    f.generateBoard();
    f.generateBoard();
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int k2 = 0; k2 < 4; ++k2) EXPECT_LE(f.colKindCount[x][k2], 2);
}

// A line of three down a column has its lowest leaf drawn again; in the last
// column that draw is made twice. Column 7 gets its lines from column 6 only
// (the first pass leaves no kind three times in a column), through the
// sideways redraws, so a board can reach it.
TEST(FieldGenerate, LastColumnRedrawsTheLineTwice) {
    // Column 3 expects one redraw and column 7 expects two.
    struct Case {
        int column, draws;
    } cases[] = {{3, 1}, {7, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> rows = quietBoard();
        // Kind 4 in rows 2 to 4 makes the only line of three; the quiet board's kinds 0 to 3 form
        // none.
        for (int y = 2; y <= 4; ++y) rows[y][c.column] = '4';
        int kinds[FIELD_SIZE][FIELD_SIZE];
        // The kinds array is indexed [column][row], the transpose of the rows strings.
        for (int x = 0; x < FIELD_SIZE; ++x)
            for (int y = 0; y < FIELD_SIZE; ++y) kinds[x][y] = rows[y][x] - '0';
        TestField f, twin;
        f.params.kinds = twin.params.kinds = 5;
        // The twin repeats only the expected draws, each excluding kind 4. Equal seeds afterwards
        // mean breakLines made no other draw, and row 4, the line's lowest cell, must hold the
        // last result.
        f.rng.seed = twin.rng.seed = 4242;
        f.breakLines(kinds);
        int expected = -1;
        for (int i = 0; i < c.draws; ++i) expected = twin.drawKindExcept(4, LEAF_NONE_KIND, LEAF_NONE_KIND, LEAF_NONE_KIND);
        EXPECT_EQ(f.rng.seed, twin.rng.seed) << "column " << c.column;
        EXPECT_EQ(kinds[c.column][4], expected) << "column " << c.column;
        EXPECT_NE(kinds[c.column][4], 4);
    }
}
