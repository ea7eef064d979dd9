// The sound library: effects and music played by name.
//
// Entries come from "data/snd/sound.ini" (sndLoadLib) or are created on demand
// for a file name. A name may stand for a group of variants, one of which is
// picked at random on each play. Every entry has a type whose volume scales it.
#pragma once
#include <cstdint>

class sndStream;

enum {
    SNDTYPE_SOUND = 0,  // effects
    SNDTYPE_MUSIC = 1,  // the background music
    SND_TYPES = 3,      // type 2 has no entries; its volume exists
};

// sndEntry::flags
enum : uint32_t {
    SND_PLAYING = 1u << 0,
    SND_LOOP = 1u << 1,
    SND_TYPE_SHIFT = 2,          // bits 2-3
    SND_QUANT = 1u << 4,         // a stream the audio thread tops up
    SND_AUTO = 1u << 5,          // release one reference once it has stopped
    SND_MEMBERS_SHIFT = 8,       // bits 8-11: members of a group
    SND_REF = 1u << 12,          // one reference (bits 12-31)
};

enum { SND_RING = 131072 };      // bytes of decoded music kept ahead of the mixer

class sndEntry {
public:
    virtual ~sndEntry() {}
    uint32_t flags = SND_REF;
    float volume = 1.0f;
    char name[64] = {};

    int type() const { return (flags >> SND_TYPE_SHIFT) & 3; }
    int refs() const { return (int)(flags >> 12); }
};

// A playable sound.
class sndSample : public sndEntry {
public:
    ~sndSample() override;
    char file[64] = {};
    float pan = 0, minVolume = 0, maxVolume = 0, minFrq = 0, maxFrq = 0;
    void* data = nullptr;          // the loaded WAV file the channel plays from
    int channel = -1;
    sndStream* stream = nullptr;   // open decoder of a streamed entry
    uint32_t streamed = 0;         // bytes written into the ring since it was filled
};

// A set of up to eight variants, each holding one reference of its member.
class sndGroup : public sndEntry {
public:
    ~sndGroup() override;
    sndEntry* members[8] = {};
    int count() const { return (flags >> SND_MEMBERS_SHIFT) & 15; }
};

int sndInit();                     // opens the device; 0 when there is none
void sndDone();
void sndSetActive(int on);
void sndSetVolume(float volume, int type);
float sndGetVolume(int type);
int sndLoadLib(const char* path);  // number of sections read

// Plays an effect by name (or a file name not in the library); the reference it
// takes is released once the sound has stopped. Null when nothing plays.
sndEntry* sndPlay(const char* name, int type = SNDTYPE_SOUND);
// Plays the first entry of that name without a reference or a variant pick.
sndEntry* sndPlayLib(const char* name, int type = SNDTYPE_SOUND);
void sndStopType(int type);
// Makes name the current music and keeps it playing, looped; null resumes it.
void sndMusic(const char* name);
void sndMusicStop();

void sndStart(sndEntry* e, int loop);
void sndStop(sndEntry* e);
int IsPlay(sndEntry* e);
void sndRelease(sndEntry* e);
// Audio thread, after each mixed buffer: tops up the rings of playing music.
void sndService();

// For tests and tools: the entry found by name (first in table order), the
// number of entries, and the current music.
sndEntry* sndFind(const char* name);
int sndCount();
sndEntry* sndCurrentMusic();
