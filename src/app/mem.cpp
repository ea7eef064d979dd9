// Memory, the diagnostics log and the message box.
#include "app/mem.h"
#include "res/file.h"
#include "host/host.h"
#include <cstdarg>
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

void errPrint(const char* fmt, ...) {
    if (!errLog) {
        errLog = fileOpen("gerr.log", 2);
        if (!errLog) return;  // dropped; the next message tries again
        char banner[128];
        int n = std::snprintf(banner, sizeof banner, "------------------- Compilation data: %s time: %s -------------------\n",
                              __DATE__, __TIME__);
        fileWrite(errLog, banner, n);
    }
    char buf[4096];
    std::memset(buf, 0, sizeof buf);
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    if (n > (int)sizeof buf - 1) n = (int)sizeof buf - 1;
    fileWrite(errLog, buf, n);
    // A line is written through at once: the run may end in a crash or a kill
    // right after it, which is when it matters most.
    std::fflush(errLog);
}

void errClose() {
    if (errLog) std::fclose(errLog);
    errLog = nullptr;
}

int sysMessageBox(const char* text, const char* caption, int flags) {
    // The handheld's box took at most 255 characters of each text.
    char t[256], c[256];
    std::snprintf(t, sizeof t, "%s", text ? text : "");
    std::snprintf(c, sizeof c, "%s", caption ? caption : "");
    return hostMessageBox(t, c, flags);
}
