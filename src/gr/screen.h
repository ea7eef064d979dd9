// The 320 x 240 RGB565 back buffer and its presentation in the host window:
// straight, turned a quarter either way, doubled, or doubled and turned.
#pragma once
#include <cstddef>
#include <cstdint>

// Orientation flags ("FlagScreen" in game.ini).
enum {
    GRFLAG_FULLSCREEN = 1,  // no caption, covers the screen
    GRFLAG_TURN_CCW = 2,    // picture's top along the screen's left edge
    GRFLAG_TURN_CW = 4,     // picture's top along the screen's right edge (bit 1 wins)
};

// Creates or re-creates the back buffer and applies the flags. bits is always 16;
// window is unused (there is one window). Returns 0 on success, -1 when the host
// could not give the back buffer a surface (everything then draws nothing).
int grInit(int width, int height, int bits, int flags, void* window = nullptr);
// Releases the surfaces and every sprite still in the table.
void grDone();
// Presents the back buffer (once per frame).
void grFlip();
int grScreenWidth();
int grScreenHeight();
// With width or height below 1 the current flags; otherwise the flags that suit a
// picture of that size on this screen (1 or 3).
int grScreenFlags(int width, int height);
// Styles, centres and sizes the window for the flags.
void grPlaceWindow(int flags);

// State the host window reads to map stylus points and keys.
int grCurrentFlags();
void grSetCurrentFlags(int flags);
int grAppliedFlags();
int grPresentWidth();
int grPresentHeight();
int grCopyMode();

// How the back buffer reaches the screen: as it is, turned a quarter the way
// the flag of that name says, and each of those with every pixel doubled (a
// 640 x 480 or 480 x 640 screen).
enum grCopy {
    GRCOPY_STRAIGHT = 0,
    GRCOPY_TURN_CCW = 1,
    GRCOPY_TURN_CW = 2,
    GRCOPY_DOUBLE = 3,
    GRCOPY_DOUBLE_TURN_CCW = 4,
    GRCOPY_DOUBLE_TURN_CW = 5,
};
inline bool grCopyTurned(int mode) { return mode != GRCOPY_STRAIGHT && mode != GRCOPY_DOUBLE; }
inline bool grCopyDoubled(int mode) { return mode >= GRCOPY_DOUBLE; }
inline bool grCopyTurnedCcw(int mode) { return mode == GRCOPY_TURN_CCW || mode == GRCOPY_DOUBLE_TURN_CCW; }

// How a picture of w x h reaches a screen of screenW x screenH.
grCopy grChooseCopyMode(int flags, int screenW, int screenH);
// How the game window of pw x ph shows a back buffer of w x h (pixels packed,
// rows w apart) in a copy mode: the window's pixel (x, y) shows back-buffer
// pixel rowAt[y] + colAt[x] (pw and ph entries). Returns whether the
// picture is turned: then the window's columns walk the back buffer's rows.
bool grPresentMap(int mode, int w, int h, int pw, int ph, int32_t* colAt, int32_t* rowAt);

// The box box[0] <= x < box[2], box[1] <= y < box[3] of pixels in which two
// w x h pictures (rows rowPx pixels apart) differ; false when they are the
// same.
bool grChangedBox(const uint16_t* was, const uint16_t* now, int w, int h, size_t rowPx, int box[4]);

// Writes the back buffer as an 8-bit RGB PNG. Returns 0 on success.
int grSaveShot(const char* path);

// The arithmetic behind grInit and grScreenFlags, for any screen size.
void grPresentSize(int flags, int width, int height, int screenW, int screenH, int* pw, int* ph);
int grScreenFlagsFor(int width, int height, int screenW, int screenH);
// One back-buffer row as 8-bit RGB triples (each channel's top bits repeated).
void grRowToRGB(const uint16_t* src, int w, uint8_t* out);
