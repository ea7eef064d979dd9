// Music streams: compressed sound files decoded to 16-bit PCM on demand.
//
// Short effects are decoded whole once; music keeps its stream open and is
// decoded piece by piece on the audio thread into a ring (see snd.cpp).
#pragma once
#include <cstdint>
#include <cstdio>

// The PCM format a stream delivers (always 16-bit signed, host order).
struct sndFormat {
    uint16_t tag = 1;        // PCM
    uint16_t channels = 0;
    uint32_t rate = 0;       // samples per second
    uint32_t bytesPerSec = 0;
    uint16_t blockAlign = 0; // bytes per frame
    uint16_t bits = 16;
    uint16_t extra = 0;
};

class sndStream {
public:
    virtual ~sndStream() {}
    // 0 on success; 1 when the file cannot be opened, 2 when it is not accepted.
    virtual int open(const char* file) { (void)file; return 1; }
    virtual void rewind() {}
    // Places up to bytes decoded bytes in dst. At the end of the stream it starts
    // again when loop is set, else fills the rest of dst with zeros (not counted).
    virtual int read(void* dst, int bytes, int loop) { (void)dst; (void)bytes; (void)loop; return 0; }
    virtual int close(int code) { return code; }

    sndFormat format;
    uint32_t length = 0;    // total decoded bytes
    uint32_t position = 0;  // decoded bytes delivered since the last rewind
};

// Ogg Vorbis through Tremor, the integer decoder. Reads the disk only, never a pack.
class sndOggStream : public sndStream {
public:
    sndOggStream();
    ~sndOggStream() override;
    int open(const char* file) override;
    void rewind() override;
    int read(void* dst, int bytes, int loop) override;
    int close(int code) override;

private:
    void* vf;          // OggVorbis_File, kept out of this header
    FILE* file = nullptr;
};

// A new, unopened stream for the file by its extension ("ogg", any case), or
// null. Release it with sndDeleteStream.
sndStream* sndOpenStream(const char* file);
void sndDeleteStream(sndStream* s);
