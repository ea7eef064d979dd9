// Value controls built from alternatives: ieSwitch (one of up to ten),
// ieProgress (a fraction shown as a bar with a knob) and ieSwitchSelect (a
// switch between two arrow buttons).
#pragma once
#include "ui/control.h"

class ieSprite;

class ieSwitch : public ieControl {
public:
    void Load(const char* file, const char* section) override;
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    void Refresh() override;
    int Update(int ms) override;
    int Draw() override;

protected:
    void LoadAlternatives(const char* file, const char* section, bool attachFirst);
    int Step(int dir);  // +1 next, -1 previous; sends Command(this)
};

class ieProgress : public ieSwitch {
public:
    ieProgress();
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Stylus(int flags, int32_t point) override;
    int Update(int ms) override;
    int Draw() override;
    void SetValue(float v) override;
    float GetValue() override;

    float value;
    int32_t repeatMark;  // time of the last repeat step, negated for the left key; 0 idle
};

class ieSwitchSelect : public ieSwitch {
public:
    ieSwitchSelect();
    ~ieSwitchSelect() override;
    void Load(const char* file, const char* section) override;
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int SetOrigin(int dx, int dy) override;
    int Draw() override;
    ieWnd* AddChild(ieWnd* child) override;
    void SetState(int s) override;

    ieSprite* left;   // owned arrow parts, not children
    ieSprite* right;
};
