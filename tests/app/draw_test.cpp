// Draw paints what Update left and changes nothing else, so how often frames
// are drawn is free: a long game played by the bot writes the same dumps,
// pictures, recorded sound and saved files whether every frame is drawn twice
// in a row or only the frames a shot looks at are drawn (the default headless).
#include <dirent.h>
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/autoplay.h"
#include "common/in_process.h"

namespace {

class Drawing : public InProcessRun {
protected:
    // Everything one run of the bot wrote, name -> bytes; the folder is left
    // as the run found it.
    std::map<std::string, std::string> play(appDrawPolicy policy, int mode, int scheme, long steps) {
        std::string script;
        for (long s = 250; s <= steps; s += 250) script += std::to_string(s) + " dump d" + std::to_string(s) + ".txt\n";
        for (long s = 1000; s <= steps; s += 1000) script += std::to_string(s) + " shot s" + std::to_string(s) + ".png\n";
        hostOptions saved = hostGetOptions();
        hostOptions o = saved;
        std::string wav = path("sound.wav");
        o.recordAudio = wav.c_str();
        hostSetOptions(o);
        appSetDrawPolicy(policy);
        autoplayStart(mode, scheme);
        EXPECT_EQ(run(script, steps), 0);
        autoplayStop();
        appSetDrawPolicy(APP_DRAW_WHEN_SEEN);
        hostSetOptions(saved);
        resetGame();

        std::map<std::string, std::string> files;
        DIR* d = opendir(root.c_str());
        if (!d) return files;
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == ".." || n == "data" || n == "script.txt") continue;
            files[n] = read(n);
        }
        closedir(d);
        for (auto& f : files) std::remove(path(f.first).c_str());
        return files;
    }
};

TEST_F(Drawing, DrawingEveryFrameTwiceChangesNothing) {
    // Strategy brings fire, burning leaves and their sound; arcade with the
    // block turn brings the other explosions and the bar.
    struct Case {
        int mode, scheme;
        long steps;
    } cases[] = {{MODE_STRATEGY, SCHEME_SWAP, 8000}, {MODE_ARCADE, SCHEME_TURN, 4000}};
    for (const Case& c : cases) {
        std::map<std::string, std::string> seen = play(APP_DRAW_WHEN_SEEN, c.mode, c.scheme, c.steps);
        std::map<std::string, std::string> twice = play(APP_DRAW_EVERY_FRAME_TWICE, c.mode, c.scheme, c.steps);
        ASSERT_TRUE(seen.count("sound.wav")) << c.mode;
        ASSERT_TRUE(seen.count("s1000.png")) << c.mode;
        ASSERT_GT(seen["sound.wav"].size(), 100000u) << c.mode;
        EXPECT_EQ(seen.size(), twice.size()) << c.mode;
        for (auto& f : seen) EXPECT_TRUE(twice[f.first] == f.second) << "mode " << c.mode << ": " << f.first << " differs";
    }
}

}  // namespace
