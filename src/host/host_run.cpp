// The message loop shared by the window and the headless host, and the replay
// script player that feeds it.
#include "host/host.h"
#include "host/host_internal.h"
#include "host/script.h"
#include <fstream>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {
struct Posted {
    int msg;
    intptr_t a, b;
};

struct Timed {
    long step;
    int kind;  // 0 message, 1 close, 2 hook, 3 pad button (msg: button, a: down)
    int msg = 0;
    intptr_t a = 0, b = 0;
    std::string hook, arg;
    int line = 0;
};

hostWndProc runProc;
hostStepHook stepHook;
std::vector<Timed> injected;  // the driver's input, in step order
bool quitting;
bool closeRequested;
long steps;
std::deque<Posted> posted;
std::map<std::string, hostScriptHook> hooks;
std::map<std::string, bool> pictureHooks;
const std::vector<Timed>* timelineNow;  // the running script, for hostFrameWanted
size_t timelineNext;
long pictureDue = -1;  // step of the next command that looks at the picture, -1 none
size_t pictureScan;    // timeline entries before this one are known to be no such command
void (*pointMap)(int, int, int*, int*);
}  // namespace

int hostDeliver(int msg, intptr_t a, intptr_t b) { return runProc ? runProc(msg, a, b) : 0; }
void hostSetDeliverProc(hostDeliverProc proc) { runProc = proc; }
void hostQuit() { quitting = true; }
long hostStepCount() { return steps; }
void hostPostMessage(int msg, intptr_t a, intptr_t b) { posted.push_back({msg, a, b}); }
void hostRequestClose() { closeRequested = true; }

void hostSetScriptHook(const char* command, hostScriptHook fn, bool looksAtPicture) {
    if (!command) return;
    if (fn) hooks[command] = fn, pictureHooks[command] = looksAtPicture;
    else hooks.erase(command), pictureHooks.erase(command);
}

// The next command from the unread part of the timeline that looks at the
// picture; each entry is looked at once.
static void findPictureDue() {
    const std::vector<Timed>& t = *timelineNow;
    if (pictureScan < timelineNext) pictureScan = timelineNext;
    while (pictureScan < t.size() && !(t[pictureScan].kind == 2 && pictureHooks[t[pictureScan].hook])) pictureScan++;
    pictureDue = pictureScan < t.size() ? t[pictureScan].step : -1;
}

bool hostFrameWanted() {
    if (!hostGetOptions().headless) return true;
    if (!timelineNow) return false;
    if (pictureScan < timelineNext) findPictureDue();
    return pictureDue >= 0 && pictureDue <= steps + 1;
}

void hostSetScriptPointMap(void (*map)(int bx, int by, int* wx, int* wy)) { pointMap = map; }
void hostSetStepHook(hostStepHook fn) { stepHook = fn; }

// Unturned 320 x 240 picture stretched over the window: the smallest window
// point whose truncated back-mapping lands on (bx, by).
static void defaultPointMap(int bx, int by, int* wx, int* wy) {
    int x, y, w, h;
    hostWindowGetRect(&x, &y, &w, &h);
    if (w <= 0 || h <= 0) {
        w = hostScreenWidth();
        h = hostScreenHeight();
    }
    auto up = [](long v, long n, long d) { long p = v * n; return (int)(p >= 0 ? (p + d - 1) / d : p / d); };
    *wx = up(bx, w, 320);
    *wy = up(by, h, 240);
}

static intptr_t packPoint(int x, int y) {
    return (intptr_t)(int32_t)(((uint32_t)(uint16_t)(int16_t)y << 16) | (uint16_t)(int16_t)x);
}

static void msgAt(std::vector<Timed>* out, long step, int msg, intptr_t a, intptr_t b) {
    Timed t;
    t.step = step;
    t.kind = 0;
    t.msg = msg;
    t.a = a;
    t.b = b;
    out->push_back(t);
}

// A tap, rtap or move at a back-buffer point, as the window procedure would
// receive it from the stylus.
static intptr_t windowPoint(int bx, int by) {
    int wx, wy;
    (pointMap ? pointMap : defaultPointMap)(bx, by, &wx, &wy);
    return packPoint(wx, wy);
}

static void queuePoint(std::vector<Timed>* out, long step, const std::string& command, int bx, int by) {
    intptr_t p = windowPoint(bx, by);
    if (command == "move") {
        msgAt(out, step, HOST_MSG_MOUSEMOVE, 0, p);
    } else if (command == "tap") {
        msgAt(out, step, HOST_MSG_LBUTTONDOWN, 1, p);
        msgAt(out, step + 1, HOST_MSG_LBUTTONUP, 0, p);
    } else {
        msgAt(out, step, HOST_MSG_RBUTTONDOWN, 2, p);
        msgAt(out, step + 1, HOST_MSG_RBUTTONUP, 0, p);
    }
}

// A drag as the window procedure receives one from a mouse or a finger: the
// press at the start, moves with the button held along the straight way to
// the end, the release at the end.
static void queueDrag(std::vector<Timed>* out, long step, int bx1, int by1, int bx2, int by2) {
    auto at = windowPoint;
    msgAt(out, step, HOST_MSG_LBUTTONDOWN, 1, at(bx1, by1));
    for (int i = 1; i <= HOST_SCRIPT_DRAG_MOVES; ++i)
        msgAt(out, step + i, HOST_MSG_MOUSEMOVE, 1,
              at(bx1 + (bx2 - bx1) * i / HOST_SCRIPT_DRAG_MOVES, by1 + (by2 - by1) * i / HOST_SCRIPT_DRAG_MOVES));
    msgAt(out, step + HOST_SCRIPT_DRAG_MOVES + 1, HOST_MSG_LBUTTONUP, 0, at(bx2, by2));
}

static void queueKey(std::vector<Timed>* out, long step, int key) {
    msgAt(out, step, HOST_MSG_KEYDOWN, key, HOST_KEY_PRESS);
    // These keys also arrive as characters, as they do from a real keyboard.
    if (key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE) msgAt(out, step, HOST_MSG_CHAR, key, 1);
    msgAt(out, step + 1, HOST_MSG_KEYUP, key, (intptr_t)HOST_KEY_UP_DATA);
}

// Follow-up events (key up, tap release) keep their place among the step's events.
static void sortByStep(std::vector<Timed>* v) {
    std::stable_sort(v->begin(), v->end(), [](const Timed& a, const Timed& b) { return a.step < b.step; });
}

void hostReplayTap(int bx, int by, int button) {
    queuePoint(&injected, steps, button == 2 ? "rtap" : "tap", bx, by);
    sortByStep(&injected);
}

void hostReplayKey(int key) {
    queueKey(&injected, steps, key);
    sortByStep(&injected);
}

void hostReplayChar(int ch) {
    msgAt(&injected, steps, HOST_MSG_CHAR, (uint8_t)ch, 1);
    sortByStep(&injected);
}

static bool loadScript(std::vector<Timed>* out) {
    const char* path = hostGetOptions().script;
    if (!path) return true;
    // Read line by line as it is parsed: the parser's bounds then hold for
    // the memory too, whatever the file's size.
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "canopy: cannot read the script %s\n", path);
        return false;
    }
    std::vector<std::string> names;
    for (auto& h : hooks) names.push_back(h.first);
    std::vector<hostScriptLine> lines;
    std::string err;
    long last = hostGetOptions().steps >= 0 ? hostGetOptions().steps : (long)HOST_SCRIPT_MAX_STEP;
    if (!hostScriptParse(f, names, &lines, &err, last)) {
        std::fprintf(stderr, "canopy: %s: %s\n", path, err.c_str());
        return false;
    }
    for (const hostScriptLine& L : lines) {
        if (L.command == "tap" || L.command == "rtap" || L.command == "move") {
            queuePoint(out, L.step, L.command, L.x, L.y);
        } else if (L.command == "drag") {
            queueDrag(out, L.step, L.x, L.y, L.x2, L.y2);
        } else if (L.command == "key") {
            queueKey(out, L.step, L.key);
        } else if (L.command == "pad") {
            // Through the pad translation, as a real game pad's buttons go.
            for (int down = 1; down >= 0; --down) {
                Timed t;
                t.step = L.step + (down ? 0 : 1);
                t.kind = 3;
                t.msg = L.key;
                t.a = down;
                out->push_back(t);
            }
        } else if (L.command == "type") {
            for (size_t i = 0; i < L.arg.size(); ++i)
                msgAt(out, L.step + (long)i, HOST_MSG_CHAR, (uint8_t)L.arg[i], 1);
        } else {
            Timed t;
            t.step = L.step;
            t.kind = L.command == "quit" ? 1 : 2;
            t.hook = L.command;
            t.arg = L.arg;
            t.line = L.line;
            out->push_back(t);
        }
    }
    sortByStep(out);
    return true;
}

static void closeWindow() {
    hostDeliver(HOST_MSG_CLOSE, 0, 0);
    hostWindowDestroy();
    quitting = true;
}

int hostRun(hostWndProc proc) {
    const hostOptions& o = hostGetOptions();
    runProc = proc;
    quitting = false;
    closeRequested = false;
    steps = 0;
    int result = 0;
    std::vector<Timed> timeline;
    if (!loadScript(&timeline)) {
        result = 1;
        quitting = true;
    }
    size_t next = 0;
    timelineNow = &timeline;
    timelineNext = pictureScan = 0;
    findPictureDue();
    injected.clear();
    uint32_t due = hostTicks() + 25;
    while (!quitting) {
        // Script events of this step, then whatever the game posted.
        while (!quitting && next < timeline.size() && timeline[next].step <= steps) {
            const Timed& t = timeline[next++];
            timelineNext = next;
            if (t.kind == 0) hostDeliver(t.msg, t.a, t.b);
            else if (t.kind == 1) closeRequested = true;
            else if (t.kind == 3) hostPadButton(t.msg, t.a != 0);
            else if (!hooks[t.hook](t.arg.c_str())) {
                std::fprintf(stderr, "canopy: %s: line %d: %s %s failed\n", o.script, t.line, t.hook.c_str(), t.arg.c_str());
                result = 1;
                closeRequested = true;
            }
        }
        // The driver sees the step after the script and queues its own input.
        if (!quitting && !closeRequested && stepHook && !stepHook(steps)) {
            std::fprintf(stderr, "canopy: the replay driver failed at step %ld\n", steps);
            result = 1;
            closeRequested = true;
        }
        size_t taken = 0;
        while (!quitting && taken < injected.size() && injected[taken].step <= steps) {
            Timed t = injected[taken++];
            hostDeliver(t.msg, t.a, t.b);
        }
        injected.erase(injected.begin(), injected.begin() + (long)taken);
        while (!quitting && !posted.empty()) {
            Posted p = posted.front();
            posted.pop_front();
            if (p.msg == HOST_MSG_CLOSE) closeRequested = true;
            else hostDeliver(p.msg, p.a, p.b);
        }
        if (closeRequested || (o.steps >= 0 && steps >= o.steps)) {
            closeWindow();
            break;
        }
        if (quitting) break;
        if (!o.headless) {
            uint32_t now = hostTicks();
            if ((int32_t)(due - now) > 0) {
                hostPumpEvents(due - now);
                continue;  // events may have posted messages or asked to close
            }
            // After a long stall, start the rhythm afresh rather than firing a burst.
            due = (int32_t)(now - due) > 250 ? now + 25 : due + 25;
        }
        hostDeliver(HOST_MSG_TIMER, 1, 0);
        steps++;
        if (o.headless) {
            // The virtual clock moves between ticks, so the first tick sees no
            // elapsed time and every tick runs exactly one 25 ms update step.
            hostClockAdvance(25);
            hostWaveTick();
        }
    }
    posted.clear();
    injected.clear();
    timelineNow = nullptr;
    runProc = nullptr;
    hostWaveFinish();
    return result;
}
