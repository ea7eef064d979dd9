// The chosen language and the lookups that read its texts.
#include "res/lang.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/names.h"
#include "res/file.h"
#include "res/ini.h"

namespace {

const char* const kSettings = "game.ini";
const char* const kEnglishText = "data/english.ini";
const char* const kEnglishCaptions = "data/translation.ini";
const char* const kNames[LANG_COUNT] = {"english", "german", "french", "spanish"};

// langSet stores its choice here, and langForget puts -1 back so that the next langCurrent decides
// again.
int current = -1;  // -1 until decided

}  // namespace

int langFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* v = nullptr;
    // The first variable that is set wins even when it names no known language: LC_ALL="C" with
    // LANG="de_DE" gives English.
    for (const char* s : {lcAll, lcMessages, lang})
        if (s && *s) {
            v = s;
            break;
        }
    if (!v) return LANG_ENGLISH;
    static const struct {
        const char* prefix;
        int lang;
    } kPrefixes[] = {{"de", LANG_GERMAN}, {"fr", LANG_FRENCH}, {"es", LANG_SPANISH}};
    // Only the first two characters are compared, and case matters: "de_DE.UTF-8" gives German,
    // "DE" gives English.
    for (const auto& p : kPrefixes)
        if (std::strncmp(v, p.prefix, 2) == 0) return p.lang;
    return LANG_ENGLISH;
}

// An out-of-range number yields English's name rather than failing.
const char* langName(int lang) { return lang >= 0 && lang < LANG_COUNT ? kNames[lang] : kNames[LANG_ENGLISH]; }

int langFromName(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < LANG_COUNT; ++i)
        if (!strCompareNoCase(name, kNames[i])) return i;
    return -1;
}

int langCurrent() {
    if (current < 0) {
        // A missing or unknown setting gives -1, so the environment decides. That result is kept
        // only in memory, because only langSet writes to game.ini.
        current = langFromName(iniGetString(kSettings, "main", "language"));
        if (current < 0)
            current = langFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    }
    return current;
}

void langSet(int lang) {
    if (lang < 0 || lang >= LANG_COUNT) return;
    current = lang;
    // The choice takes effect in memory first, and the write's result is not checked, so it holds
    // for this run even if game.ini cannot be written.
    iniSetString(kSettings, "main", "language", kNames[lang]);
}

void langForget() { current = -1; }

const char* langTextFile() {
    // This buffer is shared and rewritten on each call. The longest name gives "data/spanish.ini",
    // 16 characters.
    static char path[32];
    int lang = langCurrent();
    if (lang == LANG_ENGLISH) return kEnglishText;
    std::snprintf(path, sizeof path, "data/%s.ini", kNames[lang]);
    return path;
}

const char* langGetString(const char* section, const char* key) {
    if (langCurrent() != LANG_ENGLISH) {
        const char* v = iniGetString(langTextFile(), section, key);
        // An empty value counts as missing, so a key left blank in a translation still shows the
        // English text.
        if (v && *v) return v;
    }
    return iniGetString(kEnglishText, section, key);
}

const char* langCaption(const char* key) {
    if (langCurrent() != LANG_ENGLISH) {
        const char* v = iniGetFlat(langTextFile(), key);
        // iniGetFlat returns "" rather than null for a missing key, so only the first character is
        // tested.
        if (*v) return v;
    }
    return iniGetFlat(kEnglishCaptions, key);
}

void langCaptionItem(const char* key, int index, char* out, int size) {
    if (!out || size <= 0) return;
    out[0] = 0;
    const char* item = index >= 0 ? langCaption(key) : nullptr;
    // For "1st,2nd,3rd", index 2 steps past two commas to reach "3rd". Index 3 runs out of commas,
    // item becomes null and out stays "".
    for (int i = 0; i < index && item; ++i) {
        item = std::strchr(item, ',');
        if (item) ++item;
    }
    // The item runs to the next comma or the end, and snprintf cuts it to size-1 bytes.
    if (item) std::snprintf(out, (size_t)size, "%.*s", (int)std::strcspn(item, ","), item);
}

const char* langPicture(const char* path) {
    static const char kUi[] = "data/ui/";
    static char local[96];
    int lang = langCurrent();
    // Only pictures lying directly in data/ui/ get a language copy.
    if (lang == LANG_ENGLISH || !path || std::strncmp(path, kUi, sizeof kUi - 1) != 0) return path;
    const char* rest = path + sizeof kUi - 1;
    if (std::strchr(rest, '/')) return path;  // already in a folder of its own
    // For example, "data/ui/menu.png" in French becomes "data/ui/french/menu.png". That path is
    // used only if the file exists, and the static buffer is overwritten by the next call.
    int n = std::snprintf(local, sizeof local, "%s%s/%s", kUi, kNames[lang], rest);
    // n >= sizeof local means the path was cut, so the cut path is never looked up.
    if (n <= 0 || n >= (int)sizeof local || !fileExists(local)) return path;
    return local;
}
