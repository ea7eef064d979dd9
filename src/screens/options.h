// The options page: window or full screen, picture orientation, effects and
// music volume, the number of falling mini leaves, and the leaf set with a
// preview of its eight leaves.
#pragma once
#include "ui/screen.h"

class ieSwitchSelect;

class OptionsPage : public ieScreen {
public:
    OptionsPage();
    int Command(ieWnd* sender) override;
    int Draw() override;

    // The board's leaf images for leafSet, read from their files again.
    void LoadPreview();
    // The chosen set's name beside its label, in the chosen language.
    void NameSet();

    int32_t leafSet;  // 1..8
    ieSwitchSelect* leaf;
    ieWnd* setName = nullptr;
};

// The number of mini leaves a "small" bar value stands for (0..40).
int optionsMiniCount(float value);
