// The hero's state machine, driven step by step without drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chars/hero.h"

namespace {

std::vector<std::string> g_sounds;

const HeroSound kRecorder = {
    [](const char* n) { g_sounds.push_back(n); },
    [](const char* n) { g_sounds.push_back(std::string("new:") + n); },
    [] { g_sounds.push_back("musicstop"); },
    [] { g_sounds.push_back("stopfx"); },
};

int g_level = 0;

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        heroGet() = Hero();
        Hero& h = heroGet();
        for (int i = 0; i < HERO_ANIMS; i++) h.anims[i].time = 4 + i;  // distinct lengths
        for (int s = 0; s < HERO_TEXT_SLOTS; s++) std::snprintf(h.texts[s], HERO_TEXT_SIZE, "line %d", s);
        h.rng.seed = 1;
        heroSetSound(&kRecorder);
        g_level = 0;
        heroSetLevelSource([] { return g_level; });
        heroSetVisible(1);
        g_sounds.clear();
    }
    void TearDown() override {
        heroSetSound(nullptr);
        heroSetLevelSource(nullptr);
        heroGet() = Hero();
    }
    static Hero& h() { return heroGet(); }
    static void step(int n = 1) {
        for (int i = 0; i < n; i++) heroUpdate(25);
    }
    // Steps until pred holds; returns the number of steps taken, -1 if never.
    template <class P> static int stepUntil(P pred, int limit = 5000) {
        for (int i = 1; i <= limit; i++) {
            step();
            if (pred()) return i;
        }
        return -1;
    }
    // Runs the greeting through to the open gate and the first idle step.
    static void greet() {
        heroEvent(15, 2);
        ASSERT_GT(stepUntil([] { return h().state == 17 && h().phase == -1; }), 0);
        g_sounds.clear();
    }
    static int count(const char* sound) {
        int n = 0;
        for (auto& s : g_sounds) n += s == sound;
        return n;
    }
};

TEST_F(HeroTest, OnlyTheGreetingPassesTheGateUntilAPhraseWasSpoken) {
    step(3);  // construction state 3 settles into idling
    ASSERT_EQ(heroState(), 17);
    for (int kind : {0, 1, 2, 5, 6, 8, 9, 10, 14, 17}) {
        heroEvent(kind, 4);
        EXPECT_EQ(heroState(), 17) << kind;
    }
    // Gate closed: no idle antics either.
    step(400);
    EXPECT_EQ(heroState(), 17);
    EXPECT_TRUE(g_sounds.empty());

    greet();
    EXPECT_EQ(heroGate(), 0);
    heroEvent(8, 0);
    EXPECT_EQ(heroState(), 8);
}

TEST_F(HeroTest, GreetingHidesFortyStepsThenHelloThenPhraseThenBubbleLasts100Steps) {
    heroEvent(15, 2);
    for (int i = 1; i <= 40; i++) {
        step();
        ASSERT_FALSE(heroShown(h())) << "step " << i;
    }
    EXPECT_TRUE(g_sounds.empty());
    step(2);
    EXPECT_EQ(h().anim, 1);
    EXPECT_EQ(g_sounds, std::vector<std::string>{"hello"});

    // Hello plays its length, then the MenuHello phrase with a talk sound.
    int n = stepUntil([] { return h().state == 14 && h().phase == -1; });
    EXPECT_EQ(n, h().anims[1].time + 1);
    EXPECT_EQ(h().anim, 9);
    EXPECT_STREQ(h().line1, "line 2");
    EXPECT_STREQ(h().line2, "line 3");
    ASSERT_EQ(g_sounds.size(), 2u);
    EXPECT_TRUE(g_sounds[1] == "talk0" || g_sounds[1] == "talk1" || g_sounds[1] == "talk2");
    EXPECT_TRUE(heroBubbleShown(h()));
    EXPECT_EQ(heroGate(), 1);

    // The gate opens when the phrase ends; the bubble stays 100 more steps.
    n = stepUntil([] { return h().gate == 0; });
    EXPECT_EQ(n, h().anims[9].time);
    for (int i = 1; i <= 100; i++) {
        step();
        ASSERT_TRUE(heroBubbleShown(h())) << "step " << i;
    }
    step();
    EXPECT_FALSE(heroBubbleShown(h()));
}

TEST_F(HeroTest, FirstIdleAnticComesOnThe201stStepAndIsKind2) {
    greet();
    // greet() stopped on the first step in state 17.
    int n = stepUntil([] { return h().state != 17; });
    EXPECT_EQ(n + 1, 201);
    EXPECT_EQ(heroState(), 2);
    EXPECT_EQ(h().anim, 12);
    EXPECT_EQ(g_sounds, std::vector<std::string>{"pritop"});

    // Player activity puts the next antic off.
    stepUntil([] { return h().state == 17; });
    step(150);
    heroResetIdle();
    EXPECT_EQ(stepUntil([] { return h().state != 17; }), 201);
}

TEST_F(HeroTest, IdleAnticKindsAreDrawnAndAStretchIsAlwaysFollowedByKind4) {
    greet();
    std::vector<int> kinds;
    for (int i = 0; i < 300; i++) {
        ASSERT_GT(stepUntil([] { return h().state != 17; }), 0);
        // Kind 4 turns into state 3 in the same step.
        kinds.push_back(heroState() == 3 ? 4 : heroState());
        stepUntil([] { return h().state == 17 && h().phase == -1; });
    }
    EXPECT_EQ(kinds[0], 2);
    std::set<int> seen(kinds.begin(), kinds.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 4}));
    for (size_t i = 0; i + 1 < kinds.size(); i++) {
        if (kinds[i] == 0) {
            EXPECT_EQ(kinds[i + 1], 4) << i;
        }
        if (kinds[i] == 4 && i > 0) {
            EXPECT_EQ(kinds[i - 1], 0) << i;
        }
    }
}

TEST_F(HeroTest, Kind1RepeatsAnimation4OneToEightTimes) {
    greet();
    std::set<int> repeats;
    for (uint32_t i = 0; i < 120; i++) {
        h().rng.seed = i * 0x9E3779B9u;  // spread over the whole range
        heroEvent(1, 0);
        std::vector<int> anims;
        int n = stepUntil([&] {
            // Each set-up of the waving states restarts the tick.
            if (h().phase == -1 && h().tick == 0 && h().anim != 13) anims.push_back(h().anim);
            return h().state == 17;
        });
        ASSERT_GT(n, 0);
        ASSERT_GE(anims.size(), 3u);
        EXPECT_EQ(anims.front(), 3);
        EXPECT_EQ(anims.back(), 5);
        for (size_t i = 1; i + 1 < anims.size(); i++) EXPECT_EQ(anims[i], 4);
        int fours = (int)anims.size() - 2;
        EXPECT_EQ(count("noise"), fours);
        repeats.insert(fours);
        g_sounds.clear();
    }
    EXPECT_EQ(repeats, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(HeroTest, JumpsAreSilentWhileTheLatchIsSet) {
    greet();
    heroEvent(8, 0);
    step();
    EXPECT_EQ(g_sounds, std::vector<std::string>{"jump1"});
    EXPECT_EQ(h().anim, 6);
    heroEvent(9, 0);  // the latch from the first jump is still set
    step();
    EXPECT_EQ(h().anim, 7);
    EXPECT_EQ(count("jump2"), 0);
    // The latch clears when a jump ends.
    stepUntil([] { return h().state == 17; });
    heroEvent(9, 0);
    step();
    EXPECT_EQ(count("jump2"), 1);

    // Cheering a won level stops the music and effects and sets the latch.
    g_sounds.clear();
    heroEvent(10, 0);
    step();
    EXPECT_EQ(g_sounds, (std::vector<std::string>{"musicstop", "stopfx", "ura"}));
    heroEvent(8, 0);
    step();
    EXPECT_EQ(h().anim, 6);
    EXPECT_EQ(count("jump1"), 0);
}

TEST_F(HeroTest, EveryFifthLevelGetsTheOtherCheer) {
    greet();
    for (int level : {3, 4, 9, 10}) {
        g_level = level;
        g_sounds.clear();
        heroEvent(10, 0);
        step();
        EXPECT_EQ(g_sounds.back(), (level + 1) % 5 == 0 ? "isterika" : "ura") << level;
        EXPECT_EQ(h().anim, 11);
    }
}

// A new record after a defeat: the cheering picture, without a sound or the
// music stopping, so the game-over jingle plays on; the bubble says the
// record's two lines (cut to their slots) when given and stays shut without
// them; then the hero idles again. Nothing before the first phrase.
TEST_F(HeroTest, ARecordIsCheeredInSilenceWithItsLinesInTheBubble) {
    heroCheerRecord("New high score:", "1st!");
    step();
    EXPECT_NE(heroState(), HERO_RECORD) << "before the first phrase";
    greet();
    struct Case {
        const char* line1;
        const char* line2;
        bool bubble;
        const char* shown1;
    } cases[] = {
        {"New high score:", "3rd!", true, "New high score:"},
        {"A line far longer than a slot", "", true, "A line far longer t"},
        {nullptr, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        heroEvent(HERO_DEFEAT, 0);
        ASSERT_GT(stepUntil([] { return heroState() == HERO_DEFEATED; }), 0);
        g_sounds.clear();
        heroCheerRecord(c.line1, c.line2);
        step();
        EXPECT_EQ(h().anim, 11);
        EXPECT_TRUE(g_sounds.empty()) << g_sounds.front();
        EXPECT_EQ(heroBubbleShown(h()), c.bubble);
        EXPECT_STREQ(h().line1, c.shown1);
        if (c.line2) {
            EXPECT_STREQ(h().line2, c.line2);
        }
        ASSERT_GT(stepUntil([] { return heroState() == HERO_IDLE_LOOP; }), 0);
        EXPECT_TRUE(g_sounds.empty());
    }
}

TEST_F(HeroTest, DefeatEndsOnItsLastFrameWithTheGameOverSound) {
    greet();
    heroEvent(5, 0);
    step();
    EXPECT_EQ(g_sounds, (std::vector<std::string>{"musicstop", "defeat"}));
    EXPECT_EQ(h().anim, 2);
    int n = stepUntil([] { return heroState() == 18; });
    EXPECT_EQ(n, h().anims[2].time);
    EXPECT_EQ(g_sounds.back(), "new:gameover");
    EXPECT_EQ(h().soundLatch, 0);
    int tick = h().tick;
    step(500);  // no idle antics, the picture holds
    EXPECT_EQ(heroState(), 18);
    EXPECT_EQ(h().anim, 2);
    EXPECT_EQ(h().tick, tick);
    EXPECT_EQ(tick, h().anims[2].time - 1);
}

TEST_F(HeroTest, StartOfGamePausesSixtyStepsThenSaysGo) {
    greet();
    heroEvent(6, 46);
    int n = stepUntil([] { return heroState() == 7 && h().phase == -1; });
    EXPECT_EQ(n, 62);  // set-up, 59 ticks, finish, set-up of "go"
    EXPECT_EQ(h().anim, 10);
    EXPECT_EQ(g_sounds, std::vector<std::string>{"go"});
    EXPECT_STREQ(h().line1, "line 46");
    EXPECT_STREQ(h().line2, "line 47");
    // The bubble shows while "go" plays although the event hid it.
    EXPECT_TRUE(heroBubbleShown(h()));
    stepUntil([] { return heroState() == 17; });
    EXPECT_FALSE(heroBubbleShown(h()));
}

TEST_F(HeroTest, PhraseSlotsOutsideTheTableShowEmptyLines) {
    greet();
    for (int slot : {-1, 49, 1000}) {
        heroEvent(14, slot);
        step();
        EXPECT_STREQ(h().line1, "") << slot;
        EXPECT_STREQ(h().line2, "") << slot;
    }
    heroEvent(14, 48);
    step();
    EXPECT_STREQ(h().line2, "line 49");
}

TEST_F(HeroTest, StandsStillWhileInvisibleOrFrozen) {
    greet();
    heroEvent(8, 0);
    heroSetVisible(0);
    step(50);
    EXPECT_EQ(h().phase, 0);
    EXPECT_TRUE(g_sounds.empty());
    heroSetVisible(1);
    heroEvent(13, 0);
    int tick = h().tick;
    step(300);
    EXPECT_EQ(heroState(), 13);
    EXPECT_EQ(h().tick, tick);
}

}  // namespace
