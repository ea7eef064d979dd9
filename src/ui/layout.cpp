// Reading a window's look from its layout section.
#include "ui/wnd.h"

// Interim: the keys are read once the INI store is in this branch.
void ieWnd::Load(const char*, const char* section) { SetName(section); }
