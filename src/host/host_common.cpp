// Host services shared by the SDL and headless hosts: options, clock, program
// path and message boxes.
#include "host/host.h"
#include <SDL.h>
#include <climits>
#include <cstdio>
#include <string>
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
    if (!text) text = "";
    if (!caption) caption = "";
    // Replays never block on a box: it goes to stderr.
    if (options.headless || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0)
        std::fprintf(stderr, "[message box] %s: %s\n", caption, text);
    return 1;
}

// The second field of /proc/self/statm: resident pages.
size_t hostResidentBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    long page = sysconf(_SC_PAGESIZE);
    return n == 2 && page > 0 ? (size_t)resident * (size_t)page : 0;
}
