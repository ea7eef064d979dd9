// Start-up and memory figures for the performance script. With the
// environment variable CANOPY_TRACE set, each marked moment of the start-up
// goes to stderr as "canopy-trace <wall-clock ns> <what>", and at the end of
// the run the bytes held by the sprite cache and by decoded sounds as
// "canopy-mem <what> <bytes>". Without it nothing is written.
#pragma once

void appTrace(const char* what);
// The sprite cache and the sound channels, just before they are released.
void appTraceMemory();
