#include "core/log.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static std::string errPath;
static FILE* errLog;
static long errBytes;      // written since the log was opened
static bool errFull;       // the cap was reached: nothing more this run

// Every distinct message of the run, by hash: a message the game repeats
// every step (a sound it cannot find, a picture it cannot load) is written
// once, and errPrintRepeats says how often it came.
struct ErrSeen {
    uint64_t hash;
    uint32_t count;
    char head[72];
};
static ErrSeen errSeen[ERR_DISTINCT];
static int errSeenCount;

void errSetPath(const char* path) {
    if (errLog) std::fclose(errLog);
    errLog = nullptr;
    errFull = false;
    errPath = path ? path : "";
}

// The log is created or truncated, and only as a regular file: a FIFO in its
// place would block the game until something read it (O_NONBLOCK makes that
// open fail at once), and a device or folder is not the player's log.
static FILE* errOpen() {
    if (errPath.empty()) return nullptr;
    int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl != -1) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

static uint64_t errHash(const char* p, int n) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (int i = 0; i < n; ++i) h = (h ^ (uint8_t)p[i]) * 1099511628211ull;
    return h;
}

// Writes to the open log within its cap; false when the log is full.
static bool errWrite(const char* p, int n) {
    if (errFull) return false;
    if (errBytes + n > ERR_LOG_MAX) {
        errFull = true;
        static const char kFull[] = "gerr.log: 1 MiB reached, later messages of this run are dropped\n";
        std::fwrite(kFull, 1, sizeof kFull - 1, errLog);
        std::fflush(errLog);
        return false;
    }
    if (n > 0) std::fwrite(p, 1, (size_t)n, errLog);
    errBytes += n;
    // A line is written through at once: the run may end in a crash or a kill
    // right after it, which is when it matters most.
    std::fflush(errLog);
    return true;
}

void errPrint(const char* fmt, ...) {
    char buf[4096];
    std::memset(buf, 0, sizeof buf);
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    if (n > (int)sizeof buf - 1) n = (int)sizeof buf - 1;
    uint64_t h = errHash(buf, n);
    for (int i = 0; i < errSeenCount; ++i)
        if (errSeen[i].hash == h) {
            errSeen[i].count++;
            return;
        }
    if (errSeenCount < ERR_DISTINCT) {
        ErrSeen& e = errSeen[errSeenCount++];
        e.hash = h;
        e.count = 1;
        std::snprintf(e.head, sizeof e.head, "%.*s", n, buf);
        char* nl = std::strchr(e.head, '\n');
        if (nl) *nl = 0;
    }
    if (!errLog) {
        errLog = errOpen();
        if (!errLog) return;  // dropped; the next message tries again
        errBytes = 0;
        char banner[128];
        int b = std::snprintf(banner, sizeof banner, "------------------- Compilation data: %s time: %s -------------------\n",
                              __DATE__, __TIME__);
        errWrite(banner, b);
    }
    errWrite(buf, n);
}

void errPrintRepeats() {
    for (int i = 0; i < errSeenCount; ++i) {
        ErrSeen& e = errSeen[i];
        if (e.count < 2) continue;
        char line[160];
        int n = std::snprintf(line, sizeof line, "(came %u times in all: %s)\n", e.count, e.head);
        if (errLog && n > 0) errWrite(line, n < (int)sizeof line ? n : (int)sizeof line - 1);
        e.count = 1;
    }
}

void errClose() {
    if (errLog) std::fclose(errLog);
    errLog = nullptr;
    errFull = false;
    errSeenCount = 0;
}
