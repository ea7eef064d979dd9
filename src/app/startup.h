// The start-up and shutdown sequences: every shared resource loaded in a fixed
// order with the window tree built around them, and everything saved and
// released again in a fixed order.
#pragma once

class ieRootWnd;
class GameWnd;

// Runs once before the host's timer starts; the loading page shows progress.
void appInit();
// Runs once after the message loop has ended.
void appDone();

// The root window and the game window while the program runs (null otherwise).
ieRootWnd* appRootWnd();
GameWnd* appGameWnd();
