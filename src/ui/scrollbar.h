// ieScrollBar: a vertical bar with step buttons and a thumb (the player list).
#pragma once
#include "ui/wnd.h"

class ieSprite;

class ieScrollBar : public ieWnd {
public:
    ieScrollBar();
    ~ieScrollBar() override;
    void Load(const char* file, const char* section) override;
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Stylus(int flags, int32_t point) override;
    int Draw() override;
    void SetState(int s) override;

    void SetRange(int n);
    void SetPos(int p);

    ieSprite* up;  // owned parts, not children
    ieSprite* down;
    ieSprite* center;
    int32_t pos;
    int32_t range;

private:
    int StepUp();
    int StepDown();
    void PlaceThumb();
    bool InTrack(int py) const;
};
