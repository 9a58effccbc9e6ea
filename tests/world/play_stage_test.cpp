// Whole stages through the frame loop on the stand-in data, with every part
// the play scene runs: a new game from the menu plays stage 1 from its intro
// to the time-out, the game over and the continue; a won stage reaches the
// tally; the control check ends back on the configuration page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "enemies/handler_tables.h"
#include "platform/test_hooks.h"
#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "services/input_replay.h"
#include "services/sound.h"
#include "tests/support/test_support.h"
#include "world/items.h"

namespace {

constexpr int RIGHT_BIT = 2;
constexpr int FRAME_LIMIT = 3000;

// The generated tree, made once for the suite.
test_support::TempFolder game_folder;

class PlayStage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(game_folder.make("play_stage_"));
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
        fire_bit_ = pad_bindings[BIND_FIRE];
        jump_bit_ = pad_bindings[BIND_JUMP];
    }
    void TearDown() override {
        test_support::stop_headless_game();
        EXPECT_TRUE(inside_.leave());
    }

    // Starts a game of the mode from the title menu's main page.
    void start_from_menu(int16_t mode) {
        scene = SCENE_TITLE_MENU;
        menu_state = MENU_MAIN;
        menu_cursors[MENU_MAIN] = mode;
        difficulty = DIFFICULTY_NORMAL;
        reset_new_game();
        continues_left = 3;
        player.main_weapon = WEAPON_RIFLE;
        player.special_weapon = SPECIAL_MISSILE_POD;
        start_game_from_menu();
    }

    // Jump leaves the briefing; one frame loads the stage.
    void run_until_play() {
        for (int i = 0; i < FRAME_LIMIT && scene != SCENE_PLAY; ++i) {
            if (scene == SCENE_BRIEFING) {
                test_support::tap_joypad_bit(jump_bit_);
            } else {
                ASSERT_TRUE(run_one_frame());
            }
        }
        ASSERT_EQ(scene, SCENE_PLAY);
    }

    int frames_in(int32_t in, int joypad = 0, int limit = FRAME_LIMIT) {
        return test_support::run_frames_while_in(in, joypad, limit);
    }

    int fire_bit_ = 0;
    int jump_bit_ = 0;
    test_support::ScopedWorkingFolder inside_;
};

// The first sheet set's common map enemies and spawned units do nothing while
// it lives, so that a test about the stage's own workings is not shot at.
class FirstSetEnemiesStandStill {
public:
    FirstSetEnemiesStandStill() {
        std::memcpy(map_, map_enemy_handlers_by_sheet_set[0], sizeof map_);
        std::memcpy(spawned_, spawned_unit_handlers_by_sheet_set[0], sizeof spawned_);
        for (ActorHandler& h : map_enemy_handlers_by_sheet_set[0]) h = nullptr;
        for (ActorHandler& h : spawned_unit_handlers_by_sheet_set[0]) h = nullptr;
    }
    ~FirstSetEnemiesStandStill() {
        std::memcpy(map_enemy_handlers_by_sheet_set[0], map_, sizeof map_);
        std::memcpy(spawned_unit_handlers_by_sheet_set[0], spawned_, sizeof spawned_);
    }

private:
    ActorHandler map_[MAP_ENEMY_SHEET_TYPES];
    ActorHandler spawned_[SPAWNED_UNIT_SHEET_TYPES];
};

int live_containers() {
    int n = 0;
    for (const ItemContainer& c : item_container_pool) n += c.state != STATE_FREE;
    return n;
}

TEST_F(PlayStage, ANewGameFlysInGetsControlAtTheLandingAndTimesOutToTheContinue) {
    start_from_menu(MODE_START);
    EXPECT_EQ(scene, SCENE_BRIEFING_LOAD);
    ASSERT_NO_FATAL_FAILURE(run_until_play());
    EXPECT_EQ(stage_number, 1);

    // The transport carries the mech in; control begins once it has landed,
    // and the timer waits for it.
    int intro_frames = 0;
    while (stage_phase != PHASE_PLAY && intro_frames < 400) {
        EXPECT_EQ(stage_timer, STAGE_TIME_FRAMES);
        ASSERT_TRUE(run_one_frame());
        ++intro_frames;
    }
    ASSERT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_GT(intro_frames, 100);
    EXPECT_EQ(player.airborne_frames, 0);
    EXPECT_GT(player.x, 300.0);  // it walked off the transport to the right
    // The map's three item containers stand on the ground (the flat's top at
    // 360, the raised ground's at 320).
    EXPECT_EQ(live_containers(), 3);
    for (int i = 0; i < 3; ++i) {
        const double foot = item_container_pool[i].y + item_container_pool[i].bottom_extent;
        EXPECT_TRUE(foot == 320.0 || foot == 360.0) << i << ": " << foot;
    }

    // Free play: the mech walks and the timer runs one frame a frame. Enemy
    // hits are kept off, so that only the time-out below costs armour.
    player.invulnerable_frames = 2000;
    const double x_before = player.x;
    const int32_t timer_before = stage_timer;
    platform_test_set_joypad(1 << RIGHT_BIT);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(0);
    EXPECT_GT(player.x, x_before + 30.0);
    EXPECT_EQ(stage_timer, timer_before - 30);

    // The time runs out: the armour drains one point each tenth play frame,
    // the mech blows up, the game slows down and ends in the game over.
    stage_timer = 1;
    player.hit_points = 3;
    const int32_t drain_start = play_frame;
    while (player.hit_points > 0 && play_frame < drain_start + 100) ASSERT_TRUE(run_one_frame());
    EXPECT_LE(player.hit_points, 0);
    EXPECT_GT(play_frame, drain_start + 20);
    EXPECT_EQ(stage_timer, 0);
    frames_in(SCENE_PLAY);
    EXPECT_EQ(scene, SCENE_GAME_OVER);
    EXPECT_EQ(frame_wait_ms, 33);

    // No save ("NO" is the default), then "YES" (where the continue prompt
    // opens) restarts the stage with full armour.
    for (int i = 0; i < 121; ++i) ASSERT_TRUE(run_one_frame());
    test_support::tap_joypad_bit(fire_bit_);
    ASSERT_EQ(scene, SCENE_CONTINUE);
    test_support::tap_joypad_bit(fire_bit_);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(continues_left, 2);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_PLAY);
    EXPECT_EQ(player.hit_points, 100);
    EXPECT_EQ(stage_timer, STAGE_TIME_FRAMES);
}

// Held buttons for a number of frames.
void hold(int joypad, int frames) {
    platform_test_set_joypad(joypad);
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(run_one_frame());
    platform_test_set_joypad(0);
}

TEST_F(PlayStage, TheFirstContainerOpensUnderFireAndItsRepairScoresAtFullArmour) {
    const FirstSetEnemiesStandStill quiet;  // the mech keeps its full armour
    start_from_menu(MODE_START);
    ASSERT_NO_FATAL_FAILURE(run_until_play());
    for (int i = 0; i < 400 && stage_phase != PHASE_PLAY; ++i) ASSERT_TRUE(run_one_frame());
    ASSERT_EQ(stage_phase, PHASE_PLAY);
    // The mech lands on the first container (a small repair at x 500): let it
    // settle, step back, turn, and fire until it breaks.
    const int containers = live_containers();
    // Out of the enemies' reach: their hits would turn the bonus into a repair.
    player.invulnerable_frames = 1000;
    hold(0, 15);  // the landing's slide ends
    hold(1 << pad_bindings[BIND_LEFT], 30);
    hold(1 << pad_bindings[BIND_RIGHT], 1);
    hold(1 << fire_bit_, 80);
    EXPECT_EQ(live_containers(), containers - 1);
    ASSERT_EQ(item_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(item_pool[0].type, ITEM_SMALL_REPAIR);
    for (int i = 0; i < 120 && item_pool[0].landed == 0; ++i) ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(item_pool[0].landed, 1);
    EXPECT_DOUBLE_EQ(item_pool[0].y + item_pool[0].half_height, 360.0);
    // Walking over it at full armour scores the normal bonus and raises its
    // banner; the enemies are cleared away so that no kill adds to the score.
    clear_actor_pools();
    const int32_t score = player.score;
    hold(1 << pad_bindings[BIND_RIGHT], 40);
    EXPECT_EQ(item_pool[0].state, STATE_FREE);
    // (Enemies shot on the way may add their own few points.)
    EXPECT_GE(player.score - score, 50000);
    EXPECT_LT(player.score - score, 50000 + 1000);
    EXPECT_EQ(info_banner_pool[0].state, STATE_ACTIVE);
    EXPECT_EQ(info_banner_pool[0].type, 3);  // the small repair's bonus on normal
}

TEST_F(PlayStage, AWonStageReachesTheTallyOneHundredSixtyOneFramesLater) {
    start_from_menu(MODE_START);
    ASSERT_NO_FATAL_FAILURE(run_until_play());
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(run_one_frame());
    boss_state = BOSS_STATE_WON;
    const int32_t timer = stage_timer;
    int frames = frames_in(SCENE_PLAY);
    EXPECT_EQ(frames, 161);
    EXPECT_EQ(scene, SCENE_STAGE_CLEAR);
    EXPECT_EQ(stage_timer, timer);
    // Every map enemy went at once.
    for (const Actor& a : map_enemy_pool) EXPECT_EQ(a.state, STATE_FREE);
}

TEST_F(PlayStage, TheControlCheckPlaysAtOnceAndEndsOnTheConfigurationPage) {
    start_from_menu(MODE_CONTROL_CHECK);
    EXPECT_EQ(scene, SCENE_STAGE_LOAD);
    ASSERT_NO_FATAL_FAILURE(run_until_play());
    EXPECT_EQ(stage_number, CONTROL_CHECK_STAGE);
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_EQ(stage_timer, CONTROL_CHECK_TIME_FRAMES - 1);
    player.hit_points = 0;
    frames_in(SCENE_PLAY);
    EXPECT_EQ(scene, SCENE_GAME_OVER);
    ASSERT_TRUE(run_one_frame());
    ASSERT_TRUE(run_one_frame());
    EXPECT_EQ(scene, SCENE_TITLE_MENU);
    EXPECT_EQ(menu_state, MENU_CONFIG);
}

}  // namespace
