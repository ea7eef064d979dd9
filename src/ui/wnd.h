// ieWnd: the base of every window, control, page and the game board.
//
// The tree carries input down the chain of selected children, commands up the
// parent chain, and Update/Draw from the root. Derived classes override some
// of the twenty virtual operations below and add none of their own, so the
// tree can hand any event to any window without knowing its class.
//
// Update changes the window; Draw only paints what Update left, so a frame
// may be drawn once, twice or not at all without changing the game. What a
// screen does because it is seen (a sound that plays while something burns
// on show) happens in StepShown, which the root calls after each step for
// the screens the next frame shows.
#pragma once
#include <cstdint>

struct grSprite;
struct grFont;

// A stylus point travels as one 32-bit value: x in the low 16 bits, y in the
// high 16 bits, both signed, in back-buffer pixels.
inline int32_t wndPackPoint(int x, int y) {
    return (int32_t)(((uint32_t)(uint16_t)(int16_t)y << 16) | (uint16_t)(int16_t)x);
}
inline int wndPointX(int32_t p) { return (int16_t)(p & 0xFFFF); }
inline int wndPointY(int32_t p) { return (int16_t)((uint32_t)p >> 16); }

enum {
    WND_IGNORE = 0,
    WND_NORMAL = 1,
    WND_ACTIVE = 2,
    WND_PRESS = 3,
};

enum { WND_MAX_CHILDREN = 47 };

class ieWnd {
public:
    ieWnd();

    // --- the virtual operations, in their fixed order ---
    virtual ~ieWnd();
    virtual void Load(const char* file, const char* section);
    virtual int KeyDown(int key, int data);
    virtual int KeyUp(int key, int data);
    virtual int Char(int code, int data);
    virtual int SetOrigin(int dx, int dy);
    virtual int Stylus(int flags, int32_t point);
    virtual int Notify(int a, int b, int c);
    virtual int Command(ieWnd* sender);
    virtual void Refresh();
    virtual int Update(int ms);
    virtual int Draw();
    virtual ieWnd* AddChild(ieWnd* child);
    virtual void RemoveChild(ieWnd* child);
    virtual ieWnd* GetFocus();
    virtual void SetValue(float v);
    virtual float GetValue();
    virtual void SetState(int s);
    virtual int Reserved(int v);
    virtual void StepShown();

    // --- helpers shared by every window ---
    bool HitTest(int px, int py) const;
    void SelectAt(int32_t point);
    void Select(int index, int direction);
    void StateSound(int from, int to);
    void SetText(const char* s);
    void SetTextW(const uint16_t* s);
    void SetTextF(const char* format, ...);
    void GetText(char* out) const;
    void DrawImage();
    void DrawCaption();
    int ChildCount() const;
    ieWnd* SelectedChild() const;
    // Press and release shared by the sprite, text, animation and button
    // windows and by screens: Enter or a tap on the active window presses it,
    // the release inside sends Command(this).
    int PressKeyDown(int key, int data);
    int PressKeyUp(int key, int data);
    void SetName(const char* s);

    // --- data, in this order ---
    ieWnd* parent;
    ieWnd* children[WND_MAX_CHILDREN + 1];  // null-terminated
    uint16_t text[128];
    char name[16];
    int8_t selected;
    int16_t x, y;
    int16_t layoutX, layoutY;
    int16_t xs, ys;
    int8_t state;
    int8_t xalign;
    grSprite* images[12];
    grFont* font;
    int32_t time;
    char sndNormalActive[16];
    char sndActivePress[16];
    uint8_t hidden;
    int8_t select;
    // The caption keeps inside the window: the characters that would run past
    // its edge (for a right-aligned caption, past its left edge) are not
    // drawn. For texts the player chose, such as names.
    uint8_t fitCaption;
};

// The class name of a window as replay dumps and reports show it ("GameWnd"),
// in one shared buffer valid until the next call.
const char* wndClassName(const ieWnd* w);
