// A replay through the host's message loop: scripted taps reach the board
// through the root window, and "dump" writes what the board holds.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/names.h"
#include "app/app.h"
#include "app/board_dump.h"
#include "host/clock.h"
#include "core/math.h"
#include "board_support.h"
#include "host/host.h"
#include "ui/root.h"

namespace {
// Collects every character the host delivers, for wordTest.
std::string g_typed;

// Returns 1 when the typed text ends with word, ignoring case, and 0 when fewer characters have
// been typed than the word holds.
int wordTest(const char* word) {
    size_t n = std::strlen(word);
    if (g_typed.size() < n) return 0;
    return strCompareNoCase(g_typed.c_str() + g_typed.size() - n, word) == 0 ? 1 : 0;
}

// What the program's window procedure does with the host's messages.
int proc(int msg, intptr_t a, intptr_t p) {
    // A button press or release arrives first as a pointer move to its point, then as key 1 down
    // or up there. That is the same order TapPoint uses.
    switch (msg) {
    case HOST_MSG_TIMER:
        // appFrame returning nonzero ends the run by posting a close.
        if (appFrame()) hostPostMessage(HOST_MSG_CLOSE, 0, 0);
        break;
    case HOST_MSG_KEYDOWN: appEvent(256, (int)a, 0); break;
    case HOST_MSG_KEYUP: appEvent(257, (int)a, 0); break;
    case HOST_MSG_CHAR:
        g_typed += (char)a;
        appEvent(258, (int)a, 0);
        break;
    case HOST_MSG_MOUSEMOVE: appEvent(512, (int)a, (int)p); break;
    case HOST_MSG_LBUTTONDOWN:
        appEvent(512, 0, (int)p);
        appEvent(256, 1, (int)p);
        break;
    case HOST_MSG_LBUTTONUP:
        appEvent(512, 0, (int)p);
        appEvent(257, 1, (int)p);
        break;
    case HOST_MSG_DESTROY: hostQuit(); break;
    }
    return 0;
}

// Reads a whole file into a string. A missing file yields an empty string.
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
}  // namespace

TEST_F(BoardTest, ReplayPlaysMovesThroughTheInputPathAndDumpsTheBoard) {
    // The fixture's board is dropped so that one built under a root window takes its place. With b
    // null, Begin skips clearing sounds.
    delete b;
    b = nullptr;
    GameWnd* board = new GameWnd;
    board->Build("data/ini/game.ini");
    ieRootWnd* root = new ieRootWnd;
    root->AddChild(board);
    appSetRoot(root);
    mathInit();
    timeInit();
    Rows rows = lineReady();
    Begin(0, 0, 0, rows, board);
    g_typed.clear();
    gameSetWordTest(wordTest);

    std::string d1 = dir_ + "/d1.txt", d2 = dir_ + "/d2.txt";
    // Taps use cx*25+32: (82,182) is cell (2,6) and (82,207) is cell (2,7). The first dump follows
    // the move; the second follows typing "zqskip".
    std::string script = "# select (2, 6), swap it down\n"
                         "2 tap 82 182\n"
                         "4 tap 82 207\n"
                         "150 dump " + d1 + "\n"
                         "151 type zqskip\n"
                         "160 dump " + d2 + "\n";
    std::string scriptPath = dir_ + "/script.txt";
    std::ofstream(scriptPath) << script;
    hostOptions o = hostGetOptions();
    o.script = scriptPath.c_str();
    // The run stops after 170 steps, past the last scripted step at 160.
    o.steps = 170;
    hostSetOptions(o);
    hostWindowCreate("test", "test", 0, 0, 320, 240, true);
    hostSetScriptHook("dump", boardDump);
    EXPECT_EQ(hostRun(proc), 0);
    hostSetScriptHook("dump", nullptr);
    hostWindowDestroy();
    appSetRoot(nullptr);
    delete root;

    std::string first = slurp(d1);
    std::istringstream in(first);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 25u) << first;
    EXPECT_EQ(lines[0], "screen GameWnd");
    EXPECT_EQ(lines[1], "mode 0");
    EXPECT_EQ(lines[2], "scheme 0");
    EXPECT_EQ(lines[3], "level 0");
    EXPECT_EQ(lines[4].substr(0, 6), "score ");
    EXPECT_GE(std::stoi(lines[4].substr(6)), 30);
    EXPECT_EQ(lines[5], "state 0");
    EXPECT_EQ(lines[7], "kinds");
    EXPECT_EQ(lines[16], "bonuses");
    // Columns 3..7 were not touched; the bottom row of column 0 now holds
    // what stood above the removed line.
    std::istringstream bottom(lines[15]);
    int k[8];
    for (int& v : k) bottom >> v;
    // The removed line's bottom cell in column 0 now holds the kind from row 6.
    EXPECT_EQ(k[0], rows[6][0] - '0');
    for (int x = 3; x < 8; ++x) EXPECT_EQ(k[x], rows[7][x] - '0') << x;
    for (int y = 17; y < 25; ++y) EXPECT_EQ(lines[y], "-1 -1 -1 -1 -1 -1 -1 -1");

    std::string second = slurp(d2);
    EXPECT_NE(second.find("state 25\n"), std::string::npos) << second;
}
