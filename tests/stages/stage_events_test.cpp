// Each stage's scripted events on its own, through the stages' rows.
#include <gtest/gtest.h>

#include <cstring>

#include "records/actor_pools.h"
#include "records/game_state.h"
#include "records/run_state.h"
#include "services/sound.h"
#include "stages/stage5/events.h"
#include "stages/stage_procs.h"
#include "tests/support/test_support.h"
#include "world/effects.h"
#include "world/fmf_map.h"

namespace {

// Runs the scripted events of one stage at a time through update_stage_events and checks the
// globals they leave behind: phase, timeline, background, music, shake, camera zones and boss
// state. SetUp gives those shared globals known values, and run then plays a number of frames,
// moving the frame counters on after each call. Nothing is reset between two runs in the same
// test, so the later expectations build on the earlier ones and the order of the steps matters.
// Tests jump along a script by writing the timeline, the player's position or a frame counter
// directly.
class StageEvents : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_game_state();
        clear_actor_pools();
        scene = SCENE_PLAY;
        scene_frame = 1;
        play_frame = 1;
        stage_area = 1;
        stage_phase = PHASE_PLAY;
        stage_timeline = 0;
        stage_event_value = 0;
        background_fade = 0;
        // A start value of 8 shows whether a stage writes it: stages three and six change it,
        // stage two leaves it. In stage five it also sets the pace, one timeline step in eight
        // frames at 8 and one every frame at 1.
        far_background_scroll = 8;
        scroll_x = 0.0;
        scroll_y = 0.0;
        std::memset(boss_triggers, 0, sizeof boss_triggers);
        std::memset(&screen_shake, 0, sizeof screen_shake);
        music_request = MUSIC_STAGE;
        music_fade = 1000;
        music_volume = 100;
        camera_lead_x = 0;
        map_columns = 100;  // the middle at x 2000
        map_rows = 10;
        barrier_left_col = barrier_top_row = barrier_right_col = barrier_bottom_row = -1;
        map_barrier_cleared = 0;
        // 7 stands for "untouched", so the barrier test can tell the slot that was set to -1 from
        // its neighbour.
        for (int k = 0; k < MARKER_SLOTS; ++k) camera_zone_left[k] = camera_zone_right[k] = camera_zone_bottom[k] = 7;
    }

    // Runs the events of a stage for `frames` frames, counting the scene frame as the play scene does.
    static void run(int16_t stage, int frames) {
        // The counters move after the call, so the events see the value from before the step. From
        // scene frame 1, run(5, 7) shows them frames 1 to 7, and the next call is the first to see
        // 8.
        for (int i = 0; i < frames; ++i) {
            update_stage_events(stage);
            ++scene_frame;
            ++play_frame;
        }
    }
};

TEST_F(StageEvents, StageOneGivesControlWheneverTheMechStandsOnTheGround) {
    stage_phase = PHASE_TRANSPORT_GONE;
    player.airborne_frames = 3;
    run(1, 1);
    EXPECT_EQ(stage_phase, PHASE_TRANSPORT_GONE);
    player.airborne_frames = 0;
    run(1, 1);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    // Later in the stage a scripted phase set this frame is overridden too.
    stage_phase = PHASE_NO_CONTROL;
    // The player is still on the ground from the step above, so the phase just written lasts no
    // longer than one call.
    run(1, 1);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
}

TEST_F(StageEvents, StagesTwoAndTheControlCheckHaveNoEvents) {
    for (int16_t stage : {2, 99, 0, 8}) {
        SCOPED_TRACE(stage);
        stage_phase = PHASE_NO_CONTROL;
        stage_timeline = 40;
        far_background_scroll = 8;
        run(stage, 3);
        EXPECT_EQ(stage_phase, PHASE_NO_CONTROL);
        EXPECT_EQ(stage_timeline, 40);
        EXPECT_EQ(far_background_scroll, 8);
        EXPECT_EQ(scene, SCENE_PLAY);
    }
}

TEST_F(StageEvents, StageThreeWalksToTheElevatorAndStops) {
    player.x = 3999.0;
    run(3, 1);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    EXPECT_EQ(far_background_scroll, 0);
    // Both limits are inclusive: the walk starts at exactly 4000.0 and ends at exactly 4480.0,
    // with 3999.0 and 4479.9 as the near misses.
    player.x = 4000.0;
    run(3, 1);
    EXPECT_EQ(stage_phase, PHASE_WALK_RIGHT);
    player.x = 4479.9;
    run(3, 1);
    EXPECT_EQ(stage_phase, PHASE_WALK_RIGHT);
    player.x = 4480.0;
    run(3, 1);
    EXPECT_EQ(stage_phase, PHASE_NO_CONTROL);
    // Past the stop in free play control goes at once, within the same frame.
    stage_phase = PHASE_PLAY;
    run(3, 1);
    EXPECT_EQ(stage_phase, PHASE_NO_CONTROL);
    // Without control nothing starts again.
    player.x = 4100.0;
    // 4100 lies inside the walking stretch, so in free play this call would start the walk; the
    // phase alone holds it back.
    run(3, 1);
    EXPECT_EQ(stage_phase, PHASE_NO_CONTROL);
}

TEST_F(StageEvents, StageThreesShaftShowsItsPictureWhileTheViewIsHigh) {
    stage_area = 2;
    player.x = 5000.0;  // no walk in the second area
    // The limit itself still counts as high: -440.0 gives a fade of 2, and half a pixel further
    // gives 0.
    scroll_y = -440.0;
    run(3, 1);
    EXPECT_EQ(far_background_scroll, 1);
    EXPECT_EQ(background_fade, 2);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
    scroll_y = -440.5;
    run(3, 1);
    EXPECT_EQ(background_fade, 0);
}

TEST_F(StageEvents, StageFoursTimelineFallsByTwoWhileAboveZero) {
    stage_timeline = 5;
    run(4, 1);
    EXPECT_EQ(stage_timeline, 3);
    // The sign is tested before the subtraction, so an odd value passes zero: 3, 1, then -1, where
    // it stays.
    run(4, 2);
    EXPECT_EQ(stage_timeline, -1);
    run(4, 1);
    EXPECT_EQ(stage_timeline, -1);
}

TEST_F(StageEvents, StageFivesApproachCountsDownOneStepInEightFrames) {
    stage_timeline = 480;
    scene_frame = 1;
    run(5, 7);
    EXPECT_EQ(stage_timeline, 480);
    run(5, 1);  // scene frame 8
    EXPECT_EQ(stage_timeline, 479);
    // These 80 calls see scene frames 9 to 88, which hold ten multiples of eight (16 to 88), hence
    // 479 - 10 = 469.
    run(5, 8 * 10);
    EXPECT_EQ(stage_timeline, 469);
    EXPECT_EQ(music_fade, 1000);  // the theme fades only below 140
}

TEST_F(StageEvents, StageFivesThemeFadesOutBelowOneFortyAndOnlyTheStageTheme) {
    stage_timeline = 139;
    // The six calls of this test see scene frames 1 to 6, so the timeline stays at 139 throughout.
    // The fade drops by 4 a frame and stops at 0, as the start from 2 shows.
    run(5, 1);
    EXPECT_EQ(music_fade, 996);
    music_fade = 2;
    run(5, 1);
    EXPECT_EQ(music_fade, 0);
    run(5, 1);
    EXPECT_EQ(music_fade, 0);
    music_fade = 1000;
    music_request = MUSIC_BOSS;
    run(5, 3);
    EXPECT_EQ(music_fade, 1000);
}

TEST_F(StageEvents, StageFivesShakeAtFiftyTwoAndBarrierAtFiftyLastEightFramesEach) {
    stage_timeline = 53;
    scene_frame = 1;
    int shakes = 0, barrier_frames = 0;
    for (int i = 0; i < 40; ++i) {
        // Both flags are cleared before each call, so the sums count the frames on which the
        // events set them, not the frames on which they stay set.
        screen_shake.active = 0;
        map_barrier_cleared = 0;
        run(5, 1);
        shakes += screen_shake.active != 0;
        barrier_frames += map_barrier_cleared;
        if (stage_timeline == 52) {
            EXPECT_EQ(screen_shake.duration, 32);
        }
    }
    // The timeline steps on scene frames 8, 16, 24 and so on. It therefore reads 52 on frames 8 to
    // 15 and 50 on frames 24 to 31, eight calls each.
    EXPECT_EQ(shakes, 8);
    EXPECT_EQ(barrier_frames, 8);
    EXPECT_EQ(camera_zone_left[0], -1);
    EXPECT_EQ(camera_zone_right[0], -1);
    EXPECT_EQ(camera_zone_bottom[0], -1);
    EXPECT_EQ(camera_zone_left[1], 7);
}

TEST_F(StageEvents, StageFivesSkyDarkensThenTheTimelineJumpsToTheBoss) {
    stage_timeline = -359;
    // Zero is a multiple of eight, so the very first call steps the timeline.
    scene_frame = 0;
    // Eighth frames step the timeline; the others darken the sky once below -360.
    run(5, 1);
    EXPECT_EQ(stage_timeline, -360);
    run(5, 8);
    EXPECT_EQ(stage_timeline, -361);
    EXPECT_EQ(background_fade, 0);
    // These calls see scene frames 9 to 16. Frames 9 to 15 each add one to the fade, as -361 is
    // below -360, and frame 16 steps the timeline instead, which leaves 7.
    run(5, 8);
    EXPECT_EQ(stage_timeline, -362);
    EXPECT_EQ(background_fade, 7);
    stage_timeline = -420;
    scene_frame = 8;
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1000);
    EXPECT_EQ(far_background_scroll, 8);
}

TEST_F(StageEvents, StageFivesTimelineWaitsAtTenNinetyNineDuringTheFight) {
    stage_timeline = 1098;
    // A scroll of 1 steps the timeline on every call, so five calls would reach 1103 if it were
    // not held.
    far_background_scroll = 1;
    background_fade = 0;
    run(5, 5);
    EXPECT_EQ(stage_timeline, 1099);
    // The sky still dark: the timeline is held at 1099 even below it.
    stage_timeline = 1050;
    background_fade = 3;
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1099);
}

TEST_F(StageEvents, StageFivesExitWalksToTheMiddleWaitsForTheStationAndLifts) {
    boss_state = BOSS_STATE_EXIT;
    far_background_scroll = 1;
    // 2000 is half of the 100 columns set in SetUp.
    player.x = 2000.0;  // at the middle: no walk starts
    // Below 1100 it is held at 1099, so the exit starts at 1100 on the next step.
    stage_timeline = 1090;
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1099);
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1100);
    EXPECT_EQ(stage_phase, PHASE_PLAY);

    player.x = 1500.0;
    player.special_active = 1;
    run(5, 1);
    EXPECT_EQ(stage_phase, PHASE_PLAY);  // not while the special weapon is out
    player.special_active = 0;
    run(5, 1);
    EXPECT_EQ(stage_phase, PHASE_WALK_RIGHT);
    player.x = 2500.0;
    stage_phase = PHASE_PLAY;
    run(5, 1);
    EXPECT_EQ(stage_phase, PHASE_WALK_LEFT);
    // The walk counts as finished near the middle, not only on it: 1.9 past 2000 is close enough.
    player.x = 2001.9;
    run(5, 1);
    EXPECT_EQ(stage_phase, PHASE_WAIT);

    // The station waits for a cool booster and a still camera.
    player.boost_heat = 5;
    // One step short of the station's entry at 1580. While the booster is hot the timeline itself
    // stands still, so the entry is delayed and not missed.
    stage_timeline = 1579;
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1579);
    EXPECT_EQ(map_enemy_pool[0].state, STATE_FREE);
    player.boost_heat = 0;
    scroll_y = -300.0;
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1580);
    EXPECT_EQ(map_enemy_pool[0].state, STATE_NEW);
    EXPECT_EQ(map_enemy_pool[0].type, SKY_STATION_TYPE);
    EXPECT_DOUBLE_EQ(map_enemy_pool[0].x, 2001.9);
    // A scroll of -300 puts the top of the view at y 300, and the station starts 160 above that,
    // at 140, in line with the player.
    EXPECT_DOUBLE_EQ(map_enemy_pool[0].y, 300.0 - 160.0);

    player.y = 3000.0;
    stage_timeline = 1799;
    run(5, 1);
    EXPECT_EQ(stage_phase, PHASE_LIFT);
    player.y = 2782.5;
    run(5, 1);
    EXPECT_EQ(boss_state, BOSS_STATE_EXIT);
    // The win comes at 2782.0 but not at 2782.5, and the same call puts the player at 2700.
    player.y = 2782.0;
    run(5, 1);
    EXPECT_EQ(boss_state, BOSS_STATE_WON);
    EXPECT_DOUBLE_EQ(player.y, 2700.0);
    // Once won, the timeline runs on but nothing of the exit acts.
    stage_phase = PHASE_PLAY;
    run(5, 1);
    EXPECT_EQ(stage_phase, PHASE_PLAY);
}

TEST_F(StageEvents, StageFivesStationIsDroppedWhenNoMapEnemySlotIsFree) {
    for (Actor& a : map_enemy_pool) a.state = STATE_ACTIVE;
    boss_state = BOSS_STATE_EXIT;
    stage_phase = PHASE_WAIT;
    player.x = 2000.0;
    far_background_scroll = 1;
    stage_timeline = 1579;
    // With every slot taken the timeline still moves through 1580, so a full pool cannot stall the
    // exit.
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1580);
    run(5, 1);
    EXPECT_EQ(stage_timeline, 1581);
}

TEST_F(StageEvents, StageFivesExitSpeedsTheTimelineUpAndBrightensTheSky) {
    boss_state = BOSS_STATE_EXIT;
    stage_timeline = 1100;
    stage_phase = PHASE_WAIT;
    player.x = 2000.0;
    far_background_scroll = 8;
    scene_frame = 1;
    background_fade = 20;
    // Scene frames 1 to 16 hold two multiples of eight; the other fourteen each take one off the
    // fade, 20 - 14 = 6.
    run(5, 16);
    // Sky not yet bright: no speed-up; the fade falls on the seven frames in eight.
    EXPECT_EQ(far_background_scroll, 8);
    EXPECT_EQ(background_fade, 6);
    run(5, 16);
    EXPECT_EQ(background_fade, 0);
    EXPECT_LT(far_background_scroll, 8);
    // The scroll goes down no further than 1, the pace of one step a frame.
    run(5, 8 * 8);
    EXPECT_EQ(far_background_scroll, 1);
}

TEST_F(StageEvents, StageSixsPulseIsTheScaledIntervalLessEighty) {
    struct Case {
        int16_t difficulty;
        int want_value;
    };
    const Case cases[] = {{DIFFICULTY_EASY, 400}, {DIFFICULTY_INSANE, 112}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        difficulty = c.difficulty;
        difficulty_rank = 0;
        stage_event_value = 0;
        // Works back from the wanted value: 400 needs an interval of 480 and 112 one of 192. Three
        // intervals, frame 1440 or 576, is a multiple on which the pulse is set; after that it
        // loses one a frame.
        const int interval = c.want_value + 80;
        play_frame = interval * 3;
        run(6, 1);
        EXPECT_EQ(stage_event_value, c.want_value);
        run(6, 10);
        EXPECT_EQ(stage_event_value, c.want_value - 10);
    }
}

TEST_F(StageEvents, StageSixsTimelineFallsAfterTheTriggerAndThePictureShowsFarRight) {
    stage_timeline = -509;
    play_frame = 7;
    run(6, 1);
    EXPECT_EQ(stage_timeline, -509);
    EXPECT_EQ(far_background_scroll, 0);
    boss_triggers[1] = 1;
    // Two a frame: -509, -511, -513. The next call shows that it stops there.
    run(6, 2);
    EXPECT_EQ(stage_timeline, -513);
    run(6, 1);
    EXPECT_EQ(stage_timeline, -513);
    scroll_x = -4800.0;
    run(6, 1);
    EXPECT_EQ(background_fade, 2);
    scroll_x = -4799.0;
    run(6, 1);
    EXPECT_EQ(background_fade, 0);
}

TEST_F(StageEvents, StageSevenEndsOnTheFrameItsTimelineBecomesElevenEightyOne) {
    stage_timeline = 1179;
    scene_frame = 500;
    run(7, 1);
    EXPECT_EQ(scene, SCENE_PLAY);
    // Called directly because run would add one to scene_frame afterwards and hide the reset to 0.
    update_stage_events(7);
    EXPECT_EQ(stage_timeline, 1181);
    EXPECT_EQ(scene, SCENE_STAGE_CLEAR);
    EXPECT_EQ(scene_frame, 0);
}

}  // namespace
