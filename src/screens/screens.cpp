/*
 * Keeps the shared root window for screens, and a load-progress value.
 */
#include "screens/screens.h"

static ieRootWnd* root;
float screenLoadProgress;

void screenSetRoot(ieRootWnd* r) { root = r; }
ieRootWnd* screenRoot() { return root; }
