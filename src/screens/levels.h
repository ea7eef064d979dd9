// The pages between two levels and at the end of a game: level complete (the
// "wins" picture zooms in over the board while a jingle plays), level up
// (the new level's number, the score, the time taken and what is new), the
// intro before a bonus level, and game over (its picture zooms in, the field
// shakes and empties; it says why the game ended and, when the score makes
// the high-score table, which place it takes; "ok" records the score).
#pragma once
#include "ui/screen.h"

class GameWnd;
class sndEntry;

class LevelCompletePage : public ieScreen {
public:
    explicit LevelCompletePage(GameWnd* board);
    int Update(int ms) override;
    int Draw() override;

    GameWnd* board;
    ieWnd* wins;
    int16_t steps;  // counted once the zoom has ended
};

class LevelUpPage : public ieScreen {
public:
    explicit LevelUpPage(GameWnd* board);
    int Command(ieWnd* sender) override;
    int Update(int ms) override;

    GameWnd* board;
    uint8_t bonusNext, newKinds, newBonus, plain;  // exactly one is set
    ieWnd* line01;
    ieWnd* line11;
    ieWnd* line21;
    ieWnd* bonus;
    ieWnd* intervu1;
    ieWnd* intervu2;
    sndEntry* jingles[2];  // the level-complete jingles; the music waits for them
    const char* layout;
};

class BonusIntroPage : public ieScreen {
public:
    BonusIntroPage();
    int KeyDown(int key, int data) override;
    int Update(int ms) override;

    int16_t steps;
};

class GameOverPage : public ieScreen {
public:
    explicit GameOverPage(GameWnd* board);
    int Command(ieWnd* sender) override;
    int Update(int ms) override;
    int Draw() override;

    GameWnd* board;
    ieWnd* gameover;
    ieWnd* reason;       // why the game ended; null when no rule ended it
    ieWnd* record;       // "New high score: 3rd!"; null without a record
    int8_t recordPlace;  // 0..9, -1 none
    uint8_t shaken;
    uint8_t cheered;
};

// The level-complete page waits this many steps after its zoom.
enum { LEVEL_COMPLETE_STEPS = 50, BONUS_INTRO_STEPS = 100 };

// Creation functions in the shape of the board's page hooks.
ieWnd* screenNewLevelComplete(GameWnd* board);
ieWnd* screenNewLevelUp(GameWnd* board);
ieWnd* screenNewGameOver(GameWnd* board);
ieWnd* screenNewBonusIntro();

// "mm:ss" digits of a level's elapsed time in milliseconds.
void levelTimeText(int ms, char out[6]);
