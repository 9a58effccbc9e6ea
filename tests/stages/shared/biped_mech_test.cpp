// The biped mech mid-boss's shared body, shown on the stage-2 dashing mech on
// a flat floor: the wait for its trigger, the distance bands of its walk, the
// jumps at the map's jump markers and at the player, the dash that ends in a
// punch, the back-off at a turn-back marker, the four-pose turn, the punch's
// reach, the gauge, and the sinking death of every member.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/mech_fixture.h"

namespace {

using mech_test::FLOOR_Y;
using mech_test::LEFT;
using mech_test::MARKER_ROW;
using mech_test::RIGHT;
using mech_test::TURNING;

constexpr double GRAVITY = 0.15000000596046448;
constexpr double FOOT = 70.0;
constexpr int PUNCH = 3, GUN = 4, BACK_PUNCH = 0;

class BipedMech : public mech_test::MechWorld {
protected:
    // The stage-2 mech awake at x 1000 with the player dx to its left, its
    // clocks at `age` (the driver adds one before each frame).
    Actor& awake(double dx, int age = 1, int pattern = 0, int band = 0) {
        enter_stage(2);
        place_mech(1000.0, dx);
        wake();
        mech().age = age;
        mech().substate = pattern;
        mech().subtimer = band;
        return mech();
    }
};

TEST_F(BipedMech, StandsFrozenUntilItsOwnTriggerThenEasesFromItsFirstSpeed) {
    struct Case {
        int stage, own_trigger, other_trigger;
        double foot;
        double speed_after;  // eased from 3.2 toward its far walk by its step
    };
    const Case cases[] = {{2, 1, 0, 70.0, 3.0}, {3, 0, 1, 70.0, 3.0}, {4, 0, 1, 72.0, 2.8}, {6, 0, 1, 90.0, 2.8}};
    for (const Case& c : cases) {
        SetUp();
        enter_stage(c.stage);
        place_mech(1000.0, -300.0);  // the player on its right: it would turn
        const double y = mech().y;
        EXPECT_EQ(y + c.foot, FLOOR_Y) << c.stage;
        const int age = mech().age;
        boss_triggers[c.other_trigger] = 1;
        frames(40);
        EXPECT_EQ(mech().age, age + 40) << c.stage;  // only the driver counts it
        EXPECT_EQ(mech().x, 1000.0) << c.stage;
        EXPECT_EQ(mech().y, y) << c.stage;
        EXPECT_EQ(mech().speed, 3.2) << c.stage;
        EXPECT_EQ(mech().frame, 0) << c.stage;
        EXPECT_EQ(mech().player_side_frames, 0) << c.stage;
        EXPECT_EQ(mech().active_margin_x, 400) << c.stage;
        EXPECT_EQ(enemy_gauge_max[0], 0) << c.stage;
        boss_triggers[c.own_trigger] = 1;
        player.x = 600.0;  // 400 px on its left: it walks in
        frame();
        EXPECT_EQ(mech().active_margin_x, 1600) << c.stage;
        EXPECT_EQ(enemy_gauge_max[0], 2200) << c.stage;
        EXPECT_EQ(enemy_gauge_value[0], 2200) << c.stage;
        EXPECT_NEAR(mech().speed, c.speed_after, 1e-12) << c.stage;
        EXPECT_NEAR(mech().x, 1000.0 - c.speed_after, 1e-12) << c.stage;
    }
}

TEST_F(BipedMech, WalksToKeepItsDistanceBandFromThePlayer) {
    struct Case {
        double dx;
        int band;
        double speed;
    };
    // Band b keeps it between 360 - 60b and 400 - 60b px, walking in at 1.6
    // up to 440 - 60b px and at 2.0 beyond.
    const Case cases[] = {{600, 0, 2.0}, {430, 0, 1.6}, {380, 0, 0.0},  {350, 0, -1.6},
                          {345, 1, 1.6}, {270, 2, 0.0}, {230, 2, -1.6}, {330, 2, 2.0}};
    for (const Case& c : cases) {
        SetUp();
        awake(c.dx, 1, 0, c.band);
        frames_at_distance(40, c.dx);
        EXPECT_NEAR(mech().speed, c.speed, 1e-9) << c.dx << " band " << c.band;
        EXPECT_EQ(mech().vx, -mech().speed) << c.dx;  // facing left, toward the player
        EXPECT_EQ(mech().dash_state, 0) << c.dx;
    }
}

TEST_F(BipedMech, JumpsAtTheJumpMarkersItWalksInto) {
    struct Case {
        int marker;
        double height;  // 0: no jump
    };
    // Kind 0 (48) gives the high jump, kind 2 (52) the low one; a right-stop
    // marker (49) does not stop a mech walking left.
    const Case cases[] = {{48, 8.399999618530273}, {52, 4.199999809265137}, {49, 0.0}};
    for (const Case& c : cases) {
        SetUp();
        enter_stage(2);
        set_collision(23, MARKER_ROW, c.marker);  // x 920 to 960, ahead of it on the left
        place_mech(1000.0, 600.0);
        wake();
        int jumped_at = -1;
        for (int f = 0; f < 60 && jumped_at < 0; ++f) {
            player.x = mech().x - 600.0;
            const double x_before = mech().x;
            frame();
            if (mech().airborne_frames != 0) {
                jumped_at = f;
                // Decided on the first frame it stood in the marker's column.
                EXPECT_LT(x_before, 960.0) << c.marker;
                EXPECT_GE(x_before, 960.0 - 3.2) << c.marker;
                EXPECT_DOUBLE_EQ(mech().vy, -c.height + GRAVITY) << c.marker;
                EXPECT_EQ(mech().airborne_frames, 3) << c.marker;  // the jump, the body's count, the physics
            }
        }
        EXPECT_EQ(jumped_at >= 0, c.height > 0.0) << c.marker;
    }
}

TEST_F(BipedMech, HopsAtThePlayerInPatternsTwoAndFour) {
    struct Case {
        int pattern;
        double player_y;
        double height;
    };
    // Standing lower than the player it jumps 8.4, else 5.6; other patterns
    // do not hop on this beat.
    const Case cases[] = {{2, 200.0, 8.399999618530273},
                          {4, 200.0, 8.399999618530273},
                          {2, 330.0, 5.599999904632568},
                          {0, 200.0, 0.0},
                          {3, 200.0, 0.0}};
    for (const Case& c : cases) {
        SetUp();
        awake(380.0, 158, c.pattern);
        player.y = c.player_y;
        frame();  // age 159
        EXPECT_EQ(mech().airborne_frames, 0) << c.pattern;
        frame();  // age 160
        if (c.height > 0.0) {
            EXPECT_DOUBLE_EQ(mech().vy, -c.height + GRAVITY) << c.pattern << " " << c.player_y;
        } else {
            EXPECT_EQ(mech().airborne_frames, 0) << c.pattern;
        }
    }
}

TEST_F(BipedMech, LandsCrouchedAndRises) {
    awake(380.0, 158, 2);
    player.y = 200.0;
    frames(2);
    ASSERT_GT(mech().airborne_frames, 0);
    int frames_in_air = 0;
    while (mech().airborne_frames != 0 && frames_in_air < 200) {
        frames_at_distance(1, 380.0);
        ++frames_in_air;
    }
    EXPECT_EQ(mech().landing_timer, 32);
    EXPECT_EQ(mech().y + FOOT, FLOOR_Y);
    std::vector<int> crouch;
    for (int f = 0; f < 33; ++f) {
        frames_at_distance(1, 380.0);
        crouch.push_back(mech().draw_offset_y);
    }
    // Down 2 px a frame to 16 while 8 or more frames are left, then up again.
    EXPECT_EQ(crouch[7], 16);
    EXPECT_EQ(crouch[23], 16);  // landing timer 8
    EXPECT_EQ(crouch[24], 14);
    EXPECT_EQ(crouch[30], 2);
    EXPECT_EQ(mech().landing_timer, 0);
}

TEST_F(BipedMech, DashesOnItsClockOnlyThroughTheMoveGateAndOnADecisionFrame) {
    struct Case {
        int pattern, age;
        int busy;  // -1 none, else the front part whose fire timer runs
        int frame;
        bool dashes;
    };
    const Case cases[] = {
        {0, 300, -1, 0, true},   {1, 900, -1, 0, true},  {3, 160, -1, 0, true},
        {2, 300, -1, 0, false},  {0, 302, -1, 0, false}, {3, 480, -1, 0, false},
        {0, 300, GUN, 0, false}, {0, 300, 6, 0, false},  {0, 300, -1, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        awake(600.0, c.age - 2, c.pattern);
        frame();
        if (c.busy >= 0) front(c.busy).fire_timer = 40;
        mech().frame = c.frame;
        player.x = mech().x - 600.0;
        quiet();
        frame();
        EXPECT_EQ(mech().dash_state == 80, c.dashes) << c.pattern << " " << c.age << " " << c.busy;
        EXPECT_EQ(heard(SOUND_ENEMY_DASH), c.dashes) << c.pattern << " " << c.age;
    }
}

TEST_F(BipedMech, ADashRunsCrouchedAtSpeedAndEndsInAPunchNearThePlayer) {
    awake(380.0, 298, 0);
    frames(2);
    ASSERT_EQ(mech().dash_state, 80);
    std::vector<double> speeds;
    int dash_frames = 1;
    while (mech().dash_state > 1 && dash_frames < 90) {
        EXPECT_GE(std::fabs(player.x - mech().x), 110.0 - 6.4) << dash_frames;
        frame();
        ++dash_frames;
        speeds.push_back(mech().speed);
        EXPECT_EQ(mech().landing_timer, 8) << dash_frames;
    }
    // Cut short once within 110 px of the player (who stands still).
    EXPECT_LT(std::fabs(player.x - mech().x), 110.0);
    EXPECT_LT(dash_frames, 80);
    ASSERT_GT(speeds.size(), 10u);
    EXPECT_NEAR(speeds[10], 6.4, 1e-9);
    EXPECT_EQ(mech().draw_offset_y, 16);
    // The dash's last frame (count 1) triggered the punch, extending now.
    EXPECT_EQ(mech().dash_state, 1);
    EXPECT_EQ(front(PUNCH).fire_timer, 2);
    EXPECT_EQ(back(BACK_PUNCH).fire_timer, 2);
}

TEST_F(BipedMech, AFullDashLastsEightyFrames) {
    awake(600.0, 298, 0);
    int dash_frames = 0;
    for (int f = 0; f < 120; ++f) {
        player.x = mech().x - 600.0;  // the player keeps away
        frame();
        dash_frames += mech().dash_state > 0;
    }
    EXPECT_EQ(dash_frames, 80);
}

TEST_F(BipedMech, BacksOffFromATurnBackMarker) {
    enter_stage(2);
    set_collision(23, MARKER_ROW, 50);  // a left stop of kind 1
    place_mech(1000.0, 600.0);
    wake();
    int hit_at = -1;
    for (int f = 0; f < 40 && hit_at < 0; ++f) {
        frames_at_distance(1, 600.0);
        if (mech().turn_back_frames != 0) hit_at = f;
    }
    ASSERT_GE(hit_at, 0);
    EXPECT_EQ(mech().turn_back_frames, -63);
    const double x = mech().x;
    frames_at_distance(40, 600.0);
    // It still faces the player but walks backwards, away from the marker.
    EXPECT_EQ(mech().facing, LEFT);
    EXPECT_NEAR(mech().speed, -3.2, 1e-9);
    EXPECT_GT(mech().x, x + 60.0);
    // Once off the marker's column the back-off runs its 64 frames out.
    int ended_after = 0;
    while (mech().turn_back_frames != 0 && ended_after < 100) {
        frames_at_distance(1, 600.0);
        ++ended_after;
    }
    EXPECT_EQ(mech().turn_back_frames, 0);
    EXPECT_LT(ended_after, 64);
    // Then it walks at the player again (after the gun's burst, if one runs).
    int walking_in_after = 0;
    while (mech().speed <= 0.0 && walking_in_after < 100) {
        frames_at_distance(1, 600.0);
        ++walking_in_after;
    }
    EXPECT_GT(mech().speed, 0.0);
}

TEST_F(BipedMech, TurnsThroughFourPosesOnceThePlayerHasBeenBehindIt) {
    struct Case {
        bool gun_busy;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SetUp();
        awake(380.0, 0);
        frames_at_distance(20, 380.0);
        for (Effect& e : effect_pool) e.state = 0;
        std::vector<int> poses;
        for (int f = 0; f < 60; ++f) {
            if (c.gun_busy) front(GUN).fire_timer = 60;
            player.x = mech().x + 380.0;
            frame();
            poses.push_back(mech().frame);
        }
        if (c.gun_busy) {
            EXPECT_EQ(mech().frame, 0);
            continue;
        }
        EXPECT_EQ(mech().frame, 3);
        EXPECT_EQ(mech().facing, RIGHT);
        // The side count moves by 2 a frame while the turn routine runs: the
        // player has been behind for more than 16 after 9 frames; each pose
        // then lasts 4 frames.
        int first = -1;
        for (int f = 0; f < 60 && first < 0; ++f) {
            if (poses[f] == 1) first = f;
        }
        ASSERT_GE(first, 8);
        EXPECT_LE(first, 12);
        EXPECT_EQ(poses[first + 3], 1);
        EXPECT_EQ(poses[first + 4], 2);
        EXPECT_EQ(poses[first + 8], 3);
        int dust = 0;
        for (const Effect& e : effect_pool) dust += e.state != 0 && e.kind == 8;
        EXPECT_EQ(dust, 1);
    }
}

TEST_F(BipedMech, ThePunchReachesOutHurtsAtFullReachOnlyAndWithdraws) {
    awake(100.0, 0);
    player.y = mech().y;
    std::vector<int> reach, visible_mode, hidden_mode, cool_down, age;
    for (int f = 0; f < 40; ++f) {
        frames_at_distance(1, 100.0);
        age.push_back(back(BACK_PUNCH).age);
        cool_down.push_back(mech().pattern);
        reach.push_back(back(BACK_PUNCH).anim_counter);
        visible_mode.push_back(back(BACK_PUNCH).hit_mode);
        hidden_mode.push_back(front(PUNCH).hit_mode);
    }
    // Triggered in the first frame; out one step per 2 frames to full reach.
    int full = -1;
    for (int f = 0; f < 40 && full < 0; ++f) {
        if (reach[f] == 6) full = f;
    }
    // A step on each of the arm's even ages from the trigger frame: full on the sixth.
    int even = 0, want_full = -1;
    for (int f = 0; f < 40 && want_full < 0; ++f) {
        if (age[f] % 2 == 0 && ++even == 6) want_full = f;
    }
    ASSERT_GE(full, 0);
    EXPECT_EQ(full, want_full);
    EXPECT_EQ(visible_mode[full], 1);
    EXPECT_EQ(back(BACK_PUNCH).contact_damage, 12);
    for (int f = 0; f < 40; ++f) {
        EXPECT_EQ(hidden_mode[f], 0) << f;
        if (reach[f] < 6) {
            EXPECT_EQ(visible_mode[f], 0) << f;
        }
    }
    // It withdraws a step every 4 frames, and triggers re-sent meanwhile are
    // dropped: the reach never climbs again before it is back at 0.
    int back_at = -1;
    for (int f = full + 1; f < 40 && back_at < 0; ++f) {
        EXPECT_LE(reach[f], reach[f - 1]) << f;
        EXPECT_EQ(cool_down[f], 20) << f;  // renewed by each dropped trigger
        if (reach[f] == 0) back_at = f;
    }
    // Back a step on each age divisible by 4 after the full reach: at 0 on the sixth.
    int fourths = 0, want_back = -1;
    for (int f = full + 1; f < 40 && want_back < 0; ++f) {
        if (age[f] % 4 == 0 && ++fourths == 6) want_back = f;
    }
    EXPECT_EQ(back_at, want_back);
    // Back at rest, the next trigger takes: out again.
    EXPECT_GT(reach[back_at + 3], 0);
}

TEST_F(BipedMech, ThePunchCoolDownKeepsTheGunSilent) {
    awake(100.0, 0);
    player.y = mech().y;
    frames_at_distance(1, 100.0);
    ASSERT_EQ(mech().pattern, 20);
    // The player steps back out of reach just before the gun's beat.
    const int16_t beat = scale_interval_by_difficulty(60);
    mech().age = beat - 1;
    frames_at_distance(1, 380.0);
    EXPECT_EQ(front(GUN).fire_timer, 0);
    EXPECT_EQ(mech().pattern, 19);
}

TEST_F(BipedMech, TheGaugeFollowsTheHitPoints) {
    awake(380.0);
    frame();
    EXPECT_EQ(enemy_gauge_max[0], 2200);
    mech().hit_points = 1234;
    frame();
    EXPECT_EQ(enemy_gauge_value[0], 1234);
    EXPECT_EQ(enemy_gauge_max[0], 2200);
    kill();
    frame();
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(enemy_gauge_max[0], 2200);
    frames(100);
    EXPECT_EQ(mech().state, STATE_FREE);
    EXPECT_EQ(enemy_gauge_max[0], 0);
}

TEST_F(BipedMech, EveryMemberSinksThenReleasesTheCameraWithItsBanner) {
    struct Case {
        int stage;
        int midboss_done, banner;
        bool kills_launched_units;
        int pose_at_death, pose_after;
    };
    const Case cases[] = {{2, 2, 16, false, 2, 3},
                          {3, 2, 15, false, 1, 0},
                          {4, 1, 15, true, 3, 3},
                          {5, 1, -1, true, 1, 0},
                          {6, 1, 15, true, 2, 3}};
    for (const Case& c : cases) {
        SetUp();
        enter_stage(c.stage);
        place_mech(1000.0, 380.0);
        wake();
        frames_at_distance(10, 380.0);
        mech().frame = c.pose_at_death;
        mech().facing = TURNING;
        kill();
        const double y = mech().y;
        frame();
        EXPECT_EQ(mech().state, 4) << c.stage;
        EXPECT_EQ(mech().frame, c.pose_after) << c.stage;
        EXPECT_EQ(mech().facing, c.pose_after == 3 ? RIGHT : LEFT) << c.stage;
        EXPECT_EQ(kill_launched_units != 0, c.kills_launched_units) << c.stage;
        EXPECT_EQ(mech().y, y + 4.0) << c.stage;
        int frames_sinking = 1;
        while (mech().state != STATE_FREE && frames_sinking < 200) {
            EXPECT_EQ(midboss_done, 0) << c.stage;
            EXPECT_EQ(banner_shown(), -1) << c.stage;
            frame();
            ++frames_sinking;
        }
        ASSERT_EQ(mech().state, STATE_FREE) << c.stage;
        EXPECT_EQ(mech().y, FLOOR_Y) << c.stage;  // its centre rests on the ground
        EXPECT_EQ(midboss_done, c.midboss_done) << c.stage;
        EXPECT_EQ(banner_shown(), c.banner) << c.stage;
        EXPECT_EQ(enemy_gauge_max[0], 0) << c.stage;
        frame();
        for (int i = 0; i < mech().back_part_count; ++i) EXPECT_EQ(back(i).state, STATE_FREE) << c.stage << " " << i;
        for (int i = 0; i < mech().front_part_count; ++i) EXPECT_EQ(front(i).state, STATE_FREE) << c.stage << " " << i;
    }
}

TEST_F(BipedMech, TheSinkingDrawsTheExplosionsAndOneNumberPerSmokePuff) {
    awake(380.0);
    frames_at_distance(10, 380.0);
    rt::srand(mech_test::SEED);
    kill();
    int rest_age = -1;
    for (int f = 0; f < 200 && mech().state != STATE_FREE; ++f) {
        frame();
        rest_age = mech().age;
    }
    ASSERT_EQ(mech().state, STATE_FREE);
    // The medium explosion with debris (101), a puff every 8 frames from age
    // 0 while it sinks, the right gun arm's blast the frame after the dying
    // frame (1), the shrapnel explosion with debris at rest (106).
    const int puffs = (rest_age - 1) / 8 + 1;
    const int next = rt::rand();
    EXPECT_EQ(next, rand_after(101 + puffs + 1 + 106));
}

TEST_F(BipedMech, TheLegsShowOneAtATimeAndTheJumpingLegsDropFromTheWreck) {
    awake(600.0, 0);
    frames_at_distance(5, 600.0);
    EXPECT_GE(front(0).frame, 0);  // walking
    EXPECT_EQ(front(1).frame, -1);
    EXPECT_EQ(front(2).frame, -1);
    mech().substate = 2;
    mech().age = 159;
    player.y = 100.0;
    frames_at_distance(2, 600.0);
    ASSERT_GT(mech().airborne_frames, 0);
    EXPECT_EQ(front(0).frame, -1);
    EXPECT_GE(front(1).frame, 0);  // jumping
    kill();
    frames(2);
    EXPECT_EQ(front(0).state, STATE_FREE);
    EXPECT_EQ(back(2).state, STATE_FREE);
    EXPECT_EQ(front(2).state, STATE_FREE);
    ASSERT_NE(front(1).state, STATE_FREE);
    const double y = front(1).y;
    frames(20);
    EXPECT_GT(front(1).y, y);
    EXPECT_GE(front(1).frame, 0);
}

TEST_F(BipedMech, EachDistanceBandEdgeFallsOnTheSideItsRuleNames) {
    struct Case {
        double dx;
        int band;
        double target;  // the speed it eases toward by 0.2
    };
    // Band b: 2.0 beyond 440 - 60b, 1.6 from 400 - 60b to 440 - 60b, 0
    // between 360 - 60b and 400 - 60b, -1.6 at 360 - 60b and nearer.
    const Case cases[] = {
        {441.0, 0, 2.0}, {440.0, 0, 1.6}, {400.0, 0, 1.6}, {399.0, 0, 0.0}, {361.0, 0, 0.0},  {360.0, 0, -1.6},
        {381.0, 1, 2.0}, {380.0, 1, 1.6}, {340.0, 1, 1.6}, {339.0, 1, 0.0}, {300.0, 1, -1.6}, {321.0, 2, 2.0},
        {320.0, 2, 1.6}, {280.0, 2, 1.6}, {279.0, 2, 0.0}, {241.0, 2, 0.0}, {240.0, 2, -1.6},
    };
    for (const Case& c : cases) {
        for (double speed0 : {1.6, -1.6}) {
            SetUp();
            awake(c.dx, 1, 0, c.band);
            mech().speed = speed0;
            frames_at_distance(1, c.dx);
            const double want = speed0 < c.target ? std::min(speed0 + 0.2, c.target) : std::max(speed0 - 0.2, c.target);
            EXPECT_DOUBLE_EQ(mech().speed, want) << c.dx << " band " << c.band << " from " << speed0;
        }
    }
}

TEST_F(BipedMech, ThePatternStepsAt599Of600AndTheBandAt50OfItsMembersClock) {
    struct Case {
        int stage;
        int age;  // the age the body sees
        int pattern_before, pattern_after;
        int band_before, band_after;
    };
    const Case cases[] = {
        {2, 598, 0, 0, 0, 0}, {2, 599, 0, 1, 0, 0}, {2, 1199, 4, 0, 0, 0},  // five patterns
        {2, 49, 0, 0, 0, 0},  {2, 50, 0, 0, 0, 1},  {2, 150, 0, 0, 2, 0},  {2, 151, 0, 0, 1, 1},
        {3, 599, 3, 4, 0, 0}, {3, 250, 0, 0, 1, 2},                        // as stage 2
        {4, 599, 4, 0, 0, 0}, {4, 150, 0, 0, 0, 0}, {4, 300, 0, 0, 0, 1},  // the band every 250 from 50
        {4, 50, 0, 0, 2, 0},  {6, 599, 2, 0, 0, 0}, {6, 1199, 1, 2, 0, 0}, {6, 150, 0, 0, 0, 1},  // three
    };
    for (const Case& c : cases) {
        SetUp();
        enter_stage(c.stage);
        place_mech(1000.0, 380.0);
        wake();
        mech().substate = static_cast<int16_t>(c.pattern_before);
        mech().subtimer = static_cast<int16_t>(c.band_before);
        mech().age = static_cast<int16_t>(c.age - 1);
        frames_at_distance(1, 380.0);
        EXPECT_EQ(mech().substate, c.pattern_after) << c.stage << " age " << c.age;
        EXPECT_EQ(mech().subtimer, c.band_after) << c.stage << " age " << c.age;
    }
}

}  // namespace
