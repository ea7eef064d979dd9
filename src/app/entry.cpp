// Program entry: the command line, then the host window runs the program.
#include "app/autoplay.h"
#include "app/record.h"
#include "app/watch.h"
#include "res/file.h"
#include "app/hostwnd.h"
#include "host/host.h"
#include "host/script.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Printed to stdout for --help, and to stderr after an unknown option's message.
static const char* kUsage =
    "usage: canopy [options]\n"
    "  --root DIR          program folder: data is read from DIR/data, files are written to DIR\n"
    "                      (default: the folder of the executable)\n"
    "  --screen WxH        emulated device screen (default 640x480; 240x320 for a portrait device)\n"
    "  --fullscreen        start in full screen on the desktop (Alt+Enter or F11 switch it)\n"
    "  --scale N|fit       window scale factor, 1 to 16 (default: the largest that fits the desktop);\n"
    "                      fit: the picture fills the window at any factor (smooth where it is not whole)\n"
    "  --headless          no window and no sound device; a virtual clock of 25 ms per step\n"
    "  --script FILE       replay the input in FILE (see README.md, \"Replay mode\")\n"
    "  --steps N           end after N update steps of 25 ms\n"
    "  --record-audio FILE write the produced sound to FILE (16-bit mono 22050 Hz WAV)\n"
    "  --autoplay M,S      a bot plays mode M (0 classic, 1 arcade, 2 strategy) with scheme S\n"
    "                      (0 swap, 1 block turn), game after game, and prints a summary line\n"
    "  --verify FILE       replay the recorded game FILE (or each of several) headless, print the score\n"
    "                      it reaches, the recorded one and \"verified\" or \"differs\" (exit 0 only when all agree)\n"
    "  --watch FILE        show the recorded game FILE in a window (Escape leaves, Enter speeds it up)\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "Settings, players, scores and the log are written beside the executable, or into\n"
    "$XDG_DATA_HOME/canopy (else ~/.local/share/canopy) when the game is installed or its\n"
    "folder is read-only.\n";

// Accepts only a whole decimal string in [lo, hi]: null or empty fails, and anything left after
// the digits fails too, so "12x" is refused, and "17" is refused for --scale (hi 16).
static bool parseInt(const char* s, long lo, long hi, long* out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Every wrong argument ends the program with exit code 2; this is that path for an option given as
// the last word with nothing after it.
static int missing(const char* opt) {
    std::fprintf(stderr, "canopy: %s wants a value\n", opt);
    return 2;
}

// Filled by --verify (one or more files) and --watch; canopyMain checks files first, so --watch is
// ignored when both are given.
struct VerifyChoice {
    std::vector<const char*> files;
    const char* watch = nullptr;
};

struct AutoplayChoice {
    bool on = false;
    int mode = 0, scheme = 0;
};

// Returns -1 to go on, or the exit code.
static int parseArgs(int argc, char** argv, hostOptions* o, AutoplayChoice* bot, VerifyChoice* verify) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Consumes the next word by advancing i, so the loop does not read it again as an option;
        // null when the option is the last word. The word is taken even if it begins with "--":
        // "--root --headless" makes "--headless" the root.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n;
        if (!std::strcmp(a, "--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!std::strcmp(a, "--version")) {
            std::printf("canopy %s\n", CANOPY_VERSION);
            return 0;
        } else if (!std::strcmp(a, "--root")) {
            if (!(o->root = value())) return missing(a);
        } else if (!std::strcmp(a, "--screen")) {
            const char* v = value();
            int w = 0, h = 0;
            char tail = 0;
            // sscanf returns 2 only when nothing follows the height: a trailing character fills
            // tail and gives 3, so "640x480p" is refused, as is any side outside 64..8192.
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "canopy: --screen wants WxH, e.g. 640x480\n");
                return 2;
            }
            o->screenW = w, o->screenH = h;
        } else if (!std::strcmp(a, "--headless")) {
            o->headless = true;
        } else if (!std::strcmp(a, "--script")) {
            if (!(o->script = value())) return missing(a);
        } else if (!std::strcmp(a, "--steps")) {
            // A missing value reaches parseInt as null and fails there, with this option's own
            // message.
            if (!parseInt(value(), 0, HOST_SCRIPT_MAX_STEP, &n)) {
                std::fprintf(stderr, "canopy: --steps wants a number of steps\n");
                return 2;
            }
            o->steps = n;
        } else if (!std::strcmp(a, "--record-audio")) {
            if (!(o->recordAudio = value())) return missing(a);
        } else if (!std::strcmp(a, "--autoplay")) {
            if (!autoplayParse(value(), &bot->mode, &bot->scheme)) {
                std::fprintf(stderr, "canopy: --autoplay wants MODE,SCHEME, e.g. 0,1\n");
                return 2;
            }
            bot->on = true;
        } else if (!std::strcmp(a, "--verify")) {
            // The first file is required; later words join the list until one starts with "--".
            const char* f = value();
            if (!f) return missing(a);
            verify->files.push_back(f);
            // More files may follow: each is proven in the same run.
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) verify->files.push_back(argv[++i]);
        } else if (!std::strcmp(a, "--watch")) {
            if (!(verify->watch = value())) return missing(a);
        } else if (!std::strcmp(a, "--fullscreen")) {
            o->fullscreen = true;
        } else if (!std::strcmp(a, "--scale")) {
            const char* v = value();
            // "fit" is checked before the number; a null v fails the string test and then
            // parseInt.
            if (v && !std::strcmp(v, "fit")) {
                o->scaleFit = true;
            } else if (!parseInt(v, 1, 16, &n)) {
                std::fprintf(stderr, "canopy: --scale wants a whole factor from 1 to 16, or fit\n");
                return 2;
            } else {
                o->scale = (int)n;
            }
        } else {
            std::fprintf(stderr, "canopy: unknown option %s\n%s", a, kUsage);
            return 2;
        }
    }
    // A folder, FIFO or device given as the script would run with no input
    // (or wait for some): refused like any other wrong argument.
    struct stat st;
    // Only a path that exists and is not a regular file is refused here; a path stat cannot reach
    // passes through.
    if (o->script && stat(o->script, &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "canopy: --script wants a file; %s is not a regular file\n", o->script);
        return 2;
    }
    return -1;
}

// Replays recorded games headless, one after another in one run that
// writes no file, and compares the score each replay enters the table with
// to the recorded one: one line per file.
static int verify(hostOptions o, const std::vector<const char*>& files) {
    // Every file is loaded before anything runs: the first one that fails to load ends with exit 2
    // and nothing is replayed.
    std::vector<recRecording> list(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        std::string err;
        if (!recLoad(files[i], &list[i], &err)) {
            std::fprintf(stderr, "canopy: %s\n", err.c_str());
            return 2;
        }
    }
    // The verify run ignores --headless, --script, --steps and --record-audio as given: it always
    // runs headless, with no script, no step limit (-1) and no sound file.
    o.headless = true;
    o.script = nullptr;
    o.steps = -1;
    o.recordAudio = nullptr;
    hostSetOptions(o);
    // Read-only mode is set before the run and lifted after it, so the replays write nothing.
    fileSetReadOnly(1);
    recPlayerStart(list);
    int rc = wndRunProgram();
    recPlayerStop();
    fileSetReadOnly(0);
    const std::vector<recVerdict>& v = recPlayerVerdicts();
    // All pass only with exit code 0 and one verdict per file; a file with no verdict (the run
    // ended early) prints reached 0 and "differs".
    bool all = rc == 0 && v.size() == files.size();
    for (size_t i = 0; i < files.size(); ++i) {
        bool ok = i < v.size() && v[i].verified();
        std::printf("%s: reached %ld, recorded %ld: %s\n", files[i], i < v.size() ? (long)v[i].reached : 0L,
                    (long)list[i].score, ok ? "verified" : "differs");
        all = all && ok;
    }
    // Exit 0 when every file verified, 1 otherwise; load failures returned 2 above.
    return all ? 0 : 1;
}

// Shows a recorded game in a window (or headless, for tests); the program
// ends with it. Like --verify it writes no file: watching changes nothing.
static int watch(hostOptions o, const char* file) {
    // Unlike verify, the options are used as given, so --watch with --headless plays the game with
    // no window.
    std::vector<recRecording> list(1);
    std::string err;
    if (!recLoad(file, &list[0], &err)) {
        std::fprintf(stderr, "canopy: %s\n", err.c_str());
        return 2;
    }
    hostSetOptions(o);
    fileSetReadOnly(1);
    watchStart(list, nullptr);
    int rc = wndRunProgram();
    // The run may end while the playback is still on, for example when the window is closed; it is
    // left here.
    if (watchActive()) watchLeave();
    fileSetReadOnly(0);
    return rc;
}

int canopyMain(int argc, char** argv) {
    hostOptions o;
    AutoplayChoice bot;
    VerifyChoice check;
    // -1 means go on; 0 (after --help or --version) and 2 (a wrong argument) end the program at
    // once.
    int rc = parseArgs(argc, argv, &o, &bot, &check);
    if (rc >= 0) return rc;
    // Verify comes before watch, and both come before autoplay, which is ignored when either is
    // given.
    if (!check.files.empty()) return verify(o, check.files);
    if (check.watch) return watch(o, check.watch);
    hostSetOptions(o);
    if (!bot.on) return wndRunProgram();
    // The bot starts before the run; after it stops, its summary is printed to stdout and the
    // run's own code is returned.
    autoplayStart(bot.mode, bot.scheme);
    rc = wndRunProgram();
    autoplayStop();
    autoplayReport(stdout);
    return rc;
}
