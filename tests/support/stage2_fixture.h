// Stage 2's set pieces on a small world held in memory: a flat floor whose
// top is at y 600 (as on the stand-in map) across a long map, the view at a
// chosen place, the stage's handler tables, and one frame of the enemy side
// as the play scene runs it. Tests place the bodies and the player themselves.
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

namespace stage2_test {

constexpr int FLOOR_ROW = 15;  // rows 15 to 17 solid: the floor's top at y 600
constexpr double FLOOR_Y = 600.0;
constexpr double STANDING_Y = FLOOR_Y - 42.0;  // the mech's centre, standing
constexpr unsigned SEED = 4242;

class Stage2World : public stage_test::StageWorld<SEED> {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        stage_number = 2;
        map_columns = 300;
        map_rows = 18;
        for (int c = 0; c < map_columns; ++c) {
            for (int r = FLOOR_ROW; r < map_rows; ++r) set_collision(c, r, 1);
        }
        stage_timeline = 0;
        stage_event_value = 0;
        stage_phase = PHASE_PLAY;
        midboss_done = 0;
        map_barrier_cleared = 0;
        for (uint8_t& t : boss_triggers) t = 0;
        music_request = MUSIC_STAGE;
        boss_state = BOSS_STATE_NONE;
        for (int g = 0; g < 2; ++g) enemy_gauge_value[g] = enemy_gauge_max[g] = 0;
    }
};

}  // namespace stage2_test
