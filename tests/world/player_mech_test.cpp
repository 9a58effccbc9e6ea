// The mech on small maps: walking, the double-tap dash, jumps, the booster and
// its heat, landings, turning, the scripted phases, falling out and the death
// fall.
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime.h"
#include "platform/test_hooks.h"
#include "tests/support/mech_rig.h"
#include "world/gait.h"
#include "world/player_camera.h"

namespace {

using namespace test_support;
constexpr int E = MAP_EMPTY;

constexpr double BASE = static_cast<float>(1.8);
constexpr double GRAVITY = static_cast<float>(0.15);
constexpr double JUMP = -static_cast<double>(static_cast<float>(5.6));
constexpr double DASH_TOP = static_cast<float>(5.6);
constexpr double FEET_ON_ROW_8 = 8 * 40 - 42;  // y of a mech standing on row 8
constexpr int EFFECT_FOOT_DUST = 8;
constexpr int EFFECT_BOOSTER_BLAST = 19;
constexpr int EFFECT_SPARK = 27;

// 10 rows; a floor on row 8 (top y 320) over columns 0 .. floor_to - 1; the
// start marker above it at column 3.
std::vector<std::vector<int>> floor_map(int columns, int floor_to) {
    std::vector<std::vector<int>> rows(10, std::vector<int>(columns, E));
    for (int c = 0; c < floor_to; ++c) rows[8][c] = 1;
    rows[7][3] = 16;
    return rows;
}

std::vector<std::vector<int>> flat_map() { return floor_map(60, 60); }

// The flat map with a one-way ledge two cells up (top y 240) over columns 5..7.
std::vector<std::vector<int>> ledge_map() {
    std::vector<std::vector<int>> rows = flat_map();
    for (int c = 5; c <= 7; ++c) rows[6][c] = 33;
    return rows;
}

TEST(PlayerMech, WalksAtTheBaseSpeedWithTheLegsInStep) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    double x = player.x;
    int16_t gait_a = player.gait_a, gait_b = player.gait_b;
    for (int i = 0; i < 12; ++i) {
        rig.frame(HOLD_RIGHT);
        x += BASE;
        // 1.8 single over rate 4: trunc(1.7999999523 / 3 * 9 * 5) + 1 = 27.
        gait_a = static_cast<int16_t>((gait_a + 27) % 1024);
        gait_b = static_cast<int16_t>((gait_b + 27) % 1024);
        SCOPED_TRACE(i);
        EXPECT_EQ(player.x, x);
        EXPECT_EQ(player.y, FEET_ON_ROW_8);
        EXPECT_EQ(player.vy, 0.0);
        EXPECT_EQ(player.airborne_frames, 0);
        EXPECT_EQ(player.motion_code, 2);
        EXPECT_EQ(player.gait_a, gait_a);
        EXPECT_EQ(player.gait_b, gait_b);
        EXPECT_EQ(player.leg_frame_a, gait_frame(6, gait_a));
        EXPECT_FALSE(rig.sound_requested(SOUND_LANDING));
    }
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(player.motion_code, 0);
}

TEST(PlayerMech, TurnsInFiveFramesWithADustPuffAndWalksMeanwhile) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frames(8, HOLD_NONE);  // facing right long enough to turn
    ASSERT_EQ(player.facing, 3);
    const double x0 = player.x;
    const int16_t facings[] = {2, 2, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) {
        rig.frame(HOLD_LEFT);
        EXPECT_EQ(player.facing, facings[i]) << i;
    }
    EXPECT_EQ(MechRig::live_effects(EFFECT_FOOT_DUST), 1);
    EXPECT_DOUBLE_EQ(player.x, x0 - 6 * BASE);
}

// The wanted heights of a jump tapped on frame 0 from flat ground: vy starts
// at -5.6 and gains 0.15 per frame until the feet are back on the floor.
TEST(PlayerMech, TappedJumpRisesToItsApexAndLandsHard) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frame(HOLD_NONE);
    ASSERT_EQ(player.y, FEET_ON_ROW_8);
    double y = player.y, vy = JUMP;
    int apex_frame = -1;
    for (int i = 0;; ++i) {
        ASSERT_LT(i, 200);
        rig.frame(i == 0 ? HOLD_JUMP : HOLD_NONE);
        if (i == 0) {
            EXPECT_TRUE(rig.sound_requested(SOUND_JUMP));
        }
        const double vy_before = vy;
        vy += GRAVITY;
        y += vy;
        if (apex_frame < 0 && vy > 0.0) apex_frame = i;
        SCOPED_TRACE(i);
        if (y >= FEET_ON_ROW_8) {
            EXPECT_EQ(player.y, FEET_ON_ROW_8);
            EXPECT_EQ(player.vy, 0.0);
            EXPECT_EQ(player.airborne_frames, 0);
            EXPECT_GT(vy_before, 3.7333333492279053);
            EXPECT_EQ(player.landing_timer, 32);
            EXPECT_TRUE(rig.sound_requested(SOUND_LANDING));
            break;
        }
        EXPECT_EQ(player.y, y);
        EXPECT_EQ(player.vy, vy);
        EXPECT_EQ(player.airborne_frames, i + 2);
        EXPECT_EQ(player.landing_timer, 0);
        EXPECT_FALSE(rig.sound_requested(SOUND_LANDING));
    }
    EXPECT_EQ(apex_frame, 37);
}

// After a hard landing the crouch lasts 32 frames: walking is halved while it
// is above 6 and a jump is refused until then.
TEST(PlayerMech, HardLandingHalvesTheWalkAndRefusesJumps) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frame(HOLD_NONE);
    rig.frame(HOLD_JUMP);
    while (player.airborne_frames > 0) rig.frame(HOLD_NONE);
    ASSERT_EQ(player.landing_timer, 32);
    EXPECT_EQ(player_landing_dip, 16);  // written on the landing frame itself
    for (int k = 0; k < 28; ++k) {
        const int16_t timer_before = player.landing_timer;
        const double x_before = player.x;
        // Jump presses on every other frame, walking right on the others.
        const bool press = k % 2 == 1;
        rig.frame(press ? HOLD_JUMP : HOLD_RIGHT);
        SCOPED_TRACE(k);
        if (press) {
            EXPECT_EQ(player.airborne_frames > 0, timer_before <= 6);
        } else {
            EXPECT_EQ(player.x, x_before + (timer_before > 6 ? BASE / 2 : BASE));
        }
        if (player.airborne_frames > 0) break;
        EXPECT_EQ(player.landing_timer, timer_before - 1);
        EXPECT_EQ(player_landing_dip, player.landing_timer / 2);  // 31 dips 15
        EXPECT_EQ(player.leg_frame_a, player.landing_timer < 6 ? 8 : 9);
    }
    EXPECT_GT(player.airborne_frames, 0);
}

TEST(PlayerMech, ShortFallOntoALedgeLandsSoftly) {
    MechRig rig;
    ASSERT_TRUE(rig.start(ledge_map()));
    while (player.x < 230) rig.frame(HOLD_RIGHT);  // under the ledge
    rig.frame(HOLD_JUMP);
    double last_vy = 0.0;
    while (player.airborne_frames > 0) {
        last_vy = player.vy;
        rig.frame(HOLD_NONE);
    }
    EXPECT_EQ(player.y, 240 - 42);  // on the one-way ledge, passed from below
    EXPECT_LT(last_vy, 3.7333333492279053);
    EXPECT_EQ(player.landing_timer, 8);
    const double steps[] = {BASE / 2, BASE / 2, BASE};
    for (double step : steps) {
        const double x_before = player.x;
        rig.frame(HOLD_RIGHT);
        EXPECT_EQ(player.x, x_before + step);
    }
}

// Holding jump from the take-off: the booster starts past the apex, holds the
// rise at 2.8 before gravity for 59 frames, overheats on the 60th, stays at
// 120 while the delay runs out, then at 119 while held; released, it cools.
TEST(PlayerMech, BoosterLiftsPastTheApexUntilItOverheats) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frame(HOLD_NONE);
    std::vector<int> heat;
    int first_boost = -1, boost_frames = 0, blasts = 0;
    for (int i = 0; i < 130; ++i) {
        const double vy_before = player.vy;
        const double y_before = player.y;
        const int32_t frame_number = play_frame;
        rig.frame(HOLD_JUMP);
        heat.push_back(player.boost_heat);
        if (player.boosting) {
            if (first_boost < 0) first_boost = i;
            boost_frames += 1;
            double lifted = vy_before - static_cast<float>(0.3);
            if (lifted < -2.799999952316284) lifted = -2.799999952316284;
            EXPECT_EQ(player.vy, lifted + GRAVITY) << i;
            EXPECT_GE(player.y - y_before, -2.65) << i;
            if (frame_number % 4 == 0) blasts += 1;
        }
    }
    EXPECT_EQ(first_boost, 38);  // the first frame that starts with vy >= 0
    EXPECT_EQ(boost_frames, 59);
    for (int k = 0; k < 59; ++k) EXPECT_EQ(heat[first_boost + k], 2 * (k + 1)) << k;
    for (int k = 59; k < 74; ++k) EXPECT_EQ(heat[first_boost + k], 120) << k;
    for (int k = 74; first_boost + k < 130; ++k) EXPECT_EQ(heat[first_boost + k], 119) << k;
    EXPECT_EQ(MechRig::live_effects(EFFECT_BOOSTER_BLAST), blasts);
    EXPECT_GT(blasts, 0);
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.boost_heat, 118);
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.boost_heat, 117);
}

struct TapCase {
    const char* what;
    unsigned direction;
    int first_press, gap, second_press;
    int dash_on;  // the frame of the second press that starts the dash; 0 for none
};

TEST(PlayerMech, DoubleTapStartsADashOnlyWithinTheWindow) {
    const TapCase cases[] = {
        {"3 on, 4 off", HOLD_LEFT, 3, 4, 14, 9},
        {"3 on, 7 off", HOLD_LEFT, 3, 7, 14, 9},
        {"7 on, 2 off", HOLD_LEFT, 7, 2, 14, 9},
        {"right, 2 on, 1 off", HOLD_RIGHT, 2, 1, 14, 9},
        {"gap of 8 closes the window", HOLD_LEFT, 3, 8, 14, 0},
        {"a first press of 8 opens none", HOLD_LEFT, 8, 2, 14, 0},
        {"second press too short", HOLD_RIGHT, 3, 3, 8, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        MechRig rig;
        ASSERT_TRUE(rig.start(flat_map()));
        rig.frame(HOLD_NONE);
        rig.frames(c.first_press, c.direction);
        rig.frames(c.gap, HOLD_NONE);
        int started = 0;
        for (int k = 1; k <= c.second_press; ++k) {
            const int dust_before = MechRig::live_effects(EFFECT_FOOT_DUST);
            rig.frame(c.direction);
            if (player.dash_timer != 0 && started == 0) {
                started = k;
                EXPECT_EQ(player.dash_timer, c.direction == HOLD_LEFT ? -39 : 39);
                EXPECT_EQ(MechRig::live_effects(EFFECT_FOOT_DUST), dust_before + 1);
            }
        }
        EXPECT_EQ(started, c.dash_on);
    }
}

// A dash gains 0.4 per frame up to 5.6, lasts 40 frames with the stop sound
// at its end, then slides on while the speed falls by 0.2 to the base.
TEST(PlayerMech, DashAcceleratesLastsFortyFramesAndDecays) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frame(HOLD_NONE);
    rig.frames(2, HOLD_RIGHT);
    rig.frame(HOLD_NONE);
    while (player.dash_timer == 0) rig.frame(HOLD_RIGHT);
    double speed = BASE;
    for (int k = 1; k < 40; ++k) {
        rig.frame(HOLD_NONE);
        speed += 0.4;
        if (speed > DASH_TOP) speed = DASH_TOP;
        SCOPED_TRACE(k);
        EXPECT_EQ(player.walk_speed, speed);
        EXPECT_EQ(player.vx, speed);
        EXPECT_EQ(player.dash_timer, 39 - k);
        EXPECT_EQ(rig.sound_requested(SOUND_DASH_STOP), k == 39);
    }
    while (speed > BASE) {
        const double x_before = player.x;
        rig.frame(HOLD_NONE);
        speed -= 0.2;
        if (speed < BASE) speed = BASE;
        EXPECT_EQ(player.walk_speed, speed);
        if (speed > BASE) {
            EXPECT_EQ(player.x, x_before + speed);
        }
    }
    EXPECT_EQ(player.walk_speed, BASE);
}

TEST(PlayerMech, OppositeDirectionCutsADashAndTheMechSlidesOut) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frame(HOLD_NONE);
    rig.frames(2, HOLD_RIGHT);
    rig.frame(HOLD_NONE);
    while (player.dash_timer == 0) rig.frame(HOLD_RIGHT);
    rig.frames(10, HOLD_NONE);
    const double speed = player.walk_speed;
    rig.frame(HOLD_LEFT);
    EXPECT_EQ(player.dash_timer, 0);
    EXPECT_TRUE(rig.sound_requested(SOUND_DASH_STOP));
    EXPECT_EQ(player.walk_speed, speed);  // the cut comes after this frame's walk
    const double x_before = player.x;
    rig.frame(HOLD_LEFT);
    EXPECT_EQ(player.walk_speed, speed - 0.2);
    EXPECT_EQ(player.x, x_before + (speed - 0.2));  // still sliding right
}

TEST(PlayerMech, FallingBelowTheMapTakesTheArmour) {
    MechRig rig;
    ASSERT_TRUE(rig.start(floor_map(30, 7)));
    const double death_line = 10 * 40 + player.body_bottom_extent;
    for (int i = 0; i < 400 && player.hit_points > 0; ++i) {
        const double y_before = player.y;
        rig.frame(HOLD_RIGHT);
        if (player.hit_points <= 0) {
            EXPECT_LE(y_before, death_line);
            EXPECT_GT(player.y, death_line);
        }
    }
    ASSERT_EQ(player.hit_points, 0);
    // The wreck falls straight down at the death step's gravity.
    const double x = player.x, vy = player.vy;
    rig.frame(HOLD_RIGHT);
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(player.vy, vy + static_cast<float>(0.075));
}

// The frame period grows by 1 ms on every 8th scene frame from 17 ms; at
// 33 ms the stage ends in the same frame.
TEST(PlayerMech, DeathSlowsTheGameAndEndsTheStage) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frames(3, HOLD_NONE);
    player.hit_points = 0;
    frame_wait_ms = 17;
    end_countdown = 0;
    scene_frame = 1;
    const double x = player.x, y = player.y;
    int expected_wait = 17;
    int frames = 0;
    while (end_countdown == 0 && frames < 200) {
        if (scene_frame % 8 == 0) expected_wait += 1;
        rig.frame(HOLD_RIGHT | HOLD_JUMP);
        frames += 1;
        EXPECT_EQ(frame_wait_ms, expected_wait) << frames;
        EXPECT_EQ(end_countdown != 0, expected_wait == 33) << frames;
    }
    EXPECT_EQ(frames, 128);
    EXPECT_EQ(end_countdown, 9999);
    EXPECT_EQ(player.x, x);  // the wreck stands where it died
    EXPECT_EQ(player.y, y);
}

TEST(PlayerMech, NoControlHoldsTheMechAndTheTransportKeepsItsHeight) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map(), 1));
    rig.frame(HOLD_NONE);
    const double x = player.x, y = player.y;
    stage_phase = PHASE_NO_CONTROL;
    rig.frames(10, HOLD_RIGHT | HOLD_JUMP);
    EXPECT_EQ(player.x, x);
    EXPECT_EQ(player.y, y);
    EXPECT_EQ(player.vy, 0.0);

    // Stage 1's transport carries the mech right at 4.8 per frame, with two
    // sparks below it each frame: four draws, speed before angle.
    stage_phase = PHASE_TRANSPORT;
    player.y = y - 100.0;  // carried in the air
    rt::srand(7);
    int sparks = 0;
    double carried_x = player.x;
    for (int i = 0; i < 6; ++i) {
        rig.frame(HOLD_LEFT | HOLD_JUMP);
        carried_x += static_cast<float>(4.8);
        sparks += 2;
        EXPECT_EQ(player.x, carried_x) << i;
        EXPECT_EQ(player.y, y - 100.0) << i;
        EXPECT_EQ(MechRig::live_effects(EFFECT_SPARK), sparks) << i;
    }
    rt::srand(7);
    int last_speed = 0, last_angle = 0;
    for (int i = 0; i < 12; ++i) {
        last_speed = 4 + rt::rand() % 4;
        last_angle = 576 + rt::rand() % 128;
    }
    int16_t newest = -1;
    for (int slot = 0; slot < EFFECT_COUNT; ++slot) {
        if (effect_pool[slot].state != 0 && effect_pool[slot].kind == EFFECT_SPARK) newest = static_cast<int16_t>(slot);
    }
    ASSERT_GE(newest, 0);
    EXPECT_EQ(effect_pool[newest].rotation, last_angle);
    EXPECT_EQ(effect_pool[newest].speed, last_speed);
}

struct PhaseCase {
    const char* what;
    int16_t phase;
    double direction;  // of the walk, -1, 0 or 1
    bool jumps;
};

// The later stages' scripted phases walk or lift the mech whatever is held.
TEST(PlayerMech, ScriptedPhasesDriveTheMech) {
    const PhaseCase cases[] = {
        {"walk right", PHASE_WALK_RIGHT, 1, false},
        {"walk left", PHASE_WALK_LEFT, -1, false},
        {"lift", PHASE_LIFT, 0, true},
        {"wait", PHASE_WAIT, 0, false},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        MechRig rig;
        ASSERT_TRUE(rig.start(flat_map()));
        rig.frame(HOLD_NONE);
        stage_phase = c.phase;
        const double x = player.x;
        rig.frames(3, c.direction > 0 ? HOLD_LEFT : HOLD_RIGHT);
        EXPECT_DOUBLE_EQ(player.x - x, c.direction * 3 * BASE);
        EXPECT_EQ(player.airborne_frames > 0, c.jumps);
    }
}

// Knock-back pushes the mech along its angle at a speed that falls by 0.4 per
// frame; meanwhile the direction buttons are not read.
TEST(PlayerMech, KnockbackPushesAndDecaysWithTheButtonsIgnored) {
    MechRig rig;
    ASSERT_TRUE(rig.start(flat_map()));
    rig.frames(3, HOLD_NONE);
    player.knockback_speed = 3.0;
    player.knockback_angle = 512;
    double x = player.x;
    double speed = 3.0;
    for (int i = 0; i < 7; ++i) {
        rig.frame(HOLD_RIGHT);
        speed -= 0.4;
        x += speed * cos_table[512];
        EXPECT_EQ(player.x, x) << i;
        EXPECT_EQ(player.y, FEET_ON_ROW_8) << i;
        EXPECT_EQ(player.walk_speed, BASE) << i;
    }
    // The last 0.2 still holds the buttons off while it runs out; then the
    // walk resumes.
    rig.frame(HOLD_RIGHT);
    EXPECT_EQ(player.knockback_speed, 0.0);
    EXPECT_EQ(player.x, x);
    rig.frame(HOLD_RIGHT);
    EXPECT_EQ(player.x, x + BASE);
}

// A ceiling (row 4, bottom edge 200) stops a jump with the head at its bottom
// edge: vy becomes 0 there and the mech falls back, still airborne.
TEST(PlayerMech, CeilingStopsAJump) {
    std::vector<std::vector<int>> rows = flat_map();
    for (int c = 0; c < 10; ++c) rows[4][c] = 1;
    MechRig rig;
    ASSERT_TRUE(rig.start(rows));
    rig.frame(HOLD_NONE);
    ASSERT_EQ(player.y, FEET_ON_ROW_8);
    rig.frame(HOLD_JUMP);
    int16_t airborne = player.airborne_frames;
    while (player.y - player.body_top_extent > 200.0 + 6.0) {
        rig.frame(HOLD_NONE);
        ASSERT_EQ(player.airborne_frames, ++airborne);
    }
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.y, 200.0 + player.body_top_extent);
    EXPECT_EQ(player.vy, 0.0);
    EXPECT_EQ(player.airborne_frames, ++airborne);
    rig.frame(HOLD_NONE);
    EXPECT_GT(player.y, 220.0);
    while (player.airborne_frames > 0) rig.frame(HOLD_NONE);
    EXPECT_EQ(player.y, FEET_ON_ROW_8);
}

TEST(PlayerMech, ArmourIsCappedAtFull) {
    player.hit_points = 90;
    add_player_hp(20);
    EXPECT_EQ(player.hit_points, 100);
    player.hit_points = 10;
    add_player_hp(20);
    EXPECT_EQ(player.hit_points, 30);
}

}  // namespace
