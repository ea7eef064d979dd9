// Fill, sprite and text drawing, each beside memcpy, a plain loop, SDL2 and pixman.
#include "gr_bench.h"

using namespace grb;

namespace {

// ---- plain per-pixel loops with the same arithmetic, written the obvious way ----

uint16_t plainBlend(uint16_t s, uint16_t d, int a) {
    // Each RGB565 field is worked on under its own mask: the gap between the source and
    // destination field, times a and shifted down 8, moves the destination a/256 of the way; e.g.
    // blue 0 toward 31 at a = 128 gives 31 * 128 >> 8 = 15.
    int t = 0;
    for (int M : {0xF800, 0x07E0, 0x001F}) t |= (d & M) + (((((int)(s & M) - (int)(d & M)) * a) >> 8) & M);
    return (uint16_t)t;
}
// The fields are summed where they sit, so an overflowing field shows as a sum above its mask and
// is clamped to it; e.g. green 0x07E0 + 0x0020 = 0x0800 becomes 0x07E0, and red can reach 0x1F000,
// which an int holds.
uint16_t plainAdd(uint16_t s, uint16_t d) {
    int r = (s & 0xF800) + (d & 0xF800), g = (s & 0x07E0) + (d & 0x07E0), b = (s & 0x001F) + (d & 0x001F);
    if (r > 0xF800) r = 0xF800;
    if (g > 0x07E0) g = 0x07E0;
    if (b > 0x001F) b = 0x001F;
    return (uint16_t)(r | g | b);
}

// The pixel rules the plain loops can apply, chosen per registered operation.
enum Kind { COPY, KEY, ALPHA, ADD };

// One pixel of a plain loop, by kind.
inline void plainPixel(Kind k, uint16_t& d, uint16_t s, uint8_t a, int copyAbove) {
    switch (k) {
    case COPY: d = s; break;
    // A source value of 0 is the colour key and leaves the screen pixel as it was; ADD skips it
    // the same way.
    case KEY: if (s) d = s; break;
    case ADD: if (s) d = plainAdd(s, d); break;
    case ALPHA:
        // Alpha 0 to 15 leaves the pixel alone and alpha above the caller's copyAbove copies it
        // outright; only values between are blended, e.g. 200 with copyAbove 240 blends while 255
        // copies.
        if (a <= 15) break;
        if (a > copyAbove) d = s;
        else d = plainBlend(s, d, a);
        break;
    }
}

// A w x h sprite in all the forms the references need.
struct Sprite {
    // Rows are padded to an even pixel count by (w + 1) & ~1, so a 25-wide sprite has a stride of
    // 26 while a 64-wide one stays at 64.
    int w, h, stride;  // stride: pixels per row, even as the game pads them
    // Only px is padded; alpha, argb and keyArgb are packed w to a row, which is why the loops
    // index them with j * w rather than stride.
    std::vector<uint16_t> px;
    std::vector<uint8_t> alpha;
    std::vector<uint32_t> argb, keyArgb;
    // Three headers over the same px: plain, keyed (differing only in the low bit of refs) and
    // alphaS, the only one given the alpha plane.
    grSprite plain{}, keyed{}, alphaS{};
    // The SDL surfaces wrap px or argb without a pixel copy of their own, each set for one blend
    // rule; the textures feed the renderer path of the mirrored operations.
    SDL_Surface *s565, *s565key, *s565add, *sArgb;
    SDL_Texture *tArgb, *tKey;
    pixman_image_t *p565, *pMask, *pKey;

    Sprite(int w_, int h_)
        : w(w_), h(h_), stride((w_ + 1) & ~1), px(stride * h_), alpha(w_ * h_), argb(w_ * h_), keyArgb(w_ * h_) {
        // A fresh generator with the fixed seed each time, so two sprites of the same size get
        // identical pixels in every run.
        Lcg r;
        for (int i = 0; i < w * h; i++) {
            // i counts packed pixels; its row and column are rebuilt to land in the padded px.
            uint16_t& q = px[i / w * stride + i % w];
            // About one pixel in four is 0, the key colour; the rest are r.next() * 2 + 1, odd and
            // so never 0, and at most 0xFFFF.
            q = r.next() % 4 == 0 ? 0 : (uint16_t)(r.next() * 2 + 1);
            int v = r.next() % 10;
            // v from 0 to 9 gives three tenths fully transparent, three tenths opaque and the rest
            // 16 to 239, inside the blending band of every threshold the plain loops pass (239,
            // 240, 254).
            alpha[i] = v < 3 ? 0 : v < 6 ? 255 : (uint8_t)(16 + r.next() % 224);
            uint32_t p = q;
            // Each RGB565 field moves to the top of its 8-bit byte with the low bits 0, e.g. red
            // 31 becomes 0xF8 in bits 16 to 23.
            uint32_t rgb = ((p >> 11) << 19) | (((p >> 5) & 63) << 10) | ((p & 31) << 3);
            argb[i] = (uint32_t)alpha[i] << 24 | rgb;
            // Opaque where the pixel is non-zero and fully transparent where it is 0, so pixman's
            // OVER gives the colour-key result.
            keyArgb[i] = (p ? 0xFF000000u : 0) | rgb;
        }
        auto init = [&](grSprite& s) {
            s.width = (int16_t)w, s.height = s.imageHeight = (int16_t)h;
            s.clipRight = (int16_t)w, s.clipBottom = (int16_t)h;
            s.pitch = (uint16_t)(stride * 2);
            s.period = s.frames = 1;
            s.refs = 2;
            s.pixels = (uint8_t*)px.data();
        };
        init(plain), init(keyed), init(alphaS);
        keyed.refs |= 1;
        alphaS.alpha = alpha.data();
        // The pitch is stride * 2 so SDL steps over the padding pixel of odd-width rows.
        s565 = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 16, stride * 2, SDL_PIXELFORMAT_RGB565);
        SDL_SetSurfaceBlendMode(s565, SDL_BLENDMODE_NONE);
        s565key = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 16, stride * 2, SDL_PIXELFORMAT_RGB565);
        // Key 0 matches the KEY rule of plainPixel.
        SDL_SetColorKey(s565key, SDL_TRUE, 0);
        s565add = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 16, stride * 2, SDL_PIXELFORMAT_RGB565);
        SDL_SetSurfaceBlendMode(s565add, SDL_BLENDMODE_ADD);
        sArgb = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(sArgb, SDL_BLENDMODE_BLEND);
        tArgb = SDL_CreateTextureFromSurface(screen().ren, sArgb);
        SDL_SetTextureBlendMode(tArgb, SDL_BLENDMODE_BLEND);
        tKey = SDL_CreateTextureFromSurface(screen().ren, s565key);
        p565 = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, (uint32_t*)px.data(), stride * 2);
        // With no bits given pixman allocates the mask, and its row stride may exceed w, so alpha
        // is copied in row by row below.
        pMask = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
        for (int y = 0; y < h; y++)
            std::memcpy((uint8_t*)pixman_image_get_data(pMask) + y * pixman_image_get_stride(pMask), &alpha[y * w], w);
        pKey = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, keyArgb.data(), w * 4);
    }

    // Plain loop: unscaled when dw x dh is the sprite's size, else
    // nearest-neighbour with 16.16 steps; optionally mirrored.
    void plainDraw(Kind k, int x, int y, int dw, int dh, bool mirror, int copyAbove) const {
        // Screen pixels are written with no bounds test, so the drawn rectangle must lie within
        // 320 x 240.
        uint16_t* scr = screen().px.data();
        if (dw == w && dh == h) {
            for (int j = 0; j < h; j++)
                for (int i = 0; i < w; i++) {
                    // When mirrored, source column i lands at x + w - 1 - i, so the first column
                    // goes to the right edge.
                    int dx = mirror ? x + w - 1 - i : x + i;
                    plainPixel(k, scr[(y + j) * W + dx], px[j * stride + i], alpha[j * w + i], copyAbove);
                }
            return;
        }
        // Steps are source pixels per destination pixel in 16.16; e.g. 25 drawn at 50 gives (25 <<
        // 16) / 50 = 32768, half a pixel, so destination column 3 reads source 1; 64 drawn at 48
        // gives 87381 and column 47 reads 62.
        uint32_t stepX = ((uint32_t)w << 16) / dw, stepY = ((uint32_t)h << 16) / dh;
        for (int j = 0; j < dh; j++) {
            int sy = (int)((j * stepY) >> 16);
            for (int i = 0; i < dw; i++) {
                int sx = (int)((i * stepX) >> 16);
                int dx = mirror ? x + dw - 1 - i : x + i;
                plainPixel(k, scr[(y + j) * W + dx], px[sy * stride + sx], alpha[sy * w + sx], copyAbove);
            }
        }
    }
};

// pixman transforms map destination to source coordinates, so the scale is source over destination
// size: 25 into 50 gives 0.5 in 16.16 fixed point.
pixman_image_t* scaledView(pixman_image_t* img, int w, int h, int dw, int dh, bool mirror) {
    pixman_image_t* v = pixman_image_ref(img);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_int_to_fixed(w) / dw, pixman_int_to_fixed(h) / dh);
    // Negating the x scale and adding w sends destination pixel centre 0.5 to w - 0.5, the last
    // source column.
    if (mirror) {
        t.matrix[0][0] = -t.matrix[0][0];
        t.matrix[0][2] = pixman_int_to_fixed(w);
    }
    pixman_image_set_transform(v, &t);
    // Nearest sampling, as in the plain loop's scaled path.
    pixman_image_set_filter(v, PIXMAN_FILTER_NEAREST, nullptr, 0);
    return v;
}

void spriteOps(int n) {
    // Never freed: the registered lambdas keep this raw pointer and run until the program ends.
    Sprite* s = new Sprite(n, n);  // lives for the whole run
    const int x = 100, y = 60;
    std::string p = "sprite" + std::to_string(n) + "/";
    // Two bytes per RGB565 pixel: 1250 for n = 25, 8192 for n = 64.
    size_t bytes = (size_t)n * n * 2;
    Screen& sc = screen();
    // Each SDL blit works on a fresh copy of r, since SDL_BlitSurface writes the clipped rectangle
    // back into its destination argument.
    SDL_Rect r{x, y, n, n};

    registerOp({p + "copy", bytes, [=] { grDrawSprite(x, y, &s->plain, 0); },
                [=] { s->plainDraw(COPY, x, y, n, n, false, 0); },
                [=, &sc] { SDL_Rect d = r; SDL_BlitSurface(s->s565, nullptr, sc.sdl, &d); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_SRC, s->p565, nullptr, sc.pix, 0, 0, 0, 0, x, y, n, n); }});
    // pixman composites pKey, whose alpha is only 0 or 255, with OVER in place of a colour key.
    registerOp({p + "key", bytes, [=] { grDrawSprite(x, y, &s->keyed, 0); },
                [=] { s->plainDraw(KEY, x, y, n, n, false, 0); },
                [=, &sc] { SDL_Rect d = r; SDL_BlitSurface(s->s565key, nullptr, sc.sdl, &d); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_OVER, s->pKey, nullptr, sc.pix, 0, 0, 0, 0, x, y, n, n); }});
    // SDL blends from the ARGB8888 copy, pixman from the 565 pixels through the a8 mask.
    registerOp({p + "alpha", bytes, [=] { grDrawSprite(x, y, &s->alphaS, 0); },
                [=] { s->plainDraw(ALPHA, x, y, n, n, false, 240); },
                [=, &sc] { SDL_Rect d = r; SDL_BlitSurface(s->sArgb, nullptr, sc.sdl, &d); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_OVER, s->p565, s->pMask, sc.pix, 0, 0, 0, 0, x, y, n, n); }});
    registerOp({p + "add", bytes, [=] { grDrawSpriteEx(GRMODE_ADD, x, y, n, n, &s->plain, 0, 0, n, n, 0); },
                [=] { s->plainDraw(ADD, x, y, n, n, false, 0); },
                [=, &sc] { SDL_Rect d = r; SDL_BlitSurface(s->s565add, nullptr, sc.sdl, &d); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_ADD, s->p565, nullptr, sc.pix, 0, 0, 0, 0, x, y, n, n); }});

    // Scaled: the leaf grows to twice its size, the big sprite shrinks to 3/4.
    int d = n < 40 ? 2 * n : n * 3 / 4;
    // For n = 25, d = 50 and 5000 bytes; for n = 64, d = 48 and 4608 bytes.
    size_t dbytes = (size_t)d * d * 2;
    SDL_Rect rd{x, y, d, d};
    pixman_image_t* sv = scaledView(s->p565, n, n, d, d, false);
    pixman_image_t* mv = scaledView(s->pMask, n, n, d, d, false);
    registerOp({p + "scaled_alpha", dbytes, [=] { grDrawSpriteScaled(x, y, d, d, &s->alphaS, 0, 0, n, n, 0); },
                [=] { s->plainDraw(ALPHA, x, y, d, d, false, 254); },
                [=, &sc] { SDL_Rect q = rd; SDL_BlitScaled(s->sArgb, nullptr, sc.sdl, &q); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_OVER, sv, mv, sc.pix, 0, 0, 0, 0, x, y, d, d); }});
    registerOp({p + "scaled_add", dbytes, [=] { grDrawSpriteEx(GRMODE_ADD, x, y, d, d, &s->plain, 0, 0, n, n, 0); },
                [=] { s->plainDraw(ADD, x, y, d, d, false, 0); },
                [=, &sc] { SDL_Rect q = rd; SDL_BlitScaled(s->s565add, nullptr, sc.sdl, &q); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_ADD, sv, nullptr, sc.pix, 0, 0, 0, 0, x, y, d, d); }});

    // Mirrored (the hero facing the other way).
    pixman_image_t* smv = scaledView(s->p565, n, n, n, n, true);
    pixman_image_t* mmv = scaledView(s->pMask, n, n, n, n, true);
    pixman_image_t* kmv = scaledView(s->pKey, n, n, n, n, true);
    // Ours is given width -n for the mirrored draw; the SDL reference flips through the renderer
    // and flushes it, so its drawing happens inside the timed call.
    registerOp({p + "mirrored_alpha", bytes, [=] { grDrawSpriteRect(x, y, -n, n, &s->alphaS, 0, 0, 0); },
                [=] { s->plainDraw(ALPHA, x, y, n, n, true, 239); },
                [=, &sc] { SDL_RenderCopyEx(sc.ren, s->tArgb, nullptr, &r, 0, nullptr, SDL_FLIP_HORIZONTAL); SDL_RenderFlush(sc.ren); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_OVER, smv, mmv, sc.pix, 0, 0, 0, 0, x, y, n, n); }});
    registerOp({p + "mirrored_key", bytes, [=] { grDrawSpriteRect(x, y, -n, n, &s->keyed, 0, 0, 0); },
                [=] { s->plainDraw(KEY, x, y, n, n, true, 0); },
                [=, &sc] { SDL_RenderCopyEx(sc.ren, s->tKey, nullptr, &r, 0, nullptr, SDL_FLIP_HORIZONTAL); SDL_RenderFlush(sc.ren); },
                [=, &sc] { pixman_image_composite32(PIXMAN_OP_OVER, kmv, nullptr, sc.pix, 0, 0, 0, 0, x, y, n, n); }});
}

void fillOps() {
    Screen& sc = screen();
    // One whole RGB565 frame, 320 * 240 * 2 = 153600 bytes.
    const size_t frame = (size_t)W * H * 2;
    // pixman_fill takes its stride in 32-bit words, so W / 2 = 160 covers one 640-byte row at 16
    // bits per pixel.
    registerOp({"fill/solid", frame, [] { grFillRect(0, 0, W, H, 0xFF336699); },
                [&sc] { uint16_t v = grRGB565(0xFF336699); for (int i = 0; i < W * H; i++) sc.px[i] = v; },
                [&sc] { SDL_FillRect(sc.sdl, nullptr, grRGB565(0xFF336699)); },
                [&sc] { pixman_fill((uint32_t*)sc.px.data(), W / 2, 16, 0, 0, W, H, grRGB565(0xFF336699)); }});
    // A colour whose two bytes differ, which no memset can fill.
    registerOp({"fill/solid_151e", frame, [] { grFillRect(0, 0, W, H, 0xFF10A0F0); },
                [&sc] { uint16_t v = grRGB565(0xFF10A0F0); for (int i = 0; i < W * H; i++) sc.px[i] = v; },
                [&sc] { SDL_FillRect(sc.sdl, nullptr, grRGB565(0xFF10A0F0)); },
                [&sc] { pixman_fill((uint32_t*)sc.px.data(), W / 2, 16, 0, 0, W, H, grRGB565(0xFF10A0F0)); }});
    // Pause dimming: black at alpha 80. The plain loop is the written formula.
    registerOp({"fill/alpha80", frame, [] { grFillRect(0, 0, W, H, 0x50000000); },
                [&sc] {
                    // Each field sits where, multiplied by up to 255 and masked, it lands 8 bits
                    // above its RGB565 place, and the final >> 8 puts all three back; blue 31 at a
                    // = 80: 31 * 175 = 5425, masked 0x1500, shifted 21.
                    const int a = 80, R = 0, G = 0, B = 0;
                    for (int i = 0; i < W * H; i++) {
                        int d = sc.px[i];
                        sc.px[i] = (uint16_t)(((((d & 0x001F) * (255 - a) + (B >> 3) * a) & 0x1F00) |
                                               (((d & 0xF800) * (255 - a) + ((R & 0xF8) << 8) * a) & 0xF80000) |
                                               (((d & 0x07E0) * (255 - a) + ((G & 0xFC) << 3) * a) & 0x7E000)) >> 8);
                    }
                },
                [&sc] {
                    // Drawn through the software renderer with blending on, and flushed so the
                    // fill is done inside the timed call.
                    SDL_SetRenderDrawBlendMode(sc.ren, SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(sc.ren, 0, 0, 0, 80);
                    SDL_RenderFillRect(sc.ren, nullptr);
                    SDL_RenderFlush(sc.ren);
                },
                [&sc] {
                    // pixman colours are 16 bits a channel; 80 * 257 = 20560 widens 80 so the high
                    // byte stays 80.
                    pixman_color_t c{0, 0, 0, 80 * 257};
                    pixman_rectangle16_t rect{0, 0, W, H};
                    pixman_image_fill_rectangles(PIXMAN_OP_OVER, sc.pix, &c, 1, &rect);
                }});
}

// A line of text: 16-pixel glyphs with alpha, as the score line draws it.
void textOps() {
    static const char* line = "Score 1234567  Level 12  Time 03:25";
    // Glyphs for codes 32 to 126 sit side by side in one 855 x 16 alpha sprite, glyph g at x = g *
    // 9.
    const int gh = 16, gw = 9, glyphs = 95;
    // Lives for the run, as the reference lambdas capture the pointer.
    Sprite* img = new Sprite(gw * glyphs, gh);
    // Static so the capture-free ours lambda can reach it.
    static grFont font;
    static_cast<grSprite&>(font) = img->alphaS;
    font.period = 1;                  // one band
    font.clipRight = 6;               // space advance
    font.clipBottom = (int16_t)gh;    // glyph height
    for (int c = 0; c < 256; c++) {
        // Codes outside 32 to 126 all use glyph 0.
        int g = c >= 32 && c < 127 ? c - 32 : 0;
        font.glyphPos[c][0] = (uint16_t)(g * gw);
        font.glyphPos[c][1] = 0;
        font.glyphWidth[c] = (uint8_t)gw;
        font.glyphBearing[c] = 0x20;  // post-advance 1
    }
    // Only characters above space are drawn, 28 in this line, so 28 * 9 * 16 * 2 = 8064 bytes.
    size_t bytes = 0;
    for (const char* p = line; *p; p++)
        if (*p > 32) bytes += (size_t)gw * gh * 2;
    Screen& sc = screen();
    // Lays the line out from x = 20 for the references: a space advances 6, a glyph gets fn(x, its
    // source x) and then advances 10.
    auto each = [](auto fn) {
        int x = 20;
        for (const char* p = line; *p; p++) {
            unsigned c = (unsigned char)*p;
            if (c <= 32) { x += 6; continue; }
            fn(x, (int)(c - 32) * gw);
            x += gw + 1;
        }
    };
    registerOp({"text/line", bytes, [] { grDrawText(&font, 20, 100, line, 0, -1, -1); },
                [=] {
                    each([&](int x, int sx) {
                        uint16_t* scr = screen().px.data();
                        for (int j = 0; j < gh; j++)
                            for (int i = 0; i < gw; i++) {
                                // The alpha index uses the packed width 855, the pixels the padded
                                // stride 856.
                                int k = j * img->w + sx + i;
                                plainPixel(ALPHA, scr[(100 + j) * W + x + i], img->px[j * img->stride + sx + i], img->alpha[k], 240);
                            }
                    });
                },
                [=, &sc] {
                    each([&](int x, int sx) {
                        SDL_Rect s{sx, 0, gw, gh}, d{x, 100, gw, gh};
                        SDL_BlitSurface(img->sArgb, &s, sc.sdl, &d);
                    });
                },
                [=, &sc] {
                    each([&](int x, int sx) {
                        // The same offset sx picks the glyph out of both the pixels and the mask.
                        pixman_image_composite32(PIXMAN_OP_OVER, img->p565, img->pMask, sc.pix, sx, 0, sx, 0, x, 100, gw, gh);
                    });
                }});
}

// Fills first, then sprites of 25 and 64 pixels, then text; each registerOp adds up to five
// benchmarks under the operation's name.
int registerAll() {
    fillOps();
    spriteOps(25);
    spriteOps(64);
    textOps();
    return 0;
}
// Runs during static initialisation, so every benchmark here is registered before the benchmark
// library lists and runs them.
const int registered = registerAll();

}  // namespace
