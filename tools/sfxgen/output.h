// Writing finished sounds: 8-bit mono WAV for the effects the mixer plays
// straight from memory, Ogg Vorbis for music and for effects that are decoded
// whole when loaded.
#pragma once
#include <string>

#include "dsp.h"

namespace sfx {

// Unsigned 8-bit mono PCM at kRate with the plain 44-byte header. Returns false
// when the file cannot be written.
bool writeWav8(const std::string& path, const Buffer& b);

// 16-bit mono Ogg Vorbis at kRate, variable bit rate at the given quality
// (-0.1 to 1.0). The stream serial is fixed so the bytes never change between
// builds. Returns false when the file cannot be written or encoding fails.
bool writeOgg(const std::string& path, const Buffer& b, float quality, int serial);

}  // namespace sfx
