// TGA and JPEG decoding: decoder choice, orientation, depths and conversion,
// and refusal of files the decoders do not understand.
#include <gtest/gtest.h>
#include <cstring>
#include "gr_support.h"
#include "gr/image.h"
#include "core/mem.h"

namespace {

// decode() takes over a memAlloc'd buffer.
int decodeBytes(grImage* img, const std::vector<uint8_t>& bytes) {
    uint8_t* b = (uint8_t*)memAlloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty()) std::memcpy(b, bytes.data(), bytes.size());
    return img->decode(b, (int)bytes.size());
}

struct Img {
    grImage* p;
    explicit Img(const char* name) : p(grCreateImage(name)) {}
    ~Img() { grDestroyImage(p); }
    grImage* operator->() { return p; }
};

std::vector<uint16_t> toRGB565(grImage* img) {
    std::vector<uint16_t> out((size_t)img->width * img->height, 0xAAAA);
    EXPECT_EQ(img->convertRGB((uint8_t*)out.data(), 2, img->width * 2, 5, 6, 5, 0, 11, 5, 0, 0, img->width,
                              img->height), 0);
    return out;
}

TEST(Image, DecoderChosenByLowercasedName) {
    struct Case { const char* name; bool tga, jpg; } cases[] = {
        {"Logo.TGA", true, false}, {"a.tga.jpg", true, false}, {"data/photo.JPG", false, true},
        {"x.png", false, false},   {"tga", false, false},
    };
    for (auto& c : cases) {
        Img img(c.name);
        bool isTga = img.p && img->palette() != nullptr;  // only the TGA decoder has a palette
        EXPECT_EQ(img.p != nullptr, c.tga || c.jpg) << c.name;
        if (img.p) {
            EXPECT_EQ(isTga, c.tga) << c.name;
        }
    }
    EXPECT_EQ(grCreateImage(nullptr), nullptr);
}

TEST(Image, BottomUpAndTopDownGiveTheSameRows) {
    // 2 x 2, 24 bits: top row red, blue; bottom row green, white.
    std::vector<uint8_t> top = {0, 0, 255, 255, 0, 0}, bottom = {0, 255, 0, 255, 255, 255};
    std::vector<uint8_t> td = top, bu = bottom;
    td.insert(td.end(), bottom.begin(), bottom.end());
    bu.insert(bu.end(), top.begin(), top.end());
    Img a("a.tga"), b("b.tga");
    ASSERT_EQ(decodeBytes(a.p, tgaFile(2, 2, 24, true, td)), 0);
    ASSERT_EQ(decodeBytes(b.p, tgaFile(2, 2, 24, false, bu)), 0);
    std::vector<uint16_t> want = {0xF800, 0x001F, 0x07E0, 0xFFFF};
    EXPECT_EQ(toRGB565(a.p), want);
    EXPECT_EQ(toRGB565(b.p), want);
}

TEST(Image, DepthsConvertByTruncation) {
    {
        Img img("g.tga");  // 8 bits, no colour map: the grey palette
        ASSERT_EQ(decodeBytes(img.p, tgaFile(1, 1, 8, true, {200})), 0);
        EXPECT_EQ(img->bitsPerPixel, 8);
        EXPECT_EQ(toRGB565(img.p)[0], 0xCE59);
        uint8_t row[2] = {0, 0};
        EXPECT_EQ(img->copyRows(row, 2), 0);
        EXPECT_EQ(row[0], 200);
    }
    {
        Img img("p.tga");  // 32 bits: blue FF, green 80, red 01, alpha 40
        ASSERT_EQ(decodeBytes(img.p, tgaFile(1, 1, 32, true, {0xFF, 0x80, 0x01, 0x40})), 0);
        EXPECT_EQ(toRGB565(img.p)[0], 0x041F);
        uint8_t a = 0;
        img->convertChannel(&a, 1, 1, 8, 0, 1, 1);
        EXPECT_EQ(a, 0x40);
        EXPECT_EQ(img->copyRows(&a, 1), -1);  // rows are copied only for 8-bit images
    }
    {
        Img img("h.tga");  // 16 bits: 5-bit green 31 becomes 62; no alpha channel
        ASSERT_EQ(decodeBytes(img.p, tgaFile(1, 1, 16, true, {0xFF, 0x7F})), 0);
        EXPECT_EQ(toRGB565(img.p)[0], 0xFFDF);
        uint8_t a = 0x55;
        img->convertChannel(&a, 1, 1, 8, 0, 1, 1);
        EXPECT_EQ(a, 0);
    }
    {
        Img img("m.tga");  // colour map: entries are blue, green, red
        std::vector<uint8_t> map(768, 0);
        map[3 * 5] = 10, map[3 * 5 + 1] = 200, map[3 * 5 + 2] = 255;
        ASSERT_EQ(decodeBytes(img.p, tgaFile(1, 1, 8, true, {5}, &map)), 0);
        EXPECT_EQ(toRGB565(img.p)[0], (31 << 11) | (50 << 5) | 1);
        EXPECT_EQ(img->palette()[15], 10);
    }
}

// Larger images through every depth the game ships: each pixel lands in its
// place (odd width, stored bottom-up, padded destination rows) with the
// truncated channels, and the alpha plane with its own pitch.
TEST(Image, WholeImagesConvertEveryPixel) {
    const int w = 5, h = 3, pitch = 2 * w + 6;
    std::vector<uint8_t> map(768);
    for (size_t i = 0; i < map.size(); ++i) map[i] = (uint8_t)(i * 37 + 11);
    for (int bpp : {8, 24, 32}) {
        SCOPED_TRACE(bpp);
        int n = bpp / 8;
        std::vector<uint8_t> rows((size_t)w * h * n);
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = (uint8_t)(i * 73 + 5);
        Img img("w.tga");
        ASSERT_EQ(decodeBytes(img.p, tgaFile(w, h, bpp, false, rows, bpp == 8 ? &map : nullptr)), 0);
        std::vector<uint8_t> px((size_t)pitch * h, 0xEE), alpha((size_t)(w + 3) * h, 0xEE);
        ASSERT_EQ(img->convertRGB(px.data(), 2, pitch, 5, 6, 5, 0, 11, 5, 0, 0, w, h), 0);
        ASSERT_EQ(img->convertChannel(alpha.data(), 1, w + 3, 8, 0, w, h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &rows[((size_t)(h - 1 - y) * w + x) * n];  // stored bottom row first
                const uint8_t* bgr = bpp == 8 ? &map[3 * (size_t)p[0]] : p;
                uint16_t want = (uint16_t)((bgr[2] >> 3) << 11 | (bgr[1] >> 2) << 5 | bgr[0] >> 3);
                uint16_t got = (uint16_t)(px[(size_t)y * pitch + 2 * x] | px[(size_t)y * pitch + 2 * x + 1] << 8);
                EXPECT_EQ(got, want) << x << "," << y;
                uint8_t a = bpp == 32 ? p[3] : bgr[0];  // else the blue of the pixel (or its palette entry)
                EXPECT_EQ(alpha[(size_t)y * (w + 3) + x], a) << x << "," << y;
            }
        for (int y = 0; y < h; ++y)  // the padding is left alone
            for (int i = 2 * w; i < pitch; ++i) EXPECT_EQ(px[(size_t)y * pitch + i], 0xEE);
    }
}

TEST(Image, ConversionKeepsOtherDestinationBits) {
    Img img("k.tga");
    ASSERT_EQ(decodeBytes(img.p, tgaFile(1, 1, 24, true, {0xFF, 0xFF, 0xFF})), 0);
    uint8_t px[2] = {0xAA, 0xAA};
    img->convertRGB(px, 2, 2, 0, 0, 4, 0, 0, 0, 4, 0, 1, 1);  // only 4 bits of blue at bit 4
    EXPECT_EQ(px[0], 0xFA);
    EXPECT_EQ(px[1], 0xAA);
}

TEST(Image, UnsupportedOrShortTgaFilesAreRefused) {
    std::vector<uint8_t> good = tgaFile(3, 2, 24, true, std::vector<uint8_t>(18, 7));
    auto with = [&](int at, uint8_t v) { auto f = good; f[at] = v; return f; };
    std::vector<uint8_t> map(768, 0);
    auto mapped = tgaFile(2, 1, 8, true, {1, 2}, &map);
    auto cut = [](std::vector<uint8_t> f, size_t n) { f.resize(n); return f; };
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"short header", cut(good, 17)},
        {"one pixel byte missing", cut(good, good.size() - 1)},
        {"ID field", with(0, 4)},
        {"run-length type", with(2, 10)},
        {"type 0", with(2, 0)},
        {"15 bits", with(16, 15)},
        {"zero width", with(12, 0)},
        {"map of 255 entries", [&] { auto f = mapped; f[5] = 255, f[6] = 0; return f; }()},
        {"map of 32-bit entries", [&] { auto f = mapped; f[7] = 32; return f; }()},
        {"map cut short", cut(mapped, 18 + 700)},
        {"huge size", [&] { auto f = good; f[12] = f[13] = f[14] = f[15] = 0xFF; return f; }()},
    };
    {
        Img img("ok.tga");
        EXPECT_EQ(decodeBytes(img.p, good), 0);
        Img img2("ok.tga");
        EXPECT_EQ(decodeBytes(img2.p, mapped), 0);
    }
    for (auto& c : cases) {
        Img img("bad.tga");
        EXPECT_EQ(decodeBytes(img.p, c.bytes), 1) << c.what;
        EXPECT_EQ(img->width, 0) << c.what;
        uint16_t px = 0;
        EXPECT_EQ(img->convertRGB((uint8_t*)&px, 2, 2, 5, 6, 5, 0, 11, 5, 0, 0, 1, 1), -1) << c.what;
    }
}

TEST(Image, JpegColourAndGreyscale) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 8; i++) rgb.insert(rgb.end(), {255, 0, 0});
    Img img("a.jpg");
    ASSERT_EQ(decodeBytes(img.p, jpegFile(16, 8, 3, rgb)), 0);
    EXPECT_EQ(img->width, 16);
    EXPECT_EQ(img->height, 8);
    EXPECT_EQ(img->bitsPerPixel, 24);
    EXPECT_EQ(img->palette(), nullptr);
    EXPECT_EQ(img->copyRows(nullptr, 0), -1);
    uint16_t px = toRGB565(img.p)[5];
    EXPECT_EQ(px >> 11, 31);
    EXPECT_LE((px >> 5) & 63, 1);
    uint8_t red = 0;
    img->convertChannel(&red, 1, 1, 8, 0, 1, 1);  // the red sample
    EXPECT_GE(red, 250);

    // Greyscale files become direct colour.
    Img grey("g.jpg");
    ASSERT_EQ(decodeBytes(grey.p, jpegFile(8, 8, 1, std::vector<uint8_t>(64, 200))), 0);
    EXPECT_EQ(grey->bitsPerPixel, 24);
    EXPECT_EQ(toRGB565(grey.p)[9], 0xCE59);
}

TEST(Image, BrokenJpegFilesEndSafely) {
    std::vector<uint8_t> rgb(32 * 32 * 3);
    for (size_t i = 0; i < rgb.size(); i++) rgb[i] = (uint8_t)(i * 37);
    std::vector<uint8_t> good = jpegFile(32, 32, 3, rgb);
    {
        Img img("x.jpg");
        EXPECT_EQ(decodeBytes(img.p, std::vector<uint8_t>(good.begin(), good.begin() + 20)), 1);
        EXPECT_EQ(img->width, 0);
    }
    {
        // Data that stops inside the scan: the decoder sees an end marker and
        // finishes the picture without reading past the buffer.
        Img img("x.jpg");
        int r = decodeBytes(img.p, std::vector<uint8_t>(good.begin(), good.begin() + good.size() * 2 / 3));
        EXPECT_EQ(r, 0);
        EXPECT_EQ(img->width, 32);
    }
    {
        Img img("x.jpg");
        EXPECT_EQ(decodeBytes(img.p, std::vector<uint8_t>(300, 0x5A)), 1);
        Img img2("x.jpg");
        EXPECT_EQ(decodeBytes(img2.p, {}), 1);
        Img img3("x.jpg");
        auto flipped = good;
        for (size_t i = 200; i < flipped.size(); i += 7) flipped[i] ^= 0xFF;
        // Refused or decoded at its own size; the sanitizer build checks the reads.
        if (decodeBytes(img3.p, flipped) == 0) {
            EXPECT_EQ(img3->width, 32);
        } else {
            EXPECT_EQ(img3->width, 0);
        }
    }
}

}  // namespace
