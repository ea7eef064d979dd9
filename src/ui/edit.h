// ieEdit: one-line text entry (the player's name).
#pragma once
#include "ui/control.h"

class ieEdit : public ieButton {
public:
    ieEdit();
    int KeyDown(int key, int data) override;
    int KeyUp(int key, int data) override;
    int Char(int code, int data) override;
    int Draw() override;
    void SetValue(float v) override;

    int16_t caret;   // insertion point in characters
    int16_t maxLen;  // the text holds at most maxLen - 1 characters
};
