// Recorded games: every game keeps its own input as it is played, so that it
// can be watched again and its score proven.
//
// A game's course is decided by the board and hero state it starts from and
// by the input and update steps it gets; nothing else (Draw changes nothing,
// and the generators of the leaves, the mini leaves and the sound library
// only choose pictures and sound variants: no rule reads what they draw). The
// recorder therefore keeps, per game:
//  - a start line: how the game was started (new or continued) and the
//    values of the board and the hero that outlive a game and that the rules
//    read (mode, scheme, level, scores, leaf set, the board's generator, the
//    hero's state and generator, the typed-character history of the cheat
//    words);
//  - every input event the window tree got (appEvent: keys after the board's
//    key translation, characters, stylus moves and presses in back-buffer
//    points), stamped with the update step it came before;
//  - any update step that did not cover 25 ms (none in practice: the frame
//    loop runs whole 25 ms steps; the line is there so nothing can drift);
//  - an end line with the score the game entered the high-score table with.
// A game given up and continued later keeps one recording: the continued
// part is a second start line and its events, after the first part's end.
//
// The text is a replay script: a versioned first line, then "<step> <command>"
// lines whose steps count update steps ("+N": N steps after the line before),
// so `canopy --headless --script FILE` plays it. The commands are registered
// as script hooks by the program (recRegisterScriptHooks).
#pragma once
#include <cstdint>
#include "host/script.h"
#include <string>
#include <vector>

// The first line of every recording; the number is the format's version.
#define REC_MAGIC "canopy-recording"
enum { REC_VERSION = HOST_SCRIPT_RECORDING_VERSION };
// The script step of a recording's first start line: the program's first
// update step runs the loading page, the game starts from the second.
enum { REC_FIRST_STEP = 1 };
// A 10-minute game is 24,000 steps; no recording may hold more than this many
// lines or steps, so a damaged or hostile file cannot take unbounded memory.
enum : long { REC_MAX_EVENTS = 250000, REC_MAX_STEP = 1L << 30 };

// One input event, as appEvent got it, or an update step of another length
// (kind REC_WAIT, a = its ms).
enum { REC_WAIT = -1 };
struct recEvent {
    long step = 0;  // update steps since the segment's start
    int kind = 0;   // HOST_MSG_KEYDOWN, _KEYUP, _CHAR, _MOUSEMOVE, or REC_WAIT
    int a = 0, b = 0;
};

// The values a game starts from. Names and order are the start line's.
struct recStart {
    int continued = 0;  // 0: a new game (start page); 1: screenContinueGame
    int32_t mode = 0, scheme = 0, level = 0, startScore = 0, entered = 0, leafSet = 0;
    uint32_t seed = 0;  // the board's generator
    // Board values that outlive a level start and that the rules read.
    int32_t stepCounter = 0, idleSteps = 0;
    uint32_t leafStep = 0;
    int32_t boardTime = 0;
    // The root's fade: no screen moves, and no key reaches one, while it runs.
    int32_t rootTime = 0, rootFade = 0, rootFadeStart = 0;
    // The hero: its state machine decides two of the board's steps.
    int32_t heroState = 0, heroPhase = 0, heroTick = 0, heroAnim = -1, heroDuration = 1, heroGate = 0;
    int32_t heroIdle = 0, heroNextIdle = 0, heroRepeatTarget = 0, heroRepeatCount = 0, heroPhrase = 0;
    int32_t heroVisible = 0, heroLatch = 0;
    uint32_t heroSeed = 0;
    std::string history;  // the last typed characters, oldest first (at most 31)
};

struct recSegment {
    recStart start;
    long scriptStep = REC_FIRST_STEP;  // the script step of its start line
    std::vector<recEvent> events;  // in step order
    long endStep = -1;             // the step of the end line; -1 none (still playing)
};

struct recRecording {
    std::vector<recSegment> segments;
    int32_t score = 0;  // the score it entered the table with (the last end line)
    std::string name;   // the name it entered with
};

// --- the text ---
std::string recWrite(const recRecording& r);
// Strict: the first line names the format and this version; every line is
// known and well formed; steps never go back; the last segment ends. On error
// returns false with one line saying what is wrong ("line N: ...").
bool recParse(const std::string& text, recRecording* out, std::string* error);
// Reads FILE whole (at most REC_MAX_FILE bytes) and parses it; the error
// names the file.
enum { REC_MAX_FILE = 8 << 20 };
bool recLoad(const char* path, recRecording* out, std::string* error);

// --- the recorder (always on) ---
// A game starts: called by the screens just before they start it.
void recGameStarting(int continued);
// Every event the window tree gets (recNoteDelivered right after the tree
// had it), and every update step of the root.
void recNoteEvent(int kind, int a, int b);
void recNoteDelivered();
void recNoteUpdate(int ms);
// The game entered the high-score table with score under name: the
// recording so far, ended there.
recRecording recFinished(int32_t score, const char* name);
// Told of every game's recording as it finishes (whether or not it enters
// the table); null: nobody. For tests that prove every game.
void recSetFinishedListener(void (*fn)(const recRecording& game));

// --- playing one back ---
// True while a recording drives the board: the screens then change no
// profile, score or saved game, and the score the game would enter is
// noted instead (recPlaybackEntered).
bool recPlayingBack();
void recSetPlayingBack(bool on);
void recPlaybackEntered(int32_t score);
// The score the played-back game would have entered the table with; -1 none.
int32_t recPlaybackScore();
// Sets the board and the hero as a start line says and starts the game as
// the screens did.
void recApplyStart(const recStart& s);
// Delivers one recorded event as the window procedure did (a character
// joins the typed-character history too); an update step of another
// length runs that step.
void recDeliver(const recEvent& e);
// The frame loop tells the recorder while an update step runs.
void recUpdateRunning(bool on);
// Registers the script hooks that play a recording run as a script: the
// start line starts the game as recorded (nothing it does is saved), the
// events go to the window tree as recorded; the end line does nothing there
// (--verify, which compares scores, plays recordings with the player).
void recRegisterScriptHooks(bool on);
// Plays recordings one after another on the board, whatever the speed of
// the frame loop: before each update step of the tree the player starts a
// part or delivers the events recorded before that step. After the last
// recording it calls finished, or without one closes the window. While it
// plays, nothing is recorded or saved (recPlayingBack).
struct recVerdict {
    int32_t recorded = 0;
    int32_t reached = 0;   // what the replay entered, else the board's score at the end
    bool entered = false;  // the replay entered the table at the recorded end
    bool verified() const { return entered && reached == recorded; }
};
void recPlayerStart(const std::vector<recRecording>& list, void (*finished)() = nullptr);
// Stops playing now (the player left); finished is not called.
void recPlayerStop();
// The frame loop calls this before every update step of the tree.
void recPlayerBeforeUpdate();
// One verdict per recording played to its end.
const std::vector<recVerdict>& recPlayerVerdicts();

// The frame loop calls this after every update step of the tree: the
// releases of taps and keys a recording run as a script pressed in it.
void recAfterFrameUpdate();

// The script step of a recording's last line (its last end).
long recLastStep(const recRecording& r);
