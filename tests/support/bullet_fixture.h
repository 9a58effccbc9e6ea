// Shared set-up for the enemy-bullet tests: an empty world with the view at
// the world's origin, a floor map written as a tiny FMF file, a hand-placed
// actor whose part fires, and the sound and random-number probes.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "tests/support/map_fixture.h"
#include "tests/support/test_support.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

namespace bullet_test {

constexpr int E = test_support::MAP_EMPTY;
constexpr double FLOOR_TOP = 400.0;  // row 10 of the floor map is solid

// 24 columns with a solid floor along one row (row 10: y 400 to 440).
inline std::vector<std::vector<int>> floor_map(int floor_row = 10) {
    std::vector<std::vector<int>> rows(floor_row + 2, std::vector<int>(24, E));
    for (int& cell : rows[floor_row]) cell = 1;
    return rows;
}

// The shooter: map enemy 0, whose front part 0 fires.
inline Actor& shooter() { return map_enemy_pool[0]; }
inline ActorPart& gun() { return map_enemy_pool[0].front_parts[0]; }

inline void place_gun(double x, double y, int16_t angle) {
    ActorPart& part = gun();
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    shooter().state = STATE_ACTIVE;
    part.state = STATE_ACTIVE;
    part.x = x;
    part.y = y;
    part.angle = angle;
    part.firing = 1;
    part.fire_timer = 50;
    part.beam_stop = 9999;
}

// What the actor driver does for the part before its handler each frame.
inline void driver_beam_bookkeeping() {
    gun().beam_steps_last = gun().beam_steps;
    gun().beam_steps = 0;
}

// A bullet of kind spawned at the origin and tied to the gun, as the part
// handlers do it.
inline int16_t fire_from_gun(int kind, double along, double across, int16_t param, double speed = 0.0) {
    const int16_t slot = spawn_enemy_bullet(kind, 0, speed, 0.0, 0.0, 0);
    if (slot >= 0) {
        attach_enemy_bullet(slot, 0, 0, along, across, map_enemy_pool, shooter().front_parts, param);
    }
    return slot;
}

// The one sound requested since the last clear, -1 for none, -2 for several.
inline int requested_sound() {
    int found = -1;
    for (int id = 0; id < SOUND_COUNT; ++id) {
        if (sound_requests[id] == 0) continue;
        if (found != -1) return -2;
        found = id;
    }
    return found;
}

inline void forget_sounds() {
    clear_sound_requests();
    std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
}

// The value rand gives after `draws` draws from seed 1.
inline int rand_after(int draws) {
    rt::srand(1);
    for (int i = 0; i < draws; ++i) rt::rand();
    return rt::rand();
}

inline void run_frames(int frames) {
    for (int i = 0; i < frames; ++i) update_enemy_bullets();
}

inline int live_bullets() {
    int count = 0;
    for (const EnemyBullet& bullet : enemy_bullet_pool) count += bullet.state != STATE_FREE;
    return count;
}

inline int live_effects() {
    int count = 0;
    for (const Effect& effect : effect_pool) count += effect.state != STATE_FREE;
    return count;
}

class BulletWorld : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_game_state();  // empties every pool and the shake
        build_sin_cos_tables();
        clear_map_layers();
        scroll_x = scroll_y = 0.0;
        boss_state = 0;
        screen_flash = 0;
        stage_number = 1;
        asset_half = 1;
        music_request = 0;
        play_frame = 0;
        enemy_gauge_value[0] = enemy_gauge_value[1] = 0;
        player.x = 320.0;
        player.y = 300.0;
        forget_sounds();
        rt::srand(1);
    }

    void TearDown() override { clear_map_layers(); }

    // Puts the solid floor into the map.
    void load_floor(int floor_row = 10) { ASSERT_TRUE(map_.load(floor_map(floor_row))); }

    void sheet_set(int16_t half, int16_t stage) {
        asset_half = half;
        stage_number = stage;
    }

private:
    test_support::CollisionMapFixture map_;
};

}  // namespace bullet_test
