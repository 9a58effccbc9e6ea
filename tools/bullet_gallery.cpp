// Plays a stage headless, fires every enemy-bullet kind into view and saves
// the picture, to look at how each kind is drawn with the stage's sheet set:
//   bullet_gallery <game folder> <stage> <out.bmp> [frames]
// The plain kinds are spawned on a grid across the view; the kinds tied to a
// part hang on a gun part of a still actor in the middle of the view, which
// fires a laser segment every frame. Prints the live bullets by kind.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "world/enemy_bullets.h"

namespace {

constexpr int GUN_SLOT = MAP_ENEMY_COUNT - 1;
constexpr int SETTLE_FRAMES = 30;
constexpr int DEFAULT_FIRING_FRAMES = 12;
constexpr int GRID_COLUMNS = 9;
constexpr double GRID_LEFT = 40.0, GRID_TOP = 60.0, GRID_STEP_X = 70.0, GRID_STEP_Y = 110.0;

bool tied_to_a_part(int kind) {
    if (kind == 15) return asset_half != 1;
    return kind == 8 || kind == 9 || kind == 10 || kind == 11 || (kind >= 16 && kind <= 19);
}

bool laser(int kind) { return kind == 9 || kind == 11 || (kind == 15 && asset_half != 1); }

// A still actor without a handler whose front part 0 points right and fires.
ActorPart& place_gun() {
    Actor& actor = map_enemy_pool[GUN_SLOT];
    std::memset(static_cast<void*>(&actor), 0, sizeof actor);
    actor.state = STATE_ACTIVE;
    actor.type = -1;
    actor.activated = 1;
    actor.x = -scroll_x + 320.0;
    actor.y = -scroll_y + 240.0;
    actor.active_margin_x = actor.active_margin_y = 800;
    actor.front_part_count = 1;
    ActorPart& part = actor.front_parts[0];
    part.state = STATE_ACTIVE;
    part.type = -1;
    part.x = actor.x;
    part.y = actor.y;
    part.firing = 1;
    part.fire_timer = 60;
    part.beam_stop = 9999;
    return part;
}

int16_t fire_from_gun(int kind, double along, int16_t param) {
    const int16_t slot = spawn_enemy_bullet(kind, 0, 2.0, 0.0, 0.0, 0);
    if (slot >= 0) {
        attach_enemy_bullet(slot, GUN_SLOT, 0, along, 0.0, map_enemy_pool, map_enemy_pool[GUN_SLOT].front_parts, param);
    }
    return slot;
}

void spawn_the_grid() {
    int cell = 0;
    for (int kind = 0; kind < ENEMY_BULLET_KINDS; ++kind) {
        if (tied_to_a_part(kind)) {
            if (!laser(kind)) fire_from_gun(kind, 24.0 * (kind % 4), 40);
            continue;
        }
        const double x = -scroll_x + GRID_LEFT + (cell % GRID_COLUMNS) * GRID_STEP_X;
        const double y = -scroll_y + GRID_TOP + (cell / GRID_COLUMNS) * GRID_STEP_Y;
        spawn_enemy_bullet(kind, 0, 0.3, x, y, 1);
        ++cell;
    }
}

void print_live_bullets() {
    int by_kind[ENEMY_BULLET_KINDS] = {};
    for (const EnemyBullet& bullet : enemy_bullet_pool) {
        if (bullet.state != STATE_FREE) ++by_kind[bullet.kind];
    }
    for (int kind = 0; kind < ENEMY_BULLET_KINDS; ++kind) std::printf("kind %2d: %d\n", kind, by_kind[kind]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <game folder> <stage> <out.bmp> [frames]\n", argv[0]);
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const int firing_frames = argc > 4 ? std::atoi(argv[4]) : DEFAULT_FIRING_FRAMES;
    platform_test_use_headless_drivers();
    platform_test_use_virtual_clock(1, 0);
    if (!run_start_up()) return 1;
    run_one_frame();  // the boot frame
    menu_cursors[0] = MODE_PRACTICE;
    stage_number = static_cast<int16_t>(std::atoi(argv[2]));
    player.hit_points = FULL_ARMOUR;
    scene = SCENE_STAGE_LOAD;
    run_one_frame();
    stage_phase = PHASE_PLAY;
    for (int i = 0; i < SETTLE_FRAMES && scene == SCENE_PLAY; ++i) run_one_frame();

    ActorPart& gun = place_gun();
    spawn_the_grid();
    for (int i = 0; i < firing_frames && scene == SCENE_PLAY; ++i) {
        if (gun.state == STATE_ACTIVE) {
            for (int kind : {9, 11, 15}) {
                if (laser(kind)) fire_from_gun(kind, 0.0, 0);
            }
        }
        run_one_frame();
    }
    print_live_bullets();
    begin_frame();
    run_frame_scene();
    const int saved = gfx_save_screen(0, 0, 640, 480, argv[3], 0);
    run_shutdown();
    return saved == 0 ? 0 : 1;
}
