// The three modes and the two control schemes. Their numbers index the
// profile's tables and the high-score file's, stand in the profile's
// "started" key and in replay dumps: they are fixed by what players and
// recordings have stored.
#pragma once

enum gameMode { MODE_CLASSIC = 0, MODE_ARCADE = 1, MODE_STRATEGY = 2, MODE_COUNT = 3 };
enum gameScheme { SCHEME_SWAP = 0, SCHEME_TURN = 1, SCHEME_COUNT = 2 };
