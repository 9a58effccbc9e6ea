// Stage 6's stand-in map, as the generator writes it and the stage loader
// reads it. On hard the boss's wreck must find a free map-enemy slot for the
// true form, or the stage could never be won: the map leaves room, and the
// true form starts below the height it rises to. The traps stand where their
// fixed trigger boxes are: the player standing on the floor below each
// turret's resting point is inside that turret's box. The
// blade mech's arena is one view, and the mech turns back inside it.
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
#include "stages/stage_procs.h"
#include "tests/support/test_support.h"
#include "world/collision.h"
#include "world/fmf_map.h"
#include "world/player_camera.h"

namespace {

constexpr int BLADE_MECH = 10, BOSS = 11, TRUE_FORM = 12;

int slot_of(int type) {
    for (int i = 0; i < MAP_ENEMY_COUNT; ++i) {
        if (map_enemy_pool[i].state != STATE_FREE && map_enemy_pool[i].type == type) return i;
    }
    return -1;
}

class Stage6StandinMap : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.make("stage6_map_"));
        const std::string command =
            std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + folder.path() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(inside.enter(folder.path()));
        build_sin_cos_tables();
        test_support::reset_game_state();
        stage_number = 6;
        asset_half = SECOND_SHEET_SET;
        player.body_bottom_extent = 42.0;
        boss_fight = 0;
        boss_state = BOSS_STATE_NONE;
    }

    static void frame() {
        update_player_camera();
        update_actors();
        update_stage_events(6);
        ++play_frame;
    }

    test_support::TempFolder folder;
    test_support::ScopedWorkingFolder inside;
};

TEST_F(Stage6StandinMap, OnHardTheBeatenBossReleasesItsTrueFormBelowTheHeightItRisesTo) {
    difficulty = DIFFICULTY_HARD;
    ASSERT_TRUE(load_stage_area(6, 1));
    stage_timeline = 360;
    midboss_done = 1;  // the blade mech is down
    play_frame = 0;
    frame();  // the map's enemies are made
    // The player on the arena floor, past trigger 1.
    player.x = 5640.0;
    player.y = 720.0 - 42.0;
    const int boss = slot_of(BOSS);
    ASSERT_GE(boss, 0);
    Actor& b = map_enemy_pool[boss];
    for (int i = 0; i < 1200 && b.brightness < 256; ++i) frame();
    ASSERT_EQ(b.brightness, 256);
    EXPECT_EQ(boss_fight, 1);
    EXPECT_EQ(slot_of(13), -1);       // the turrets went with the fight's start
    b.front_parts[0].hit_points = 0;  // the core shot away
    for (int i = 0; i < 200 && slot_of(TRUE_FORM) < 0; ++i) frame();
    const int true_form = slot_of(TRUE_FORM);
    ASSERT_GE(true_form, 0);
    const Actor& t = map_enemy_pool[true_form];
    EXPECT_EQ(t.x, b.x);
    EXPECT_GT(t.y, 402.0);
    for (int i = 0; i < 300 && t.pattern == 99; ++i) frame();
    EXPECT_EQ(t.pattern, 0);  // its rise ended at height 400
}

// The player standing on the map's floor inside each turret type's box.
TEST_F(Stage6StandinMap, EachTurretsTriggerBoxLiesOverAFloorUnderTheTurret) {
    ASSERT_TRUE(load_stage_area(6, 1));
    play_frame = 0;
    frame();
    struct Box {
        int type;
        double x_min, x_max, y_min, y_max;
    };
    const Box boxes[] = {{13, 4400, 4440, 1560, 2000},
                         {14, 4400, 4440, 1560, 2000},
                         {15, 4200, 4240, 840, 1320},
                         {16, 4200, 4240, 840, 1320},
                         {17, 1040, 1080, 760, 1320}};
    for (const Box& box : boxes) {
        const int turret = slot_of(box.type);
        ASSERT_GE(turret, 0) << box.type;
        const double x = (box.x_min + box.x_max) / 2.0;
        double feet = map_enemy_pool[turret].target_x;  // its rest height, in the open passage
        snap_to_ground(x, feet, 0.0);                   // the floor under it
        const double y = feet - 42.0;
        EXPECT_GT(y, box.y_min) << box.type;
        EXPECT_LT(y, box.y_max) << box.type;
    }
}

constexpr int MECH_ARENA_LEFT = 2360, MECH_ARENA_RIGHT = 3000;
constexpr double MECH_FLOOR_Y = 1200.0, PLAYER_STANDING_Y = MECH_FLOOR_Y - 42.0;
constexpr int TURN_LEFT_MARKER = 50, TURN_RIGHT_MARKER = 51;

// The nearest turn-back marker of the code on the mech's floor row, walking
// from x in steps of one cell; -1 when there is none within the map.
int nearest_marker_x(double x, int step, int code) {
    const int row = static_cast<int>(MECH_FLOOR_Y) / 40 - 1;
    for (int c = static_cast<int>(x) / 40; c >= 0 && c < map_columns; c += step) {
        if (map_collision_layer[row * MAP_MAX_COLUMNS + c] == code) return c * 40;
    }
    return -1;
}

// Past trigger 0 the camera holds the arena, one view wide; the mech waits in
// it and the turn-back markers on either side of it lie inside it.
TEST_F(Stage6StandinMap, TheBladeMechsArenaIsOneViewWithItsTurnBackMarkersInside) {
    ASSERT_TRUE(load_stage_area(6, 1));
    play_frame = 0;
    player.x = boss_trigger_x[0] + 1.0;
    player.y = PLAYER_STANDING_Y;
    frame();
    EXPECT_EQ(boss_triggers[0], 1);
    EXPECT_EQ(camera_limit_left, MECH_ARENA_LEFT);
    EXPECT_EQ(camera_limit_right, MECH_ARENA_RIGHT);
    EXPECT_EQ(camera_limit_right - camera_limit_left, VIEW_WIDTH);
    const int mech = slot_of(BLADE_MECH);
    ASSERT_GE(mech, 0);
    const double start = map_enemy_pool[mech].x;
    EXPECT_GT(start, MECH_ARENA_LEFT);
    EXPECT_LT(start, MECH_ARENA_RIGHT);
    const int left = nearest_marker_x(start, -1, TURN_LEFT_MARKER);
    const int right = nearest_marker_x(start, 1, TURN_RIGHT_MARKER);
    EXPECT_GE(left, MECH_ARENA_LEFT);
    EXPECT_LE(right + 40, MECH_ARENA_RIGHT);
    EXPECT_LT(left, right);
}

// With the player held at either side of the view by the clamp, the mech
// fights inside the view: its centre never leaves the arena in 1200 frames.
TEST_F(Stage6StandinMap, TheBladeMechStaysInTheViewWhereverThePlayerStands) {
    for (const double stand : {MECH_ARENA_LEFT + 20.0, MECH_ARENA_RIGHT - 20.0}) {
        test_support::reset_game_state();
        stage_number = 6;
        asset_half = SECOND_SHEET_SET;
        player.body_bottom_extent = 42.0;
        ASSERT_TRUE(load_stage_area(6, 1));
        play_frame = 0;
        double least = 1e9, most = -1e9;
        int mech = -1;
        for (int i = 0; i < 1200; ++i) {
            player.x = i == 0 ? boss_trigger_x[0] + 1.0 : stand;
            player.y = PLAYER_STANDING_Y;
            frame();
            if (mech < 0) mech = slot_of(BLADE_MECH);
            ASSERT_GE(mech, 0);
            ASSERT_NE(map_enemy_pool[mech].state, STATE_FREE) << i;
            least = std::min(least, map_enemy_pool[mech].x);
            most = std::max(most, map_enemy_pool[mech].x);
        }
        EXPECT_EQ(-scroll_x, MECH_ARENA_LEFT) << stand;
        EXPECT_GE(least, MECH_ARENA_LEFT) << stand;
        EXPECT_LE(most, MECH_ARENA_RIGHT) << stand;
    }
}

}  // namespace
