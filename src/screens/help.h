// The help pages (one layout file per page, paged with a switchselect) and
// the high-score pages (one per game mode, the ten best of both schemes side
// by side). Both hide the hero while open.
#pragma once
#include "ui/screen.h"

class HelpPage : public ieScreen {
public:
    explicit HelpPage(int page);
    int Command(ieWnd* sender) override;
};

// A row whose game was recorded can be watched again: a tap on it, or Space
// (a pad's X) to frame the first such row, the arrows to move the frame
// between them, Enter (A) to watch, Escape or Space to stop choosing. The
// page comes back when the game ends or the player leaves it.
class ScorePage : public ieScreen {
public:
    explicit ScorePage(int page);
    int Command(ieWnd* sender) override;
    int KeyDown(int key, int data) override;
    int Stylus(int flags, int32_t point) override;
    int Draw() override;

    int page;
    ieWnd* cells[2][10][2];  // [column][row][name, score]
    bool recorded[2][10];    // the row has a recording
    int chosenColumn = -1, chosenRow = -1;  // the framed row while choosing with keys
    int stylusX = -1, stylusY = -1;
    // Watches the recording of a row; false (and one line in the log) when
    // it cannot be played: nothing changes then.
    bool watchRow(int column, int row);
};

enum { SCORE_ROW_STEP = 11 };  // pixels between two rows of a table
