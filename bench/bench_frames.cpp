// Time per frame: a headless frame of sprite drawing, and the logic of an
// empty play frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "shell/game_loop.h"
#include "shell/play_scene.h"
#include "world/game_state.h"
#include "world/maths.h"
#include "world/player_mech.h"

namespace {

constexpr int SPRITE_SIZE = 32;
constexpr int SPRITES_PER_FRAME = 1000;
const char SPRITE_PATH[] = "bench_sprite.bmp";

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
            file.push_back(border ? 255 : static_cast<uint8_t>(x * 8));
            file.push_back(border ? 0 : static_cast<uint8_t>(y * 8));
            file.push_back(border ? 255 : 128);
        }
    }
    FILE* out = std::fopen(SPRITE_PATH, "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

// range 0: the software renderer of the dummy driver (as in CI);
// range 1: OpenGL through the offscreen driver (the path a desktop takes).
bool start_headless_library(bool opengl) {
    platform_test_use_headless_drivers(opengl);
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
    const int sprite = gfx_load_image(SPRITE_PATH);
    const int blend_modes[3] = {BLEND_NONE, BLEND_ALPHA, BLEND_ADD};
    for (auto _ : state) {
        gfx_clear_screen_rect();
        for (int i = 0; i < SPRITES_PER_FRAME; ++i) {
            gfx_set_blend_mode(blend_modes[i % 3], 160);
            const int x = (i * 37) % 608;
            const int y = (i * 53) % 448;
            if (i % 2 == 0) {
                gfx_draw_image(x, y, sprite, 1);
            } else {
                gfx_draw_rotated(x + 16.0, y + 16.0, 1.5, i * 0.01, sprite, 1);
            }
        }
        gfx_set_blend_mode(BLEND_NONE, 0);
        sys_flip();
    }
    gfx_delete_image(sprite);
    sys_end();
    std::remove(SPRITE_PATH);
}
BENCHMARK(BM_HeadlessSpriteFrame)->Arg(0)->Arg(1)->ArgName("opengl")->Unit(benchmark::kMicrosecond);

void BM_EmptyPlayFrameLogic(benchmark::State& state) {
    build_sin_cos_tables();
    player.hit_points = 100;
    stage_number = 1;
    start_stage(1);
    for (auto _ : state) {
        update_playback_controls();
        run_play_updates();
        play_frame += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EmptyPlayFrameLogic)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
