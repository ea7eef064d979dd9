// The whole program run in this process (headless, on the virtual clock) in a
// temporary program folder that links to the generated data: the fixture of
// tests that look inside the game while a script plays it.
#pragma once
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/hostwnd.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "common/tmp_root.h"
#include "res/prof.h"
#include "screens/screens.h"
#include "ui/minileaf.h"

class InProcessRun : public TmpRoot {
protected:
    void SetUp() override {
        TmpRoot::SetUp();
        ASSERT_EQ(symlink(CANOPY_TEST_DATA_DIR, path("data").c_str()), 0);
        resetGame();
    }
    void TearDown() override {
        resetGame();
        TmpRoot::TearDown();
    }
    // The state a run leaves in the process that the next run must not see.
    static void resetGame() {
        heroGet() = Hero();
        miniLeaves() = MiniLeaves();
        profTable = ProfileTable();
        hiscoreClear();
        screenLoadProgress = 0.0f;
    }

    // Runs the program on "script.txt" for at most steps steps, from the
    // program folder (scripts name their dumps and shots relative to it);
    // returns the program's result.
    int runScript(long steps) {
        std::string scriptPath = path("script.txt");
        hostOptions o = hostGetOptions();
        hostOptions saved = o;
        o.script = scriptPath.c_str();
        o.steps = steps;
        hostSetOptions(o);
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
        if (chdir(root.c_str()) != 0) return -1;
        int rc = wndRunProgram();
        if (cwd[0] && chdir(cwd) != 0) ADD_FAILURE() << "cannot return to " << cwd;
        hostSetOptions(saved);
        errClose();
        return rc;
    }
    // Writes the script and runs it.
    int run(const std::string& script, long steps) {
        put("script.txt", script);
        return runScript(steps);
    }

    // The first lines of a dump the script wrote ("screen X", "mode N", ...)
    // as key -> value.
    std::map<std::string, std::string> dump(const std::string& rel) const {
        std::map<std::string, std::string> m;
        std::istringstream in(read(rel));
        std::string line;
        for (int i = 0; i < 8 && std::getline(in, line); ++i) {
            size_t sp = line.find(' ');
            if (sp != std::string::npos) m[line.substr(0, sp)] = line.substr(sp + 1);
        }
        return m;
    }
    // A profiles.ini with one player, the given extra keys in its section.
    void onePlayer(const std::string& extra) {
        put("profiles.ini",
            "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=1.0\nsound_volume=1.0\nballs=2\n" + extra);
    }
};
