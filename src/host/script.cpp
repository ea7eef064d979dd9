#include "host/script.h"
#include "host/host.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

int hostScriptKey(const std::string& name) {
    static const struct { const char* n; int vk; } names[] = {
        {"enter", VK_RETURN}, {"escape", VK_ESCAPE}, {"left", VK_LEFT}, {"right", VK_RIGHT},
        {"up", VK_UP}, {"down", VK_DOWN}, {"home", VK_HOME}, {"end", VK_END},
        {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"space", 32}, {"tab", 9},
    };
    for (const auto& k : names)
        if (name == k.n) return k.vk;
    if (name.empty() || name.size() > 3 || name.find_first_not_of("0123456789") != std::string::npos) return 0;
    int v = std::atoi(name.c_str());
    return v >= 1 && v <= 255 ? v : 0;
}

int hostScriptPadButton(const std::string& name) {
    if (name.empty()) return -1;
    return (int)SDL_GameControllerGetButtonFromString(name.c_str());
}

static std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

static bool parseInt(const std::string& s, long* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    long r = std::strtol(s.c_str(), &end, 10);
    if (*end) return false;
    *v = r;
    return true;
}

bool hostScriptParse(const std::string& text, const std::vector<std::string>& hooks,
                     std::vector<hostScriptLine>* out, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string s = trim(raw);
        if (s.empty() || s[0] == '#') continue;
        std::istringstream ls(s);
        std::string stepText, cmd;
        ls >> stepText >> cmd;
        hostScriptLine L;
        L.line = lineNo;
        if (!parseInt(stepText, &L.step) || L.step < 0) return fail("'" + stepText + "' is not a step number");
        if (cmd.empty()) return fail("a command is missing after the step");
        L.command = cmd;
        std::string rest;
        std::getline(ls, rest);
        L.arg = trim(rest);
        if (cmd == "tap" || cmd == "rtap" || cmd == "move") {
            std::istringstream as(L.arg);
            std::string xs, ys, extra;
            as >> xs >> ys >> extra;
            long x, y;
            if (!parseInt(xs, &x) || !parseInt(ys, &y) || !extra.empty())
                return fail(cmd + " takes two whole numbers X Y");
            if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return fail(cmd + " point out of range");
            L.x = (int)x;
            L.y = (int)y;
        } else if (cmd == "key") {
            L.key = hostScriptKey(L.arg);
            if (!L.key) return fail("unknown key '" + L.arg + "'");
        } else if (cmd == "pad") {
            L.key = hostScriptPadButton(L.arg);
            if (L.key < 0) return fail("unknown pad button '" + L.arg + "'");
        } else if (cmd == "type") {
            if (L.arg.empty()) return fail("type needs some text");
        } else if (cmd == "quit") {
            if (!L.arg.empty()) return fail("quit takes no argument");
        } else if (std::find(hooks.begin(), hooks.end(), cmd) != hooks.end()) {
            if (L.arg.empty()) return fail(cmd + " needs an argument");
        } else if (cmd == "shot" || cmd == "dump") {
            return fail("'" + cmd + "' is not available: nothing in this build registered it");
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        out->push_back(L);
    }
    // Events of one step keep their file order; steps run in time order.
    std::stable_sort(out->begin(), out->end(),
                     [](const hostScriptLine& a, const hostScriptLine& b) { return a.step < b.step; });
    return true;
}
