#include "core/names.h"

static signed char foldUpper(char c) { return (signed char)((c >= 'a' && c <= 'z') ? c - 32 : c); }

// Bytes compare as signed characters, so names with high-bit bytes sort before
// plain ASCII; a null on either side never matches.
int strCompareNoCase(const char* a, const char* b) {
    if (!a || !b) return 1;
    for (;; ++a, ++b) {
        signed char ca = foldUpper(*a), cb = foldUpper(*b);
        if (ca < cb) return -1;
        if (ca > cb) return 1;
        if (ca == 0) return 0;
    }
}
