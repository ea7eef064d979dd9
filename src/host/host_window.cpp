// The SDL window that emulates the device screen, input translation, bitmaps
// and presentation, and the single-instance check.
#include "host/host.h"
#include "host/host_internal.h"
#include "core/charset.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

struct hostBitmap {
    int w, h;
    uint16_t* pixels;
};

namespace {
SDL_Window* window;
SDL_Surface* surface;            // the window's pixels as last presented to; SDL makes a new one on resizing
int surfaceW, surfaceH;
hostPicture picture;             // what the game window shows (no pixels: nothing yet)
int pictureRun, pictureStep;     // its columns' run and step (hostColumnRun); run 0: another order
int shownX, shownY;              // where the game window was when the picture was last sent whole
bool windowAlive;                // also true for the headless host's virtual window
int winX, winY, winW, winH;      // the game window on the device screen
int buttons;                     // held mouse buttons, as message flags
int instanceSocket = -1;
SDL_GameController* controller;
bool fullscreen;                 // desktop full screen
uint32_t lastPointerMove;        // for hiding an idle pointer in full screen
bool pointerHidden;
int stickKeys[2];                // the arrow key each stick axis holds down, 0 none
}  // namespace

static void syncX11Size();
static void present(int left = 0, int top = 0, int right = -1, int bottom = -1);
static SDL_Rect windowedRect;    // the window before it went full screen
static int syncTries;            // pump turns left to check the X window's size

// An idle pointer hides after this long in full screen.
static const uint32_t kPointerHideMs = 3000;

SDL_Window* hostSdlWindow() { return window; }

// --- single instance: an abstract socket named after the window ---
static std::string instanceName(const char* cls, const char* title) {
    return "canopy-" + std::to_string(getuid()) + "-" + (cls ? cls : "") + "-" + (title ? title : "");
}

static int instanceConnect(const char* cls, const char* title) {
    std::string n = instanceName(cls, title);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    size_t len = std::min(n.size(), sizeof a.sun_path - 2);
    std::memcpy(a.sun_path + 1, n.data(), len);  // leading zero: abstract namespace
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    if (connect(s, (sockaddr*)&a, (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + len)) != 0) {
        close(s);
        return -1;
    }
    return s;
}

static void instanceListen(const char* cls, const char* title) {
    std::string n = instanceName(cls, title);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    size_t len = std::min(n.size(), sizeof a.sun_path - 2);
    std::memcpy(a.sun_path + 1, n.data(), len);
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    if (bind(s, (sockaddr*)&a, (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + len)) != 0 || listen(s, 4) != 0) {
        close(s);
        return;
    }
    instanceSocket = s;
}

bool hostWindowFind(const char* className, const char* title) {
    if (hostGetOptions().headless) return false;  // replays run side by side
    int s = instanceConnect(className, title);
    if (s < 0) return false;
    close(s);
    return true;
}

void hostWindowRaiseOther(const char* className, const char* title) {
    int s = instanceConnect(className, title);
    if (s < 0) return;
    char c = 'R';
    (void)!write(s, &c, 1);
    close(s);
}

static void instancePoll() {
    if (instanceSocket < 0) return;
    // Asked many times a second: poll is cheap where an accept with nobody
    // knocking sets up and throws away a socket every time.
    pollfd p{instanceSocket, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    int c = accept(instanceSocket, nullptr, nullptr);
    if (c < 0) return;
    close(c);
    if (window) {
        SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
    }
}

// --- the window ---
enum { HOST_WINDOW_MIN_DIVISOR = 4 };

static int fitScale() {
    const hostOptions& o = hostGetOptions();
    if (o.scale > 0) return o.scale;
    SDL_Rect r;
    int s = 1;
    if (SDL_GetDisplayUsableBounds(0, &r) == 0)
        while (o.screenW * (s + 1) <= r.w && o.screenH * (s + 1) <= r.h - 48) ++s;  // room for the title bar
    return s;
}

bool hostWindowCreate(const char* className, const char* title, int x, int y, int w, int h, bool caption) {
    (void)className;
    const hostOptions& o = hostGetOptions();
    winX = x, winY = y, winW = w, winH = h;
    picture = hostPicture{};
    windowAlive = true;
    if (o.headless) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "canopy: cannot start the video: %s\n", SDL_GetError());
        return false;
    }
    int s = fitScale();
    // The picture goes to the window's own pixels (shared memory on X), not
    // through a renderer: where there is no graphics card, OpenGL is emulated
    // on the processor, and its shaders cost more to build than the whole
    // start-up and every frame more to show than to draw. Unless told
    // otherwise (the variable of the same name wins over this), SDL would
    // create an OpenGL context just to choose between the two. Only drivers
    // that have pixels of their own are told so: elsewhere (Wayland, the
    // console) the window's pixels exist only through a renderer, and the
    // hint would leave the window black.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "x11") || !std::strcmp(driver, "offscreen")))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game's own "no caption" style is the handheld's full screen, which the
    // emulated device screen already is; the desktop window goes full screen
    // only when the player asks for it (--fullscreen).
    (void)caption;
    // A finger is the stylus too: SDL turns touches into the left button's
    // press, moves and release, so a tap and a drag come the mouse's way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    fullscreen = o.fullscreen;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.screenW * s,
                              o.screenH * s, flags);
    if (!window) {
        std::fprintf(stderr, "canopy: cannot create the window: %s\n", SDL_GetError());
        windowAlive = false;
        return false;
    }
    // Smaller than the device screen, the window shows the whole picture
    // scaled down; a quarter of each side is where it stops being of use.
    SDL_SetWindowMinimumSize(window, o.screenW / HOST_WINDOW_MIN_DIVISOR, o.screenH / HOST_WINDOW_MIN_DIVISOR);
    surface = nullptr;
    lastPointerMove = SDL_GetTicks();
    pointerHidden = false;
    SDL_GetWindowPosition(window, &windowedRect.x, &windowedRect.y);
    SDL_GetWindowSize(window, &windowedRect.w, &windowedRect.h);
    if (fullscreen) {
        // The size the window has when the player leaves full screen.
        SDL_Rect d{0, 0, o.screenW * s, o.screenH * s};
        SDL_GetDisplayBounds(0, &d);
        windowedRect = SDL_Rect{d.x + (d.w - o.screenW * s) / 2, d.y + (d.h - o.screenH * s) / 2, o.screenW * s,
                                o.screenH * s};
        syncTries = 8;
    }
    syncX11Size();
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_StartTextInput();
    instanceListen(className, title);
    return true;
}

void hostWindowDestroy() {
    if (!windowAlive) return;
    hostDeliver(HOST_MSG_DESTROY, 0, 0);  // the procedure still reads the window rectangle here
    windowAlive = false;
    if (window) SDL_DestroyWindow(window);  // and its surface
    window = nullptr, surface = nullptr;
    if (instanceSocket >= 0) close(instanceSocket);
    instanceSocket = -1;
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
}

void hostWindowSetStyle(bool caption) {
    (void)caption;  // see hostWindowCreate: the device screen has no captions to show or hide
}

void hostWindowGetRect(int* x, int* y, int* w, int* h) {
    if (x) *x = winX;
    if (y) *y = winY;
    if (w) *w = windowAlive ? winW : 0;
    if (h) *h = windowAlive ? winH : 0;
}

void hostWindowMove(int x, int y, int w, int h) { winX = x, winY = y, winW = w, winH = h; }

bool hostWindowFullscreen() { return window ? fullscreen : false; }

void hostWindowSetFullscreen(bool on) {
    if (!window || on == fullscreen) return;
    if (on) {
        SDL_GetWindowPosition(window, &windowedRect.x, &windowedRect.y);
        SDL_GetWindowSize(window, &windowedRect.w, &windowedRect.h);
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen = on;
    syncTries = 8;  // a window manager answers in its own time; check a few turns
    syncX11Size();
    present();  // the resizing and exposure that follow send it again
    lastPointerMove = SDL_GetTicks();
    if (pointerHidden) SDL_ShowCursor(SDL_ENABLE);
    pointerHidden = false;
}

void hostWindowShow(bool show) {
    if (!window) return;
    if (show) SDL_ShowWindow(window);
    else SDL_HideWindow(window);
}

// --- bitmaps and presentation ---
hostBitmap* hostBitmapCreate(int w, int h, uint16_t** pixels) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    hostBitmap* b = new hostBitmap{w, h, (uint16_t*)std::calloc((size_t)w * h, 2)};
    if (!b->pixels) {
        delete b;
        return nullptr;
    }
    if (pixels) *pixels = b->pixels;
    return b;
}

void hostBitmapDelete(hostBitmap* b) {
    if (!b) return;
    std::free(b->pixels);
    delete b;
}

// Where the device screen lands in the real window: the largest whole factor
// that fits, centred; the rest stays black.
static SDL_Rect screenRect(int outW, int outH) {
    const hostOptions& o = hostGetOptions();
    int p[4];
    hostScreenPlace(outW, outH, o.screenW, o.screenH, o.scaleFit, p);
    return SDL_Rect{p[0], p[1], p[2], p[3]};
}

// The whole factor the device screen shows at in r; 0 when it is none.
static int wholeScale(const SDL_Rect& r) {
    const hostOptions& o = hostGetOptions();
    int s = r.w / o.screenW;
    return s >= 1 && r.w == o.screenW * s && r.h == o.screenH * s ? s : 0;
}

// A device screen shown at a factor that is not whole: drawn once at its own
// size, then stretched smoothly (linear filtering) over its place on the
// window, for a whole picture, smaller than the device screen or larger.
static void presentStretched(SDL_Surface* s, const SDL_Rect& r) {
    const hostOptions& o = hostGetOptions();
    static SDL_Surface* stage;      // the device screen, one pixel for one
    static SDL_Surface* stretched;  // the same at its place's size
    if (!stage || stage->w != o.screenW || stage->h != o.screenH) {
        SDL_FreeSurface(stage);
        stage = SDL_CreateRGBSurfaceWithFormat(0, o.screenW, o.screenH, 32, SDL_PIXELFORMAT_RGB888);
    }
    if (!stretched || stretched->w != r.w || stretched->h != r.h) {
        SDL_FreeSurface(stretched);
        stretched = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGB888);
    }
    if (!stage || !stretched) return;
    SDL_FillRect(stage, nullptr, 0);
    const hostPicture& p = picture;
    const int x0 = std::max(winX, 0), x1 = std::min(p.w + winX, o.screenW);
    const int y0 = std::max(winY, 0), y1 = std::min(p.h + winY, o.screenH);
    if (p.pixels && x0 < x1)
        for (int y = y0; y < y1; ++y)
            hostGatherRow565To32(p.pixels + p.rowAt[y - winY], p.colAt, x0 - winX, x1 - winX, pictureRun, pictureStep, 1,
                                 hostPixels32{16, 8, 0, 0},
                                 (uint32_t*)((uint8_t*)stage->pixels + (size_t)y * stage->pitch) + x0);
    SDL_SoftStretchLinear(stage, nullptr, stretched, nullptr);
    SDL_Rect at = r;
    SDL_BlitSurface(stretched, nullptr, s, &at);
    SDL_UpdateWindowSurface(window);
}

// Without a window manager nobody carries out a full-screen request on X: SDL
// believes the window covers the desktop while the X window keeps its old size,
// so the picture came out shifted and clipped. The window is then resized on X
// to what SDL believes, which is what a window manager would have done.
// libX11 is already loaded by SDL's X11 driver; it is looked up, not linked.
static void syncX11Size() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    typedef Status (*GetAttr)(Display*, Window, XWindowAttributes*);
    typedef int (*MoveResize)(Display*, Window, int, int, unsigned, unsigned);
    typedef int (*Sync)(Display*, Bool);
    static void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return;
    static GetAttr getAttr = (GetAttr)SDL_LoadFunction(lib, "XGetWindowAttributes");
    static MoveResize moveResize = (MoveResize)SDL_LoadFunction(lib, "XMoveResizeWindow");
    static Sync sync = (Sync)SDL_LoadFunction(lib, "XSync");
    if (!getAttr || !moveResize || !sync) return;
    Display* d = info.info.x11.display;
    Window xw = info.info.x11.window;
    sync(d, False);
    XWindowAttributes a;
    if (!getAttr(d, xw, &a)) return;
    SDL_Rect r = windowedRect;
    if (fullscreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &r) != 0) return;
    if (r.w <= 0 || r.h <= 0 || (a.width == r.w && a.height == r.h)) return;
    moveResize(d, xw, r.x, r.y, (unsigned)r.w, (unsigned)r.h);
    sync(d, False);
#endif
}

// Sends the picture to the window's pixels: the rectangle [left, right) x
// [top, bottom) of the game window, which changed since the last time (all
// of it, and the black around it, after exposure, resizing, on a new surface
// or when the game window moved). Each pixel is converted once from the
// picture (turned, doubled or stretched through its tables), widened to the
// surface's layout at the window's whole scale and copied to the rows that
// repeat it; nothing between the back buffer and the window is kept.
static void present(int left, int top, int right, int bottom) {
    if (!window) return;
    SDL_Surface* s = SDL_GetWindowSurface(window);  // a new one after resizing
    if (!s || s->w <= 0 || s->h <= 0) return;
    const hostOptions& o = hostGetOptions();
    bool whole = bottom < 0 || right < 0 || s != surface || s->w != surfaceW || s->h != surfaceH ||
                 shownX != winX || shownY != winY;
    surface = s, surfaceW = s->w, surfaceH = s->h;
    SDL_Rect r = screenRect(s->w, s->h);
    const int scale = wholeScale(r);
    const hostPicture& p = picture;
    if (whole || !scale) {
        left = top = 0, right = p.w, bottom = p.h;
        shownX = winX, shownY = winY;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    }
    if (!scale) {
        presentStretched(s, r);
        return;
    }
    // To device-screen pixels, then only those that land wholly inside the
    // surface.
    int x0 = std::max({left + winX, winX, 0, (-r.x + scale - 1) / scale});
    int x1 = std::min({right + winX, p.w + winX, o.screenW, (s->w - r.x) / scale});
    int y0 = std::max({top + winY, winY, 0, (-r.y + scale - 1) / scale});
    int y1 = std::min({bottom + winY, p.h + winY, o.screenH, (s->h - r.y) / scale});
    bool some = p.pixels && x0 < x1 && y0 < y1;
    if (some) {
        const SDL_PixelFormat* f = s->format;
        bool fast = f->BytesPerPixel == 4 && f->Rmask == 0xFFu << f->Rshift && f->Gmask == 0xFFu << f->Gshift &&
                    f->Bmask == 0xFFu << f->Bshift;
        hostPixels32 layout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
        const int n = x1 - x0, from = x0 - winX, to = x1 - winX;
        static std::vector<uint32_t> wide;  // a converted row for SDL to convert again, for other layouts
        if (!fast) wide.resize((size_t)n * scale);
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        const size_t rowBytes = (size_t)n * scale * f->BytesPerPixel;
        const uint8_t* last = nullptr;  // the row above, when it shows the same picture row
        for (int y = y0; y < y1; ++y) {
            const int py = y - winY;
            uint8_t* out = (uint8_t*)s->pixels + (size_t)(r.y + y * scale) * s->pitch +
                           (size_t)(r.x + x0 * scale) * f->BytesPerPixel;
            if (last && p.rowAt[py] == p.rowAt[py - 1]) {
                std::memcpy(out, last, rowBytes);  // a doubled or stretched picture repeats rows
            } else {
                const uint16_t* src = p.pixels + p.rowAt[py];
                if (fast) {
                    hostGatherRow565To32(src, p.colAt, from, to, pictureRun, pictureStep, scale, layout,
                                         (uint32_t*)out);
                } else {
                    hostGatherRow565To32(src, p.colAt, from, to, pictureRun, pictureStep, scale,
                                         hostPixels32{16, 8, 0, 0}, wide.data());
                    SDL_ConvertPixels(n * scale, 1, SDL_PIXELFORMAT_RGB888, wide.data(), n * scale * 4, f->format,
                                      out, s->pitch);
                }
            }
            for (int k = 1; k < scale; ++k) std::memcpy(out + (size_t)k * s->pitch, out, rowBytes);
            last = out;
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
    if (whole) SDL_UpdateWindowSurface(window);
    else if (some) {
        SDL_Rect band{r.x + x0 * scale, r.y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
        SDL_UpdateWindowSurfaceRects(window, &band, 1);
    }
}

void hostPresent(const hostPicture& p) {
    picture = p.pixels && p.w > 0 && p.h > 0 && p.colAt && p.rowAt ? p : hostPicture{};
    pictureRun = hostColumnRun(picture.colAt, picture.w, &pictureStep);
    present();  // headless: no window, nobody looks
}

void hostPresentRect(int left, int top, int right, int bottom) {
    if (left < right && top < bottom) present(std::max(left, 0), std::max(top, 0), right, bottom);
}

void hostPresentForget() { picture = hostPicture{}; }

// --- input ---
int hostKeyFromSdl(int k) {
    switch (k) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: case SDLK_AC_BACK: return VK_ESCAPE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_TAB: return 9;
    case SDLK_SPACE: return 32;
    }
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    return 0;
}

int hostCp1252FromUtf8(const char* s, char* out, int cap) {
    int n = 0;
    size_t left = std::strlen(s);
    while (left && n < cap) {
        uint32_t cp;
        size_t len = charsetDecodeUtf8(s, left, &cp);
        if (!len) len = 1;  // a stray or cut-short byte is skipped
        else {
            // The game's text is 8-bit: what the set has no place for is dropped.
            int b = charsetFromUnicode(cp);
            if (b >= 32 && b != 127) out[n++] = (char)b;
        }
        s += len;
        left -= len;
    }
    return n;
}

// A real window pixel to a point in the game window, in device-screen pixels.
static intptr_t mousePoint(int mx, int my) {
    int ww, wh;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Rect r = screenRect(ww, wh);
    const hostOptions& o = hostGetOptions();
    // Back through the place's factor, whole or not, rounding down.
    auto back = [](long d, long n, long w) { long v = d * n; return (int)(v >= 0 ? v / w : -((-v + w - 1) / w)); };
    int x = back(mx - r.x, o.screenW, std::max(r.w, 1)) - winX;
    int y = back(my - r.y, o.screenH, std::max(r.h, 1)) - winY;
    return (intptr_t)(int32_t)(((uint32_t)(uint16_t)(int16_t)y << 16) | (uint16_t)(int16_t)x);
}

static void keyDown(int vk, bool repeat) {
    hostDeliver(HOST_MSG_KEYDOWN, vk, (intptr_t)(repeat ? HOST_KEY_REPEAT | HOST_KEY_PRESS : HOST_KEY_PRESS));
    // These keys also arrive as characters: text fields take Backspace, Enter,
    // Escape and Tab from the character stream, like any other typed character.
    if (vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB) hostDeliver(HOST_MSG_CHAR, vk, 1);
}

static void keyUp(int vk) { hostDeliver(HOST_MSG_KEYUP, vk, (intptr_t)HOST_KEY_UP_DATA); }

// Game pad: the d-pad (and the left stick) are the arrow keys, A is Enter, B is
// Escape, X is Space (the board's second stylus button), Start is the Pause key,
// which the window procedure turns into the game menu and back (see padStart).
static int padKey(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_A: return VK_RETURN;
    case SDL_CONTROLLER_BUTTON_B: return VK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_X: return 32;
    case SDL_CONTROLLER_BUTTON_Y: return 'H';  // the hint on the board
    case SDL_CONTROLLER_BUTTON_START: return VK_PAUSE;
    }
    return 0;
}

// A stick axis past the threshold holds an arrow key down; back near the
// centre (with some slack, so that it does not chatter) it lets go.
static void stickAxis(int axis, int value) {
    int i = axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : axis == SDL_CONTROLLER_AXIS_LEFTY ? 1 : -1;
    if (i < 0) return;
    int want = stickKeys[i];
    if (value < -20000) want = i ? VK_UP : VK_LEFT;
    else if (value > 20000) want = i ? VK_DOWN : VK_RIGHT;
    else if (value > -12000 && value < 12000) want = 0;
    if (want == stickKeys[i]) return;
    if (stickKeys[i]) keyUp(stickKeys[i]);
    stickKeys[i] = want;
    if (want) keyDown(want, false);
}

static void pointerMoved() {
    lastPointerMove = SDL_GetTicks();
    if (pointerHidden) SDL_ShowCursor(SDL_ENABLE);
    pointerHidden = false;
}

static void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        hostRequestClose();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) hostRequestClose();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) hostDeliver(HOST_MSG_ACTIVATE, HOST_ACTIVE, 0);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) hostDeliver(HOST_MSG_ACTIVATE, HOST_INACTIVE, 0);
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) hostDeliver(HOST_MSG_SIZE, HOST_SIZE_MINIMISED, 0);
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            hostDeliver(HOST_MSG_SIZE, e.window.event == SDL_WINDOWEVENT_MAXIMIZED ? HOST_SIZE_MAXIMISED : HOST_SIZE_RESTORED, 0);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            present();
        break;
    case SDL_KEYDOWN: {
        // Alt+Enter and F11 switch full screen; the game never sees them.
        bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                        (e.key.keysym.mod & KMOD_ALT);
        if (altEnter || e.key.keysym.sym == SDLK_F11) {
            if (!e.key.repeat) hostWindowSetFullscreen(!fullscreen);
            break;
        }
        int vk = hostKeyFromSdl(e.key.keysym.sym);
        if (vk) keyDown(vk, e.key.repeat != 0);
        break;
    }
    case SDL_KEYUP: {
        if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))
            break;
        int vk = hostKeyFromSdl(e.key.keysym.sym);
        if (vk) hostDeliver(HOST_MSG_KEYUP, vk, (intptr_t)HOST_KEY_UP_DATA);
        break;
    }
    case SDL_TEXTINPUT: {
        char buf[32];
        int n = hostCp1252FromUtf8(e.text.text, buf, (int)sizeof buf);
        for (int i = 0; i < n; ++i) hostDeliver(HOST_MSG_CHAR, (uint8_t)buf[i], 1);
        break;
    }
    case SDL_MOUSEMOTION:
        pointerMoved();
        hostDeliver(HOST_MSG_MOUSEMOVE, buttons, mousePoint(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        int flag = e.button.button == SDL_BUTTON_LEFT ? HOST_BUTTON_LEFT : e.button.button == SDL_BUTTON_RIGHT ? HOST_BUTTON_RIGHT
                 : e.button.button == SDL_BUTTON_MIDDLE ? HOST_BUTTON_MIDDLE : 0;
        if (!flag) break;
        pointerMoved();
        buttons = down ? buttons | flag : buttons & ~flag;
        int msg = flag == HOST_BUTTON_LEFT ? HOST_MSG_LBUTTONDOWN : flag == HOST_BUTTON_RIGHT ? HOST_MSG_RBUTTONDOWN : HOST_MSG_MBUTTONDOWN;
        hostDeliver(down ? msg : msg + 1, buttons, mousePoint(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL:
        hostDeliver(HOST_MSG_MOUSEWHEEL, (intptr_t)(e.wheel.y * 120) << 16, 0);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller) controller = SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == e.cdevice.which) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        stickAxis(e.caxis.axis, e.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int vk = padKey(e.cbutton.button);
        if (!vk) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) keyDown(vk, false);
        else keyUp(vk);
        break;
    }
    }
}

void hostPadButton(int sdlButton, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = (Uint8)sdlButton;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    handle(e);
}

void hostHandleEvent(const void* sdlEvent) {
    if (sdlEvent) handle(*(const SDL_Event*)sdlEvent);
}

void hostPumpEvents(uint32_t ms) {
    instancePoll();
    if (!window) {
        SDL_Delay(ms);
        return;
    }
    if (syncTries > 0) {
        --syncTries;
        syncX11Size();
    }
    if (fullscreen && !pointerHidden && SDL_GetTicks() - lastPointerMove >= kPointerHideMs) {
        SDL_ShowCursor(SDL_DISABLE);
        pointerHidden = true;
    }
    // Sleep to the tick, then take every event that came in meanwhile. An
    // event changes nothing on screen before the tick's frame anyway, and
    // waking for each one, as SDL's own wait does, cost an idle menu about
    // twenty system calls a step (six polls of the X connection and fourteen
    // reads that found nothing), half of its processor time. A second
    // instance's knock is answered within the step.
    SDL_Delay(std::min<uint32_t>(ms, 25));
    SDL_PumpEvents();
    // A move of the mouse followed straight away by another is not delivered:
    // only where the pointer went matters, and a mouse reporting 1,000 times
    // a second would otherwise hand the game 25 moves a step, each of them a
    // line of the game's recording. Buttons, keys and everything else still
    // come one by one and in order, each with the pointer where it was.
    SDL_Event e, next;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (e.type == SDL_MOUSEMOTION && SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 &&
            next.type == SDL_MOUSEMOTION && next.motion.windowID == e.motion.windowID)
            continue;
        handle(e);
    }
}
