// Shared between the host's own files; nothing outside src/host includes this.
#pragma once
#include <cstdint>

struct SDL_Window;
SDL_Window* hostSdlWindow();   // null when there is no real window

// host_run.cpp: hands a message to the running window procedure (0 when none).
int hostDeliver(int msg, intptr_t a, intptr_t b);
// The procedure hostDeliver hands messages to (hostRun sets it; the event
// pump's tests set their own).
typedef int (*hostDeliverProc)(int msg, intptr_t a, intptr_t b);
void hostSetDeliverProc(hostDeliverProc proc);
// A request to close the window, handled by the loop at its next turn.
void hostRequestClose();

// host_window.cpp: waits up to ms for SDL events and delivers them.
void hostPumpEvents(uint32_t ms);
// Translations used by the event pump (and its tests).
int hostKeyFromSdl(int sdlKey);                       // 0 when the game has no use for it
int hostCp1252FromUtf8(const char* s, char* out, int cap);  // bytes written (Windows-1252)

// host_pixels.cpp: a 32-bit pixel layout with 8-bit channels (most window
// surfaces): the bit position of each channel and the bits every pixel carries
// besides (an opaque alpha where there is one).
struct hostPixels32 {
    int rShift, gShift, bShift;
    uint32_t fill;
};
// Writes n RGB565 pixels in that layout, each one `scale` times side by side.
void hostRow565To32(const uint16_t* src, int n, int scale, const hostPixels32& f, uint32_t* dst);
// Writes src[at[from]], ..., src[at[to - 1]] the same way. With run > 0 the
// table must hold at[x] == at[0] + (x / run) * step for every x (a picture's
// columns when each back-buffer pixel is shown `run` times: step 1 for a
// straight picture, a row's length or its negative for a turned one): each
// run is then converted once.
void hostGatherRow565To32(const uint16_t* src, const int32_t* at, int from, int to, int run, int step, int scale,
                          const hostPixels32& f, uint32_t* dst);
// The run and step of a table of n offsets as hostGatherRow565To32 takes
// them; run 0 when the table is not of that form.
int hostColumnRun(const int32_t* at, int n, int* step);

// Where the device screen (sw x sh) shows in a window of outW x outH: place
// = {x, y, w, h}, centred. At the largest whole factor that fits, so that it
// stays sharp; with `fit`, or when the window is smaller than the device
// screen, as large as the window allows at the device screen's proportions
// (a whole factor again where that is one).
void hostScreenPlace(int outW, int outH, int sw, int sh, bool fit, int place[4]);

// A game-pad button pressed or released, through the pad translation.
void hostPadButton(int sdlButton, bool down);

// host_wave.cpp: the virtual wave device's completions for one 25 ms tick, and
// the end of a run (writes --record-audio).
void hostWaveTick();
void hostWaveFinish();
