// Shared set-up of the shot, weapon and hit tests: an emptied world, the view
// at the origin over the wide flat map (a floor on row 8, y 320, across 60
// columns), the mech standing at a chosen point with its circles placed by
// hand, and hand-placed actors and parts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "tests/support/map_fixture.h"
#include "tests/support/test_support.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "records/circle_geometry.h"
#include "world/hit_detection.h"
#include "world/hit_rules.h"
#include "world/player_shots.h"

namespace shot_test {

constexpr int E = test_support::MAP_EMPTY;
constexpr double FLOOR_TOP = 320.0;

// The wide flat map: 10 rows of 60 columns, solid along row 8, the start
// marker at column 3.
inline std::vector<std::vector<int>> wide_flat_map() {
    std::vector<std::vector<int>> rows(10, std::vector<int>(60, E));
    for (int c = 0; c < 60; ++c) rows[8][c] = 1;
    rows[7][3] = 16;
    return rows;
}

inline void forget_sounds() {
    clear_sound_requests();
    for (int16_t& cooldown : sound_cooldowns) cooldown = 0;
}

inline bool sound_asked(int id) { return sound_requests[id] != 0; }

inline int live_effects(int kind) {
    int n = 0;
    for (const Effect& e : effect_pool) n += e.state != STATE_FREE && e.kind == kind;
    return n;
}

inline int live_shots(int kind) {
    int n = 0;
    for (const PlayerShot& s : player_shot_pool) n += s.state != STATE_FREE && s.kind == kind;
    return n;
}

// A shot as it stands after its first update.
inline PlayerShot& shot_after_first_update(int slot, int kind, int level, double x, double y, int angle) {
    spawn_player_shot(slot, kind, angle, level, x, y);
    PlayerShot& s = player_shot_pool[slot];
    s.age += 1;
    player_shot_handlers[kind](slot);
    return s;
}

class ShotWorld : public ::testing::Test {
protected:
    test_support::CollisionMapFixture map;

    void SetUp() override {
        build_sin_cos_tables();
        test_support::reset_game_state();
        fill_boot_tables();
        ASSERT_TRUE(map.load(wide_flat_map()));
        scroll_x = 0.0;
        scroll_y = 0.0;
        stage_phase = PHASE_PLAY;
        stage_number = 2;
        play_frame = 1;
        difficulty = DIFFICULTY_NORMAL;
        place_mech(100.0, 278.0);
        forget_sounds();
    }

    // The mech standing at (x, y), facing right, with its body, shield and
    // reach circles where the arms would put them.
    static void place_mech(double x, double y) {
        player.x = x;
        player.y = y;
        player.hit_points = FULL_ARMOUR;
        player.facing = 3;
        const int16_t dy[3] = {-24, 0, 24};
        for (int k = 0; k < 3; ++k) {
            player.body_radius[k] = 14;
            player.body_dx[k] = 0;
            player.body_dy[k] = dy[k];
            player.block_radius[k] = 0;
            player.block_x[k] = static_cast<int16_t>(x);
            player.block_y[k] = static_cast<int16_t>(y);
        }
        player.shield_up = 0;
        player.shield_hold = -1;
        player.shield_intact = 1;
        player.shield_hit_points = SHIELD_FULL_STRENGTH;
        for (int k = 0; k < 4; ++k) {
            player.shield_radius[k] = 10;
            player.shield_x[k] = static_cast<int16_t>(x + 30);
            player.shield_y[k] = static_cast<int16_t>(y - 30 + 20 * k);
        }
    }

    // Reach circles 0..2 at (x, y) with the given radius.
    static void place_block(double x, double y, int16_t radius) {
        for (int k = 0; k < 3; ++k) {
            player.block_radius[k] = radius;
            player.block_x[k] = static_cast<int16_t>(x);
            player.block_y[k] = static_cast<int16_t>(y);
        }
    }

    static void raise_shield() {
        player.shield_up = 1;
        player.shield_hold = -1;
    }

    // A live actor with one body circle of radius at its position.
    static Actor& place_actor(Actor* pool, int slot, double x, double y, int16_t mode, int16_t radius) {
        Actor& a = pool[slot];
        std::memset(static_cast<void*>(&a), 0, sizeof a);
        a.state = STATE_ACTIVE;
        a.x = x;
        a.y = y;
        a.hit_mode = mode;
        a.hit_points = 100;
        a.hit_radius[0] = radius;
        a.facing_sign = 1;
        a.active_margin_x = 64;
        a.active_margin_y = 64;
        return a;
    }

    // A live part of front list index at (x, y) with one circle.
    static ActorPart& add_front_part(Actor& a, int index, double x, double y, int16_t mode, int16_t radius) {
        ActorPart& p = a.front_parts[index];
        std::memset(static_cast<void*>(&p), 0, sizeof p);
        p.state = STATE_ACTIVE;
        p.x = x;
        p.y = y;
        p.hit_mode = mode;
        p.hit_points = 100;
        p.hit_radius[0] = radius;
        p.facing_sign = 1;
        if (a.front_part_count < index + 1) a.front_part_count = static_cast<int16_t>(index + 1);
        return p;
    }
};

}  // namespace shot_test
