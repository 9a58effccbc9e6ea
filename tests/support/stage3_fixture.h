// Stage 3's set pieces on a world held in memory: a deep map whose floor is
// at y 1480, the boss's arena floor at y 400, the view at a chosen place, the
// stage's handler tables, and one frame of the enemy side as the play scene
// runs it. Tests place the bodies and the player themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "enemies/actor_driver.h"
#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "services/sound.h"
#include "tests/support/stage_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"

namespace stage3_test {

constexpr int FLOOR_ROW = 37;  // the floor's top at y 1480
constexpr int ARENA_ROW = 10;  // the arena floor's top at y 400
constexpr unsigned SEED = 4242;
constexpr int BOSS_SLOT = 0;
constexpr int FIRST_HATCH_SLOT = 22, HATCH_COUNT = 10;

class Stage3World : public stage_test::StageWorld<SEED> {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        stage_number = 3;
        stage_area = 2;
        asset_half = 1;
        difficulty = DIFFICULTY_EASY;
        difficulty_rank = 0;
        map_columns = 40;
        map_rows = 40;
        for (int c = 0; c < map_columns; ++c) {
            for (int r = FLOOR_ROW; r < map_rows; ++r) set_collision(c, r, 1);
            set_collision(c, ARENA_ROW, 1);
        }
        stage_phase = PHASE_PLAY;
        for (uint8_t& t : boss_triggers) t = 0;
        enemy_gauge_value[0] = enemy_gauge_max[0] = 0;
        music_request = MUSIC_STAGE;
        background_fade = 0;
    }

    // Live bullets of a kind, which are then cleared: every bullet a test
    // counts this way was spawned in the frame just run.
    static int take_bullets(int kind) {
        int n = 0;
        for (EnemyBullet& b : enemy_bullet_pool) {
            if (b.state == STATE_FREE) continue;
            n += b.kind == kind;
            b.state = STATE_FREE;
        }
        return n;
    }
};

}  // namespace stage3_test
