// The replay snapshot.
#include "screens/dump.h"

#include <cxxabi.h>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "host/host.h"
#include "screens/screens.h"
#include "ui/root.h"

// Returns a static buffer that each call overwrites; the type name is cut to 63 characters, and
// the raw typeid name is used when demangling fails.
const char* dumpTopScreenName() {
    static char name[64];
    ieRootWnd* r = screenRoot();
    ieWnd* top = r ? r->SelectedChild() : nullptr;
    if (!top) return "none";
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*top).name(), nullptr, nullptr, &status);
    std::snprintf(name, sizeof name, "%s", status == 0 && d ? d : typeid(*top).name());
    std::free(d);
    return name;
}

void dumpWrite(FILE* f) {
    std::fprintf(f, "screen %s\n", dumpTopScreenName());
    std::fprintf(f, "mode %d\nscheme %d\nlevel %d\nscore %d\n", boardValue(BOARD_MODE), boardValue(BOARD_SCHEME),
                 boardValue(BOARD_LEVEL), boardValue(BOARD_SCORE));
    // Further lines are written only when this hook is set.
    if (boardDumpTail) boardDumpTail(f);
}

// Leading blanks and trailing spaces or line ends are trimmed from the path, which is cut to 1023
// characters. It returns false for an empty path, or when the file cannot be opened or closed.
static bool dumpHook(const char* arg) {
    while (*arg == ' ' || *arg == '\t') ++arg;
    char path[1024];
    std::snprintf(path, sizeof path, "%s", arg);
    for (size_t n = std::strlen(path); n && (path[n - 1] == ' ' || path[n - 1] == '\r' || path[n - 1] == '\n');)
        path[--n] = 0;
    if (!*path) return false;
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    dumpWrite(f);
    return std::fclose(f) == 0;
}

void dumpRegister() { hostSetScriptHook("dump", dumpHook); }
