// Paths, stdio files, whole-file loads and atomic saves, and z-format inflation.
#include "res/file.h"
#include "res/saved.h"
#include "core/mem.h"
#include "core/log.h"
#include "host/host.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

int filePackLoad(const char* name, void** data, int* found);  // pack.cpp
int filePackHas(const char* name);                              // pack.cpp

static char pathBuf[FILE_PATH_LEN];

// The length of the program's folder in its path: what comes before the last
// slash (0 when there is none).
static size_t programDirLength(const char* prog) {
    size_t n = 0;
    for (size_t i = 0; prog[i]; ++i)
        if (prog[i] == '/' || prog[i] == '\\') n = i;
    return n;
}

int fileDirWritable(const char* dir) {
    if (!dir) return 0;
    std::string probe = std::string(*dir ? dir : ".") + "/.canopy-write-test-" + std::to_string(getpid());
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 0;
    close(fd);
    unlink(probe.c_str());
    return 1;
}

static void makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

// The player's data folder of the XDG base directories; empty when neither
// variable gives an absolute path.
static std::string userDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/canopy";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/canopy";
    return std::string();
}

static bool writeDirMoved;

int fileWriteDirMoved() {
    fileWriteDir();
    return writeDirMoved;
}

const char* fileWriteDir() {
    // Decided once per program folder and environment: the probe writes a
    // file. Every path of a written file asks, so telling that nothing changed
    // allocates nothing and costs one stat, of the marker.
    static std::string prog, marker, xdgSeen, homeSeen, dir;
    static bool decided, installedSeen;
    const char* path = hostProgramPath();
    size_t n = programDirLength(path);
    bool sameProg = decided && prog.size() == n && std::memcmp(prog.data(), path, n) == 0;
    if (!sameProg) {
        prog.assign(path, n);
        marker = prog + "/installed";
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    struct stat st;
    bool installed = stat(marker.c_str(), &st) == 0;
    if (sameProg && installed == installedSeen && xdgSeen == (xdg ? xdg : "") && homeSeen == (home ? home : ""))
        return dir.c_str();
    decided = true;
    installedSeen = installed;
    xdgSeen = xdg ? xdg : "";
    homeSeen = home ? home : "";
    dir = prog;
    writeDirMoved = false;
    // A folder that does not exist holds no game either: nothing moves elsewhere.
    if (stat((prog.empty() ? "/" : prog.c_str()), &st) != 0) return dir.c_str();
    if (installed || !fileDirWritable(prog.c_str())) {
        std::string user = userDataDir();
        if (!user.empty()) {
            makeDirs(user);
            dir = user;
            writeDirMoved = !installed;
        }
    }
    return dir.c_str();
}

const char* filePath(const char* name) {
    size_t nameLen = name ? std::strlen(name) : 0;
    bool written = name && !std::strchr(name, '/') && !std::strchr(name, '\\');
    const char* dir = written ? fileWriteDir() : hostProgramPath();
    size_t dirLen = written ? std::strlen(dir) : programDirLength(dir);
    if (dirLen + 1 + nameLen > FILE_PATH_LEN - 1) {
        pathBuf[0] = 0;  // too long: opens nothing rather than a cut-off name
        return pathBuf;
    }
    std::memcpy(pathBuf, dir, dirLen);
    pathBuf[dirLen] = '/';
    std::memcpy(pathBuf + dirLen + 1, name ? name : "", nameLen);
    pathBuf[dirLen + 1 + nameLen] = 0;
    return pathBuf;
}

static fileTraceFn traceFn = nullptr;

void fileSetTrace(fileTraceFn fn) { traceFn = fn; }

static int lastProblem;

int fileLastProblem() { return lastProblem; }

static const char* kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a folder";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

int fileOpenRegular(const char* path, int flags, int* problem, char* why, int whySize) {
    *problem = FILE_MISSING;
    if (whySize > 0) why[0] = 0;
    if (!path || !*path) return -1;
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of
    // waiting for a writer, and fstat then tells what it is.
    int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT || e == ENOTDIR) {
            std::snprintf(why, (size_t)whySize, "is missing");
        } else if (e == EISDIR) {
            *problem = FILE_NOT_REGULAR;
            std::snprintf(why, (size_t)whySize, "is a folder");
        } else {
            *problem = FILE_UNREADABLE;
            std::snprintf(why, (size_t)whySize, "cannot be opened (%s)", std::strerror(e));
        }
        return -1;
    }
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *problem = FILE_NOT_REGULAR;
        std::snprintf(why, (size_t)whySize, "is %s", kindOf(st.st_mode));
        close(fd);
        return -1;
    }
    // The status flags are the caller's (F_SETFL takes only those it can
    // change from them): no F_GETFL round trip, a system call per file read.
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *problem = FILE_FOUND;
    return fd;
}

static bool readOnly;  // fileSetReadOnly

static FILE* openPath(const char* name, int mode) {
    lastProblem = FILE_MISSING;
    if (!name || !*name) return nullptr;
    const char* path = filePath(name);
    if (!*path) return nullptr;
    if (mode == 1 && savedHeld(name)) {
        lastProblem = FILE_UNREADABLE;  // already told
        return nullptr;
    }
    if (mode != 1 && readOnly) return nullptr;
    int flags = mode == 1 ? O_RDONLY : mode == 2 ? O_WRONLY | O_CREAT | O_TRUNC : O_RDWR;
    char why[128];
    int problem;
    int fd = fileOpenRegular(path, flags, &problem, why, sizeof why);
    if (fd < 0) {
        // A missing file is an everyday answer its caller handles; the
        // others are a mistake in the folder that nothing else will name.
        if (problem == FILE_NOT_REGULAR) errPrint("fileOpen(): %s %s, not a file: not %s\n", path, why, mode == 1 ? "read" : "written");
        lastProblem = problem;  // after the log line, whose own opening sets it too
        return nullptr;
    }
    lastProblem = problem;
    FILE* f = fdopen(fd, mode == 1 ? "rb" : mode == 2 ? "wb" : "r+b");
    if (!f) close(fd);
    return f;
}

FILE* fileOpen(const char* name, int mode) {
    FILE* f = openPath(name, mode);
    if (traceFn && mode == 1 && name && *name) traceFn(name, f != nullptr);
    return f;
}

int fileClose(FILE* f) {
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

void fileSeek(FILE* f, long offset) {
    if (f) std::fseek(f, offset, SEEK_SET);
}

long fileSize(FILE* f) {
    if (!f) return 0;
    // The descriptor's size once buffered writes are out: one system call
    // for a file just opened, where the seeks to the end and back below take
    // three or four (7 % of the time of the fuzz target that loads and saves
    // profiles.ini, before).
    struct stat st;
    if (std::fflush(f) == 0 && fileno(f) >= 0 && fstat(fileno(f), &st) == 0) return (long)st.st_size;
    long at = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, at, SEEK_SET);
    return n < 0 ? 0 : n;
}

int fileRead(FILE* f, void* p, int n) {
    if (!f || !p || n <= 0) return 0;
    return (int)std::fread(p, 1, (size_t)n, f);
}

int fileWrite(FILE* f, const void* p, int n) {
    if (!f || !p || n <= 0) return 0;
    return (int)std::fwrite(p, 1, (size_t)n, f);
}

int fileExists(const char* name) {
    if (!name || !*name) return 0;
    if (filePackHas(name)) return 1;
    const char* path = filePath(name);
    struct stat st;
    return *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int fileLoad(const char* name, void** data) {
    if (!data) return 0;
    *data = nullptr;
    if (!name || !*name) return 0;
    int found = 0;
    int n = filePackLoad(name, data, &found);
    if (n) {
        lastProblem = FILE_FOUND;
        if (traceFn) traceFn(name, 1);
        return n;
    }
    *data = nullptr;
    FILE* f = openPath(name, 1);
    if (traceFn) traceFn(name, f != nullptr);
    if (!f) {
        // A pack entry that was there but could not be used was logged by
        // name; whoever asked must not go on to call it missing.
        if (found && lastProblem == FILE_MISSING) lastProblem = FILE_DAMAGED;
        return 0;
    }
    long len = fileSize(f);
    size_t nameLen = std::strlen(name);
    bool ini = nameLen >= 4 && strcasecmp(name + nameLen - 4, ".ini") == 0;
    long cap = ini ? FILE_MAX_INI : FILE_MAX_DISK;
    if (len > cap) {
        errPrint("fileLoad(): %s is %ld bytes, more than the %ld MiB the game reads from %s file: not read\n",
                 filePath(name), len, (cap + 1) >> 20, ini ? "an INI" : "a data");
        lastProblem = FILE_TOO_LARGE;
        fileClose(f);
        return 0;
    }
    if (len <= 0) {
        fileClose(f);
        return 0;
    }
    void* buf = memAlloc((size_t)len);
    if (!buf) {
        fileClose(f);
        return 0;
    }
    int got = fileRead(f, buf, (int)len);
    fileClose(f);
    if (name[nameLen - 1] == 'z') {
        int u = fileUnpack(buf, got, data, filePath(name));
        memFree(buf);
        if (!u) lastProblem = FILE_DAMAGED;
        return u;
    }
    *data = buf;
    return got;
}

// The folder part of a path ("." when there is none).
static std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

static bool durable = true;

void fileSetDurable(int on) { durable = on != 0; }

void fileSetReadOnly(int on) { readOnly = on != 0; }
int fileReadOnly() { return readOnly ? 1 : 0; }

// Written next to the old file and renamed over it, so that a crash or a kill
// at any moment leaves either the complete old file or the complete new one.
// The data is flushed before the rename and the folder after it, so that a
// power cut cannot leave the new name pointing at unwritten blocks or undo the
// rename. A failure leaves the old file as it was and is logged with its cause.
int fileSave(const char* name, const void* data, int n) {
    if (!name || !*name || n < 0 || (n > 0 && !data)) return 0;
    if (savedHeld(name) || readOnly) return 0;
    std::string path = filePath(name);
    if (path.empty()) {
        errPrint("fileSave(): path for %s is too long\n", name);
        return 0;
    }
    // One fixed temporary name per file: a save killed half-way leaves at most
    // this one stray file, which the next save reuses.
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        errPrint("fileSave(): cannot create %s (%s)\n", tmp.c_str(), std::strerror(errno));
        return 0;
    }
    const char* p = (const char*)data;
    int left = n;
    int err = 0;
    while (left > 0) {
        ssize_t w = write(fd, p, (size_t)left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            err = w < 0 ? errno : ENOSPC;
            break;
        }
        p += w;
        left -= (int)w;
    }
    if (!err && durable && fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        unlink(tmp.c_str());
        errPrint("fileSave(): cannot write %s, the old file is kept (%s)\n", path.c_str(), std::strerror(err));
        return 0;
    }
    int dir = durable ? open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        fsync(dir);  // the new file is in place either way; this only makes it last
        close(dir);
    }
    return n;
}

// Parses the stated size: blanks, an optional sign, digits; the rest ignored.
// -1 when there are no digits.
static long long zStatedSize(const uint8_t* p) {
    char t[9];
    std::memcpy(t, p, 8);
    t[8] = 0;
    const char* s = t;
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\v' || *s == '\f') ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = (*s++ == '-');
    if (*s < '0' || *s > '9') return -1;
    long long v = 0;
    while (*s >= '0' && *s <= '9') v = v * 10 + (*s++ - '0');
    return neg ? -v : v;
}

int fileUnpack(const void* packed, int n, void** data, const char* what) {
    if (!data) return 0;
    *data = nullptr;
    // "fileUnpack(): " alone, or "fileUnpack(): <what>: " naming the block.
    std::string who = std::string("fileUnpack(): ") + (what ? what : "") + (what ? ": " : "");
    if (!packed || n < 16) {
        errPrint("%scompressed block of %d bytes is too short\n", who.c_str(), n);
        return 0;
    }
    const uint8_t* src = (const uint8_t*)packed;
    long long u = zStatedSize(src + 8);
    if (u < 0 || u > FILE_MAX_UNPACKED) {
        errPrint("%sbad uncompressed size '%.8s'\n", who.c_str(), (const char*)src + 8);
        return 0;
    }
    // The block grows as the stream fills it, up to the stated size: a
    // damaged block stating megabytes gave up after a few bytes of output but
    // had its whole stated size allocated (and, under the sanitizers, its
    // shadow written twice) first. 256 bytes of slack beyond the content, as
    // readers of these blocks expect.
    const size_t first = 64 << 10;
    size_t cap = (size_t)u < first ? (size_t)u : first;
    uint8_t* out = (uint8_t*)memAlloc(cap + 256);
    if (!out) return 0;
    z_stream z = {};
    z.next_in = (Bytef*)(src + 16);
    z.avail_in = (uInt)(n - 16);
    z.next_out = out;
    z.avail_out = (uInt)cap;
    int rc = inflateInit(&z);
    while (rc == Z_OK) {
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && z.avail_out == 0 && cap < (size_t)u) {
            size_t more = cap * 2 < (size_t)u ? cap * 2 : (size_t)u;
            uint8_t* bigger = (uint8_t*)memAlloc(more + 256);
            if (!bigger) break;
            std::memcpy(bigger, out, cap);
            memFree(out);
            out = bigger;
            z.next_out = out + cap;
            z.avail_out = (uInt)(more - cap);
            cap = more;
            rc = Z_OK;
        }
    }
    unsigned long got = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || got != (unsigned long)u || u == 0) {
        // Never hand out a block whose content was not fully produced.
        if (u) errPrint("%sstream does not inflate to %lld bytes (zlib %d, got %lu)\n", who.c_str(), u, rc, got);
        memFree(out);
        return 0;
    }
    *data = out;
    return (int)u;
}
