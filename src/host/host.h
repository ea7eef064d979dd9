// The platform layer: the only services the game takes from the machine it runs
// on. Implemented on SDL2 for a real window, and as a headless host (no window,
// no sound device, virtual clock) for replays and tests.
//
// The game draws a fixed 320 x 240 picture; the host shows it on a device
// screen (default 640 x 480, --screen WxH) inside a resizable window.
#pragma once
#include <cstdint>
#include <cstddef>

// The messages the host delivers to the window procedure. The game's own
// event kinds (appEvent) are these numbers too: key down, key up, character,
// and the stylus position (HOST_MSG_MOUSEMOVE).
enum hostMessage {
    HOST_MSG_DESTROY = 2,
    HOST_MSG_SIZE = 5,
    HOST_MSG_ACTIVATE = 6,
    HOST_MSG_CLOSE = 16,
    HOST_MSG_ERASE = 20,  // repaint the background (the frame covers it all)
    HOST_MSG_KEYDOWN = 256,
    HOST_MSG_KEYUP = 257,
    HOST_MSG_CHAR = 258,
    HOST_MSG_SYSKEYDOWN = 260,  // a key held with Alt: the game treats it as any key
    HOST_MSG_SYSKEYUP = 261,
    HOST_MSG_TIMER = 275,
    HOST_MSG_MOUSEMOVE = 512,
    HOST_MSG_LBUTTONDOWN = 513,
    HOST_MSG_LBUTTONUP = 514,
    HOST_MSG_LBUTTONDBL = 515,  // a double click's second press
    HOST_MSG_RBUTTONDOWN = 516,
    HOST_MSG_RBUTTONUP = 517,
    HOST_MSG_RBUTTONDBL = 518,
    HOST_MSG_MBUTTONDOWN = 519,
    HOST_MSG_MBUTTONUP = 520,
    HOST_MSG_MBUTTONDBL = 521,
    HOST_MSG_MOUSEWHEEL = 522,
};
// HOST_MSG_SIZE's first value. HOST_SIZE_HIDDEN: another window covers this
// one whole.
enum { HOST_SIZE_RESTORED = 0, HOST_SIZE_MINIMISED = 1, HOST_SIZE_MAXIMISED = 2, HOST_SIZE_HIDDEN = 4 };
// HOST_MSG_ACTIVATE's first value: HOST_ACTIVE_CLICK is activation by a click.
enum { HOST_INACTIVE = 0, HOST_ACTIVE = 1, HOST_ACTIVE_CLICK = 2 };
// A key message's second value: a repeat count of 1 in the low bits, with
// HOST_KEY_REPEAT set when the key was already down (held, repeating) and
// HOST_KEY_RELEASE on a key up.
enum : uint32_t {
    HOST_KEY_REPEAT = 0x40000000u,
    HOST_KEY_RELEASE = 0x80000000u,
    HOST_KEY_PRESS = 1,
    HOST_KEY_UP_DATA = HOST_KEY_RELEASE | HOST_KEY_REPEAT | 1,
};

// Virtual-key codes the game reacts to. The stylus buttons come as keys too:
// VK_STYLUS for the tap (the left button), VK_STYLUS2 for the right button and
// VK_STYLUS3 for the middle one.
enum {
    VK_STYLUS = 1,
    VK_STYLUS2 = 2,
    VK_STYLUS3 = 4,
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_PAUSE = 19,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46,
};

// Window procedure: (message, a, b). For mouse messages a holds the button
// flags (1 = left down) and b the window point packed x low 16 bits, y high 16
// bits, in device-screen pixels.
typedef int (*hostWndProc)(int msg, intptr_t a, intptr_t b);
// The button flags of a mouse message (a stylus move held down is a drag).
enum { HOST_BUTTON_LEFT = 1, HOST_BUTTON_RIGHT = 2, HOST_BUTTON_MIDDLE = 0x10 };

// --- start-up options (parsed by the program entry, read by everyone) ---
struct hostOptions {
    const char* root = nullptr;       // --root DIR: program directory (data and written files)
    int screenW = 640, screenH = 480; // --screen WxH: emulated device screen
    bool headless = false;            // --headless: no window, no audio device, virtual clock
    const char* script = nullptr;     // --script FILE: replay input
    long steps = -1;                  // --steps N: end after N update steps (-1: no limit)
    const char* recordAudio = nullptr;// --record-audio FILE.wav
    bool fullscreen = false;
    int scale = 0;                    // whole window scale factor, 0 = fit the desktop
    bool scaleFit = false;            // --scale fit: the picture fills the window at any factor
};
const hostOptions& hostGetOptions();
void hostSetOptions(const hostOptions& o);

// --- clock ---
uint32_t hostTicks();            // milliseconds; virtual in headless mode
void hostSleep(uint32_t ms);     // no-op in headless mode
void hostClockAdvance(uint32_t ms); // headless: moves the virtual clock (the loop and tests)

// --- files and program path ---
const char* hostProgramPath();   // full path of the program file (or root/"canopy" under --root)

// --- message box: modal in a window, logged to stderr when headless; at most
// 255 characters of the text and of the caption are shown. Both are the game's
// 8-bit text (Windows-1252), shown as UTF-8 ---
int hostMessageBox(const char* text, const char* caption, int flags);

// --- the window ---
// The window is a rectangle on the emulated device screen; the desktop shows the
// whole device screen in one resizable window (desktop full screen with
// --fullscreen). The caption style belongs to the device and changes nothing
// on the desktop.
bool hostWindowCreate(const char* className, const char* title, int x, int y, int w, int h, bool caption);
void hostWindowDestroy();
bool hostWindowFind(const char* className, const char* title);  // another instance running?
void hostWindowRaiseOther(const char* className, const char* title);
void hostWindowSetStyle(bool caption);
void hostWindowGetRect(int* x, int* y, int* w, int* h);
void hostWindowMove(int x, int y, int w, int h);
void hostWindowShow(bool show);
// Desktop full screen (the whole desktop, the picture centred on black); the
// player switches it with Alt+Enter, F11 or the options page.
void hostWindowSetFullscreen(bool on);
bool hostWindowFullscreen();
int hostScreenWidth();           // the emulated device screen
int hostScreenHeight();

// --- bitmaps and presentation ---
// A 16-bit RGB565 surface the game writes directly, w pixels a row.
struct hostBitmap;
hostBitmap* hostBitmapCreate(int w, int h, uint16_t** pixels);
void hostBitmapDelete(hostBitmap* b);

// The game window's picture as the window shows it: pixel (x, y) of the
// w x h game window (its size on the device screen) is the RGB565 pixel
// pixels[rowAt[y] + colAt[x]]. A turn, doubling or stretch of the back buffer
// is all in the two tables, so a frame reaches the window's own pixels in one
// pass.
struct hostPicture {
    const uint16_t* pixels;
    const int32_t* colAt;  // w entries
    const int32_t* rowAt;  // h entries
    int w, h;
};
// Shows a new picture whole, at the game window's place on the device screen,
// black around it. The host keeps the picture to show it again itself after
// exposure or resizing: its pixels and tables must stay as they are until
// the next hostPresent or hostPresentForget (changes announced through
// hostPresentRect excepted).
void hostPresent(const hostPicture& p);
// Shows [left, right) x [top, bottom) of the game window again: the
// picture's pixels there changed.
void hostPresentRect(int left, int top, int right, int bottom);
// Lets go of the picture (its pixels are going away); the window keeps
// showing what it shows.
void hostPresentForget();

// --- message loop ---
// Runs until hostQuit() is called or the window closes (closing delivers
// HOST_MSG_CLOSE, then HOST_MSG_DESTROY, then ends the loop); delivers a
// HOST_MSG_TIMER every 25 ms (exactly 25 virtual ms per tick when headless,
// without sleeping) and the input messages. --steps N closes the window after N
// ticks; a replay script's events are delivered before the tick of their step.
// Returns 0, or 1 when a replay script or one of its commands failed.
int hostRun(hostWndProc proc);
void hostQuit();
long hostStepCount();            // timer ticks delivered since hostRun started
// Feeds an SDL event (passed as a pointer to SDL_Event) through the same
// translation the window uses: replays inject game-pad buttons this way.
void hostHandleEvent(const void* sdlEvent);
// Queues a message for the window procedure; delivered by the loop in order
// (HOST_MSG_CLOSE closes the window as described above).
void hostPostMessage(int msg, intptr_t a, intptr_t b);

// --- wave output (22050 Hz, mono, signed 16-bit) ---
// The callback runs on the audio thread each time a queued buffer has finished
// playing; in headless replays it runs on
// the main thread, the right number of 256-sample buffers per 25 ms tick.
typedef void (*hostWaveDone)(void* user);
bool hostWaveOpen(int rate, int channels, int bits, hostWaveDone done, void* user);
void hostWaveQueue(const int16_t* samples, int count);  // copies the samples
void hostWaveClose();
bool hostWaveHeard();  // false in a headless run without --record-audio

// --- replay scripts ---
// "shot FILE.png" and "dump FILE" are carried out by the subsystems that own the
// back buffer and the game; they register a handler for the command here. The
// handler gets the rest of the line and returns false on failure (the replay
// then stops with an error). A script naming a command nobody registered is
// refused before the run starts.
typedef bool (*hostScriptHook)(const char* arg);
// looksAtPicture: the command reads the drawn frame (a shot), so the frames
// before it must be drawn; see hostFrameWanted.
void hostSetScriptHook(const char* command, hostScriptHook fn, bool looksAtPicture = false);
// Whether a frame drawn now can be seen before the next tick's frame replaces
// it. In a window always; headless only while a command that looks at the
// picture is due in this step or the next (the frame of this step's tick is
// the one it sees), so a replay without shots draws nothing.
bool hostFrameWanted();
// Turns a script's back-buffer point into the window point that the window
// procedure's stylus translation maps back to it. The default assumes an
// unturned 320 x 240 picture filling the device screen; the host window
// registers the real inverse once it knows the orientation.
void hostSetScriptPointMap(void (*map)(int bx, int by, int* wx, int* wy));

// --- replay drivers ---
// A driver (the autoplayer) is called at the start of every step, after the
// script's events of that step and before the game's posted messages and the
// tick; it queues input with the calls below, which take exactly the way of the
// script's tap, rtap, key and type lines. Returning false stops the replay
// with an error, as a failed script command does. Null removes the driver.
typedef bool (*hostStepHook)(long step);
void hostSetStepHook(hostStepHook fn);
// Stylus down now at back-buffer point (bx, by), up at the next step; button
// 1 is the stylus, 2 the second button.
void hostReplayTap(int bx, int by, int button);
// Key down now (with its character for Backspace, Enter and Escape), up at the
// next step.
void hostReplayKey(int key);
// One typed character now.
void hostReplayChar(int ch);

// Resident memory of the process in bytes (0 where it cannot be read).
size_t hostResidentBytes();
