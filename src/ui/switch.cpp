// ieSwitch, ieProgress and ieSwitchSelect.
#include "ui/switch.h"
#include "host/host.h"

#include <cmath>
#include <cstdio>

#include "gr/blit.h"
#include "gr/sprite.h"
#include "res/ini.h"
#include "ui/sprite.h"

// ---------------------------------------------------------------- ieSwitch

// Alternatives come from the sections named by keys "0" to "9", up to the first
// missing one. Sizes and positions missing on either side are shared, so a
// layout can give them once.
void ieSwitch::LoadAlternatives(const char* file, const char* section, bool attachFirst) {
    // Each AddChild selects the child it adds, so once loading ends the last alternative found is
    // the one shown until a caller steps or selects another.
    for (int k = 0; k < 10; ++k) {
        char key[2] = {(char)('0' + k), 0};
        char alt[256];
        snprintf(alt, sizeof alt, "%s", iniGetString(file, section, key));
        if (!alt[0]) break;
        ieSprite* s = new ieSprite;
        // With attachFirst the alternative's own Load runs after AddChild and has the last word
        // over what AddChild set; without it AddChild runs last, which lets ieSwitchSelect fit
        // every alternative between its arrows.
        if (attachFirst) {
            AddChild(s);
            s->Load(file, alt);
        } else {
            s->Load(file, alt);
            AddChild(s);
        }
        // A zero size counts as unset and flows both ways: a switch with xs 0 whose first
        // alternative is 80 wide becomes 80 wide, and a later alternative with xs 0 then gets 80
        // as well.
        if (xs == 0) xs = s->xs;
        if (ys == 0) ys = s->ys;
        if (s->xs == 0) s->xs = xs;
        if (s->ys == 0) s->ys = ys;
        // A zero position takes the switch's, layout position included, so SetOrigin later moves
        // the alternative along with the switch.
        if (s->x == 0) {
            s->x = x;
            s->layoutX = layoutX;
        }
        if (s->y == 0) {
            s->y = y;
            s->layoutY = layoutY;
        }
        // The extra reference matches the release each window makes of its font when it is
        // destroyed.
        if (!s->font) {
            s->font = font;
            grAddRef(font);
        }
        s->SetState(WND_NORMAL);
    }
}

void ieSwitch::Load(const char* file, const char* section) {
    ieControl::Load(file, section);
    LoadAlternatives(file, section, true);
}

int ieSwitch::KeyDown(int key, int data) {
    // Left and Right press the switch just as Return does; the direction is decided on release.
    if (hidden || state != WND_ACTIVE) return 0;
    if (key == VK_RETURN || key == VK_LEFT || key == VK_RIGHT || (key == VK_STYLUS && HitTest(wndPointX(data), wndPointY(data)))) {
        state = WND_PRESS;
        StateSound(WND_ACTIVE, WND_PRESS);
        if (ieWnd* alt = SelectedChild()) alt->SetState(WND_PRESS);
        return 1;
    }
    return 0;
}

// Selection wraps both ways: with 3 alternatives, +1 from 2 gives 0 and -1 from 0 gives 2. With
// none, SelectedChild finds nothing and only the command goes out.
int ieSwitch::Step(int dir) {
    int n = ChildCount();
    if (dir > 0) {
        selected = (int8_t)(selected + 1 >= n ? 0 : selected + 1);
    } else {
        if (selected <= 0) selected = (int8_t)n;
        selected = (int8_t)(selected - 1);
    }
    // Leaving press happens here, so a press ends only when KeyUp reaches Step.
    state = WND_ACTIVE;
    if (ieWnd* alt = SelectedChild()) alt->SetState(WND_ACTIVE);
    return Command(this);
}

int ieSwitch::KeyUp(int key, int data) {
    if (hidden || state != WND_PRESS) return 0;
    if (key == VK_RETURN || key == VK_RIGHT || (key == VK_STYLUS && HitTest(wndPointX(data), wndPointY(data)))) return Step(+1);
    if (key == VK_LEFT) return Step(-1);
    return 0;
}

void ieSwitch::Refresh() { ieControl::Refresh(); }

// Only the shown alternative runs; the others stand still.
int ieSwitch::Update(int ms) {
    if (hidden) return 0;
    // The switch's clock runs without calling ieWnd::Update, so alternatives not shown keep their
    // own times.
    time += ms;
    ieWnd* alt = SelectedChild();
    return alt ? alt->Update(ms) : 0;
}

int ieSwitch::Draw() {
    if (hidden) return 0;
    // Returning 0 lets ieWnd::Draw go on to the windows added before this one.
    if (ieWnd* alt = SelectedChild()) alt->Draw();
    return 0;
}

// ---------------------------------------------------------------- ieProgress

static float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

ieProgress::ieProgress() : value(0.0f), repeatMark(0) {}

void ieProgress::SetValue(float v) { value = clamp01(v); }

float ieProgress::GetValue() { return value; }

static void commandParent(ieWnd* w) {
    if (w->parent) w->parent->Command(w);
}

int ieProgress::KeyDown(int key, int data) {
    if (state != WND_ACTIVE) return 0;
    // A tap sets the value from its place along the bar: with x 10 and xs 200, a tap at 110 gives
    // 0.5; a tap left of the bar gives a negative value, which the snap below turns into 0.
    if (key == VK_STYLUS) {
        // A bar without width has no position to tap; the value stays.
        if (xs != 0) value = (float)(wndPointX(data) - x) / (float)xs;
    } else if (key == VK_LEFT) {
        // Arrow steps are not clamped here; the snap that follows brings 1.08 back to 1 and -0.05
        // to 0. The mark records the press time, negated for Left, for the repeat in Update.
        value -= 0.1f;
        repeatMark = -time;
    } else if (key == VK_RIGHT) {
        value += 0.1f;
        repeatMark = time;
    } else {
        return 0;
    }
    // Near the ends a step lands exactly on the end.
    if (value < 0.02f) value = 0.0f;
    if (value > 0.98f) value = 1.0f;
    // The parent hears the new value directly, not through this window's own Command.
    commandParent(this);
    state = WND_PRESS;
    StateSound(WND_ACTIVE, WND_PRESS);
    return 1;
}

int ieProgress::KeyUp(int key, int data) {
    // Both arrows end the repeat on release; for Return, either arrow or a tap inside,
    // ieSwitch::KeyUp's Step then returns the bar to active and sends Command(this).
    if (key == VK_LEFT || key == VK_RIGHT) repeatMark = 0;
    return ieSwitch::KeyUp(key, data);
}

// Dragging along the bar reports every movement.
int ieProgress::Stylus(int flags, int32_t point) {
    // Only flags 1 moves the value; other flags still clamp and report the value unchanged.
    if (flags == 1 && xs != 0) value = (float)(wndPointX(point) - x) / (float)xs;
    value = clamp01(value);
    commandParent(this);
    return 1;
}

// A held arrow key steps 0.1 every whole 200 ms since the last step.
int ieProgress::Update(int ms) {
    if (repeatMark != 0) {
        // Whole 200 ms periods since the mark, truncated toward zero and negative for Left: mark
        // 1000 at time 1450 gives +2, mark -1000 at the same time gives -2. The mark then moves to
        // the current time, so the 50 ms left over is dropped.
        int periods = repeatMark > 0 ? (time - repeatMark) / 200 : (time + repeatMark) / -200;
        if (periods != 0) {
            // SetValue clamps, so a held key stops at 0 or 1 without the near-end snap that
            // KeyDown uses.
            SetValue(GetValue() + (float)periods * 0.1f);
            repeatMark = periods > 0 ? time : -time;
            Command(this);
        }
    }
    return ieSwitch::Update(ms);
}

// The empty track shows right of the fill, the filled track left of it, and the
// knob a quarter of its width before the fill edge.
int ieProgress::Draw() {
    if (hidden) return 0;
    DrawImage();
    // The low two bits choose one of the first four state images.
    int s = state & 3;
    // The parts are the first three children, each read only when the one before exists, since the
    // array ends at its first null.
    ieWnd* empty = children[0];
    ieWnd* filled = empty ? children[1] : nullptr;
    ieWnd* knob = filled ? children[2] : nullptr;
    ieWnd* measure = filled ? filled : empty;
    // Track width comes from the filled part, or from the empty one when there is no filled part,
    // with mirroring ignored; value 0.5 on a 200-pixel track gives a fill of 100.
    int wTrack = measure ? (measure->xs < 0 ? -measure->xs : measure->xs) : 0;
    int fill = (int)lroundf(value * (float)wTrack);
    if (filled && filled->images[s]) {
        grSprite* im = filled->images[s];
        int w = fill < im->width ? fill : im->width;
        if (w > 0) grDrawSpriteRect(filled->x, filled->y + ys / 2 - im->height / 2, w, im->height, im, 0, 0, time);
    }
    if (empty && empty->images[s]) {
        grSprite* im = empty->images[s];
        // The empty track is cut at the control's width and starts at the fill, drawing the same
        // columns of its image: with xs 200 and fill 100, columns 100 to 199.
        int w = (xs < im->width ? xs : im->width) - fill;
        if (w > 0 && fill >= 0)
            grDrawSpriteRect(empty->x + fill, empty->y + ys / 2 - im->height / 2, w, im->height, im, fill, 0, time);
    }
    if (knob && knob->images[s])
        grDrawSprite(knob->x + fill - knob->xs / 4, knob->y + ys / 2 - knob->ys / 2, knob->images[s], time);
    return 0;
}

// ---------------------------------------------------------------- ieSwitchSelect

ieSwitchSelect::ieSwitchSelect() : left(nullptr), right(nullptr) {}

// The arrows are not in children, so ieWnd's destructor would not free them.
ieSwitchSelect::~ieSwitchSelect() {
    delete left;
    delete right;
}

// An arrow gets the owner's font and the owner as parent without joining its children, so the
// tree's walks pass it by and the owner forwards calls to it by hand.
static void adoptPart(ieWnd* owner, ieWnd* part) {
    grReleaseSprite(part->font);
    part->font = owner->font;
    grAddRef(owner->font);
    part->SetState(WND_NORMAL);
    part->parent = owner;
}

void ieSwitchSelect::Load(const char* file, const char* section) {
    ieControl::Load(file, section);
    buttonLoadCaps(this, file, section);
    // A second Load replaces the arrows rather than adding more.
    delete left;
    delete right;
    left = new ieSprite;
    left->Load(file, "left");
    // The arrow sections give offsets from the control; these become absolute positions.
    left->x = left->layoutX = (int16_t)(x + left->layoutX);
    left->y = left->layoutY = (int16_t)(y + left->layoutY);
    right = new ieSprite;
    right->Load(file, "right");
    // The right arrow's offset counts from the control's right edge: x 40, xs 200 and an arrow 24
    // wide put it at 216 plus the offset.
    right->x = right->layoutX = (int16_t)(x + xs - right->xs + right->layoutX);
    right->y = right->layoutY = (int16_t)(y + right->layoutY);
    adoptPart(this, left);
    adoptPart(this, right);
    LoadAlternatives(file, section, false);
}

// Every alternative is fitted between the arrows.
ieWnd* ieSwitchSelect::AddChild(ieWnd* child) {
    // A refused child comes back as null, unfitted.
    if (!ieWnd::AddChild(child)) return nullptr;
    int lw = left ? left->xs : 0;
    int rw = right ? right->xs : 0;
    // With xs 200 and arrows 24 wide each, the alternative is 152 wide at x plus 24; a missing
    // arrow counts as 0 wide.
    child->xs = (int16_t)(xs - rw - lw);
    child->ys = ys;
    child->x = child->layoutX = (int16_t)(x + lw);
    child->y = child->layoutY = y;
    grReleaseSprite(child->font);
    child->font = font;
    grAddRef(font);
    child->SetState(WND_NORMAL);
    return child;
}

// The arrows and the shown alternative follow the control's state. The
// alternative going to ignore must not drop the setting it stands for.
void ieSwitchSelect::SetState(int s) {
    ieWnd::SetState(s);
    // ieWnd::SetState on a selected child going to ignore clears this window's selection; saving
    // and restoring the index keeps the shown alternative.
    int8_t keep = selected;
    if (ieWnd* alt = SelectedChild()) alt->SetState(s);
    selected = keep;
    if (left) left->SetState(s);
    if (right) right->SetState(s);
}

int ieSwitchSelect::SetOrigin(int dx, int dy) {
    ieWnd::SetOrigin(dx, dy);
    // The arrows sit outside children, so ieWnd::SetOrigin does not reach them.
    if (left) left->SetOrigin(dx, dy);
    if (right) right->SetOrigin(dx, dy);
    return 0;
}

static bool tapOn(ieWnd* part, int key, int data) {
    return part && key == VK_STYLUS && part->HitTest(wndPointX(data), wndPointY(data));
}

int ieSwitchSelect::KeyDown(int key, int data) {
    if (state != WND_ACTIVE) return 0;
    // The arrow gets a Return press for its look; ieSwitch::KeyDown then decides whether the
    // switch itself is pressed.
    if (right && (key == VK_RIGHT || tapOn(right, key, data)))
        right->KeyDown(VK_RETURN, data);
    else if (left && (key == VK_LEFT || tapOn(left, key, data)))
        left->KeyDown(VK_RETURN, data);
    return ieSwitch::KeyDown(key, data);
}

// An arrow's own release sends Command(arrow) on the way; screens ignore it.
int ieSwitchSelect::KeyUp(int key, int data) {
    if (state != WND_PRESS) return 0;
    if (right && (key == VK_RIGHT || tapOn(right, key, data))) {
        right->KeyUp(VK_RETURN, data);
        return Step(+1);
    }
    if (left && (key == VK_LEFT || tapOn(left, key, data))) {
        left->KeyUp(VK_RETURN, data);
        return Step(-1);
    }
    // Return or a tap away from the arrows steps forward through ieSwitch::KeyUp.
    return ieSwitch::KeyUp(key, data);
}

int ieSwitchSelect::Draw() {
    // Drawn back to front, so the shown alternative lies on top of the frame, the arrows and the
    // prompt.
    buttonDraw(this);
    if (left) left->Draw();
    if (right) right->Draw();
    if (prompt) prompt->Draw();
    if (ieWnd* alt = SelectedChild()) alt->Draw();
    return 0;
}
