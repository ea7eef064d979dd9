// Interim seam to the sprite cache and the sound library while those modules
// are being written; replaced by direct calls once they land.
#pragma once
struct grSprite;
struct grFont;
void wndReleaseImage(grSprite* s);
void wndReleaseFont(grFont* f);
void wndAddRefFont(grFont* f);
void wndPlaySound(const char* name);
