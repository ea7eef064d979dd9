// Whole moves played the way the board controller plays them: swap or turn,
// wait for the leaves, search, let the refilled leaves fall, repeat.
#include <algorithm>
#include <random>

#include "game/field_fixture.h"

namespace {

// Lets every leaf that is not at its rest height fall, as the fall wave does.
void fall(TestField& f) {
    for (Leaf* l : f.grid)
        if (l->y != l->targetY) l->setMotion(MOTION_FALL);
    // The fall runs with a step budget of 400 here, since refilled leaves may start far above the
    // board.
    f.settle(400);
}

// Resolves the last move like the controller: cascades until nothing matches.
int resolve(TestField& f) {
    int found = 0;
    // The swap or turn must reach its cells before the first search. Each removal refills the
    // board, and the fall lands those leaves before the next search, so a cascade counts once per
    // removal. Zero means the move made no line.
    f.settle();
    while (f.findAndRemoveMatch()) {
        ++found;
        fall(f);
    }
    return found;
}

void expectSound(TestField& f) {
    std::vector<Leaf*> cells(f.grid, f.grid + FIELD_CELLS);
    std::vector<Leaf*> owners(f.owners, f.owners + FIELD_CELLS);
    std::sort(cells.begin(), cells.end());
    std::sort(owners.begin(), owners.end());
    // Sorting both lists checks that no leaf was lost or duplicated by removals and refills.
    ASSERT_EQ(cells, owners) << "the same 64 leaves, each once";
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y) {
            Leaf* l = f.at(x, y);
            ASSERT_GE(l->kind, 0);
            ASSERT_LT(l->kind, f.params.kinds);
            ASSERT_EQ(l->x, fieldRestX(x));
            ASSERT_EQ(l->y, fieldRestY(y));
            // A marked leaf still in the grid would mean a removal was left pending.
            ASSERT_FALSE(l->marked);
        }
}

}  // namespace

TEST(FieldPlay, RandomMovesKeepEveryLeafInPlaceAndScoreByTens) {
    int scored[2] = {0, 0};
    for (int scheme = 0; scheme < 2; ++scheme)
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            TestField f;
            std::mt19937 taps(seed);
            f.scheme = scheme;
            // Seeds 1, 4, 7 and so on play in mode 1, the arcade mode.
            f.mode = seed % 3 == 1 ? 1 : 0;
            f.params.kinds = 4 + (int)(seed % 5);
            f.rng.seed = seed * 7777;
            f.generateBoard();
            // The generated board may start with lines, so it is dropped and resolved before the
            // first move.
            fall(f);
            resolve(f);
            expectSound(f);
            for (int move = 0; move < 40; ++move) {
                // Taps stay within 0 to 6 so the neighbour at x+1 or y+1, and the 2 x 2 block,
                // stay on the board.
                int x = (int)(taps() % 7), y = (int)(taps() % 7);
                int before = f.score;
                std::vector<Leaf*> grid(f.grid, f.grid + FIELD_CELLS);
                if (scheme == 0) {
                    f.selX = x, f.selY = y;
                    bool across = taps() % 2;
                    ASSERT_EQ(f.trySwap(across ? x + 1 : x, across ? y : y + 1), 1);
                    // The selection is unchanged, so repeating the tap swaps back, and the grid
                    // must match the saved one.
                    if (resolve(f) == 0) {
                        ASSERT_EQ(f.trySwap(across ? x + 1 : x, across ? y : y + 1), 1);
                        f.settle();
                        EXPECT_EQ(std::vector<Leaf*>(f.grid, f.grid + FIELD_CELLS), grid);
                    }
                } else {
                    int dir = (int)(taps() % 2);
                    // Four unmatched quarter turns in one direction bring the block back to where
                    // it started.
                    for (int turn = 0; turn < 4; ++turn) {
                        ASSERT_EQ(f.turnBlock(x, y, dir), 0);
                        if (resolve(f) > 0) break;
                    }
                }
                ASSERT_NO_FATAL_FAILURE(expectSound(f));
                EXPECT_EQ((f.score - before) % 10, 0);
                EXPECT_FALSE(f.findAndRemoveMatch()) << "a settled field holds no line";
                EXPECT_GE(f.countMoves(), 0);
            }
            scored[scheme] += f.score > 0;
        }
    EXPECT_GT(scored[0], 10);
    EXPECT_GT(scored[1], 10);
}
