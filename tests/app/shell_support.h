// Runs the whole program in this process (headless, on the virtual clock) in a
// temporary program directory that links to the generated data.
#pragma once
#include <map>
#include <string>

#include "common/tmp_root.h"

class ShellRun : public TmpRoot {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the script, runs the program for at most steps steps and returns
    // the program's result.
    int run(const std::string& script, long steps);
    // A dump written by the script, as key -> value (the first eight keys).
    std::map<std::string, std::string> dump(const std::string& rel) const;
    // A profiles.ini with one player, the given extra keys in its section.
    void onePlayer(const std::string& extra);
    static void resetGame();
};
