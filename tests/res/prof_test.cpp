#include "common/tmp_root.h"
#include "res/prof.h"
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class Prof : public TmpRoot {
protected:
    std::unique_ptr<ProfileTable> t{new ProfileTable};
    void TearDown() override {
        profSetVolumeSource(nullptr);
        profSetLeafSource(nullptr);
        TmpRoot::TearDown();
    }
};

void fill(Profile& p, int i) {
    std::memset(&p, 0, sizeof p);
    std::snprintf(p.name, sizeof p.name, "P%d", i);
    p.effectsVolume = 0.25f;
    p.musicVolume = 0.75f;
    p.started = 41 + i % 3;
    p.balls = 1 + i % 8;
    p.small = 40;
    p.type = i;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b) {
            p.scores[a][b] = 1000 * i + 10 * a + b;
            p.levels[a][b] = a * 3 + b;
            std::snprintf(p.data[a][b], sizeof p.data[a][b], "%d||%d||", i, a * 3 + b);
            p.entered[a][b] = 2000 * i + 100 * a + b;
        }
}

// The text that writing every key through the INI store one by one gives:
// the reference the single-write save must match.
std::string keyByKey(const ProfileTable& t, const char* file) {
    fileSave(file, nullptr, 0);
    iniSetInt(file, "main", "num_user", t.count);
    iniSetInt(file, "main", "current_user", t.current);
    char sec[16], key[16];
    for (int i = 0; i < t.count; ++i) {
        const Profile& p = t.records[i];
        std::snprintf(sec, sizeof sec, "%d", i);
        iniSetString(file, sec, "name", p.name);
        iniSetFloat(file, sec, "music_volume", p.effectsVolume);
        iniSetFloat(file, sec, "sound_volume", p.musicVolume);
        iniSetInt(file, sec, "balls", p.balls);
        iniSetInt(file, sec, "started", p.started);
        iniSetInt(file, sec, "type", p.type);
        iniSetInt(file, sec, "small", p.small);
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) {
                std::snprintf(key, sizeof key, "level%d%d", a, b);
                iniSetInt(file, sec, key, p.levels[a][b]);
                std::snprintf(key, sizeof key, "scores%d%d", a, b);
                iniSetInt(file, sec, key, p.scores[a][b]);
                std::snprintf(key, sizeof key, "data%d%d", a, b);
                iniSetString(file, sec, key, p.data[a][b]);
            }
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 3; ++b) {
                std::snprintf(key, sizeof key, "entered%d%d", a, b);
                iniSetInt(file, sec, key, p.entered[a][b]);
            }
    }
    return "";
}
}  // namespace

TEST_F(Prof, MissingFileGivesNoProfile) {
    profLoad(t.get());
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->current, -1);
}

TEST_F(Prof, NoPlayersGivesTheDefaultProfileWhichIsNotSaved) {
    put("profiles.ini", "[main]\r\nnum_user=0\r\n");
    profLoad(t.get());
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->current, 0);
    const Profile& p = t->records[0];
    EXPECT_STREQ(p.name, "Player");
    uint32_t bits;
    std::memcpy(&bits, &p.effectsVolume, 4);
    EXPECT_EQ(bits, 0x3EFA0BE5u);
    EXPECT_EQ(p.musicVolume, p.effectsVolume);
    EXPECT_EQ(p.balls, 3);
    EXPECT_EQ(p.small, 20);
    EXPECT_EQ(p.started, 0);
    iniFree();
    profSave(t.get());
    EXPECT_EQ(read("profiles.ini"), "[main]\r\ncurrent_user=0\r\nnum_user=0\r\n");
}

TEST_F(Prof, RoundTrip) {
    t->count = 3;
    t->current = 1;
    for (int i = 0; i < 3; ++i) fill(t->records[i], i);
    profSave(t.get());
    std::string text = read("profiles.ini");
    EXPECT_NE(text.find("[0]\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nmusic_volume=0.250000\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nsound_volume=0.750000\r\n"), std::string::npos);
    iniFree();
    std::unique_ptr<ProfileTable> back(new ProfileTable);
    profLoad(back.get());
    ASSERT_EQ(back->count, 3);
    EXPECT_EQ(back->current, 1);
    for (int i = 0; i < 3; ++i) {
        const Profile &a = t->records[i], &b = back->records[i];
        EXPECT_STREQ(a.name, b.name);
        EXPECT_EQ(a.effectsVolume, b.effectsVolume);
        EXPECT_EQ(a.musicVolume, b.musicVolume);
        EXPECT_EQ(a.started, b.started);
        EXPECT_EQ(a.balls, b.balls);
        EXPECT_EQ(a.small, b.small);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(0, std::memcmp(a.scores, b.scores, sizeof a.scores));
        EXPECT_EQ(0, std::memcmp(a.levels, b.levels, sizeof a.levels));
        EXPECT_EQ(0, std::memcmp(a.entered, b.entered, sizeof a.entered));
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 3; ++y) EXPECT_STREQ(a.data[x][y], b.data[x][y]);
    }
}

TEST_F(Prof, SingleWriteEqualsTheKeyByKeySequence) {
    // From nothing, and on top of a cached file that still holds a deleted
    // player's section (which stays, unread).
    t->count = 3;
    t->current = 2;
    for (int i = 0; i < 3; ++i) fill(t->records[i], i);
    iniFree();
    keyByKey(*t, "expected.ini");
    iniFree();
    profSave(t.get());
    EXPECT_EQ(read("profiles.ini"), read("expected.ini"));

    // With both files cached (one slot each), delete a player and save again.
    iniGetInt("expected.ini", "main", "num_user");
    profDelete(t.get(), 0);
    keyByKey(*t, "expected.ini");
    profSave(t.get());
    std::string got = read("profiles.ini");
    EXPECT_EQ(got, read("expected.ini"));
    EXPECT_NE(got.find("[2]\r\n"), std::string::npos);
}

TEST_F(Prof, AddAndDelete) {
    profSetVolumeSource([](int type) { return type == 0 ? 0.5f : 0.125f; });
    profSetLeafSource([] { return 6; });
    profAdd(t.get(), "A name longer than eleven");
    ASSERT_EQ(t->count, 1);
    EXPECT_EQ(t->current, 0);
    EXPECT_STREQ(t->records[0].name, "A name long");
    EXPECT_EQ(t->records[0].effectsVolume, 0.5f);
    EXPECT_EQ(t->records[0].musicVolume, 0.125f);
    EXPECT_EQ(t->records[0].balls, 6);
    EXPECT_EQ(t->records[0].small, 20);
    profAdd(t.get(), "B");
    profAdd(t.get(), "C");
    EXPECT_EQ(t->current, 2);

    profDelete(t.get(), 1);  // C moves down and stays current
    EXPECT_EQ(t->count, 2);
    EXPECT_STREQ(t->records[1].name, "C");
    EXPECT_EQ(t->current, 1);
    profDelete(t.get(), 1);
    EXPECT_EQ(t->current, -1);
    profDelete(t.get(), 5);
    EXPECT_EQ(t->count, 1);

    while (t->count < PROF_MAX) profAdd(t.get(), "x");
    Profile before = t->records[PROF_MAX - 1];
    profAdd(t.get(), "overflow");
    EXPECT_EQ(t->count, PROF_MAX);
    EXPECT_EQ(t->current, PROF_MAX - 1);
    EXPECT_EQ(0, std::memcmp(&before, &t->records[PROF_MAX - 1], sizeof before));
}

TEST_F(Prof, OutOfRangeValuesAreCut) {
    std::string text = "[main]\r\nnum_user=500\r\ncurrent_user=300\r\n"
                       "[0]\r\nname=" + std::string(40, 'n') + "\r\ndata12=" + std::string(600, 'd') +
                       "\r\nmusic_volume=7\r\nsound_volume=-1\r\n";
    put("profiles.ini", text);
    profLoad(t.get());
    EXPECT_EQ(t->count, 1) << "only the players whose sections are there";
    EXPECT_EQ(t->current, -1);
    EXPECT_EQ(std::string(t->records[0].name), std::string(11, 'n'));
    EXPECT_EQ(std::string(t->records[0].data[1][2]), std::string(255, 'd'));
    EXPECT_EQ(t->records[0].effectsVolume, 1.0f);
    EXPECT_EQ(t->records[0].musicVolume, 0.0f);

    iniFree();
    put("profiles.ini", "[main]\r\nnum_user=-4\r\ncurrent_user=2\r\n");
    profLoad(t.get());
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->current, 0);  // the default profile
    iniFree();
    put("profiles.ini", "[main]\r\nnum_user=2\r\ncurrent_user=-7\r\n[0]\r\n[1]\r\n");
    profLoad(t.get());
    EXPECT_EQ(t->count, 2);
    EXPECT_EQ(t->current, -1);
}

// A player quits (or the machine dies) in the middle of a save: whatever moment
// the process is killed at, the file on disk is the old version or the new one.
TEST_F(Prof, KilledSaveLeavesTheOldOrTheNewFile) {
    for (int i = 0; i < PROF_MAX; ++i) fill(t->records[i], i);
    t->count = 20;
    t->current = 0;
    profSave(t.get());
    const std::string small = read("profiles.ini");
    t->count = PROF_MAX;
    t->current = 5;
    iniFree();
    profSave(t.get());
    const std::string big = read("profiles.ini");
    ASSERT_NE(small, big);
    ASSERT_GT(big.size(), 40000u);

    // How long one save takes here (sanitizers slow it down a lot).
    auto t0 = std::chrono::steady_clock::now();
    iniFree();
    profSave(t.get());
    long saveUs = (long)std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();

    uint32_t seed = 4242;
    auto rnd = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
    int sawSmall = 0, sawBig = 0;
    for (int round = 0; round < 60; ++round) {
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Alternate the two versions, one save per go-ahead from the
            // parent, telling it after each completed save; the last save is
            // killed somewhere in its course.
            close(ready[0]);
            close(go[1]);
            char c = 1;
            for (int k = 0; ::read(go[0], &c, 1) == 1; ++k) {
                t->count = (k & 1) ? 20 : PROF_MAX;
                t->current = (k & 1) ? 0 : 5;
                iniFree();
                profSave(t.get());
                if (write(ready[1], &c, 1) != 1) _exit(1);
            }
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        // Let one to four saves complete, then start one more and kill it at a
        // random moment (up to twice a save's length, so that it sometimes
        // completes too).
        int wait = 1 + (int)(rnd() % 4);
        char c = 1;
        for (int i = 0; i < wait; ++i) {
            ASSERT_EQ(write(go[1], &c, 1), 1);
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
        }
        ASSERT_EQ(write(go[1], &c, 1), 1);
        usleep((useconds_t)(rnd() % (unsigned long)(2 * saveUs + 1)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(ready[0]);
        close(go[1]);
        std::string now = read("profiles.ini");
        ASSERT_TRUE(now == small || now == big) << "round " << round << ": " << now.size() << " bytes";
        (now == small ? sawSmall : sawBig)++;
    }
    // Kills landed after completed saves of both versions, not only before the first.
    EXPECT_GT(sawSmall, 0);
    EXPECT_GT(sawBig, 0);
    RecordProperty("old_or_new", std::to_string(sawSmall) + "/" + std::to_string(sawBig));
}

TEST_F(Prof, FullFieldsWithoutTerminatorsSaveOnlyTheirBytes) {
    t->count = 1;
    t->current = 0;
    fill(t->records[0], 0);
    std::memset(t->records[0].name, 'x', sizeof t->records[0].name);
    std::memset(t->records[0].data[0][0], 'd', sizeof t->records[0].data[0][0]);
    t->records[0].effectsVolume = 0.5f;  // the bytes right after the name
    profSave(t.get());
    std::string text = read("profiles.ini");
    EXPECT_NE(text.find("\r\nname=xxxxxxxxxxxx\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\ndata00=" + std::string(255, 'd') + "\r\n"), std::string::npos);
}

// A file from before the high-score rows were kept per slot reads as it did,
// with no rows; a leaf set the board has no images for reads as the nearest.
TEST_F(Prof, OlderFilesAndLeafSetsOutOfRange) {
    put("profiles.ini",
        "[main]\r\nnum_user=5\r\ncurrent_user=1\r\n"
        "[0]\r\nname=Old\r\nballs=99999\r\nlevel01=4\r\nscores01=900\r\ndata01=0||300||\r\n"
        "[1]\r\nname=B\r\nballs=0\r\n[2]\r\nname=C\r\nballs=-3\r\n"
        "[3]\r\nname=D\r\nballs=5\r\n[4]\r\nname=E\r\nballs=9\r\n");
    profLoad(t.get());
    ASSERT_EQ(t->count, 5);
    const Profile& old = t->records[0];
    EXPECT_EQ(old.levels[0][1], 4);
    EXPECT_EQ(old.scores[0][1], 900);
    EXPECT_STREQ(old.data[0][1], "0||300||");
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b) EXPECT_EQ(old.entered[a][b], 0);
    const int balls[5] = {8, 1, 1, 5, 8};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t->records[i].balls, balls[i]) << t->records[i].name;
}

// Without stored players the default profile is the current one; deleting the
// last player makes record 0 the default profile again.
TEST_F(Prof, TheDefaultProfileIsCurrentWhileNoPlayerIsStored) {
    EXPECT_EQ(profCurrent(t.get()), nullptr);  // before any file was read
    profAdd(t.get(), "Solo");
    t->records[0].effectsVolume = 0.1f;
    EXPECT_EQ(profCurrent(t.get()), &t->records[0]);
    profDelete(t.get(), 0);
    EXPECT_EQ(profCurrent(t.get()), nullptr);
    t->current = 0;  // as the delete dialog leaves it
    const Profile* p = profCurrent(t.get());
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "Player");
    EXPECT_NE(p->effectsVolume, 0.1f);
    t->current = 1;
    EXPECT_EQ(profCurrent(t.get()), nullptr);
}

// A damaged file's bytes are kept aside at its load; the saves after it write
// the table alone. Edited in place, the zero byte would stay, the next load
// would again count every section it finds, and the stale [7] would come back
// beside the [0] just written from it: one more copy of the player per start.
TEST_F(Prof, ASaveAfterADamagedLoadLeavesNoDamageBehind) {
    const char damaged[] = "[mai\r\n\0\0junk\r\n[7]\r\nname=Ann\r\nscores01=900\r\n";
    put("profiles.ini", std::string(damaged, sizeof damaged - 1));
    for (int start = 0; start < 3; ++start) {
        iniFree();
        profLoad(t.get());
        ASSERT_EQ(t->count, 1) << "start " << start;
        EXPECT_STREQ(t->records[0].name, "Ann");
        EXPECT_EQ(t->records[0].scores[0][1], 900);
        profSave(t.get());
    }
    std::string saved = read("profiles.ini");
    EXPECT_EQ(saved.find('\0'), std::string::npos);
    EXPECT_EQ(saved.find("junk"), std::string::npos);
    EXPECT_EQ(saved.find("[7]"), std::string::npos);
    EXPECT_EQ(saved.rfind("[main]\r\n", 0), 0u) << saved;
}
