// Stage 1's set pieces on a small world held in memory: a flat floor whose
// top is at y 360 across a long map, the view at a chosen place, the stage's
// handler tables, and one frame of the enemy side as the play scene runs it.
// Tests place the bodies and the player themselves.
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
#include "world/player_shots.h"

namespace stage1_test {

constexpr int FLOOR_ROW = 9;  // rows 9 to 11 solid: the floor's top at y 360
constexpr double FLOOR_Y = 360.0;
constexpr unsigned SEED = 12345;

class Stage1World : public stage_test::StageWorld<SEED> {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        stage_number = 1;
        asset_half = 1;
        map_columns = 300;
        map_rows = 12;
        for (int c = 0; c < map_columns; ++c) {
            for (int r = FLOOR_ROW; r < map_rows; ++r) set_collision(c, r, 1);
        }
        stage_timeline = 0;
        stage_event_value = 0;
        stage_phase = PHASE_PLAY;
        for (uint8_t& t : boss_triggers) t = 0;
        music_request = MUSIC_STAGE;
    }
};

}  // namespace stage1_test
