// Time per frame: a headless frame of sprite drawing through the game library
// and the same frame in plain SDL calls (the reference it is measured
// against), and the logic of an empty play frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "scenes/game_loop.h"
#include "scenes/play_scene.h"
#include "services/asset_catalogue.h"
#include "stages/stage_procs.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "world/items.h"
#include "world/play_field_drawing.h"
#include "world/player_mech.h"
#include "world/player_shots.h"
#include "world/stage_load.h"

namespace {

// The size is tied to other numbers below: a row of 32 * 3 = 96 bytes needs no BMP padding, the
// gradient's largest value is 31 * 8 = 248 and fits a byte, and the sprite loops take positions
// modulo 608 (640 - 32) and 448 (480 - 32), which keeps an unrotated sprite wholly on the screen.
constexpr int SPRITE_SIZE = 32;
constexpr int SPRITES_PER_FRAME = 1000;
const char SPRITE_PATH[] = "bench_sprite.bmp";

// Writes the lowest byte first whatever the host's byte order: the file size 3126 (0xC36) goes out
// as 36 0C 00 00. bytes must be 4 at most, since a shift of 32 or more is undefined for a
// uint32_t.
void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 24-bit BMP with a magenta border (transparent) around a colour gradient.
bool write_sprite_file() {
    const uint32_t row_bytes = SPRITE_SIZE * 3;  // already a multiple of 4
    const uint32_t pixel_bytes = row_bytes * SPRITE_SIZE;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    // The pixels start at byte 54, after a 14-byte file header and the 40-byte info header, so the
    // whole file takes 54 + 96 * 32 = 3126 bytes.
    put_le(file, 54 + pixel_bytes, 4);
    put_le(file, 0, 4);
    put_le(file, 54, 4);
    put_le(file, 40, 4);
    put_le(file, SPRITE_SIZE, 4);
    put_le(file, SPRITE_SIZE, 4);
    put_le(file, 1, 2);
    put_le(file, 24, 2);
    put_le(file, 0, 4);
    put_le(file, pixel_bytes, 4);
    put_le(file, 2835, 4);
    put_le(file, 2835, 4);
    put_le(file, 0, 4);
    put_le(file, 0, 4);
    for (int y = 0; y < SPRITE_SIZE; ++y) {
        for (int x = 0; x < SPRITE_SIZE; ++x) {
            const bool border = x < 2 || y < 2 || x >= SPRITE_SIZE - 2 || y >= SPRITE_SIZE - 2;
            // BMP pixels are stored blue, green, red, so the border is 255, 0, 255, exactly the
            // colour key that both renderers set. Inside it red is fixed at 128, so no gradient
            // pixel can match the key and vanish.
            file.push_back(border ? 255 : static_cast<uint8_t>(x * 8));
            file.push_back(border ? 0 : static_cast<uint8_t>(y * 8));
            file.push_back(border ? 255 : 128);
        }
    }
    FILE* out = std::fopen(SPRITE_PATH, "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // fclose stands first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may only fail to reach the disk there.
    return std::fclose(out) == 0 && ok;
}

// range 0: the software renderer of the dummy driver (as in CI);
// range 1: OpenGL through the offscreen driver (the path a desktop takes).
// The game runs windowed, as the reference does: full screen would add the
// scaling of the picture to the desktop's size on every present.
bool start_headless_library(bool opengl) {
    // The drivers and window mode are chosen before sys_init, and the transparent colour is set
    // before any caller loads the sprite, whose border relies on it.
    platform_test_use_headless_drivers(opengl);
    sys_set_window_mode(1);
    if (sys_init() == -1) return false;
    sys_set_screen_mode(640, 480, 32, 60);
    gfx_set_transparent_color(255, 0, 255);
    return true;
}

void BM_HeadlessSpriteFrame(benchmark::State& state) {
    if (!write_sprite_file() || !start_headless_library(state.range(0) == 1)) {
        state.SkipWithError("the game library did not start");
        return;
    }
    // Loading stays outside the state loop, so the measured time holds only the clear, the draws
    // and the flip.
    const int sprite = gfx_load_image(SPRITE_PATH);
    const int blend_modes[3] = {BLEND_NONE, BLEND_ALPHA, BLEND_ADD};
    for (auto _ : state) {
        gfx_clear_screen_rect();
        for (int i = 0; i < SPRITES_PER_FRAME; ++i) {
            // The blend mode turns over every 3 sprites and the kind of draw every 2, so the mix
            // repeats every 6 and each mode is drawn both plain and rotated.
            gfx_set_blend_mode(blend_modes[i % 3], 160);
            // The steps scatter the sprites in a fixed pattern: i = 20 gives x = 740 % 608 = 132
            // and y = 1060 % 448 = 164. The plain SDL loop uses the same formulas, and a change to
            // one must be made in the other or the two times no longer compare.
            const int x = (i * 37) % 608;
            const int y = (i * 53) % 448;
            if (i % 2 == 0) {
                gfx_draw_image(x, y, sprite, 1);
            } else {
                gfx_draw_rotated(x + 16.0, y + 16.0, 1.5, i * 0.01, sprite, 1);
            }
        }
        // Blending goes back to none before the flip, so the last sprite's mode is not still set
        // when the frame is presented.
        gfx_set_blend_mode(BLEND_NONE, 0);
        sys_flip();
    }
    gfx_delete_image(sprite);
    sys_end();
    std::remove(SPRITE_PATH);
}
BENCHMARK(BM_HeadlessSpriteFrame)->Arg(0)->Arg(1)->ArgName("opengl")->Unit(benchmark::kMicrosecond);

// The same frame in plain SDL, as a program without the game library would
// draw it: a 640x480 target, the sprites with their blend modes, the target
// onto the window, present.
void BM_PlainSdlSpriteFrame(benchmark::State& state) {
    const bool opengl = state.range(0) == 1;
    // Both hints must be set before the calls that read them: the video driver is picked in
    // SDL_Init, the render driver in SDL_CreateRenderer.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, opengl ? "offscreen" : "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, opengl ? "opengl" : "software");
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Texture* sprite = nullptr;
    if (write_sprite_file() && SDL_Init(SDL_INIT_VIDEO) == 0) {
        window = SDL_CreateWindow("reference", 0, 0, 640, 480, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        target = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480)
                          : nullptr;
        if (SDL_Surface* surface = SDL_LoadBMP(SPRITE_PATH)) {
            // The key has to be on the surface before the texture is made from it, because the
            // conversion turns the keyed pixels into transparent ones.
            SDL_SetColorKey(surface, SDL_TRUE, SDL_MapRGB(surface->format, 255, 0, 255));
            if (renderer) sprite = SDL_CreateTextureFromSurface(renderer, surface);
            SDL_FreeSurface(surface);
        }
    }
    // Two pointers cover every earlier step: each texture needs the renderer, the renderer needs
    // the window, and the sprite also needs the BMP to have loaded.
    if (!sprite || !target) {
        state.SkipWithError("SDL did not start");
        SDL_Quit();
        return;
    }
    // The first entry, the counterpart of BLEND_NONE, is still alpha blending at full alpha:
    // SDL_BLENDMODE_NONE would copy the transparent border over the picture.
    const SDL_BlendMode blends[3] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const Uint8 alphas[3] = {255, 160, 160};
    const SDL_Rect source = {0, 0, SPRITE_SIZE, SPRITE_SIZE};
    for (auto _ : state) {
        // Set again in every frame, since the end of the loop hands drawing back to the window.
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < SPRITES_PER_FRAME; ++i) {
            SDL_SetTextureBlendMode(sprite, blends[i % 3]);
            SDL_SetTextureAlphaMod(sprite, alphas[i % 3]);
            const int x = (i * 37) % 608;
            const int y = (i * 53) % 448;
            if (i % 2 == 0) {
                const SDL_Rect place = {x, y, SPRITE_SIZE, SPRITE_SIZE};
                SDL_RenderCopy(renderer, sprite, &source, &place);
            } else {
                const float size = SPRITE_SIZE * 1.5f;
                // The place is centred on the sprite's middle, as in the library's call: size is
                // 48, so i = 1 with x = 37 and y = 53 gives a corner at 29, 45 and a centre at 53,
                // 69. The null centre below makes SDL turn it about that point.
                const SDL_FRect place = {x + 16.0f - size / 2, y + 16.0f - size / 2, size, size};
                // SDL takes degrees, hence the factor 180 / pi on the angle of i * 0.01 radians:
                // the last sprite's 9.99 becomes about 572.4.
                SDL_RenderCopyExF(renderer, sprite, &source, &place, i * 0.01 * 57.29577951308232, nullptr,
                                  SDL_FLIP_NONE);
            }
        }
        // The target must be released before it is copied, as a texture cannot be drawn onto
        // itself. Window and target are both 640x480, so the copy does not scale.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, target, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    // Textures go before their renderer, because destroying a renderer frees its textures as well
    // and would leave these pointers dangling.
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::remove(SPRITE_PATH);
}
BENCHMARK(BM_PlainSdlSpriteFrame)->Arg(0)->Arg(1)->ArgName("opengl")->Unit(benchmark::kMicrosecond);

// The heaviest play frame: every pool full (four parts on each actor), both
// chip layers and both backgrounds over the whole view, through draw_play_frame.
void fill_worst_case_play_field(int sprite) {
    // Only some fields are written below; the others keep what these two calls leave in them.
    clear_object_pools();
    clear_map_layers();
    stage_number = 1;
    stage_phase = PHASE_PLAY;
    play_frame = 100;
    scroll_x = scroll_y = 0.0;
    boss_draw_slots[0] = boss_draw_slots[1] = NO_BOSS_DRAW_SLOT;
    far_parallax_divisor = 4;
    middle_parallax_divisor = 2;
    far_background_scroll = 1;
    map_columns = 16;
    map_rows = 11;
    background_columns = 8;
    background_rows = 6;
    for (int i = 0; i < BACKGROUND_CELLS; ++i) far_background_layer[i] = middle_background_layer[i] = 0;
    for (int r = 0; r < map_rows; ++r) {
        // Rows are MAP_MAX_COLUMNS apart in the layer arrays, however few columns the map uses:
        // row 2, column 3 is at 2 * MAP_MAX_COLUMNS + 3.
        for (int c = 0; c < map_columns; ++c)
            map_back_layer[r * MAP_MAX_COLUMNS + c] = map_front_layer[r * MAP_MAX_COLUMNS + c] = 0;
    }
    // The layers' cells hold 0 and entry 0 of each image table gets the same sprite, so a single
    // image serves the whole frame and the caller deletes it just once.
    far_background_images[0] = middle_background_images[0] = map_back_images[0] = map_front_images[0] = sprite;
    map_enemy_images[0][0] = spawned_unit_images[0][0] = launched_unit_images[0][0] = scenery_images[0][0] = sprite;
    part_images[0][0] = effect_images[0][0] = enemy_bullet_images[0][0] = item_images[0][0] = sprite;
    item_container_images[0] = info_banner_images[0] = player_shot_images[0][0][0] = sprite;
    Actor* pools[4] = {map_enemy_pool, spawned_unit_pool, launched_unit_pool, scenery_pool};
    const int counts[4] = {MAP_ENEMY_COUNT, SPAWNED_UNIT_COUNT, LAUNCHED_UNIT_COUNT, SCENERY_COUNT};
    int n = 0;
    for (int p = 0; p < 4; ++p) {
        // n runs on across the four pools, so a later pool continues the scatter instead of
        // starting again on top of the first one's actors.
        for (int slot = 0; slot < counts[p]; ++slot, ++n) {
            Actor& a = pools[p][slot];
            a.state = STATE_ACTIVE;
            a.activated = 1;
            a.x = (n * 37) % 640;
            a.y = (n * 53) % 420;
            a.draw_margin_x = a.draw_margin_y = 40;
            a.angle = static_cast<int16_t>(n * 7);
            a.blend = static_cast<int16_t>(n % 3 == 0 ? 160 : 256);
            a.brightness = 256;
            // The counts must agree with the parts filled just below, two in each list.
            a.back_part_count = 2;
            a.front_part_count = 2;
            for (ActorPart* part : {&a.back_parts[0], &a.back_parts[1], &a.front_parts[0], &a.front_parts[1]}) {
                part->state = STATE_ACTIVE;
                part->x = a.x + 10;
                part->y = a.y + 10;
                part->draw_margin_x = -1;
                part->angle = static_cast<int16_t>(n * 11);
                part->blend = 256;
                part->brightness = 256;
            }
        }
    }
    for (int i = 0; i < EFFECT_COUNT; ++i) {
        Effect& e = effect_pool[i];
        e.state = STATE_ACTIVE;
        e.x = (i * 29) % 640;
        e.y = (i * 31) % 420;
        // Scales cycle through 1.0, 1.25, 1.5 and 1.75 while the blend cycles through 0 to 2, so
        // every pairing comes up within 12 effects.
        e.scale = 1.0 + (i % 4) * 0.25;
        e.rotation = static_cast<int16_t>(i * 13);
        e.blend = static_cast<int16_t>(i % 3);
        e.alpha = 200;
    }
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBullet& b = enemy_bullet_pool[i];
        b.state = STATE_ACTIVE;
        b.x = (i * 41) % 640;
        b.y = (i * 43) % 420;
        b.alpha = 255;
        b.additive = static_cast<int16_t>(i % 2);
        b.rotate_sprite = 1;
        b.angle = static_cast<int16_t>(i * 17);
        b.scale_percent = 100;
        b.flash_frame = 99;
        b.beam_end_x = -9999;
    }
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        PlayerShot& s = player_shot_pool[i];
        s.state = STATE_ACTIVE;
        s.age = 1;
        s.x = (i * 47) % 640;
        s.y = (i * 19) % 420;
        s.scale = 1.0;
        s.additive = 1;
        s.alpha = 255;
        s.muzzle_frame = 99;
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        Item& item = item_pool[i];
        item.state = STATE_ACTIVE;
        item.x = (i * 23) % 640;
        item.y = (i * 59) % 420;
        item.draw_margin_x = item.draw_margin_y = 20;
    }
    // All containers share one spot, as do all banners below, so they are drawn over each other.
    for (ItemContainer& box : item_container_pool) {
        box.state = STATE_ACTIVE;
        box.x = 320;
        box.y = 200;
        box.draw_margin_x = box.draw_margin_y = 20;
    }
    for (InfoBanner& banner : info_banner_pool) {
        banner.state = STATE_ACTIVE;
        banner.x = 100;
        banner.y = 100;
        banner.margin_x = banner.margin_y = 100;
    }
}

void BM_WorstCasePlayFrame(benchmark::State& state) {
    if (!write_sprite_file() || !start_headless_library(state.range(0) == 1)) {
        state.SkipWithError("the game library did not start");
        return;
    }
    const int sprite = gfx_load_image(SPRITE_PATH);
    // The field is filled once and no update runs in the loop, so play_frame stays at 100 and
    // nothing is moved between the measured draws.
    fill_worst_case_play_field(sprite);
    for (auto _ : state) {
        gfx_clear_screen_rect();
        draw_play_frame();
        sys_flip();
    }
    // The pools are globals that outlive this benchmark, so they are emptied before the sprite
    // they were drawn with is deleted.
    clear_object_pools();
    gfx_delete_image(sprite);
    sys_end();
    std::remove(SPRITE_PATH);
}
BENCHMARK(BM_WorstCasePlayFrame)->Arg(0)->Arg(1)->ArgName("opengl")->Unit(benchmark::kMicrosecond);

// Needs neither the sprite file nor a started library, since it draws nothing. The tables and
// stage handlers are set up before start_stage, all outside the timing.
void BM_EmptyPlayFrameLogic(benchmark::State& state) {
    build_sin_cos_tables();
    install_stage_handlers();
    player.hit_points = 100;
    stage_number = 1;
    start_stage(1);
    for (auto _ : state) {
        update_playback_controls();
        run_play_updates();
        // The counter is advanced here, so each iteration times the stage's next frame rather than
        // the same one again.
        play_frame += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyPlayFrameLogic)->Unit(benchmark::kNanosecond);

}  // namespace

// The BENCHMARK lines register themselves before main runs, so this one main serves every
// benchmark file linked into the program; a second one would clash at link time.
BENCHMARK_MAIN();
