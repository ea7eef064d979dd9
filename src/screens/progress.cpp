// Saving and clearing the progress of the game on the board.
#include "screens/progress.h"

#include <cstdio>
#include <cstring>

#include "chars/hiscore.h"
#include "game/game_wnd.h"
#include "res/lang.h"
#include "res/prof.h"
#include "screens/screens.h"

// Every function below checks both indexes with this before it touches a profile array, so an
// out-of-range mode or scheme changes nothing.
static bool slotOk(int mode, int scheme) { return mode >= 0 && mode < MODE_COUNT && scheme >= 0 && scheme < SCHEME_COUNT; }

// Level and start score are written even when noHistory is set; noHistory only skips the history
// item. Example: an empty history and startScore 1500 give "1500||".
void progressSave(Profile& p, int mode, int scheme, int level, int startScore, bool noHistory) {
    if (!slotOk(mode, scheme)) return;
    p.levels[scheme][mode] = level;
    p.scores[scheme][mode] = startScore;
    p.started = scheme == SCHEME_TURN ? mode + 21 : mode + 41;
    if (noHistory) return;
    char item[16];
    std::snprintf(item, sizeof item, "%d||", startScore);
    char* data = p.data[scheme][mode];
    // strnlen stops at the slot's size, so a slot without a terminator still gives a length that
    // the limit check below catches.
    size_t len = strnlen(data, sizeof p.data[0][0]);
    // 229 characters and the longest item still fit the 256 bytes.
    if (len >= PROGRESS_HISTORY_LIMIT) len = 0;
    // The write is bounded by the room left in the slot, so an overlong item is cut rather than
    // run past it.
    std::snprintf(data + len, sizeof p.data[0][0] - len, "%s", item);
}

// Clearing also zeroes the entered score. started belongs to the whole profile, not to a slot, so
// clearing any slot resets it.
void progressClear(Profile& p, int mode, int scheme) {
    if (!slotOk(mode, scheme)) return;
    p.entered[scheme][mode] = 0;
    p.levels[scheme][mode] = 0;
    p.scores[scheme][mode] = 0;
    p.started = 0;
    p.data[scheme][mode][0] = 0;
}

Profile* progressCurrentProfile() { return profCurrent(&profTable); }

void screenSaveProgress(int noHistory) {
    if (screenPlayingBack()) return;  // a game watched again changes no profile
    Profile* p = progressCurrentProfile();
    if (!p || !gameBoard) return;
    const GameWnd& b = *gameBoard;
    // The board's mode and scheme pick the slot. A nonzero noHistory turns into the bool that
    // skips only the history item.
    progressSave(*p, b.field.mode, b.field.scheme, b.level, b.field.levelStartScore, noHistory != 0);
    // Continued later, the game finds its row in the high-score table again.
    if (slotOk(b.field.mode, b.field.scheme)) p->entered[b.field.scheme][b.field.mode] = b.enteredScore;
}

// Function-local static: all callers share one seam, and hooks set on it stay for later calls.
screenRecorderSeam& screenRecorder() {
    static screenRecorderSeam seam;
    return seam;
}

// A missing playingBack hook counts as not playing back.
bool screenPlayingBack() { return screenRecorder().playingBack && screenRecorder().playingBack(); }

// In playback the score goes only to the playbackEntered hook and enteredScore stays as it is.
// Otherwise the previous enteredScore goes along with the submit, and the result replaces it.
void screenSubmitScore() {
    if (!gameBoard) return;
    GameWnd& b = *gameBoard;
    const screenRecorderSeam& rec = screenRecorder();
    if (screenPlayingBack()) {
        if (rec.playbackEntered) rec.playbackEntered(b.field.score);
        return;
    }
    const Profile* p = progressCurrentProfile();
    const char* name = p ? p->name : nullptr;
    b.enteredScore = rec.submitGame ? rec.submitGame(b.field.score, name, b.field.mode, b.field.scheme, b.enteredScore)
                                    : hiscoreSubmitGame(b.field.score, name, b.field.mode, b.field.scheme, b.enteredScore);
}

// Returns -1 without a board. Otherwise the place comes from the high-score module for the current
// name, or null without a player.
int screenRecordPlace() {
    if (!gameBoard) return -1;
    const GameWnd& b = *gameBoard;
    const Profile* p = progressCurrentProfile();
    return hiscoreNewPlace(b.field.score, p ? p->name : nullptr, b.field.mode, b.field.scheme, b.enteredScore);
}

// size bounds both outputs; zero or less writes neither.
void screenRecordTexts(int place, char* title, char* placeText, int size) {
    if (size <= 0) return;
    std::snprintf(title, (size_t)size, "%s", langCaption("#recordTitle"));
    char ordinal[16];
    langCaptionItem("#places", place, ordinal, (int)sizeof ordinal);
    // The place goes where the text has "%s"; the text is never a format,
    // so a translation cannot make it read what is not there.
    const char* form = langCaption("#recordPlace");
    // Only the first "%s" is replaced. Example: "You are %s!" with ordinal "third" gives "You are
    // third!"; without "%s" the text is copied unchanged.
    const char* at = std::strstr(form, "%s");
    if (at)
        std::snprintf(placeText, (size_t)size, "%.*s%s%s", (int)(at - form), form, ordinal, at + 2);
    else
        std::snprintf(placeText, (size_t)size, "%s", form);
}

// Does nothing during playback or without a player or board.
void screenClearProgress() {
    if (screenPlayingBack()) return;
    Profile* p = progressCurrentProfile();
    if (!p || !gameBoard) return;
    progressClear(*p, gameBoard->field.mode, gameBoard->field.scheme);
}
