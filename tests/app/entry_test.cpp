/*
 * Runs the built canopy program through a shell for each command line in a table, checking its
 * exit code and that its combined output holds an expected phrase; headless cases get a temporary
 * folder as their root.
 */
#include <gtest/gtest.h>
#include "common/tmp_dir.h"
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Runs the built program with args; returns its exit code and its output.
int runCanopy(const std::string& args, std::string* out) {
    // Appending 2>&1 sends error messages into the same pipe, so option errors show up in out.
    std::string cmd = std::string(CANOPY_BUILD_DIR) + "/canopy " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out->clear();
    while (std::fgets(buf, sizeof buf, p)) *out += buf;
    int st = pclose(p);
    // A child that did not exit normally, such as one killed by a signal, gives -1, which matches
    // no case.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
}  // namespace

TEST(Entry, CommandLine) {
    TmpDir dir("entry");
    std::string root = dir.root, out;
    // An empty says always passes, since finding an empty string returns 0.
    struct Case { std::string args; int code; std::string says; } cases[] = {
        {"--help", 0, "--screen WxH"},
        {"--version", 0, "canopy "},
        {"--headless --root " + root + " --steps 20", 0, ""},
        {"--headless --root " + root + " --screen 240x320 --steps 5", 0, ""},
        {"--screen 240", 2, "--screen wants WxH"},
        {"--steps many", 2, "--steps wants a number"},
        {"--scale 0", 2, "--scale wants a whole factor"},
        {"--scale fits", 2, "--scale wants a whole factor from 1 to 16, or fit"},
        {"--headless --root " + root + " --scale fit --steps 5", 0, ""},
        {"--root", 2, "--root wants a value"},
        {"--frobnicate", 2, "unknown option --frobnicate"},
        {"--headless --root " + root + " --script " + root + "/none.txt", 1, "cannot read the script"},
        {"--headless --root " + root + " --script " + root, 2, root + " is not a regular file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runCanopy(c.args, &out), c.code) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
    }
}
