// The player's saved files through the real program, started headless in a
// temporary program folder: whatever state "profiles.ini", "highscore.dat" and
// "game.ini" are in, what they held is never replaced by less. Unreadable
// ones are left alone for the run, damaged ones are kept aside byte for byte
// before the game takes what it can, and each case says so in one line.
#include "common/tmp_root.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const uid_t kNobody = 65534;

// Three players as a player would have them; the game's own version of it
// (what it writes back) is made by a first run.
const char* kPlayers =
    "[main]\nnum_user=3\ncurrent_user=1\n"
    "[0]\nname=Ann\nballs=2\nsmall=10\nlevel10=4\nscores10=1234\ndata10=1||2||\n"
    "[1]\nname=Bob\nballs=5\nstarted=22\nlevel02=7\nscores02=99000\n"
    "[2]\nname=Cy\nballs=7\nmusic_volume=0.25\n";

// Whether a run can be made as a user whom permission bits stop: any user
// but root, or root that can become "nobody".
bool permissionsCanBeTried() {
    if (geteuid() != 0) return true;
    pid_t pid = fork();
    if (pid == 0) _exit(setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Ran {
    int code = -1;     // exit status; -1 when it had to be killed
    std::string err;   // what it wrote to stderr
};

class SavedFiles : public TmpRoot {
protected:
    void SetUp() override {
        TmpRoot::SetUp();
        chmod(root.c_str(), 0777);  // also for runs as an unprivileged user
        ASSERT_EQ(symlink(CANOPY_TEST_DATA_DIR, path("data").c_str()), 0);
    }
    void TearDown() override {
        std::string cmd = "chmod -R u+rwX '" + root + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
        TmpRoot::TearDown();
    }

    // Names in the folder that start with prefix.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        DIR* d = opendir(root.c_str());
        while (dirent* e = d ? readdir(d) : nullptr)
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) out.push_back(e->d_name);
        if (d) closedir(d);
        return out;
    }

    // Runs the program headless; as the unprivileged user "nobody" when asked
    // and the tests run as root (to whom permission bits mean nothing). A short
    // run that does not end within a minute is killed: it was blocked. Runs
    // that play (--autoplay) get four minutes, as a sanitizer build on a busy
    // machine needs them.
    Ran run(const std::vector<std::string>& args, bool unprivileged = false,
            const std::vector<std::string>& env = {}) const {
        Ran r;
        std::string errPath = path("stderr.txt");
        pid_t pid = fork();
        if (pid == 0) {
            int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(fd, 2);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            if (unprivileged && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                _exit(120);
            for (const std::string& e : env) putenv(strdup(e.c_str()));
            if (chdir(root.c_str()) != 0) _exit(121);
            std::vector<std::string> all = {CANOPY_BUILD_DIR "/canopy", "--headless", "--root", root};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(&a[0]);
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(122);
        }
        int status = 0;
        bool plays = std::find(args.begin(), args.end(), "--autoplay") != args.end();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(plays ? 240 : 60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.err = read("stderr.txt");
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = read("stderr.txt");
        return r;
    }
    Ran steps(long n, bool unprivileged = false) const { return run({"--steps", std::to_string(n)}, unprivileged); }
};

// The player sections of a profiles.ini, from "[0]" on.
std::string playersOf(const std::string& ini) {
    size_t p = ini.find("[0]");
    return p == std::string::npos ? "<no players>" : ini.substr(p);
}

// A table of 960 bytes as the game writes it: names, then little-endian scores.
std::string scoreTable() {
    std::string b(960, '\0');
    for (int t = 0; t < 6; ++t)
        for (int k = 0; k < 10; ++k) {
            std::snprintf(&b[(size_t)(120 * t + 12 * k)], 12, "P%d-%d", t, k);
            uint32_t v = 90000u - 1000u * (uint32_t)k;
            for (int i = 0; i < 4; ++i) b[(size_t)(720 + 40 * t + 4 * k + i)] = (char)(v >> (8 * i));
        }
    return b;
}

// What stands where the saved file should be.
enum Make { BYTES, FIFO, FOLDER, HUGE };

enum Outcome {
    KEPT,        // a .damaged copy holds the original bytes; the next save holds every player there was
    UNTOUCHED,   // the file is exactly as it was after the run
    AS_WRITTEN,  // read as the game's own file, written back the same, nothing said
};

TEST_F(SavedFiles, DamagedOrUnreadableFilesAreNeverReplacedByLess) {
    // The game's own files, from a first run over the hand-made ones.
    put("profiles.ini", kPlayers);
    ASSERT_EQ(steps(5).code, 0);
    const std::string players = read("profiles.ini");
    const std::string settings = read("game.ini");
    ASSERT_NE(players.find("[2]"), std::string::npos) << players;
    ASSERT_FALSE(exists("gerr.log")) << "the game's own files are not damaged:\n" << read("gerr.log");
    std::string cut = players.substr(0, players.find("[2]"));
    std::string random;
    for (int i = 0; i < 3000; ++i) random += (char)((i * 7919 + i / 13) % 256);

    struct Case {
        const char* what;
        const char* file;
        std::string bytes;      // put in place of the game's own version
        const char* says;       // in gerr.log and on stderr; null: nothing said
        Outcome outcome;
        std::string players;    // KEPT profiles: the player sections the next save holds
        bool unprivileged = false;
        bool gameOver = false;  // play until a game ends (a result goes into the scores)
        Make make = BYTES;
    } cases[] = {
        {"byte-order mark", "profiles.ini", "\xEF\xBB\xBF" + players, nullptr, AS_WRITTEN, ""},
        {"zero byte before [main]", "profiles.ini", std::string(1, '\0') + players, "(it holds a zero byte)", KEPT,
         playersOf(players)},
        {"damaged first line", "profiles.ini", "\xFF\xFE" + players,
         "(its [main] section is missing)", KEPT, playersOf(players)},
        {"num_user beyond the sections", "profiles.ini",
         std::string(players).replace(players.find("num_user=3"), 10, "num_user=125"),
         "(num_user says 125 but 3 player sections are there)", KEPT, playersOf(players)},
        {"cut short before the last player", "profiles.ini", cut,
         "(num_user says 3 but 2 player sections are there)", KEPT, playersOf(cut)},
        {"profiles.ini unreadable", "profiles.ini", players, "cannot be opened (Permission denied)", UNTOUCHED, "",
         true},
        {"highscore.dat unreadable through a game over", "highscore.dat", scoreTable(),
         "cannot be opened (Permission denied)", UNTOUCHED, "", true, true},
        {"highscore.dat of 1 MB", "highscore.dat", scoreTable() + std::string(1000000 - 960, 'x'),
         "(it holds 1000000 of 960 bytes)", KEPT, ""},
        {"highscore.dat cut short", "highscore.dat", scoreTable().substr(0, 700), "(it holds 700 of 960 bytes)", KEPT,
         ""},
        {"game.ini of random bytes", "game.ini", random, "(it holds a zero byte)", KEPT, ""},
        {"game.ini of 100 MB", "game.ini", "", "is 104857600 bytes, more than the 4 MiB", UNTOUCHED, "", false, false,
         HUGE},
        // Not a file: refused at once, where opening it used to wait for ever.
        {"profiles.ini a FIFO", "profiles.ini", "", "is a FIFO, not a file", UNTOUCHED, "", false, false, FIFO},
        {"highscore.dat a FIFO", "highscore.dat", "", "is a FIFO, not a file", UNTOUCHED, "", false, false, FIFO},
        {"game.ini a FIFO", "game.ini", "", "is a FIFO, not a file", UNTOUCHED, "", false, false, FIFO},
        {"profiles.ini a folder", "profiles.ini", "", "is a folder, not a file", UNTOUCHED, "", false, false, FOLDER},
    };
    const bool permissions = permissionsCanBeTried();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unprivileged && !permissions) {
            RecordProperty(std::string("skipped: ") + c.what, "cannot drop root privileges here");
            continue;
        }
        for (const char* file : {"profiles.ini", "highscore.dat", "game.ini"})
            for (const std::string& n : named(file)) {
                std::remove(path(n).c_str());
                rmdir(path(n).c_str());
            }
        std::remove(path("gerr.log").c_str());
        put("profiles.ini", players);
        put("game.ini", settings);
        std::remove(path(c.file).c_str());
        if (c.make == BYTES) put(c.file, c.bytes);
        if (c.make == FIFO) {
            ASSERT_EQ(mkfifo(path(c.file).c_str(), 0644), 0);
        }
        if (c.make == FOLDER) {
            ASSERT_EQ(mkdir(path(c.file).c_str(), 0755), 0);
        }
        if (c.make == HUGE) {
            put(c.file, "");
            ASSERT_EQ(truncate(path(c.file).c_str(), 100 << 20), 0);  // sparse: no 100 MB written
        }
        struct stat before;
        ASSERT_EQ(lstat(path(c.file).c_str(), &before), 0);
        if (c.unprivileged) chmod(path(c.file).c_str(), 0);
        Ran r = c.gameOver ? run({"--steps", "20000", "--autoplay", "0,0"}, c.unprivileged) : steps(5, c.unprivileged);
        EXPECT_EQ(r.code, 0) << "killed when -1: blocked\n" << r.err;
        if (c.unprivileged) chmod(path(c.file).c_str(), 0644);
        std::string log = read("gerr.log");
        if (c.says) {
            // One line naming the file, in the log and on stderr alike.
            std::string line = log.substr(std::min(log.size(), log.find(path(c.file))));
            line = line.substr(0, line.find('\n'));
            EXPECT_NE(line.find(c.says), std::string::npos) << log;
            EXPECT_NE(r.err.find(line + "\n"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("[message box] Saved files: " + std::string(c.file)), std::string::npos) << r.err;
        } else {
            EXPECT_FALSE(exists("gerr.log")) << log;
        }
        std::vector<std::string> copies = named(std::string(c.file) + ".damaged-");
        switch (c.outcome) {
        case KEPT:
            EXPECT_EQ(copies.size(), 1u);
            for (const std::string& copy : copies) {
                EXPECT_EQ(read(copy), c.bytes) << "the copy holds the original bytes";
                EXPECT_NE(log.find(path(copy)), std::string::npos) << "the line names the copy\n" << log;
            }
            if (std::string(c.file) == "profiles.ini") {
                EXPECT_EQ(playersOf(read(c.file)), c.players) << "the next save holds every player there was";
            }
            break;
        case UNTOUCHED: {
            EXPECT_TRUE(copies.empty());
            struct stat after = {};
            EXPECT_EQ(lstat(path(c.file).c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(after.st_mtime, before.st_mtime);
            if (c.make == BYTES) {
                EXPECT_EQ(read(c.file), c.bytes);
            }
            break;
        }
        case AS_WRITTEN:
            EXPECT_TRUE(copies.empty());
            EXPECT_EQ(read(c.file), players);
            break;
        }
    }
}

// A killed run leaves a saved file's "NAME.tmp" and maybe the write probe;
// the next start removes exactly those.
// The box speaks the player's language, in UTF-8 like every message; the
// log line stays English, for whoever reads it to mend the file.
TEST_F(SavedFiles, TheNoticeBoxSpeaksThePlayersLanguage) {
    struct Case {
        const char* locale;
        const char* says;
    } cases[] = {
        {"C", "[message box] Saved files: profiles.ini: damaged, kept as profiles.ini.damaged-"},
        {"de_DE.UTF-8", "[message box] Gespeicherte Dateien: profiles.ini: besch\xC3\xA4" "digt, aufbewahrt als profiles.ini.damaged-"},
        {"fr_FR.UTF-8", "[message box] Fichiers enregistr\xC3\xA9s: profiles.ini: endommag\xC3\xA9, conserv\xC3\xA9 sous le nom profiles.ini.damaged-"},
        {"es_ES.UTF-8", "[message box] Archivos guardados: profiles.ini: da\xC3\xB1" "ado, guardado como profiles.ini.damaged-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        for (const std::string& n : named("profiles.ini")) std::remove(path(n).c_str());
        std::remove(path("game.ini").c_str());
        std::remove(path("gerr.log").c_str());
        put("profiles.ini", std::string(1, '\0') + "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\n");
        Ran r = run({"--steps", "5"}, false, {std::string("LC_ALL=") + c.locale});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(read("gerr.log").find("is damaged (it holds a zero byte): its bytes are kept in"), std::string::npos);
    }
}

TEST_F(SavedFiles, StartRemovesLeftoversOfAKilledRunAndNothingElse) {
    const std::string gone = std::to_string(1 << 22 | 12345);  // above any pid this machine hands out
    const std::string leftovers[] = {"profiles.ini.tmp", "highscore.dat.tmp", "game.ini.tmp",
                                     ".canopy-write-test-" + gone};
    const std::string others[] = {"keep.tmp", "notes.ini.tmp", "profiles.ini.tmp.bak",
                                  ".canopy-write-test-" + std::to_string(getpid()),  // a running process's
                                  ".canopy-write-test-x"};
    for (const std::string& n : leftovers) put(n, "left");
    for (const std::string& n : others) put(n, "mine");
    ASSERT_EQ(steps(2).code, 0);
    for (const std::string& n : leftovers) EXPECT_FALSE(exists(n)) << n;
    for (const std::string& n : others) EXPECT_EQ(read(n), "mine") << n;
}

// A program folder that cannot be written sends the saved files to the
// player's data folder, and the player is told where they went.
TEST_F(SavedFiles, ReadOnlyProgramFolderSaysWhereFilesGo) {
    if (!permissionsCanBeTried()) GTEST_SKIP() << "cannot drop root privileges here";
    std::string home = path("home");
    ASSERT_EQ(mkdir(home.c_str(), 0777), 0);
    chmod(home.c_str(), 0777);
    chmod(root.c_str(), 0555);
    Ran r = run({"--steps", "2"}, true, {"XDG_DATA_HOME=" + home});
    chmod(root.c_str(), 0777);
    EXPECT_EQ(r.code, 0) << r.err;
    std::string line = "the program folder " + root + " cannot be written: the game keeps its settings, players and scores in " +
                       home + "/canopy instead";
    EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
    std::ifstream f(home + "/canopy/gerr.log");
    std::stringstream log;
    log << f.rdbuf();
    EXPECT_NE(log.str().find(line), std::string::npos) << log.str();
    EXPECT_TRUE(exists("home/canopy/game.ini"));
}

// Data the game cannot do without: each problem is one line naming the file,
// at most one box, and a log that stays short however long the run.
TEST_F(SavedFiles, MissingOrGarbledDataIsNamedOnce) {
    // The data folder rebuilt from links, so that single files can be taken out.
    std::remove(path("data").c_str());
    ASSERT_EQ(mkdir(path("data").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path("data/snd").c_str(), 0755), 0);
    auto link = [&](const std::string& rel) {
        ASSERT_EQ(symlink((std::string(CANOPY_TEST_DATA_DIR) + "/" + rel).c_str(), path("data/" + rel).c_str()), 0);
    };
    link("dynamic.pk");
    DIR* d = opendir(CANOPY_TEST_DATA_DIR "/snd");
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.' && std::strcmp(e->d_name, "sound.ini") != 0) link(std::string("snd/") + e->d_name);
    closedir(d);

    // No base.pk: one line and one box for the pack, not one per picture.
    Ran r = steps(20);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(read("gerr.log").find("fileOpenPack(): " + path("data/base.pk") + ": file not found"), std::string::npos)
        << read("gerr.log");
    size_t boxes = 0;
    for (size_t p = r.err.find("[message box]"); p != std::string::npos; p = r.err.find("[message box]", p + 1)) boxes++;
    EXPECT_EQ(boxes, 1u) << r.err;
    EXPECT_NE(r.err.find("[message box] file not found: data/base.pk"), std::string::npos) << r.err;
    link("base.pk");

    // No sound list, or one of noise: named, and the sounds it cannot find
    // then are logged once each, not every time they play.
    std::string noise;
    for (int i = 0; i < 2000; ++i) noise += (char)((i * 131 + 7) % 256);
    struct Case { const char* what; const char* bytes; const char* says; } cases[] = {
        {"missing", nullptr, "sndLoadLib(): data/snd/sound.ini not found"},
        {"noise", noise.c_str(), "sndLoadLib(): data/snd/sound.ini names no sound files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(path("gerr.log").c_str());
        if (c.bytes) put("data/snd/sound.ini", std::string(c.bytes, noise.size()));
        r = run({"--steps", "6000", "--autoplay", "0,0"});
        EXPECT_EQ(r.code, 0) << r.err;
        std::string log = read("gerr.log");
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        // A line for each of the game's few dozen sounds at most; it used to
        // be a line for every sound played.
        EXPECT_LT(std::count(log.begin(), log.end(), '\n'), 60) << log;
    }
}

}  // namespace
