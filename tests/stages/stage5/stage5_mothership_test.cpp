// The stage-5 mothership: the flight's timeline by scene frame and the play
// frames on which the actors see its values, the striking beams and the
// cutting laser by timeline value, the blow-up at 50 and the release 161
// frames later with the camera's side limits frozen to the view.
#include <vector>

#include "tests/support/stage5_fixture.h"
#include "world/fmf_map.h"

namespace stage5_test {
namespace {

constexpr int MOTHERSHIP = 12;
constexpr double HULL_X = 1020.0, HULL_Y = 2480.0;  // its cell; the hull stands 20 right and 75 lower

class Mothership : public Stage5World {
protected:
    Actor& hull() { return map_enemy_pool[0]; }
    ActorPart& spot(int i) { return hull().front_parts[i]; }
    ActorPart& beam(int i) { return hull().front_parts[5 + i]; }
    ActorPart& laser() { return hull().front_parts[10]; }

    // The rand draws made since the seed was set (reseeds as it looks).
    static int draws_made() {
        const int next = rt::rand();
        for (int k = 0; k < 20000; ++k) {
            if (rand_after(k) == next) return k;
        }
        return -1;
    }
};

// Actors run before the stage events: a value set on one frame is seen from
// the next. The timeline steps on scene frames that are multiples of 8.
TEST_F(Mothership, ActorsSeeTheTimelineOneFrameAfterEachEighthSceneFrame) {
    place(map_enemy_pool, 0, MOTHERSHIP, HULL_X, HULL_Y);
    struct Seen {
        int32_t value;
        int32_t first_play_frame;
    };
    const Seen table[] = {{480, 0}, {479, 1}, {51, 3425}, {50, 3433}, {0, 3833}, {-420, 7193}, {1000, 7201}};
    int32_t first_seen[8];
    for (int32_t& f : first_seen) f = -1;
    int32_t blown_at = -1, freed_at = -1;
    while (play_frame < 7210) {
        for (int i = 0; i < 7; ++i) {
            if (first_seen[i] < 0 && stage_timeline == table[i].value) first_seen[i] = play_frame;
        }
        const int32_t now = play_frame;
        frame_with_events();
        if (blown_at < 0 && hull().frame == 1) blown_at = now;
        if (freed_at < 0 && blown_at >= 0 && hull().state == STATE_FREE) freed_at = now;
    }
    for (int i = 0; i < 7; ++i) EXPECT_EQ(first_seen[i], table[i].first_play_frame) << table[i].value;
    EXPECT_EQ(blown_at, 3433);
    EXPECT_EQ(freed_at, 3433 + 161);
}

// A beam strikes its spot 18 frames after the timeline reaches its value,
// each beam 40 frames after the one before; the laser fires for 158 frames
// from 56; the blow-up comes once, at 50.
TEST_F(Mothership, BeamsLaserAndBlowUpFollowTheTimeline) {
    place(map_enemy_pool, 0, MOTHERSHIP, HULL_X, HULL_Y);
    frame();
    EXPECT_EQ(hull().x, HULL_X + 20.0);
    EXPECT_EQ(hull().y, HULL_Y + 75.0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(spot(i).frame, 1);
    int32_t beam_on[5], struck[5];
    for (int i = 0; i < 5; ++i) beam_on[i] = struck[i] = -1;
    int32_t laser_from = -1, laser_segments = 0, blow_ups = 0, flash_frames = 0;
    const int32_t start = play_frame;
    for (int32_t t = 90; t >= 30; --t) {
        for (int k = 0; k < 8; ++k) {
            stage_timeline = t;
            quiet();
            const int32_t f = play_frame - start;
            const int32_t frame_before = hull().frame;
            frame();
            for (int i = 0; i < 5; ++i) {
                if (beam_on[i] < 0 && beam(i).frame == 0) {
                    beam_on[i] = f;
                    EXPECT_TRUE(heard(SOUND_STAGE_49));
                }
                if (struck[i] < 0 && spot(i).frame == 0 && spot(i).state != STATE_FREE) {
                    struck[i] = f;
                    EXPECT_TRUE(heard(SOUND_EXPLOSION_SMALL));
                }
            }
            const int segments = live_bullets(9);
            if (segments > 0 && laser_from < 0) laser_from = f;
            laser_segments += segments;
            clear_enemy_bullet_pool();
            if (frame_before == 0 && hull().frame == 1) ++blow_ups;
            if (screen_flash == 255) {
                ++flash_frames;
                screen_flash = 0;
            }
        }
    }
    // The beams' values 81, 76, 71, 66 and 61 come at frames 72, 112, ... of the count from 90.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(beam_on[i], (90 - (81 - 5 * i)) * 8);
        EXPECT_EQ(struck[i], beam_on[i] + 18);
    }
    EXPECT_EQ(laser_from, (90 - 56) * 8 + 2);  // ordered at 56, aimed on the next frame, firing after
    EXPECT_EQ(laser_segments, 158);
    EXPECT_EQ(blow_ups, 1);
    EXPECT_EQ(flash_frames, 1);
    EXPECT_EQ(laser().state, STATE_FREE);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(spot(i).state, STATE_FREE);  // burst at the blow-up
}

// The big puffs at a damage spot come with its beam's strike: one as the
// beam reaches frame 3, then one at each age 3 past a multiple of 6 up to
// its last frame. While the beams wait (from the flight's start down to
// their timeline values) their intact spots stay without puffs.
TEST_F(Mothership, ASpotPuffsOnlyUnderItsStrikingBeam) {
    place(map_enemy_pool, 0, MOTHERSHIP, HULL_X, HULL_Y);
    frame();
    constexpr int PUFF = 0;
    int waiting_puffs = 0;
    for (int k = 0; k < 600; ++k) {
        stage_timeline = 480 - k / 8;
        clear_effect_pool();
        frame();
        waiting_puffs += live_effects(PUFF);
    }
    EXPECT_EQ(waiting_puffs, 0);
    EXPECT_EQ(beam(0).frame, 8);
    std::vector<int> puff_frames;
    for (int f = 0; f < 60; ++f) {
        stage_timeline = 81;  // beam 0's value only
        clear_effect_pool();
        frame();
        for (int n = live_effects(PUFF); n > 0; --n) puff_frames.push_back(f);
    }
    // Its age is 0 on the trigger frame (f 0): frame 3 at age 18, freed past frame 7 at age 48.
    EXPECT_EQ(puff_frames, (std::vector<int>{18, 21, 27, 33, 39, 45}));
    EXPECT_EQ(beam(0).state, STATE_FREE);
}

TEST_F(Mothership, AStruckSpotIsNotStruckAgain) {
    place(map_enemy_pool, 0, MOTHERSHIP, HULL_X, HULL_Y);
    frame();
    spot(0).frame = 0;  // already struck
    int shakes = 0;
    for (int k = 0; k < 30; ++k) {
        stage_timeline = 81;
        screen_shake.active = 0;
        frame();
        shakes += screen_shake.active != 0;
    }
    EXPECT_EQ(shakes, 0);
    EXPECT_EQ(beam(0).frame, 4);  // frames on past the strike all the same
}

// Once blown apart the hull falls; 161 frames later it is gone and the
// camera's side limits freeze on the view of that frame. The wreck halves
// burst at the end, with a white flash only when the mech is within 540 px
// of the wreck's height.
TEST_F(Mothership, TheWreckFallsAndItsReleaseFreezesTheSideLimits) {
    struct Case {
        double player_y;
        int16_t flash;
    };
    for (const Case c : {Case{2798.0, 0}, Case{3300.0, 255}}) {
        SCOPED_TRACE(c.player_y);
        clear_actor_pools();
        place(map_enemy_pool, 0, MOTHERSHIP, HULL_X, HULL_Y);
        frame();
        scroll_limit_left[0] = 80;
        scroll_limit_right[0] = 2200;
        scroll_x = -333.5;
        stage_timeline = 50;
        frame();
        EXPECT_EQ(hull().frame, 1);
        EXPECT_EQ(hull().substate, 1);
        stage_timeline = 49;
        double last_y = hull().y;
        for (int k = 1; k <= 160; ++k) {
            frame();
            ASSERT_EQ(hull().state, STATE_ACTIVE) << k;
            // It falls from rest, 0.075 (in single precision, as the game has
            // it) a frame faster each frame.
            EXPECT_NEAR(hull().y - last_y, 0.07500000298023224 * k, 1e-9) << k;
            last_y = hull().y;
        }
        EXPECT_EQ(scroll_limit_left[0], 80);
        EXPECT_EQ(hull().back_parts[0].frame, 0);  // the halves apart, drifting
        EXPECT_EQ(hull().back_parts[1].frame, 1);
        // A pixel a frame apart each, from the blow-up frame on.
        EXPECT_EQ(hull().back_parts[0].offset_x, -256.0 - 161.0);
        EXPECT_EQ(hull().back_parts[1].offset_x, 256.0 + 161.0);
        player.y = c.player_y;
        screen_flash = 0;
        frame();
        EXPECT_EQ(hull().state, STATE_FREE);
        EXPECT_EQ(scroll_limit_left[0], 333);
        EXPECT_EQ(scroll_limit_right[0], 973);
        EXPECT_EQ(hull().back_parts[0].state, STATE_FREE);
        EXPECT_EQ(hull().back_parts[1].state, STATE_FREE);
        EXPECT_EQ(screen_flash, c.flash);
    }
}

}  // namespace
}  // namespace stage5_test
