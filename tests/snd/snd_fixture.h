// Shared set-up of the sound tests: a temporary program directory, a fake wave
// device the test drives by hand, and small WAV builders.
#pragma once
#include <memory>

#include "common/tmp_root.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

// The device the mixer plays through in tests. done() plays one buffer, as the
// host's audio thread would.
struct FakeDevice {
    static bool openOk;
    static bool deaf;  // nobody hears the output (a headless run that does not record)
    static int opens, closes;
    static std::vector<int16_t> queued;  // everything queued, in order
    static void done();                  // one finished buffer
    static int buffers();                // buffers queued so far
    static std::vector<int16_t> lastBuffer();
};

class SndTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file under the temporary program directory (folders made as needed).
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
    void writeText(const std::string& name, const std::string& text);
    // The log of this test so far, without the banner line.
    std::string log();
    std::unique_ptr<TmpProgramDir> dir;
    std::string root;
};

// A WAV file: "RIFF", "WAVEfmt " with the given fields, "data" with the samples.
std::vector<uint8_t> makeWav(const std::vector<uint8_t>& samples, uint32_t rate = 22050, int format = 1,
                             int channels = 1, int bits = 8);
// The bytes of a committed fixture in tests/snd/fixtures.
std::vector<uint8_t> fixture(const char* name);
