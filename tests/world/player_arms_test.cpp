// The arms: the gun arm's aim and its turns, the button aims, the shield tap
// and hold, the melee strike's timing, the special weapon's trigger, firing,
// drain and stowing, the reach circles, the torso tilt and the queries.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/mech_rig.h"
#include "world/player_arms.h"
#include "world/player_shots.h"

namespace {

using namespace test_support;
constexpr int E = MAP_EMPTY;
constexpr int EFFECT_PILE_FLASH = 21;

std::vector<std::vector<int>> flat_map() {
    std::vector<std::vector<int>> rows(10, std::vector<int>(60, E));
    for (int c = 0; c < 60; ++c) rows[8][c] = 1;
    rows[7][20] = 16;
    return rows;
}

class PlayerArms : public ::testing::Test {
protected:
    MechRig rig;
    void SetUp() override {
        ASSERT_TRUE(rig.start(flat_map()));
        rig.frames(8, HOLD_NONE);  // standing, facing right, settled
    }
};

struct ButtonAimCase {
    int16_t facing;
    unsigned held;
    uint8_t arm, snap;
    int16_t expected;
};

TEST_F(PlayerArms, ButtonAims) {
    const int16_t current = 100;
    const ButtonAimCase cases[] = {
        {3, HOLD_UP | HOLD_RIGHT, 1, 0, 896},
        {0, HOLD_UP | HOLD_LEFT, 1, 0, 640},
        {3, HOLD_UP, 1, 0, 772},
        {0, HOLD_UP | HOLD_RIGHT, 1, 0, 764},
        {3, HOLD_UP, 0, 0, 832},
        {0, HOLD_UP, 0, 0, 704},
        {3, HOLD_DOWN | HOLD_RIGHT, 1, 0, 128},
        {0, HOLD_DOWN | HOLD_LEFT, 1, 0, 384},
        {3, HOLD_DOWN, 1, 0, 252},
        {0, HOLD_DOWN, 1, 0, 260},
        {3, HOLD_DOWN | HOLD_RIGHT, 0, 0, 0},
        {0, HOLD_DOWN, 0, 0, 512},
        {3, HOLD_RIGHT, 1, 0, 0},
        {0, HOLD_LEFT, 0, 0, 512},
        {3, HOLD_NONE, 0, 1, 0},
        {0, HOLD_NONE, 0, 1, 512},
        {3, HOLD_NONE, 1, 0, current},
        {0, HOLD_RIGHT, 1, 0, current},
        {1, HOLD_UP | HOLD_RIGHT, 1, 0, current},  // turning
    };
    for (const ButtonAimCase& c : cases) {
        player.facing = c.facing;
        EXPECT_EQ(get_aim_angle_from_buttons(MechRig::pressed(c.held), c.arm, c.snap, current), c.expected)
            << c.facing << " " << c.held << " " << int(c.arm) << " " << int(c.snap);
    }
    // Scripted phases aim ahead only while moving that way.
    stage_phase = PHASE_WALK_RIGHT;
    player.facing = 3;
    player.aim_angle = 900;
    player.vx = 1.0;
    EXPECT_EQ(get_aim_angle_from_buttons(MechRig::pressed(HOLD_LEFT), 1, 0, current), 0);
    player.vx = -1.0;
    EXPECT_EQ(get_aim_angle_from_buttons(MechRig::pressed(HOLD_RIGHT), 1, 0, current), 900);
}

// Up and forward turns the arm 8 per frame to 896; released it stays; a turn
// mirrors it; fire held 15 frames freezes it.
TEST_F(PlayerArms, GunArmTurnsMirrorsAndFreezes) {
    for (int k = 1; k <= 16; ++k) {
        rig.frame(HOLD_UP | HOLD_RIGHT);
        EXPECT_EQ(player.aim_angle, (1024 - 8 * k) % 1024) << k;
    }
    rig.frames(3, HOLD_UP | HOLD_RIGHT);
    EXPECT_EQ(player.aim_angle, 896);
    rig.frames(3, HOLD_NONE);
    EXPECT_EQ(player.aim_angle, 896);
    EXPECT_EQ(player.aim_target, 896);
    EXPECT_EQ(player.torso_angle, 992);  // 1024 - (1024 - 896) / 4
    while (player.facing != 0) rig.frame(HOLD_LEFT);
    EXPECT_EQ(player.aim_angle, 640);
    EXPECT_EQ(player.torso_angle, 1024 - (512 - 640) / 4);
    player.fire_hold = 15;
    rig.frames(4, HOLD_DOWN);
    EXPECT_EQ(player.aim_angle, 640);
    player.fire_hold = 14;
    rig.frame(HOLD_DOWN);
    EXPECT_EQ(player.aim_angle, 632);
}

// A tap raises the shield for 5 frames (action 21 to 26), then the action
// falls back to 18 over 8 frames; held, it stays up at 26 and comes into
// place, turning 48 per frame from hanging down to ahead.
TEST_F(PlayerArms, ShieldTapAndHold) {
    rig.frame(HOLD_SHIELD);
    EXPECT_TRUE(rig.sound_requested(SOUND_SHIELD_ON));
    std::vector<int> actions{player.action};
    std::vector<int> up{player.shield_up};
    for (int i = 0; i < 10; ++i) {
        rig.frame(HOLD_NONE);
        actions.push_back(player.action);
        up.push_back(player.shield_up);
    }
    EXPECT_EQ(actions, (std::vector<int>{22, 23, 24, 25, 26, 25, 24, 23, 22, 21, 20}));
    EXPECT_EQ(up, (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    rig.frames(3, HOLD_NONE);
    EXPECT_EQ(player.action, ACTION_READY);

    const int16_t angles[] = {208, 160, 112, 64, 16, 0, 0, 0};
    for (int16_t angle : angles) {
        rig.frame(HOLD_SHIELD);
        EXPECT_EQ(player.shield_up, 1);
        EXPECT_EQ(player.shield_angle, angle);
    }
    EXPECT_EQ(player.action, ACTION_SHIELD_HELD);
    EXPECT_EQ(player.shield_hold, -1);
    EXPECT_EQ(player.crouch, 8);
    // In place and upright: the four circles stand in a column ahead of the
    // mech, 14 px apart from 15 above the pivot.
    const double pivot = get_arm_pivot_y(0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(player.shield_y[k], static_cast<int16_t>(pivot + 14 * k - 15)) << k;
        EXPECT_GE(player.shield_x[k], static_cast<int>(player.x) + 20) << k;
        EXPECT_LE(player.shield_x[k], static_cast<int>(player.x) + 21) << k;
    }
    // The shield stops a walk.
    const double x = player.x;
    rig.frames(3, HOLD_SHIELD | HOLD_RIGHT);
    EXPECT_EQ(player.x, x);
}

// With an enemy in reach, fire on its first frame strikes instead: the action
// falls 2 per frame from 16 (14 after the first frame) to -12, the flash
// comes on the second frame, and the strike ends on the 14th.
TEST_F(PlayerArms, MeleeStrikeTimings) {
    player.blocked = 1;
    std::vector<int> actions;
    int flash_frame = -1;
    for (int i = 0; i < 14; ++i) {
        const int flashes = MechRig::live_effects(EFFECT_PILE_FLASH);
        rig.frame(i == 0 ? HOLD_FIRE : HOLD_NONE);
        actions.push_back(player.action);
        if (MechRig::live_effects(EFFECT_PILE_FLASH) > flashes) {
            EXPECT_EQ(flash_frame, -1);
            flash_frame = i;
        }
        EXPECT_EQ(player.melee_active, i < 13 ? 1 : 0) << i;
    }
    EXPECT_EQ(actions, (std::vector<int>{14, 12, 10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10, 0}));
    EXPECT_EQ(flash_frame, 1);
    EXPECT_EQ(player.shield_angle, 0);  // swung forward
    for (int k = 1; k <= 18; ++k) rig.frame(HOLD_NONE);
    EXPECT_EQ(player.action, ACTION_READY);
}

TEST_F(PlayerArms, MeleeNeedsReachAndFreeSlots) {
    rig.frame(HOLD_FIRE);
    EXPECT_EQ(player.melee_active, 0);  // nothing in reach: a shot's press
    rig.frame(HOLD_NONE);
    player.blocked = 1;
    player_shot_pool[33].state = 2;
    rig.frame(HOLD_FIRE);
    EXPECT_EQ(player.melee_active, 0);
    rig.frame(HOLD_NONE);
    player_shot_pool[33].state = 0;
    rig.frame(HOLD_FIRE);
    EXPECT_EQ(player.melee_active, 1);
}

// A hit's glow rises by 32 a frame to 255 while fading by 6, then fades out;
// meanwhile the flash frame runs and the hit centre sits between circles 1
// and 2. Lowering the shield puts the glow out; a broken shield drops.
TEST_F(PlayerArms, ShieldGlowRisesFadesAndFollowsTheShield) {
    rig.frames(8, HOLD_SHIELD);
    ASSERT_EQ(player.shield_hold, -1);
    player.shield_glow_rising = 1;
    player.shield_flash_frame = 14;
    const int16_t glow[] = {26, 52, 78, 104, 130, 156, 182, 208, 234, 249, 243, 237};
    for (int k = 0; k < 12; ++k) {
        rig.frame(HOLD_SHIELD);
        SCOPED_TRACE(k);
        EXPECT_EQ(player.shield_glow, glow[k]);
        EXPECT_EQ(player.shield_glow_rising, k < 9 ? 1 : 0);
        EXPECT_EQ(player.shield_flash_frame, (15 + k) % 16);
        EXPECT_EQ(player.shield_hit_x, (player.shield_x[1] + player.shield_x[2]) / 2);
        EXPECT_EQ(player.shield_hit_y, (player.shield_y[1] + player.shield_y[2]) / 2);
        EXPECT_EQ(player.shield_hit_angle, player.shield_angle);
    }
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.shield_up, 0);
    EXPECT_EQ(player.shield_glow, 0);

    rig.frames(12, HOLD_SHIELD);
    ASSERT_EQ(player.shield_up, 1);
    player.shield_intact = 0;
    rig.frame(HOLD_SHIELD);
    EXPECT_EQ(player.shield_up, 0);
    rig.frames(20, HOLD_SHIELD);
    EXPECT_EQ(player.shield_up, 0);  // a broken shield is not raised again
}

struct PivotCase {
    int16_t facing;
    uint8_t shield_up;
    int16_t gait_b, phase;
    double dx, dy;  // from (x, y)
};

// The shoulder sways on a circle of 2 driven by the gait (a quarter turn
// back while the shield is up) and dips with the crouch, the landing and the
// bob; here crouch 4, landing dip 5 and bob 3.
TEST_F(PlayerArms, ArmPivotFollowsTheGaitAndTheBody) {
    const PivotCase cases[] = {
        {3, 0, 768, 0, -5 + 2, -2 + 12},                                      // sway angle 0
        {0, 0, 768, 0, 5 + 2, -2 + 12},   {3, 0, 768, 512, -5 - 2, -2 + 12},  // angle 512
        {3, 0, 0, 0, -5, -2 + 12 - 4},                                        // angle 256: the sway lifts by 2 x 2
        {3, 1, 0, 0, -5 + 2, -2 + 12},                                        // shield up: the phase is -256, angle 0
        {0, 1, 512, 700, 5 - 2, -2 + 12},                                     // shield up ignores the phase: angle 512
    };
    for (const PivotCase& c : cases) {
        player.x = 100.0;
        player.y = 200.0;
        player.crouch = 4;
        player_landing_dip = 5;  // as a landing timer of 10 writes it
        player.gait_bob = 3.0;
        player.facing = c.facing;
        player.shield_up = c.shield_up;
        player.gait_b = c.gait_b;
        SCOPED_TRACE(testing::Message() << c.facing << " " << int(c.shield_up) << " " << c.gait_b << " " << c.phase);
        EXPECT_NEAR(get_arm_pivot_x(c.phase), 100.0 + c.dx, 1e-9);
        EXPECT_NEAR(get_arm_pivot_y(c.phase), 200.0 + c.dy, 1e-9);
    }
}

// Firing the special weapon ends a strike under way.
TEST_F(PlayerArms, SpecialWeaponEndsAStrike) {
    player.blocked = 1;
    rig.frame(HOLD_FIRE);
    ASSERT_EQ(player.melee_active, 1);
    player.special_weapon = SPECIAL_CLUSTER_BOMB;
    player.special_gauge = SPECIAL_GAUGE_FULL;
    player.special_left = 1;
    player.special_drain = 600;
    rig.frame(HOLD_SPECIAL);
    EXPECT_EQ(player.special_firing, 1);
    EXPECT_EQ(player.melee_active, 0);
    EXPECT_EQ(player.special_left, 0);
}

struct TriggerCase {
    const char* what;
    int16_t gauge, left, busy_slot, facing;
    bool fires;
};

TEST_F(PlayerArms, SpecialWeaponTrigger) {
    const TriggerCase cases[] = {
        {"ready", 4800, 3, -1, 3, true},         {"gauge short", 4799, 3, -1, 3, false},
        {"no uses left", 4800, 0, -1, 3, false}, {"slot 39 busy", 4800, 3, 39, 3, false},
        {"slot 69 busy", 4800, 3, 69, 3, false}, {"slot 70 does not count", 4800, 3, 70, 3, true},
        {"turning", 4800, 3, -1, 2, false},
    };
    for (const TriggerCase& c : cases) {
        player.special_gauge = c.gauge;
        player.special_left = c.left;
        player.special_active = 0;
        player.facing = c.facing;
        for (PlayerShot& shot : player_shot_pool) shot.state = 0;
        if (c.busy_slot >= 0) player_shot_pool[c.busy_slot].state = 2;
        EXPECT_EQ(check_special_weapon_trigger(MechRig::pressed(HOLD_SPECIAL)), c.fires) << c.what;
    }
    MechButtons held = MechRig::pressed(HOLD_SPECIAL);
    held.special = 2;
    for (PlayerShot& shot : player_shot_pool) shot.state = 0;
    player.facing = 3;
    EXPECT_FALSE(check_special_weapon_trigger(held));  // held, not pressed
}

// The cluster bomb facing right: the pod turns 16 per frame from 0 to 896, the
// first shot leaves 16 frames after it arrived, the gauge drains until it
// runs out, the pod stows back to 0 and the gauge refills by 320 per frame.
TEST_F(PlayerArms, ClusterBombAttackDrainsAndStows) {
    player.special_weapon = SPECIAL_CLUSTER_BOMB;
    player.special_gauge = SPECIAL_GAUGE_FULL;
    player.special_left = 2;
    player.special_drain = 600;
    player.shield_up = 1;
    rig.frame(HOLD_SPECIAL);
    EXPECT_EQ(player.special_firing, 1);
    EXPECT_EQ(player.special_left, 1);
    EXPECT_EQ(player.shield_up, 0);
    EXPECT_EQ(player.pod_angle, 1008);
    int frames = 1;
    while (player.pod_angle != 896) {
        rig.frame(HOLD_NONE);
        frames += 1;
    }
    EXPECT_EQ(frames, 8);
    std::vector<int> gauge;
    while (player.special_firing) {
        rig.frame(HOLD_NONE);
        gauge.push_back(player.special_gauge);
    }
    // 15 frames at full, then 4800 - 600 k, until it would go below 0.
    ASSERT_EQ(gauge.size(), 15u + 9u);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(gauge[k], 4800) << k;
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(gauge[14 + k], 4800 - 600 * k) << k;
    EXPECT_EQ(gauge[23], 0);
    EXPECT_EQ(player.special_active, 16);
    int stow_frames = 0;
    while (player.special_active > 0) {
        rig.frame(HOLD_NONE);
        stow_frames += 1;
        EXPECT_EQ(player.special_gauge, 320 * stow_frames);
    }
    EXPECT_EQ(stow_frames, 8);  // 896 back to 0 by 16
    EXPECT_EQ(player.pod_angle, 0);
    rig.frames(7, HOLD_NONE);
    EXPECT_EQ(player.special_gauge, SPECIAL_GAUGE_FULL);  // 15 frames after the end
    EXPECT_EQ(player.beam_angle, 512);                    // the stowed pod's other half
}

// When the beam cannon's gauge runs out it swings back to 768 / 256 by 32 per
// frame, with special_active held at 1 until it arrives.
TEST_F(PlayerArms, BeamCannonStowsAtItsOwnPace) {
    player.special_weapon = SPECIAL_BEAM_CANNON;
    player.special_firing = 0;
    player.special_active = 16;
    player.pod_angle = 1024 - 64;
    player.beam_angle = 1024 - 64;
    int frames = 0;
    while (player.special_active > 0) {
        rig.frame(HOLD_NONE);
        frames += 1;
        ASSERT_LT(frames, 40);
    }
    EXPECT_EQ(player.pod_angle, 768);
    EXPECT_EQ(player.beam_angle, 256);
    // 960 to 768 by -32 is 6 frames; 960 to 256 the long way round by -32 is
    // 22 frames: the later one ends the stow.
    EXPECT_EQ(frames, 22);
}

TEST_F(PlayerArms, BeamQueries) {
    const int16_t aims[][2] = {{64, 64},   {65, 64},   {255, 64},  {256, 256},
                               {257, 448}, {447, 448}, {448, 448}, {900, 900}};
    for (const auto& a : aims) {
        player.aim_target = a[0];
        EXPECT_EQ(get_beam_aim_angle(), a[1]) << a[0];
    }
    player.special_weapon = SPECIAL_BEAM_CANNON;
    player.special_active = 16;
    const int16_t offsets[][3] = {{3, 0, 20}, {3, 1023, 10}, {3, 768, -22}, {0, 512, -20}, {0, 513, -10}};
    for (const auto& o : offsets) {
        player.facing = o[0];
        player.pod_angle = o[1];
        EXPECT_EQ(get_beam_cannon_offset_x(), o[2]) << o[0] << " " << o[1];
    }
    player.special_weapon = SPECIAL_MISSILE_POD;
    EXPECT_EQ(get_beam_cannon_offset_x(), 0);
}

// Power 100 is level 4: the reach reaches 88 ahead and the circles grow.
TEST_F(PlayerArms, ReachCirclesGrowWithPower) {
    player.power = 100;
    rig.frame(HOLD_NONE);
    EXPECT_EQ(player.melee_level, 4);
    EXPECT_EQ(player.melee_x, player.x + 88);
    EXPECT_EQ(player.melee_y, get_arm_pivot_y(0) + 1);
    const int radii[3] = {14, 17, 20};
    const int ahead[3] = {76, 24, -28};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player.block_radius[i], radii[i]) << i;
        EXPECT_EQ(player.block_x[i], static_cast<int16_t>(player.melee_x + ahead[i])) << i;
        EXPECT_EQ(player.block_y[i], static_cast<int16_t>(player.melee_y)) << i;
    }
    while (player.facing != 0) rig.frame(HOLD_LEFT);
    EXPECT_EQ(player.melee_angle, 512);
    EXPECT_EQ(player.melee_x, player.x - 88);
}

}  // namespace
