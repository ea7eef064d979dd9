// The real program, started as a player would start it but headless, in a
// fresh temporary program folder whose "data" links to the generated data.
// Tests that replay scripts, run the autoplayer or read what the program wrote
// derive from it.
#pragma once
#include <gtest/gtest.h>
#include "common/tmp_dir.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class ProgramRun : public ::testing::Test {
protected:
    TmpDir folder{"run"};
    std::string dir = folder.root;
    std::string errText;  // what the last run wrote to stderr

    void SetUp() override { ASSERT_EQ(symlink(CANOPY_TEST_DATA_DIR, (dir + "/data").c_str()), 0); }

    std::string path(const std::string& rel) const { return folder.path(rel); }
    // The file's bytes; "<missing>" when it does not exist.
    std::string read(const std::string& rel) const { return folder.read(rel); }
    bool exists(const std::string& rel) const { return folder.exists(rel); }
    void put(const std::string& rel, const std::string& text) const { folder.put(rel, text); }

    // Runs canopy headless in the folder with these options after --root;
    // stderr goes to "stderr.txt" and into errText. The exit status, or -1
    // when the program did not exit (a signal).
    int runProgram(const std::string& options, const std::string& stdoutFile = "") {
        std::string cmd = "cd '" + dir + "' && '" CANOPY_BUILD_DIR "/canopy' --headless --root '" + dir + "' " +
                          options + (stdoutFile.empty() ? "" : " > '" + stdoutFile + "'") + " 2> stderr.txt";
        int rc = std::system(cmd.c_str());
        errText = read("stderr.txt");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Plays the script for the given number of steps.
    int run(const std::string& script, long steps, const std::string& extra = "") {
        put("script.txt", script);
        return runProgram("--script script.txt --steps " + std::to_string(steps) + " " + extra);
    }

    // The screen a dump names (its first line), "<no dump>" without one.
    std::string screenIn(const std::string& rel) const {
        std::string d = read(rel);
        return d.compare(0, 7, "screen ") ? "<no dump>" : d.substr(7, d.find('\n') - 7);
    }
    // Nothing went wrong: the log is opened only for a first message, and no
    // message box (a missing image, say) was shown.
    void expectCleanLog() const {
        EXPECT_FALSE(exists("gerr.log")) << read("gerr.log");
        EXPECT_EQ(errText.find("[message box]"), std::string::npos) << errText;
    }
};
