// Recorded games kept beside "highscore.dat": one file per table row,
// "highscore-T-R.rec" (T the table 0..5, R the row 0..9), holding the game
// that row's name and score came from. See record.h for the text.
#pragma once
#include <string>
#include "app/record.h"

// The file name of a row's recording.
std::string recStoreName(int table, int row);
// Enters the finished game on the board in the high-score table (as
// hiscoreSubmitGame does) and keeps its recording: the files of the rows
// that moved move with them, a row that dropped out loses its file, and the
// game's row gets the recording (written atomically). Returns what
// hiscoreSubmitGame returns.
int recStoreSubmit(const recRecording& game, int score, const char* name, int mode, int scheme, int entered);
// The recording kept for the game that has score entered in this table under
// the current player's name; false when there is none.
bool recStoreFindGame(int mode, int scheme, int32_t entered, recRecording* out);
// Whether a row has a recording file.
bool recStoreHas(int table, int row);
// At start, after the table is read: removes recordings that do not belong to
// their row (a killed run's moves and temporary files, rows changed
// meanwhile) and nothing else.
void recStoreClean();
