// A small world for the first sheet set's enemies: a floor across the map
// with its top at y 320, the view at the map's top left, the player standing
// on the floor, and helpers that run a record's handler through its table.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "enemies/actor_spawners.h"
#include "tests/support/actor_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace first_set_test {

constexpr double FLOOR_TOP = 320.0;
constexpr int FLOOR_ROW = 8;
// At rank 250 the normal difficulty scales every interval to itself.
constexpr int16_t IDENTITY_RANK = 250;

class FirstSetWorld : public actor_test::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        for (int c = 0; c < map_columns; ++c) set_collision(c, FLOOR_ROW, 1);
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = IDENTITY_RANK;
        stage_number = 1;
        boss_state = 0;
        boss_fight = 0;
        player.x = 320.0;
        player.y = 280.0;
        clear_effect_pool();
        clear_enemy_bullet_pool();
    }

    // Runs the record's handler as the tables pick it, and its parts not.
    static void run_map_enemy(int slot) { map_enemy_handlers[map_enemy_pool[slot].type](slot); }
    static void run_unit(int slot) { spawned_unit_handlers[spawned_unit_pool[slot].type](slot); }
    static void run_launched(int slot) { launched_unit_handlers[launched_unit_pool[slot].type](slot); }

    static int live_effects() {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE;
        return n;
    }
    static int live_bullets() {
        int n = 0;
        for (const EnemyBullet& b : enemy_bullet_pool) n += b.state != STATE_FREE;
        return n;
    }
    static int live_launched(int type) {
        int n = 0;
        for (const Actor& a : launched_unit_pool) n += a.state != STATE_FREE && a.type == type;
        return n;
    }
    static int circles_set(const Actor& a) {
        int n = 0;
        for (int16_t r : a.hit_radius) n += r != 0;
        return n;
    }
    static int16_t D(int16_t n) { return scale_interval_by_difficulty(n); }
};

}  // namespace first_set_test
