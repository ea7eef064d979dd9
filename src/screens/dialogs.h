// The small yes/no dialogs (exit, abort, and the base of the delete and
// continue dialogs) and the end screen shown before the program ends.
#pragma once
#include "ui/screen.h"

class YesNoDialog : public ieScreen {
public:
    explicit YesNoDialog(const char* layout);
    int KeyUp(int key, int data) override;
    int Draw() override;
};

class ExitDialog : public YesNoDialog {
public:
    ExitDialog();
    int Command(ieWnd* sender) override;
};

class AbortDialog : public YesNoDialog {
public:
    AbortDialog();
    int Command(ieWnd* sender) override;
};

class EndScreen : public ieScreen {
public:
    EndScreen();
    int KeyDown(int key, int data) override;
    int Update(int ms) override;
};

// The program ends this long after the end screen appeared without input.
enum { END_SCREEN_MS = 7000 };
