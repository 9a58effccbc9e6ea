// The game-state resets of a new run and a stage start, the emptied pools,
// and the stage load and its end.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/runtime.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/map_layers.h"
#include "scenes/game_loop.h"
#include "services/hud_font.h"
#include "services/sound.h"
#include "services/stage_sprites.h"
#include "tests/support/test_support.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"
#include "world/player_shots.h"
#include "world/stage_load.h"

namespace {

// Compares raw bytes, so padding must be zero as well as the fields. Pass the array or object
// itself: the reference keeps the full type, and sizeof(T) then covers the whole pool, whereas a
// pointer would have only its own few bytes checked.
template <typename T>
bool all_zero(const T& object) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&object);
    for (size_t i = 0; i < sizeof(T); ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Fills every byte with a nonzero pattern, so a field the reset skips can't pass as cleared. It
// writes over the object without constructors, which suits only plain data.
template <typename T>
void scribble(T& object) {
    std::memset(static_cast<void*>(&object), 0x5a, sizeof(T));
}

// Dirties the pools, the shake and the flash together. A new pool that clear_object_pools has to
// empty belongs here and in the checks of the test below, or its reset goes untested.
void scribble_every_pool() {
    scribble(map_enemy_pool);
    scribble(spawned_unit_pool);
    scribble(launched_unit_pool);
    scribble(scenery_pool);
    scribble(item_container_pool);
    scribble(item_pool);
    scribble(info_banner_pool);
    scribble(enemy_bullet_pool);
    scribble(player_shot_pool);
    scribble(effect_pool);
    scribble(screen_shake);
    screen_flash = 200;
}

class WorldStateTest : public ::testing::Test {
protected:
    // The state under test is global and outlives a test, so each one starts from a reset.
    void SetUp() override { test_support::reset_game_state(); }
};

TEST_F(WorldStateTest, ClearObjectPoolsZeroesEveryPoolAndTheShake) {
    scribble_every_pool();
    // Replaces the byte pattern with a proper "on" value, so the clear is tried on a running
    // shake.
    screen_shake.active = 1;
    clear_object_pools();
    EXPECT_TRUE(all_zero(map_enemy_pool));
    EXPECT_TRUE(all_zero(spawned_unit_pool));
    EXPECT_TRUE(all_zero(launched_unit_pool));
    EXPECT_TRUE(all_zero(scenery_pool));
    EXPECT_TRUE(all_zero(item_container_pool));
    EXPECT_TRUE(all_zero(item_pool));
    EXPECT_TRUE(all_zero(info_banner_pool));
    EXPECT_TRUE(all_zero(enemy_bullet_pool));
    EXPECT_TRUE(all_zero(player_shot_pool));
    EXPECT_TRUE(all_zero(effect_pool));
    EXPECT_TRUE(all_zero(screen_shake));
    EXPECT_EQ(screen_flash, 0);
}

TEST_F(WorldStateTest, ResetNewGameSetsTheRunValuesOnly) {
    // Every value here differs from what the reset should give, so the checks below can tell a
    // field that was set from one that was left alone.
    player.score = 5000;
    player.power = 70;
    player.hit_points = 3;
    player.main_weapon = 2;
    player.special_weapon = 0;
    player.special_stock = 9;
    player.x = 123.0;
    player.y = 45.0;
    difficulty_rank = 17;
    reset_new_game();
    EXPECT_EQ(player.score, 0);
    EXPECT_EQ(difficulty_rank, 0);
    EXPECT_EQ(player.power, 0);
    EXPECT_EQ(player.hit_points, 100);
    const int16_t radii[3] = {15, 10, 10};
    // The three body circles sit one under the other, 0, 16 and 30 below the player's position,
    // with no sideways offset.
    const int16_t offsets_y[3] = {0, 16, 30};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player.body_radius[i], radii[i]);
        EXPECT_EQ(player.body_dx[i], 0);
        EXPECT_EQ(player.body_dy[i], offsets_y[i]);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(player.shield_radius[i], 12);
    EXPECT_EQ(player.body_top_extent, 20.0);
    EXPECT_EQ(player.body_bottom_extent, 42.0);
    // Weapons, stock and position are the game start's and the map's to set.
    EXPECT_EQ(player.main_weapon, 2);
    EXPECT_EQ(player.special_weapon, 0);
    EXPECT_EQ(player.special_stock, 9);
    EXPECT_EQ(player.x, 123.0);
    EXPECT_EQ(player.y, 45.0);
}

// The first three fields go in and the last two are what get_game_mode and get_difficulty must
// answer.
struct ModeCase {
    uint8_t demo;
    int16_t cursor;
    int16_t chosen_difficulty;
    int16_t mode;
    int16_t effective_difficulty;
};

TEST_F(WorldStateTest, GameModeAndDifficulty) {
    // The control check plays at normal whatever was chosen. The last row shows that the
    // difficulty follows the resulting mode and not the menu cursor: the demo turns the mode into
    // a replay, so the chosen hard setting stands.
    const ModeCase cases[] = {
        {0, MODE_START, DIFFICULTY_HARD, MODE_START, DIFFICULTY_HARD},
        {0, MODE_REPLAY, DIFFICULTY_EASY, MODE_REPLAY, DIFFICULTY_EASY},
        {0, MODE_PRACTICE, DIFFICULTY_INSANE, MODE_PRACTICE, DIFFICULTY_INSANE},
        {0, MODE_CONTROL_CHECK, DIFFICULTY_INSANE, MODE_CONTROL_CHECK, DIFFICULTY_NORMAL},
        {0, MODE_CONTROL_CHECK, DIFFICULTY_EASY, MODE_CONTROL_CHECK, DIFFICULTY_NORMAL},
        {1, MODE_START, DIFFICULTY_HARD, MODE_REPLAY, DIFFICULTY_HARD},
        {1, MODE_CONTROL_CHECK, DIFFICULTY_HARD, MODE_REPLAY, DIFFICULTY_HARD},  // the demo wins
    };
    for (const ModeCase& c : cases) {
        demo_replay_playing = c.demo;
        menu_cursors[0] = c.cursor;
        difficulty = c.chosen_difficulty;
        // The cast is for the failure message; a uint8_t would be printed as a character.
        EXPECT_EQ(get_game_mode(), c.mode) << int(c.demo) << " " << c.cursor;
        EXPECT_EQ(get_difficulty(), c.effective_difficulty) << int(c.demo) << " " << c.cursor;
    }
}

struct StageCase {
    int16_t stage;
    bool reseeds;
    int16_t phase;
    int32_t timer;  // -1: the previous timer is kept
    int16_t far_divisor;
    int32_t timeline;
    double drift_y;
    uint8_t no_gravity;
};

TEST_F(WorldStateTest, StartStageSettingsByStage) {
    // Stages 8 and 0 have no timer setting and keep the 1234 put in below, while 99 gets the
    // shorter 7200. Stages 5 and 6 begin with their timeline already advanced, and only stage 5
    // drifts vertically.
    const StageCase cases[] = {
        {1, true, PHASE_NO_CONTROL, 10800, 16, 0, 0.0, 0}, {2, false, PHASE_PLAY, 10800, 20, 0, 0.0, 0},
        {3, false, PHASE_PLAY, 10800, 8, 0, 0.0, 0},       {4, false, PHASE_NO_CONTROL, 10800, 16, 0, 0.0, 0},
        {5, false, PHASE_PLAY, 10800, 8, 480, 6.4, 0},     {6, false, PHASE_PLAY, 10800, 8, 360, 0.0, 0},
        {7, true, PHASE_NO_CONTROL, 10800, 8, 0, 0.0, 1},  {99, false, PHASE_PLAY, 7200, 16, 0, 0.0, 0},
        {8, false, PHASE_PLAY, -1, 8, 0, 0.0, 0},          {0, false, PHASE_PLAY, -1, 8, 0, 0.0, 0},
    };
    rt::srand(12345);
    const int continued_draw = rt::rand();  // what a stage without a reseed draws next
    for (const StageCase& c : cases) {
        // Filled with leftovers before each start, since a zero expected below would prove nothing
        // if the value had been zero already.
        stage_timer = 1234;
        stage_timeline = 77;
        scroll_speed_y = 3.0;
        effects_no_gravity = 1;
        // Seeded afresh for each case, so a stage that leaves the generator alone must give
        // continued_draw next. One that reseeds gives 41 regardless of this seed.
        rt::srand(12345);
        start_stage(c.stage);
        EXPECT_EQ(stage_phase, c.phase) << c.stage;
        EXPECT_EQ(stage_timer, c.timer < 0 ? 1234 : c.timer) << c.stage;
        EXPECT_EQ(far_parallax_divisor, c.far_divisor) << c.stage;
        EXPECT_EQ(middle_parallax_divisor, 4) << c.stage;
        EXPECT_EQ(stage_timeline, c.timeline) << c.stage;
        EXPECT_EQ(scroll_speed_y, c.drift_y) << c.stage;
        EXPECT_EQ(effects_no_gravity, c.no_gravity) << c.stage;
        EXPECT_EQ(rt::rand(), c.reseeds ? 41 : continued_draw) << c.stage;
    }
}

TEST_F(WorldStateTest, StartStageResetsTheSharedGlobals) {
    yes_no_cursor = 0;
    scene_frame = 55;
    play_frame = 66;
    end_countdown = 9999;
    music_request = 3;
    stage_area = 2;
    paused = 1;
    stage_event_value = 8;
    stage_timer = 0;
    boss_state = BOSS_STATE_NONE;
    // The pulse level isn't set directly here; drawing the board with the timer at 0 is what moves
    // it. This has to come before boss_state changes to BOSS_STATE_WON and the pools are scribbled
    // over.
    for (int frame = 0; frame < 40; ++frame) draw_hud();  // the board's warning pulse on its way down
    // Makes sure the pulse is visible before the stage starts, so the 0 expected afterwards is the
    // work of start_stage.
    ASSERT_EQ(board_warning_alpha(), 96);
    boss_state = BOSS_STATE_WON;
    boss_fight = 1;
    enemy_gauge_max[1] = 500;
    enemy_gauge_value[0] = 300;
    screen_flash = 255;
    background_fade = 9;
    fast_forward = 1;
    fast_forward_phase = 5;
    return_to_title = 1;
    camera_floor_y = 700;
    frame_wait_ms = 33;
    boss_draw_slots[0] = 3;
    boss_draw_slots[1] = 4;
    kill_launched_units = 1;
    scribble_every_pool();
    start_stage(3);
    // Most of these globals go back to 0. The exceptions are this cursor and stage_area at 1,
    // frame_wait_ms at 17 and the two boss_draw_slots at 999.
    EXPECT_EQ(yes_no_cursor, 1);
    EXPECT_EQ(scene_frame, 0);
    EXPECT_EQ(play_frame, 0);
    EXPECT_EQ(end_countdown, 0);
    EXPECT_EQ(music_request, 0);
    EXPECT_EQ(stage_area, 1);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(stage_event_value, 0);
    EXPECT_EQ(board_warning_alpha(), 0);
    EXPECT_EQ(boss_state, BOSS_STATE_NONE);
    EXPECT_EQ(boss_fight, 0);
    EXPECT_EQ(enemy_gauge_max[1], 0);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(screen_flash, 0);
    EXPECT_EQ(background_fade, 0);
    EXPECT_EQ(fast_forward, 0);
    EXPECT_EQ(fast_forward_phase, 0);
    EXPECT_EQ(return_to_title, 0);
    EXPECT_EQ(camera_floor_y, 0);
    EXPECT_EQ(frame_wait_ms, 17);
    EXPECT_EQ(boss_draw_slots[0], 999);
    EXPECT_EQ(boss_draw_slots[1], 999);
    EXPECT_EQ(kill_launched_units, 0);
    EXPECT_TRUE(all_zero(map_enemy_pool));
    EXPECT_TRUE(all_zero(effect_pool));
    EXPECT_TRUE(all_zero(screen_shake));
}

struct SpecialCase {
    int16_t special_weapon;
    int16_t pod_angle;
    int16_t beam_angle;
};

TEST_F(WorldStateTest, StartStageSetsThePlayersStageFields) {
    // Only special weapon 2 starts with its angles turned, to 768 and 256, which are half a turn
    // of 1024 apart. The other two start at 0.
    const SpecialCase cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 768, 256}};
    for (const SpecialCase& c : cases) {
        // Leaves every field nonzero, an int16_t for instance at 4369, so each zero found later
        // was written by start_stage. The fields a stage start must keep are then given values of
        // their own.
        std::memset(&player, 0x11, sizeof player);
        // Has to be set before start_stage, which picks the pod and beam angles by it.
        player.special_weapon = c.special_weapon;
        player.score = 4321;
        player.power = 50;
        player.hit_points = 60;
        player.x = 10.0;
        player.y = 20.0;
        player.ground_speed = 1.5;
        player.special_left = 2;
        start_stage(2);
        EXPECT_EQ(player.pod_angle, c.pod_angle);
        EXPECT_EQ(player.beam_angle, c.beam_angle);
        EXPECT_EQ(player.walk_speed, 0.0);
        EXPECT_EQ(player.facing, 3);
        EXPECT_EQ(player.turn_counter, 5);
        EXPECT_EQ(player.action, 18);
        EXPECT_EQ(player.shield_angle, 256);
        // A shield that isn't held is -1 here, not 0.
        EXPECT_EQ(player.shield_hold, -1);
        EXPECT_EQ(player.shield_intact, 1);
        EXPECT_EQ(player.shield_hit_points, 300);
        EXPECT_EQ(player.beam_cap, 9999);
        EXPECT_EQ(player.gait_a, 256);
        EXPECT_EQ(player.gait_b, 768);
        EXPECT_EQ(player.leg_frame_a, 6);
        EXPECT_EQ(player.leg_frame_b, 6);
        EXPECT_EQ(player.hurt, 0);
        EXPECT_EQ(player.invulnerable_frames, 0);
        EXPECT_EQ(player.vx, 0.0);
        EXPECT_EQ(player.vy, 0.0);
        EXPECT_EQ(player.special_gauge, 0);
        EXPECT_EQ(player.gun_recoil, 0.0);
        EXPECT_EQ(player.motion_code, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(player.shield_x[i], 0);
            EXPECT_EQ(player.shield_y[i], 0);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(player.block_radius[i], 0);
        // What the run carries over, and what the map sets right after.
        EXPECT_EQ(player.score, 4321);
        EXPECT_EQ(player.power, 50);
        EXPECT_EQ(player.hit_points, 60);
        EXPECT_EQ(player.x, 10.0);
        EXPECT_EQ(player.y, 20.0);
        // Kept from before, unlike walk_speed, which the stage start sets to 0.
        EXPECT_EQ(player.ground_speed, 1.5);
        EXPECT_EQ(player.special_left, 2);
        EXPECT_EQ(player.special_weapon, c.special_weapon);
    }
}

TEST_F(WorldStateTest, StagesOneAndFourDifferOnlyInTheReseed) {
    start_stage(1);
    const int16_t phase1 = stage_phase;
    const int32_t timer1 = stage_timer;
    const int16_t far1 = far_parallax_divisor;
    // The expected draw is taken first and the same seed set again, so stage 4 passes only if it
    // neither reseeds nor draws a number itself.
    rt::srand(777);
    const int expected_draw = rt::rand();
    rt::srand(777);
    start_stage(4);
    EXPECT_EQ(stage_phase, phase1);
    EXPECT_EQ(stage_timer, timer1);
    EXPECT_EQ(far_parallax_divisor, far1);
    EXPECT_EQ(rt::rand(), expected_draw);
}

}  // namespace

namespace {

// Leaving a loaded stage empties its map layers; with none loaded the layers
// are left as they are.
TEST(StageUnload, LeavingALoadedStageEmptiesTheMapLayers) {
    // The three layers don't share one empty value: collision and far background use -1, the
    // object layer 0. The second case keeps the 3s, since nothing was loaded.
    const struct {
        int loaded;
        int32_t collision, object, far_background;
    } cases[] = {{1, -1, 0, -1}, {0, 3, 3, 3}};
    for (const auto& c : cases) {
        test_support::reset_game_state();
        stage_assets_loaded = c.loaded;
        // One cell stands for each layer, and 3 differs from both empty values.
        map_collision_layer[5] = 3;
        map_object_layer[5] = 3;
        far_background_layer[5] = 3;
        unload_stage();
        // The flag ends at 0 in both cases, so a repeated unload leaves the layers alone.
        EXPECT_EQ(stage_assets_loaded, 0);
        EXPECT_EQ(map_collision_layer[5], c.collision) << c.loaded;
        EXPECT_EQ(map_object_layer[5], c.object) << c.loaded;
        EXPECT_EQ(far_background_layer[5], c.far_background) << c.loaded;
    }
    // The last case leaves its 3s in the global layers; they are emptied so that later tests don't
    // find them.
    clear_map_layers();
}

}  // namespace
