// The button family: ieControl (a window with a prompt shown while it is
// selected) and ieButton (stretchable middle image between end caps).
#pragma once
#include "ui/wnd.h"

class ieButton;

class ieControl : public ieWnd {
public:
    ieControl();
    ~ieControl() override;
    void Load(const char* file, const char* section) override;
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    void Refresh() override;
    int Draw() override;

    ieButton* prompt;  // owned; not a child
};

class ieButton : public ieControl {
public:
    void Load(const char* file, const char* section) override;
    int Draw() override;
};

// Shared by the button family and the switchselect.
void buttonLoadCaps(ieWnd* w, const char* file, const char* section);
// Middle image stretched between the caps, the caps, the caption, the prompt.
void buttonDraw(ieControl* w);
