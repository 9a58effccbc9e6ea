// The draw log the real-frame bench replays in plain SDL: the replay of a
// logged scene draws the game's own picture, to the pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/plain_sdl_replay.h"
#include "tests/support/test_support.h"

namespace {

// Draws one fixed scene through the game's gfx calls while the platform writes each draw into a
// caller-owned array of RecordedDraw. One test hands that array to a PlainSdl renderer and
// compares its picture with the game's screen. The other checks what happens when the array is too
// short and after recording is turned off. The fixture starts the platform and loads the two cells
// the scene uses. Recording must be switched on before the scene is drawn, and its count read
// before it is switched off.
constexpr int PIXELS = 640 * 480;

// A 32 x 16 sheet: a ramp with a magenta (keyed) corner.
std::string write_sheet(const std::string& folder) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
            // x % 16 repeats the notch in both 16-pixel cells, so each sprite has keyed pixels.
            // The ramp's red never exceeds 200, so it cannot match the key by accident.
            const bool keyed = x % 16 < 4 && y < 4;
            // Bytes run blue, green, red in BGR24. The largest ramp values are 31 * 8 = 248 and 15
            // * 16 = 240, so nothing wraps.
            p[0] = keyed ? 255 : static_cast<uint8_t>(x * 8);
            p[1] = keyed ? 0 : static_cast<uint8_t>(y * 16);
            p[2] = keyed ? 255 : static_cast<uint8_t>(200 - x * 3);
        }
    }
    const std::string path = folder + "/sheet.bmp";
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

// Every kind of draw the log knows, under changing blend, brightness, filter and clip.
int draw_scene(const int cells[2]) {
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_draw_box(10, 10, 200, 120, gfx_make_color(30, 80, 120), 1);
    gfx_draw_image(20, 20, cells[0], 1);
    gfx_set_blend_mode(BLEND_ALPHA, 140);
    gfx_set_draw_brightness(200, 160, 255);
    gfx_draw_rotated(100.0, 60.0, 1.7, 0.6, cells[1], 1, 1);
    gfx_set_blend_mode(BLEND_ADD, 255);
    gfx_set_filter_mode(FILTER_BILINEAR);
    gfx_draw_rotated(150.5, 80.25, 2.5, 2.2, cells[0], 1, 0);
    gfx_set_filter_mode(FILTER_NEAREST);
    // The right edge at 120 cuts the quad, which reaches x = 140, and the later image, which spans
    // 110 to 125.
    gfx_set_clip_rect(0, 0, 120, 200);
    gfx_draw_quad(90, 130, 140, 135, 135, 190, 95, 180, cells[1], 1);
    gfx_set_blend_mode(BLEND_ALPHA, 90);
    gfx_draw_box(60, 150, 300, 300, gfx_make_color(250, 200, 10), 0);
    gfx_draw_image(110, 100, cells[1], 1);
    gfx_set_clip_rect(0, 0, 640, 480);
    gfx_set_blend_mode(BLEND_NONE, 255);
    gfx_set_draw_brightness(255, 255, 255);
    // Must be changed with the scene: the replay test compares it with the recorded count.
    return 7;  // the draws above
}

class GfxDrawLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.make("draw_log_"));
        platform_test_use_headless_drivers();
        sys_set_window_mode(1);
        ASSERT_NE(sys_init(), -1);
        gfx_set_transparent_color(255, 0, 255);
        ASSERT_EQ(gfx_load_image_cells(write_sheet(folder.path()).c_str(), 2, 2, 1, 16, 16, cells), 0);
    }
    void TearDown() override {
        // Recording is also stopped here in case a test returned early.
        platform_test_record_draws(nullptr, 0);
        sys_end();
    }
    test_support::TempFolder folder;
    int cells[2] = {0, 0};
};

TEST_F(GfxDrawLogTest, PlainReplayDrawsTheGamesPicture) {
    std::vector<RecordedDraw> log(64);
    gfx_clear_screen();
    platform_test_record_draws(log.data(), static_cast<int>(log.size()));
    const int drawn = draw_scene(cells);
    // Read while recording is still on, because the count is 0 once it stops.
    const int count = platform_test_recorded_draws();
    platform_test_record_draws(nullptr, 0);
    ASSERT_EQ(count, drawn);
    std::vector<uint32_t> game(PIXELS), plain_pixels(PIXELS);
    ASSERT_EQ(platform_test_read_screen(game.data()), 0);

    PlainSdl plain;
    ASSERT_TRUE(plain.open());
    plain.copy_textures(log.data(), count);
    // SDL clears, draws to and reads back the current target, so it is set before all three.
    SDL_SetRenderTarget(plain.renderer, plain.target);
    SDL_SetRenderDrawColor(plain.renderer, 0, 0, 0, 255);
    SDL_RenderClear(plain.renderer);
    plain.replay(log.data(), count);
    ASSERT_EQ(SDL_RenderReadPixels(plain.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, plain_pixels.data(), 640 * 4), 0);
    plain.close();
    int differing = 0, lit = 0, first = -1;
    for (int i = 0; i < PIXELS; ++i) {
        // Only the replay's alpha is forced to opaque; the game's pixels must already have it.
        const uint32_t p = plain_pixels[i] | 0xff000000u;
        if (p != game[i] && first < 0) first = i;
        differing += p != game[i];
        lit += game[i] != 0xff000000u;
    }
    // Keeps two blank pictures from passing; the first box alone covers 190 * 110 = 20900 pixels.
    EXPECT_GT(lit, 20000);
    EXPECT_EQ(differing, 0) << "first at (" << first % 640 << ", " << first / 640 << ")";
}

TEST_F(GfxDrawLogTest, RecordsPastTheCapacityAreDropped) {
    std::vector<RecordedDraw> log(3);
    platform_test_record_draws(log.data(), 3);
    draw_scene(cells);
    EXPECT_EQ(platform_test_recorded_draws(), 3);
    EXPECT_EQ(log[0].kind, RECORDED_FILLED_BOX);
    EXPECT_EQ(log[1].kind, RECORDED_COPY);
    EXPECT_EQ(log[2].kind, RECORDED_TURNED_COPY);
    // The mirror flag comes from the last argument of the scene's first gfx_draw_rotated.
    EXPECT_EQ(log[2].mirror, 1);
    platform_test_record_draws(nullptr, 0);
    draw_scene(cells);
    EXPECT_EQ(platform_test_recorded_draws(), 0);  // stopped
}

}  // namespace
