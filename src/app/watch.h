// Watching a recorded game: the board plays it as it was played, with its
// sounds, while the player can only speed it up (x1, x2, x4) or leave. The
// recorded input drives the window tree; the player's own input goes to the
// two small controls drawn over it (Draw changes nothing, and they are no
// part of the tree, so they cannot change the game's course).
#pragma once
#include <cstdint>
#include <vector>
#include "app/record.h"

// The controls over the picture, in back-buffer points: on the grass below
// the field, where they hide neither the leaves nor the score, the level's
// number and the move count the watcher follows.
enum {
    WATCH_BACK_X0 = 22, WATCH_BACK_Y0 = 224, WATCH_BACK_X1 = 78, WATCH_BACK_Y1 = 239,
    WATCH_SPEED_X0 = 162, WATCH_SPEED_Y0 = 224, WATCH_SPEED_X1 = 218, WATCH_SPEED_Y1 = 239,
};

// Plays the recordings; done runs when they end or the player leaves (null:
// the program ends).
void watchStart(const std::vector<recRecording>& list, void (*done)());
bool watchActive();
// 1, 2 or 4 update steps for every 25 ms of the frame loop.
int watchSpeed();
// The window procedure hands every input message here first while watching:
// Escape (a pad's B) or a tap on "back" leaves; Enter, Space, a pad's A or a
// tap on the speed control goes to the next speed; the keys 1, 2 and 4 choose
// one. Returns true when the message was taken (all input is, while watching).
bool watchInput(int msg, intptr_t a, intptr_t b);
// Draws the controls over the frame.
void watchDraw();
// The player left: stops playing and calls done.
void watchLeave();
