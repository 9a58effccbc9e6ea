// Gaits, swings, the leg and track behaviours, stomps and toppling, on a
// hand-made owner scripted over frames.
#include <cmath>
#include <cstring>
#include <limits>

#include "enemies/legs_and_followers.h"
#include "enemies/part_motion.h"
#include "enemies/part_placement.h"
#include "records/maths.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

class PartMotion : public parts_test::PartRig {};

TEST(GaitFootfall, SnapsOnlyWhenAHalfCycleIsCrossed) {
    struct Case {
        int16_t previous, phase;
        bool footfall;
        int16_t snapped;
    } cases[] = {
        {500, 530, true, 512},                           // forward over 512
        {520, 500, true, 512},                           // backward over 512
        {1000, 10, true, 0},                             // forward over 0
        {100, 1000, true, 0},                            // backward over 0
        {100, 0, true, 0},      {300, 400, false, 400},  // inside a half
        {700, 800, false, 800}, {0, 1000, false, 1000},  // never from 0
        {0, 600, false, 600},   {512, 520, false, 520},
    };
    for (const Case& c : cases) {
        int16_t phase = c.phase;
        EXPECT_EQ(snap_gait_half_cycle(c.previous, &phase), c.footfall) << c.previous << " -> " << c.phase;
        EXPECT_EQ(phase, c.snapped) << c.previous << " -> " << c.phase;
    }
}

// The parts' paired offset gives offset_x_by_angle's and offset_y_by_angle's
// results bit for bit, signed zeros and not-a-number included.
TEST(PartPlacement, PairedOffsetMatchesTheSingleOffsetsBitForBit) {
    build_sin_cos_tables();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double points[] = {0.0, -0.0, 123.456, -77.25};
    const double lengths[] = {0.0, -0.0, 12.5, -40.0, nan};
    const int angles[] = {0, 1, 255, 256, 511, 700, 1023, -3, 2000};
    auto bits = [](double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (double x : points)
        for (double distance : lengths)
            for (double side : lengths)
                for (int angle : angles) {
                    double px = 0.0, py = 0.0;
                    offset_point_by_angle(x, -x, distance, side, angle, px, py);
                    EXPECT_EQ(bits(px), bits(offset_x_by_angle(x, distance, side, angle)))
                        << x << " " << distance << " " << side << " " << angle;
                    EXPECT_EQ(bits(py), bits(offset_y_by_angle(-x, distance, side, angle)))
                        << x << " " << distance << " " << side << " " << angle;
                }
}

// The age counts on and wraps to 0 at 65535; an age set out of range takes the
// remainder as C++ does (a negative age stays negative).
TEST(PartAge, CountsOnAndWrapsAt65535) {
    const struct {
        int32_t age, expected;
    } cases[] = {{0, 1},  {65533, 65534}, {65534, 0},  {65535, 1},   {131069, 0},
                 {-1, 0}, {-2, -1},       {-65536, 0}, {-65537, -1}, {INT32_MAX - 1, 32767}};
    for (const auto& c : cases) {
        ActorPart part{};
        part.age = c.age;
        count_part_age(part);
        EXPECT_EQ(part.age, c.expected) << c.age;
    }
}

TEST_F(PartMotion, HitCircleSettersWriteOneCircleAndIgnoreNumbersOutsideTheSix) {
    ActorPart& p = add_part(0, 0);
    set_part_hit_circle(owner().front_parts, 0, 2, 13, 48, -3);
    set_part_hit_circle(owner().front_parts, 0, 6, 99, 99, 99);
    set_part_hit_circle(owner().front_parts, 0, -1, 99, 99, 99);
    EXPECT_EQ(p.hit_radius[2], 13);
    EXPECT_EQ(p.hit_dx[2], 48);
    EXPECT_EQ(p.hit_dy[2], -3);
    EXPECT_EQ(p.hit_dx[0], 0);  // nothing written past either end of the circles
    EXPECT_EQ(p.hit_dy[0], 0);
    EXPECT_EQ(p.pose, 0);
    set_actor_hit_circle(map_enemy_pool, 0, 5, 20, 1, 2);
    EXPECT_EQ(owner().hit_radius[5], 20);
    clear_actor_hit_circles(map_enemy_pool, 0);
    clear_part_hit_circles(owner().front_parts, 0);
    EXPECT_EQ(owner().hit_radius[5], 0);
    EXPECT_EQ(p.hit_radius[2], 0);
}

TEST_F(PartMotion, TheHipSwingsLikeAPendulumAndMirrorsWhenFacingRight) {
    struct Case {
        int16_t phase;
        int facing;
        int16_t angle;
    } cases[] = {
        {0, LEFT, 64}, {256, LEFT, 160}, {512, LEFT, 256}, {768, LEFT, 160}, {256, RIGHT, 352}, {512, RIGHT, 256},
    };
    for (const Case& c : cases) {
        make_owner(300.0, 200.0, c.facing);
        owner().ground_speed = 0.0;  // the phase stays where the case puts it
        owner().draw_offset_y = 7;
        ActorPart& hip = add_part(0, 0);
        hip.state = STATE_ACTIVE;
        hip.base_angle = c.phase;
        ASSERT_TRUE(swing_part_with_gait(14, map_enemy_pool, 0, owner().front_parts, 0, 64, 256, 1, 0));
        EXPECT_EQ(hip.angle, c.angle) << c.phase << " facing " << c.facing;
        EXPECT_EQ(hip.draw_offset_y, 7);
    }
}

TEST_F(PartMotion, WalkingLegsStepThroughTheirFramesLiftTheFootAndSoundLongStrides) {
    owner().ground_speed = -1.5;  // rate 4: the phase goes back by 23 a frame
    ActorPart& legs = add_part(0, 0);
    legs.variant = 1;
    legs.base_angle = 530;
    step(common_walking_legs_update, 0);  // the first call only sets the part up
    EXPECT_EQ(legs.state, STATE_ACTIVE);
    step(common_walking_legs_update, 0);
    EXPECT_EQ(legs.base_angle, 507);
    EXPECT_EQ(legs.frame, 2);  // the first set's left frames around 1
    EXPECT_DOUBLE_EQ(legs.x, 300.0 + 8 * cos_table[507]);
    EXPECT_DOUBLE_EQ(legs.y, 200.0);  // phase below 512: the foot is down
    EXPECT_FALSE(heard(SOUND_MECH_STEP_2));

    // A stride above 12 sounds the footstep as the phase passes 512.
    legs.base_angle = 530;
    update_walking_legs_part(map_enemy_pool, 0, owner().front_parts, 0, 4, 16, 0);
    EXPECT_TRUE(heard(SOUND_MECH_STEP_2));

    // In the second half of the cycle the foot rises by up to 3.
    quiet();
    owner().ground_speed = 1.5;
    owner().facing = RIGHT;
    legs.variant = 0;
    legs.base_angle = 700;
    step(common_walking_legs_update, 0);
    EXPECT_EQ(legs.base_angle, 723);
    EXPECT_EQ(legs.frame, 10);  // passing: the base frame
    EXPECT_DOUBLE_EQ(legs.y, 197.0);

    // The grounded kind hides while its owner is in the air; turning hides any.
    owner().airborne_frames = 3;
    step(common_grounded_walking_legs_update, 0);
    EXPECT_EQ(legs.frame, -1);
    owner().airborne_frames = 0;
    owner().facing = TURNING;
    step(common_walking_legs_update, 0);
    EXPECT_EQ(legs.frame, -1);
}

TEST_F(PartMotion, JumpingLegsHideOnTheGroundAndWhileTurningAndPoseWithTheJump) {
    ActorPart& legs = add_part(0, 0);
    legs.variant = 1;
    owner().facing = RIGHT;
    step(update_jumping_legs_part, 0);
    EXPECT_EQ(legs.frame, -1);  // on the ground
    owner().airborne_frames = 5;
    owner().facing = TURNING;
    step(update_jumping_legs_part, 0);
    EXPECT_EQ(legs.frame, -1);  // turning in mid-air
    EXPECT_EQ(legs.pose, -1);

    // Rising: every fourth frame a pose step, up to 1; falling: up to 3.
    owner().facing = RIGHT;
    owner().vy = -3.0;
    int frames_at_pose1 = 0;
    for (int f = 0; f < 12; ++f) {
        step(update_jumping_legs_part, 0);
        EXPECT_LE(legs.pose, 1);
        frames_at_pose1 += legs.pose == 1;
    }
    EXPECT_EQ(frames_at_pose1, 9);  // from the fourth frame on
    EXPECT_EQ(legs.frame, 7 - 1);   // mirrored frames facing right
    owner().vy = 2.0;
    for (int f = 0; f < 12; ++f) step(update_jumping_legs_part, 0);
    EXPECT_EQ(legs.pose, 3);
    EXPECT_EQ(legs.frame, 4);
}

TEST_F(PartMotion, LandingLegsHoldPoseZeroUntilTheStunReadsEightOnAFourthFrame) {
    ActorPart& legs = add_part(0, 0);
    step(common_landing_legs_update, 0);  // set up
    owner().landing_timer = 32;
    int first_raised_at = -1;
    for (int timer = 32; timer > 0; --timer) {
        owner().landing_timer = static_cast<int16_t>(timer);
        update_landing_legs_part(map_enemy_pool, 0, owner().front_parts, 0, 16);
        if (timer == 32) {
            EXPECT_TRUE(heard(SOUND_MECH_STEP_2));  // shown: a large leg sounds
        }
        if (legs.pose > 0 && first_raised_at < 0) first_raised_at = timer;
        quiet();
    }
    // The counter is 25 when the timer reads 8: no step, so the pose never rises.
    EXPECT_EQ(first_raised_at, -1);

    // Shown again with the counter lined up: timer 8 on the fourth frame.
    owner().landing_timer = 0;
    update_landing_legs_part(map_enemy_pool, 0, owner().front_parts, 0, 16);
    EXPECT_EQ(legs.frame, -1);
    owner().dash_state = 1;
    for (int timer = 11; timer >= 8; --timer) {
        owner().landing_timer = static_cast<int16_t>(timer);
        update_landing_legs_part(map_enemy_pool, 0, owner().front_parts, 0, 16);
        if (timer == 11) {
            EXPECT_TRUE(heard(SOUND_ENEMY_DASH));
        }
    }
    EXPECT_EQ(legs.pose, 1);
    EXPECT_EQ(legs.frame, 4 + 1);
}

TEST_F(PartMotion, TracksRollWithThePhaseShowTheWreckFrameAndHideOnTheActorsFrame) {
    ActorPart& track = add_part(0, 7);
    step(half1_small_track_update, 0);
    owner().ground_speed = 2.0;  // rate 4: 31 a frame
    owner().angle = 20;
    step(half1_small_track_update, 0);
    EXPECT_EQ(track.base_angle, 31);
    EXPECT_EQ(track.frame, 0);
    EXPECT_EQ(track.angle, 20);
    for (int f = 0; f < 3; ++f) step(half1_small_track_update, 0);
    EXPECT_EQ(track.base_angle, 124);
    EXPECT_EQ(track.frame, 1);
    owner().hit_mode = 0;
    step(half1_small_track_update, 0);
    EXPECT_EQ(track.frame, 4);

    owner().state = STATE_DYING;
    owner().frame = 5;
    update_track_part(map_enemy_pool, 0, owner().front_parts, 0, 4, 4, 6);
    EXPECT_EQ(track.state, STATE_DYING);
    owner().frame = 6;
    update_track_part(map_enemy_pool, 0, owner().front_parts, 0, 4, 4, 6);
    EXPECT_EQ(track.state, STATE_FREE);
}

// A three-segment leg: hip on the actor, shin on the hip, foot on the shin.
class ThreeSegmentLeg : public parts_test::PartRig {
protected:
    void SetUp() override {
        PartRig::SetUp();
        for (int s = 0; s < 3; ++s) {
            ActorPart& p = add_part(s, 3, s == 0 ? 0.0 : 30.0, 0.0);
            p.segment = static_cast<int16_t>(s);
            p.parent_part = static_cast<int16_t>(s - 1);
            p.state = STATE_ACTIVE;
        }
    }
    void frame(int16_t shake) {
        for (int s = 0; s < 3; ++s)
            update_leg_part(map_enemy_pool, 0, owner().front_parts, s, 14, 64, 256, 192, shake, 16);
    }
};

TEST_F(ThreeSegmentLeg, TheShinLiftsInItsWindowAndItsLandingShakesTheScreen) {
    owner().ground_speed = -2.0;  // rate 14: back by 9 a frame
    part(0).base_angle = 955;     // inside the left-facing window
    frame(8);
    EXPECT_EQ(part(1).base_angle, 946);
    EXPECT_EQ(part(1).anim_counter, 2);
    EXPECT_TRUE(heard(SOUND_STAGE_33));  // the lift starts
    EXPECT_EQ(part(1).pose, wrap_angle(part(0).angle + 192));
    EXPECT_EQ(part(2).angle, 256);
    EXPECT_EQ(part(1).frame, 1 + 6);  // the other leg set, facing left
    for (int f = 0; f < 35; ++f) frame(8);
    EXPECT_EQ(part(1).base_angle, 631);
    EXPECT_EQ(part(1).anim_counter, 64);  // held at the top
    EXPECT_EQ(part(1).angle, wrap_angle(part(0).angle + 192 + 64));

    // Out of the window the shin comes down by 4 a frame; at 0 the step lands.
    part(0).base_angle = 300;
    screen_shake = ScreenShake{};
    owner().ground_speed = 0.0;
    int frames_down = 0;
    while (part(1).anim_counter > 0 && frames_down < 40) {
        quiet();
        frame(8);
        ++frames_down;
    }
    EXPECT_EQ(frames_down, 16);
    EXPECT_TRUE(heard(SOUND_QUAKE_2));
    EXPECT_EQ(screen_shake.active, 1);
    EXPECT_EQ(screen_shake.duration, 8);
}

TEST_F(ThreeSegmentLeg, TheHipRestartsItsFootfallTimerWhenThePhaseSnaps) {
    owner().ground_speed = 2.0;  // forward by 9 a frame
    part(0).base_angle = 505;
    part(0).fire_timer = 3;
    frame(0);
    EXPECT_EQ(part(0).base_angle, 512);  // 505 + 9 crossed 512 and snapped
    EXPECT_EQ(part(0).fire_timer, 16);
    frame(0);
    EXPECT_EQ(part(0).fire_timer, 15);
    // Turning hides every segment and stops the frame there.
    owner().facing = TURNING;
    frame(0);
    EXPECT_EQ(part(0).frame, -1);
    EXPECT_EQ(part(2).frame, -1);
}

TEST_F(PartMotion, AComingDownKneeHurtsOnContactUntilItIsDown) {
    ActorPart& hip = add_part(0, 6);
    ActorPart& knee = add_part(1, 6, 30.0);
    hip.segment = 0;
    knee.segment = 2;
    knee.parent_part = 0;
    hip.state = knee.state = STATE_ACTIVE;
    owner().ground_speed = 0.5;  // rate 8: 4 a frame
    hip.base_angle = 100;        // inside the window of knees 2 and 8
    auto frame = [&] {
        for (int i = 0; i < 2; ++i) {
            update_paired_leg_part(map_enemy_pool, 0, owner().front_parts, i, 8, 448, 320, 12, 0, 320, 6, 8);
        }
    };
    frame();
    EXPECT_EQ(knee.anim_counter, 4);
    EXPECT_TRUE(heard(SOUND_STAGE_21));
    frame();
    frame();
    frame();
    EXPECT_EQ(knee.anim_counter, 12);    // at the knee's maximum
    EXPECT_EQ(knee.contact_damage, 10);  // raising does not hurt

    hip.base_angle = 600;  // out of the window: the stomp
    owner().ground_speed = 0.0;
    quiet();
    frame();
    EXPECT_EQ(knee.anim_counter, 4);
    EXPECT_EQ(knee.contact_damage, 1);
    EXPECT_FALSE(heard(SOUND_QUAKE));
    frame();
    EXPECT_EQ(knee.anim_counter, 0);
    EXPECT_EQ(knee.contact_damage, 0);
    EXPECT_TRUE(heard(SOUND_QUAKE));
    EXPECT_EQ(screen_shake.duration, 6);
    EXPECT_EQ(knee.pose, wrap_angle(1024 - hip.angle));
}

TEST_F(PartMotion, AJointedFootIsRaisedByItsLiftAndStompsWithALightStepWithoutShake) {
    ActorPart& hip = add_part(0, 10);
    ActorPart& knee = add_part(1, 10, 30.0);
    ActorPart& foot = add_part(2, 10, 30.0);
    for (int s = 0; s < 3; ++s) {
        part(s).segment = static_cast<int16_t>(s);
        part(s).parent_part = static_cast<int16_t>(s - 1);
        part(s).state = STATE_ACTIVE;
    }
    owner().ground_speed = 0.5;
    hip.base_angle = 100;
    auto frame = [&] {
        for (int i = 0; i < 3; ++i)
            update_jointed_leg_part(map_enemy_pool, 0, owner().front_parts, i, 8, 320, 192, 16, 0, 8);
    };
    frame();
    frame();
    const double placed_y = offset_y_by_angle(knee.y, 30.0, 0.0, knee.angle);
    EXPECT_EQ(foot.anim_counter, 4);
    EXPECT_DOUBLE_EQ(foot.y, placed_y - 2);  // raised by the lift it had before this frame
    EXPECT_EQ(knee.angle, wrap_angle(1024 - hip.angle));
    hip.base_angle = 500;
    owner().ground_speed = 0.0;
    frame();
    EXPECT_EQ(foot.contact_damage, 0);
    EXPECT_EQ(foot.anim_counter, 0);
    EXPECT_TRUE(heard(SOUND_MECH_STEP));
    EXPECT_EQ(screen_shake.active, 0);
}

TEST_F(PartMotion, AJointedFootOfADyingOwnerKeepsItsLiftAndStillComesDownWithItsStomp) {
    ActorPart& hip = add_part(0, 10);
    ActorPart& knee = add_part(1, 10, 30.0);
    ActorPart& foot = add_part(2, 10, 30.0);
    for (int s = 0; s < 3; ++s) {
        part(s).segment = static_cast<int16_t>(s);
        part(s).parent_part = static_cast<int16_t>(s - 1);
        part(s).state = STATE_ACTIVE;
    }
    owner().ground_speed = 0.5;
    hip.base_angle = 100;
    auto frame = [&] {
        for (int i = 0; i < 3; ++i)
            update_jointed_leg_part(map_enemy_pool, 0, owner().front_parts, i, 8, 320, 192, 16, 6, 8);
    };
    for (int f = 0; f < 4; ++f) frame();
    ASSERT_EQ(foot.anim_counter, 8);

    // The owner starts dying with the foot in the air: it is still raised by
    // its lift, and it lowers it with the stomp rather than dropping it.
    owner().state = STATE_DYING;
    owner().ground_speed = 0.0;
    quiet();
    frame();
    EXPECT_EQ(foot.state, STATE_DYING);
    EXPECT_DOUBLE_EQ(foot.y, offset_y_by_angle(knee.y, 30.0, 0.0, knee.angle) - 8);
    EXPECT_EQ(foot.anim_counter, 0);
    EXPECT_EQ(foot.contact_damage, 0);
    EXPECT_TRUE(heard(SOUND_QUAKE));
    EXPECT_EQ(screen_shake.duration, 6);
}

TEST_F(PartMotion, AClimbingLegStepsWithTheClimbAndPicksItsJointsByFrame) {
    ActorPart& hip = add_part(0, 0, 0.0, 0.0, 0, 0);
    ActorPart& knee = add_part(1, 0, 30.0, 0.0, 0, 2);
    ActorPart& foot = add_part(2, 0, 30.0, 0.0, 0, 4);
    knee.parent_part = 0;
    foot.parent_part = 1;
    for (int i = 0; i < 3; ++i) {
        part(i).segment = static_cast<int16_t>(2 * i);
        part(i).state = STATE_ACTIVE;
    }
    auto frame = [&] {
        for (int i = 0; i < 3; ++i) {
            update_climbing_leg_part(map_enemy_pool, 0, owner().front_parts, i, 8, 448, 320, 12, 8, 300, 5, 8);
        }
    };
    owner().vy = -2.0;  // climbing: rate 8 takes the phase back by 16
    owner().ground_speed = 0.0;
    hip.base_angle = 300;
    frame();
    EXPECT_EQ(hip.base_angle, 284);
    EXPECT_EQ(knee.base_angle, 284);
    EXPECT_EQ(knee.anim_counter, 4);
    EXPECT_FALSE(heard(SOUND_STAGE_21));  // a climbing knee lifts silently
    EXPECT_EQ(foot.anim_counter, 0);      // feet lift only with the ground speed
    EXPECT_EQ(knee.pose, wrap_angle((hip.angle > 512 ? 1536 : 512) - hip.angle));
    frame();
    EXPECT_EQ(knee.angle, wrap_angle(knee.pose - 4));  // frame 2 bends by minus its lift
    EXPECT_EQ(foot.angle, 300);

    owner().vy = 0.0;
    frame();
    frame();
    EXPECT_EQ(knee.anim_counter, 0);
    EXPECT_TRUE(heard(SOUND_QUAKE));
    EXPECT_EQ(screen_shake.duration, 5);
}

// The angle turned so far after each tenth frame of a fall with period 10.
TEST_F(PartMotion, ToppleSpeedsUpEveryPeriodFromOneStepInFourFrames) {
    ActorPart& p = add_part(0, 0);
    p.x = 100.0;
    p.y = 50.0;
    p.angle = 0;
    p.age = 0;
    const int expected_turned[] = {2, 5, 10, 20, 30, 50, 80};
    for (int decade = 0; decade < 7; ++decade) {
        for (int f = 0; f < 10; ++f) topple_part(owner().front_parts, 0, 40.0, 10, 500);
        EXPECT_EQ(p.angle, expected_turned[decade]) << "after " << (decade + 1) * 10 << " frames";
    }
    // The part swings on a circle of the length about its first position.
    EXPECT_DOUBLE_EQ(p.pivot_x, 100.0);
    EXPECT_DOUBLE_EQ(p.pivot_y, 50.0);
    EXPECT_DOUBLE_EQ(p.x, 100.0 - (cos_table[80] - 1.0) * 40.0);
    EXPECT_DOUBLE_EQ(p.y, std::fabs(0.0 - sin_table[80]) * 40.0 + 50.0);
}

// A part whose own age ran on while it waited (a wreck hanging on for 80
// frames) falls from where it stands exactly as a fresh one does.
TEST_F(PartMotion, APartWhoseAgeHasRunOnTopplesFromWhereItStands) {
    for (int32_t age : {300, 600}) {
        ActorPart& fresh = add_part(0, 0, 0.0, 0.0, 128);
        ActorPart& aged = add_part(1, 0, 0.0, 0.0, 128);
        fresh.x = aged.x = 250.0;
        fresh.y = aged.y = 180.0;
        fresh.age = 0;
        aged.age = age;
        for (int f = 0; f < 60; ++f) {
            topple_part(owner().front_parts, 0, 70.0, 5, 512);
            topple_part(owner().front_parts, 1, 70.0, 5, 512);
            ASSERT_EQ(aged.angle, fresh.angle) << "age " << age << " frame " << f;
            ASSERT_DOUBLE_EQ(aged.x, fresh.x) << "age " << age << " frame " << f;
            ASSERT_DOUBLE_EQ(aged.y, fresh.y) << "age " << age << " frame " << f;
        }
        EXPECT_DOUBLE_EQ(aged.pivot_x, 250.0);
        EXPECT_GT(aged.angle, 128);  // it did fall
    }
}

}  // namespace
