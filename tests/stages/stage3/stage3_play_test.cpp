// Stage 3 through the frame loop on the stand-in data: the walk onto the
// elevator, the ride and the change to the second area. No play frame is
// skipped: the frame of the change runs on over the emptied pools, and the
// next one, play frame 0, spawns the new area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enemies/handler_tables.h"
#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "services/input_replay.h"
#include "services/sound.h"
#include "tests/support/test_support.h"

namespace {

constexpr unsigned SEED = 9090;
constexpr int ELEVATOR = 12, BOSS = 11, SPIDER = 13, HATCH = 10;

test_support::TempFolder game_folder;

int live(const Actor* pool, int count, int type) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += pool[i].state != STATE_FREE && pool[i].type == type;
    return n;
}

int live_records(const Actor* pool, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += pool[i].state != STATE_FREE;
    return n;
}

class StageThreePlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(game_folder.make("stage3_play_"));
        const std::string command =
            std::string(ZORVATH_BUILD_DIR) + "/make_standin_data " + game_folder.path() + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    static void TearDownTestSuite() { game_folder.remove(); }

    void SetUp() override {
        ASSERT_TRUE(inside_.enter(game_folder.path()));
        ASSERT_TRUE(test_support::start_headless_game_with_input(5));
        ASSERT_NO_FATAL_FAILURE(test_support::run_boot_frame());
        std::memset(sound_cooldowns, 0, sizeof sound_cooldowns);
        // The common enemies stand still, so that nothing but the set pieces draws.
        std::memcpy(map_, map_enemy_handlers_by_sheet_set[0], sizeof map_);
        std::memcpy(spawned_, spawned_unit_handlers_by_sheet_set[0], sizeof spawned_);
        for (ActorHandler& h : map_enemy_handlers_by_sheet_set[0]) h = nullptr;
        for (ActorHandler& h : spawned_unit_handlers_by_sheet_set[0]) h = nullptr;
    }
    void TearDown() override {
        std::memcpy(map_enemy_handlers_by_sheet_set[0], map_, sizeof map_);
        std::memcpy(spawned_unit_handlers_by_sheet_set[0], spawned_, sizeof spawned_);
        test_support::stop_headless_game();
        EXPECT_TRUE(inside_.leave());
    }

    static void start_stage_three() {
        reset_new_game();
        continues_left = 3;
        menu_cursors[MENU_MAIN] = MODE_START;
        difficulty = DIFFICULTY_EASY;
        player.hit_points = FULL_ARMOUR;
        stage_number = 3;
        scene = SCENE_STAGE_LOAD;
        ASSERT_TRUE(run_one_frame());
        ASSERT_EQ(scene, SCENE_PLAY);
        ASSERT_EQ(stage_area, 1);
    }

private:
    ActorHandler map_[MAP_ENEMY_SHEET_TYPES];
    ActorHandler spawned_[SPAWNED_UNIT_SHEET_TYPES];
    test_support::ScopedWorkingFolder inside_;
};

TEST_F(StageThreePlay, TheElevatorCarriesTheMechIntoTheSecondAreaWithoutSkippingAFrame) {
    ASSERT_NO_FATAL_FAILURE(start_stage_three());
    ASSERT_TRUE(run_one_frame());
    ASSERT_EQ(live(map_enemy_pool, MAP_ENEMY_COUNT, ELEVATOR), 1);
    // Past the mech's arena, just short of the walk's start: the events walk
    // the mech onto the platform and take control there.
    midboss_done = 2;
    player.x = 3990.0;
    scroll_x = -(player.x - 320.0);  // the view there with it
    player.invulnerable_frames = 3000;
    platform_test_set_joypad(1 << pad_bindings[BIND_RIGHT]);
    for (int i = 0; i < 400 && stage_phase != PHASE_NO_CONTROL; ++i) ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(0);
    ASSERT_EQ(stage_phase, PHASE_NO_CONTROL);
    EXPECT_GE(player.x, 4480.0);

    // The ride, up to the frame whose update takes the elevator below y 800.
    int ride = 0;
    std::vector<int32_t> starts;
    for (;;) {
        const Actor* e = nullptr;
        for (const Actor& a : map_enemy_pool) {
            if (a.state == STATE_ACTIVE && a.type == ELEVATOR) e = &a;
        }
        ASSERT_NE(e, nullptr);
        if (e->y - (e->vy + 1.0 > 4.0 ? 4.0 : e->vy + 1.0) < 800.0 && e->vy >= 4.0) break;
        ASSERT_TRUE(run_one_frame());
        ASSERT_LT(++ride, 200);
    }
    EXPECT_GT(ride, 60);
    EXPECT_EQ(stage_area, 1);

    // The frame of the change and the area's first frame draw nothing from
    // the sequence: the next value is the seed's first.
    rt::srand(SEED);
    const int32_t change_frame = play_frame;
    ASSERT_GE(change_frame, 0);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(stage_area, 2);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_EQ(play_frame, 0);
    EXPECT_EQ(live_records(map_enemy_pool, MAP_ENEMY_COUNT), 0);  // the rest of the frame ran over empty pools
    EXPECT_EQ(player.x, 3 * 40 + 20.0);                           // at the second area's start marker
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(play_frame, 1);
    EXPECT_EQ(live(map_enemy_pool, MAP_ENEMY_COUNT, BOSS), 1);
    EXPECT_EQ(live(map_enemy_pool, MAP_ENEMY_COUNT, SPIDER), 1);
    EXPECT_EQ(live(spawned_unit_pool, SPAWNED_UNIT_COUNT, HATCH), 10);
    const int next = rt::rand();
    rt::srand(SEED);
    EXPECT_EQ(next, rt::rand());
    EXPECT_EQ(scene, SCENE_PLAY);
}

}  // namespace
