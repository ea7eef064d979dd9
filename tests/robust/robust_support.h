// Builders of small files, sound and malformed, for the robustness tests, and
// the log as lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s);
// TGA: 18-byte header (type, depth, size, descriptor as given), optional
// 768-byte map, then pixelBytes bytes of pixels.
Bytes tgaBytes(int type, int bpp, int w, int h, bool map, size_t pixelBytes, uint8_t idLength = 0,
               uint8_t descriptor = 0x20);
// JPEG from libjpeg: colour or grey; scans > 0 writes a progressive file of
// that many scans (grey only: a DC pass and successive-approximation AC passes).
Bytes jpegBytes(int w, int h, int comps, int scans = 0);
// WAV: fmt fields as given, data chunk claiming dataClaim bytes, holding the
// first `held` of them.
Bytes wavBytes(int format, int channels, int bits, uint32_t dataClaim, uint32_t held);
// A committed fixture of the sound tests.
Bytes soundFixture(const char* name);

// Lines of "gerr.log" under root after the banner line (the log is closed first).
std::vector<std::string> logLines(const std::string& root);
