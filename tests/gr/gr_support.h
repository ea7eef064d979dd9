// Fixtures shared by the graphics tests: a drawing canvas, hand-made sprites,
// TGA files built in memory, and a scratch program directory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "gr/gr.h"

// A direct-colour target that the blitters draw into instead of the back buffer.
struct Canvas {
    grSprite s{};
    std::vector<uint16_t> px;
    Canvas(int w, int h, uint16_t fill = 0);
    ~Canvas();
    uint16_t& at(int x, int y) { return px[(size_t)y * s.width + x]; }
};

// A sprite owned by the test (not in the table). Direct colour unless a palette
// is given; alpha optional.
struct TestSprite {
    grSprite s{};
    std::vector<uint16_t> px;
    std::vector<uint8_t> idx;
    std::vector<uint16_t> pal;
    std::vector<uint8_t> alpha;
    TestSprite(int w, int h);                       // direct, pixel (x, y) = value from fn below
    void set(int x, int y, uint16_t v) { px[(size_t)y * s.width + x] = v; }
    void setAlpha(int x, int y, uint8_t a);         // creates the plane on first use (filled 255)
    void makeIndexed(const std::vector<uint16_t>& palette);  // indices = low byte of current pixels
    void keyed(bool on) { s.refs = (s.refs & ~1u) | (on ? 1u : 0u); }
};

// TGA file bytes: header + optional 256-entry map + rows as given.
std::vector<uint8_t> tgaFile(int w, int h, int bpp, bool topDown, const std::vector<uint8_t>& rows,
                             const std::vector<uint8_t>* map = nullptr, int type = 0);

// A scratch program directory for fileLoad (set as --root, headless).
const std::string& testRoot();
void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
void writeText(const std::string& name, const std::string& text);
void removeFile(const std::string& name);

// JPEG bytes from RGB (components 3) or grey (1) samples.
std::vector<uint8_t> jpegFile(int w, int h, int components, const std::vector<uint8_t>& samples);
