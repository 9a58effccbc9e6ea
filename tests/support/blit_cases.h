// A table of blit cases drawn once from a fixed seed, for comparing the
// software renderer's own blits with SDL's pixel for pixel: copies, quads and
// sprites, mirrored or not, unturned, turned by quarter turns and by any
// angle, scaled up and down to fractional sizes, under every blend and
// brightness, both filters, across the screen's edges and cut by clips. The
// tests and the benches draw the same table.
#pragma once

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace blit_cases {

constexpr double PI = 3.14159265358979323846;
constexpr int BLIT_WIDTH = 640, BLIT_HEIGHT = 480, BLIT_PIXELS = BLIT_WIDTH * BLIT_HEIGHT;
constexpr uint32_t MAGENTA = 0xff00ff;
constexpr int BLIT_CASE_COUNT = 2000;
constexpr int DRAWS_PER_CASE = 4;
constexpr uint32_t TABLE_SEED = 0x5eed2026u;

inline std::string blit_case_folder() {
    static std::string made;
    if (made.empty()) {
        char pattern[] = "/tmp/blit_cases_XXXXXX";
        const char* name = mkdtemp(pattern);
        made = name ? name : "/tmp";
    }
    return made;
}

// A 24-bit BMP with a keyed notch in one corner and every pixel its own
// colour, so a step one pixel off, a mirror or a turn the wrong way shows.
inline std::string write_keyed_sprite(const char* name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
            const bool notch = x < w / 3 && y < h / 4;
            const uint32_t c =
                notch ? MAGENTA : ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x * 31 + y * 17) & 0xff);
            p[0] = c & 0xff;
            p[1] = (c >> 8) & 0xff;
            p[2] = (c >> 16) & 0xff;
        }
    }
    const std::string path = blit_case_folder() + "/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// A 32-bit BMP whose alpha runs across it: every partial alpha is blended.
inline std::string write_translucent_sprite(const char* name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = 255 - (x * 255 / (w - 1));
            row[x] = (alpha << 24) | ((y * 255 / h) << 16) | ((x * 7) & 0xff) << 8 | ((x + y) * 9 & 0xff);
        }
    }
    const std::string path = blit_case_folder() + "/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

constexpr int SPRITE_COUNT = 5;

enum DrawKind { DRAW_SPRITE, DRAW_COPY, DRAW_QUAD };

// One draw of a case: a sprite, a plain copy (gfx_draw_image) or a quad.
struct BlitDraw {
    int kind;
    int sprite;  // index into the fixture's images
    double x, y, scale, radians;
    int mirror;
    double corners[8];  // a quad's, x and y in turn, clockwise from its top left
};

struct BlitCase {
    int blend, blend_value, brightness, filter;
    bool clipped;
    int clip[4];  // x1, y1, x2, y2
    BlitDraw draws[DRAWS_PER_CASE];
};

// The table's own generator (xorshift32): the same cases in every run.
struct CaseDraws {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    double between(double low, double high) { return low + (high - low) * (next() % 1000001u) / 1000000.0; }
};

// The turns: none, whole and quarter turns both ways, near-quarter turns and any angle.
inline double draw_angle(CaseDraws& r) {
    static const double QUARTERS[] = {0.0, PI / 2, PI, 3 * PI / 2, 2 * PI, -PI / 2, -PI, 4 * PI};
    switch (r.below(4)) {
    case 0: return 0.0;
    case 1: return QUARTERS[r.below(8)];
    case 2: return QUARTERS[r.below(8)] + (r.below(2) ? 1e-3 : -1e-3);
    default: return r.between(-7.0, 7.0);
    }
}

// The scales: the sprite's own size, whole factors and fractional sizes.
inline double draw_scale(CaseDraws& r) {
    static const double SCALES[] = {1.0, 2.0, 0.5, 3.0};
    return r.below(3) == 0 ? r.between(0.2, 3.2) : SCALES[r.below(4)];
}

// Anywhere on the screen, or across one of its edges.
inline double draw_coordinate(CaseDraws& r, int side) {
    switch (r.below(5)) {
    case 0: return r.between(-25.0, 15.0);
    case 1: return r.between(side - 15.0, side + 25.0);
    default: return r.between(0.0, side);
    }
}

inline std::vector<BlitCase> make_blit_cases() {
    CaseDraws r{TABLE_SEED};
    std::vector<BlitCase> cases(BLIT_CASE_COUNT);
    static const int BLENDS[3] = {BLEND_NONE, BLEND_ALPHA, BLEND_ADD};
    for (BlitCase& c : cases) {
        c.blend = BLENDS[r.below(3)];
        c.blend_value = r.below(3) == 0 ? r.below(256) : 255;
        c.brightness = r.below(3) == 0 ? r.below(256) : 255;
        c.filter = r.below(2) ? FILTER_BILINEAR : FILTER_NEAREST;
        c.clipped = r.below(3) == 0;
        const int x1 = r.below(BLIT_WIDTH - 40), y1 = r.below(BLIT_HEIGHT - 40);
        const int clip[4] = {x1, y1, x1 + 10 + r.below(200), y1 + 10 + r.below(200)};
        std::copy(clip, clip + 4, c.clip);
        for (BlitDraw& d : c.draws) {
            const int kind = r.below(8);
            d.kind = kind == 0 ? DRAW_COPY : kind == 1 ? DRAW_QUAD : DRAW_SPRITE;
            d.sprite = r.below(SPRITE_COUNT);
            d.x = draw_coordinate(r, BLIT_WIDTH);
            d.y = draw_coordinate(r, BLIT_HEIGHT);
            d.scale = draw_scale(r);
            d.radians = draw_angle(r);
            d.mirror = r.below(2);
            // A quad: upright, or its corners each moved apart, across edges too.
            const bool upright = r.below(3) == 0;
            const double w = r.between(1.0, 300.0), h = r.between(1.0, 200.0);
            const double base[8] = {d.x, d.y, d.x + w, d.y, d.x + w, d.y + h, d.x, d.y + h};
            for (int k = 0; k < 8; ++k) d.corners[k] = base[k] + (upright ? 0.0 : r.between(-60.0, 60.0));
        }
    }
    return cases;
}

inline const char* blend_name(int blend) {
    return blend == BLEND_NONE ? "none" : blend == BLEND_ALPHA ? "alpha" : "add";
}

inline std::string describe_blit_case(int index, const BlitCase& c) {
    char text[512];
    int n = std::snprintf(text, sizeof text, "case %d: blend %s %d, brightness %d, %s, clip %s", index,
                          blend_name(c.blend), c.blend_value, c.brightness,
                          c.filter == FILTER_BILINEAR ? "smooth" : "nearest", c.clipped ? "on" : "off");
    for (const BlitDraw& d : c.draws) {
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n),
                           "; %s sprite %d at (%.3f, %.3f) x%.4f %.4f rad%s",
                           d.kind == DRAW_COPY   ? "copy of"
                           : d.kind == DRAW_QUAD ? "quad of"
                                                 : "",
                           d.sprite, d.x, d.y, d.scale, d.radians, d.mirror ? " mirrored" : "");
    }
    return text;
}

// The table's sprites, loaded into the platform (after sys_init).
struct BlitSprites {
    int images[SPRITE_COUNT];
};

inline bool load_blit_sprites(BlitSprites* s) {
    gfx_set_transparent_color(255, 0, 255);
    s->images[0] = gfx_load_image(write_keyed_sprite("square.bmp", 24, 24).c_str());
    s->images[1] = gfx_load_image(write_keyed_sprite("wide.bmp", 33, 17).c_str());
    s->images[2] = gfx_load_image(write_keyed_sprite("tall.bmp", 7, 29).c_str());
    int sheet[2] = {};
    const bool cells =
        gfx_load_image_cells(write_keyed_sprite("sheet.bmp", 38, 19).c_str(), 2, 2, 1, 19, 19, sheet) == 0;
    s->images[3] = sheet[1];
    s->images[4] = gfx_load_image(write_translucent_sprite("translucent.bmp", 20, 14).c_str());
    bool all = cells;
    for (const int image : s->images) all = all && image > 0;
    return all;
}

// One case over a background that is not black, its state put back after.
inline void draw_blit_case(const BlitSprites& s, const BlitCase& c) {
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_set_clip_rect(0, 0, BLIT_WIDTH, BLIT_HEIGHT);
    gfx_draw_box(0, 0, BLIT_WIDTH, BLIT_HEIGHT, gfx_make_color(40, 60, 90), 1);
    gfx_set_blend_mode(c.blend, c.blend_value);
    gfx_set_draw_brightness(c.brightness, c.brightness, 255);
    gfx_set_filter_mode(c.filter);
    if (c.clipped) gfx_set_clip_rect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    for (const BlitDraw& d : c.draws) {
        const int image = s.images[d.sprite];
        if (d.kind == DRAW_COPY) {
            gfx_draw_image(static_cast<int>(d.x), static_cast<int>(d.y), image, 1);
        } else if (d.kind == DRAW_QUAD) {
            const double* q = d.corners;
            gfx_draw_quad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], image, 1);
        } else {
            gfx_draw_rotated(d.x, d.y, d.scale, d.radians, image, 1, d.mirror);
        }
    }
    gfx_set_clip_rect(0, 0, BLIT_WIDTH, BLIT_HEIGHT);
    gfx_set_draw_brightness(255, 255, 255);
    gfx_set_filter_mode(FILTER_NEAREST);
}

// Whether the case has a mirrored sprite that is not turned.
inline bool has_mirrored_unturned_sprite(const BlitCase& c) {
    for (const BlitDraw& d : c.draws) {
        if (d.kind == DRAW_SPRITE && d.mirror && d.radians == 0.0) return true;
    }
    return false;
}

constexpr uint32_t BLIT_BACKGROUND = 0xff283c5au;  // (40, 60, 90)

struct CaseResult {
    int differing;  // pixels
    int first;      // the first of them, or -1
    int lit;        // pixels SDL drew that are not the background
};

// The case drawn through the platform's own blits and through SDL's, the
// two screens read back into `own` and `sdl` and compared; false when a
// screen cannot be read.
inline bool compare_blit_case(const BlitSprites& s, const BlitCase& c, std::vector<uint32_t>& own,
                              std::vector<uint32_t>& sdl, CaseResult* result) {
    own.resize(BLIT_PIXELS);
    sdl.resize(BLIT_PIXELS);
    platform_test_use_own_rotate(true);
    draw_blit_case(s, c);
    const bool own_read = platform_test_read_screen(own.data()) == 0;
    platform_test_use_own_rotate(false);
    draw_blit_case(s, c);
    const bool sdl_read = platform_test_read_screen(sdl.data()) == 0;
    platform_test_use_own_rotate(true);
    *result = CaseResult{0, -1, 0};
    for (int p = 0; p < BLIT_PIXELS; ++p) {
        if (own[p] != sdl[p] && result->first < 0) result->first = p;
        result->differing += own[p] != sdl[p];
        result->lit += sdl[p] != BLIT_BACKGROUND;
    }
    return own_read && sdl_read;
}

}  // namespace blit_cases
