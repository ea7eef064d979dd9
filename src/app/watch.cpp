// Watching a recorded game: see watch.h.
#include "app/watch.h"

#include <cstdio>

#include "app/hostwnd.h"
#include "gr/blit.h"
#include "gr/font.h"
#include "host/host.h"
#include "res/lang.h"
#include "ui/screen.h"
#include "ui/wnd.h"

namespace {
// State shared by every function below: watching gates input and drawing, speed is 1, 2 or 4, and
// whenDone is the caller's callback.
bool watching;
int speed = 1;
void (*whenDone)();

// Runs when playback ends and from watchLeave. It resets the state before calling done, so done
// can start another watch without having its settings undone.
void finished() {
    watching = false;
    speed = 1;
    if (whenDone) whenDone();
    else hostPostMessage(HOST_MSG_CLOSE, 0, 0);
}

// Half-open box: x0 and y0 are inside, x1 and y1 are not.
bool inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

// Cycles 1, 2, 4, then back to 1.
void nextSpeed() { speed = speed >= 4 ? 1 : speed * 2; }

// Falls back to the English word when the language table has no entry or an empty one.
const char* text(const char* key, const char* english) {
    const char* t = langGetString("watch", key);
    return t && *t ? t : english;
}

void drawControl(int x0, int y0, int x1, int y1, const char* label) {
    grFillRect(x0, y0, x1, y1, grRGBA(0, 0, 0, 160));
    if (uiGameFont) grDrawText(uiGameFont, (x0 + x1) / 2, (y0 + y1) / 2, label, 1, 0, 0);
}
}  // namespace

// whenDone is stored before playback starts, because finished reads it when playback ends.
void watchStart(const std::vector<recRecording>& list, void (*done)()) {
    whenDone = done;
    speed = 1;
    watching = true;
    recPlayerStart(list, finished);
}

bool watchActive() { return watching; }
// Outside watching it reports 1, so ordinary play runs one step per tick.
int watchSpeed() { return watching ? speed : 1; }

// Does nothing when not watching, so a second leave cannot call done twice.
void watchLeave() {
    if (!watching) return;
    recPlayerStop();
    finished();
}

bool watchInput(int msg, intptr_t a, intptr_t b) {
    if (!watching) return false;
    switch (msg) {
    case HOST_MSG_KEYDOWN:
    case HOST_MSG_SYSKEYDOWN:
        // Auto-repeat is swallowed, so a held Enter changes the speed only once.
        if (((uint32_t)b & HOST_KEY_REPEAT) != 0) return true;
        if (a == VK_ESCAPE) watchLeave();
        else if (a == VK_RETURN || a == VK_SPACE) nextSpeed();
        return true;
    case HOST_MSG_CHAR:
        if (a == '1' || a == '2' || a == '4') speed = (int)(a - '0');
        return true;
    case HOST_MSG_LBUTTONDOWN:
    case HOST_MSG_LBUTTONDBL: {
        // The tap is converted to back-buffer points so it can be compared with the WATCH_
        // rectangles.
        int32_t p = stylusToBuffer((int32_t)b);
        int x = wndPointX(p), y = wndPointY(p);
        if (inside(x, y, WATCH_BACK_X0, WATCH_BACK_Y0, WATCH_BACK_X1, WATCH_BACK_Y1)) watchLeave();
        else if (inside(x, y, WATCH_SPEED_X0, WATCH_SPEED_Y0, WATCH_SPEED_X1, WATCH_SPEED_Y1)) nextSpeed();
        return true;
    }
    // These are taken without effect so they never reach the window tree.
    case HOST_MSG_KEYUP:
    case HOST_MSG_SYSKEYUP:
    case HOST_MSG_MOUSEMOVE:
    case HOST_MSG_LBUTTONUP:
    case HOST_MSG_RBUTTONDOWN:
    case HOST_MSG_RBUTTONUP:
    case HOST_MSG_RBUTTONDBL:
    case HOST_MSG_MBUTTONDOWN:
    case HOST_MSG_MBUTTONUP:
    case HOST_MSG_MBUTTONDBL:
    case HOST_MSG_MOUSEWHEEL:
        return true;
    // Anything else, such as non-input messages, is passed on.
    default:
        return false;
    }
}

void watchDraw() {
    if (!watching) return;
    drawControl(WATCH_BACK_X0, WATCH_BACK_Y0, WATCH_BACK_X1, WATCH_BACK_Y1, text("back", "Back"));
    char label[48];
    std::snprintf(label, sizeof label, "%s x%d", text("speed", "Speed"), speed);
    // A word too wide for the control leaves the factor alone.
    if (uiGameFont && grTextWidth(uiGameFont, label) > WATCH_SPEED_X1 - WATCH_SPEED_X0 - 4)
        std::snprintf(label, sizeof label, "x%d", speed);
    drawControl(WATCH_SPEED_X0, WATCH_SPEED_Y0, WATCH_SPEED_X1, WATCH_SPEED_Y1, label);
}
