// Replay scripts of any content through the script reader. The first byte
// says which hook commands the build registered (none, "shot", "dump" or
// both), the rest is the script. What the reader accepts must be what the
// replay can run: steps in time order, known commands with usable arguments;
// what it refuses names a line of the script.
#include "fuzz_common.h"
#include "host/script.h"

#include <algorithm>
#include <string>
#include <vector>

static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0];
    std::vector<std::string> hooks;
    if (which & 1) hooks.push_back("shot");
    if (which & 2) hooks.push_back("dump");
    const std::string text((const char*)data + 1, size - 1);
    const long lines = (long)std::count(text.begin(), text.end(), '\n') + 1;

    std::vector<hostScriptLine> out;
    std::string error;
    if (!hostScriptParse(text, hooks, &out, &error)) {
        long n = -1;
        FUZZ_CHECK(std::sscanf(error.c_str(), "line %ld: ", &n) == 1);
        FUZZ_CHECK(n >= 1 && n <= lines);
        return 0;
    }
    static const char* const builtIn[] = {"tap", "rtap", "move", "key", "pad", "type", "quit"};
    for (size_t i = 0; i < out.size(); ++i) {
        const hostScriptLine& L = out[i];
        FUZZ_CHECK(L.step >= 0);
        FUZZ_CHECK(i == 0 || out[i - 1].step <= L.step);
        FUZZ_CHECK(L.line >= 1 && L.line <= lines);
        // Events of one step keep their file order.
        FUZZ_CHECK(i == 0 || out[i - 1].step < L.step || out[i - 1].line < L.line);
        const std::string& c = L.command;
        bool known = std::find(hooks.begin(), hooks.end(), c) != hooks.end();
        for (const char* b : builtIn) known = known || c == b;
        FUZZ_CHECK(known);
        if (c == "tap" || c == "rtap" || c == "move")
            FUZZ_CHECK(L.x >= -32768 && L.x <= 32767 && L.y >= -32768 && L.y <= 32767);
        else if (c == "key")
            FUZZ_CHECK(L.key >= 1 && L.key <= 255);
        else if (c == "pad")
            FUZZ_CHECK(L.key >= 0);
        else if (c == "quit")
            FUZZ_CHECK(L.arg.empty());
        else
            FUZZ_CHECK(!L.arg.empty());
        // The argument is trimmed and holds no line break.
        FUZZ_CHECK(L.arg.find('\n') == std::string::npos);
        FUZZ_CHECK(L.arg.empty() || (!blank(L.arg.front()) && !blank(L.arg.back())));
    }
    return 0;
}
