// The main menu (the hub every game starts from and returns to) and the game
// menu (the pause menu over the board).
#pragma once
#include "ui/screen.h"

class MainMenu : public ieScreen {
public:
    MainMenu();
    int Command(ieWnd* sender) override;
    void Refresh() override;
    int Update(int ms) override;
    int Draw() override;

    // Shows the current player's name; with open, a menu without any player
    // opens the name entry.
    void PlayerCheck(bool open);

    uint8_t firstUpdate;
};

class GameMenu : public ieScreen {
public:
    GameMenu();
    int Command(ieWnd* sender) override;
    void Refresh() override;
    int Draw() override;
};
