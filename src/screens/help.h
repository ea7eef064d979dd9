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

class ScorePage : public ieScreen {
public:
    explicit ScorePage(int page);
    int Command(ieWnd* sender) override;
};

enum { SCORE_ROW_STEP = 11 };  // pixels between two rows of a table
