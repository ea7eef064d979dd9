// Memory, the diagnostics log and the message box.
#include "app/mem.h"
#include "res/file.h"
#include "host/host.h"
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void* memAlloc(size_t n) {
    // malloc(0) may legally return null, which callers would read as failure.
    void* p = std::malloc(n ? n : 1);
    if (!p) errPrint("ERROR: memAlloc()=0");
    return p;
}

void memFree(void* p) {
    if (!p) return;
    if (filePackRelease(p)) return;  // shared pack data that still has users
    std::free(p);
}

static FILE* errLog;
static long errBytes;      // written since the log was opened
static bool errFull;       // the cap was reached: nothing more this run
static bool errInside;     // a message about opening the log itself is dropped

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
        fileWrite(errLog, kFull, (int)sizeof kFull - 1);
        std::fflush(errLog);
        return false;
    }
    fileWrite(errLog, p, n);
    errBytes += n;
    // A line is written through at once: the run may end in a crash or a kill
    // right after it, which is when it matters most.
    std::fflush(errLog);
    return true;
}

void errPrint(const char* fmt, ...) {
    if (errInside) return;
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
        errInside = true;
        errLog = fileOpen("gerr.log", 2);
        errInside = false;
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

int sysMessageBox(const char* text, const char* caption, int flags) {
    // The handheld's box took at most 255 characters of each text.
    char t[256], c[256];
    std::snprintf(t, sizeof t, "%s", text ? text : "");
    std::snprintf(c, sizeof c, "%s", caption ? caption : "");
    return hostMessageBox(t, c, flags);
}
