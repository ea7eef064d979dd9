// Memory, the diagnostics log "gerr.log" and the player-visible message box.
#pragma once
#include <cstddef>

// n bytes from the heap, uncleared; null (and a log line) on failure.
void* memAlloc(size_t n);
// Releases a block from memAlloc, fileLoad or fileUnpack. Blocks that belong to
// a loaded pack entry stay until their last user lets go. Null does nothing.
void memFree(void* p);

// printf-style line into "gerr.log" beside the program. The log is opened
// (truncated, with the build banner first) on the first message of a run.
// Messages carry their own "\n". The log stays bounded whatever the run: a
// message already written is not written again (errPrintRepeats counts it),
// and past ERR_LOG_MAX bytes one last line says the rest is dropped.
enum {
    ERR_LOG_MAX = 1 << 20,
    ERR_DISTINCT = 1024  // messages remembered; later new ones are always written
};
void errPrint(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// One line for each message that came more than once since the last call,
// with its count (at shutdown).
void errPrintRepeats();
// Closes the log (tests use it to start a fresh run; the game never calls it).
void errClose();

// Modal message box with one OK button (flags 0); logged to stderr when headless.
int sysMessageBox(const char* text, const char* caption, int flags);
