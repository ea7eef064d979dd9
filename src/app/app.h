// The frame loop, event dispatch and loading progress. Everything here runs
// on the user-interface thread.
#pragma once
#include <cstdint>

class ieWnd;

// --- the root of the window tree ---
// Set by the start-up sequence, null before it and after shutdown. The core
// reaches it only through ieWnd's virtual operations.
void appSetRoot(ieWnd* root);
ieWnd* appGetRoot();

// Presents the back buffer after each drawn frame (the graphics layer registers
// its flip here at start-up; until then frames are drawn but not shown).
void appSetPresent(void (*present)());

// Forwards an input event to the root window. The kinds are the host's
// messages: HOST_MSG_KEYDOWN, HOST_MSG_KEYUP, HOST_MSG_CHAR, and
// HOST_MSG_MOUSEMOVE for the stylus (a = button flags, b = packed point in
// the back buffer); any other kind is ignored.
void appEvent(int kind, int a, int b);

// Starts the step count afresh: the next frame runs steps for the time from
// here on only, with nothing carried from an earlier run in this process.
void appResetSteps();

// When a frame is drawn. Draw changes nothing, so how often it runs is free:
// the default draws a frame only when it can be seen (hostFrameWanted); the
// others draw every frame, once or twice in a row, for tests that prove
// drawing leaves the game as it was.
enum appDrawPolicy {
    APP_DRAW_WHEN_SEEN = 0,
    APP_DRAW_EVERY_FRAME = 1,
    APP_DRAW_EVERY_FRAME_TWICE = 2,
};
void appSetDrawPolicy(appDrawPolicy policy);

// One frame: fixed 25 ms update steps from the elapsed time, then Draw and
// present as the draw policy says. Returns 1 when the root has no children
// left (quit), else 0.
int appFrame();

// Adds delta to the loading progress (screenLoadProgress, clamped at 1.0) and
// shows one frame.
void appProgress(float delta);

