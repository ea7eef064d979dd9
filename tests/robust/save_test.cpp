// Saved files survive a writer killed at any moment, a full disk and a folder
// the game may not write: the file on disk is always one complete version,
// and a failed save keeps the previous file and says so in the log.
#include "common/tmp_root.h"
#include "robust/robust_support.h"

#include "chars/hiscore.h"
#include "res/prof.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <glob.h>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Writer {
    const char* what;
    const char* file;
    // Step k of an endless cycle of saves (each one replaces the file once).
    std::function<void(int k)> save;
    int cycle;  // steps after which the cycle repeats
};

class Saves : public TmpRoot {
protected:
    std::unique_ptr<ProfileTable> table = std::make_unique<ProfileTable>();

    void fillProfiles(int count, int salt) {
        *table = ProfileTable();
        for (int i = 0; i < count; ++i) {
            Profile& p = table->records[i];
            std::string name = "P" + std::to_string(i) + "-" + std::to_string(salt);
            std::snprintf(p.name, sizeof p.name, "%s", name.c_str());
            p.effectsVolume = 0.25f;
            p.musicVolume = 0.75f;
            p.balls = 3 + salt;
            p.small = 20;
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 3; ++b) {
                    p.levels[a][b] = i + salt;
                    p.scores[a][b] = 1000 * i + salt;
                    std::snprintf(p.data[a][b], sizeof p.data[a][b], "%d||%d||%d||", i, salt, a * 3 + b);
                }
        }
        table->count = count;
        table->current = salt % count;
    }

    // The writers the game has: profiles, high scores, and the window
    // settings ("game.ini", five keys written one after the other).
    std::vector<Writer> writers() {
        return {
            {"profSave", "profiles.ini",
             [this](int k) {
                 fillProfiles(k % 2 ? 12 : 40, k % 2);
                 iniFree();
                 profSave(table.get());
             },
             2},
            {"hiscoreSave", "highscore.dat",
             [](int k) {
                 hiscoreClear();
                 hiscoreSubmit(1000 + k % 3, k % 3 ? "Ann" : "Bob", k % 3, 0);
             },
             3},
            {"game.ini", "game.ini",
             [](int k) {
                 static const char* const keys[] = {"FlagScreen", "x", "y", "xs", "ys"};
                 int round = k / 5 % 2;
                 iniSetInt("game.ini", "main", keys[k % 5], round ? 100 + k % 5 : k % 5);
             },
             10},
        };
    }
};

// Kills a writer that saves over and over at random moments of its saves,
// hundreds of times per writer. Whatever the moment, the file is one of the
// versions a completed save leaves.
TEST_F(Saves, KilledWriterLeavesACompleteVersion) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.what);
        // The versions, from one clean pass over the cycle (twice, so the
        // state before the first step is seen as a completed version too).
        std::set<std::string> versions;
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < 2 * w.cycle; ++k) {
            w.save(k);
            versions.insert(read(w.file));
        }
        long saveUs = (long)(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
                                 .count() / (2 * w.cycle));
        ASSERT_GE(versions.size(), 2u);

        uint32_t seed = 977;
        auto rnd = [&] { seed = seed * 1103515245u + 12345u; return seed >> 8; };
        int midSave = 0;
        const int rounds = 150;
        for (int round = 0; round < rounds; ++round) {
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(ready[0]);
                for (int k = 0;; ++k) {
                    w.save(k);
                    char c = 1;
                    if (write(ready[1], &c, 1) != 1) _exit(1);
                }
            }
            close(ready[1]);
            // A few completed saves, then a kill somewhere within the next.
            int wait = 1 + (int)(rnd() % 3);
            char c;
            for (int i = 0; i < wait; ++i) ASSERT_EQ(::read(ready[0], &c, 1), 1);
            usleep((useconds_t)(rnd() % (unsigned long)(saveUs + 1)));
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(ready[0]);
            if (exists(std::string(w.file) + ".tmp")) midSave++;
            std::string now = read(w.file);
            ASSERT_TRUE(versions.count(now)) << "round " << round << ": " << now.size() << " bytes";
        }
        // Kills did land inside saves, between writing and renaming.
        EXPECT_GT(midSave, 0);
        RecordProperty(std::string(w.what) + "_killed_mid_save", midSave);
        iniFree();
    }
}

// Runs one save in a child process under limits set by `limit`; the child
// reports whether the save failed as it should.
int inChild(const std::function<void()>& limit, const std::function<void()>& save) {
    pid_t pid = fork();
    if (pid == 0) {
        limit();
        save();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// A full disk: the file-size limit stops the temporary file part-way (it
// works for root too, where a read-only mode would not).
TEST_F(Saves, FullDiskKeepsTheOldFile) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.what);
        // Five window settings alone are shorter than the log line; give the
        // file a second section so that it cannot fit either.
        if (std::string(w.file) == "game.ini") put(w.file, "[main]\r\nname=Canopy\r\n[notes]\r\n" + std::string(400, 'n') + "\r\n");
        w.save(0);
        iniFree();
        const std::string old = read(w.file);
        ASSERT_GT(old.size(), 300u);
        errClose();
        std::remove(path("gerr.log").c_str());
        // Small enough that no version fits, large enough for the log line.
        int rc = inChild(
            [] {
                std::signal(SIGXFSZ, SIG_IGN);
                struct rlimit r = {300, 300};
                setrlimit(RLIMIT_FSIZE, &r);
            },
            [&] {
                for (int k = 1; k < w.cycle; ++k) w.save(k);
            });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(read(w.file), old);
        EXPECT_FALSE(exists(std::string(w.file) + ".tmp"));
        std::vector<std::string> lines = logLines(root);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("fileSave(): cannot write " + path(w.file) + ", the old file is kept (File too large)"),
                  std::string::npos)
            << lines[0];
        iniFree();
    }
}

// A folder the game may not write. Root may write anywhere, so a test run as
// root drops to the unprivileged user "nobody" in the child first.
TEST_F(Saves, ReadOnlyFolderKeepsTheOldFile) {
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.what);
        w.save(0);
        iniFree();
        const std::string old = read(w.file);
        errClose();
        put("gerr.log", "");
        chmod(path("gerr.log").c_str(), 0666);  // the log itself stays writable
        chmod(root.c_str(), 0555);
        int rc = inChild(
            [] {
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(7);
            },
            [&] {
                for (int k = 1; k < w.cycle; ++k) w.save(k);
            });
        chmod(root.c_str(), 0755);
        if (rc == 7) GTEST_SKIP() << "cannot drop root privileges here";
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(read(w.file), old);
        std::vector<std::string> lines = logLines(root);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("fileSave(): cannot create " + path(w.file) + ".tmp (Permission denied)"),
                  std::string::npos)
            << lines[0];
        iniFree();
    }
}

// A damaged file whose copy cannot be made (here the disk fills up under
// it) is not written during the run: the damaged original stays as it was.
TEST_F(Saves, DamagedFileWithoutRoomForACopyIsNotWritten) {
    const std::string damaged = "[main]\r\nnum_user=5\r\ncurrent_user=0\r\n[0]\r\nname=Ann\r\nnotes=" +
                                std::string(2000, 'n') + "\r\n";
    put("profiles.ini", damaged);
    int rc = inChild(
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r = {1000, 1000};  // room for the log line, not for the copy
            setrlimit(RLIMIT_FSIZE, &r);
        },
        [&] {
            profLoad(table.get());
            if (table->count != 1) _exit(3);
            iniFree();  // as in the game, where other files take the cache: the save starts afresh
            profSave(table.get());
        });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read("profiles.ini"), damaged);
    std::vector<std::string> lines = logLines(root);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(path("profiles.ini") + " is damaged (num_user says 5 but 1 player sections are there) and "
                                                    "no copy of it can be made (File too large)"),
              std::string::npos)
        << lines[0];
    glob_t g;
    EXPECT_NE(glob(path("profiles.ini.damaged-*").c_str(), 0, nullptr, &g), 0) << "no partial copy is left";
    globfree(&g);
}

// Folders that are not there, or are files: the save fails cleanly and says so.
TEST_F(Saves, MissingFolderFailsWithALogLine) {
    put("notadir", "plain file");
    struct Case { const char* name; const char* reason; } cases[] = {
        {"notadir/x.ini", "Not a directory"}, {"no/such/x.ini", "No such file or directory"}};
    for (const Case& c : cases) {
        errClose();
        std::remove(path("gerr.log").c_str());
        EXPECT_EQ(fileSave(c.name, "data", 4), 0);
        std::vector<std::string> lines = logLines(root);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("(") + c.reason + ")"), std::string::npos) << lines[0];
    }
    EXPECT_EQ(read("notadir"), "plain file");
}

}  // namespace
