// The INI store: values by file, section and key. The two most recently used
// files stay in memory; every change is written back to the disk at once.
// Text results live in shared buffers valid until the next call.
#pragma once
#include <cstdint>

const char* iniGetString(const char* file, const char* section, const char* key);
int iniGetInt(const char* file, const char* section, const char* key);
float iniGetFloat(const char* file, const char* section, const char* key);

// Return the number of bytes written back to the file (0 on failure).
int iniSetString(const char* file, const char* section, const char* key, const char* value);
int iniSetInt(const char* file, const char* section, const char* key, int n);
int iniSetFloat(const char* file, const char* section, const char* key, float x);

// Section names in file order as consecutive zero-terminated texts followed by
// an empty text; names that do not fit in size bytes are left out, and so are
// empty names and names holding a zero byte. Returns the number of names written.
int iniSections(const char* file, char* buffer, int size = 32768);
void iniDeleteSection(const char* file, const char* section);

// The value widened to 16-bit characters; a value starting with '#' is a
// caption key, looked up in the chosen language's texts (langCaption).
// A value from the flat list of "key=text" lines before the first section
// (the caption files); "" when the key is not there.
const char* iniGetFlat(const char* file, const char* key);

const uint16_t* iniGetText(const char* file, const char* section, const char* key);

// Changes to one file made between these calls are applied to its cached text
// as usual but written to the disk once, by iniEndBatch (which returns the
// bytes written). With startEmpty, a file that is not cached starts from an
// empty text instead of being read. The file must stay one of the two most
// recently used files until the batch ends: the store caches two, and a file
// pushed out of the cache before iniEndBatch would lose the batch's changes.
void iniBeginBatch(const char* file, bool startEmpty);
int iniEndBatch();

// Whether a file's text is one the store fully understands, for the loaders
// of saved files: null when it is, or is blank; else the reason, such as "it
// holds a zero byte" or "its [main] section is missing". A UTF-8 byte-order
// mark at the start is allowed, as everywhere in the store.
const char* iniCheckText(const char* data, int n);

// Drops both cached files.
void iniFree();

// Drops one file from the cache: its next use reads the disk, and a batch
// begun with startEmpty replaces its whole text.
void iniForget(const char* file);
