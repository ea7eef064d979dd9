/*
 * Sets up the ShellRun fixture, in which each test gets a temporary program directory linked to
 * the test data, with the game's global state reset before and after. run points the host options
 * at a written script, runs the program from that directory, then restores the options and working
 * directory; dump reads the script's output afterwards.
 */
#include "screens/screens.h"
#include "app/app.h"
#include "shell_support.h"

#include <sstream>
#include <unistd.h>

#include "app/hostwnd.h"
#include "chars/hero.h"
#include "chars/hiscore.h"
#include "ui/minileaf.h"
#include "res/prof.h"

void ShellRun::resetGame() {
    heroGet() = Hero();
    miniLeaves() = MiniLeaves();
    profTable = ProfileTable();
    hiscoreClear();
    screenLoadProgress = 0.0f;
}

void ShellRun::SetUp() {
    TmpRoot::SetUp();
    ASSERT_EQ(symlink(CANOPY_TEST_DATA_DIR, path("data").c_str()), 0);
    resetGame();
}

void ShellRun::TearDown() {
    resetGame();
    TmpRoot::TearDown();
}

int ShellRun::run(const std::string& script, long steps) {
    put("script.txt", script);
    std::string scriptPath = path("script.txt");
    hostOptions o = hostGetOptions();
    // Kept so the options are restored after the run and later tests are unaffected.
    hostOptions saved = o;
    o.script = scriptPath.c_str();
    o.steps = steps;
    hostSetOptions(o);
    // Scripts name their dumps and shots relative to the program directory.
    char cwd[4096];
    // If getcwd fails, cwd stays empty and the return chdir is skipped.
    if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
    if (chdir(root.c_str()) != 0) return -1;
    int rc = wndRunProgram();
    if (cwd[0] && chdir(cwd) != 0) ADD_FAILURE() << "cannot return to " << cwd;
    hostSetOptions(saved);
    errClose();
    return rc;
}

std::map<std::string, std::string> ShellRun::dump(const std::string& rel) const {
    std::map<std::string, std::string> m;
    std::istringstream in(read(rel));
    std::string line;
    // Lines without a space still count toward the eight, e.g. "score 120" gives m["score"] =
    // "120".
    for (int i = 0; i < 8 && std::getline(in, line); ++i) {
        size_t sp = line.find(' ');
        if (sp != std::string::npos) m[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return m;
}

void ShellRun::onePlayer(const std::string& extra) {
    // extra is appended after balls=2, so its keys land in section [0].
    put("profiles.ini", "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nmusic_volume=1.0\nsound_volume=1.0\nballs=2\n" + extra);
}
