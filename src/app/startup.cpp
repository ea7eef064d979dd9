// Start-up and shutdown.
#include "app/app.h"
#include "app/startup.h"
#include "app/record.h"
#include "app/record_store.h"
#include "app/watch.h"

#include <new>
#include <string>
#include <vector>

#include "core/mem.h"
#include "core/log.h"
#include "app/trace.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "app/hostwnd.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "gr/font.h"
#include "gr/screen.h"
#include "gr/sprite.h"
#include "host/host.h"
#include "res/file.h"
#include "res/ini.h"
#include "res/prof.h"
#include "res/saved.h"
#include "ui/screen.h"
#include "screens/screens.h"
#include "snd/snd.h"
#include "ui/root.h"

static ieRootWnd* root;

// The recorder's side of the pages' seam (screens/screens.h).
static int submitRecordedGame(int32_t score, const char* name, int mode, int scheme, int entered) {
    recRecording game = recFinished(score, name && name[0] ? name : HISCORE_DEFAULT_NAME);
    return recStoreSubmit(game, score, name, mode, scheme, entered);
}

static bool watchRecordedRow(int table, int row, void (*done)()) {
    std::vector<recRecording> list(1);
    std::string err;
    if (!recLoad(filePath(recStoreName(table, row).c_str()), &list[0], &err)) {
        errPrint("%s\n", err.c_str());
        return false;
    }
    watchStart(list, done);
    return true;
}

static void connectRecorder() {
    screenRecorderSeam& seam = screenRecorder();
    seam.gameStarting = recGameStarting;
    seam.playingBack = recPlayingBack;
    seam.playbackEntered = recPlaybackEntered;
    seam.submitGame = submitRecordedGame;
    seam.rowRecorded = recStoreHas;
    seam.watchRow = watchRecordedRow;
}

ieRootWnd* appRootWnd() { return root; }
GameWnd* appGameWnd() { return gameBoard; }

static const Profile* currentProfile() { return profCurrent(&profTable); }

// What a new player starts with: the leaf set on the board now.
static int boardLeafChoice() { return profLeafChoice(gameBoard ? gameBoard->leafSet : 0); }

// The program cannot run without its root window or its game window: without
// either there is nothing to show and nothing to play, so start-up stops
// there, logs why, and the frame loop ends the run at its first frame.
void appInit() {
    profLoad(&profTable);
    grInit(320, 240, 16, grCurrentFlags(), nullptr);
    appSetPresent(grFlip);
    fileOpenPack("data/base.pk");
    appTrace("profiles, screen and pack directory");

    root = new (std::nothrow) ieRootWnd();
    if (!root) {
        errPrint("ERROR: memAlloc()=0\n");
        errPrint("appInit(): no root window, nothing to run\n");
        hostPostMessage(HOST_MSG_CLOSE, 0, 0);
        return;
    }
    root->xs = 320, root->ys = 240;
    appSetRoot(root);
    screenSetRoot(root);
    rootHeroUpdate = heroUpdate;
    GameWnd* game = new (std::nothrow) GameWnd();
    if (!game) {
        // An empty stack ends the run at the first frame.
        errPrint("ERROR: memAlloc()=0\n");
        errPrint("appInit(): no game window, nothing to run\n");
        return;
    }
    root->PushScreen(game);
    // The pages the board opens: game menu, level ends, game over.
    screenInstallBoardPages();
    gameSetWordTest(keyHistoryTest);
    root->PushScreen(screenNewLoading());

    sndInit();
    // A player added later starts with the volumes and the leaf set in use.
    profSetVolumeSource(sndGetVolume);
    profSetLeafSource(boardLeafChoice);
    if (const Profile* p = currentProfile()) {
        // The stored key names are crossed: "music_volume" holds the effects.
        sndSetVolume(p->effectsVolume, SNDTYPE_SOUND);
        sndSetVolume(p->musicVolume, SNDTYPE_MUSIC);
    }
    sndLoadLib("data/snd/sound.ini");
    appTrace("sound device and sound decoding");
    appProgress(0.2f);

    hiscoreLoad();
    recStoreClean();
    connectRecorder();
    appTrace("high scores");
    appProgress(0.1f);

    uiMenuFont = grGetFont("data/fontmenu.tga");
    uiGameFont = grGetFont("data/fontgame.tga");
    uiScoreFont = grGetFont("data/fontscore.tga");
    // Screens attached later inherit the root's font for their own captions.
    root->font = uiMenuFont;
    grAddRef(root->font);
    appTrace("fonts");
    appProgress(0.1f);

    game->Build();
    appTrace("board layout and images");
    appProgress(0.1f);

    if (const Profile* p = currentProfile()) game->leafSet = p->balls;
    appProgress(0.1f);

    miniLoad("data/minileaf/minileaf.ini");
    appTrace("mini leaves");
    fileOpenPack("data/dynamic.pk");
    heroLoad(appProgress);
    fileClosePack("data/dynamic.pk");
    appTrace("hero animations");
    appProgress(0.1f);

    sndMusic(SCREEN_MENU_MUSIC);
    appTrace("menu music");
    appProgress(1.0f);
    // Saved files held back or kept aside as damaged: one box for all.
    savedShowNotices();
    appTrace("start-up done");
}

void appDone() {
    appTraceMemory();
    sndStopType(SNDTYPE_SOUND);
    profSave(&profTable);
    profSetVolumeSource(nullptr);
    profSetLeafSource(nullptr);
    if (root) {
        root->ResetScreens(nullptr);
        appSetRoot(nullptr);
        delete root;
        root = nullptr;
        screenSetRoot(nullptr);
    }
    gameSetWordTest(nullptr);
    gameSetScreenFactory(nullptr);
    rootHeroUpdate = nullptr;
    grReleaseSprite(uiMenuFont);
    grReleaseSprite(uiGameFont);
    uiMenuFont = uiGameFont = nullptr;
    // The score font goes with the other remaining sprites in grDone.
    miniFree();
    sndDone();
    grDone();
    uiScoreFont = nullptr;
    iniFree();
    fileClosePack("data/base.pk");
    appSetPresent(nullptr);
    errPrintRepeats();
}
