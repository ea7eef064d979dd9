// The turned and doubled presentation copies, beside memcpy of the surface,
// a plain per-pixel loop, SDL2 and pixman.
#include "gr_bench.h"

using namespace grb;

namespace {

struct Target {
    int w, h;
    std::vector<uint16_t> px;
    SDL_Surface* sdl;
    SDL_Renderer* ren;
    pixman_image_t* pix;
    Target(int w_, int h_) : w(w_), h(h_), px((size_t)w_ * h_) {
        sdl = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
        ren = SDL_CreateSoftwareRenderer(sdl);
        pix = pixman_image_create_bits(PIXMAN_r5g6b5, w, h, (uint32_t*)px.data(), w * 2);
    }
};

void presentOp(const char* name, int mode) {
    Screen& sc = screen();
    Lcg r;
    for (auto& p : sc.px) p = (uint16_t)(r.next() * 2);
    int tw, th;
    grTurnSurfaceSize(mode, W, H, &tw, &th);
    Target* t = new Target(tw, th);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(t->ren, sc.sdl);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    bool turned = mode != 3;
    int dbl = mode >= 3 ? 2 : 1;

    // pixman: destination pixel -> source through a transform (turn, then scale).
    pixman_image_t* view = pixman_image_create_bits(PIXMAN_r5g6b5, W, H, (uint32_t*)sc.px.data(), W * 2);
    pixman_transform_t m;
    pixman_fixed_t k = pixman_fixed_1 / dbl;
    if (!turned) {
        pixman_transform_init_scale(&m, k, k);
    } else {
        // Counter-clockwise turn: destination (X, Y) shows source (W-1-Y, X),
        // with the surface seen top-down (the flip is the host's business).
        pixman_transform_init_identity(&m);
        m.matrix[0][0] = 0, m.matrix[0][1] = -k, m.matrix[0][2] = pixman_int_to_fixed(W);
        m.matrix[1][0] = k, m.matrix[1][1] = 0, m.matrix[1][2] = 0;
    }
    pixman_image_set_transform(view, &m);
    pixman_image_set_filter(view, PIXMAN_FILTER_NEAREST, nullptr, 0);

    registerOp({std::string("present/") + name, (size_t)tw * th * 2,
                [=, &sc] { grTurnCopy(mode, sc.px.data(), W, H, W * 2, t->px.data()); },
                [=, &sc] {
                    // The loops as first written: source rows, one pointer step per pixel.
                    const uint16_t* s = sc.px.data();
                    uint16_t* d = t->px.data();
                    for (int y = 0; y < H; y++)
                        for (int x = 0; x < W; x++) {
                            uint16_t p = s[y * W + x];
                            if (mode == 1) d[x * H + y] = p;
                            else if (mode == 3) {
                                uint32_t* r0 = (uint32_t*)(d + (2 * H - 1 - 2 * y) * 2 * W);
                                uint32_t* r1 = (uint32_t*)(d + (2 * H - 2 - 2 * y) * 2 * W);
                                r0[x] = r1[x] = p | (uint32_t)p << 16;
                            } else {
                                uint32_t* r0 = (uint32_t*)(d + 2 * x * 2 * H);
                                uint32_t* r1 = (uint32_t*)(d + (2 * x + 1) * 2 * H);
                                r0[y] = r1[y] = p | (uint32_t)p << 16;
                            }
                        }
                },
                [=, &sc] {
                    if (!turned) {
                        SDL_BlitScaled(sc.sdl, nullptr, t->sdl, nullptr);
                    } else {
                        SDL_Rect d{(tw - W * dbl) / 2, (th - H * dbl) / 2, W * dbl, H * dbl};
                        SDL_UpdateTexture(tex, nullptr, sc.px.data(), W * 2);
                        SDL_RenderCopyEx(t->ren, tex, nullptr, &d, -90, nullptr, SDL_FLIP_NONE);
                        SDL_RenderFlush(t->ren);
                    }
                },
                [=] { pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, t->pix, 0, 0, 0, 0, 0, 0, tw, th); }});
}

int registerAll() {
    presentOp("turned", 1);
    presentOp("doubled", 3);
    presentOp("doubled_turned", 4);
    return 0;
}
const int registered = registerAll();

}  // namespace
