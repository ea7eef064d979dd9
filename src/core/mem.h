// Memory of the game's own blocks.
#pragma once
#include <cstddef>

// n bytes from the heap, uncleared; null (and a log line) on failure.
void* memAlloc(size_t n);
// Releases a block from memAlloc. Null does nothing. Data from fileLoad and
// fileUnpack may be shared with a pack: it goes back through fileFree.
void memFree(void* p);
