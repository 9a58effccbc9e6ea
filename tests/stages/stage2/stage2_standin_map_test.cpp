// Stage 2's stand-in map, as the generator writes it and the stage loader
// reads it: standing in the first arena past trigger 0, the camera's view
// meets both the carrier's and the gunship's activity boxes, so the carrier
// climbs and counts and the gunship comes down to fight (a map on which either
// never met the view would leave the stage stuck behind its barrier).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "enemies/actor_driver.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "records/stage_table.h"
#include "tests/support/test_support.h"
#include "world/fmf_map.h"
#include "world/player_camera.h"

namespace {

constexpr int GUNSHIP = 10, CARRIER = 16, SLAB = 12;

int slot_of(int type) {
    for (int i = 0; i < MAP_ENEMY_COUNT; ++i) {
        if (map_enemy_pool[i].state != STATE_FREE && map_enemy_pool[i].type == type) return i;
    }
    return -1;
}

TEST(Stage2StandinMap, StandingInTheFirstArenaBringsTheCarrierAndThenTheGunship) {
    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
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
    ASSERT_GE(boss_trigger_x[0], 0);
    // The mech stands on the ground a little past trigger 0.
    player.x = boss_trigger_x[0] + 60.0;
    player.y = 600.0 - 42.0;
    stage_event_value = 0;
    map_barrier_cleared = 0;
    midboss_done = 0;
    play_frame = 0;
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

}  // namespace
