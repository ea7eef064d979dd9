// The Debian package and the manual page. The manual page's options are
// compared with what `canopy --help` prints, both ways. The package made by
// scripts/package.sh is unpacked (dpkg-deb -x) and the game runs from the
// unpacked tree as an installed copy: its files land in XDG_DATA_HOME and the
// tree stays as it was unpacked.
//
// The test command makes the package before the tests and sets
// CANOPY_REQUIRE_PACKAGE=1, so there a missing or stale package fails; a
// developer's plain ctest run without one skips that test and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/tmp_root.h"

namespace {

struct Output {
    int status = -1;  // the exit code, -1 when the command did not exit by itself
    std::string text;
};

Output capture(const std::string& cmd) {
    Output out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.text.append(buf, n);
    int rc = pclose(p);
    out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// "--root DIR", "--help": an option and the name of its value, if it takes one.
using Options = std::set<std::string>;

std::string listed(const Options& o) {
    std::string s;
    for (const std::string& x : o) s += "  " + x + "\n";
    return s;
}

// The option lines of --help start with two spaces and the option; a value
// name follows in capitals (DIR, WxH, M,S, N|fit for a number or a word),
// the description in lower case.
Options helpOptions(const std::string& help) {
    Options out;
    static const std::regex line(R"(^  (--[a-z-]+)(?: ([A-Z][A-Za-z,|]*))?(?: |$))");
    std::istringstream in(help);
    std::string l;
    std::smatch m;
    while (std::getline(in, l))
        if (std::regex_search(l, m, line)) out.insert(m[2].matched ? m[1].str() + " " + m[2].str() : m[1].str());
    return out;
}

// In the page's OPTIONS section each option heads a tagged paragraph:
// ".TP" then ".B \-\-help" or ".BI \-\-root " DIR"".
Options pageOptions(const std::string& page) {
    Options out;
    static const std::regex head(R"re(^\.BI? \\-\\-([a-z\\-]+)(?: +" ([^"]+)")?\s*$)re");
    std::istringstream in(page);
    std::string l, prev;
    bool inOptions = false;
    std::smatch m;
    while (std::getline(in, l)) {
        if (l.rfind(".SH", 0) == 0) inOptions = l == ".SH OPTIONS";
        if (inOptions && prev == ".TP") {
            if (std::regex_match(l, m, head)) {
                std::string name = std::regex_replace(m[1].str(), std::regex(R"(\\-)"), "-");
                out.insert(m[2].matched ? "--" + name + " " + m[2].str() : "--" + name);
            } else {
                out.insert("(unreadable heading) " + l);
            }
        }
        prev = l;
    }
    return out;
}

// Every option named anywhere in the page (synopsis, replay mode, prose).
Options pageMentions(const std::string& page) {
    Options out;
    static const std::regex opt(R"(\\-\\-([a-z]+(?:\\-[a-z]+)*))");
    for (std::sregex_iterator i(page.begin(), page.end(), opt), end; i != end; ++i)
        out.insert("--" + std::regex_replace((*i)[1].str(), std::regex(R"(\\-)"), "-"));
    return out;
}

TEST(ManualPage, ListsExactlyTheOptionsOfHelp) {
    Output help = capture("'" CANOPY_BUILD_DIR "/canopy' --help");
    ASSERT_EQ(help.status, 0) << help.text;
    Options fromHelp = helpOptions(help.text);
    ASSERT_GE(fromHelp.size(), 2u) << "no option lines read from --help:\n" << help.text;
    std::string page = readFile(CANOPY_SOURCE_DIR "/content/canopy.6");
    ASSERT_FALSE(page.empty());

    Options fromPage = pageOptions(page), missing, extra;
    for (const std::string& o : fromHelp)
        if (!fromPage.count(o)) missing.insert(o);
    for (const std::string& o : fromPage)
        if (!fromHelp.count(o)) extra.insert(o);
    EXPECT_TRUE(missing.empty()) << "in --help but not under OPTIONS in content/canopy.6:\n" << listed(missing);
    EXPECT_TRUE(extra.empty()) << "under OPTIONS in content/canopy.6 but not in --help:\n" << listed(extra);

    Options names, unknown;
    for (const std::string& o : fromHelp) names.insert(o.substr(0, o.find(' ')));
    for (const std::string& o : pageMentions(page))
        if (!names.count(o)) unknown.insert(o);
    EXPECT_TRUE(unknown.empty()) << "content/canopy.6 names options that --help does not know:\n" << listed(unknown);
}

struct stat statOf(const std::string& path) {
    struct stat st = {};
    if (lstat(path.c_str(), &st) != 0) st.st_mode = 0;
    return st;
}

// Each file and folder of a tree with its type, size and modification time.
std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> out;
    std::istringstream in(capture("cd '" + dir + "' && find . -printf '%p %y %s %T@\\n'").text);
    for (std::string l; std::getline(in, l);) out.insert(l);
    return out;
}

// The lines only in a, each with the mark.
std::string onlyIn(const std::set<std::string>& a, const std::set<std::string>& b, const char* mark) {
    std::string s;
    for (const std::string& l : a)
        if (!b.count(l)) s += std::string(mark) + l + "\n";
    return s;
}

// TmpRoot's folder holds the unpacked package, the player's data folder and
// the script.
class Package : public TmpRoot {};

TEST_F(Package, UnpackedGameRunsAndWritesOnlyIntoTheUserDataFolder) {
    std::string arch = capture("dpkg --print-architecture").text;
    arch.erase(arch.find_last_not_of("\n") + 1);
    const std::string deb = CANOPY_BUILD_DIR "/canopy_" CANOPY_VERSION "_" + arch + ".deb";
    std::string problem;
    struct stat pkg = statOf(deb);
    if (!pkg.st_mode) {
        problem = "no " + deb;
    } else {
        for (const char* made : {"/canopy", "/data/base.pk", "/data/dynamic.pk"})
            if (statOf(CANOPY_BUILD_DIR + std::string(made)).st_mtime > pkg.st_mtime)
                problem = deb + " is older than the build's " + made;
    }
    if (!problem.empty()) {
        if (std::getenv("CANOPY_REQUIRE_PACKAGE")) FAIL() << problem;
        GTEST_SKIP() << problem << ": `bash scripts/package.sh` makes it";
    }

    Output fields = capture("dpkg-deb -f '" + deb + "' Section Depends");
    ASSERT_EQ(fields.status, 0) << fields.text;
    EXPECT_NE(fields.text.find("Section: games\n"), std::string::npos) << fields.text;
    // Worked out by dpkg-shlibdeps from the program's libraries.
    for (const char* dep : {"libc6 ", "libsdl2-2.0-0 ", "zlib1g ", "libvorbisidec1 "})
        EXPECT_NE(fields.text.find(dep), std::string::npos) << dep << "in:\n" << fields.text;

    const std::string unpacked = path("unpacked"), xdg = path("xdg"), home = path("home");
    Output x = capture("dpkg-deb -x '" + deb + "' '" + unpacked + "' 2>&1");
    ASSERT_EQ(x.status, 0) << x.text;

    const struct {
        const char* path;
        mode_t type;
    } shipped[] = {
        {"/usr/lib/canopy/canopy", S_IFREG},
        {"/usr/lib/canopy/installed", S_IFREG},
        {"/usr/lib/canopy/data/base.pk", S_IFREG},
        {"/usr/lib/canopy/data/dynamic.pk", S_IFREG},
        {"/usr/lib/canopy/data/snd/sound.ini", S_IFREG},
        {"/usr/bin/canopy", S_IFLNK},
        {"/usr/games/canopy", S_IFLNK},
        {"/usr/share/applications/canopy.desktop", S_IFREG},
        {"/usr/share/icons/hicolor/48x48/apps/canopy.png", S_IFREG},
        {"/usr/share/icons/hicolor/256x256/apps/canopy.png", S_IFREG},
        {"/usr/share/metainfo/org.example.canopy_game.canopy.metainfo.xml", S_IFREG},
        {"/usr/share/man/man6/canopy.6.gz", S_IFREG},
        {"/usr/share/doc/canopy/copyright", S_IFREG},
    };
    for (const auto& f : shipped) EXPECT_EQ(statOf(unpacked + f.path).st_mode & S_IFMT, f.type) << f.path;
    for (const char* command : {"/usr/bin/canopy", "/usr/games/canopy"}) {
        char link[256] = {};
        EXPECT_GT(readlink((unpacked + command).c_str(), link, sizeof link - 1), 0) << command;
        EXPECT_STREQ(link, "../lib/canopy/canopy") << command;
    }
    Output page = capture("gzip -dc '" + unpacked + "/usr/share/man/man6/canopy.6.gz'");
    EXPECT_NE(page.text.find("\"Canopy " CANOPY_VERSION "\""), std::string::npos) << page.text.substr(0, 400);

    // A first start through the games link, as the menu entry would start
    // it: the bot names a player and plays until the script loses its game,
    // which writes every file but the log.
    const auto before = listing(unpacked);
    ASSERT_EQ(mkdir(xdg.c_str(), 0755), 0);
    put("script.txt", "1500 type zqloseit\n");
    Output run = capture("cd '" + root + "' && XDG_DATA_HOME='" + xdg + "' HOME='" + home + "' '" + unpacked +
                         "/usr/games/canopy' --headless --autoplay 0,0 --script script.txt --steps 2000 2>&1");
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_NE(run.text.find("over 1 "), std::string::npos) << run.text;
    for (const char* f : {"game.ini", "profiles.ini", "highscore.dat"})
        EXPECT_GT(statOf(xdg + "/canopy/" + f).st_size, 0) << f << " not in XDG_DATA_HOME/canopy";
    EXPECT_FALSE(exists("xdg/canopy/gerr.log")) << read("xdg/canopy/gerr.log");
    EXPECT_FALSE(exists("home")) << "HOME is not used while XDG_DATA_HOME is set";
    const auto after = listing(unpacked);
    EXPECT_TRUE(after == before) << "the run changed the unpacked tree:\n"
                             << onlyIn(before, after, "- ") << onlyIn(after, before, "+ ");
}

}  // namespace
