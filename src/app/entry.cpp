// Placeholder entry until the host window and start-up sequence land: keeps the
// build linkable from the first commit.
#include <cstdio>

int canopyMain(int, char**) {
    std::fprintf(stderr, "canopy: the program entry is not built yet\n");
    return 1;
}
