// Fixtures for the window tests: a scratch directory holding layouts, images
// and a font written by the test itself, a back buffer to draw into, and
// windows that record what reaches them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/tmp_root.h"
#include "ui/wnd.h"

struct grFont;

// Solid colours of the test font's four colour bands (RGB, exact in RGB565).
extern const uint32_t kBand[4];
// Every printable letter of the test font is a solid block 10 pixels wide and
// 20 high (so a space advances 10).
enum { kGlyphW = 10, kGlyphH = 20 };

// Runs each test in a fresh directory (the working directory, so relative
// "data/..." names resolve there) with an empty INI cache and a cleared back
// buffer.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteFile(const std::string& path, const std::string& text);
    // Uncompressed 24-bit TGA; pixel (x, y) gets colour(x, y) as 0xRRGGBB.
    void WriteTga(const std::string& path, int w, int h, uint32_t (*colour)(int x, int y));
    void WriteSolidTga(const std::string& path, int w, int h, uint32_t rgb);
    // "font.tga" with its metrics, loaded (one reference held by the fixture).
    grFont* Font();

    // The back buffer: a pixel, and the columns of a row that differ from bg.
    uint16_t Pixel(int x, int y) const;
    void Clear(uint32_t rgb = 0);
    // First and last x (inclusive) on row y whose pixel is not `bg`; -1, -1 when none.
    std::pair<int, int> Span(int y, uint16_t bg = 0) const;

    std::unique_ptr<TmpProgramDir> root_;
    std::string dir_;
    std::string oldCwd_;
    grFont* font_ = nullptr;
};

uint16_t rgb565(uint32_t rgb);

// A screen stand-in that records every command reaching it.
struct Recorder : ieWnd {
    std::vector<ieWnd*> commands;
    int Command(ieWnd* sender) override {
        commands.push_back(sender);
        return 1;
    }
};
