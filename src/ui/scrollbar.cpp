// ieScrollBar.
#include "ui/scrollbar.h"
#include "host/host.h"

#include <initializer_list>

#include "gr/sprite.h"
#include "ui/sprite.h"

// The parts are owned but not added as children: the destructor deletes them, and Draw paints them
// itself.
ieScrollBar::ieScrollBar()
    : up(new ieSprite), down(new ieSprite), center(new ieSprite), pos(0), range(0) {
    up->parent = down->parent = center->parent = this;
}

ieScrollBar::~ieScrollBar() {
    delete up;
    delete down;
    delete center;
}

static void placePart(ieScrollBar* bar, ieSprite* part, int px, int py) {
    part->x = part->layoutX = (int16_t)px;
    part->y = part->layoutY = (int16_t)py;
    grReleaseSprite(part->font);
    part->font = bar->font;
    grAddRef(bar->font);
    part->SetState(WND_NORMAL);
    part->parent = bar;
}

// The parts come from fixed sections; their own layout positions are not used.
void ieScrollBar::Load(const char* file, const char* section) {
    ieWnd::Load(file, section);
    up->Load(file, "up");
    down->Load(file, "down");
    center->Load(file, "center");
    placePart(this, up, x, y);
    placePart(this, down, x, y + ys - down->ys);
    placePart(this, center, x, y + up->ys);
}

// A positive n becomes the range, 0 becomes 1 and resets pos, and a negative n leaves the range as
// it was. Then pos is cut to range - 1, so range 5 and pos 7 give pos 4. The thumb is not moved
// here.
void ieScrollBar::SetRange(int n) {
    if (n > 0) {
        range = n;
    } else if (n == 0) {
        range = 1;
        pos = 0;
    }
    if (pos >= range) pos = range - 1;
}

void ieScrollBar::SetPos(int p) {
    pos = p;
    if (range != 0) PlaceThumb();
}

// With up at y 40 and height 16, down at 144 and a 20-pixel thumb, room is 65 / range. For range 5
// that is 13 pixels a step, and pos 5 puts the thumb's bottom 3 pixels above the down button.
void ieScrollBar::PlaceThumb() {
    if (range == 0) return;
    int room = (down->y - up->ys - up->y - center->ys - 3) / range;
    center->y = (int16_t)(y + up->ys + pos * room);
}

// Down goes one past the last line start: the largest position is range itself.
int ieScrollBar::StepUp() {
    // The command is sent even when pos is already at its end.
    if (pos > 0) {
        --pos;
        PlaceThumb();
    }
    return Command(this);
}

int ieScrollBar::StepDown() {
    if (pos < range) {
        ++pos;
        PlaceThumb();
    }
    return Command(this);
}

bool ieScrollBar::InTrack(int py) const { return py >= y + up->ys && py < y + ys - down->ys; }

static bool tapOn(ieWnd* part, int key, int data) {
    return key == VK_STYLUS && part->HitTest(wndPointX(data), wndPointY(data));
}

int ieScrollBar::KeyDown(int key, int data) {
    if (state == WND_IGNORE) return 0;
    // A tap in the track above the thumb steps up and a tap below it steps down; a tap on the
    // thumb does nothing. Arrow keys and button taps only press the button here, and the step
    // comes on release.
    if (key == VK_STYLUS && InTrack(wndPointY(data))) {
        int py = wndPointY(data);
        if (py < center->y)
            StepUp();
        else if (py > center->y + center->ys)
            StepDown();
    }
    if (key == VK_UP || tapOn(up, key, data))
        up->KeyDown(VK_RETURN, data);
    else if (key == VK_DOWN || tapOn(down, key, data))
        down->KeyDown(VK_RETURN, data);
    return ieWnd::KeyDown(key, data);
}

int ieScrollBar::KeyUp(int key, int data) {
    if (state == WND_IGNORE) return 0;
    if (key == VK_UP || tapOn(up, key, data)) {
        up->KeyUp(VK_RETURN, data);
        return StepUp();
    }
    if (key == VK_DOWN || tapOn(down, key, data)) {
        down->KeyUp(VK_RETURN, data);
        return StepDown();
    }
    return ieWnd::KeyUp(key, data);
}

// Hover highlighting of the buttons and of the track.
int ieScrollBar::Stylus(int, int32_t point) {
    if (state == WND_IGNORE) return 0;
    int px = wndPointX(point), py = wndPointY(point);
    for (ieSprite* b : {up, down}) {
        if (b->HitTest(px, py)) {
            if (b->state != WND_PRESS) b->SetState(WND_ACTIVE);
        } else {
            b->SetState(WND_NORMAL);
        }
    }
    bool onTrack = px >= x && px < x + xs && InTrack(py);
    center->SetState(onTrack ? WND_ACTIVE : WND_NORMAL);
    return 1;
}

// Only ignore and normal are passed on to the parts; active and press leave the parts to hover.
void ieScrollBar::SetState(int s) {
    ieWnd::SetState(s);
    if (s == WND_IGNORE || s == WND_NORMAL) {
        up->SetState(s);
        down->SetState(s);
        center->SetState(s);
    }
}

int ieScrollBar::Draw() {
    up->Draw();
    down->Draw();
    center->Draw();
    return 0;
}
