// The diagnostics log "gerr.log": problems worth knowing about, written beside
// the player's files. It appears only when there is something to say.
#pragma once

// Where the log goes: start-up names the file once it knows the folder the
// program writes to (null: messages are counted but written nowhere). The log
// is opened (truncated, with the build banner first) on the first message
// after that; naming a new file closes the old one.
void errSetPath(const char* path);

// printf-style line into the log. Messages carry their own "\n". The log stays
// bounded whatever the run: a message already written is not written again
// (errPrintRepeats counts it), and past ERR_LOG_MAX bytes one last line says
// the rest is dropped.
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
// Closes the log and forgets the messages seen (tests use it to start a fresh
// run; the game never calls it). The path stays.
void errClose();
