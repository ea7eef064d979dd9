// What a player meets first: each input device plays from the main menu into a
// game and back, the board cursor for keys and pads, and where the program
// keeps its files (beside it, or in the player's data folder when installed or
// read-only), checked on a real `cmake --install`.
#include <gtest/gtest.h>

#include "common/program_run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/clock.h"
#include "app/hostwnd.h"
#include "host/host.h"
#include "res/file.h"

namespace {

const char* kOnePlayer = "[main]\nnum_user=1\ncurrent_user=0\n[0]\nname=Robin\nsmall=0\nballs=1\n";

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "<missing>";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

std::string makeTemp(const char* what) {
    std::string t = std::string("/tmp/canopy-") + what + "-XXXXXX";
    std::string buf = t;
    if (!mkdtemp(&buf[0])) return "";
    return buf;
}

void removeTree(const std::string& dir) {
    if (dir.empty()) return;
    std::string cmd = "chmod -R u+w '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
}

// The program started as a player would, headless, in a temporary program
// folder linked to the generated data.
class Devices : public ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        put("profiles.ini", kOnePlayer);
    }
    std::map<std::string, std::string> dump(const std::string& rel) const {
        std::map<std::string, std::string> m;
        std::istringstream in(readFile(dir + "/" + rel));
        std::string k, v;
        for (int i = 0; i < 8 && in >> k >> v; ++i) m[k] = v;
        return m;
    }
    std::string screen(const std::string& rel) const {
        auto m = dump(rel);
        return m.count("screen") ? m["screen"] : "<no dump>";
    }
    // The 8 x 8 kinds table of a dump, row by row.
    std::vector<std::vector<int>> kinds(const std::string& rel) const {
        std::string d = readFile(dir + "/" + rel);
        size_t p = d.find("kinds\n");
        std::vector<std::vector<int>> g(8, std::vector<int>(8, -1));
        if (p == std::string::npos) return g;
        std::istringstream in(d.substr(p + 6));
        for (auto& row : g)
            for (int& v : row) in >> v;
        return g;
    }
};

// Each device's script: loading page, main menu, start page, classic mode, the
// board (with a dump), the game menu, abort, and back on the main menu.
struct DeviceCase {
    const char* name;
    const char* script;
};

const DeviceCase kDevices[] = {
    {"stylus",
     "10 tap 160 120\n"     // loading page
     "50 dump menu.txt\n"
     "50 tap 160 83\n"      // start
     "95 tap 160 61\n"      // classic
     "200 dump board.txt\n"
     "205 tap 297 39\n"     // the board's menu button
     "260 dump gamemenu.txt\n"
     "265 tap 160 89\n"     // abort
     "300 dump dialog.txt\n"
     "305 tap 110 161\n"    // yes
     "380 dump back.txt\n"},
    {"keyboard",
     "10 key enter\n"
     "50 dump menu.txt\n"
     "50 key enter\n"
     "95 key enter\n"
     "200 dump board.txt\n"
     "205 key escape\n"
     "260 dump gamemenu.txt\n"
     "265 key down\n"       // abort
     "268 key enter\n"
     "300 dump dialog.txt\n"
     "305 key enter\n"      // yes
     "380 dump back.txt\n"},
    {"pad",
     "10 pad a\n"
     "50 dump menu.txt\n"
     "50 pad a\n"
     "95 pad a\n"
     "200 dump board.txt\n"
     "205 pad start\n"
     "260 dump gamemenu.txt\n"
     "265 pad dpdown\n"
     "268 pad a\n"
     "300 dump dialog.txt\n"
     "305 pad a\n"
     "380 dump back.txt\n"},
};

TEST_F(Devices, EachDevicePlaysFromTheMenuIntoAGameAndBack) {
    for (const DeviceCase& c : kDevices) {
        SCOPED_TRACE(c.name);
        writeFile(dir + "/profiles.ini", kOnePlayer);
        ASSERT_EQ(run(c.script, 381), 0) << errText;
        EXPECT_EQ(screen("menu.txt"), "MainMenu");
        EXPECT_EQ(screen("board.txt"), "GameWnd");
        EXPECT_EQ(screen("gamemenu.txt"), "GameMenu");
        EXPECT_EQ(screen("dialog.txt"), "AbortDialog");
        EXPECT_EQ(screen("back.txt"), "MainMenu");
        expectCleanLog();
    }
}

// Start on a pad opens the game menu from the board and, pressed again,
// resumes the game instead of asking to abort it.
TEST_F(Devices, PadStartOpensAndClosesTheGameMenu) {
    writeFile(dir + "/profiles.ini", kOnePlayer);
    std::string s =
        "10 pad a\n"
        "50 pad a\n"
        "95 pad a\n"
        "200 dump board.txt\n"
        "205 pad start\n"
        "260 dump gamemenu.txt\n"
        "265 pad start\n"
        "320 dump back.txt\n";
    ASSERT_EQ(run(s, 321), 0) << errText;
    EXPECT_EQ(screen("board.txt"), "GameWnd");
    EXPECT_EQ(screen("gamemenu.txt"), "GameMenu");
    EXPECT_EQ(screen("back.txt"), "GameWnd");
    expectCleanLog();
}

// Cursor keys from the cursor's first place (cell or block 3, 3) to (x, y),
// one key every second step from step; returns the next free step.
long walkTo(std::string* script, long step, int x, int y) {
    *script += std::to_string(step) + " key right\n";  // the first press only shows the cursor
    step += 2;
    for (int i = 3; i != x; i += x > 3 ? 1 : -1, step += 2) *script += std::to_string(step) + (x > 3 ? " key right\n" : " key left\n");
    for (int i = 3; i != y; i += y > 3 ? 1 : -1, step += 2) *script += std::to_string(step) + (y > 3 ? " key down\n" : " key up\n");
    return step;
}

// A swap of (x, y) with its right (dx 1) or lower neighbour that makes a row of three.
bool findSwap(std::vector<std::vector<int>> g, int* ox, int* oy, int* odx) {
    auto lineAt = [&](int x, int y) {
        int k = g[y][x];
        if (k < 0) return false;
        int h = 1, v = 1;
        for (int i = x - 1; i >= 0 && g[y][i] == k; --i) ++h;
        for (int i = x + 1; i < 8 && g[y][i] == k; ++i) ++h;
        for (int i = y - 1; i >= 0 && g[i][x] == k; --i) ++v;
        for (int i = y + 1; i < 8 && g[i][x] == k; ++i) ++v;
        return h >= 3 || v >= 3;
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int dx = 0; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + 1 - dx;
                if (nx > 7 || ny > 7) continue;
                std::swap(g[y][x], g[ny][nx]);
                bool hit = lineAt(x, y) || lineAt(nx, ny);
                std::swap(g[y][x], g[ny][nx]);
                if (hit) {
                    *ox = x, *oy = y, *odx = dx;
                    return true;
                }
            }
    return false;
}

const char* kToClassicBoard = "10 key enter\n50 key enter\n95 key enter\n";
// The start page's scheme switch to block turns, then classic.
const char* kToTurnBoard =
    "10 key enter\n50 key enter\n"
    "95 key down\n98 key down\n101 key down\n104 key right\n107 key up\n110 key up\n113 key up\n116 key enter\n";

// Swap scheme with keys only: the cursor walks to a leaf, Enter selects it,
// one more step and Enter swaps it with its neighbour, and the row scores.
TEST_F(Devices, BoardCursorSwapsWithEnter) {
    ASSERT_EQ(run(std::string(kToClassicBoard) + "200 dump before.txt\n", 201), 0) << errText;
    ASSERT_EQ(dump("before.txt")["scheme"], "0");
    int x = 0, y = 0, dx = 0;
    ASSERT_TRUE(findSwap(kinds("before.txt"), &x, &y, &dx));
    std::string s = std::string(kToClassicBoard) + "200 dump before.txt\n";
    long step = walkTo(&s, 201, x, y);
    s += std::to_string(step) + " key enter\n";
    s += std::to_string(step + 2) + (dx ? " key right\n" : " key down\n");
    s += std::to_string(step + 4) + " key enter\n";
    s += std::to_string(step + 150) + " dump after.txt\n";
    ASSERT_EQ(run(s, step + 151), 0) << errText;
    EXPECT_EQ(screen("after.txt"), "GameWnd");
    EXPECT_GT(std::atoi(dump("after.txt")["score"].c_str()), 0) << "swap of " << x << "," << y << " dx " << dx;
    expectCleanLog();
}

// Turn scheme: Space on the cursor's block does what the second stylus button
// does at the block's corner, to the last leaf; Enter what the first does.
TEST_F(Devices, BoardCursorTurnsLikeTheStylus) {
    struct Case {
        const char* key;
        const char* tap;
        int bx, by;
    } cases[] = {{"space", "rtap", 2, 4}, {"enter", "tap", 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string keys = kToTurnBoard;
        long step = walkTo(&keys, 200, c.bx, c.by);
        std::string tail = " dump now.txt\n";
        keys += std::to_string(step) + " key " + c.key + "\n";
        keys += std::to_string(step + 3) + tail + std::to_string(step + 120) + " dump later.txt\n";
        ASSERT_EQ(run(keys, step + 121), 0) << errText;
        ASSERT_EQ(dump("now.txt")["scheme"], "1");
        std::string keyNow = readFile(dir + "/now.txt"), keyLater = readFile(dir + "/later.txt");

        std::string idle = std::string(kToTurnBoard) + std::to_string(step + 3) + tail;
        ASSERT_EQ(run(idle, step + 4), 0) << errText;
        EXPECT_NE(readFile(dir + "/now.txt"), keyNow) << "the key changed nothing";

        std::string stylus = kToTurnBoard;
        stylus += std::to_string(step) + " " + c.tap + " " + std::to_string(45 + 25 * c.bx) + " " +
                  std::to_string(45 + 25 * c.by) + "\n";
        stylus += std::to_string(step + 3) + tail + std::to_string(step + 120) + " dump later.txt\n";
        ASSERT_EQ(run(stylus, step + 121), 0) << errText;
        EXPECT_EQ(readFile(dir + "/now.txt"), keyNow);
        EXPECT_EQ(readFile(dir + "/later.txt"), keyLater);
    }
}

// The centre of a cell on the screen, and a point some pixels from it.
std::string cellPoint(int x, int y, int offX = 0, int offY = 0) {
    return std::to_string(32 + 25 * x + offX) + " " + std::to_string(32 + 25 * y + offY);
}

// A drag is the two taps it stands for: onto a neighbour it swaps (and with
// the lines it makes, the board comes out as after tap, tap), within its
// leaf or on the diagonal it is one tap, and in the block-turn scheme it is
// the press it starts with. Each case runs the drag and its taps and
// compares the dumps, right after and once everything has settled.
TEST_F(Devices, DragDoesWhatItsTapsDo) {
    ASSERT_EQ(run(std::string(kToClassicBoard) + "200 dump before.txt\n", 201), 0) << errText;
    int x = 0, y = 0, dx = 0;
    ASSERT_TRUE(findSwap(kinds("before.txt"), &x, &y, &dx));
    const int nx = x + dx, ny = y + 1 - dx;
    const int inX = x < 4 ? 11 : -11, inY = y < 4 ? 11 : -11;  // towards the middle of the field
    // The drag's moves come at steps 201, 202, 203: 8, 16 and 25 pixels for a
    // whole cell, so the swap starts with the second.
    struct Case {
        const char* what;
        const char* board;
        std::string drag, taps;
        int scores;  // 1 the board scores, 0 it does not, -1 either
    } cases[] = {
        {"onto the neighbour", kToClassicBoard, "200 drag " + cellPoint(x, y) + " " + cellPoint(nx, ny) + "\n",
         "200 tap " + cellPoint(x, y) + "\n202 tap " + cellPoint(nx, ny) + "\n", 1},
        {"back onto the same leaf, then a tap on the neighbour", kToClassicBoard,
         "200 drag " + cellPoint(x, y) + " " + cellPoint(x, y, 6 * dx, 6 * (1 - dx)) + "\n210 tap " +
             cellPoint(nx, ny) + "\n",
         "200 tap " + cellPoint(x, y) + "\n210 tap " + cellPoint(nx, ny) + "\n", 1},
        {"diagonal", kToClassicBoard, "200 drag " + cellPoint(x, y) + " " + cellPoint(x, y, inX, inY) + "\n",
         "200 tap " + cellPoint(x, y) + "\n", 0},
        {"block-turn scheme", kToTurnBoard, "200 drag 95 95 145 95\n", "200 tap 95 95\n203 move 145 95\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tail = "230 dump now.txt\n400 dump later.txt\n";
        ASSERT_EQ(run(c.board + c.drag + tail, 401), 0) << errText;
        std::string dragNow = readFile(dir + "/now.txt"), dragLater = readFile(dir + "/later.txt");
        ASSERT_EQ(screen("later.txt"), "GameWnd");
        if (c.scores >= 0) {
            EXPECT_EQ(std::atoi(dump("later.txt")["score"].c_str()) > 0, c.scores == 1) << dragLater;
        }
        ASSERT_EQ(run(c.board + c.taps + tail, 401), 0) << errText;
        EXPECT_EQ(readFile(dir + "/now.txt"), dragNow);
        EXPECT_EQ(readFile(dir + "/later.txt"), dragLater);
    }
    expectCleanLog();
}

// The example script in README.md does what the README says it does.
TEST_F(Devices, ReadmeReplayExampleRuns) {
    std::istringstream in(readFile(CANOPY_SOURCE_DIR "/README.md"));
    std::string line, script;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("    # loading page", 0) == 0) inside = true;
        if (!inside) continue;
        if (line.rfind("    ", 0) != 0) break;
        script += line.substr(4) + "\n";
    }
    ASSERT_NE(script.find("dump back.txt"), std::string::npos) << script;
    ASSERT_EQ(run(script, 430), 0) << errText;
    EXPECT_EQ(screen("back.txt"), "MainMenu");
    EXPECT_GT(readFile(dir + "/board.png").size(), 1000u);
    // Its comments name the game menu's button as the game labels it.
    std::string texts = readFile(CANOPY_SOURCE_DIR "/content/text/translation.ini");
    size_t at = texts.find("#abort=");
    ASSERT_NE(at, std::string::npos);
    std::string label = texts.substr(at + 7, texts.find_first_of("\r\n", at) - at - 7);
    EXPECT_NE(script.find("\"" + label + "\""), std::string::npos) << label << " in\n" << script;
}

// The README's first paragraph tells both sizes: the picture the game draws
// and the device screen it is shown on by default.
TEST(Readme, OpeningNamesThePictureAndTheDeviceScreen) {
    std::string readme = readFile(CANOPY_SOURCE_DIR "/README.md");
    size_t start = readme.find("\n\n") + 2;
    std::string opening = readme.substr(start, readme.find("\n\n", start) - start);
    EXPECT_NE(opening.find("320 x 240"), std::string::npos) << opening;
    EXPECT_NE(opening.find("640 x 480"), std::string::npos) << opening;
}

// Back from the background the game goes on where it stopped: the time spent
// away is not run as a burst of catch-up steps.
TEST(Activation, TimeAwayIsDroppedOnReturn) {
    hostOptions o;
    o.headless = true;
    hostSetOptions(o);
    timeInit();
    wndProc(HOST_MSG_ACTIVATE, 0, 0);
    EXPECT_EQ(wndActive(), 0);
    hostClockAdvance(5000);
    wndProc(HOST_MSG_ACTIVATE, 1, 0);
    EXPECT_EQ(wndActive(), 1);
    hostClockAdvance(25);
    EXPECT_EQ(timeGetDelta(), 25.0f);
    // Staying active keeps the clock as it is.
    hostClockAdvance(40);
    wndProc(HOST_MSG_ACTIVATE, 1, 0);
    EXPECT_EQ(timeGetDelta(), 40.0f);
    hostSetOptions(hostOptions());
}

// --help names every option; --version the version.
TEST(CommandLine, HelpListsEveryOptionAndVersionPrintsIt) {
    std::string out = makeTemp("help");
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(std::system(("'" CANOPY_BUILD_DIR "/canopy' --help > '" + out + "/help.txt'").c_str()), 0);
    ASSERT_EQ(std::system(("'" CANOPY_BUILD_DIR "/canopy' --version > '" + out + "/version.txt'").c_str()), 0);
    std::string help = readFile(out + "/help.txt");
    for (const char* o : {"--root DIR", "--screen WxH", "--fullscreen", "--scale N", "--headless", "--script FILE",
                          "--steps N", "--record-audio FILE", "--help", "--version", "XDG_DATA_HOME"})
        EXPECT_NE(help.find(o), std::string::npos) << o;
    EXPECT_EQ(readFile(out + "/version.txt"), std::string("canopy ") + CANOPY_VERSION + "\n");
    removeTree(out);
}

}  // namespace

namespace {

// Where the four written files go, for each kind of program folder; the
// program's data is read beside it in every case.
class WriteDir : public ::testing::Test {
protected:
    std::string root, user;
    std::string savedXdg, savedHome;
    bool hadXdg = false, hadHome = false;
    void SetUp() override {
        root = makeTemp("prog");
        user = makeTemp("user");
        ASSERT_FALSE(root.empty());
        ASSERT_FALSE(user.empty());
        if (const char* v = std::getenv("XDG_DATA_HOME")) hadXdg = true, savedXdg = v;
        if (const char* v = std::getenv("HOME")) hadHome = true, savedHome = v;
    }
    void TearDown() override {
        hadXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
        hadHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
        hostSetOptions(hostOptions());
        removeTree(root);
        removeTree(user);
    }
    void useRoot(const std::string& r) {
        static std::string keep;
        keep = r;
        hostOptions o;
        o.root = keep.c_str();
        o.headless = true;
        hostSetOptions(o);
    }
};

TEST_F(WriteDir, WrittenFilesMoveOnlyWhenTheFolderIsInstalledOrReadOnly) {
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    setenv("HOME", (user + "/home").c_str(), 1);

    useRoot(root);  // a writable folder of its own: everything beside the program
    EXPECT_EQ(std::string(fileWriteDir()), root);
    for (const char* f : {"game.ini", "profiles.ini", "highscore.dat", "gerr.log"})
        EXPECT_EQ(std::string(filePath(f)), root + "/" + f);
    EXPECT_FALSE(exists(root + "/.canopy-write-test-" + std::to_string(getpid())));

    writeFile(root + "/installed", "");  // installed: the player's data folder
    EXPECT_EQ(std::string(fileWriteDir()), user + "/canopy");
    EXPECT_TRUE(exists(user + "/canopy"));
    for (const char* f : {"game.ini", "profiles.ini", "highscore.dat", "gerr.log"})
        EXPECT_EQ(std::string(filePath(f)), user + "/canopy/" + f);
    EXPECT_EQ(std::string(filePath("data/base.pk")), root + "/data/base.pk");

    // A relative XDG_DATA_HOME is not a place: the home folder's default.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(std::string(fileWriteDir()), user + "/home/.local/share/canopy");
    EXPECT_TRUE(exists(user + "/home/.local/share/canopy"));
}

// The probe really creates a file: /proc refuses even root, whose permission
// bits are never checked; a missing folder moves nothing.
TEST_F(WriteDir, WritabilityIsTriedNotGuessed) {
    EXPECT_EQ(fileDirWritable(root.c_str()), 1);
    EXPECT_EQ(fileDirWritable("/proc"), 0);
    EXPECT_EQ(fileDirWritable((root + "/missing").c_str()), 0);
    if (getuid() != 0) {
        chmod(root.c_str(), 0555);
        EXPECT_EQ(fileDirWritable(root.c_str()), 0);
        chmod(root.c_str(), 0755);
    }
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    useRoot("/proc");
    EXPECT_EQ(std::string(fileWriteDir()), user + "/canopy");
    useRoot(root + "/missing");
    EXPECT_EQ(std::string(fileWriteDir()), root + "/missing");
}

// `cmake --install` into a temporary prefix; the installed game, its folder
// read-only, plays a short game and leaves every file it writes in the data
// folder that XDG_DATA_HOME names, and none in its own.
TEST(Install, InstalledGameWritesIntoTheUserDataFolder) {
    std::string prefix = makeTemp("prefix"), xdg = makeTemp("xdg");
    ASSERT_FALSE(prefix.empty());
    ASSERT_FALSE(xdg.empty());
    std::string log = xdg + "/install.log";
    std::string cmd = "cmake --install '" CANOPY_BUILD_DIR "' --prefix '" + prefix + "' > '" + log + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(log);

    std::string lib = prefix + "/lib/canopy";
    char link[512] = {};
    ASSERT_GT(readlink((prefix + "/bin/canopy").c_str(), link, sizeof link - 1), 0);
    EXPECT_EQ(std::string(link), "../lib/canopy/canopy");
    for (const char* f : {"/canopy", "/installed", "/data/base.pk", "/data/dynamic.pk"})
        EXPECT_TRUE(exists(lib + f)) << f;
    std::string desktop = readFile(prefix + "/share/applications/canopy.desktop");
    EXPECT_NE(desktop.find("Exec=canopy\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=canopy\n"), std::string::npos) << desktop;
    for (const char* size : {"48x48", "64x64", "128x128", "256x256"}) {
        std::string png = readFile(prefix + "/share/icons/hicolor/" + size + "/apps/canopy.png");
        EXPECT_EQ(png.substr(0, 4), "\x89PNG") << size;
    }

    ASSERT_EQ(std::system(("chmod -R a-w '" + lib + "'").c_str()), 0);
    ASSERT_EQ(mkdir((xdg + "/canopy").c_str(), 0755), 0);
    // A saved game continued and lost at once leaves its score behind.
    writeFile(xdg + "/canopy/profiles.ini", std::string(kOnePlayer) + "level00=3\nscores00=4321\n");
    writeFile(xdg + "/script.txt",
              "10 tap 160 120\n50 tap 160 83\n95 tap 160 61\n100 key left\n104 key enter\n"
              "205 type zqloseit\n470 key enter\n");
    cmd = "cd '" + xdg + "' && XDG_DATA_HOME='" + xdg + "' HOME='" + xdg + "/home' '" + prefix +
          "/bin/canopy' --headless --script script.txt --steps 521 2> '" + xdg + "/stderr.txt'";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << readFile(xdg + "/stderr.txt");
    for (const char* f : {"game.ini", "profiles.ini", "highscore.dat"})
        EXPECT_TRUE(exists(xdg + "/canopy/" + f)) << f;
    EXPECT_EQ(readFile(xdg + "/canopy/highscore.dat").size(), 960u);
    for (const char* f : {"game.ini", "profiles.ini", "highscore.dat", "gerr.log"})
        EXPECT_FALSE(exists(lib + "/" + f)) << f;
    EXPECT_FALSE(exists(xdg + "/home"));
    removeTree(prefix);
    removeTree(xdg);
}

}  // namespace
