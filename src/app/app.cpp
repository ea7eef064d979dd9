// The fixed-step frame loop, event dispatch and loading progress.
#include "app/app.h"
#include "app/record.h"
#include "app/watch.h"
#include "host/clock.h"
#include "app/trace.h"
#include "gr/blit.h"
#include "host/host.h"
#include "screens/screens.h"
#include "ui/wnd.h"

static ieWnd* root;
static float accumulator;
static void (*presentFn)();

void appSetRoot(ieWnd* r) { root = r; }
ieWnd* appGetRoot() { return root; }
void appSetPresent(void (*present)()) { presentFn = present; }

static appDrawPolicy drawPolicy = APP_DRAW_WHEN_SEEN;
void appSetDrawPolicy(appDrawPolicy policy) { drawPolicy = policy; }

// The tree, and over it the controls of a recorded game being watched.
static void drawFrame() {
    root->Draw();
    watchDraw();
}

static void drawAndPresent() {
    if (!root) return;
    if (drawPolicy == APP_DRAW_WHEN_SEEN) {
        if (!hostFrameWanted()) return;
        // In a window, a frame that would look as the last one did is neither
        // drawn nor presented (the window keeps showing it, and the host
        // shows it again after exposure): the idle menu looks the same in
        // about 32 of every 40 frames. Finding that out walks the tree
        // without touching a pixel.
        if (!hostGetOptions().headless) {
            static uint64_t lastShown;
            grSignatureBegin();
            drawFrame();
            uint64_t signature = grSignatureEnd();
            if (signature == lastShown) return;
            lastShown = signature;
        }
    }
    drawFrame();
    if (drawPolicy == APP_DRAW_EVERY_FRAME_TWICE) drawFrame();
    if (!presentFn) return;
    presentFn();
    static bool shown;
    if (!shown) appTrace("first frame presented");
    shown = true;
}

void appEvent(int kind, int a, int b) {
    if (!root) return;
    recNoteEvent(kind, a, b);
    switch (kind) {
    case HOST_MSG_KEYDOWN: root->KeyDown(a, b); break;
    case HOST_MSG_KEYUP: root->KeyUp(a, b); break;
    case HOST_MSG_CHAR: root->Char(a, b); break;
    case HOST_MSG_MOUSEMOVE: root->Stylus(a, (int32_t)b); break;
    default: break;  // activation, wheel and the rest mean nothing to the tree
    }
    recNoteDelivered();
}

// Every update step of the tree goes through here: the recorder counts them.
// A recorded game being played gets its input before each step of the frame
// loop (loading steps come before any game).
static void updateRoot(int ms, bool frameStep) {
    if (!root) return;
    if (frameStep) recPlayerBeforeUpdate();
    if (!root) return;
    recUpdateRunning(true);
    root->Update(ms);
    recUpdateRunning(false);
    recNoteUpdate(ms);
    if (frameStep) recAfterFrameUpdate();
}

void appResetSteps() { accumulator = 0.0f; }

int appFrame() {
    float e = timeGetDelta();
    if (e > 300.0f) e = 300.0f;  // a stall is not caught up beyond 300 ms
    accumulator += e * (float)watchSpeed();  // a recorded game watched faster runs more steps
    if (accumulator < -1000.0f) accumulator = -1000.0f;
    if (accumulator > 1000.0f) accumulator = 1000.0f;
    while (accumulator >= 0.0f) {
        updateRoot(25, true);
        accumulator -= 25.0f;
    }
    if (root && !root->children[0]) return 1;
    drawAndPresent();
    return 0;
}

void appProgress(float delta) {
    screenLoadProgress += delta;
    if (screenLoadProgress > 1.0f) screenLoadProgress = 1.0f;
    // In a window the loading page shows a new frame only after 25 ms (a
    // timer tick) of loading since the last one was shown, and always its
    // first and its last: without a graphics card presenting costs more than
    // most loading steps, and nobody sees more. The time not shown is handed
    // to the next frame's Update. Replays run on a virtual clock that stands
    // still here, so they show every frame.
    static uint32_t shownAt;
    static bool shown;
    bool first = !shown || screenLoadProgress <= delta;
    if (!hostGetOptions().headless && !first && screenLoadProgress < 1.0f && hostTicks() - shownAt < 25) return;
    shown = true;
    float t = timeGetDelta();
    int ms = t > 0 ? (int)(t + 0.5f) : (int)(t - 0.5f);
    updateRoot(ms, false);
    drawAndPresent();
    shownAt = hostTicks();
}
