// The sound library: the table of entries, playing by name, music.
//
// Threads: the audio thread walks the table in sndService and touches the
// stream, ring and flags of entries that have SND_QUANT set. Everything that
// changes the table, an entry's flags, channel or stream takes dibLock. An
// entry's stream and ring belong to the audio thread exactly while SND_QUANT is
// set, so the user-interface thread refills a stopped stream without the lock.
#include "snd/snd.h"
#include "snd/dib.h"
#include "snd/stream.h"
#include "core/mem.h"
#include "core/log.h"
#include "core/names.h"
#include "core/random.h"
#include "res/file.h"
#include "res/ini.h"
#include <cstdio>
#include <cstring>
#include <new>

namespace {

typedef std::lock_guard<std::recursive_mutex> Lock;

sndEntry** lib = nullptr;     // SoundLib: slots may be empty
int libCap = 0, libCount = 0;
float typeVolume[SND_TYPES] = {1.0f, 1.0f, 1.0f};
coreRandom rng;                // the library's own generator: variant picks only
sndEntry* music = nullptr;

const uint32_t SHORT_EFFECT = 1048576;  // Ogg effects up to this much PCM are decoded whole

sndSample* asSample(sndEntry* e) { return dynamic_cast<sndSample*>(e); }
sndGroup* asGroup(sndEntry* e) { return dynamic_cast<sndGroup*>(e); }

void copyName(char* dst, const char* src) {
    std::strncpy(dst, src ? src : "", 63);
    dst[63] = 0;
}

void setType(sndEntry* e, int type) {
    e->flags = (e->flags & ~(3u << SND_TYPE_SHIFT)) | ((uint32_t)(type & 3) << SND_TYPE_SHIFT);
}

// Puts e in the first empty slot or appends it. On failure (no memory to grow
// the table) e is destroyed and false returned.
bool addEntry(sndEntry* e) {
    Lock lock(dibLock());
    for (int i = 0; i < libCount; ++i)
        if (!lib[i]) { lib[i] = e; return true; }
    if (libCount == libCap) {
        int cap = libCap ? libCap + libCap / 2 : 200;
        sndEntry** p = (sndEntry**)memAlloc(sizeof(sndEntry*) * cap);
        if (!p) {
            e->~sndEntry();
            memFree(e);
            return false;
        }
        if (lib) std::memcpy(p, lib, sizeof(sndEntry*) * libCount);
        memFree(lib);
        lib = p;
        libCap = cap;
    }
    lib[libCount++] = e;
    return true;
}

void destroy(sndEntry* e) {
    if (e == music) music = nullptr;
    e->~sndEntry();
    memFree(e);
}

void applyVolume(sndEntry* e, float v) {
    e->volume = v;
    sndSample* s = asSample(e);
    if (!s || s->channel < 0) return;
    float x = typeVolume[e->type() < SND_TYPES ? e->type() : 0] * v * 127.0f;
    // Out-of-range settings (negative, huge, not a number) must not reach the
    // float-to-unsigned conversion.
    int vol = x >= 255.0f ? 255 : (x > 0.0f ? (int)(unsigned)x : 0);
    dibSetVolume(s->channel, vol);
}

// Refills a streamed entry's ring from the stream's start.
void fillRing(sndSample* s) {
    s->streamed = 0;
    s->stream->rewind();
    if (dibHeard()) s->stream->read(dibChannelData(s->channel), SND_RING, 0);
}

// A playable entry for a file: a WAV file plays from memory, a short Ogg effect
// is decoded whole, music and long files stream through a ring. Not in the
// table yet. The slow part (loading, decoding) runs without the lock: nothing
// else can reach the entry or its channel until it is added.
sndSample* create(const char* file, int type) {
    void* p = memAlloc(sizeof(sndSample));
    if (!p) return nullptr;
    sndSample* s = new (p) sndSample();
    copyName(s->name, file);
    copyName(s->file, file);
    setType(s, type);
    // Without a device there is nothing to load into; the device error is
    // already in the log and a format error for every sound would mislead.
    if (!dibIsOpen()) return s;

    const char* dot = std::strrchr(file, '.');
    if (dot && strCompareNoCase(dot + 1, "wav") == 0) {
        int n = fileLoad(file, &s->data);
        if (n > 0) s->channel = dibLoadWAV(s->data, n);
        if (s->channel < 0) {
            fileFree(s->data);
            s->data = nullptr;
        }
    }
    if (s->channel < 0) {
        sndStream* st = sndOpenStream(file);
        if (st && st->open(file) == 0) {
            uint32_t total = st->length;
            const sndFormat& f = st->format;
            if (total <= SHORT_EFFECT && type != SNDTYPE_MUSIC) {
                s->channel = dibNewChannel((int)total, f.channels, f.bits, (int)f.rate);
                if (s->channel >= 0) st->read(dibChannelData(s->channel), (int)total, 0);
            } else {
                s->channel = dibNewChannel(SND_RING, f.channels, f.bits, (int)f.rate);
                if (s->channel >= 0) {
                    s->stream = st;
                    fillRing(s);
                    st = nullptr;
                }
            }
        }
        sndDeleteStream(st);
    }
    if (s->channel < 0) errPrint("Error sound format - %s\n", file);
    applyVolume(s, s->volume);
    return s;
}

// Walks groups down to a playable entry, one draw per group, and takes a
// reference on it. Null for an empty group; a cycle of groups gives up.
sndEntry* pick(sndEntry* e) {
    for (int depth = 0; e && depth < 16; ++depth) {
        sndGroup* g = asGroup(e);
        if (!g) {
            e->flags += SND_REF;
            return e;
        }
        int n = g->count();
        if (n == 0) return nullptr;
        e = g->members[(n * rng.next()) >> 15];
    }
    return nullptr;
}

// A numeric key of an entry's section, taken from section "main" when the
// section does not have it.
float keyFloat(const char* path, const char* section, const char* key) {
    if (*iniGetString(path, section, key)) return iniGetFloat(path, section, key);
    return iniGetFloat(path, "main", key);
}

sndEntry* loadSection(const char* path, const char* section, int depth);

sndEntry* loadSample(const char* path, const char* section, const char* file) {
    char name[256];
    std::strncpy(name, file, 255);
    name[255] = 0;
    sndSample* s = create(name, SNDTYPE_SOUND);
    if (!s) return nullptr;
    copyName(s->name, section);
    s->pan = keyFloat(path, section, "pan");
    s->minVolume = keyFloat(path, section, "minvolume");
    s->maxVolume = keyFloat(path, section, "maxvolume");
    s->minFrq = keyFloat(path, section, "minfrq");
    s->maxFrq = keyFloat(path, section, "maxfrq");
    if (s->maxFrq == 0.0f) s->maxFrq = s->minFrq = 1.0f;
    // Every play sets the loop bit from the request, so this is only a record.
    if (keyFloat(path, section, "loop") != 0.0f) s->flags |= SND_LOOP;
    applyVolume(s, s->maxVolume);
    return addEntry(s) ? s : nullptr;
}

sndEntry* loadGroup(const char* path, const char* section, int depth) {
    void* p = memAlloc(sizeof(sndGroup));
    if (!p) return nullptr;
    sndGroup* g = new (p) sndGroup();
    copyName(g->name, section);
    setType(g, SNDTYPE_SOUND);
    if (!addEntry(g)) return nullptr;
    for (int i = 0; i < 8; ++i) {
        char key[16], member[256];
        std::snprintf(key, sizeof key, "name%d", i);
        std::strncpy(member, iniGetString(path, section, key), 255);
        member[255] = 0;
        if (!member[0]) break;
        sndEntry* m = sndFind(member);
        if (!m) m = loadSection(path, member, depth + 1);
        if (!m) continue;  // a member whose section defines nothing is left out
        Lock lock(dibLock());
        m->flags += SND_REF;
        g->members[g->count()] = m;
        g->flags += 1u << SND_MEMBERS_SHIFT;
    }
    return g;
}

sndEntry* loadSection(const char* path, const char* section, int depth) {
    char file[256];
    std::strncpy(file, iniGetString(path, section, "name"), 255);
    file[255] = 0;
    if (file[0]) return loadSample(path, section, file);
    // A member list naming itself through other groups must end somewhere.
    if (depth > 8 || !*iniGetString(path, section, "name0")) return nullptr;
    return loadGroup(path, section, depth);
}

void releaseFinished() {
    Lock lock(dibLock());
    for (int i = libCount - 1; i >= 0; --i) {
        sndEntry* e = lib[i];
        if (e && (e->flags & SND_AUTO) && !IsPlay(e)) sndRelease(e);
    }
}

bool typeAudible(int type) { return type >= 0 && type < SND_TYPES && typeVolume[type] >= 0.01f; }

// Writes n bytes of the stream into the ring at offset o, wrapping at its end.
void ringWrite(sndSample* s, uint32_t o, uint32_t n, int loop) {
    uint8_t* ring = (uint8_t*)dibChannelData(s->channel);
    uint32_t first = n < SND_RING - o ? n : SND_RING - o;
    s->stream->read(ring + o, (int)first, loop);
    if (n > first) s->stream->read(ring, (int)(n - first), loop);
}

}  // namespace

sndSample::~sndSample() {
    dibFreeChannel(channel);
    fileFree(data);
    sndDeleteStream(stream);
}

sndGroup::~sndGroup() {
    int n = count();
    for (int i = 0; i < n; ++i) sndRelease(members[i]);
}

int sndInit() {
    rng = coreRandom();
    return dibInit(1, DIB_RATE);
}

void sndDone() {
    {
        Lock lock(dibLock());
        for (int i = libCount - 1; i >= 0; --i) {
            sndEntry* e = lib[i];
            if (!e) continue;
            lib[i] = nullptr;
            // Everything goes, so a group does not release its members again.
            if (sndGroup* g = asGroup(e)) g->flags &= ~(15u << SND_MEMBERS_SHIFT);
            destroy(e);
        }
        memFree(lib);
        lib = nullptr;
        libCap = libCount = 0;
        music = nullptr;
    }
    dibDone();
}

void sndSetActive(int on) { dibSetActive(on); }

void sndSetVolume(float volume, int type) {
    if (type < 0 || type >= SND_TYPES) return;
    Lock lock(dibLock());
    typeVolume[type] = volume;
    for (int i = 0; i < libCount; ++i)
        if (lib[i] && asSample(lib[i])) applyVolume(lib[i], lib[i]->volume);
}

float sndGetVolume(int type) {
    return type >= 0 && type < SND_TYPES ? typeVolume[type] : 0.0f;
}

int sndLoadLib(const char* path) {
    char* sections = (char*)memAlloc(32768);
    if (!sections) return 0;
    int n = 0, samples = 0;
    int listed = iniSections(path, sections, 32768);
    int problem = fileLastProblem();
    if (listed > 0) {
        for (const char* sec = sections; *sec; sec += std::strlen(sec) + 1) {
            if (strCompareNoCase(sec, "main") == 0) continue;
            char name[256];
            std::strncpy(name, sec, 255);
            name[255] = 0;
            char file[256];
            std::strncpy(file, iniGetString(path, name, "name"), 255);
            file[255] = 0;
            samples += file[0] != 0;
            // Every section makes its own entry, even one a group made already.
            if (file[0] ? loadSample(path, name, file) : loadGroup(path, name, 0)) ++n;
        }
    } else if (problem == FILE_MISSING) {
        errPrint("sndLoadLib(): %s not found: the game runs without sound effects\n", path);
    }
    // (A file that is there but cannot be read was logged when it was opened.)
    if (samples == 0 && problem == FILE_FOUND)
        errPrint("sndLoadLib(): %s names no sound files: the game runs without sound effects\n", path);
    memFree(sections);
    return n;
}

sndEntry* sndFind(const char* name) {
    if (!name) return nullptr;
    Lock lock(dibLock());
    for (int i = 0; i < libCount; ++i)
        if (lib[i] && strCompareNoCase(lib[i]->name, name) == 0) return lib[i];
    return nullptr;
}

int sndCount() {
    Lock lock(dibLock());
    int n = 0;
    for (int i = 0; i < libCount; ++i) n += lib[i] != nullptr;
    return n;
}

sndEntry* sndCurrentMusic() { return music; }

sndEntry* sndPlay(const char* name, int type) {
    releaseFinished();
    if (!name || !*name || !typeAudible(type)) return nullptr;
    sndEntry* e;
    {
        Lock lock(dibLock());
        e = sndFind(name);
        if (e) {
            e = pick(e);
            if (!e) return nullptr;
        }
    }
    if (!e) {
        e = create(name, type);
        if (!e || !addEntry(e)) return nullptr;
    }
    Lock lock(dibLock());
    // An entry still marked automatic is still playing (finished ones were
    // released above) and is not restarted: the reference its first play
    // holds covers this one too. A second reference would outlive the single
    // automatic release and keep the entry and its channel forever.
    if ((e->flags & SND_AUTO) && e->refs() > 1) e->flags -= SND_REF;
    e->flags |= SND_AUTO;
    sndStart(e, 0);
    return e;
}

sndEntry* sndPlayLib(const char* name, int type) {
    releaseFinished();
    if (!name || !*name || !typeAudible(type)) return nullptr;
    Lock lock(dibLock());
    sndEntry* e = sndFind(name);
    if (!e || !asSample(e)) return nullptr;
    sndStart(e, 0);
    return e;
}

void sndStopType(int type) {
    // Only this thread changes the table, so it may be walked without the lock;
    // flags are read under it, and a music ring is refilled outside it.
    for (int i = 0; i < libCount; ++i) {
        sndEntry* e = lib[i];
        bool stop;
        {
            Lock lock(dibLock());
            stop = e && asSample(e) && e->type() == type && ((e->flags & SND_PLAYING) || IsPlay(e));
        }
        if (stop) sndStop(e);
    }
}

void sndStart(sndEntry* e, int loop) {
    if (!e) return;
    Lock lock(dibLock());
    if (loop >= 0) e->flags = (e->flags & ~SND_LOOP) | (loop ? (uint32_t)SND_LOOP : 0u);
    sndSample* s = asSample(e);
    if (!s || s->channel < 0) return;
    dibPlay(s->channel, s->stream ? 1 : (e->flags & SND_LOOP) != 0);
    e->flags |= SND_PLAYING;
    if (s->stream) e->flags |= SND_QUANT;
}

void sndStop(sndEntry* e) {
    if (!e) return;
    sndSample* s = asSample(e);
    {
        Lock lock(dibLock());
        e->flags &= ~(SND_QUANT | SND_PLAYING);
        if (s && s->channel >= 0) dibStop(s->channel);
    }
    // With SND_QUANT clear the audio thread leaves the stream and ring alone.
    if (s && s->stream && s->channel >= 0) fillRing(s);
}

int IsPlay(sndEntry* e) {
    if (!e) return 0;
    Lock lock(dibLock());
    sndSample* s = asSample(e);
    int on = s && s->channel >= 0 && dibStatus(s->channel) == 1;
    e->flags = on ? e->flags | SND_PLAYING : e->flags & ~SND_PLAYING;
    return on;
}

void sndRelease(sndEntry* e) {
    if (!e) return;
    Lock lock(dibLock());
    if (e->refs() > 1) {
        e->flags = (e->flags - SND_REF) & ~SND_AUTO;
        return;
    }
    for (int i = 0; i < libCount; ++i)
        if (lib[i] == e) lib[i] = nullptr;
    destroy(e);
}

void sndMusic(const char* name) {
    // No lock across the whole: stopping refills the ring by decoding, which
    // must not hold up the audio thread. Only this thread changes the music.
    bool named = name && *name;
    if (music && named && strCompareNoCase(name, music->name) != 0) {
        // Releasing destroys only an entry nobody else holds; one that stays
        // (a sound.ini entry used as music) must not keep playing.
        bool held;
        {
            Lock lock(dibLock());  // the audio thread writes other bits of flags
            held = music->refs() > 1;
        }
        if (held) sndStop(music);
        sndRelease(music);
        music = nullptr;
    } else if (music) {
        if (!IsPlay(music)) sndStart(music, 1);
        return;
    }
    if (!named) return;
    sndEntry* e = sndFind(name);
    if (e) {
        Lock lock(dibLock());
        setType(e, SNDTYPE_MUSIC);
        e = pick(e);
        if (!e) return;
        setType(e, SNDTYPE_MUSIC);
        applyVolume(e, e->volume);
    } else {
        sndSample* s = create(name, SNDTYPE_MUSIC);
        if (!s || !addEntry(s)) return;
        e = s;
    }
    music = e;
    sndStart(music, 1);
}

void sndMusicStop() {
    if (music) sndStop(music);
}

void sndService() {
    Lock lock(dibLock());
    const bool heard = dibHeard() != 0;
    for (int i = 0; i < libCount; ++i) {
        // Runs after every buffer the device plays: the flag check comes
        // before the type check, which costs far more and is rarely needed.
        if (!lib[i] || !(lib[i]->flags & SND_QUANT)) continue;
        sndSample* s = asSample(lib[i]);
        if (!s || !s->stream) continue;
        // Refill exactly the bytes the mixer has passed since the last call:
        // one buffer's worth (the step) while it plays, nothing while it is
        // muted, and never ahead of it when the step does not divide the ring.
        int pos = 0, step = 0;
        dibTell(s->channel, &pos, &step);
        if (step <= 0) continue;
        uint32_t o = s->streamed % SND_RING;
        uint32_t n = ((uint32_t)pos + SND_RING - o) % SND_RING;
        int loop = (s->flags & SND_LOOP) != 0;
        // Decoding is most of what music costs; where nobody hears it (a
        // replay that does not record) the ring is left as it is. The count
        // goes on all the same, so a track still ends when it would.
        if (n && heard) ringWrite(s, o, n, loop);
        s->streamed += n;
        // A track that does not loop plays out what its ring still holds.
        if (!loop && s->streamed >= s->stream->length) sndStop(s);
    }
}
