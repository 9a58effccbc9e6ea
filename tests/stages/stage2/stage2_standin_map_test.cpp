// Stage 2's stand-in map, as the generator writes it and the stage loader
// reads it: standing in the first arena past trigger 0, the camera's view
// meets both the carrier's and the gunship's activity boxes, so the carrier
// climbs and counts and the gunship comes down to fight (a map on which either
// never met the view would leave the stage stuck behind its barrier). The
// arena past trigger 0 is one view wide and its sides hold the gunship in it,
// wherever the camera's clamp lets the mech stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "enemies/actor_driver.h"
#include "platform/screen_size.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "tests/support/test_support.h"
#include "world/collision.h"
#include "world/fmf_map.h"
#include "world/player_camera.h"

namespace {

constexpr int GUNSHIP = 10, CARRIER = 16, SLAB = 12;

constexpr double STANDING_Y = 600.0 - 42.0;  // a mech on the ground
constexpr int ARENA_LEFT = 2360, ARENA_RIGHT = 3000;
constexpr double VIEW_EDGE_MARGIN = 20.0;  // how near the view's sides the clamp lets the mech go

void load_stage2_standin(test_support::TempFolder& folder, test_support::ScopedWorkingFolder& inside) {
    ASSERT_TRUE(folder.make("stage2_map_"));
    const std::string command = std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + folder.path() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_TRUE(inside.enter(folder.path()));
    build_sin_cos_tables();
    test_support::reset_game_state();
    stage_number = 2;
    asset_half = FIRST_SHEET_SET;
    player.body_bottom_extent = 42.0;
    ASSERT_TRUE(load_stage_area(2, 1));
    stage_event_value = 0;
    map_barrier_cleared = 0;
    midboss_done = 0;
    play_frame = 0;
}

int slot_of(int type) {
    for (int i = 0; i < MAP_ENEMY_COUNT; ++i) {
        if (map_enemy_pool[i].state != STATE_FREE && map_enemy_pool[i].type == type) return i;
    }
    return -1;
}

// The mech stands 60 px past trigger 0 until the gunship comes down and its
// gauge goes up (1500 frames at most); the gunship's slot, -1 if none.
int wake_the_gunship() {
    player.x = boss_trigger_x[0] + 60.0;
    player.y = STANDING_Y;
    for (int frames = 0; frames < 1500 && enemy_gauge_max[0] == 0; ++frames) {
        update_player_camera();
        update_actors();
        ++play_frame;
    }
    return slot_of(GUNSHIP);
}

TEST(Stage2StandinMap, StandingInTheFirstArenaBringsTheCarrierAndThenTheGunship) {
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
    load_stage2_standin(folder, inside);
    ASSERT_GE(boss_trigger_x[0], 0);
    // The mech stands on the ground a little past trigger 0.
    player.x = boss_trigger_x[0] + 60.0;
    player.y = STANDING_Y;
    int carrier = -1, gunship = -1;
    bool carrier_climbed = false;
    int frames = 0;
    for (; frames < 1500 && enemy_gauge_max[0] == 0; ++frames) {
        update_player_camera();
        update_actors();
        ++play_frame;
        if (carrier < 0) carrier = slot_of(CARRIER);
        if (gunship < 0) gunship = slot_of(GUNSHIP);
        if (carrier >= 0 && map_enemy_pool[carrier].state != STATE_FREE && map_enemy_pool[carrier].y < 900.0) {
            carrier_climbed = true;
        }
    }
    ASSERT_GE(gunship, 0);
    EXPECT_EQ(boss_triggers[0], 1);
    EXPECT_TRUE(carrier_climbed);
    EXPECT_EQ(stage_event_value, 1000);
    EXPECT_EQ(enemy_gauge_max[0], 2200);
    EXPECT_EQ(map_enemy_pool[gunship].activated, 1);
    // The slab waits over the bridge for the gunship's death.
    const int slab = slot_of(SLAB);
    ASSERT_GE(slab, 0);
    EXPECT_EQ(map_enemy_pool[slab].substate, 0);
    EXPECT_LT(frames, 1000);
}

// The arena the camera holds past trigger 0 (its wall 40 px short of the
// trigger, lock 0's end on the right) is one view, and the gunship's place on
// the map lies in it.
TEST(Stage2StandinMap, TheFirstArenaIsOneViewWithTheGunshipInIt) {
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
    load_stage2_standin(folder, inside);
    player.x = boss_trigger_x[0] + 1.0;
    player.y = STANDING_Y;
    update_player_camera();
    EXPECT_EQ(boss_triggers[0], 1);
    EXPECT_EQ(camera_limit_left, ARENA_LEFT);
    EXPECT_EQ(camera_limit_right, ARENA_RIGHT);
    EXPECT_EQ(camera_limit_right - camera_limit_left, VIEW_WIDTH);
    update_actors();
    const int gunship = slot_of(GUNSHIP);
    ASSERT_GE(gunship, 0);
    EXPECT_GT(map_enemy_pool[gunship].x, ARENA_LEFT);
    EXPECT_LT(map_enemy_pool[gunship].x, ARENA_RIGHT);
    // Trigger 0 is passed only past its x: a step short leaves the camera free.
    test_support::reset_game_state();
    ASSERT_TRUE(load_stage_area(2, 1));
    player.x = boss_trigger_x[0];
    player.y = STANDING_Y;
    update_player_camera();
    EXPECT_EQ(boss_triggers[0], 0);
}

// The gunship steers to stations up to 200 px beside the mech, and no wall
// holds a flyer (it stops only as it crosses a cell's middle): the gate, a
// solid column from high over the stations down to the ground, stops the mech
// 200 px short of the view's right edge. Held against it, the mech keeps the
// gunship in the view through a whole attack cycle (1600 frames).
TEST(Stage2StandinMap, TheGateStopsTheMechSoThatTheGunshipHoversInTheView) {
    constexpr double GATE_X = ARENA_RIGHT - 200.0, MECH_HALF_WIDTH = 20.0;
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
    load_stage2_standin(folder, inside);
    for (double y = 40.0; y < 600.0; y += 20.0) {
        EXPECT_TRUE(is_solid_at(1.0, GATE_X + 1.0, y)) << y;
        EXPECT_FALSE(is_solid_at(1.0, GATE_X - 1.0, y)) << y;  // open up to the gate's face
    }
    const int gunship = wake_the_gunship();
    ASSERT_EQ(enemy_gauge_max[0], 2200);  // its gauge is up: the fight has begun
    ASSERT_GE(gunship, 0);
    const double stand = GATE_X - MECH_HALF_WIDTH;
    double least_x = 1e9, most_x = -1e9;
    for (int i = 0; i < 1600; ++i) {
        player.x = stand;
        player.y = STANDING_Y;
        update_player_camera();
        update_actors();
        ++play_frame;
        const Actor& g = map_enemy_pool[gunship];
        ASSERT_NE(g.state, STATE_FREE);
        if (g.y < 0.0) continue;  // still coming down from above the map
        least_x = std::min(least_x, g.x);
        most_x = std::max(most_x, g.x);
    }
    EXPECT_EQ(-scroll_x, ARENA_LEFT);  // the view is the arena
    EXPECT_GE(least_x, ARENA_LEFT);
    EXPECT_LE(most_x, ARENA_RIGHT);
    // The gunship's death clears the gate with the bridge.
    clear_map_barrier();
    for (double y = 40.0; y < 600.0; y += 20.0) EXPECT_FALSE(is_solid_at(1.0, GATE_X + 1.0, y)) << y;
}

// Against the arena's left wall (the clamp holds the mech 20 px inside it)
// nothing stops the gunship: its stations 100 and 200 px to the mech's left
// lie outside the view, and it hovers there, its centre at most 200 px out.
TEST(Stage2StandinMap, AgainstTheLeftWallTheGunshipHoversOutsideTheView) {
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
    load_stage2_standin(folder, inside);
    const int gunship = wake_the_gunship();
    ASSERT_EQ(enemy_gauge_max[0], 2200);  // its gauge is up: the fight has begun
    ASSERT_GE(gunship, 0);
    const double stand = ARENA_LEFT + VIEW_EDGE_MARGIN;
    double least_x = 1e9;
    int frames_out = 0;
    for (int i = 0; i < 1600; ++i) {
        player.x = stand;
        player.y = STANDING_Y;
        update_player_camera();
        update_actors();
        ++play_frame;
        const Actor& g = map_enemy_pool[gunship];
        least_x = std::min(least_x, g.x);
        frames_out += g.x < ARENA_LEFT;
    }
    EXPECT_EQ(-scroll_x, ARENA_LEFT);
    EXPECT_LT(least_x, ARENA_LEFT - 100.0);
    EXPECT_GE(least_x, stand - 200.0 - 20.0);
}

}  // namespace
