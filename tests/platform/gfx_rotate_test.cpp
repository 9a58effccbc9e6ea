// The software renderer's own rotate-and-scale against SDL's rotate-copy: the
// same draw calls, once through each, compared pixel by pixel on the back screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx_blend.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int PIXELS = 640 * 480;
constexpr uint32_t MAGENTA = 0xff00ff;

std::string folder() {
    static std::string made;
    if (made.empty()) {
        char pattern[] = "/tmp/gfx_rotate_XXXXXX";
        const char* name = mkdtemp(pattern);
        made = name ? name : "/tmp";
    }
    return made;
}

// A 24-bit BMP: a colour ramp with a magenta (keyed) notch, so turns, mirrors
// and the key all show.
std::string write_sprite(const char* name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
            const bool notch = x < w / 3 && y < h / 4;
            const uint32_t c = notch ? MAGENTA : ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x * y) & 0xff);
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

// A 32-bit BMP whose alpha falls from solid to clear across it: the blends'
// arithmetic for every partial alpha, not only the key's 0 and 255.
std::string write_translucent_sprite(const char* name, int w, int h) {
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

// A 32-bit BMP sheet of two cells side by side, each clear (alpha 0, but
// coloured) outside a box of its own, inside it every pixel its own colour
// with solid, faint and keyed ones mixed; the boxes lie off centre, so a
// mirror or a shift by the box's corner shows.
struct MarginBox {
    int x, y, w, h;  // in the cell
};
std::string write_margined_sheet(const char* name, int cell_w, int cell_h, const MarginBox& box) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2 * cell_w, cell_h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < cell_h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < 2 * cell_w; ++x) {
            const int cx = x % cell_w;
            const bool inside = cx >= box.x && cx < box.x + box.w && y >= box.y && y < box.y + box.h;
            const uint32_t colour =
                ((x * 255 / (2 * cell_w)) << 16) | ((y * 255 / cell_h) << 8) | ((x * 13 + y * 7) & 0xff);
            const int kind = (x * 5 + y * 3) % 11;
            const uint32_t alpha = !inside ? 0 : kind == 0 ? 0 : kind == 1 ? 90 : kind == 2 ? 200 : 255;
            row[x] = (alpha << 24) | colour;
        }
    }
    const std::string path = folder() + "/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

struct Sprites {
    int square;       // 24 x 24
    int wide;         // 33 x 17: odd sides, centre between pixels
    int cell;         // the second 16 x 16 cell of a 32 x 16 sheet
    int translucent;  // 20 x 14, alpha ramp
};

struct TurnCase {
    const char* name;
    double scale, radians;
    int mirror, blend, blend_value, filter;
    int brightness;
};

// Every case matches SDL to the pixel: the turn uses SDL's 16.16 steps from
// the same box origin. Where they could part: a scaled smooth sprite is left to
// SDL (its bilinear stretch comes first), and a row whose starting step lies
// within 1/65536 of a pixel edge on the other side of zero would truncate the
// other way, had the box a different origin than SDL's.
const TurnCase CASES[] = {
    {"unturned", 1.0, 0.0, 0, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"unturned mirrored", 1.0, 0.0, 1, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"a small turn", 1.0, 0.1, 0, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"an eighth turn, mirrored", 1.0, PI / 4, 1, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"a quarter turn in radians", 1.0, PI / 2, 0, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"a half turn", 1.0, PI, 0, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"backwards, alpha blended", 1.0, -2.3, 0, BLEND_ALPHA, 128, FILTER_NEAREST, 255},
    {"scaled up and turned, additive", 1.5, 0.7, 0, BLEND_ADD, 200, FILTER_NEAREST, 180},
    {"scaled down and turned", 0.6, 4.0, 1, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"scaled, unturned", 2.0, 0.0, 0, BLEND_ALPHA, 255, FILTER_NEAREST, 255},
    {"odd scale", 1.37, 1.1, 0, BLEND_NONE, 255, FILTER_NEAREST, 120},
    {"smooth turn", 1.0, 0.5, 0, BLEND_NONE, 255, FILTER_BILINEAR, 255},
    {"smooth turn, mirrored, additive", 1.0, 2.5, 1, BLEND_ADD, 255, FILTER_BILINEAR, 255},
    {"smooth, scaled (SDL's own)", 1.8, 0.3, 0, BLEND_ALPHA, 200, FILTER_BILINEAR, 255},
    {"smooth, scaled, unturned", 1.8, 0.0, 0, BLEND_ALPHA, 200, FILTER_BILINEAR, 255},
    {"smooth, scaled, unturned, unblended", 1.8, 0.0, 0, BLEND_NONE, 255, FILTER_BILINEAR, 255},
    {"smooth, scaled down, unturned, additive and darkened", 0.7, 0.0, 0, BLEND_ADD, 255, FILTER_BILINEAR, 150},
    {"a whole turn, scaled", 2.0, 2 * PI, 0, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"a half turn, scaled", 2.0, PI, 0, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"unturned, mirrored, scaled", 2.0, 0.0, 1, BLEND_NONE, 255, FILTER_NEAREST, 255},
    {"scaled down, unturned, faded and darkened", 0.7, 0.0, 0, BLEND_ALPHA, 90, FILTER_NEAREST, 140},
    {"scaled, unturned, additive", 1.5, 0.0, 0, BLEND_ADD, 255, FILTER_NEAREST, 255},
    {"a small turn, faded", 1.0, 0.3, 0, BLEND_ALPHA, 100, FILTER_NEAREST, 255},
    {"scaled under a pixel, smooth", 0.04, 2.7, 0, BLEND_ADD, 255, FILTER_BILINEAR, 255},
    {"scaled under a pixel", 0.04, 0.0, 1, BLEND_ALPHA, 255, FILTER_NEAREST, 255},
};

// Each sprite at a few places, one partly off the left edge and one partly
// outside a clip, over a background that is not black.
void draw_case(const Sprites& sprites, const TurnCase& c) {
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_draw_box(0, 0, 640, 480, gfx_make_color(40, 60, 90), 1);
    gfx_set_blend_mode(c.blend, c.blend_value);
    gfx_set_draw_brightness(c.brightness, c.brightness, 255);
    gfx_set_filter_mode(c.filter);
    const int images[4] = {sprites.square, sprites.wide, sprites.cell, sprites.translucent};
    for (int i = 0; i < 4; ++i) {
        gfx_draw_rotated(100.0 + 150 * i, 100.3, c.scale, c.radians, images[i], 1, c.mirror);
        gfx_draw_rotated(2.0, 200.0 + 60 * i, c.scale, c.radians + 0.2, images[i], 1, c.mirror);
        gfx_draw_rotated(300.5 + 0.25 * i, 330.75, c.scale, -c.radians, images[i], 1, c.mirror);
        // Plain copies under the same state: inside, across the right edge, across the bottom.
        gfx_draw_image(40 + 130 * i, 420, images[i], 1);
        gfx_draw_image(630, 20 + 40 * i, images[i], 1);
        gfx_draw_image(500 + 10 * i, 470, images[i], 1);
    }
    gfx_set_clip_rect(400, 380, 460, 470);
    gfx_draw_rotated(410.0, 400.0, c.scale, c.radians, sprites.wide, 1, c.mirror);
    gfx_draw_rotated(445.0, 450.0, c.scale, c.radians, sprites.translucent, 1, c.mirror);
    gfx_draw_image(450, 375, sprites.translucent, 1);
    gfx_set_clip_rect(0, 0, 640, 480);
    gfx_set_draw_brightness(255, 255, 255);
    gfx_set_filter_mode(FILTER_NEAREST);
}

class GfxRotateTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_test_use_headless_drivers();
        sys_set_window_mode(1);
        ASSERT_NE(sys_init(), -1);
        gfx_set_transparent_color(255, 0, 255);
        sprites.square = gfx_load_image(write_sprite("square.bmp", 24, 24).c_str());
        sprites.wide = gfx_load_image(write_sprite("wide.bmp", 33, 17).c_str());
        int sheet[2];
        ASSERT_EQ(gfx_load_image_cells(write_sprite("sheet.bmp", 32, 16).c_str(), 2, 2, 1, 16, 16, sheet), 0);
        sprites.cell = sheet[1];
        sprites.translucent = gfx_load_image(write_translucent_sprite("translucent.bmp", 20, 14).c_str());
        ASSERT_GT(sprites.translucent, 0);
        ASSERT_GT(sprites.square, 0);
        ASSERT_GT(sprites.wide, 0);
    }
    void TearDown() override {
        platform_test_use_own_rotate(true);
        gfx_blend_use_path(gfx_blend_widest_path());
        sys_end();
    }
    Sprites sprites{};
};

TEST_F(GfxRotateTest, OwnBlitMatchesSdlRotateCopy) {
    std::vector<uint32_t> own(PIXELS), sdl(PIXELS);
    for (const TurnCase& c : CASES) {
        platform_test_use_own_rotate(true);
        draw_case(sprites, c);
        ASSERT_EQ(platform_test_read_screen(own.data()), 0);
        platform_test_use_own_rotate(false);
        draw_case(sprites, c);
        ASSERT_EQ(platform_test_read_screen(sdl.data()), 0);
        int differing = 0, lit = 0, first = -1;
        for (int i = 0; i < PIXELS; ++i) {
            if (own[i] != sdl[i] && first < 0) first = i;
            differing += own[i] != sdl[i];
            lit += sdl[i] != 0xff283c5au;
        }
        EXPECT_GT(lit, 200) << c.name;  // the sprites were drawn at all
        EXPECT_EQ(differing, 0) << c.name << ": first at (" << first % 640 << ", " << first / 640 << ") own "
                                << std::hex << own[first < 0 ? 0 : first] << " SDL " << sdl[first < 0 ? 0 : first];
    }
}

// A turned sprite samples only its cell's drawn box, copied out of the sheet
// when it fits the copy's room: cells whose boxes lie off centre in clear
// margins, one whose box is a whole number of cache lines wide (the copy's
// rows then lie a pixel further apart) and one too large for the copy (drawn
// from the sheet), each turned by angles round the circle, mirrored or not,
// across the screen's edges and cut by a clip, under each blend that leaves
// clear pixels alone, on every path of the blender: SDL's pixels every time.
TEST_F(GfxRotateTest, SpritesInClearMarginsMatchSdlOnEveryPath) {
    struct SheetCase {
        const char* name;
        int cell_w, cell_h;
        MarginBox box;
    };
    static const SheetCase SHEETS[] = {
        {"box off centre", 40, 30, {7, 5, 23, 17}},
        {"box 32 wide", 64, 24, {19, 3, 32, 20}},
        {"box too large for the copy", 300, 262, {1, 2, 298, 259}},
    };
    int cells[3] = {};
    for (int i = 0; i < 3; ++i) {
        const SheetCase& sheet = SHEETS[i];
        const std::string name = "margined" + std::to_string(i) + ".bmp";
        int pair[2];
        ASSERT_EQ(
            gfx_load_image_cells(write_margined_sheet(name.c_str(), sheet.cell_w, sheet.cell_h, sheet.box).c_str(), 2,
                                 2, 1, sheet.cell_w, sheet.cell_h, pair),
            0)
            << sheet.name;
        cells[i] = pair[1];  // the second cell: its box is not at the sheet's corner
    }
    static const double ANGLES[] = {0.05, 0.3, PI / 4, 1.2, PI / 2, 2.0, PI, 3.5, -0.7, 3 * PI / 2};
    struct BlendCase {
        const char* name;
        int mode, value, brightness;
    };
    static const BlendCase BLENDS[] = {{"alpha, plain", BLEND_NONE, 255, 255},
                                       {"alpha, faded", BLEND_ALPHA, 150, 200},
                                       {"additive", BLEND_ADD, 255, 255}};
    const auto draw = [&](int cell, const BlendCase& b, int mirror) {
        gfx_set_blend_mode(BLEND_NONE, 255);
        gfx_draw_box(0, 0, 640, 480, gfx_make_color(40, 60, 90), 1);
        gfx_set_blend_mode(b.mode, b.value);
        gfx_set_draw_brightness(b.brightness, b.brightness, 255);
        for (int a = 0; a < 10; ++a) {
            gfx_draw_rotated(60.0 + 60 * (a % 10), 60.0 + 35 * (a % 3), 1.0, ANGLES[a], cell, 1, mirror);
            gfx_draw_rotated(3.0, 200.0 + 25 * a, 1.0, ANGLES[a] + 0.1, cell, 1, mirror);  // across the left edge
            gfx_draw_rotated(320.25 + 30 * a, 478.5, 1.0, -ANGLES[a], cell, 1, mirror);    // across the bottom
        }
        gfx_set_clip_rect(400, 250, 470, 330);
        gfx_draw_rotated(430.0, 290.0, 1.0, 0.9, cell, 1, mirror);
        gfx_set_clip_rect(0, 0, 640, 480);
        gfx_set_draw_brightness(255, 255, 255);
        gfx_set_blend_mode(BLEND_NONE, 255);
    };
    std::vector<uint32_t> own(PIXELS), sdl(PIXELS);
    for (int path = BLEND_PATH_SCALAR; path <= gfx_blend_widest_path(); ++path) {
        ASSERT_TRUE(gfx_blend_use_path(static_cast<BlendPath>(path)));
        for (int i = 0; i < 3; ++i) {
            for (const BlendCase& b : BLENDS) {
                for (int mirror = 0; mirror < 2; ++mirror) {
                    platform_test_use_own_rotate(true);
                    draw(cells[i], b, mirror);
                    ASSERT_EQ(platform_test_read_screen(own.data()), 0);
                    platform_test_use_own_rotate(false);
                    draw(cells[i], b, mirror);
                    ASSERT_EQ(platform_test_read_screen(sdl.data()), 0);
                    int differing = 0, lit = 0, first = -1;
                    for (int p = 0; p < PIXELS; ++p) {
                        if (own[p] != sdl[p] && first < 0) first = p;
                        differing += own[p] != sdl[p];
                        lit += sdl[p] != 0xff283c5au;
                    }
                    const std::string what = std::string(SHEETS[i].name) + ", " + b.name +
                                             (mirror ? ", mirrored" : "") + ", blend path " + std::to_string(path);
                    EXPECT_GT(lit, 2000) << what;  // the sprites were drawn at all
                    EXPECT_EQ(differing, 0)
                        << what << ": first at (" << first % 640 << ", " << first / 640 << ") own " << std::hex
                        << own[first < 0 ? 0 : first] << " SDL " << sdl[first < 0 ? 0 : first];
                }
            }
        }
    }
}

// Blended boxes filled by the platform give SDL's own blended fill's pixels:
// over a background of many colours, at alphas on both sides of the middle
// and at the ends, darkened, across the screen's edges, cut by a clip and
// of widths that are not a multiple of four.
TEST_F(GfxRotateTest, OwnBlendedFillMatchesSdls) {
    struct FillCase {
        const char* name;
        int alpha, brightness;
        uint32_t colour;
    };
    static const FillCase fills[] = {
        {"black at 0", 0, 255, 0x000000},        {"black at 1", 1, 255, 0x000000},
        {"black at 127", 127, 255, 0x000000},    {"black at 128", 128, 255, 0x000000},
        {"black at 254", 254, 255, 0x000000},    {"black at 255", 255, 255, 0x000000},
        {"white at 100", 100, 255, 0xffffff},    {"colour at 37", 37, 255, 0x3c89f1},
        {"colour darkened", 200, 120, 0xd0a070}, {"white at 255", 255, 255, 0xffffff},
    };
    const auto draw = [this](const FillCase& f) {
        gfx_set_blend_mode(BLEND_NONE, 255);
        gfx_draw_box(0, 0, 640, 480, gfx_make_color(40, 60, 90), 1);
        for (int i = 0; i < 30; ++i) {
            gfx_draw_rotated(20.0 + 21 * i, 30.0 + 15 * i, 3.0, 0.0, i % 2 ? sprites.translucent : sprites.square, 1);
        }
        gfx_set_blend_mode(BLEND_ALPHA, f.alpha);
        gfx_set_draw_brightness(f.brightness, f.brightness, 255);
        gfx_draw_box(0, 0, 640, 480, f.colour, 1);
        gfx_draw_box(-20, 100, 60, 200, f.colour, 1);
        gfx_draw_box(600, 440, 700, 520, f.colour, 1);
        gfx_draw_box(7, 300, 150, 333, f.colour, 1);  // rows of a width not a multiple of four
        gfx_draw_box(211, 5, 214, 90, f.colour, 1);
        gfx_set_clip_rect(100, 100, 300, 250);
        gfx_draw_box(50, 50, 400, 400, f.colour, 1);
        gfx_set_clip_rect(0, 0, 640, 480);
        gfx_set_draw_brightness(255, 255, 255);
        gfx_set_blend_mode(BLEND_NONE, 255);
    };
    std::vector<uint32_t> own(PIXELS), sdl(PIXELS);
    for (const FillCase& f : fills) {
        platform_test_use_own_rotate(true);
        draw(f);
        ASSERT_EQ(platform_test_read_screen(own.data()), 0);
        platform_test_use_own_rotate(false);
        draw(f);
        ASSERT_EQ(platform_test_read_screen(sdl.data()), 0);
        int differing = 0, first = -1;
        for (int i = 0; i < PIXELS; ++i) {
            if (own[i] != sdl[i] && first < 0) first = i;
            differing += own[i] != sdl[i];
        }
        const uint32_t background = 0xff283c5au;  // (40, 60, 90), where no sprite lies
        EXPECT_EQ(sdl[470 * 640 + 5] == background, f.alpha == 0) << f.name << ": filled";
        EXPECT_EQ(differing, 0) << f.name << ": first at (" << first % 640 << ", " << first / 640 << ") own "
                                << std::hex << own[first < 0 ? 0 : first] << " SDL " << sdl[first < 0 ? 0 : first];
    }
}

}  // namespace
