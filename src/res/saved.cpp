// The saved files' guard: holds, kept copies of damaged files, the notices
// about both, and the clean-up of a killed run's leftovers.
#include "res/saved.h"
#include "res/lang.h"
#include "res/file.h"
#include "core/log.h"
#include "host/host.h"
#include "core/names.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

const char* const kSavedFiles[] = {"game.ini", "profiles.ini", "highscore.dat"};

// What happened to each saved file during this run, and where it lies (a
// file of the same name in another folder is another file).
enum Fate { FATE_NONE, FATE_HELD, FATE_KEPT };
Fate fates[3];
std::string fatePaths[3];

Fate fateOf(int i, const char* name) {
    return i >= 0 && fates[i] != FATE_NONE && fatePaths[i] == filePath(name) ? fates[i] : FATE_NONE;
}

void setFate(int i, const char* name, Fate f) {
    if (i < 0) return;
    fates[i] = f;
    fatePaths[i] = filePath(name);
}
// The lines of the next message box: which file and what happened to it,
// put into words in the player's language only when the box is shown (the
// language itself is read from "game.ini", one of the files checked here).
struct Notice {
    std::string name;
    const char* key;    // the caption that says what happened
    std::string extra;  // what follows it (the name of the kept copy)
};
std::vector<Notice> pendingBox;

// The box's words, with the English ones for a game whose texts are missing.
struct Words {
    const char* key;
    const char* english;
};
const Words kWords[] = {
    {"#savedTitle", "Saved files"},
    {"#savedNotFile", "not a file, not saved in this run"},
    {"#savedUnreadable", "unreadable, not saved in this run"},
    {"#savedTooLarge", "too large, not saved in this run"},
    {"#savedNoCopy", "damaged, no copy possible, not saved in this run"},
    {"#savedKept", "damaged, kept as"},
    {"#savedDetails", "Details in gerr.log."},
};

std::string words(const char* key) {
    const char* t = langCaption(key);
    if (t && *t) return t;
    for (const Words& w : kWords)
        if (!std::strcmp(w.key, key)) return w.english;
    return key;
}

int indexOf(const char* name) {
    for (int i = 0; i < 3; ++i)
        if (name && strCompareNoCase(name, kSavedFiles[i]) == 0) return i;
    return -1;
}

// The line goes to the log and, as it stands, to stderr; the notice waits
// for the message box.
void tell(const char* line, const char* name, const char* key, const std::string& extra = std::string()) {
    errPrint("%s\n", line);
    std::fprintf(stderr, "%s\n", line);
    pendingBox.push_back({name, key, extra});
}

void hold(const char* name, const std::string& line, const char* key) {
    setFate(indexOf(name), name, FATE_HELD);
    tell(line.c_str(), name, key);
}

std::string heldLine(const char* path, const char* what, const char* holds) {
    return std::string(path) + " " + what + ": the game runs without its " + holds +
           " and does not write it during this run";
}

// Writes bytes under "<path>.damaged-YYYYMMDD-HHMMSS", or "-2", "-3", ... after
// it when the name is taken: an earlier copy is never replaced. Returns the
// copy's path, or "" with errno's text in *err.
std::string keepCopy(const std::string& path, const std::string& bytes, std::string* err) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    struct tm tmNow;
    localtime_r(&now, &tmNow);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmNow);
    std::string base = path + ".damaged-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        std::string copy = n == 1 ? base : base + "-" + std::to_string(n);
        int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *err = std::strerror(errno);
            return "";
        }
        size_t done = 0;
        int e = 0;
        while (done < bytes.size()) {
            ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                e = w < 0 ? errno : ENOSPC;
                break;
            }
            done += (size_t)w;
        }
        // On the disk before the first save may replace the original.
        if (!e && fsync(fd) != 0) e = errno;
        if (close(fd) != 0 && !e) e = errno;
        if (e) {
            unlink(copy.c_str());
            *err = std::strerror(e);
            return "";
        }
        return copy;
    }
    *err = "every name for a copy is taken";
    return "";
}

bool processRunning(long pid) { return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM); }

// Write probes of processes that are gone, in one folder.
void removeProbes(const std::string& dir) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return;
    static const char kProbe[] = ".canopy-write-test-";
    const size_t n = sizeof kProbe - 1;
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, kProbe, n) != 0) continue;
        const char* digits = e->d_name + n;
        if (!*digits || std::strspn(digits, "0123456789") != std::strlen(digits) || std::strlen(digits) > 9) continue;
        if (processRunning(std::atol(digits))) continue;
        std::string p = dir + "/" + e->d_name;
        struct stat st;
        if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(p.c_str());
    }
    closedir(d);
}

}  // namespace

int savedRead(const char* name, const char* holds, std::string* bytes) {
    bytes->clear();
    if (savedHeld(name)) return SAVED_HELD;
    std::string path = filePath(name);
    char why[128];
    int problem;
    int fd = fileOpenRegular(path.c_str(), O_RDONLY, &problem, why, sizeof why);
    if (fd < 0) {
        if (problem == FILE_MISSING) return SAVED_MISSING;
        bool notFile = problem == FILE_NOT_REGULAR;
        if (notFile) std::strcat(why, ", not a file");
        hold(name, heldLine(path.c_str(), why, holds), notFile ? "#savedNotFile" : "#savedUnreadable");
        return SAVED_HELD;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > FILE_MAX_INI) {
        close(fd);
        std::snprintf(why, sizeof why, "is %lld bytes, more than the %d MiB the game reads of a saved file",
                      (long long)st.st_size, FILE_MAX_INI >> 20);
        hold(name, heldLine(path.c_str(), why, holds), "#savedTooLarge");
        return SAVED_HELD;
    }
    char buf[65536];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            std::snprintf(why, sizeof why, "cannot be read (%s)", std::strerror(errno));
            close(fd);
            bytes->clear();
            hold(name, heldLine(path.c_str(), why, holds), "#savedUnreadable");
            return SAVED_HELD;
        }
        if (r == 0 || bytes->size() + (size_t)r > (size_t)FILE_MAX_INI) break;  // grown while read: take what fits
        bytes->append(buf, (size_t)r);
    }
    close(fd);
    return SAVED_READ;
}

int savedDamaged(const char* name, const std::string& bytes, const char* why) {
    int i = indexOf(name);
    Fate f = fateOf(i, name);
    if (f != FATE_NONE) return f == FATE_KEPT;
    std::string path = filePath(name);
    std::string err;
    std::string copy = keepCopy(path, bytes, &err);
    if (copy.empty()) {
        hold(name, path + " is damaged (" + why + ") and no copy of it can be made (" + err +
                       "): the game loads what it can but does not write it during this run",
             "#savedNoCopy");
        return 0;
    }
    setFate(i, name, FATE_KEPT);
    std::string line = path + " is damaged (" + why + "): its bytes are kept in " + copy +
                       " and the game loads what it can";
    tell(line.c_str(), name, "#savedKept", copy.substr(copy.find_last_of('/') + 1));
    return 1;
}

int savedHeld(const char* name) {
    // Asked before every read and save of every file: the path, a system call
    // to find the folder, is worked out only when something is held.
    int i = indexOf(name);
    return i >= 0 && fates[i] == FATE_HELD && fateOf(i, name) == FATE_HELD;
}

void savedShowNotices() {
    if (pendingBox.empty()) return;
    std::string text;
    for (const Notice& n : pendingBox) text += n.name + ": " + words(n.key) + (n.extra.empty() ? "" : " " + n.extra) + "\n";
    text += words("#savedDetails");
    pendingBox.clear();
    hostMessageBox(text.c_str(), words("#savedTitle").c_str(), 0);
}

void savedStart() {
    std::string writeDir = fileWriteDir();
    std::string prog = filePath("data/x");
    prog = prog.substr(0, prog.size() - std::strlen("/data/x"));
    if (fileWriteDirMoved()) {
        static std::string told;
        if (told != writeDir) {
            told = writeDir;
            std::string line = "the program folder " + prog + " cannot be written: the game keeps its settings, players and scores in " + writeDir + " instead";
            errPrint("%s\n", line.c_str());
            std::fprintf(stderr, "canopy: %s\n", line.c_str());
        }
    }
    for (const char* name : kSavedFiles) {
        std::string tmp = std::string(filePath(name)) + ".tmp";
        struct stat st;
        if (lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(tmp.c_str());
    }
    // The probe is made in the program folder (the write folder may be the
    // same or the player's data folder).
    removeProbes(prog);
    if (writeDir != prog) removeProbes(writeDir);
}

void savedForget() {
    for (Fate& f : fates) f = FATE_NONE;
    pendingBox.clear();
}
