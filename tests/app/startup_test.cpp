// Start-up and shutdown with the generated data: what appInit leaves behind,
// what it takes from the player's profile, and what appDone writes.
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/app.h"
#include "host/clock.h"
#include "core/math.h"
#include "core/mem.h"
#include "app/startup.h"
#include "game/game_wnd.h"
#include "ui/minileaf.h"
#include "gr/screen.h"
#include "res/file.h"
#include "screens/screens.h"
#include "screens/start.h"
#include "common/in_process.h"
#include "snd/snd.h"
#include "ui/root.h"

namespace {

class Startup : public InProcessRun {
protected:
    void init() {
        mathInit();
        timeInit();
        grSetCurrentFlags(0);
        appInit();
    }
};

TEST_F(Startup, ProgressEndsAtOneWithTheBoardUnderTheLoadingPage) {
    init();
    EXPECT_EQ(screenLoadProgress, 1.0f);
    ieRootWnd* root = appRootWnd();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(appGetRoot(), root);
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->children[0], appGameWnd());
    EXPECT_EQ(appGameWnd(), gameBoard);
    EXPECT_NE(gameBoard->levelBar, nullptr);  // its resources are in
    EXPECT_NE(dynamic_cast<LoadingPage*>(root->children[1]), nullptr);
    // The dynamic pack was open only while the hero loaded.
    void* p = nullptr;
    EXPECT_EQ(fileLoad("data/anim/hero.ini", &p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_GT(fileLoad("data/ini/main.ini", &p), 0);
    fileFree(p);
    EXPECT_STREQ(sndCurrentMusic() ? sndCurrentMusic()->name : "", "data/snd/menumusic.ogg");
    appDone();
    EXPECT_EQ(appGetRoot(), nullptr);
    EXPECT_EQ(appRootWnd(), nullptr);
    EXPECT_TRUE(exists("profiles.ini"));
}

TEST_F(Startup, FirstStartKeepsFullVolumesAndHandsNoLeafSet) {
    init();
    EXPECT_EQ(sndGetVolume(SNDTYPE_SOUND), 1.0f);
    EXPECT_EQ(sndGetVolume(SNDTYPE_MUSIC), 1.0f);
    EXPECT_EQ(gameBoard->leafSet, 0);
    appDone();
}

// "num_user=0" is what a first start left before a name was typed writes: the
// default profile is current then, with its volumes, leaf set and mini leaves.
// A leaf set the board has no images for is read as the nearest one.
TEST_F(Startup, TheDefaultProfileAndLeafSetsOutOfRange) {
    struct Case {
        const char* file;
        float volume;
        int leafSet, miniLeaves;
    } cases[] = {
        {"[main]\nnum_user=0\n", 0.488372f, 3, 20},
        {"[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Big\nmusic_volume=1\nsound_volume=1\nballs=99999\nsmall=7\n",
         1.0f, 8, 7},
    };
    for (const Case& c : cases) {
        resetGame();
        put("profiles.ini", c.file);
        init();
        EXPECT_NEAR(sndGetVolume(SNDTYPE_SOUND), c.volume, 1e-6) << c.file;
        EXPECT_NEAR(sndGetVolume(SNDTYPE_MUSIC), c.volume, 1e-6) << c.file;
        EXPECT_EQ(gameBoard->leafSet, c.leafSet) << c.file;
        EXPECT_EQ(miniLeaves().lastIndex, c.miniLeaves) << c.file;
        appDone();
        iniFree();
    }
}

TEST_F(Startup, TheCurrentPlayersVolumesAndLeafSet) {
    put("profiles.ini",
        "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=0.25\nsound_volume=0.75\nballs=5\n");
    init();
    // The stored names are crossed: "music_volume" is the effects' volume.
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_SOUND), 0.25f);
    EXPECT_FLOAT_EQ(sndGetVolume(SNDTYPE_MUSIC), 0.75f);
    EXPECT_EQ(gameBoard->leafSet, 5);
    appDone();
    // Shutdown saves the profiles as they are.
    EXPECT_NE(read("profiles.ini").find("name=Robin"), std::string::npos);
}

}  // namespace
