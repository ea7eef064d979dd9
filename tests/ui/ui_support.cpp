/*
 * Test helpers for the UI fixture: SetUp makes a fresh TmpProgramDir and a cleared 320x240 16-bit
 * target, and the writers put layouts, TGA images and a banded font under that directory. Font
 * builds lazily and is released in TearDown.
 */
#include "res/file.h"
#include "core/log.h"
#include "ui_support.h"
#include "common/tga.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gr/gr.h"
#include "host/host.h"
#include "res/ini.h"

const uint32_t kBand[4] = {0xF80000, 0x00FC00, 0x0000F8, 0xF8FC00};

uint16_t rgb565(uint32_t rgb) { return grRGB565(rgb); }

void UiTest::SetUp() {
    root_.reset(new TmpProgramDir);
    dir_ = root_->root;
    std::filesystem::create_directories(dir_ + "/data/ini");
    // The target is created only once and reused by later tests.
    if (!grGetTarget()) grInit(320, 240, 16, 0);
    ASSERT_NE(grGetTarget(), nullptr);
    Clear(0);
}

void UiTest::TearDown() {
    grReleaseSprite(font_);
    font_ = nullptr;
    root_.reset();
}

void UiTest::WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(dir_) / path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    iniFree();  // a cached copy would hide the new text
}

void UiTest::WriteTga(const std::string& path, int w, int h, uint32_t (*colour)(int x, int y)) {
    WriteFile(path, tgaImage(w, h, colour));
}

void UiTest::WriteSolidTga(const std::string& path, int w, int h, uint32_t rgb) { WriteFile(path, tgaSolid(w, h, rgb)); }

// Four bands of 20 rows, each a solid colour; every printable code uses the
// same 10-pixel cell, so widths are simple sums.
grFont* UiTest::Font() {
    if (font_) return font_;
    // The glyph sheet is 10 by 80 pixels, and row y takes band y / 20, so row 45 is band 2.
    WriteTga("data/font.tga", kGlyphW, kGlyphH * 4, [](int, int y) { return kBand[y / kGlyphH]; });
    std::string fh = "1 0 20 94\n";
    // There is one metrics line for each code from 33 to 126, 94 in all.
    for (int c = 33; c <= 126; ++c) fh += std::to_string(c) + " 0 0 10 0\n";
    WriteFile("data/font.fh", fh);
    font_ = grGetFont("data/font.tga");
    return font_;
}

uint16_t UiTest::Pixel(int x, int y) const {
    grSprite* t = grGetTarget();
    // The pitch is counted in bytes, and each pixel is read as 16 bits.
    return ((const uint16_t*)(t->pixels + y * t->pitch))[x];
}

// Alpha 0xFF is added so the fill is opaque.
void UiTest::Clear(uint32_t rgb) { grFillRect(0, 0, 320, 240, 0xFF000000u | rgb); }

std::pair<int, int> UiTest::Span(int y, uint16_t bg) const {
    int first = -1, last = -1;
    for (int x = 0; x < 320; ++x)
        if (Pixel(x, y) != bg) {
            // The first hit is kept, and later hits only move last.
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}
