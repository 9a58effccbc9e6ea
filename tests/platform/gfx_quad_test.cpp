// The software renderer's own quad fill against SDL's geometry path: the same
// draw calls, once through each, compared pixel by pixel on the back screen.
// The tolerance is none: every pixel must be SDL's.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

constexpr int PIXELS = 640 * 480;
constexpr uint32_t MAGENTA = 0xff00ff;
constexpr uint32_t BACKGROUND = 0xff283c5au;

std::string folder() {
    static std::string made;
    if (made.empty()) {
        char pattern[] = "/tmp/gfx_quad_XXXXXX";
        const char* name = mkdtemp(pattern);
        made = name ? name : "/tmp";
    }
    return made;
}

// A 24-bit BMP: a ramp in every direction with a keyed notch, so that a texel
// taken one off anywhere shows.
std::string write_picture(const char* name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
            const bool notch = x < w / 4 && y < h / 5;
            const uint32_t c =
                notch ? MAGENTA : ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x * 13 + y * 7) & 0xff);
            p[0] = c & 0xff;
            p[1] = (c >> 8) & 0xff;
            p[2] = (c >> 16) & 0xff;
        }
    }
    const std::string path = folder() + "/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// A 32-bit BMP whose alpha falls across it: the blends at every partial alpha.
std::string write_translucent(const char* name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t alpha = 255 - (x * 255 / (w - 1));
            row[x] = (alpha << 24) | ((y * 255 / h) << 16) | ((x * 7) & 0xff) << 8 | 0x40;
        }
    }
    const std::string path = folder() + "/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

struct Pictures {
    int sky;          // 640 x 480, the size of the far background's pictures
    int small;        // 37 x 23: odd sides
    int cell;         // the second 16 x 16 cell of a 32 x 16 sheet
    int translucent;  // 20 x 14, alpha ramp
};

struct Quad {
    double x[4], y[4];
};

struct QuadCase {
    const char* name;
    Quad quad;
    int blend, blend_value, brightness, filter;
};

// The far background's sky and ground (a wide top edge narrowing to the
// horizon, the ground widening below it, both past the screen's sides),
// turned and mirrored quads, slivers, an upright quad scaled (as the gauge
// bars are) and across the screen's edge, corners off the pixel grid, and a
// quad whose corners run anticlockwise.
const QuadCase CASES[] = {
    {"sky", {{-240, 800, 640, 0}, {-30, -30, 190, 190}}, BLEND_NONE, 255, 255, FILTER_NEAREST},
    {"ground", {{0, 640, 800, -240}, {190, 190, 1040, 1040}}, BLEND_NONE, 255, 255, FILTER_NEAREST},
    {"sky high and far", {{-400, 960, 640, 0}, {-300, -300, 60, 60}}, BLEND_NONE, 255, 255, FILTER_NEAREST},
    {"ground, faded and darkened", {{0, 640, 700, -60}, {250, 250, 700, 700}}, BLEND_ALPHA, 150, 120, FILTER_NEAREST},
    {"turned quad, additive", {{100, 160, 140, 80}, {100, 130, 200, 170}}, BLEND_ADD, 200, 255, FILTER_NEAREST},
    {"turned quad, smooth filter asked",
     {{300, 380, 350, 270}, {80, 110, 190, 160}},
     BLEND_ALPHA,
     255,
     255,
     FILTER_BILINEAR},
    {"mirrored corners (anticlockwise)",
     {{400, 300, 320, 420}, {300, 300, 420, 420}},
     BLEND_NONE,
     255,
     200,
     FILTER_NEAREST},
    {"corners off the grid",
     {{10.7, 90.2, 85.5, 5.9}, {300.3, 310.8, 380.5, 370.1}},
     BLEND_ALPHA,
     200,
     255,
     FILTER_NEAREST},
    {"negative corners off the grid",
     {{-10.7, 60.2, 55.5, -25.9}, {-20.3, -10.8, 40.5, 30.1}},
     BLEND_NONE,
     255,
     255,
     FILTER_NEAREST},
    {"a sliver", {{200, 420, 421, 201}, {400, 400, 402, 402}}, BLEND_NONE, 255, 255, FILTER_NEAREST},
    {"a point", {{500, 500.5, 500.5, 500}, {10, 10, 10.5, 10.5}}, BLEND_NONE, 255, 255, FILTER_NEAREST},
    {"bent (not convex)", {{450, 600, 520, 470}, {200, 210, 230, 400}}, BLEND_ADD, 255, 180, FILTER_NEAREST},
    {"upright, scaled", {{60, 300, 300, 60}, {20, 20, 60, 60}}, BLEND_NONE, 255, 255, FILTER_NEAREST},
    {"upright, across the right edge",
     {{600, 700, 700, 600}, {100, 100, 140, 140}},
     BLEND_ALPHA,
     180,
     255,
     FILTER_NEAREST},
    {"upright, in its own size", {{200, 237, 237, 200}, {440, 440, 463, 463}}, BLEND_ALPHA, 255, 255, FILTER_NEAREST},
    {"upright, smooth", {{60, 300, 300, 60}, {20, 20, 60, 60}}, BLEND_ALPHA, 255, 255, FILTER_BILINEAR},
    {"upright, corners off the grid",
     {{60.5, 300.25, 300.25, 60.5}, {20.75, 20.75, 60.5, 60.5}},
     BLEND_NONE,
     255,
     255,
     FILTER_NEAREST},
};

Quad moved(const Quad& q, double dx, double dy) {
    Quad out = q;
    for (int i = 0; i < 4; ++i) {
        out.x[i] += dx;
        out.y[i] += dy;
    }
    return out;
}

void draw_quad(const Quad& q, int picture) {
    gfx_draw_quad(q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], picture, 1);
}

// The quad with each picture, once inside a clip, over a background that is
// not black.
void draw_case(const Pictures& pictures, const QuadCase& c) {
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_draw_box(0, 0, 640, 480, gfx_make_color(40, 60, 90), 1);
    gfx_set_blend_mode(c.blend, c.blend_value);
    gfx_set_draw_brightness(c.brightness, c.brightness, 255);
    gfx_set_filter_mode(c.filter);
    draw_quad(c.quad, pictures.sky);
    draw_quad(moved(c.quad, 7, 5), pictures.small);
    draw_quad(moved(c.quad, -3, 11), pictures.cell);
    draw_quad(moved(c.quad, 13, -4), pictures.translucent);
    gfx_set_clip_rect(150, 120, 420, 330);
    draw_quad(moved(c.quad, 31, 17), pictures.small);
    gfx_set_clip_rect(0, 0, 640, 480);
    gfx_set_draw_brightness(255, 255, 255);
    gfx_set_filter_mode(FILTER_NEAREST);
    gfx_set_blend_mode(BLEND_NONE, 255);
}

class GfxQuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test_use_headless_drivers();
        sys_set_window_mode(1);
        ASSERT_NE(sys_init(), -1);
        gfx_set_transparent_color(255, 0, 255);
        pictures.sky = gfx_load_image(write_picture("sky.bmp", 640, 480).c_str());
        pictures.small = gfx_load_image(write_picture("small.bmp", 37, 23).c_str());
        int sheet[2];
        ASSERT_EQ(gfx_load_image_cells(write_picture("sheet.bmp", 32, 16).c_str(), 2, 2, 1, 16, 16, sheet), 0);
        pictures.cell = sheet[1];
        pictures.translucent = gfx_load_image(write_translucent("translucent.bmp", 20, 14).c_str());
        ASSERT_GT(pictures.sky, 0);
        ASSERT_GT(pictures.small, 0);
        ASSERT_GT(pictures.translucent, 0);
    }
    void TearDown() override {
        platform_test_use_own_rotate(true);
        sys_end();
    }
    Pictures pictures{};
};

TEST_F(GfxQuadTest, OwnFillMatchesSdlGeometry) {
    std::vector<uint32_t> own(PIXELS), sdl(PIXELS);
    for (const QuadCase& c : CASES) {
        platform_test_use_own_rotate(true);
        draw_case(pictures, c);
        ASSERT_EQ(platform_test_read_screen(own.data()), 0);
        platform_test_use_own_rotate(false);
        draw_case(pictures, c);
        platform_test_flush_drawing();
        ASSERT_EQ(platform_test_read_screen(sdl.data()), 0);
        int differing = 0, lit = 0, first = -1;
        for (int i = 0; i < PIXELS; ++i) {
            if (own[i] != sdl[i] && first < 0) first = i;
            differing += own[i] != sdl[i];
            lit += sdl[i] != BACKGROUND;
        }
        const bool tiny = std::string(c.name) == "a point";
        if (!tiny) {
            EXPECT_GT(lit, 20) << c.name;  // the quads were drawn at all
        }
        EXPECT_EQ(differing, 0) << c.name << ": " << differing << " differ, first at (" << first % 640 << ", "
                                << first / 640 << ") own " << std::hex << own[first < 0 ? 0 : first] << " SDL "
                                << sdl[first < 0 ? 0 : first];
    }
}

// Corners far off the screen, or not numbers, still draw only inside the clip:
// every pixel outside it keeps the background.
TEST_F(GfxQuadTest, WildCornersStayInsideTheClip) {
    const double far = 1e9, nan = std::nan("");
    const Quad wild[] = {
        {{-far, far, far, -far}, {-far, -far, far, far}},
        {{nan, 300, 300, 100}, {100, 100, nan, 300}},
        {{-far, 640, 300, 0}, {100, 100, far, 300}},
    };
    std::vector<uint32_t> screen(PIXELS);
    for (const Quad& q : wild) {
        gfx_set_blend_mode(BLEND_NONE, 255);
        gfx_draw_box(0, 0, 640, 480, gfx_make_color(40, 60, 90), 1);
        gfx_set_clip_rect(100, 100, 200, 200);
        draw_quad(q, pictures.sky);
        gfx_set_clip_rect(0, 0, 640, 480);
        ASSERT_EQ(platform_test_read_screen(screen.data()), 0);
        int outside_changed = 0;
        for (int i = 0; i < PIXELS; ++i) {
            const int x = i % 640, y = i / 640;
            const bool in_clip = x >= 100 && x < 200 && y >= 100 && y < 200;
            outside_changed += !in_clip && screen[i] != BACKGROUND;
        }
        EXPECT_EQ(outside_changed, 0);
    }
}

}  // namespace
