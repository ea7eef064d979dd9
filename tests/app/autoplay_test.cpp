// What the autoplayer reads off a board, checked against the rules themselves:
// on many random settled boards the move it takes from the hint list must be
// a move the rules accept and that ends in a match.
#include <random>

#include "app/autoplay.h"
#include "game/field_fixture.h"

namespace {

// Random kinds with no line of three yet, and a few wildcards.
void randomSettled(TestField& f, std::mt19937& rnd, int kinds, int wildPercent) {
    int k[FIELD_SIZE][FIELD_SIZE];
    for (;;) {
        for (auto& row : k)
            for (int& v : row) v = (int)(rnd() % kinds);
        bool line = false;
        for (int y = 0; y < FIELD_SIZE && !line; ++y)
            for (int x = 0; x < FIELD_SIZE && !line; ++x)
                line = (x + 2 < FIELD_SIZE && k[y][x] == k[y][x + 1] && k[y][x] == k[y][x + 2]) ||
                       (y + 2 < FIELD_SIZE && k[y][x] == k[y + 1][x] && k[y][x] == k[y + 2][x]);
        if (!line) break;
    }
    f.setKinds(k);
    // A wildcard goes only where it completes no line: in each window of
    // three through it, the other two leaves differ and neither is wild.
    auto safe = [&](int x, int y) {
        for (int d = 0; d < 2; ++d)
            for (int s = -2; s <= 0; ++s) {
                Leaf* other[2];
                int n = 0;
                bool inside = true;
                for (int i = 0; i < 3; ++i) {
                    int cx = d == 0 ? x + s + i : x, cy = d == 0 ? y : y + s + i;
                    if (cx < 0 || cy < 0 || cx >= FIELD_SIZE || cy >= FIELD_SIZE) inside = false;
                    else if (cx != x || cy != y) other[n++] = f.at(cx, cy);
                }
                if (!inside) continue;
                if (other[0]->bonus == BONUS_WILD || other[1]->bonus == BONUS_WILD || other[0]->kind == other[1]->kind)
                    return false;
            }
        return true;
    };
    for (int x = 0; x < FIELD_SIZE; ++x)
        for (int y = 0; y < FIELD_SIZE; ++y)
            if ((int)(rnd() % 100) < wildPercent && safe(x, y)) f.at(x, y)->bonus = BONUS_WILD;
}

// Plays the block turn the way the board does: quarter turns in one
// direction until a match, four at most.
bool turnUntilMatch(TestField& f, int x, int y, int direction) {
    for (int turn = 0; turn < 4; ++turn) {
        if (f.turnBlock(x, y, direction) != 0) return false;
        f.settle();
        if (f.findAndRemoveMatch()) return true;
    }
    return false;
}

}  // namespace

TEST(AutoplayBoard, HintMovesAreAcceptedAndMatch) {
    struct Case {
        int scheme, wildPercent;
    };
    const Case cases[] = {{0, 0}, {0, 8}, {1, 0}, {1, 8}};
    for (const Case& c : cases) {
        std::mt19937 rnd(4711 + c.scheme * 10 + c.wildPercent);
        int boards = 0, withHint = 0;
        for (int n = 0; n < 300; ++n) {
            TestField f;
            f.scheme = c.scheme;
            randomSettled(f, rnd, 4 + n % 5, c.wildPercent);
            if (f.countMoves() == 0) continue;
            ++boards;
            int ax, ay, bx, by, dir;
            if (c.scheme == 0) {
                if (!autoplayHintSwap(f, &ax, &ay, &bx, &by)) continue;
                ++withHint;
                f.selX = ax, f.selY = ay;
                ASSERT_EQ(f.trySwap(bx, by), 1) << "board " << n;
                f.settle();
                EXPECT_TRUE(f.findAndRemoveMatch()) << "scheme 0, board " << n << ": swap " << ax << "," << ay
                                                    << " - " << bx << "," << by;
            } else {
                if (!autoplayHintTurn(f, &ax, &ay, &dir)) continue;
                ++withHint;
                EXPECT_TRUE(turnUntilMatch(f, ax, ay, dir)) << "scheme 1, board " << n << ": block " << ax << ","
                                                            << ay << " direction " << dir;
            }
        }
        // The hint always names three leaves one move from a line.
        EXPECT_GT(boards, 250) << "scheme " << c.scheme;
        EXPECT_EQ(withHint, boards) << "scheme " << c.scheme << ", " << c.wildPercent << "% wildcards";
    }
}

// The bot's own search (used when the hint names nothing it can play) finds
// a move exactly when a plain line can be made, and the move matches.
TEST(AutoplayBoard, OwnSearchFindsPlayableMoves) {
    std::mt19937 rnd(99);
    for (int scheme = 0; scheme < 2; ++scheme)
        for (int n = 0; n < 200; ++n) {
            TestField f;
            f.scheme = scheme;
            randomSettled(f, rnd, 4 + n % 5, 0);
            bool any = f.countMoves() > 0;
            int ax, ay, bx, by, dir;
            bool found = scheme == 0 ? autoplaySearchSwap(f, &ax, &ay, &bx, &by) : autoplaySearchTurn(f, &ax, &ay, &dir);
            ASSERT_EQ(found, any) << "scheme " << scheme << ", board " << n;
            if (!found) continue;
            if (scheme == 0) {
                f.selX = ax, f.selY = ay;
                ASSERT_EQ(f.trySwap(bx, by), 1);
                f.settle();
                EXPECT_TRUE(f.findAndRemoveMatch()) << "board " << n;
            } else {
                EXPECT_TRUE(turnUntilMatch(f, ax, ay, dir)) << "board " << n;
            }
        }
}

// Bonus level: any two touching leaves of a kind are a group; lone leaves and
// empty cells are not.
TEST(AutoplayBoard, GroupsOfTheBonusLevel) {
    TestField f;
    std::vector<std::string> rows = quietBoard();
    int x = -1, y = -1;
    f.load(rows);
    EXPECT_FALSE(autoplayGroup(f, &x, &y));
    rows[5][6] = '5';
    rows[6][6] = '5';  // a pair in column 6
    f.load(rows);
    ASSERT_TRUE(autoplayGroup(f, &x, &y));
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 5);
    EXPECT_TRUE(f.removeGroup(x, y));
    std::vector<std::string> sparse(FIELD_SIZE, std::string(FIELD_SIZE, '.'));
    sparse[7][0] = '1';
    sparse[7][2] = '1';  // the same kind, but not touching
    f.load(sparse);
    EXPECT_FALSE(autoplayGroup(f, &x, &y));
}

TEST(AutoplayBoard, ModeAndSchemeFromTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
        int mode, scheme;
    };
    const Case cases[] = {{"0,0", true, 0, 0}, {"2,1", true, 2, 1}, {"1,1", true, 1, 1}, {"3,0", false, 0, 0},
                          {"0,2", false, 0, 0}, {"-1,0", false, 0, 0}, {"1", false, 0, 0}, {"1,0x", false, 0, 0},
                          {"", false, 0, 0}, {nullptr, false, 0, 0}};
    for (const Case& c : cases) {
        int m = -7, s = -7;
        EXPECT_EQ(autoplayParse(c.text, &m, &s), c.ok) << (c.text ? c.text : "null");
        if (c.ok) {
            EXPECT_EQ(m, c.mode);
            EXPECT_EQ(s, c.scheme);
        }
    }
}
