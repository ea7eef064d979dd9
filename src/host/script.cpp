#include "host/script.h"
#include "host/host.h"
#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

// The name table is checked first, then a decimal code. For example, "65" gives 65, while "0",
// "256" and "1234" all give 0.
int hostScriptKey(const std::string& name) {
    static const struct { const char* n; int vk; } names[] = {
        {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"left", VK_LEFT}, {"right", VK_RIGHT},
        {"up", VK_UP}, {"down", VK_DOWN}, {"home", VK_HOME}, {"end", VK_END},
        {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"space", 32}, {"tab", 9}, {"h", 'H'},
    };
    for (const auto& k : names)
        if (name == k.n) return k.vk;
    // Allowing at most three digits keeps atoi far from overflow, and the range check then drops 0
    // and anything above 255.
    if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos) return 0;
    int v = std::atoi(name.c_str());
    return v >= 1 && v <= 255 ? v : 0;
}

int hostScriptPadButton(const std::string& name) {
    // An empty name gets -1 without SDL being asked.
    if (name.empty()) return -1;
    return (int)SDL_GameControllerGetButtonFromString(name.c_str());
}

static std::string trim(const std::string& s) {
    // Carriage returns are trimmed too, so files with CRLF line breaks read the same as LF files.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A whole decimal number that fits a long; false for anything else,
// including a number too large (strtol would quietly saturate it).
static bool parseInt(const std::string& s, long* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long r = std::strtol(s.c_str(), &end, 10);
    // A non-null *end means characters were left after the number. strtol still accepts a sign, so
    // callers that need digits only must filter them first.
    if (*end || errno == ERANGE) return false;
    *v = r;
    return true;
}

// A token as it goes into a message: a line may hold 4 KiB of it.
static std::string quoted(const std::string& s) {
    const size_t kMax = 80;
    // A 100-character token becomes its first 77 characters plus "...", which is 80 characters
    // inside the quotes.
    return "'" + (s.size() <= kMax ? s : s.substr(0, kMax - 3) + "...") + "'";
}

// One line of at most HOST_SCRIPT_MAX_LINE characters without its line
// break; false at the end of the input. A longer line is not read on: *tooLong.
static bool readLine(std::istream& in, std::string* line, bool* tooLong) {
    line->clear();
    *tooLong = false;
    std::streambuf* sb = in.rdbuf();
    if (!sb) return false;
    int c = sb->sbumpc();
    // Empty input, or input just past the last line break, returns false. A final line without a
    // line break is still returned.
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof() && c != '\n') {
        // The check runs before each push, so a line of exactly HOST_SCRIPT_MAX_LINE characters is
        // accepted. The next character sets *tooLong, and the rest of that line is left unread.
        if (line->size() >= (size_t)HOST_SCRIPT_MAX_LINE) {
            *tooLong = true;
            return true;
        }
        line->push_back((char)c);
        c = sb->sbumpc();
    }
    return true;
}

bool hostScriptParse(const std::string& text, const std::vector<std::string>& hooks,
                     std::vector<hostScriptLine>* out, std::string* error, long maxStep) {
    std::istringstream in(text);
    return hostScriptParse(in, hooks, out, error, maxStep);
}

bool hostScriptParse(std::istream& in, const std::vector<std::string>& hooks, std::vector<hostScriptLine>* out,
                     std::string* error, long maxStep) {
    std::string raw;
    int lineNo = 0;
    long events = 0;
    long lastStep = 0;
    bool recording = false;
    // The message takes lineNo as it is at the call, and a null error pointer just skips the
    // message.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    bool tooLong = false;
    while (readLine(in, &raw, &tooLong)) {
        ++lineNo;
        if (tooLong) return fail("longer than " + std::to_string((long)HOST_SCRIPT_MAX_LINE) + " characters");
        std::string s = trim(raw);
        if (lineNo == 1 && s.compare(0, sizeof HOST_SCRIPT_RECORDING - 1, HOST_SCRIPT_RECORDING) == 0) {
            // A recorded game: its first line names the format and version.
            std::string version = trim(s.substr(sizeof HOST_SCRIPT_RECORDING - 1));
            if (version != std::to_string((int)HOST_SCRIPT_RECORDING_VERSION))
                return fail("a recorded game of version " + quoted(version) + "; this game plays version " +
                            std::to_string((int)HOST_SCRIPT_RECORDING_VERSION));
            recording = true;
            continue;
        }
        if (s.empty() || s[0] == '#') continue;
        std::istringstream ls(s);
        std::string stepText, cmd;
        ls >> stepText >> cmd;
        hostScriptLine L;
        L.line = lineNo;
        // In a recorded game, "+N": N steps after the line before.
        bool relative = recording && stepText.size() > 1 && stepText[0] == '+';
        std::string digits = relative ? stepText.substr(1) : stepText;
        // The digit filter rejects signs and spaces that strtol would take, so a step is never
        // negative.
        if (digits.find_first_not_of("0123456789") != std::string::npos || !parseInt(digits, &L.step))
            return fail(quoted(stepText) + " is not a step number");
        // With lastStep 100, "+5" gives 105. A too-large N skips the addition and fails the range
        // check below, so the sum is of two values no larger than maxStep.
        if (relative && L.step <= maxStep) L.step += lastStep;
        lastStep = L.step;
        if (L.step > maxStep) return fail("step " + quoted(stepText) + " is after the last step, " + std::to_string(maxStep));
        if (cmd.empty()) return fail("a command is missing after the step");
        L.command = cmd;
        std::string rest;
        // The remainder still starts with a space, which trim removes.
        std::getline(ls, rest);
        L.arg = trim(rest);
        if (cmd == "tap" || cmd == "rtap" || cmd == "move" || cmd == "drag") {
            // Two whole numbers X Y, or four for a drag's start and end.
            const int count = cmd == "drag" ? 4 : 2;
            std::istringstream as(L.arg);
            std::string tok[4], extra;
            // Missing tokens stay empty and fail parseInt. Any fifth (or third) token fails
            // through extra.
            for (int i = 0; i < count; ++i) as >> tok[i];
            as >> extra;
            long v[4] = {0, 0, 0, 0};
            bool ok = extra.empty();
            for (int i = 0; i < count && ok; ++i) ok = parseInt(tok[i], &v[i]);
            if (!ok) return fail(cmd + (count == 4 ? " takes four whole numbers X1 Y1 X2 Y2" : " takes two whole numbers X Y"));
            for (int i = 0; i < count; ++i)
                if (v[i] < -32768 || v[i] > 32767) return fail(cmd + " point out of range");
            L.x = (int)v[0];
            L.y = (int)v[1];
            L.x2 = (int)v[2];
            L.y2 = (int)v[3];
        } else if (cmd == "key") {
            L.key = hostScriptKey(L.arg);
            if (!L.key) return fail("unknown key " + quoted(L.arg));
        } else if (cmd == "pad") {
            L.key = hostScriptPadButton(L.arg);
            if (L.key < 0) return fail("unknown pad button " + quoted(L.arg));
        } else if (cmd == "type") {
            if (L.arg.empty()) return fail("type needs some text");
        } else if (cmd == "quit") {
            if (!L.arg.empty()) return fail("quit takes no argument");
        } else if (std::find(hooks.begin(), hooks.end(), cmd) != hooks.end()) {
            if (L.arg.empty()) return fail(cmd + " needs an argument");
        } else if (cmd == "shot" || cmd == "dump") {
            return fail("'" + cmd + "' is not available: nothing in this build registered it");
        } else {
            return fail("unknown command " + quoted(cmd));
        }
        // A press and its release (with a drag's moves between), or one event per typed character.
        events += cmd == "type" ? (long)L.arg.size() : cmd == "drag" ? 2 + HOST_SCRIPT_DRAG_MOVES : 2;
        if (events > HOST_SCRIPT_MAX_EVENTS)
            return fail("more than " + std::to_string((long)HOST_SCRIPT_MAX_EVENTS) + " input events in one script");
        out->push_back(L);
    }
    // Events of one step keep their file order; steps run in time order.
    std::stable_sort(out->begin(), out->end(),
                     [](const hostScriptLine& a, const hostScriptLine& b) { return a.step < b.step; });
    return true;
}
