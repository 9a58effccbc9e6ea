// The blade mechs' parts: the three-segment legs' poses and their turn, the
// booster's angles and flame frames, the top plate, the flyer launcher on a
// hand-made owner; the blade's swing and the legs' burst on the stage-6 mech.
#include <vector>

#include "stages/shared/shared_handlers.h"
#include "tests/support/mech_fixture.h"
#include "tests/support/parts_fixture.h"

namespace {

using parts_test::LEFT;
using parts_test::RIGHT;
using parts_test::TURNING;

class BladeMechParts : public parts_test::PartRig {
protected:
    // A near leg (variant 1) or far leg (variant 0): hip, knee and foot.
    void add_leg(uint8_t variant) {
        const double offsets[3] = {4.0, 20.0, 44.0};
        for (int s = 0; s < 3; ++s) {
            ActorPart& p = add_part(s, 28, offsets[s], 0.0, 256);
            p.variant = variant;
            p.segment = static_cast<int16_t>(s);
            p.parent_part = static_cast<int16_t>(s - 1);
        }
    }
    void legs_frame() { step_all(stage6_midboss_leg_update); }
};

TEST_F(BladeMechParts, EachLegSegmentTurnsToItsPosesAngle) {
    struct Case {
        const char* pose;
        int16_t pattern, airborne, landing, dash;
        double vy, speed, hover;
        int facing;
        uint8_t variant;
        int hip, knee, foot;
    };
    const Case cases[] = {
        {"standing", 0, 0, 0, 0, 0.0, 0.0, 0.0, LEFT, 1, 240, 208, 64},
        {"striding", 0, 0, 0, 0, 0.0, 1.0, 0.0, LEFT, 1, 200, 168, 32},
        {"backing", 0, 0, 0, 0, 0.0, -1.0, 0.0, LEFT, 1, 320, 288, 128},
        {"dashing", 0, 0, 0, 5, 0.0, 1.0, 0.0, LEFT, 1, 160, 128, 0},
        {"blade", 3, 0, 0, 0, 0.0, -1.0, 0.0, LEFT, 1, 160, 128, 0},
        {"rising", 0, 5, 0, 0, -1.0, 1.0, 0.0, LEFT, 1, 160, 128, 0},
        {"falling", 0, 5, 0, 0, 1.0, 1.0, 0.0, LEFT, 1, 320, 288, 128},
        {"hovering counts as walking", 0, 5, 0, 0, 1.0, 1.0, 1.0, LEFT, 1, 200, 168, 32},
        {"landing high", 0, 0, 20, 0, 0.0, 0.0, 0.0, LEFT, 1, 320, 96, 192},
        {"landing low", 0, 0, 5, 0, 0.0, 1.0, 0.0, LEFT, 1, 240, 208, 64},
        {"far leg standing", 0, 0, 0, 0, 0.0, 0.0, 0.0, LEFT, 0, 416, 128, 0},
        {"far leg blade", 1, 0, 0, 0, 0.0, 0.0, 0.0, LEFT, 0, 448, 64, 960},
        {"standing, facing right", 0, 0, 0, 0, 0.0, 0.0, 0.0, RIGHT, 1, 272, 304, 448},
    };
    for (const Case& c : cases) {
        SetUp();
        Actor& a = make_owner(300.0, 200.0, c.facing);
        a.frame = c.facing == RIGHT ? 3 : 0;
        add_leg(c.variant);
        for (int f = 0; f < 160; ++f) {
            a.pattern = c.pattern;
            a.airborne_frames = c.airborne;
            a.landing_timer = c.landing;
            a.dash_state = c.dash;
            a.vy = c.vy;
            a.speed = c.speed;
            a.target_x = c.hover;
            legs_frame();
        }
        EXPECT_EQ(part(0).angle, c.hip) << c.pose;
        EXPECT_EQ(part(1).angle, c.knee) << c.pose;
        EXPECT_EQ(part(2).angle, c.foot) << c.pose;
        const int frame_base = (c.variant == 0 ? 6 : 0) + (c.facing == RIGHT ? 3 : 0);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(part(s).frame, frame_base + s) << c.pose;
        // The knee hangs 20 px along the hip, the foot 44 px along the knee.
        EXPECT_NEAR(part(1).x, offset_x_by_angle(part(0).x, 20.0, 0.0, part(0).angle), 1e-9) << c.pose;
    }
}

TEST_F(BladeMechParts, ALegHidesAndFreezesWhileTheMechTurnsAndComesBackMirrored) {
    Actor& a = make_owner(300.0, 200.0, LEFT);
    add_leg(1);
    for (int f = 0; f < 100; ++f) legs_frame();
    ASSERT_EQ(part(0).angle, 240);
    const int age = part(0).age;
    const double x = part(0).x;
    a.facing = TURNING;
    a.x += 30.0;
    for (int f = 0; f < 5; ++f) legs_frame();
    EXPECT_EQ(part(0).frame, -1);
    EXPECT_EQ(part(0).age, age);  // not counted
    EXPECT_EQ(part(0).x, x);      // not moved
    EXPECT_EQ(part(0).angle, 240);
    a.facing = RIGHT;
    legs_frame();
    // Mirrored first (512 - 240 = 272), already at the right-facing target.
    EXPECT_EQ(part(0).angle, 272);
    EXPECT_EQ(part(0).frame, -1);
    legs_frame();
    EXPECT_EQ(part(0).frame, 3);
}

TEST_F(BladeMechParts, TheBoosterPointsByWhatTheBodyDoesAndShowsItsFlame) {
    struct Case {
        const char* what;
        int facing;
        double speed;
        int16_t dash, landing;
        int angle;
        int first_frame, last_frame;  // the frames it shows after settling
    };
    const Case cases[] = {
        {"backing, left", LEFT, -1.0, 0, 0, 192, 2, 3},   {"walking, left", LEFT, 1.0, 0, 0, 128, 2, 3},
        {"dashing, left", LEFT, 1.0, 10, 0, 0, 6, 7},     {"walking, right", RIGHT, 1.0, 0, 0, 384, 2, 3},
        {"dashing, right", RIGHT, 1.0, 10, 0, 512, 6, 7}, {"landing", LEFT, 0.0, 0, 20, 192, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Actor& a = make_owner(300.0, 200.0, c.facing);
        add_part(0, 35, 38.0, -34.0, 512);
        std::vector<int> frames;
        for (int f = 0; f < 120; ++f) {
            a.speed = c.speed;
            a.dash_state = c.dash;
            a.landing_timer = c.landing;
            step(stage6_midboss_booster_update, 0);
            if (f >= 100) frames.push_back(part(0).frame);
        }
        EXPECT_EQ(part(0).angle, c.angle) << c.what;
        EXPECT_EQ(part(0).hit_points, 10) << c.what;
        for (int fr : frames) {
            EXPECT_GE(fr, c.first_frame) << c.what;
            EXPECT_LE(fr, c.last_frame) << c.what;
        }
    }
}

TEST_F(BladeMechParts, TheTopPlateShowsItsFacingsFrameAndHidesWhileTurning) {
    Actor& a = make_owner(300.0, 200.0, LEFT);
    add_part(0, 36, 0.0, -42.0, 512);
    const int frames_by_facing[3] = {0, -1, 1};
    for (int facing : {LEFT, TURNING, RIGHT}) {
        a.facing = facing;
        step(stage6_midboss_top_plate_update, 0);
        EXPECT_EQ(part(0).frame, frames_by_facing[facing]) << facing;
        EXPECT_EQ(part(0).angle, 0);
    }
}

TEST_F(BladeMechParts, TheLauncherReleasesSixFlyersTwentyFramesApartOnceItsHatchIsOpen) {
    struct Case {
        int stage, facing;
        int flyer_type;
        int16_t open_hatch;
    };
    const Case cases[] = {{5, LEFT, 4, 4}, {6, RIGHT, 5, 9}};
    for (const Case& c : cases) {
        SetUp();
        stage_number = static_cast<int16_t>(c.stage);
        make_owner(300.0, 200.0, c.facing);
        add_part(0, 37, 8.0, -43.0, 512);
        step(stage6_midboss_flyer_launcher_update, 0);
        part(0).fire_timer = 160;
        std::vector<int> released_at;
        for (int f = 0; f < 200; ++f) {
            const int before = live_launched(-1);
            step(stage6_midboss_flyer_launcher_update, 0);
            if (live_launched(-1) > before) released_at.push_back(f);
            EXPECT_EQ(part(0).frame, -1);
        }
        ASSERT_EQ(released_at.size(), 6u) << c.stage;
        for (int i = 1; i < 6; ++i) EXPECT_EQ(released_at[i] - released_at[i - 1], 20) << c.stage;
        EXPECT_EQ(part(0).fire_timer, 0) << c.stage;
        int n = 0;
        for (const Actor& u : launched_unit_pool) {
            if (u.state == STATE_FREE) continue;
            EXPECT_EQ(u.type, c.flyer_type) << c.stage;
            EXPECT_EQ(u.substate, n) << c.stage;  // its first waypoint
            EXPECT_EQ(u.angle, c.facing == LEFT ? 704 : 832) << c.stage;
            ++n;
        }
        // The hatch shuts again once the launch is done.
        EXPECT_EQ(part(0).pose, c.open_hatch - 4) << c.stage;
    }
}

TEST_F(BladeMechParts, ATurnDropsALaunchInProgress) {
    Actor& a = make_owner(300.0, 200.0, LEFT);
    stage_number = 6;
    add_part(0, 37, 8.0, -43.0, 512);
    step(stage6_midboss_flyer_launcher_update, 0);
    part(0).fire_timer = 160;
    for (int f = 0; f < 50; ++f) step(stage6_midboss_flyer_launcher_update, 0);
    const int released = live_launched(-1);
    ASSERT_GT(released, 0);
    a.facing = TURNING;
    step(stage6_midboss_flyer_launcher_update, 0);
    EXPECT_EQ(part(0).fire_timer, 0);
    EXPECT_EQ(part(0).anim_counter, 0);
    a.facing = LEFT;
    for (int f = 0; f < 100; ++f) step(stage6_midboss_flyer_launcher_update, 0);
    EXPECT_EQ(live_launched(-1), released);
}

class BladeOnTheMech : public mech_test::MechWorld {
protected:
    static constexpr int BLADE_LEFT = 4, BLADE_RIGHT = 0;
    Actor& standing_stage6_mech() {
        enter_stage(6);
        place_mech(1000.0, 420.0);
        wake();
        frames_at_distance(80, 420.0);  // the blade settles at rest
        mech().age = 1000;              // clear of its dash, cannon and flyer clocks
        return mech();
    }
};

TEST_F(BladeOnTheMech, TheVisibleBladeRisesHoldsSweepsOverTheTopAndRecovers) {
    standing_stage6_mech();
    front(BLADE_LEFT).fire_timer = 1;
    std::vector<int> angle, step, hit_mode, body_angle, timer, age;
    int sound_at = -1;
    for (int f = 1; f <= 60; ++f) {
        quiet();
        frames_at_distance(1, 420.0);
        angle.push_back(front(BLADE_LEFT).angle);
        step.push_back(front(BLADE_LEFT).anim_counter);
        hit_mode.push_back(front(BLADE_LEFT).hit_mode);
        body_angle.push_back(mech().angle);
        timer.push_back(front(BLADE_LEFT).fire_timer);
        age.push_back(front(BLADE_LEFT).age);
        if (heard(SOUND_BLADE)) sound_at = f;
        EXPECT_EQ(back(BLADE_RIGHT).fire_timer, 0) << f;  // the hidden copy drops the trigger
        EXPECT_EQ(back(BLADE_RIGHT).frame, -1) << f;
    }
    // Frame f is index f - 1. Raised (896, from rest at 320) in the 7th frame.
    EXPECT_EQ(angle[5], 960);
    EXPECT_EQ(angle[6], 896);
    EXPECT_EQ(timer[12], 1);  // held for 8 counts
    EXPECT_EQ(timer[13], 2);  // the sweep starts on the 8th
    EXPECT_EQ(angle[13], 832);
    EXPECT_EQ(sound_at, 21);  // the sweep's last frame
    EXPECT_EQ(angle[20], 384);
    EXPECT_EQ(timer[20], 3);
    // Harmful from the sweep's fifth frame until its first step down.
    for (int f = 14; f <= 17; ++f) EXPECT_EQ(hit_mode[f - 1], 0) << f;
    EXPECT_EQ(hit_mode[17], 1);
    int harmless_again = -1;
    for (int f = 18; f <= 60 && harmless_again < 0; ++f) {
        if (hit_mode[f - 1] == 0) harmless_again = f;
    }
    ASSERT_GT(harmless_again, 21);
    EXPECT_EQ(step[harmless_again - 1], 9);
    // The body tips toward 928 as it sweeps facing left, and back after.
    EXPECT_EQ(body_angle[16], 928);
    EXPECT_EQ(body_angle[59], 0);
    int idle_at = -1;
    for (int f = 21; f <= 60 && idle_at < 0; ++f) {
        if (timer[f - 1] == 0) idle_at = f;
    }
    // The recovery steps down from 10 on the blade's even ages after the
    // sweep: idle on the frame of the tenth.
    int even = 0, want_idle = -1;
    for (int f = 22; f <= 60 && want_idle < 0; ++f) {
        if (age[f - 1] % 2 == 0 && ++even == 10) want_idle = f;
    }
    EXPECT_EQ(idle_at, want_idle);
}

TEST_F(BladeOnTheMech, EachLegBurstsOnceWhenTheMechStartsDying) {
    standing_stage6_mech();
    rt::srand(mech_test::SEED);
    for (Effect& e : effect_pool) e.state = 0;
    kill();
    frame();
    // The medium explosion with debris (101), the first smoke puff (1), then
    // one puff for each leg: the far hip, then the near hip.
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(101 + 1 + 2));
    for (int i = 3; i < 6; ++i) EXPECT_EQ(back(i).state, STATE_FREE) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(front(i).state, STATE_FREE) << i;
    EXPECT_EQ(front(3).state, STATE_FREE);  // the launcher
    EXPECT_EQ(front(6).state, STATE_FREE);  // the booster
    EXPECT_NE(front(4).state, STATE_FREE);  // the blade rides the wreck
    EXPECT_NE(back(2).state, STATE_FREE);   // and the top plate
}

}  // namespace
