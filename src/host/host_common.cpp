// Host services shared by the SDL and headless hosts: options, clock, program
// path and message boxes.
#include "host/host.h"
#include "core/charset.h"
#include <SDL.h>
#include <climits>
#include <cstdio>
#include <string>
#include <fcntl.h>
#include <unistd.h>

static hostOptions options;
static uint32_t virtualMs;

const hostOptions& hostGetOptions() { return options; }
void hostSetOptions(const hostOptions& o) { options = o; }

uint32_t hostTicks() { return options.headless ? virtualMs : (uint32_t)SDL_GetTicks(); }

void hostSleep(uint32_t ms) {
    if (!options.headless) SDL_Delay(ms);
}

void hostClockAdvance(uint32_t ms) { virtualMs += ms; }

const char* hostProgramPath() {
    static std::string path;
    if (options.root && *options.root) {
        path = std::string(options.root) + "/canopy";
        return path.c_str();
    }
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./canopy";
    buf[n] = 0;
    path = buf;
    return path.c_str();
}

int hostScreenWidth() { return options.screenW; }
int hostScreenHeight() { return options.screenH; }

int hostMessageBox(const char* text, const char* caption, int flags) {
    (void)flags;  // the game only ever asks for one OK button
    // At most 255 characters of each: the box has no scroll bar, and a notice
    // naming many long paths would push its OK button off the screen (the
    // saved files' notices, the longest, stand in gerr.log in full).
    char t[256], c[256];
    std::snprintf(t, sizeof t, "%s", text ? text : "");
    std::snprintf(c, sizeof c, "%s", caption ? caption : "");
    // The game's texts are Windows-1252; the box and a terminal want UTF-8.
    std::string textUtf8 = charsetToUtf8(t), captionUtf8 = charsetToUtf8(c);
    text = textUtf8.c_str(), caption = captionUtf8.c_str();
    // Replays never block on a box: it goes to stderr.
    if (options.headless || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0)
        std::fprintf(stderr, "[message box] %s: %s\n", caption, text);
    return 1;
}

// The second field of /proc/self/statm: resident pages. Read without stdio,
// so that asking allocates nothing (a soak asks while it measures).
size_t hostResidentBytes() {
    int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return 0;
    char buf[128];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return 0;
    buf[n] = 0;
    unsigned long size = 0, resident = 0;
    long page = sysconf(_SC_PAGESIZE);
    if (std::sscanf(buf, "%lu %lu", &size, &resident) != 2 || page <= 0) return 0;
    return (size_t)resident * (size_t)page;
}
