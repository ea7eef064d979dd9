// Interim: the sprite cache and sound library are not in this branch yet.
// Windows built by code hold no images, fonts or sounds until then.
#include "ui/wnd_services.h"
void wndReleaseImage(grSprite*) {}
void wndReleaseFont(grFont*) {}
void wndAddRefFont(grFont*) {}
void wndPlaySound(const char*) {}
