#include "core/mem.h"

#include <cstdlib>

#include "core/log.h"

void* memAlloc(size_t n) {
    // malloc(0) may legally return null, which callers would read as failure.
    void* p = std::malloc(n ? n : 1);
    if (!p) errPrint("ERROR: memAlloc()=0");
    return p;
}

void memFree(void* p) { std::free(p); }
