// The language the game speaks: English (the reference, and the default),
// German, French or Spanish. The choice is kept in "game.ini" (section "main",
// key "language", the language's name); until a player makes one, the
// environment decides, as the locale does for other programs. The texts of a
// language are data/<name>.ini: its "#key" captions as a flat list before the
// first section, then the sections of data/english.ini (English keeps its
// captions in data/translation.ini). A text a language lacks falls back to
// English key by key, so a half-translated file still shows whole pages.
#pragma once

enum { LANG_ENGLISH, LANG_GERMAN, LANG_FRENCH, LANG_SPANISH, LANG_COUNT };

// The language for these environment values (null or empty means unset): the
// first set one of LC_ALL, LC_MESSAGES and LANG decides; "de", "fr" and "es"
// at its start pick German, French and Spanish, anything else English.
int langFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);

// "english", "german", "french", "spanish"; langFromName gives -1 for others.
const char* langName(int lang);
int langFromName(const char* name);

// The language in use. The first call after start (or langForget) reads
// "game.ini", else the process environment.
int langCurrent();
// Switches the language and keeps the choice in "game.ini". Pages built from
// now on speak it; whoever holds texts already (the hero's phrases, the
// board's lines) loads them again.
void langSet(int lang);
// The next langCurrent decides again.
void langForget();

// The chosen language's text file (data/english.ini for English).
const char* langTextFile();
// A value of a section of the chosen language's texts, else of English's.
// Shared buffer, valid until the next INI call.
const char* langGetString(const char* section, const char* key);
// The text of a "#key" caption in the chosen language, else in English; ""
// when neither has it. Shared buffer, valid until the next INI call.
const char* langCaption(const char* key);
// Item index (from 0) of a "#key" caption that lists words separated by
// commas ("1st,2nd,3rd"), copied to out (size bytes, cut to fit); "" when the
// list is shorter.
void langCaptionItem(const char* key, int index, char* out, int size);
// A picture under data/ui/ in the chosen language's own copy
// (data/ui/<name>/...) when there is one, else the path as given.
const char* langPicture(const char* path);
