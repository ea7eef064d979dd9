// The game's progress in the player's profile: for each mode and scheme the
// level to continue at, the score at its start and a history of level-up
// scores. The level pages, the abort dialog and the continue dialog use it.
#pragma once

struct Profile;

// The history entry holds "%d||" items; once it reaches this length the next
// item starts it afresh.
enum { PROGRESS_HISTORY_LIMIT = 230 };

// Slot scheme * 3 + mode. Out-of-range modes or schemes change nothing.
// started = mode + 21 for the block-turn scheme, mode + 41 for swap.
void progressSave(Profile& p, int mode, int scheme, int level, int startScore, bool noHistory);
void progressClear(Profile& p, int mode, int scheme);

// The current player's profile, or null when no player exists.
Profile* progressCurrentProfile();
