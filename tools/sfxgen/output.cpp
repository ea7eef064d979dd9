/*
 * Writes a mono sample buffer to disk, either as an unsigned 8-bit WAV built whole in memory or as
 * an Ogg Vorbis stream encoded and written page by page. The WAV path assembles the RIFF image in
 * a byte vector with little-endian helpers and writes it in one call. The Ogg path sets up
 * libvorbis and libogg state, writes the three header packets on pages of their own, then feeds
 * the buffer in chunks and drains blocks, packets and pages until the final page. Both return one
 * bool that folds in every write and the final close.
 */
#include "output.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace sfx {

namespace {

// Low byte first, as RIFF requires; only the low 16 bits of x reach the output.
void put16(std::vector<unsigned char>& v, unsigned x) {
    v.push_back(x & 255);
    v.push_back((x >> 8) & 255);
}
// Low half first, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(std::vector<unsigned char>& v, unsigned x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
void putTag(std::vector<unsigned char>& v, const char* t) { v.insert(v.end(), t, t + 4); }

// Fails if the open fails, if fewer than n bytes are written, or if the close fails; the close is
// checked because buffered bytes may only reach the disk then.
bool writeAll(const std::string& path, const void* data, size_t n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool writeWav8(const std::string& path, const Buffer& b) {
    unsigned n = (unsigned)b.size();
    std::vector<unsigned char> v;
    putTag(v, "RIFF");
    // Counts everything after this field: 4 bytes of "WAVE", 24 bytes of fmt chunk, 8 bytes of
    // data header, then the samples and the pad byte. For example, n = 1001 gives 36 + 1001 + 1 =
    // 1038.
    put32(v, 36 + n + (n & 1));
    putTag(v, "WAVE");
    putTag(v, "fmt ");
    put32(v, 16);
    put16(v, 1);  // PCM
    put16(v, 1);  // mono
    put32(v, kRate);
    put32(v, kRate);  // bytes per second
    put16(v, 1);      // block size
    put16(v, 8);      // bits per sample
    putTag(v, "data");
    put32(v, n);
    for (float s : b) {
        // Maps -1..1 onto -127..127 so that both sides have the same range, then adds 128 so
        // silence is 128. For example, -0.5 gives lround(-63.5) = -64, stored as 64.
        long q = std::lround(s * 127.0f);
        if (q > 127) q = 127;
        if (q < -127) q = -127;
        v.push_back((unsigned char)(128 + q));
    }
    // The data size field written above stays n; the pad byte is only counted in the RIFF size.
    if (n & 1) v.push_back(128);  // RIFF chunks are padded to even length
    return writeAll(path, v.data(), v.size());
}

bool writeOgg(const std::string& path, const Buffer& b, float quality, int serial) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // If the encoder cannot be set up, the whole encoding block is skipped and an empty file is
    // left behind, with false returned.
    bool ok = vorbis_encode_init_vbr(&vi, 1, kRate, quality) == 0;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "canopy sfxgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    ogg_stream_state os;
    ogg_page og;
    ogg_packet op;
    if (ok) {
        vorbis_analysis_init(&vd, &vi);
        vorbis_block_init(&vd, &vb);
        ogg_stream_init(&os, serial);
        ogg_packet h, hc, hb;
        vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hb);
        ogg_stream_packetin(&os, &h);
        ogg_stream_packetin(&os, &hc);
        ogg_stream_packetin(&os, &hb);
        // Headers on pages of their own, as decoders expect.
        while (ogg_stream_flush(&os, &og) != 0) {
            // Once one write fails, ok stays false and later writes are skipped, but the stream is
            // still drained.
            ok = ok && std::fwrite(og.header, 1, og.header_len, f) == (size_t)og.header_len;
            ok = ok && std::fwrite(og.body, 1, og.body_len, f) == (size_t)og.body_len;
        }
        const size_t chunk = 4096;
        size_t pos = 0;
        bool eos = false;
        while (!eos) {
            // n drops to 0 once pos reaches the end; that pass tells the encoder the stream is
            // over. An empty buffer reaches it on the first pass.
            size_t n = std::min(chunk, b.size() - pos);
            if (n > 0) {
                // The buffer has one array per channel; the stream is mono, so only buf[0] is
                // filled.
                float** buf = vorbis_analysis_buffer(&vd, (int)n);
                std::memcpy(buf[0], b.data() + pos, n * sizeof(float));
                pos += n;
            }
            vorbis_analysis_wrote(&vd, (int)n);  // 0 marks the end of the stream
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                while (vorbis_bitrate_flushpacket(&vd, &op)) {
                    ogg_stream_packetin(&os, &op);
                    // pageout only hands back full pages. Stopping at the page flagged
                    // end-of-stream keeps anything after it out of the file.
                    while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                        ok = ok && std::fwrite(og.header, 1, og.header_len, f) == (size_t)og.header_len;
                        ok = ok && std::fwrite(og.body, 1, og.body_len, f) == (size_t)og.body_len;
                        if (ogg_page_eos(&og)) eos = true;
                    }
                }
            }
            // On the closing pass, any partly filled page is flushed. eos is then set, so the loop
            // ends even if no page carried the end flag.
            if (n == 0) {
                // Flush whatever the last packets left on an unfinished page.
                while (ogg_stream_flush(&os, &og) != 0) {
                    ok = ok && std::fwrite(og.header, 1, og.header_len, f) == (size_t)og.header_len;
                    ok = ok && std::fwrite(og.body, 1, og.body_len, f) == (size_t)og.body_len;
                }
                eos = true;
            }
        }
        // Cleared in reverse order of setup, and only here, because these states exist only when
        // the encoder was set up.
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
    }
    // vc and vi were set up on both paths, so they are cleared on both.
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0 && ok;
}

}  // namespace sfx
