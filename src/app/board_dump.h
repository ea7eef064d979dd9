// "dump FILE" in a replay script: the board as text, for replay tests and bug
// reports. The run registers it with the host's script reader.
#pragma once

// Writes the top screen's class, mode, scheme, level, score, field state and
// move count, then the field's kinds and bonuses row by row. False without a
// board or when the file cannot be written.
bool boardDump(const char* file);
