// The biped mech mid-boss of stages 2 to 6 on a small world held in memory: a
// flat floor whose top is at y 360, the stage's handler tables and sheet set,
// the view at a chosen place, the player where the test puts it, and frames
// of the enemy side run through the real actor driver.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "enemies/actor_driver.h"
#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "tests/support/stage_fixture.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"

namespace mech_test {

constexpr int FLOOR_ROW = 9;  // rows 9 to 11 solid: the floor's top at y 360
constexpr double FLOOR_Y = 360.0;
constexpr int MARKER_ROW = 8;  // the row just above the floor, where the markers lie
constexpr unsigned SEED = 4242;
constexpr int SLOT = 0;
enum { LEFT = 0, TURNING = 1, RIGHT = 2 };

// The mech's map-enemy type by stage: type 13 in stage 2, type 10 elsewhere.
inline int mech_type(int stage) { return stage == 2 ? 13 : 10; }

class MechWorld : public stage_test::StageWorld<SEED> {
protected:
    // An empty stage of `stage` with its floor; the view's left edge at 0.
    void enter_stage(int stage) {
        stage_number = static_cast<int16_t>(stage);
        asset_half = stage <= 3 ? 1 : 2;
        map_columns = 120;
        map_rows = 12;
        for (int c = 0; c < map_columns; ++c) {
            for (int r = FLOOR_ROW; r < map_rows; ++r) set_collision(c, r, 1);
        }
        stage_timeline = stage == 5 ? 480 : 0;
        stage_event_value = 0;
        stage_phase = PHASE_PLAY;
        for (uint8_t& t : boss_triggers) t = 0;
        midboss_done = 0;
        for (int i = 0; i < 2; ++i) enemy_gauge_value[i] = enemy_gauge_max[i] = 0;
        for (InfoBanner& b : info_banner_pool) b.state = 0;
        difficulty = DIFFICULTY_NORMAL;
        difficulty_rank = 0;
        rt::srand(SEED);
        quiet();
    }

    static Actor& mech() { return map_enemy_pool[SLOT]; }
    static ActorPart& front(int i) { return mech().front_parts[i]; }
    static ActorPart& back(int i) { return mech().back_parts[i]; }

    // The stage's mech in slot 0 at (x, 200), set up by its first frame; the
    // view around it and the player `player_dx` to its left.
    Actor& place_mech(double x, double player_dx = 300.0) {
        scroll_x = -(x - 320.0);
        player.x = x - player_dx;
        player.y = 300.0;
        init_actor_at(map_enemy_pool, SLOT, static_cast<int16_t>(mech_type(stage_number)), x, 200.0);
        frame();
        return mech();
    }

    // Sets the trigger of the stage's member; the stage-5 mech comes in when
    // the flight's timeline reaches 0.
    static void wake() {
        if (stage_number == 2) {
            boss_triggers[1] = 1;
        } else if (stage_number == 5) {
            stage_timeline = 0;
        } else {
            boss_triggers[0] = 1;
        }
    }

    // Frames with the player kept `dx` to the mech's left (negative: right).
    static void frames_at_distance(int n, double dx) {
        for (int i = 0; i < n; ++i) {
            player.x = mech().x - dx;
            frame();
        }
    }

    // The mech dies as the damage code leaves it.
    static void kill() {
        mech().hit_points = -1;
        mech().state = STATE_DYING;
    }

    static void clear_bullets() { std::memset(enemy_bullet_pool, 0, sizeof enemy_bullet_pool); }
    // The type of the first banner shown, or -1.
    static int banner_shown() {
        for (const InfoBanner& b : info_banner_pool) {
            if (b.state != 0) return b.type;
        }
        return -1;
    }
};

}  // namespace mech_test
