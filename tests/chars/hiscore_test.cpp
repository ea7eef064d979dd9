// The high-score table and its 960-byte file image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/log.h"
#include "chars/hiscore.h"
#include "common/tmp_root.h"

namespace {

// Assembles four bytes as a little-endian signed 32-bit value, the way the file stores scores: FF
// FF FF FF gives -1, and 39 30 00 00 gives 12345.
int32_t le32(const std::vector<unsigned char>& b, size_t at) {
    return (int32_t)((uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 |
                     (uint32_t)b[at + 3] << 24);
}

// Clearing the table before and after each test means each test starts with every row empty and
// leaves nothing behind for the next one.
class HiscoreTest : public ::testing::Test {
protected:
    void SetUp() override { hiscoreClear(); }
    void TearDown() override { hiscoreClear(); }
    TmpProgramDir root;

    // Fills table t with the given scores (best first), names "n0", "n1", ...
    void fill(int t, const std::vector<int>& scores) {
        // Table t is mode t % 3 and scheme t / 3, so table 2 is mode 2, scheme 0. Each score must
        // land at place k, so the list must not rise.
        for (size_t k = 0; k < scores.size(); k++) {
            std::string name = "n" + std::to_string(k);
            ASSERT_EQ(hiscoreSubmit(scores[k], name.c_str(), t % 3, t / 3), (int)k);
        }
    }
};

TEST_F(HiscoreTest, EmptyTableTakesOneButNotZero) {
    // Zero and negative scores are refused even when every row is free, and nothing is written.
    EXPECT_EQ(hiscoreSubmit(0, "Ann", 0, 0), -1);
    EXPECT_FALSE(root.exists("highscore.dat"));
    EXPECT_EQ(hiscoreSubmit(-5, "Ann", 0, 0), -1);

    EXPECT_EQ(hiscoreSubmit(1, "Ann", 0, 0), 0);
    // One accepted score writes the whole 960-byte image. Table 0's names start at byte 0 and its
    // scores at byte 720.
    auto file = root.readBytes("highscore.dat");
    ASSERT_EQ(file.size(), 960u);
    EXPECT_STREQ((const char*)&file[0], "Ann");
    EXPECT_EQ(le32(file, 720), 1);
    EXPECT_STREQ(hiscoreName(0, 0), "Ann");
    EXPECT_EQ(hiscoreScore(0, 0), 1);
}

TEST_F(HiscoreTest, EqualScoresKeepTheirOrderOfArrival) {
    fill(2, {900, 500, 500, 100, 90, 80, 70, 60, 50, 40});
    // An equal score goes after every row that already holds it. Rows 1 and 2 hold 500, so the new
    // one takes place 3 and pushes 40 out.
    EXPECT_EQ(hiscoreSubmit(500, "new", 2, 0), 3);
    const int scores[10] = {900, 500, 500, 500, 100, 90, 80, 70, 60, 50};
    const char* names[10] = {"n0", "n1", "n2", "new", "n3", "n4", "n5", "n6", "n7", "n8"};
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(hiscoreScore(2, k), scores[k]) << k;
        EXPECT_STREQ(hiscoreName(2, k), names[k]) << k;
    }
    // The file holds the same order.
    auto file = root.readBytes("highscore.dat");
    ASSERT_EQ(file.size(), 960u);
    for (int k = 0; k < 10; k++) {
        // Table 2's scores start at 720 + 40 * 2 = 800, four bytes a row. Its names start at 120 *
        // 2 = 240, twelve bytes a row.
        EXPECT_EQ(le32(file, 720 + 40 * 2 + 4 * k), scores[k]) << k;
        EXPECT_STREQ((const char*)&file[120 * 2 + 12 * k], names[k]) << k;
    }
}

TEST_F(HiscoreTest, ScoreEqualToTheTenthDoesNotEnterAndLeavesTheFileAlone) {
    fill(0, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    // The file is removed here, so any later write would show up as a new file.
    std::remove(root.path("highscore.dat").c_str());
    // hiscoreNewPlace only predicts the place. A score of 10 ties the tenth row and gets -1, while
    // 11 would take row 9.
    EXPECT_EQ(hiscoreNewPlace(10, "late", 0, 0, 0), -1);
    EXPECT_EQ(hiscoreNewPlace(11, "late", 0, 0, 0), 9);
    EXPECT_EQ(hiscoreSubmit(10, "late", 0, 0), -1);
    // The refused submission wrote nothing, so the removed file is still missing.
    EXPECT_FALSE(root.exists("highscore.dat"));
    EXPECT_EQ(hiscoreScore(0, 9), 10);
    EXPECT_STREQ(hiscoreName(0, 9), "n9");
    EXPECT_EQ(hiscoreSubmit(11, "late", 0, 0), 9);
    EXPECT_STREQ(hiscoreName(0, 9), "late");
}

TEST_F(HiscoreTest, EachModeAndSchemeWritesOnlyItsOwnBytes) {
    struct Case { int mode, scheme, namesAt, scoresAt; };
    // Each table is mode + 3 * scheme. Its names start at 120 times that and its scores at 720 +
    // 40 times that; mode 1, scheme 1 is table 4, at 480 and 880.
    const Case cases[] = {{0, 0, 0, 720}, {1, 0, 120, 760}, {2, 0, 240, 800},
                          {0, 1, 360, 840}, {1, 1, 480, 880}, {2, 1, 600, 920}};
    for (const Case& c : cases) {
        hiscoreClear();
        // The scores fall by one each time, so row k gets 0x01020304 - k. The 11-letter name fills
        // 11 bytes plus the terminator.
        for (int k = 0; k < 10; k++) hiscoreSubmit(0x01020304 - k, "ABCDEFGHIJK", c.mode, c.scheme);
        auto file = root.readBytes("highscore.dat");
        ASSERT_EQ(file.size(), 960u);
        // Every byte outside this table's name and score ranges must stay zero. This proves a
        // write touches only its own table.
        for (int i = 0; i < 960; i++) {
            bool name = i >= c.namesAt && i < c.namesAt + 120;
            bool score = i >= c.scoresAt && i < c.scoresAt + 40;
            if (name) {
                int j = (i - c.namesAt) % 12;
                ASSERT_EQ(file[i], j < 11 ? 'A' + j : 0) << c.mode << c.scheme << " byte " << i;
            } else if (score) {
                int k = (i - c.scoresAt) / 4, j = (i - c.scoresAt) % 4;
                // Byte j of row k is the score shifted right by 8 * j, the little-endian order.
                ASSERT_EQ(file[i], (unsigned char)((0x01020304 - k) >> (8 * j))) << "byte " << i;
            } else {
                ASSERT_EQ(file[i], 0) << c.mode << c.scheme << " byte " << i;
            }
        }
    }
}

TEST_F(HiscoreTest, NamesAreCutToElevenAndAMissingNameIsPlayer) {
    struct Case { const char* in; const char* stored; };
    const Case cases[] = {
        {"Elevenchars", "Elevenchars"},
        {"Twelve chars", "Twelve char"},
        {"a very long player name", "a very long"},
        {"", HISCORE_DEFAULT_NAME},
        {nullptr, HISCORE_DEFAULT_NAME},
    };
    int k = 0;
    for (const Case& c : cases) {
        // Mode 1, scheme 1 reads back as table 4. The falling scores put case k in row k.
        ASSERT_EQ(hiscoreSubmit(1000 - k, c.in, 1, 1), k);
        EXPECT_STREQ(hiscoreName(4, k), c.stored) << k;
        k++;
    }
    // The file holds the cut name with its terminator.
    auto file = root.readBytes("highscore.dat");
    ASSERT_EQ(file.size(), 960u);
    // Row 1 of table 4 is at 480 + 12. The 12-letter name is stored as 11 letters and a zero.
    EXPECT_EQ(std::string((const char*)&file[480 + 12], 12), std::string("Twelve char\0", 12));
    EXPECT_STREQ(HISCORE_DEFAULT_NAME, "Player");
}

TEST_F(HiscoreTest, LoadReadsWhatTheFileHolds) {
    // Missing file: the table stays as it is.
    hiscoreSubmit(7, "kept", 0, 0);
    std::remove(root.path("highscore.dat").c_str());
    // With no file, loading changes nothing.
    hiscoreLoad();
    EXPECT_STREQ(hiscoreName(0, 0), "kept");

    std::vector<unsigned char> image(960, 0);
    // Row 3 of table 5: its name is at 600 + 36 and its score at 920 + 12.
    std::memcpy(&image[600 + 12 * 3], "Zed", 4);
    image[920 + 4 * 3] = 0x39;  // 12345 = 0x3039
    image[920 + 4 * 3 + 1] = 0x30;
    // The 12 bytes with no zero fill row 1 of table 0, and loading keeps only the first 11.
    std::memcpy(&image[12], "TwelveLetter", 12);  // no terminator: cut to 11
    // Bytes 724 to 727 are row 1 of table 0's score. Loading keeps the -1, even though a
    // submission would refuse such a score.
    image[724] = 0xFF;
    image[725] = 0xFF;
    image[726] = 0xFF;
    image[727] = 0xFF;  // -1
    root.put("highscore.dat", image.data(), image.size());
    errClose();  // the log of this test's root
    hiscoreLoad();
    // The log is closed again so its bytes are on disk before the test reads it. The load leaves a
    // line naming highscore.dat.
    errClose();
    auto log = root.readBytes("gerr.log");
    EXPECT_NE(std::string(log.begin(), log.end()).find("highscore.dat"), std::string::npos);
    EXPECT_STREQ(hiscoreName(5, 3), "Zed");
    EXPECT_EQ(hiscoreScore(5, 3), 12345);
    // Row 0 of the image is all zeros, so loading replaces "kept" with an empty name and score.
    EXPECT_STREQ(hiscoreName(0, 0), "");
    EXPECT_STREQ(hiscoreName(0, 1), "TwelveLette");
    EXPECT_EQ(hiscoreScore(0, 1), -1);

    // A short file replaces only what it holds: all names and the first score.
    hiscoreClear();
    hiscoreSubmit(50, "a", 2, 1);
    hiscoreSubmit(40, "b", 2, 1);
    // 724 bytes hold all 720 name bytes but only the first score.
    std::vector<unsigned char> part(724, 0);
    std::memcpy(&part[0], "short", 6);
    part[720] = 9;
    root.put("highscore.dat", part.data(), part.size());
    hiscoreLoad();
    EXPECT_STREQ(hiscoreName(0, 0), "short");
    EXPECT_EQ(hiscoreScore(0, 0), 9);
    // Table 5's names came from the zeroed name area of the short file, while its scores stay as
    // submitted.
    EXPECT_STREQ(hiscoreName(5, 0), "");  // names were in the file
    EXPECT_EQ(hiscoreScore(5, 0), 50);    // scores were not
    EXPECT_EQ(hiscoreScore(5, 1), 40);
}

TEST_F(HiscoreTest, OutOfRangeModesAndIndexesAreRefused) {
    // A mode above 2, a scheme above 1 or a negative mode returns -1 and writes no file.
    EXPECT_EQ(hiscoreSubmit(100, "x", 3, 0), -1);
    EXPECT_EQ(hiscoreSubmit(100, "x", 0, 2), -1);
    EXPECT_EQ(hiscoreSubmit(100, "x", -1, 0), -1);
    EXPECT_FALSE(root.exists("highscore.dat"));
    // Reads outside the six tables or past row 9 give an empty name or a score of 0.
    EXPECT_STREQ(hiscoreName(6, 0), "");
    EXPECT_EQ(hiscoreScore(0, 10), 0);
    EXPECT_EQ(hiscoreScore(-1, 0), 0);
}

}  // namespace

// A game that has a row already (given up, continued, given up again) keeps
// one: a higher result replaces the row, a lower or equal one leaves the table
// and the file alone. A row pushed out of the table is the game's no longer.
// The place announced before (hiscoreNewPlace, which writes nothing) is the
// row the game's new score then stands in, or none when its row stayed.
TEST_F(HiscoreTest, AGameSubmittedAgainStandsOnce) {
    // Each case gives the table before the game's second result and what must hold afterwards.
    struct Case {
        const char* what;
        std::vector<int> before;  // table 1, names n0, n1, ...; "Bob" enters at 700 where given
        int bobAt;                // Bob's row before the second result, -1 none
        // entered is the score this game had entered before, with 0 meaning another game. score is
        // the new result. standing is what hiscoreSubmitGame must return, with 0 when the game
        // ends with no row.
        int entered, score, standing;
        std::vector<int> after;   // scores of table 1 afterwards
        std::vector<int> bobRows; // Bob's rows afterwards
    } cases[] = {
        {"higher replaces", {900, 500, 300}, 1, 700, 1100, 1100, {1100, 900, 500, 300}, {0}},
        {"lower keeps", {900, 500, 300}, 1, 700, 600, 700, {900, 700, 500, 300}, {1}},
        {"equal keeps", {900, 500, 300}, 1, 700, 700, 700, {900, 700, 500, 300}, {1}},
        {"another game adds", {900, 500, 300}, 1, 0, 800, 800, {900, 800, 700, 500, 300}, {1, 2}},
        {"pushed out: enters anew", {990, 980, 970, 960, 950, 940, 930, 920, 910, 905}, -1, 700, 1000, 1000,
         {1000, 990, 980, 970, 960, 950, 940, 930, 920, 910}, {0}},
        {"pushed out: too low", {990, 980, 970, 960, 950, 940, 930, 920, 910, 905}, -1, 700, 800, 0,
         {990, 980, 970, 960, 950, 940, 930, 920, 910, 905}, {}},
    };
    for (const Case& c : cases) {
        hiscoreClear();
        std::vector<int> seed = c.before;
        // Bob's earlier 700 goes in at bobAt, which keeps the seed in falling order so each row
        // lands where inserted.
        if (c.bobAt >= 0) seed.insert(seed.begin() + c.bobAt, 700);
        for (size_t k = 0; k < seed.size(); k++)
            hiscoreSubmit(seed[k], (int)k == c.bobAt ? "Bob" : ("n" + std::to_string(k)).c_str(), 1, 0);
        std::vector<unsigned char> fileBefore = root.readBytes("highscore.dat");
        // The place is asked for before submitting, and the file must be unchanged by asking.
        int place = hiscoreNewPlace(c.score, "Bob", 1, 0, c.entered);
        EXPECT_EQ(root.readBytes("highscore.dat"), fileBefore) << c.what;
        EXPECT_EQ(hiscoreSubmitGame(c.score, "Bob", 1, 0, c.entered), c.standing) << c.what;
        // Only when the new result stands and differs from the one entered has a row moved, so the
        // announced place must then hold Bob and the new score.
        if (c.standing == c.score && c.score != c.entered) {
            ASSERT_GE(place, 0) << c.what;
            EXPECT_EQ(hiscoreScore(1, place), c.score) << c.what;
            EXPECT_STREQ(hiscoreName(1, place), "Bob") << c.what;
        } else {
            EXPECT_EQ(place, -1) << c.what;
        }
        std::vector<int> bob;
        // Rows past the expected list must read 0. Bob's rows are gathered by name so a duplicate
        // would show.
        for (int k = 0; k < HISCORE_ENTRIES; k++) {
            if (k < (int)c.after.size()) {
                EXPECT_EQ(hiscoreScore(1, k), c.after[k]) << c.what << " row " << k;
            } else {
                EXPECT_EQ(hiscoreScore(1, k), 0) << c.what << " row " << k;
            }
            if (!std::strcmp(hiscoreName(1, k), "Bob")) bob.push_back(k);
        }
        EXPECT_EQ(bob, c.bobRows) << c.what;
        std::vector<unsigned char> file = root.readBytes("highscore.dat");
        EXPECT_EQ(file.size(), 960u);
        // When the earlier score stands, the file is not rewritten either.
        if (c.standing == c.entered && c.entered > 0) {
            EXPECT_EQ(file, fileBefore) << c.what;
        }
    }
}
