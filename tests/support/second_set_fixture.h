// Shared set-up of the second sheet set's enemy tests: an emptied world on the
// second sheet set with a floor across a small map held in memory, the view at
// its top left and the player standing in it, and helpers that run the pools
// through the actor driver one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include "enemies/actor_driver.h"
#include "enemies/actor_spawners.h"
#include "platform/runtime.h"
#include "records/stage_table.h"
#include "tests/support/actor_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace second_set_test {

constexpr int FLOOR_ROW = 9;  // the floor's top at y 360
constexpr double FLOOR_Y = FLOOR_ROW * 40.0;

class SecondSetWorld : public actor_test::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        asset_half = SECOND_SHEET_SET;
        stage_number = 6;
        lay_floor(FLOOR_ROW);
        rt::srand(1);
    }

    void lay_floor(int row) {
        for (int c = 0; c < map_columns; ++c)
            for (int r = row; r < map_rows; ++r) set_collision(c, r, 1);
    }

    // One driver frame of one pool, with the frame clock running on.
    void run_pool(Actor* pool, int kind, int count, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            update_actor_pool(pool, kind, count);
            ++play_frame;
        }
    }
    void run_map_enemies(int frames = 1) { run_pool(map_enemy_pool, POOL_MAP_ENEMY, MAP_ENEMY_COUNT, frames); }
    void run_spawned_units(int frames = 1) {
        run_pool(spawned_unit_pool, POOL_SPAWNED_UNIT, SPAWNED_UNIT_COUNT, frames);
    }
    void run_launched_units(int frames = 1) {
        run_pool(launched_unit_pool, POOL_LAUNCHED_UNIT, LAUNCHED_UNIT_COUNT, frames);
    }

    static int live_bullets() {
        int n = 0;
        for (const EnemyBullet& b : enemy_bullet_pool) n += b.state != STATE_FREE;
        return n;
    }
    static int live_effects() {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE;
        return n;
    }
    static int live_launched(int type) {
        int n = 0;
        for (const Actor& a : launched_unit_pool) n += a.state != STATE_FREE && a.type == type;
        return n;
    }
};

}  // namespace second_set_test
