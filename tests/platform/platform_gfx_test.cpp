// Read-back tests of the image and draw calls on SDL's dummy video driver and
// the software renderer: every check reads real pixels of the back screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx_shared.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/poll.h"

namespace {

constexpr uint32_t RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff, WHITE = 0xffffff, MAGENTA = 0xff00ff;
constexpr uint32_t SOLID = 0x3c64c8;  // (60, 100, 200)
constexpr double HALF_TURN = 3.14159265358979323846;

std::string temp_folder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/platform_gfx_XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "/tmp";
    }
    return folder;
}

// A 24-bit BMP whose pixel (x, y) is colour_at(x, y).
std::string write_bmp(const char* name, int w, int h, uint32_t (*colour_at)(int, int)) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
            const uint32_t c = colour_at(x, y);
            p[0] = c & 0xff;
            p[1] = (c >> 8) & 0xff;
            p[2] = (c >> 16) & 0xff;
        }
    }
    const std::string path = temp_folder() + "/" + name;
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// An RGBA PNG: pixels given as 0xAARRGGBB.
std::string write_png(const char* name, int w, int h, const uint32_t* argb) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        rgba[i * 4 + 0] = (argb[i] >> 16) & 0xff;
        rgba[i * 4 + 1] = (argb[i] >> 8) & 0xff;
        rgba[i * 4 + 2] = argb[i] & 0xff;
        rgba[i * 4 + 3] = (argb[i] >> 24) & 0xff;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    const std::string path = temp_folder() + "/" + name;
    png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
    return path;
}

uint32_t left_solid_right_key(int x, int) { return x < 8 ? SOLID : MAGENTA; }
uint32_t quadrants(int x, int y) { return y < 8 ? (x < 8 ? RED : GREEN) : (x < 8 ? BLUE : WHITE); }
uint32_t two_cells(int x, int) { return x < 16 ? RED : GREEN; }

struct Images {
    int keyed;      // 16x16: left half SOLID, right half magenta (the key)
    int quadrants;  // 16x16: red, green / blue, white
    int cells[2];   // 16x16 cells of a 32x16 sheet: red, green
};
Images images;

class PlatformGfx : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_test_use_headless_drivers();
        sys_set_caption("PlatformGfx");
        sys_set_window_mode(1);
        sys_set_window_resizable(1, 1);
        ASSERT_EQ(sys_init(), 0);
        gfx_set_transparent_color(255, 0, 255);
        images.keyed = gfx_load_image(write_bmp("keyed.bmp", 16, 16, left_solid_right_key).c_str());
        images.quadrants = gfx_load_image(write_bmp("quadrants.bmp", 16, 16, quadrants).c_str());
        gfx_load_image_cells(write_bmp("cells.bmp", 32, 16, two_cells).c_str(), 2, 2, 1, 16, 16, images.cells);
    }
    static void TearDownTestSuite() { sys_end(); }
    void SetUp() override { reset_state(); }

    static void reset_state() {
        gfx_set_blend_mode(BLEND_NONE, 255);
        gfx_set_draw_brightness(255, 255, 255);
        gfx_set_filter_mode(FILTER_NEAREST);
        gfx_set_clip_rect(0, 0, 640, 480);
    }
    static void fill_background(uint32_t colour) {
        reset_state();
        gfx_draw_box(0, 0, 640, 480, colour, 1);
    }
};

uint32_t rgb_at(int x, int y) { return platform_test_read_pixel(x, y) & 0xffffff; }

::testing::AssertionResult near_colour(int x, int y, uint32_t want, int tolerance) {
    const uint32_t got = rgb_at(x, y);
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = (got >> shift) & 0xff, b = (want >> shift) & 0xff;
        if (std::abs(a - b) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "(%d,%d) is %06x, want %06x", x, y, got, want);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

struct PixelCheck {
    int x, y;
    uint32_t rgb;
};

struct DrawCase {
    const char* name;
    uint32_t background;
    void (*draw)();
    int tolerance;
    std::vector<PixelCheck> checks;
};

constexpr uint32_t BG = 0x643214;  // (100, 50, 20)

const DrawCase draw_cases[] = {
    {"none copies and keeps the key",
     BG,
     [] { gfx_draw_image(100, 100, images.keyed, 1); },
     0,
     {{102, 102, SOLID}, {112, 102, BG}, {99, 102, BG}, {116, 102, BG}}},
    {"none with transparent 0 still keeps the key",
     BG,
     [] { gfx_draw_image(100, 100, images.keyed, 0); },
     0,
     {{102, 102, SOLID}, {112, 102, BG}}},
    {"alpha 128 mixes half",
     BG,
     [] {
         gfx_set_blend_mode(BLEND_ALPHA, 128);
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     2,
     {{102, 102, 0x504b6e}, {112, 102, BG}}},
    {"alpha 0 leaves the screen",
     BG,
     [] {
         gfx_set_blend_mode(BLEND_ALPHA, 0);
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     0,
     {{102, 102, BG}}},
    {"add 128 adds half the source",
     BG,
     [] {
         gfx_set_blend_mode(BLEND_ADD, 128);
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     1,
     {{102, 102, 0x826478}, {112, 102, BG}}},
    {"add 255 adds the whole source",
     BG,
     [] {
         gfx_set_blend_mode(BLEND_ADD, 255);
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     1,
     {{102, 102, 0xa096dc}, {112, 102, BG}}},
    {"add saturates at 255",
     0xc86400,
     [] {
         gfx_set_blend_mode(BLEND_ADD, 255);
         gfx_draw_box(10, 10, 20, 20, 0xc8c8c8, 1);
     },
     0,
     {{15, 15, 0xffffc8}}},
    {"brightness darkens images",
     BG,
     [] {
         gfx_set_draw_brightness(128, 255, 64);
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     1,
     {{102, 102, 0x1e6432}, {112, 102, BG}}},
    {"brightness and add combine",
     0x0a0a0a,
     [] {
         gfx_set_draw_brightness(128, 128, 128);
         gfx_set_blend_mode(BLEND_ADD, 255);
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     1,
     {{102, 102, 0x283c6e}}},
    {"brightness darkens boxes",
     BG,
     [] {
         gfx_set_draw_brightness(128, 255, 64);
         gfx_draw_box(10, 10, 20, 20, 0xc8c8c8, 1);
     },
     1,
     {{15, 15, 0x64c832}}},
    {"alpha box",
     0xff8000,
     [] {
         gfx_set_blend_mode(BLEND_ALPHA, 128);
         gfx_draw_box(10, 10, 20, 20, WHITE, 1);
     },
     1,
     {{15, 15, 0xffbf80}}},
    {"add box",
     0x0a0a0a,
     [] {
         gfx_set_blend_mode(BLEND_ADD, 255);
         gfx_draw_box(10, 10, 20, 20, 0x006464, 1);
     },
     0,
     {{15, 15, 0x0a6e6e}}},
    {"the draw state stays until changed",
     BG,
     [] {
         gfx_set_blend_mode(BLEND_ADD, 128);
         gfx_draw_box(0, 0, 1, 1, 0, 1);
         sys_flip();
         gfx_draw_image(100, 100, images.keyed, 1);
     },
     1,
     {{102, 102, 0x826478}}},
    {"box right and bottom are exclusive",
     BG,
     [] { gfx_draw_box(10, 10, 20, 20, WHITE, 1); },
     0,
     {{10, 10, WHITE}, {19, 19, WHITE}, {20, 15, BG}, {15, 20, BG}, {9, 15, BG}, {15, 9, BG}}},
    {"box outline",
     BG,
     [] { gfx_draw_box(10, 10, 20, 20, WHITE, 0); },
     0,
     {{10, 10, WHITE}, {19, 15, WHITE}, {15, 19, WHITE}, {15, 15, BG}, {20, 15, BG}}},
    {"clip survives a flip",
     BG,
     [] {
         gfx_set_clip_rect(0, 0, 50, 50);
         sys_flip();
         gfx_set_draw_screen(DRAW_SCREEN_BACK);
         gfx_draw_box(0, 0, 640, 480, WHITE, 1);
         gfx_draw_image(40, 40, images.quadrants, 1);
     },
     0,
     {{10, 10, WHITE}, {49, 49, WHITE}, {50, 10, BG}, {10, 50, BG}, {52, 52, BG}}},
    {"clear ignores the clip",
     WHITE,
     [] {
         gfx_set_clip_rect(0, 0, 50, 50);
         gfx_clear_screen();
     },
     0,
     {{10, 10, 0}, {300, 300, 0}}},
    {"plain draw puts the top left at x, y",
     BG,
     [] { gfx_draw_image(100, 100, images.quadrants, 1); },
     0,
     {{100, 100, RED}, {115, 100, GREEN}, {100, 115, BLUE}, {115, 115, WHITE}}},
    {"positive angles turn clockwise",
     BG,
     [] { gfx_draw_rotated(200, 200, 1.0, HALF_TURN / 2, images.quadrants, 1); },
     0,
     {{204, 196, RED}, {204, 204, GREEN}, {196, 204, WHITE}, {196, 196, BLUE}}},
    {"mirror flips before turning",
     BG,
     [] { gfx_draw_rotated(200, 200, 1.0, HALF_TURN / 2, images.quadrants, 1, 1); },
     0,
     {{196, 196, WHITE}, {204, 196, GREEN}, {196, 204, BLUE}, {204, 204, RED}}},
    {"rotated draw scales about the centre",
     BG,
     [] { gfx_draw_rotated(300, 300, 2.0, 0.0, images.quadrants, 1); },
     0,
     {{285, 285, RED}, {314, 285, GREEN}, {285, 314, BLUE}, {314, 314, WHITE}, {283, 300, BG}, {316, 300, BG}}},
    {"nearest filter keeps texels sharp",
     BG,
     [] { gfx_draw_rotated(200, 200, 4.0, 0.0, images.quadrants, 1); },
     0,
     {{199, 180, RED}, {200, 180, GREEN}}},
    {"bilinear filter mixes neighbouring texels",
     BG,
     [] {
         gfx_set_filter_mode(FILTER_BILINEAR);
         gfx_draw_rotated(200, 200, 4.0, 0.0, images.quadrants, 1);
     },
     40,
     {{199, 180, 0x9f6000}, {200, 180, 0x609f00}}},
    {"cells are cut row by row",
     BG,
     [] {
         gfx_draw_image(100, 100, images.cells[0], 1);
         gfx_draw_image(120, 100, images.cells[1], 1);
     },
     0,
     {{100, 100, RED}, {115, 115, RED}, {120, 100, GREEN}, {135, 115, GREEN}, {116, 100, BG}, {136, 100, BG}}},
    {"quad corners land on the four points",
     BG,
     [] { gfx_draw_quad(100, 300, 164, 300, 164, 364, 100, 364, images.quadrants, 1); },
     0,
     {{104, 304, RED}, {160, 304, GREEN}, {160, 360, WHITE}, {104, 360, BLUE}, {99, 330, BG}, {165, 330, BG}}},
    {"quad keeps the key",
     BG,
     [] { gfx_draw_quad(100, 300, 164, 300, 164, 364, 100, 364, images.keyed, 1); },
     0,
     {{104, 304, SOLID}, {160, 304, BG}}},
    {"quad takes brightness and blend in its corners",
     0x323232,
     [] {
         gfx_set_draw_brightness(128, 128, 128);
         gfx_set_blend_mode(BLEND_ADD, 128);
         gfx_draw_quad(100, 300, 164, 300, 164, 364, 100, 364, images.quadrants, 1);
     },
     2,
     {{160, 360, 0x727272}}},
    {"filled circle",
     BG,
     [] { gfx_draw_circle(320, 240, 10, WHITE, 1); },
     0,
     {{320, 240, WHITE}, {330, 240, WHITE}, {320, 230, WHITE}, {331, 240, BG}, {328, 248, BG}}},
    {"outline circle blends each point once",
     BG,
     [] {
         gfx_set_blend_mode(BLEND_ALPHA, 128);
         gfx_draw_circle(320, 240, 10, WHITE, 0);
     },
     2,
     {{330, 240, 0xb29889},
      {320, 230, 0xb29889},
      {327, 247, 0xb29889},  // axes and the diagonal
      {313, 233, 0xb29889},
      {320, 240, BG},
      {331, 240, BG}}},
};

TEST_F(PlatformGfx, DrawOperationsReadBack) {
    for (const DrawCase& row : draw_cases) {
        SCOPED_TRACE(row.name);
        fill_background(row.background);
        row.draw();
        for (const PixelCheck& check : row.checks) {
            EXPECT_TRUE(near_colour(check.x, check.y, check.rgb, row.tolerance));
        }
    }
}

TEST_F(PlatformGfx, FilledCircleCoversItsAreaOnce) {
    fill_background(0);
    gfx_set_blend_mode(BLEND_ADD, 255);
    gfx_draw_circle(320, 240, 50, 0x010101, 1);
    std::vector<uint32_t> screen(640 * 480);
    ASSERT_EQ(platform_test_read_screen(screen.data()), 0);
    int lit = 0;
    for (uint32_t pixel : screen) {
        const uint32_t rgb = pixel & 0xffffff;
        EXPECT_TRUE(rgb == 0 || rgb == 0x010101) << std::hex << rgb;
        lit += rgb != 0;
    }
    EXPECT_NEAR(lit, 3.14159265 * 50 * 50, 60);
}

TEST_F(PlatformGfx, DerivedImagesAndCellsOutliveTheirSource) {
    const std::string sheet = write_bmp("derive.bmp", 16, 16, quadrants);
    const int source = gfx_load_image(sheet.c_str());
    ASSERT_GT(source, 0);
    const int white = gfx_derive_image(8, 8, 8, 8, source);
    ASSERT_GT(white, 0);
    const int nested = gfx_derive_image(4, 0, 4, 4, white);  // relative to the cut-out
    int w = 0, h = 0;
    EXPECT_EQ(gfx_get_image_size(white, &w, &h), 0);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(gfx_delete_image(source), 0);
    EXPECT_EQ(gfx_draw_image(0, 0, source, 1), -1);

    int cells[2];
    ASSERT_EQ(gfx_load_image_cells(write_bmp("cells2.bmp", 32, 16, two_cells).c_str(), 2, 2, 1, 16, 16, cells), 0);
    EXPECT_EQ(gfx_delete_image(cells[0]), 0);

    fill_background(BG);
    EXPECT_EQ(gfx_draw_image(400, 400, white, 1), 0);
    EXPECT_EQ(gfx_draw_image(420, 400, nested, 1), 0);
    EXPECT_EQ(gfx_draw_image(440, 400, cells[1], 1), 0);
    EXPECT_TRUE(near_colour(400, 400, WHITE, 0));
    EXPECT_TRUE(near_colour(407, 407, WHITE, 0));
    EXPECT_TRUE(near_colour(408, 400, BG, 0));
    EXPECT_TRUE(near_colour(423, 403, WHITE, 0));
    EXPECT_TRUE(near_colour(424, 400, BG, 0));
    EXPECT_TRUE(near_colour(440, 400, GREEN, 0));
    gfx_delete_image(white);
    gfx_delete_image(nested);
    gfx_delete_image(cells[1]);
}

TEST_F(PlatformGfx, PngLoadsWithAlphaAndKey) {
    const uint32_t pixels[4] = {0xff3c64c8, 0xffff00ff, 0x80ffffff, 0x00123456};
    const std::string path = write_png("alpha.png", 4, 1, pixels);
    const int image = gfx_load_image(path.c_str());
    ASSERT_GT(image, 0);
    fill_background(0);
    EXPECT_EQ(gfx_draw_image(100, 100, image, 1), 0);
    EXPECT_TRUE(near_colour(100, 100, SOLID, 0));
    EXPECT_TRUE(near_colour(101, 100, 0, 0));         // magenta is the key
    EXPECT_TRUE(near_colour(102, 100, 0x808080, 1));  // half alpha over black
    EXPECT_TRUE(near_colour(103, 100, 0, 0));
    gfx_delete_image(image);
}

TEST_F(PlatformGfx, HandlesAreNeverZeroNorReused) {
    const std::string path = write_bmp("handle.bmp", 4, 4, quadrants);
    std::vector<int> seen;
    for (int round = 0; round < 5; ++round) {
        const int handle = gfx_load_image(path.c_str());
        ASSERT_GT(handle, 0);
        for (int old : seen) EXPECT_NE(handle, old);
        seen.push_back(handle);
        const int derived = gfx_derive_image(0, 0, 2, 2, handle);
        ASSERT_GT(derived, 0);
        for (int old : seen) EXPECT_NE(derived, old);
        seen.push_back(derived);
        EXPECT_EQ(gfx_delete_image(handle), 0);
        EXPECT_EQ(gfx_delete_image(handle), -1);  // already gone
        EXPECT_EQ(gfx_delete_image(derived), 0);
    }
}

// Each new handle looks for its own drawn box, in a slot never used and in
// one a deleted handle had found its box in.
TEST_F(PlatformGfx, ANewHandleFindsItsOwnDrawnBoxInAFreshOrAFreedSlot) {
    constexpr int SIDE = 4;
    uint32_t first[SIDE * SIDE] = {}, second[SIDE * SIDE] = {};
    first[1 * SIDE + 1] = 0xff102030u;   // one drawn pixel at (1, 1)
    second[3 * SIDE + 2] = 0x80405060u;  // and at (2, 3)
    const int handle = gfx_load_image(write_png("box_first.png", SIDE, SIDE, first).c_str());
    GfxImageView view = {};
    ASSERT_TRUE(gfx_find_image(handle, &view));
    EXPECT_EQ(view.drawn_box->w, -1) << "not yet looked for";
    SDL_Rect box = gfx_drawn_box(view, first, SIDE);
    EXPECT_EQ(box.x * 1000 + box.y * 100 + box.w * 10 + box.h, 1111);
    const SDL_Rect* freed_record = view.drawn_box;
    ASSERT_EQ(gfx_delete_image(handle), 0);
    const int again = gfx_load_image(write_png("box_second.png", SIDE, SIDE, second).c_str());
    ASSERT_TRUE(gfx_find_image(again, &view));
    ASSERT_EQ(view.drawn_box, freed_record) << "the new handle takes the freed slot";
    EXPECT_EQ(view.drawn_box->w, -1) << "the deleted handle's box is not kept";
    box = gfx_drawn_box(view, second, SIDE);
    EXPECT_EQ(box.x * 1000 + box.y * 100 + box.w * 10 + box.h, 2311);
    EXPECT_EQ(gfx_delete_image(again), 0);
}

// The pool nearly full of images, deleted in an order that leaves gaps, then
// from the far end: every handle still alive still names its own image.
TEST_F(PlatformGfx, EveryLiveHandleStaysFoundAsOthersAreDeleted) {
    constexpr int IMAGES = 16000;  // near the pool's 16384: the index half full
    const int source = gfx_load_image(write_bmp("index.bmp", 64, 64, quadrants).c_str());
    ASSERT_GT(source, 0);
    std::vector<int> handles(IMAGES);
    std::vector<bool> alive(IMAGES, true);
    // One image in eight kept, the others deleted at once: the kept handles
    // lie far apart, as in a long game, and many share a place in the index.
    uint32_t chooser = 2463534242u;
    for (int i = 0; i < IMAGES;) {
        chooser ^= chooser << 13;
        chooser ^= chooser >> 17;
        chooser ^= chooser << 5;
        const int handle = gfx_derive_image(0, 0, 1 + i % 64, 1 + i / 64 % 64, source);
        ASSERT_GT(handle, 0) << i;
        if (chooser % 8 != 0) {
            EXPECT_EQ(gfx_delete_image(handle), 0);
            continue;
        }
        handles[i++] = handle;
    }
    const auto check_all = [&](const char* phase) {
        int wrong = 0;
        for (int i = 0; i < IMAGES; ++i) {
            int w = 0, h = 0;
            const int found = gfx_get_image_size(handles[i], &w, &h);
            if (alive[i] ? found != 0 || w != 1 + i % 64 || h != 1 + i / 64 % 64 : found != -1) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << phase;
    };
    check_all("made");
    for (int i = 0; i < IMAGES; i += 3) {
        EXPECT_EQ(gfx_delete_image(handles[i]), 0);
        alive[i] = false;
    }
    check_all("every third deleted");
    for (int i = IMAGES - 1; i >= IMAGES / 2; --i) {
        if (alive[i]) {
            EXPECT_EQ(gfx_delete_image(handles[i]), 0);
        }
        alive[i] = false;
    }
    check_all("the later half deleted from its end");
    const int newer = gfx_derive_image(0, 0, 5, 7, source);  // a new handle among the gaps
    int w = 0, h = 0;
    EXPECT_EQ(gfx_get_image_size(newer, &w, &h), 0);
    EXPECT_EQ(w * 100 + h, 507);
    for (int i = 0; i < IMAGES; ++i) {
        if (alive[i]) {
            EXPECT_EQ(gfx_delete_image(handles[i]), 0);
        }
        alive[i] = false;
    }
    check_all("all deleted");
    EXPECT_EQ(gfx_delete_image(newer), 0);
    EXPECT_EQ(gfx_delete_image(source), 0);
}

TEST_F(PlatformGfx, BadHandlesAndFilesAreHarmless) {
    fill_background(BG);
    const int bad_handles[] = {0, -1, 987654321};
    for (int bad : bad_handles) {
        SCOPED_TRACE(bad);
        int w = 7, h = 7;
        EXPECT_EQ(gfx_draw_image(10, 10, bad, 1), -1);
        EXPECT_EQ(gfx_draw_rotated(10, 10, 1, 0, bad, 1), -1);
        EXPECT_EQ(gfx_draw_quad(0, 0, 10, 0, 10, 10, 0, 10, bad, 1), -1);
        EXPECT_EQ(gfx_derive_image(0, 0, 1, 1, bad), -1);
        EXPECT_EQ(gfx_delete_image(bad), -1);
        EXPECT_EQ(gfx_get_image_size(bad, &w, &h), -1);
        EXPECT_EQ(w, 7);
    }
    EXPECT_TRUE(near_colour(12, 12, BG, 0));

    const std::string missing = temp_folder() + "/missing.bmp";
    const std::string corrupt = temp_folder() + "/corrupt.png";
    FILE* file = std::fopen(corrupt.c_str(), "wb");
    std::fputs("\x89PNG\r\n\x1a\n not really a png", file);
    std::fclose(file);
    int cells[3] = {5, 5, 5};
    EXPECT_EQ(gfx_load_image(missing.c_str()), -1);
    EXPECT_EQ(gfx_load_image(corrupt.c_str()), -1);
    EXPECT_EQ(gfx_load_image(nullptr), -1);
    EXPECT_EQ(gfx_load_image_cells(missing.c_str(), 3, 3, 1, 8, 8, cells), -1);
    EXPECT_EQ(cells[0], -1);
    EXPECT_EQ(gfx_derive_image(0, 0, 0, 5, images.quadrants), -1);
    EXPECT_EQ(gfx_derive_image(20, 20, 5, 5, images.quadrants), -1);  // wholly outside
}

// A bare 54-byte BMP header (24 bits, no pixel rows) claiming w x h.
std::string write_bmp_header(const char* name, int32_t w, int32_t h) {
    unsigned char header[54] = {'B', 'M'};
    const auto put = [&header](int at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) header[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put(2, 54, 4);   // file size
    put(10, 54, 4);  // pixel offset
    put(14, 40, 4);  // info header
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    const std::string path = temp_folder() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(header, 1, sizeof header, file);
    std::fclose(file);
    return path;
}

uint32_t all_solid(int, int) { return SOLID; }

// A valid one-bit grey PNG of w x h (written a row at a time: a few KB on disk).
std::string write_grey_png(const char* name, int w, int h) {
    const std::string path = temp_folder() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row((w + 7) / 8, 0);
    for (int y = 0; y < h; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// The first `keep` bytes of a picture file, as another file.
std::string cut_short(const std::string& from, const char* name, long keep) {
    FILE* in = std::fopen(from.c_str(), "rb");
    std::vector<unsigned char> bytes(static_cast<size_t>(keep));
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    const std::string path = temp_folder() + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, got, out);
    std::fclose(out);
    return path;
}

TEST_F(PlatformGfx, OversizedPicturesAreRefusedLikeMissingFiles) {
    const std::vector<uint32_t> wide_row(8193, 0xff3c64c8u);
    const struct {
        std::string path;
        int w, h;  // 0 x 0: refused
    } cases[] = {
        {write_bmp_header("huge_header.bmp", 16777280, 44), 0, 0},
        {write_bmp_header("huge_top_down.bmp", 44, -16777280), 0, 0},
        {write_bmp_header("negative_width.bmp", -44, 44), 0, 0},
        {write_bmp("limit_wide.bmp", 8192, 1, all_solid), 8192, 1},
        {write_bmp("over_wide.bmp", 8193, 1, all_solid), 0, 0},
        {write_bmp("over_tall.bmp", 1, 8193, all_solid), 0, 0},
        {write_png("over_wide.png", 8193, 1, wide_row.data()), 0, 0},
        {write_grey_png("limit_pixels.png", 4096, 4096), 4096, 4096},
        {write_grey_png("over_pixels.png", 4096, 4097), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int handle = gfx_load_image(c.path.c_str());
        int cells[2] = {5, 5};
        const int sheet = gfx_load_image_cells(c.path.c_str(), 2, 2, 1, 1, 1, cells);
        if (c.w == 0) {
            EXPECT_EQ(handle, -1);
            EXPECT_EQ(sheet, -1);
            EXPECT_EQ(cells[0], -1);
            continue;
        }
        int w = 0, h = 0;
        ASSERT_GT(handle, 0);
        EXPECT_EQ(gfx_get_image_size(handle, &w, &h), 0);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(sheet, 0);
        gfx_delete_image(handle);
        gfx_delete_image(cells[0]);
        gfx_delete_image(cells[1]);
    }
}

std::vector<unsigned char> file_bytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

// A file shorter than its header's sides need is refused from the header,
// before its pixels are allocated; whole files of the same sides are kept.
TEST_F(PlatformGfx, PictureFilesShorterThanTheirHeadersClaimAreRefused) {
    const std::string bmp = write_bmp("whole.bmp", 300, 200, all_solid);
    const std::string grey = write_grey_png("whole.png", 4000, 4000);
    const std::vector<uint32_t> pixels(64 * 64, 0xff102030u);
    const std::string rgba = write_png("whole_rgba.png", 64, 64, pixels.data());
    const long bmp_size = static_cast<long>(file_bytes(bmp).size());
    const long grey_size = static_cast<long>(file_bytes(grey).size());
    const struct {
        std::string path;
        bool fits;
    } cases[] = {
        {bmp, true},
        {cut_short(bmp, "one_row_short.bmp", bmp_size - 300 * 3), false},
        {cut_short(bmp, "header_only.bmp", 54), false},
        {grey, true},
        {rgba, true},
        {cut_short(grey, "grey_kilobyte.png", grey_size < 1024 ? grey_size / 2 : 1024), false},
        {cut_short(grey, "grey_header.png", 33), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<unsigned char> bytes = file_bytes(c.path);
        EXPECT_EQ(gfx_picture_file_fits(bytes.data(), bytes.size()), c.fits);
        const int handle = gfx_load_image(c.path.c_str());
        EXPECT_EQ(handle > 0, c.fits);
        gfx_delete_image(handle);
    }
    const std::vector<unsigned char> header = file_bytes(grey);
    const PictureHeader claimed = gfx_read_picture_header(header.data(), header.size());
    EXPECT_EQ(claimed.kind, PICTURE_PNG);
    EXPECT_EQ(claimed.w, 4000);
    EXPECT_EQ(claimed.h, 4000);
}

int count_of(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Pictures that cannot be loaded are skipped as before, each named once; a
// named pipe in place of one is refused at once (the alarm ends a hang).
TEST_F(PlatformGfx, UnloadablePicturesAreNamedOnceAndPipesRefused) {
    const std::string missing = temp_folder() + "/named_missing.bmp";
    const std::string cut = cut_short(write_bmp("named_whole.bmp", 40, 40, all_solid), "named_cut.bmp", 100);
    const std::string pipe = temp_folder() + "/named_pipe.png";
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    alarm(20);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        for (const std::string& path : {missing, cut, pipe}) {
            int cells[2] = {5, 5};
            EXPECT_EQ(gfx_load_image(path.c_str()), -1);
            EXPECT_EQ(gfx_load_image_cells(path.c_str(), 2, 2, 1, 4, 4, cells), -1);
        }
    }
    const char* paths[] = {missing.c_str(), pipe.c_str()};
    gfx_predecode_images(paths, 2);
    EXPECT_EQ(gfx_load_image(pipe.c_str()), -1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    alarm(0);
    for (const std::string& path : {missing, cut, pipe}) EXPECT_EQ(count_of(said, path + ":"), 1) << said;
}

// The message names what is wrong with a picture it refuses: an empty file
// or one of another kind is no matter of sides.
TEST_F(PlatformGfx, ARefusedPictureIsReportedWithItsCause) {
    const std::string text = temp_folder() + "/reason_text.png";
    const std::string folder = temp_folder() + "/reason_folder.bmp";
    mkdir(folder.c_str(), 0755);
    FILE* file = std::fopen(text.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("plain words where a picture should be, long enough for any header", file);
    std::fclose(file);
    const std::string empty = temp_folder() + "/reason_empty.bmp";
    file = std::fopen(empty.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {empty, "empty"},
        {text, "not a BMP or PNG picture (its signature is neither)"},
        {write_bmp_header("reason_huge.bmp", 9000, 10),
         "a header that is damaged, or sides over 8192 x 8192 or 16 M pixels"},
        {cut_short(write_bmp("reason_whole.bmp", 40, 40, all_solid), "reason_cut.bmp", 100), "damaged or cut short"},
        {temp_folder() + "/reason_missing.bmp", "No such file or directory"},
        {folder, "not a regular file"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(gfx_load_image(c.path.c_str()), -1) << c.path;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "Cannot load the picture " + c.path + ": " + c.reason + "\n");
    }
}

// Each decode thread that loads a BMP leaves SDL per-thread state behind
// unless it is released as the thread ends: many predecodes keep the heap flat.
TEST_F(PlatformGfx, PredecodeThreadsLeaveNoMemoryBehind) {
    std::vector<std::string> files;
    for (int i = 0; i < 6; ++i) {
        files.push_back(write_bmp(("threads" + std::to_string(i) + ".bmp").c_str(), 2, 2, all_solid));
    }
    const char* paths[6];
    for (int i = 0; i < 6; ++i) paths[i] = files[i].c_str();
    const auto in_use = [] { return static_cast<long>(mallinfo2().uordblks); };
    for (int round = 0; round < 4; ++round) gfx_predecode_images(paths, 6);
    const long before = in_use();
    constexpr int ROUNDS = 1000;
    for (int round = 0; round < ROUNDS; ++round) gfx_predecode_images(paths, 6);
    gfx_predecode_images(nullptr, 0);
    // SDL's state is some 60 bytes a thread, and every round starts at least
    // one; the heap's own bookkeeping for threads may take a few KB once. A
    // busy machine may still be ending the last threads: a leak stays, so
    // waiting a little for them cannot hide one.
    long grown = 0;
    test_support::poll_until([&] {
        grown = in_use() - before;
        return grown < ROUNDS * 24L;
    });
    EXPECT_LT(grown, ROUNDS * 24L);
}

uint32_t keyed_green_left(int x, int) { return x < 8 ? GREEN : SOLID; }

TEST_F(PlatformGfx, PredecodedPicturesLoadAsIfReadThen) {
    const std::string quadrant_file = write_bmp("pre_quadrants.bmp", 16, 16, quadrants);
    const std::string sheet_file = write_bmp("pre_cells.bmp", 32, 16, two_cells);
    const std::string green_file = write_bmp("pre_green.bmp", 16, 16, keyed_green_left);
    const std::string missing = temp_folder() + "/pre_missing.bmp";
    // The sheet is listed twice: one decode serves both of its loads.
    const char* paths[] = {quadrant_file.c_str(), sheet_file.c_str(), missing.c_str(), sheet_file.c_str(),
                           green_file.c_str()};
    ASSERT_EQ(gfx_predecode_images(paths, 5), 0);
    EXPECT_EQ(platform_test_predecoded_left(), 3);

    const int quadrant = gfx_load_image(quadrant_file.c_str());
    int cells[2] = {0, 0};
    EXPECT_EQ(gfx_load_image_cells(sheet_file.c_str(), 2, 2, 1, 16, 16, cells), 0);
    EXPECT_EQ(platform_test_predecoded_left(), 2);  // the sheet waits for its second load
    const int whole_sheet = gfx_load_image(sheet_file.c_str());
    EXPECT_EQ(gfx_load_image(missing.c_str()), -1);
    // A key set after the decode still holds: green is keyed, not drawn.
    gfx_set_transparent_color(0, 255, 0);
    const int green = gfx_load_image(green_file.c_str());
    gfx_set_transparent_color(255, 0, 255);
    EXPECT_EQ(platform_test_predecoded_left(), 0);

    fill_background(BG);
    gfx_draw_image(0, 0, quadrant, 1);
    gfx_draw_image(20, 0, cells[1], 1);
    gfx_draw_image(40, 0, whole_sheet, 1);
    gfx_draw_image(80, 0, green, 1);
    const PixelCheck checks[] = {{2, 2, RED},    {12, 12, WHITE}, {25, 5, GREEN}, {45, 5, RED},
                                 {60, 5, GREEN}, {82, 5, BG},     {92, 5, SOLID}};
    for (const PixelCheck& c : checks) EXPECT_TRUE(near_colour(c.x, c.y, c.rgb, 0));
    int w = 0, h = 0;
    gfx_get_image_size(whole_sheet, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    for (int handle : {quadrant, cells[0], cells[1], whole_sheet, green}) EXPECT_EQ(gfx_delete_image(handle), 0);
    EXPECT_EQ(gfx_predecode_images(nullptr, 0), 0);
    const char* nothing_usable[] = {nullptr, nullptr};
    EXPECT_EQ(gfx_predecode_images(nothing_usable, 2), 0);
    EXPECT_EQ(platform_test_predecoded_left(), 0);
}

TEST_F(PlatformGfx, EveryLoadIsLogged) {
    platform_test_clear_load_log();
    platform_test_log_loads(true);
    int cells[4];
    gfx_load_image("no/such/file.bmp");
    gfx_load_image_cells("no/such/sheet.png", 4, 2, 2, 8, 16, cells);
    platform_test_log_loads(false);
    ASSERT_EQ(platform_test_load_log_size(), 2);
    const PlatformLoadRecord* plain = platform_test_load_log_entry(0);
    const PlatformLoadRecord* sheet = platform_test_load_log_entry(1);
    EXPECT_STREQ(plain->path, "no/such/file.bmp");
    EXPECT_EQ(plain->count, 1);
    EXPECT_EQ(plain->cell_w, 0);
    EXPECT_STREQ(sheet->path, "no/such/sheet.png");
    EXPECT_EQ(sheet->count, 4);
    EXPECT_EQ(sheet->per_row, 2);
    EXPECT_EQ(sheet->rows, 2);
    EXPECT_EQ(sheet->cell_w, 8);
    EXPECT_EQ(sheet->cell_h, 16);
    EXPECT_FALSE(sheet->sound);
    platform_test_clear_load_log();
}

TEST_F(PlatformGfx, SaveScreenRoundTripNeverOverwrites) {
    fill_background(BG);
    gfx_draw_image(100, 100, images.quadrants, 1);
    gfx_draw_circle(300, 200, 40, 0x123456, 1);
    std::vector<uint32_t> screen(640 * 480);
    ASSERT_EQ(platform_test_read_screen(screen.data()), 0);

    const std::string path = temp_folder() + "/SS0000.bmp";
    unlink(path.c_str());
    ASSERT_EQ(gfx_save_screen(0, 0, 640, 480, path.c_str(), 0), 0);
    SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->format->BitsPerPixel, 24);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(argb->w, 640);
    ASSERT_EQ(argb->h, 480);
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < 640; ++x) differing += (row[x] & 0xffffff) != (screen[y * 640 + x] & 0xffffff);
    }
    SDL_FreeSurface(argb);
    EXPECT_EQ(differing, 0);

    struct stat before = {};
    stat(path.c_str(), &before);
    fill_background(WHITE);
    EXPECT_EQ(gfx_save_screen(0, 0, 640, 480, path.c_str(), 0), -1);
    SDL_Surface* again = SDL_LoadBMP(path.c_str());
    ASSERT_NE(again, nullptr);
    SDL_Surface* again_argb = SDL_ConvertSurfaceFormat(again, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(static_cast<uint32_t*>(again_argb->pixels)[0] & 0xffffff, BG);  // the old picture stays
    SDL_FreeSurface(again_argb);
    SDL_FreeSurface(again);

    const std::string nowhere = temp_folder() + "/no_such_folder/SS0001.bmp";
    EXPECT_EQ(gfx_save_screen(0, 0, 640, 480, nowhere.c_str(), 0), -1);
    EXPECT_NE(access(nowhere.c_str(), F_OK), 0);

    const std::string part = temp_folder() + "/part.bmp";
    unlink(part.c_str());
    ASSERT_EQ(gfx_save_screen(98, 98, 118, 108, part.c_str(), 0), 0);
    SDL_Surface* region = SDL_LoadBMP(part.c_str());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->w, 20);
    EXPECT_EQ(region->h, 10);
    SDL_FreeSurface(region);
}

// A clear of a screen nothing has been drawn on since its last clear is left
// out: every kind of draw after a clear makes the next clear clear again.
TEST_F(PlatformGfx, EveryKindOfDrawMakesTheNextClearClearAgain) {
    struct DrawKind {
        const char* name;
        void (*draw)();
        int x, y;  // a pixel it draws
    };
    static const DrawKind kinds[] = {
        {"box", [] { gfx_draw_box(100, 100, 140, 140, WHITE, 1); }, 120, 120},
        {"outline", [] { gfx_draw_box(100, 100, 140, 140, WHITE, 0); }, 100, 120},
        {"circle", [] { gfx_draw_circle(120, 120, 20, WHITE, 1); }, 120, 120},
        {"copy", [] { gfx_draw_image(112, 112, images.quadrants, 1); }, 120, 120},
        {"rotated", [] { gfx_draw_rotated(120, 120, 2.0, 0.5, images.quadrants, 1); }, 120, 120},
        {"quad", [] { gfx_draw_quad(100, 100, 140, 100, 140, 140, 100, 140, images.quadrants, 1); }, 120, 120},
    };
    for (const DrawKind& kind : kinds) {
        EXPECT_EQ(gfx_clear_screen(), 0);
        EXPECT_EQ(gfx_clear_screen(), 0);  // nothing drawn since: left out
        EXPECT_EQ(platform_test_read_pixel(kind.x, kind.y), 0xff000000u) << kind.name;
        kind.draw();
        platform_test_flush_drawing();
        EXPECT_NE(platform_test_read_pixel(kind.x, kind.y), 0xff000000u) << kind.name << " drew";
        EXPECT_EQ(gfx_clear_screen(), 0);
        EXPECT_EQ(platform_test_read_pixel(kind.x, kind.y), 0xff000000u) << kind.name << " cleared";
    }
}

TEST_F(PlatformGfx, ClearScreenAndColours) {
    fill_background(WHITE);
    EXPECT_EQ(gfx_clear_screen_rect(nullptr), 0);
    EXPECT_TRUE(near_colour(0, 0, 0, 0));
    EXPECT_TRUE(near_colour(639, 479, 0, 0));
    EXPECT_EQ(platform_test_read_pixel(-1, 0), 0u);
    EXPECT_EQ(platform_test_read_pixel(640, 0), 0u);
    EXPECT_EQ(platform_test_read_pixel(5, 5), 0xff000000u);
    EXPECT_EQ(gfx_make_color(0x12, 0x34, 0x56), 0x123456u);
    EXPECT_EQ(gfx_make_color(255, 0, 255), 0xff00ffu);
}

}  // namespace
