// The game's millisecond clock, read from the host's ticks (virtual when
// headless, so a replay's clock is the same on every machine).
#pragma once

void timeInit();
float timeGetMs();      // since timeInit
float timeGetDelta();   // since the previous timeGetDelta (or timeInit)
void timeSleep(int ms);
