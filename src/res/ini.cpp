// The INI store: a two-file cache, lookups by section and key, and write-back
// of every change.
//
// Cached texts are not zero-terminated (they may be a pack entry's shared
// block), so every scan carries its end pointer.
#include "res/ini.h"
#include "res/lang.h"
#include "res/file.h"
#include "core/mem.h"
#include "core/names.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
struct IniFile {
    char* data;
    int length;
    int cap;        // room in data when the block is our own, else 0
    char name[256];
};

// Where the last few sections were found, or that they are not there.
// Reading or writing a profile touches one section key after key, and the
// sound library reads each entry's section with "main" as the fallback in
// between; without these every key would scan the file from the top (and a
// profile count larger than the sections present would scan it whole for
// every key). A found entry is valid while nothing before its header's end
// has changed, a missing one while nothing in the file has.
struct SectionMemo {
    bool valid;
    bool found;
    char file[256];
    char section[256];
    size_t open, after;
};
SectionMemo memos[4];
int memoNext;  // the entry a new find replaces

void forgetSections() {
    for (SectionMemo& m : memos) m.valid = false;
}
IniFile slots[2];  // 0 older, 1 newer
char textBuf[256];
char heldName[256];  // changes to this file wait for iniEndBatch
uint16_t wideBuf[260];

inline char fold(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }
inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct Text {
    const char* p;    // start of text
    const char* end;
};

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && blank(*p)) ++p;
    return p;
}

// To the first non-blank character of the next line.
const char* nextLine(const char* p, const char* end) {
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return skipBlanks(p, end);
}

// Compares name at p, letters folded; returns the position after it or null.
const char* matchName(const char* p, const char* end, const char* name) {
    for (; *name; ++name, ++p)
        if (p >= end || fold(*p) != fold(*name)) return nullptr;
    return p;
}

// The header "[section]": sets *open to its '[' and returns the position after
// the ']', or null.
const char* findSection(Text t, const char* section, const char** open = nullptr) {
    const char* p = skipBlanks(t.p, t.end);
    while (p < t.end) {
        if (*p == '[') {
            const char* q = matchName(p + 1, t.end, section);
            // A header whose line goes on with another '[' could never hold a
            // key (the key search stops at a '['), so a key written under it
            // would not read back: such a header does not count.
            const char* r = q && q < t.end ? q + 1 : nullptr;
            while (r && r < t.end && (*r == ' ' || *r == '\t')) ++r;
            if (q && q < t.end && *q == ']' && !(r < t.end && *r == '[')) {
                if (open) *open = p;
                return q + 1;
            }
        }
        p = nextLine(p, t.end);
    }
    return nullptr;
}

// Key lines from p (a line start) up to the next "[" line; returns the value's
// first character, or null.
const char* findKeyFrom(const char* p, const char* end, const char* key) {
    while (p < end && *p != '[') {
        const char* q = matchName(p, end, key);
        if (q) {
            while (q < end && (*q == ' ' || *q == '\t')) ++q;
            if (q < end && *q == '=') {
                while (q < end && (*q == '=' || *q == ' ' || *q == '\t' || *q == 0)) ++q;
                return q;
            }
        }
        p = nextLine(p, end);
    }
    return nullptr;
}


const char* valueEnd(const char* v, const char* end) {
    while (v < end && *v != '\r' && *v != '\n') ++v;
    return v;
}

bool nameOk(const char* s, size_t cap) { return s && std::strlen(s) < cap; }

// Text editors put a UTF-8 byte-order mark before the first line; the file
// reads as if it were not there (and is written back without it). Every mark
// at the start goes, not only the first: with one left, the text read would
// differ from the text read again after a save, which drops the first.
const char kBom[] = "\xEF\xBB\xBF";

int bomLength(const char* p, int n) {
    int k = 0;
    while (n - k >= 3 && std::memcmp(p + k, kBom, 3) == 0) k += 3;
    return k;
}

IniFile* load(const char* file, int slot) {
    IniFile& f = slots[slot];
    void* d = nullptr;
    forgetSections();
    f.length = fileLoad(file, &d);
    f.data = (char*)d;
    f.cap = 0;  // possibly a pack's shared block: never written into
    if (!f.data) f.length = 0;
    int bom = f.data ? bomLength(f.data, f.length) : 0;
    if (bom) {
        char* own = (char*)memAlloc((size_t)f.length);
        if (own) {
            std::memcpy(own, f.data + bom, (size_t)(f.length - bom));
            fileFree(f.data);
            f.data = own;
            f.length -= bom;
            f.cap = f.length + bom;
        }
    }
    std::strcpy(f.name, file);
    return &f;
}

void drop(IniFile& f) {
    forgetSections();
    fileFree(f.data);
    f.data = nullptr;
    f.length = 0;
    f.name[0] = 0;
}

// The cached file, loading it into the newer slot when needed.
IniFile* cached(const char* file) {
    if (!nameOk(file, sizeof slots[0].name) || !*file) return nullptr;
    for (IniFile& f : slots)
        if (f.name[0] && strCompareNoCase(f.name, file) == 0) return &f;
    drop(slots[0]);
    slots[0] = slots[1];
    slots[1].data = nullptr;
    slots[1].length = 0;
    slots[1].name[0] = 0;
    return load(file, 1);
}

Text textOf(const IniFile* f) { return Text{f->data, f->data + f->length}; }

const char* findSectionIn(const IniFile* f, const char* section, const char** open = nullptr) {
    Text t = textOf(f);
    for (const SectionMemo& m : memos)
        if (m.valid && strCompareNoCase(m.section, section) == 0 && strCompareNoCase(m.file, f->name) == 0) {
            if (open) *open = m.found ? t.p + m.open : nullptr;
            return m.found ? t.p + m.after : nullptr;
        }
    const char* o = nullptr;
    const char* r = findSection(t, section, &o);
    if (std::strlen(section) < sizeof memos[0].section) {
        SectionMemo& m = memos[memoNext];
        memoNext = (memoNext + 1) % 4;
        m.valid = true;
        m.found = r != nullptr;
        std::strcpy(m.file, f->name);
        std::strcpy(m.section, section);
        m.open = r ? (size_t)(o - t.p) : 0;
        m.after = r ? (size_t)(r - t.p) : 0;
    }
    if (open) *open = o;
    return r;
}

const char* findKey(const IniFile* f, const char* section, const char* key) {
    const char* s = findSectionIn(f, section);
    if (!s) return nullptr;
    Text t = textOf(f);
    return findKeyFrom(skipBlanks(s, t.end), t.end, key);
}

const char* copyValue(const char* v, const char* end) {
    size_t n = 0;
    if (v) {
        const char* e = valueEnd(v, end);
        n = (size_t)(e - v);
        if (n > sizeof textBuf - 1) n = sizeof textBuf - 1;  // long values are cut
        std::memcpy(textBuf, v, n);
    }
    textBuf[n] = 0;
    return textBuf;
}

// Replaces [from, to) of the cached text with piece and writes the file back
// (unless write is false). Returns the bytes written; -1 when out of memory.
int splice(IniFile* f, size_t from, size_t to, const std::string& piece, bool write = true) {
    size_t len = (size_t)f->length - (to - from) + piece.size();
    size_t tail = (size_t)f->length - to;
    for (SectionMemo& m : memos)
        if (m.valid && (!m.found || from < m.after) && strCompareNoCase(m.file, f->name) == 0) m.valid = false;
    if (f->data && (size_t)f->cap >= len) {
        std::memmove(f->data + from + piece.size(), f->data + to, tail);
        std::memcpy(f->data + from, piece.data(), piece.size());
    } else {
        // Room to grow, so that a run of changes does not copy the text each time.
        size_t cap = len + len / 2 + 256;
        char* n = (char*)memAlloc(cap);
        if (!n) return -1;
        if (from) std::memcpy(n, f->data, from);
        std::memcpy(n + from, piece.data(), piece.size());
        if (tail) std::memcpy(n + from + piece.size(), f->data + to, tail);
        fileFree(f->data);
        f->data = n;
        f->cap = (int)cap;
    }
    f->length = (int)len;
    if (heldName[0] && strCompareNoCase(f->name, heldName) == 0) return (int)len;
    return write ? fileSave(f->name, f->data, f->length) : 0;
}
}  // namespace

const char* iniGetString(const char* file, const char* section, const char* key) {
    IniFile* f = cached(file);
    if (!f || !section || !key) return copyValue(nullptr, nullptr);
    return copyValue(findKey(f, section, key), f->data + f->length);
}

int iniGetInt(const char* file, const char* section, const char* key) {
    const char* s = iniGetString(file, section, key);
    while (*s == ' ' || *s == '\t') ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = (*s++ == '-');
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v < 0x80000000LL) v = v * 10 + (*s - '0');  // saturate rather than overflow
    if (neg) v = -v;
    if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return (int)v;
}

float iniGetFloat(const char* file, const char* section, const char* key) {
    return std::strtof(iniGetString(file, section, key), nullptr);
}

int iniSetString(const char* file, const char* section, const char* key, const char* value) {
    IniFile* f = cached(file);
    if (!f || !section || !key) return 0;
    if (!value) value = "";
    Text t = textOf(f);
    if (!findSectionIn(f, section)) {
        std::string header;
        // A last line without its line break would swallow the new header.
        if (f->length > 0 && f->data[f->length - 1] != '\r' && f->data[f->length - 1] != '\n') header = "\r\n";
        header += "[" + std::string(section) + "]\r\n";
        if (splice(f, (size_t)f->length, (size_t)f->length, header, false) < 0) return 0;
        t = textOf(f);
    }
    const char* s = findSectionIn(f, section);
    if (!s) return 0;
    const char* v = findKeyFrom(skipBlanks(s, t.end), t.end, key);
    if (!v) {
        // The new key becomes the section's first line.
        const char* at = nextLine(s, t.end);
        std::string line;
        if (at == t.end && at[-1] != '\r' && at[-1] != '\n') line = "\r\n";  // header without its line break
        line += std::string(key) + "=" + value + "\r\n";
        return std::max(0, splice(f, (size_t)(at - t.p), (size_t)(at - t.p), line));
    }
    const char* to = nextLine(v, t.end);
    return std::max(0, splice(f, (size_t)(v - t.p), (size_t)(to - t.p), std::string(value) + "\r\n"));
}

int iniSetInt(const char* file, const char* section, const char* key, int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", n);
    return iniSetString(file, section, key, b);
}

int iniSetFloat(const char* file, const char* section, const char* key, float x) {
    char b[64];
    std::snprintf(b, sizeof b, "%f", (double)x);
    return iniSetString(file, section, key, b);
}

int iniSections(const char* file, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (!nameOk(file, sizeof slots[0].name) || !*file) return 0;
    // Read afresh: drop any cached copy, then load into the newer slot.
    for (int i = 0; i < 2; ++i)
        if (slots[i].name[0] && strCompareNoCase(slots[i].name, file) == 0) {
            drop(slots[i]);
            if (i == 0) {
                slots[0] = slots[1];
                slots[1].data = nullptr;
                slots[1].length = 0;
                slots[1].name[0] = 0;
            }
            break;
        }
    if (slots[1].name[0]) {
        drop(slots[0]);
        slots[0] = slots[1];
    }
    IniFile* f = load(file, 1);
    Text t = textOf(f);
    int used = 0, count = 0;
    for (const char* p = skipBlanks(t.p, t.end); p < t.end; p = nextLine(p, t.end)) {
        if (*p != '[') continue;
        const char* e = p + 1;
        while (e < t.end && *e != ']' && *e != '\r' && *e != '\n') ++e;
        if (e >= t.end || *e != ']') continue;
        int n = (int)(e - p - 1);
        // An empty name, or one holding a zero byte, would end the list early
        // and hide every later section: such names are left out.
        if (n == 0 || std::memchr(p + 1, 0, (size_t)n)) continue;
        if (used + n + 2 > size) break;  // keep room for the closing empty text
        std::memcpy(buffer + used, p + 1, (size_t)n);
        buffer[used + n] = 0;
        used += n + 1;
        count++;
    }
    buffer[used] = 0;
    return count;
}

void iniDeleteSection(const char* file, const char* section) {
    IniFile* f = cached(file);
    if (!f || !section) return;
    Text t = textOf(f);
    const char* open = nullptr;
    const char* s = findSectionIn(f, section, &open);
    if (!s) return;
    const char* p = nextLine(s, t.end);
    while (p < t.end && *p != '[') p = nextLine(p, t.end);
    splice(f, (size_t)(open - t.p), (size_t)(p - t.p), "");
}

const char* iniGetFlat(const char* file, const char* key) {
    IniFile* f = cached(file);
    if (!f || !key) return copyValue(nullptr, nullptr);
    // A flat list of "key=text" lines before any section.
    Text t = textOf(f);
    return copyValue(findKeyFrom(skipBlanks(t.p, t.end), t.end, key), t.end);
}

const uint16_t* iniGetText(const char* file, const char* section, const char* key) {
    char v[256];
    std::snprintf(v, sizeof v, "%s", iniGetString(file, section, key));
    const char* src = v[0] == '#' ? langCaption(v) : v;
    size_t i = 0;
    for (; src[i] && i < sizeof wideBuf / sizeof wideBuf[0] - 1; ++i) wideBuf[i] = (uint8_t)src[i];
    wideBuf[i] = 0;
    return wideBuf;
}

void iniBeginBatch(const char* file, bool startEmpty) {
    if (!nameOk(file, sizeof heldName) || !*file) return;
    bool isCached = false;
    for (IniFile& f : slots)
        if (f.name[0] && strCompareNoCase(f.name, file) == 0) isCached = true;
    if (!isCached && startEmpty) {
        // As if the file had just been emptied and read back: cached, no text.
        drop(slots[0]);
        slots[0] = slots[1];
        slots[1].data = nullptr;
        slots[1].length = 0;
        std::strcpy(slots[1].name, file);
    }
    std::strcpy(heldName, file);
}

int iniEndBatch() {
    if (!heldName[0]) return 0;
    char name[256];
    std::strcpy(name, heldName);
    heldName[0] = 0;
    IniFile* f = cached(name);
    if (!f) return 0;
    return fileSave(f->name, f->data ? f->data : "", f->length);
}

const char* iniCheckText(const char* data, int n) {
    if (!data || n <= 0) return nullptr;
    Text t{data, data + n};
    t.p += bomLength(data, n);
    if (skipBlanks(t.p, t.end) == t.end) return nullptr;
    if (std::memchr(t.p, 0, (size_t)(t.end - t.p))) return "it holds a zero byte";
    if (!findSection(t, "main")) return "its [main] section is missing";
    return nullptr;
}

void iniFree() {
    for (IniFile& f : slots) drop(f);
}

void iniForget(const char* file) {
    for (IniFile& f : slots)
        if (f.name[0] && strCompareNoCase(f.name, file) == 0) drop(f);
}
