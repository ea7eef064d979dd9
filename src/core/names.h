// The one name comparison of the game.
#pragma once

// Sprites, INI sections and keys, sounds and controls are all found by this:
// a-z folded to upper case, bytes compared as signed characters; 0 when
// equal, -1 or 1 at the first difference, 1 when either is null.
int strCompareNoCase(const char* a, const char* b);
