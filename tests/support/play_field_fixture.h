// The play field read back from the real renderer under SDL's dummy driver,
// shared by the play-field tests and the stages' own drawing tests: SDL up
// once a suite, an emptied world and image tables before each test, and
// one-colour pictures written to a temporary folder.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "services/asset_catalogue.h"
#include "tests/support/test_support.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "world/items.h"
#include "world/play_field_drawing.h"
#include "world/player_arms.h"
#include "world/player_mech.h"
#include "world/player_shots.h"
#include "world/stage_load.h"

namespace play_field_test {


// Lets a test set up a scene by hand, draw it with the game's own code and check the colours that
// reach the screen. The suite starts the platform and a temporary folder once, and SetUp then
// empties the world, the image tables and the screen before each test. A test makes images with
// picture, stores the returned handles in the tables, places actors, effects or map chips, draws,
// and reads the result through pixel. The folder and the picture counter are shared by the whole
// suite, while bytes_of takes a copy of raw memory that later changes do not touch.
inline std::vector<uint8_t> bytes_of(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(p, p + size);
}

constexpr uint32_t BLACK = 0x000000, RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff, WHITE = 0xffffff;
constexpr uint32_t YELLOW = 0xffff00, CYAN = 0x00ffff, GREY = 0x808080, ORANGE = 0xff8000, PURPLE = 0x8000ff;
constexpr uint32_t MAGENTA = 0xff00ff;

// The mask drops the top byte, so a result compares directly with the 0xrrggbb constants above.
inline uint32_t pixel(int x, int y) { return platform_test_read_pixel(x, y) & 0xffffff; }
inline int red_of(uint32_t colour) { return static_cast<int>((colour >> 16) & 0xff); }

class PlayFieldTest : public ::testing::Test {
protected:
    // The headless drivers must be chosen before sys_init, which brings SDL up with them. A failed
    // assertion returns at once, so the steps after it do not run.
    static void SetUpTestSuite() {
        ASSERT_TRUE(folder_.make("play_field_"));
        platform_test_use_headless_drivers();
        ASSERT_EQ(sys_init(), 0);
        sys_set_screen_mode(640, 480, 32, 60);
        // This is the same colour as MAGENTA, so a picture in that colour stands for transparent
        // pixels.
        gfx_set_transparent_color(255, 0, 255);
        build_sin_cos_tables();
    }

    // The folder is static and would otherwise last until the program ends, so it is removed by
    // hand once the platform is down.
    static void TearDownTestSuite() {
        sys_end();
        folder_.remove();
    }

    void SetUp() override {
        clear_object_pools();
        clear_map_layers();
        // Every player field starts at zero; the ones a test needs otherwise must be set after
        // this line, as facing is below.
        std::memset(&player, 0, sizeof player);
        clear_image_tables();
        stage_number = 1;
        stage_phase = PHASE_PLAY;
        stage_timeline = 0;
        play_frame = 100;  // past the opening curtain
        frame_wait_ms = FRAME_PERIOD_MS;
        fast_forward = 0;
        fast_forward_phase = 0;
        paused = 0;
        screen_flash = 0;
        stage_timer = STAGE_TIME_FRAMES;
        background_fade = 0;
        boss_draw_slots[0] = boss_draw_slots[1] = NO_BOSS_DRAW_SLOT;
        // These are divisors, so their neutral value is 1, not the 0 used for most of the state
        // around them.
        far_parallax_divisor = middle_parallax_divisor = 1;
        far_background_scroll = 1;
        // With no columns or rows there is no map until a test gives it a size, for instance
        // through fill_back_chips.
        map_columns = map_rows = 0;
        background_columns = background_rows = 0;
        scroll_x = scroll_y = 0.0;
        std::memset(&screen_shake, 0, sizeof screen_shake);
        player.invulnerable_frames = 0;
        player.facing = 3;
        clear_screen();
    }

    // SetUp does not reset the blend mode or the brightness, so a test that changes them would
    // tint the next one's drawing without this.
    void TearDown() override {
        gfx_set_blend_mode(BLEND_NONE, 0);
        gfx_set_draw_brightness(255, 255, 255);
    }

    // The back screen is selected first because clearing acts on the current draw screen. It stays
    // selected, so a test's drawing after SetUp lands there.
    static void clear_screen() {
        gfx_set_draw_screen(DRAW_SCREEN_BACK);
        gfx_clear_screen();
    }

    // The tables the drawing reads, emptied (0 draws nothing).
    static void clear_image_tables() {
        // Each sizeof covers the whole table only because the name is an array; through a pointer
        // it would clear just a few bytes. A new image table that the drawing reads needs its own
        // line here, or handles from one test show up in the next. The images themselves are not
        // freed, only forgotten.
        std::memset(map_enemy_images, 0, sizeof map_enemy_images);
        std::memset(spawned_unit_images, 0, sizeof spawned_unit_images);
        std::memset(scenery_images, 0, sizeof scenery_images);
        std::memset(part_images, 0, sizeof part_images);
        std::memset(effect_images, 0, sizeof effect_images);
        std::memset(enemy_bullet_images, 0, sizeof enemy_bullet_images);
        std::memset(laser_images, 0, sizeof laser_images);
        std::memset(player_shot_images, 0, sizeof player_shot_images);
        std::memset(map_back_images, 0, sizeof map_back_images);
        std::memset(map_front_images, 0, sizeof map_front_images);
        std::memset(far_background_images, 0, sizeof far_background_images);
        std::memset(middle_background_images, 0, sizeof middle_background_images);
        std::memset(player_arm_images, 0, sizeof player_arm_images);
        std::memset(player_gun_images, 0, sizeof player_gun_images);
        std::memset(player_leg_images, 0, sizeof player_leg_images);
        std::memset(player_torso_images, 0, sizeof player_torso_images);
        std::memset(player_waist_images, 0, sizeof player_waist_images);
        std::memset(player_pod_images, 0, sizeof player_pod_images);
        std::memset(player_flame_images, 0, sizeof player_flame_images);
        std::memset(player_booster_images, 0, sizeof player_booster_images);
        std::memset(player_dash_images, 0, sizeof player_dash_images);
        std::memset(player_shield_glow_images, 0, sizeof player_shield_glow_images);
        std::memset(font_glyphs, 0, sizeof font_glyphs);
        std::memset(board_images, 0, sizeof board_images);
        std::memset(gauge_bar_images, 0, sizeof gauge_bar_images);
        gauge_image = 0;
    }

    // A w x h picture: left half `left`, right half `right` (one colour when equal).
    static int picture(int w, int h, uint32_t left, uint32_t right) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_BGR24);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Rows are stepped by pitch, as SDL pads them to a multiple of 4 bytes: a picture
                // 3 wide has 9 bytes of pixels in a row of 12.
                uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 3;
                // An odd width gives the extra column to the right half: at w 5, columns 0 and 1
                // are left and 2 to 4 are right.
                const uint32_t c = x < w / 2 ? left : right;
                // BGR24 keeps blue at the lowest address, so ORANGE (0xff8000) is stored as 00,
                // 80, ff.
                p[0] = c & 0xff;
                p[1] = (c >> 8) & 0xff;
                p[2] = (c >> 16) & 0xff;
            }
        }
        // The counter runs on across the suite's tests, so no picture overwrites an earlier file:
        // the first is p1.bmp, the next p2.bmp.
        const std::string path = folder_.path() + "/p" + std::to_string(++pictures_) + ".bmp";
        SDL_SaveBMP(surface, path.c_str());
        SDL_FreeSurface(surface);
        return gfx_load_image(path.c_str());
    }
    static int picture(int size, uint32_t colour) { return picture(size, size, colour, colour); }

    // An active map enemy (or other actor) of type 0, frame 0, drawn at (x, y).
    static Actor& place_actor(Actor* pool, int slot, double x, double y) {
        Actor& actor = pool[slot];
        // Only the fields below are written. Type and frame are 0 because SetUp emptied the pools,
        // so a slot used twice in one test keeps whatever else was set in it.
        actor.state = STATE_ACTIVE;
        actor.activated = 1;
        actor.x = x;
        actor.y = y;
        actor.draw_margin_x = actor.draw_margin_y = 40;
        actor.blend = 256;
        actor.brightness = 256;
        return actor;
    }

    // The caller still has to put an image for this kind into effect_images, since SetUp leaves
    // that table at 0 and nothing would be drawn.
    static Effect& place_effect(int slot, double x, double y, int kind) {
        Effect& effect = effect_pool[slot];
        effect.state = STATE_ACTIVE;
        effect.kind = kind;
        effect.x = x;
        effect.y = y;
        effect.scale = 1.0;
        return effect;
    }

    // A map whose back layer has chip 0 everywhere.
    static void fill_back_chips(int columns, int rows, int image) {
        map_columns = static_cast<int16_t>(columns);
        map_rows = static_cast<int16_t>(rows);
        for (int r = 0; r < rows; ++r) {
            // The layer's rows are MAP_MAX_COLUMNS apart however narrow the map is: column 2 of
            // row 1 is at MAP_MAX_COLUMNS + 2. The columns asked for must not exceed that limit,
            // or one row runs into the next.
            for (int c = 0; c < columns; ++c) map_back_layer[r * MAP_MAX_COLUMNS + c] = 0;
        }
        map_back_images[0] = image;
    }

    // Static because the suite's set-up and picture are static, and because gtest makes a new
    // fixture object for each test. Being inline lets the header define it in several test files.
    inline static test_support::TempFolder folder_;
    inline static int pictures_ = 0;
};

}  // namespace play_field_test
