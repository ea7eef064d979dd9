// The control factory: a layout's type keyword turned into a new control.
#pragma once
class ieWnd;

// A new, unattached control for the keyword (letter case ignored), or null for
// an unknown keyword. The caller attaches it and then lets it Load.
ieWnd* ieCreateControl(const char* keyword);
