// Stage 4's set pieces on a small deep world held in memory: the second sheet
// set, a flat floor whose top is at y 1600 (row 40 of 43), the view over the
// intro ground (x 0 to 640, y 1180 to 1600), the stage's handler tables and
// one frame of the enemy side, with the stage events after it, as the play
// scene runs them. Tests place the bodies and the player themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "enemies/actor_driver.h"
#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/stage_table.h"
#include "services/sound.h"
#include "stages/stage_procs.h"
#include "tests/support/stage_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/player_shots.h"

namespace stage4_test {

constexpr int FLOOR_ROW = 40;  // rows 40 to 42 solid: the floor's top at y 1600
constexpr double FLOOR_Y = 1600.0;
constexpr double VIEW_TOP = 1180.0;
constexpr unsigned SEED = 4321;

class Stage4World : public stage_test::StageWorld<SEED> {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        stage_number = 4;
        asset_half = SECOND_SHEET_SET;
        map_columns = 200;
        map_rows = 43;
        for (int c = 0; c < map_columns; ++c) {
            for (int r = FLOOR_ROW; r < map_rows; ++r) set_collision(c, r, 1);
        }
        stage_timeline = 0;
        stage_event_value = 0;
        stage_phase = PHASE_NO_CONTROL;
        for (uint8_t& t : boss_triggers) t = 0;
        music_request = MUSIC_STAGE;
        map_barrier_cleared = 0;
        play_frame = 0;
        view_at(0.0, VIEW_TOP);
        player.x = 180.0;
        player.y = FLOOR_Y - 42.0;
    }

    // One play frame of the enemy side and the stage events (hiding the
    // base's frame and frames); with
    // bullets_move set, the enemy bullets and the effects run between them as
    // in play (their first updates draw numbers of their own).
    static void frame() {
        update_actors();
        if (bullets_move()) {
            update_enemy_bullets_frame();
            update_effects_and_shake();
        }
        update_stage_events(stage_number);
        ++play_frame;
    }
    static bool& bullets_move() {
        static bool on = false;
        return on;
    }
    void TearDown() override {
        bullets_move() = false;
        StageWorld::TearDown();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    static int live_ally_shots() {
        int n = 0;
        for (int s = ALLY_SHOT_FIRST; s <= ALLY_SHOT_LAST; ++s) {
            n += player_shot_pool[s].state != STATE_FREE && player_shot_pool[s].kind == SHOT_ALLY;
        }
        return n;
    }
};

}  // namespace stage4_test
