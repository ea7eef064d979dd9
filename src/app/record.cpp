// Recorded games: the recorder, the text and the start of a played-back game.
// See record.h.
#include "app/record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/hostwnd.h"
#include "app/record_store.h"
#include "chars/hero.h"
#include "game/game_wnd.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "screens/screens.h"
#include "screens/start.h"
#include "ui/root.h"
#include "ui/wnd.h"

namespace {
recRecording g_current;
bool g_recording;      // a game is on the board and being recorded
long g_updates;        // update steps since the segment started
bool g_inUpdate;       // an update step is running
bool g_playback;
int32_t g_playbackScore = -1;
void (*g_finishedListener)(const recRecording&);
// Pointer moves held back from the recording (see hoverSignature).
recEvent g_judged;       // the move being delivered, while it is judged
bool g_judging;
uint64_t g_hoverBefore;  // the signature before it
recEvent g_heldMove;     // the last move held back, if any
bool g_holding;

recSegment& segment() { return g_current.segments.back(); }

// The start line's values by name, in the order they are written.
struct Field {
    const char* name;
    int32_t recStart::*i;
    uint32_t recStart::*u;
};
const Field kFields[] = {
    {"mode", &recStart::mode, nullptr},
    {"scheme", &recStart::scheme, nullptr},
    {"level", &recStart::level, nullptr},
    {"score", &recStart::startScore, nullptr},
    {"entered", &recStart::entered, nullptr},
    {"set", &recStart::leafSet, nullptr},
    {"seed", nullptr, &recStart::seed},
    {"counter", &recStart::stepCounter, nullptr},
    {"idle", &recStart::idleSteps, nullptr},
    {"leafstep", nullptr, &recStart::leafStep},
    {"btime", &recStart::boardTime, nullptr},
    {"rtime", &recStart::rootTime, nullptr},
    {"rfade", &recStart::rootFade, nullptr},
    {"rfadestart", &recStart::rootFadeStart, nullptr},
    {"hstate", &recStart::heroState, nullptr},
    {"hphase", &recStart::heroPhase, nullptr},
    {"htick", &recStart::heroTick, nullptr},
    {"hanim", &recStart::heroAnim, nullptr},
    {"hduration", &recStart::heroDuration, nullptr},
    {"hgate", &recStart::heroGate, nullptr},
    {"hidle", &recStart::heroIdle, nullptr},
    {"hnext", &recStart::heroNextIdle, nullptr},
    {"hrepeat", &recStart::heroRepeatTarget, nullptr},
    {"hcount", &recStart::heroRepeatCount, nullptr},
    {"hphrase", &recStart::heroPhrase, nullptr},
    {"hvisible", &recStart::heroVisible, nullptr},
    {"hlatch", &recStart::heroLatch, nullptr},
    {"hseed", nullptr, &recStart::heroSeed},
};

// The blank-separated words of a line (a recording is read a line at a time,
// thousands of them: no stream per line).
void splitWords(const std::string& line, std::vector<std::string>* out) {
    out->clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t b = i;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > b) out->emplace_back(line, b, i - b);
    }
}

std::string hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) out += d[c >> 4], out += d[c & 15];
    return out.empty() ? "-" : out;
}

bool unhex(const std::string& s, std::string* out, size_t maxBytes) {
    out->clear();
    if (s == "-") return true;
    if (s.size() % 2 || s.size() / 2 > maxBytes) return false;
    for (size_t i = 0; i < s.size(); i += 2) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i + k];
            int n = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (n < 0) return false;
            v = v * 16 + n;
        }
        if (!v) return false;  // no terminating zero inside a name or history
        out->push_back((char)v);
    }
    return true;
}

// A whole decimal number in [lo, hi].
bool number(const std::string& s, long long lo, long long hi, long long* v) {
    if (s.empty() || s.size() > 20) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.find_first_not_of("0123456789", i) != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    long long r = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || *end || r < lo || r > hi) return false;
    *v = r;
    return true;
}

int pointX(int b) { return (int16_t)(uint16_t)((uint32_t)b & 0xFFFF); }
int pointY(int b) { return (int16_t)(uint16_t)((uint32_t)b >> 16); }
int packPoint(int x, int y) { return (int)(int32_t)(((uint32_t)(uint16_t)(int16_t)y << 16) | (uint16_t)(int16_t)x); }
bool stylusButton(int key) { return key == VK_STYLUS || key == VK_STYLUS2 || key == VK_STYLUS3; }

std::string startLine(const recStart& s) {
    std::string line = s.continued ? "start continued" : "start new";
    for (const Field& f : kFields)
        line += std::string(" ") + f.name + "=" + (f.i ? std::to_string(s.*f.i) : std::to_string(s.*f.u));
    line += " history=" + hex(s.history);
    return line;
}
}  // namespace

// ---------------------------------------------------------------- the text

std::string recWrite(const recRecording& r) {
    std::string out = std::string(REC_MAGIC) + " " + std::to_string(REC_VERSION) + "\n";
    out += "# A recorded game: canopy --verify FILE proves its score, canopy --watch FILE shows it.\n";
    long at = REC_FIRST_STEP;  // the script step of the line before
    for (size_t k = 0; k < r.segments.size(); ++k) {
        const recSegment& s = r.segments[k];
        long base = at + (k ? 1 : 0);
        out += std::to_string(base) + " " + startLine(s.start) + "\n";
        at = base;
        const std::vector<recEvent>& ev = s.events;
        std::vector<bool> taken(ev.size(), false);  // releases written with their press
        for (size_t i = 0; i < ev.size(); ++i) {
            if (taken[i]) continue;
            const recEvent& e = ev[i];
            long step = base + e.step;
            std::string line = "+" + std::to_string(step - at) + " ";
            at = step;
            // The first event of the next step, when all between are of this one.
            size_t after = i + 1;
            while (after < ev.size() && ev[after].step == e.step) ++after;
            bool nextFirst = after < ev.size() && ev[after].step == e.step + 1;
            // A press or release of the stylus comes as a move to its point and
            // the button at that point: one line.
            if (e.kind == HOST_MSG_MOUSEMOVE && e.a == 0 && i + 1 < ev.size() && ev[i + 1].step == e.step &&
                (ev[i + 1].kind == HOST_MSG_KEYDOWN || ev[i + 1].kind == HOST_MSG_KEYUP) && stylusButton(ev[i + 1].a) &&
                ev[i + 1].b == e.b) {
                const recEvent& n = ev[++i];
                std::string point = std::to_string(pointX(e.b)) + " " + std::to_string(pointY(e.b));
                // A tap: released at the same point first thing in the next step.
                if (n.kind == HOST_MSG_KEYDOWN && n.a == VK_STYLUS && nextFirst && after + 1 < ev.size() &&
                    ev[after].kind == HOST_MSG_MOUSEMOVE && ev[after].a == 0 && ev[after].b == e.b &&
                    ev[after + 1].step == e.step + 1 && ev[after + 1].kind == HOST_MSG_KEYUP &&
                    ev[after + 1].a == VK_STYLUS && ev[after + 1].b == e.b) {
                    taken[after] = taken[after + 1] = true;
                    line += "t " + point;
                } else {
                    line += std::string(n.kind == HOST_MSG_KEYDOWN ? "p " : "r ") + std::to_string(n.a) + " " + point;
                }
            } else if (e.kind == HOST_MSG_MOUSEMOVE) {
                line += "m " + std::to_string(e.a) + " " + std::to_string(pointX(e.b)) + " " + std::to_string(pointY(e.b));
            } else if (e.kind == HOST_MSG_KEYDOWN && e.b == (int)HOST_KEY_PRESS && nextFirst &&
                       ev[after].kind == HOST_MSG_KEYUP && ev[after].a == e.a && ev[after].b == (int)HOST_KEY_UP_DATA) {
                // A key pressed and let go first thing in the next step.
                taken[after] = true;
                line += "k " + std::to_string(e.a);
            } else if (e.kind == HOST_MSG_KEYDOWN) {
                line += "d " + std::to_string(e.a);
                if (e.b != (int)HOST_KEY_PRESS) line += " " + std::to_string(e.b);
            } else if (e.kind == HOST_MSG_KEYUP) {
                line += "u " + std::to_string(e.a);
                if (e.b != (int)HOST_KEY_UP_DATA) line += " " + std::to_string(e.b);
            } else if (e.kind == HOST_MSG_CHAR) {
                line += "c " + std::to_string(e.a);
                if (e.b != 1) line += " " + std::to_string(e.b);
            } else {
                line += "w " + std::to_string(e.a);
            }
            out += line + "\n";
        }
        if (s.endStep >= 0) {
            long step = base + s.endStep;
            out += "+" + std::to_string(step - at) + " end " + std::to_string(r.score) + " " + hex(r.name) + "\n";
            at = step;
        }
    }
    return out;
}

// One event line's arguments (after the command) into events; false when
// they are not what the command takes.
// A tap ("t") or a key pressed and let go ("k") puts its release in
// *release: it comes first in the next step.
static bool parseEvent(const std::string& cmd, const std::vector<std::string>& args, long step,
                       std::vector<recEvent>* out, std::vector<recEvent>* release) {
    long long v[3] = {0, 0, 0};
    auto nums = [&](size_t lo, size_t hi, const long long* min, const long long* max) {
        if (args.size() < lo || args.size() > hi) return false;
        for (size_t i = 0; i < args.size(); ++i)
            if (!number(args[i], min[i], max[i], &v[i])) return false;
        return true;
    };
    static const long long kIntMin[3] = {INT32_MIN, INT32_MIN, INT32_MIN}, kIntMax[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
    static const long long kPointMin[3] = {0, -32768, -32768}, kPointMax[3] = {INT32_MAX, 32767, 32767};
    recEvent e;
    e.step = step;
    if (cmd == "t") {
        static const long long kTapMin[3] = {-32768, -32768, 0}, kTapMax[3] = {32767, 32767, 0};
        if (!nums(2, 2, kTapMin, kTapMax)) return false;
        e.kind = HOST_MSG_MOUSEMOVE, e.a = 0, e.b = packPoint((int)v[0], (int)v[1]);
        out->push_back(e);
        e.kind = HOST_MSG_KEYDOWN, e.a = VK_STYLUS;
        out->push_back(e);
        e.step = step + 1;
        e.kind = HOST_MSG_MOUSEMOVE, e.a = 0;
        release->push_back(e);
        e.kind = HOST_MSG_KEYUP, e.a = VK_STYLUS;
        release->push_back(e);
        return true;
    }
    if (cmd == "k") {
        if (!nums(1, 1, kIntMin, kIntMax)) return false;
        e.kind = HOST_MSG_KEYDOWN, e.a = (int)v[0], e.b = (int)HOST_KEY_PRESS;
        out->push_back(e);
        e.step = step + 1;
        e.kind = HOST_MSG_KEYUP, e.b = (int)HOST_KEY_UP_DATA;
        release->push_back(e);
        return true;
    }
    if (cmd == "p" || cmd == "r") {
        if (!nums(3, 3, kPointMin, kPointMax) || !stylusButton((int)v[0])) return false;
        e.kind = HOST_MSG_MOUSEMOVE, e.a = 0, e.b = packPoint((int)v[1], (int)v[2]);
        out->push_back(e);
        e.kind = cmd == "p" ? HOST_MSG_KEYDOWN : HOST_MSG_KEYUP, e.a = (int)v[0];
    } else if (cmd == "m") {
        if (!nums(3, 3, kPointMin, kPointMax)) return false;
        e.kind = HOST_MSG_MOUSEMOVE, e.a = (int)v[0], e.b = packPoint((int)v[1], (int)v[2]);
    } else if (cmd == "d" || cmd == "u" || cmd == "c") {
        if (!nums(1, 2, kIntMin, kIntMax)) return false;
        e.kind = cmd == "d" ? HOST_MSG_KEYDOWN : cmd == "u" ? HOST_MSG_KEYUP : HOST_MSG_CHAR;
        e.a = (int)v[0];
        e.b = args.size() == 2 ? (int)v[1] : cmd == "d" ? (int)HOST_KEY_PRESS : cmd == "u" ? (int)HOST_KEY_UP_DATA : 1;
    } else if (cmd == "w") {
        static const long long kMsMin[3] = {0, 0, 0}, kMsMax[3] = {1000, 0, 0};
        if (!nums(1, 1, kMsMin, kMsMax)) return false;
        e.kind = REC_WAIT, e.a = (int)v[0];
    } else {
        return false;
    }
    out->push_back(e);
    return true;
}

static bool parseStart(const std::vector<std::string>& args, recStart* s) {
    if (args.size() != 2 + sizeof kFields / sizeof kFields[0]) return false;
    if (args[0] != "new" && args[0] != "continued") return false;
    s->continued = args[0] == "continued";
    for (size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
        const Field& f = kFields[i];
        const std::string& a = args[i + 1];
        size_t n = std::strlen(f.name);
        if (a.compare(0, n, f.name) || a.size() <= n || a[n] != '=') return false;
        long long v;
        if (f.i) {
            if (!number(a.substr(n + 1), INT32_MIN, INT32_MAX, &v)) return false;
            s->*f.i = (int32_t)v;
        } else {
            if (!number(a.substr(n + 1), 0, UINT32_MAX, &v)) return false;
            s->*f.u = (uint32_t)v;
        }
    }
    const std::string& h = args.back();
    if (h.compare(0, 8, "history=") || !unhex(h.substr(8), &s->history, 31)) return false;
    return s->mode >= 0 && s->mode < 3 && s->scheme >= 0 && s->scheme < 2 && s->level >= 0 && s->startScore >= 0 &&
           s->entered >= 0 && s->heroAnim >= -1 && s->heroAnim < HERO_ANIMS;
}

bool recParse(const std::string& text, recRecording* out, std::string* error) {
    *out = recRecording();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    long at = -1, base = 0, events = 0;
    bool ended = false;
    std::vector<recEvent> release;  // the releases of taps and keys, due in the next step
    std::vector<std::string> tokens, args;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.size() > 4096) return fail("longer than 4096 characters");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) {
            std::istringstream ls(line);
            std::string magic, version, extra;
            ls >> magic >> version >> extra;
            if (magic != REC_MAGIC) return fail("not a recorded game (the first line is not \"" REC_MAGIC " N\")");
            if (version != std::to_string(REC_VERSION) || !extra.empty())
                return fail("a recording of version '" + version.substr(0, 20) + "'; this game reads version " +
                            std::to_string(REC_VERSION));
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        splitWords(line, &tokens);
        const std::string stepText = tokens.empty() ? std::string() : tokens[0];
        const std::string cmd = tokens.size() > 1 ? tokens[1] : std::string();
        args.assign(tokens.begin() + (tokens.size() > 2 ? 2 : (long)tokens.size()), tokens.end());
        bool relative = !stepText.empty() && stepText[0] == '+';
        long long v;
        if (!number(relative ? stepText.substr(1) : stepText, 0, REC_MAX_STEP, &v) || (relative && stepText.size() < 2))
            return fail("'" + stepText.substr(0, 20) + "' is not a step");
        long step = relative ? at + (long)v : (long)v;
        if (at < 0 && relative) return fail("a relative step before the first start line");
        if (step < at) return fail("the steps go back");
        if (step > REC_MAX_STEP) return fail("step after the last step");
        if (++events > REC_MAX_EVENTS) return fail("more lines than a recording may hold");
        at = step;
        if (!release.empty() && step - base >= release.front().step) {
            std::vector<recEvent>& ev = out->segments.back().events;
            ev.insert(ev.end(), release.begin(), release.end());
            release.clear();
        }
        if (cmd == "start") {
            if (!out->segments.empty() && !ended) return fail("a start line inside a game that did not end");
            recSegment s;
            if (!parseStart(args, &s.start)) return fail("the start line is damaged");
            s.scriptStep = step;
            out->segments.push_back(s);
            base = step;
            ended = false;
        } else if (out->segments.empty()) {
            return fail("'" + cmd.substr(0, 20) + "' before the start line");
        } else if (ended) {
            return fail("'" + cmd.substr(0, 20) + "' after the end line");
        } else if (cmd == "end") {
            std::string name;
            if (!release.empty()) return fail("a release after the end line");
            if (args.size() != 2 || !number(args[0], 0, INT32_MAX, &v) || !unhex(args[1], &name, 11))
                return fail("the end line is damaged");
            out->segments.back().endStep = step - base;
            out->score = (int32_t)v;
            out->name = name;
            ended = true;
        } else if (!parseEvent(cmd, args, step - base, &out->segments.back().events, &release)) {
            return fail("'" + cmd.substr(0, 20) + "' is not an event this game records, or its values are wrong");
        }
    }
    if (lineNo == 0) return fail("the file is empty");
    if (out->segments.empty()) return fail("no start line");
    if (!ended) return fail("the recording is cut short: no end line");
    return true;
}

bool recLoad(const char* path, recRecording* out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = std::string(path) + ": cannot be read";
        return false;
    }
    std::string text;
    char buf[65536];
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        text.append(buf, (size_t)f.gcount());
        if (text.size() > (size_t)REC_MAX_FILE) {
            if (error) *error = std::string(path) + ": larger than any recorded game";
            return false;
        }
    }
    std::string why;
    if (!recParse(text, out, &why)) {
        if (error) *error = std::string(path) + ": " + why;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the recorder

static recStart snapshot(int continued) {
    recStart s;
    s.continued = continued;
    const GameWnd& b = *gameBoard;
    s.mode = b.field.mode;
    s.scheme = b.field.scheme;
    s.level = b.level;
    s.startScore = b.field.levelStartScore;
    s.entered = b.enteredScore;
    s.leafSet = b.leafSet;
    s.seed = b.field.rng.seed;
    s.stepCounter = b.field.stepCounter;
    s.idleSteps = b.field.idleSteps;
    s.leafStep = b.field.leafStep;
    s.boardTime = b.time;
    if (ieRootWnd* r = screenRoot()) s.rootTime = r->time, s.rootFade = r->fadeMode, s.rootFadeStart = r->fadeStart;
    const Hero& h = heroGet();
    s.heroState = h.state, s.heroPhase = h.phase, s.heroTick = h.tick, s.heroAnim = h.anim;
    s.heroDuration = h.duration, s.heroGate = h.gate, s.heroIdle = h.idleCountdown, s.heroNextIdle = h.nextIdleKind;
    s.heroRepeatTarget = h.repeatTarget, s.heroRepeatCount = h.repeatCount, s.heroPhrase = h.phraseSlot;
    s.heroVisible = h.visible, s.heroLatch = h.soundLatch, s.heroSeed = h.rng.seed;
    s.history = keyHistoryText();
    return s;
}

void recGameStarting(int continued) {
    if (g_playback || !gameBoard) return;
    recStart s = snapshot(continued);
    // A continued game that has a row in the table goes on with the
    // recording kept for that row: one recording of the whole game.
    g_current = recRecording();
    if (continued && s.entered > 0) recStoreFindGame(s.mode, s.scheme, s.entered, &g_current);
    recSegment seg;
    seg.start = s;
    g_current.segments.push_back(seg);
    g_recording = true;
    g_holding = g_judging = false;
    g_updates = g_inUpdate ? 1 : 0;  // started inside an update: the next one is its first
}

namespace {
// A move of the pointer changes, most of the time, only where the pointer is:
// the tree reads that point again only when a button or a key comes (every
// press and release brings a move to its own point first), and no update step
// reads it. What a move with no button held can change besides (which control
// is hovered, the Menu button lit, the hero greeting it), and on the board a
// move with the button held (a drag reaching far enough to swap), is summed up
// in hoverSignature; the leaves it flashes in passing and the turn cursor it
// moves are pictures only (no rule reads them), and are left out. A
// move that changes none of it is held back, and written only if it is still
// the last move when the next event comes. A hand that keeps the mouse moving
// over a 10-minute game would otherwise write a line for each of up to 24,000
// steps. Sliders and lists follow a held button on other pages: there every
// such move is written.
uint64_t hoverSignature() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) { h = (h ^ (uint64_t)v) * 1099511628211ull; };
    struct Walk {
        static void tree(const ieWnd* w, decltype(mix)& m) {
            m(w->selected), m(w->state);
            for (int i = 0; i < WND_MAX_CHILDREN && w->children[i]; ++i) tree(w->children[i], m);
        }
    };
    if (const ieWnd* root = appGetRoot()) Walk::tree(root, mix);
    if (const GameWnd* b = gameBoard) {
        mix(b->menuHover), mix(b->field.idleSteps), mix(b->dragArmed), mix(b->field.selX), mix(b->field.selY);
        mix(b->field.state);
    }
    const Hero& hero = heroGet();
    mix(hero.state), mix(hero.tick), mix(hero.rng.seed);
    return h;
}

void keep(const recEvent& e) {
    std::vector<recEvent>& ev = segment().events;
    if ((long)ev.size() >= REC_MAX_EVENTS / 2) return;  // a runaway game: the recording stops growing
    ev.push_back(e);
}

void keepHeldMove() {
    if (g_holding) keep(g_heldMove);
    g_holding = false;
}
}  // namespace

void recNoteEvent(int kind, int a, int b) {
    if (!g_recording || g_playback) return;
    if (kind != HOST_MSG_KEYDOWN && kind != HOST_MSG_KEYUP && kind != HOST_MSG_CHAR && kind != HOST_MSG_MOUSEMOVE) return;
    recEvent e;
    e.step = g_updates;
    e.kind = kind, e.a = a, e.b = b;
    const ieWnd* root = appGetRoot();
    bool boardOnTop = gameBoard && root && root->SelectedChild() == gameBoard;
    if (kind == HOST_MSG_MOUSEMOVE && (a == 0 || boardOnTop)) {
        g_judged = e;
        g_judging = true;
        g_hoverBefore = hoverSignature();
        return;
    }
    keepHeldMove();
    keep(e);
}

void recNoteDelivered() {
    if (!g_judging) return;
    g_judging = false;
    if (!g_recording || g_playback) return;
    if (hoverSignature() != g_hoverBefore) {
        g_holding = false;  // this move stands for the one held before it
        keep(g_judged);
    } else {
        g_heldMove = g_judged;
        g_holding = true;
    }
}

// An update of another length than 25 ms is kept as an event of its own
// between the steps, and played back as that update.
void recNoteUpdate(int ms) {
    if (!g_recording || g_playback) return;
    if (ms == 25) {
        ++g_updates;
        return;
    }
    recEvent e;
    e.step = g_updates, e.kind = REC_WAIT, e.a = ms;
    segment().events.push_back(e);
}

void recUpdateRunning(bool on) { g_inUpdate = on; }

void recSetFinishedListener(void (*fn)(const recRecording&)) { g_finishedListener = fn; }

recRecording recFinished(int32_t score, const char* name) {
    if (g_recording && !g_current.segments.empty()) keepHeldMove();
    recRecording r = g_current;
    if (r.segments.empty()) return r;
    r.segments.back().endStep = g_updates;
    r.score = score;
    r.name = name ? std::string(name).substr(0, 11) : "";
    g_recording = false;  // what follows is no longer this game
    if (g_finishedListener) g_finishedListener(r);
    return r;
}


// ---------------------------------------------------------------- playback

bool recPlayingBack() { return g_playback; }
void recSetPlayingBack(bool on) {
    g_playback = on;
    g_playbackScore = -1;
}
void recPlaybackEntered(int32_t score) { g_playbackScore = score; }
int32_t recPlaybackScore() { return g_playbackScore; }

void recApplyStart(const recStart& s) {
    if (!gameBoard) return;
    GameWnd& b = *gameBoard;
    b.field.mode = s.mode;
    b.field.scheme = s.scheme;
    b.level = s.level;
    b.field.levelStartScore = s.startScore;
    b.enteredScore = s.entered;
    // The main menu loads the set's pictures; a recording run on its own
    // (--watch, --verify, --script) starts before any menu was shown.
    if (s.leafSet > 0) b.loadKindImages(s.leafSet, false);
    b.leafSet = s.leafSet;
    b.field.rng.seed = s.seed;
    b.field.stepCounter = s.stepCounter;
    b.field.idleSteps = s.idleSteps;
    b.field.leafStep = s.leafStep;
    b.time = s.boardTime;
    if (ieRootWnd* r = screenRoot()) {
        r->time = s.rootTime;
        r->fadeMode = (int8_t)s.rootFade;
        r->fadeStart = s.rootFadeStart;
    }
    Hero& h = heroGet();
    h.state = s.heroState, h.phase = s.heroPhase, h.tick = s.heroTick;
    if (s.heroAnim >= 0 && s.heroAnim < HERO_ANIMS) {
        const HeroAnim& a = h.anims[s.heroAnim];
        h.sprite = a.sprite, h.x = a.x, h.y = a.y;
        h.width = a.sprite ? a.sprite->width : 0;
        h.height = a.sprite ? a.sprite->height : 0;
    }
    h.anim = s.heroAnim, h.duration = s.heroDuration, h.gate = (uint8_t)s.heroGate, h.idleCountdown = s.heroIdle;
    h.nextIdleKind = s.heroNextIdle, h.repeatTarget = s.heroRepeatTarget, h.repeatCount = s.heroRepeatCount;
    h.phraseSlot = s.heroPhrase, h.visible = (uint8_t)s.heroVisible, h.soundLatch = (uint8_t)s.heroLatch;
    h.rng.seed = s.heroSeed;
    keyHistorySetText(s.history);
    if (s.continued) screenContinueGame();
    else screenStartNewGame();
}

// Delivers one recorded event as the window procedure did: a character also
// joins the typed-character history.
void recDeliver(const recEvent& e) {
    if (e.kind == REC_WAIT) {
        if (ieWnd* root = appGetRoot()) root->Update(e.a);
        return;
    }
    if (e.kind == HOST_MSG_CHAR) keyHistoryPush(e.a & 0xFF);
    appEvent(e.kind, e.a, e.b);
}

// ---------------------------------------------------------------- as a script

namespace {

std::vector<std::string> words(const char* arg) {
    std::vector<std::string> out;
    splitWords(arg ? arg : "", &out);
    return out;
}

bool hookStart(const char* arg) {
    recSegment s;
    if (!parseStart(words(arg), &s.start)) return false;
    recSetPlayingBack(true);
    recApplyStart(s.start);
    return true;
}

// Releases of taps and keys played by the script hooks: they come first in
// the next step, so they go right after this step's update.
std::vector<recEvent> g_scriptRelease;

template <char C>
bool hookEvent(const char* arg) {
    std::vector<recEvent> ev;
    if (!parseEvent(std::string(1, C), words(arg), 0, &ev, &g_scriptRelease)) return false;
    for (const recEvent& e : ev) recDeliver(e);
    return true;
}

bool hookEnd(const char*) { return true; }
}  // namespace

void recRegisterScriptHooks(bool on) {
    hostSetScriptHook("start", on ? hookStart : nullptr);
    hostSetScriptHook("end", on ? hookEnd : nullptr);
    hostSetScriptHook("p", on ? hookEvent<'p'> : nullptr);
    hostSetScriptHook("r", on ? hookEvent<'r'> : nullptr);
    hostSetScriptHook("m", on ? hookEvent<'m'> : nullptr);
    hostSetScriptHook("d", on ? hookEvent<'d'> : nullptr);
    hostSetScriptHook("u", on ? hookEvent<'u'> : nullptr);
    hostSetScriptHook("c", on ? hookEvent<'c'> : nullptr);
    hostSetScriptHook("w", on ? hookEvent<'w'> : nullptr);
    hostSetScriptHook("t", on ? hookEvent<'t'> : nullptr);
    hostSetScriptHook("k", on ? hookEvent<'k'> : nullptr);
    g_scriptRelease.clear();
    if (!on) recSetPlayingBack(false);
}

void recAfterFrameUpdate() {
    if (g_scriptRelease.empty()) return;
    std::vector<recEvent> due;
    due.swap(g_scriptRelease);
    for (const recEvent& e : due) recDeliver(e);
}


long recLastStep(const recRecording& r) {
    if (r.segments.empty()) return 0;
    return r.segments.back().scriptStep + r.segments.back().endStep;
}

// ---------------------------------------------------------------- the player

namespace {
struct Player {
    bool active = false;
    std::vector<recRecording> list;
    size_t rec = 0, seg = 0, next = 0;
    bool started = false;
    long g = 0;  // update steps since the segment started
    long updates = 0;  // since the player started
    std::vector<recVerdict> verdicts;
    void (*finished)() = nullptr;
} g_player;

void endPlayer() {
    Player& p = g_player;
    p.active = false;
    recSetPlayingBack(false);
    if (p.finished) p.finished();
    else hostPostMessage(HOST_MSG_CLOSE, 0, 0);
}
}  // namespace

void recPlayerBeforeUpdate() {
    Player& p = g_player;
    if (!p.active) return;
    // A program started to play (--verify) first runs its loading page's
    // first step, as the recorded one did long before its game began.
    if (p.updates++ < REC_FIRST_STEP) return;
    if (p.rec >= p.list.size()) {
        endPlayer();
        return;
    }
    const recRecording& r = p.list[p.rec];
    const recSegment& s = r.segments[p.seg];
    if (!p.started) {
        recSetPlayingBack(true);
        recApplyStart(s.start);
        p.started = true;
        p.g = 0;
        p.next = 0;
    }
    while (p.next < s.events.size() && s.events[p.next].step <= p.g) recDeliver(s.events[p.next++]);
    if (p.g++ < s.endStep) return;
    // The part ends before this update; the next part starts before the next.
    p.started = false;
    if (++p.seg < r.segments.size()) return;
    recVerdict v;
    v.recorded = r.score;
    v.entered = recPlaybackScore() >= 0;
    v.reached = v.entered ? recPlaybackScore() : gameBoard ? gameBoard->field.score : 0;
    p.verdicts.push_back(v);
    p.seg = 0;
    ++p.rec;
}

void recPlayerStart(const std::vector<recRecording>& list, void (*finished)()) {
    g_player = Player();
    g_player.list = list;
    g_player.finished = finished;
    g_player.active = !list.empty();
}

void recPlayerStop() {
    g_player.active = false;
    recSetPlayingBack(false);
}


const std::vector<recVerdict>& recPlayerVerdicts() { return g_player.verdicts; }
