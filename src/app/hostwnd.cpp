// The host window: settings, orientation, input translation, the window
// procedure and the program's run from start to end.
#include "app/app.h"
#include "app/hostwnd.h"
#include "app/record.h"
#include "app/watch.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "host/clock.h"
#include "core/math.h"
#include "core/log.h"
#include "app/board_dump.h"
#include "app/startup.h"
#include "app/board_keys.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "res/file.h"
#include "res/ini.h"
#include "res/saved.h"
#include "screens/menu.h"
#include "snd/snd.h"
#include "ui/wnd.h"

static const char* kIni = "game.ini";

static WndSettings settings;
static int active = 1;
static char history[32];  // 31 characters, oldest first, then the terminating zero

// --- settings ---
void wndClampSettings(WndSettings* s, int screenW, int screenH) {
    if (s->xs < 1 || s->xs > screenW) s->xs = screenW;
    if (s->ys < 1 || s->ys > screenH) s->ys = screenH;
    if (s->x < 0 || s->x >= screenW) s->x = (screenW - s->xs) / 2;
    if (s->y < 0 || s->y >= screenH) s->y = (screenH - s->ys) / 2;
}

void wndReadSettings(WndSettings* s, int screenW, int screenH) {
    const char* name = iniGetString(kIni, "main", "name");
    if (!name || !*name) name = "Canopy";  // the window title a player sees
    std::snprintf(s->name, sizeof s->name, "%s", name);
    s->x = iniGetInt(kIni, "main", "x");
    s->y = iniGetInt(kIni, "main", "y");
    s->xs = iniGetInt(kIni, "main", "xs");
    s->ys = iniGetInt(kIni, "main", "ys");
    wndClampSettings(s, screenW, screenH);
}

int wndSettleFlags(int configured, int suited) {
    bool a = (configured & 6) == 0, b = (suited & 6) == 0;
    if (suited != configured && a != b) return suited;
    return configured;
}

// --- keys and stylus ---
int keyRemapFor(int key, int flags) {
    if (key < VK_LEFT || key > VK_DOWN) return key;
    if (flags & 2) return key == VK_DOWN ? VK_LEFT : key + 1;  // left->up, up->right, right->down, down->left
    if (flags & 4) return key == VK_LEFT ? VK_DOWN : key - 1;  // left->down, up->left, right->up, down->right
    return key;
}

int keyRemap(int key) { return keyRemapFor(key, grCurrentFlags()); }

int32_t stylusToBufferFor(int32_t point, int flags, int W, int H, int PW, int PH) {
    if (PW == 0 || W == 0 || PH == 0) return point;
    int x = wndPointX(point), y = wndPointY(point);
    int bx, by;
    if (flags & 2) {
        bx = H * (PH - y) / PW;
        by = W * x / PH;
    } else if (flags & 4) {
        bx = H * y / PW;
        by = W * (PW - x) / PH;
    } else {
        bx = W * x / PW;
        by = H * y / PH;
    }
    return wndPackPoint(bx, by);
}

int32_t stylusToBuffer(int32_t point) {
    grSprite* b = grGetTarget();
    if (!b) return point;
    return stylusToBufferFor(point, grAppliedFlags(), b->width, b->height, grPresentWidth(), grPresentHeight());
}

// Replays give back-buffer points; this finds the window point that the
// stylus translation maps back to exactly that point.
static void scriptPointMap(int bx, int by, int* wx, int* wy) {
    grSprite* b = grGetTarget();
    int W = b ? b->width : 320, H = b ? b->height : 240;
    int PW = grPresentWidth(), PH = grPresentHeight(), f = grAppliedFlags();
    if (!PW || !PH || !W || !H) {
        *wx = bx, *wy = by;
        return;
    }
    double ex, ey;
    if (f & 2) ex = (double)by * PH / W, ey = PH - (double)bx * PW / H;
    else if (f & 4) ex = PW - (double)by * PH / W, ey = (double)bx * PW / H;
    else ex = (double)bx * PW / W, ey = (double)by * PH / H;
    int cx = (int)std::lround(ex), cy = (int)std::lround(ey);
    *wx = cx, *wy = cy;
    for (int r = 0; r <= 3; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                int32_t p = stylusToBufferFor(wndPackPoint(cx + dx, cy + dy), f, W, H, PW, PH);
                if (wndPointX(p) == bx && wndPointY(p) == by) {
                    *wx = cx + dx, *wy = cy + dy;
                    return;
                }
            }
}

void keyHistoryPush(int ch) {
    std::memmove(history, history + 1, 30);
    history[30] = (char)ch;
    history[31] = 0;
}

void keyHistoryClear() { std::memset(history, 0, sizeof history); }

std::string keyHistoryText() {
    int first = 0;
    while (first < 31 && !history[first]) ++first;
    return std::string(history + first, history + 31);
}

void keyHistorySetText(const std::string& text) {
    keyHistoryClear();
    size_t n = text.size() < 31 ? text.size() : 31;
    std::memcpy(history + 31 - n, text.data() + text.size() - n, n);
}

static int upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

int keyHistoryTest(const char* word) {
    if (!word || !*word) return 0;
    size_t n = std::strlen(word);
    if (n > 31) return 0;
    const char* tail = history + 31 - n;
    for (size_t i = 0; i < n; ++i)
        if (!tail[i] || upper((unsigned char)tail[i]) != upper((unsigned char)word[i])) return 0;
    return 1;
}

int wndActive() { return active; }

// Paused frames and sound while inactive. Coming back, the time spent away is
// dropped, so that the game resumes where it stopped instead of running the
// steps it missed in a burst.
static void setActive(int on) {
    if (on && !active) timeGetDelta();
    active = on;
    sndSetActive(active);
}

// --- the window procedure ---
// A game pad's Start (the Pause key) opens the game menu from the board and
// closes it again from the game menu. Escape alone cannot do both: inside the
// game menu it means "abort", whose dialog answers "yes" by default, so Start
// pressed twice would throw the game away. On the game menu Start is Home (the
// first button, "resume") then Enter; everywhere else it is Escape.
static bool padOnGameMenu;

static void padStart(int kind, int data) {
    if (kind == HOST_MSG_KEYDOWN) {
        ieWnd* root = appGetRoot();
        int n = root ? root->ChildCount() : 0;
        padOnGameMenu = n > 0 && dynamic_cast<GameMenu*>(root->children[n - 1]) != nullptr;
        if (padOnGameMenu) {
            appEvent(HOST_MSG_KEYDOWN, VK_HOME, data);
            appEvent(HOST_MSG_KEYUP, VK_HOME, data);
            appEvent(HOST_MSG_KEYDOWN, VK_RETURN, data);
        } else {
            appEvent(HOST_MSG_KEYDOWN, VK_ESCAPE, data);
            keyHistoryPush(VK_ESCAPE);  // as the character a real Escape brings
            appEvent(HOST_MSG_CHAR, VK_ESCAPE, data);
        }
    } else {
        appEvent(HOST_MSG_KEYUP, padOnGameMenu ? VK_RETURN : VK_ESCAPE, data);
    }
}

int wndProc(int msg, intptr_t a, intptr_t b) {
    // While a recorded game plays, the player's input only steers the
    // playback: the game gets the recorded input alone.
    if (watchInput(msg, a, b)) return 0;
    switch (msg) {
    case HOST_MSG_DESTROY: {
        int x, y;
        hostWindowGetRect(&x, &y, nullptr, nullptr);
        if (!(grCurrentFlags() & GRFLAG_FULLSCREEN)) settings.x = x, settings.y = y;
        hostQuit();
        break;
    }
    case HOST_MSG_SIZE:
        setActive((a == HOST_SIZE_MINIMISED || a == HOST_SIZE_HIDDEN) ? 0 : 1);
        break;
    case HOST_MSG_ACTIVATE:
        setActive((a == HOST_ACTIVE || a == HOST_ACTIVE_CLICK) ? 1 : 0);
        appEvent(HOST_MSG_ACTIVATE, (int)a, (int)b);
        return 0;
    case HOST_MSG_ERASE:  // the frame covers everything
        return 0;
    case HOST_MSG_KEYDOWN:
    case HOST_MSG_SYSKEYDOWN: {
        // The board cursor for keys and pads takes the arrows, Enter and Space
        // while the board is on top, and hands them on as stylus events.
        int key = keyRemap((int)a);
        if (key == VK_PAUSE) padStart(HOST_MSG_KEYDOWN, (int)b);
        else if (!boardKeyEvent(HOST_MSG_KEYDOWN, key, (int)b)) appEvent(HOST_MSG_KEYDOWN, key, (int)b);
        break;
    }
    case HOST_MSG_KEYUP:
    case HOST_MSG_SYSKEYUP: {
        int key = keyRemap((int)a);
        if (key == VK_PAUSE) padStart(HOST_MSG_KEYUP, (int)b);
        else if (!boardKeyEvent(HOST_MSG_KEYUP, key, (int)b)) appEvent(HOST_MSG_KEYUP, key, (int)b);
        break;
    }
    case HOST_MSG_CHAR:
        keyHistoryPush((int)(a & 0xFF));
        appEvent(HOST_MSG_CHAR, (int)a, (int)b);
        break;
    case HOST_MSG_TIMER:
        if (!active) timeSleep(100);
        else if (appFrame()) hostPostMessage(HOST_MSG_CLOSE, 0, 0);
        break;
    case HOST_MSG_MOUSEMOVE:
        boardKeysStylusUsed();
        appEvent(HOST_MSG_MOUSEMOVE, (int)a, stylusToBuffer((int32_t)b));
        break;
    case HOST_MSG_LBUTTONDOWN: case HOST_MSG_LBUTTONDBL:
    case HOST_MSG_LBUTTONUP:
    case HOST_MSG_RBUTTONDOWN: case HOST_MSG_RBUTTONDBL:
    case HOST_MSG_RBUTTONUP:
    case HOST_MSG_MBUTTONDOWN: case HOST_MSG_MBUTTONDBL:
    case HOST_MSG_MBUTTONUP: {
        int32_t p = stylusToBuffer((int32_t)b);
        int button = msg <= HOST_MSG_LBUTTONDBL ? VK_STYLUS : msg <= HOST_MSG_RBUTTONDBL ? VK_STYLUS2 : VK_STYLUS3;
        bool up = msg == HOST_MSG_LBUTTONUP || msg == HOST_MSG_RBUTTONUP || msg == HOST_MSG_MBUTTONUP;
        boardKeysStylusUsed();
        appEvent(HOST_MSG_MOUSEMOVE, 0, p);
        appEvent(up ? HOST_MSG_KEYUP : HOST_MSG_KEYDOWN, button, p);
        break;
    }
    case HOST_MSG_MOUSEWHEEL:
        appEvent(HOST_MSG_MOUSEWHEEL, (int)a, (int)b);
        break;
    default:
        break;
    }
    return 0;
}

// --- the run ---
// The settings file is written back key by key into the text it was read
// from, so nothing of it is lost; but text the store cannot read is kept
// aside all the same, so the player can see what it was.
static void checkSettingsFile() {
    std::string bytes;
    if (savedRead(kIni, "settings", &bytes) != SAVED_READ) return;
    if (const char* why = iniCheckText(bytes.data(), (int)bytes.size())) savedDamaged(kIni, bytes, why);
}

static int run() {
    // The log goes where the player's files go; that folder is known from here on.
    errSetPath(filePath("gerr.log"));
    checkSettingsFile();
    int sw = hostScreenWidth(), sh = hostScreenHeight();
    wndReadSettings(&settings, sw, sh);
    if (hostWindowFind(settings.name, settings.name)) {
        hostWindowRaiseOther(settings.name, settings.name);
        return 0;
    }
    // Only the one running copy clears leftovers: a second start would take
    // the first one's save from under it.
    savedStart();
    active = 1;
    keyHistoryClear();
    boardKeysReset();
    if (!hostWindowCreate(settings.name, settings.name, settings.x, settings.y, settings.xs, settings.ys, true))
        return 1;
    mathInit();
    timeInit();
    appResetSteps();
    int flags = wndSettleFlags(iniGetInt(kIni, "main", "FlagScreen"), grScreenFlags(320, 240));
    grSetCurrentFlags(flags);
    hostSetScriptPointMap(scriptPointMap);
    hostSetScriptHook("dump", boardDump);
    recRegisterScriptHooks(true);
    appInit();
    int rc = hostRun(wndProc);
    appDone();
    iniSetInt(kIni, "main", "FlagScreen", grCurrentFlags());
    iniSetInt(kIni, "main", "x", settings.x);
    iniSetInt(kIni, "main", "y", settings.y);
    iniSetInt(kIni, "main", "xs", settings.xs);
    iniSetInt(kIni, "main", "ys", settings.ys);
    iniFree();
    hostWindowDestroy();
    hostSetScriptPointMap(nullptr);
    hostSetScriptHook("dump", nullptr);
    recRegisterScriptHooks(false);
    return rc;
}

int wndRunProgram() {
    // The outermost guard: any fault ends the run here.
    try {
        return run();
    } catch (const std::exception& e) {
        errPrint("ERROR: fault: %s\n", e.what());
        std::fprintf(stderr, "canopy: fatal: %s\n", e.what());
    } catch (...) {
        errPrint("ERROR: fault\n");
        std::fprintf(stderr, "canopy: fatal error\n");
    }
    return 1;
}
