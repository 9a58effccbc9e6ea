// The enemy toolkit on hand-placed actors and a small collision layer:
// turning toward the player, part placement and attachment, the arc clamp,
// walking, landing, falling, the turn-back markers, the bob and homing flight.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy_toolkit.h"
#include "tests/support/actor_fixture.h"
#include "world/effects.h"

namespace {

using actor_test::ActorWorld;

class EnemyToolkit : public ActorWorld {
protected:
    Actor& a = map_enemy_pool[4];
    void SetUp() override {
        ActorWorld::SetUp();
        init_actor_at(map_enemy_pool, 4, 0, 500.0, 180.0);
        a.state = STATE_ACTIVE;
        for (int c = 0; c < 20; ++c) set_collision(c, 5, 1);  // floor top at y 200
    }
    // One frame as the driver ages a record, then the turn.
    void turn_4pose(double dust) {
        a.age = a.age + 1;
        turn_toward_player_4pose(map_enemy_pool, 4, dust);
    }
    int live_effects() const {
        int n = 0;
        for (const Effect& e : effect_pool) n += e.state != STATE_FREE;
        return n;
    }
};

TEST_F(EnemyToolkit, FacingThePlayerAndThreePoseTurns) {
    player.x = 500.0;  // equal x counts as the left
    face_player(map_enemy_pool, 4);
    EXPECT_EQ(a.facing, 0);
    EXPECT_EQ(a.frame, 0);
    EXPECT_FALSE(is_player_behind(map_enemy_pool, 4));
    player.x = 501.0;
    EXPECT_TRUE(is_player_behind(map_enemy_pool, 4));
    a.facing = 1;
    EXPECT_FALSE(is_player_behind(map_enemy_pool, 4));

    struct Case {
        int32_t facing;
        double player_x;
        int16_t allow_turning;
        int32_t age;
        int32_t want;
    };
    const Case cases[] = {
        {0, 600.0, 1, 8, 1}, {0, 600.0, 0, 8, 2}, {1, 600.0, 0, 8, 2}, {0, 600.0, 1, 9, 0},
        {2, 400.0, 1, 4, 1}, {2, 400.0, 0, 4, 0}, {2, 600.0, 1, 4, 2}, {0, 400.0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        a.facing = c.facing;
        a.age = c.age;
        player.x = c.player_x;
        turn_toward_player_3pose(map_enemy_pool, 4, c.allow_turning);
        EXPECT_EQ(a.facing, c.want) << c.facing << " " << c.player_x << " " << c.allow_turning << " " << c.age;
        EXPECT_EQ(a.frame, c.want);
    }
}

TEST_F(EnemyToolkit, ASettledWalkerTurnsOnlyAfterSixteenFramesButATurnGoesOn) {
    a.frame = 3;
    a.facing = 2;
    a.age = 0;
    player.x = 400.0;  // on the left
    for (int i = 0; i < 16; ++i) turn_4pose(1.5);
    EXPECT_EQ(a.frame, 3);
    EXPECT_EQ(a.player_side_frames, 16);
    // The 17th frame on the left is age 17: the next multiple of 4 is age 20.
    for (int i = 0; i < 3; ++i) turn_4pose(1.5);
    EXPECT_EQ(a.frame, 3);
    turn_4pose(1.5);
    EXPECT_EQ(a.age, 20);
    EXPECT_EQ(a.frame, 2);
    EXPECT_EQ(a.facing, 1);
    EXPECT_EQ(live_effects(), 1);  // dust as the turn began
    EXPECT_EQ(effect_pool[256].kind, 8);
    EXPECT_EQ(effect_pool[256].y, 181.0);

    // The player steps back to the right: the turn goes back without waiting.
    player.x = 600.0;
    for (int i = 0; i < 4; ++i) turn_4pose(1.5);
    EXPECT_EQ(a.frame, 3);
    EXPECT_EQ(a.facing, 2);
    EXPECT_EQ(a.player_side_frames, -4);
    EXPECT_EQ(live_effects(), 1);

    // Five poses, no dust.
    a.frame = 0;
    a.facing = 0;
    a.player_side_frames = -20;
    a.age = 3;
    for (int i = 0; i < 16; ++i) {
        a.age = a.age + 1;
        turn_toward_player_5pose(map_enemy_pool, 4);
    }
    EXPECT_EQ(a.frame, 4);
    EXPECT_EQ(a.facing, 2);
    EXPECT_EQ(live_effects(), 1);
}

TEST_F(EnemyToolkit, TheArcClampKeepsAnglesInsideAndTakesTheNearerEnd) {
    struct Case {
        int16_t angle, from, to, base, want;
    };
    const Case cases[] = {
        {26, -100, 100, 1000, 26},                                                  // 900 <= 26 + 1024 <= 1100
        {600, -100, 100, 1000, 900},                                                // nearer the start
        {200, -100, 100, 1000, 76},                                                 // nearer the end, wrapped
        {300, 0, 200, 0, 200},       {100, 0, 200, 0, 100}, {612, 0, 200, 0, 200},  // 412 from each end: the arc_to end
        {1000, 0, 200, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clamp_angle_to_arc(c.angle, c.from, c.to, c.base), c.want) << c.angle << " " << c.base;
    }
}

TEST_F(EnemyToolkit, PartsSitOnTheirOwnerMirroredByFacing) {
    a.x = 100.0;
    a.y = 100.0;
    ActorPart* parts = a.front_parts;
    init_part(parts, 0, 9, 10.0, 5.0, 0, 0);
    struct Case {
        int32_t facing;
        double recoil;
        int16_t angle_offset;
        double want_x, want_y;
    };
    const Case cases[] = {
        {0, 0.0, 0, 110.0, 105.0}, {2, 0.0, 0, 90.0, 105.0},    {1, 3.0, 0, 100.0, 105.0},
        {0, 4.0, 0, 106.0, 105.0}, {0, 4.0, 256, 110.0, 101.0},
    };
    for (const Case& c : cases) {
        parts[0].facing = c.facing;
        parts[0].recoil = c.recoil;
        place_part_on_actor(map_enemy_pool, 4, parts, 0, c.angle_offset);
        EXPECT_NEAR(parts[0].x, c.want_x, 1e-9) << c.facing << " " << c.recoil;
        EXPECT_NEAR(parts[0].y, c.want_y, 1e-9) << c.facing << " " << c.recoil;
    }

    // A child of a right-facing part mirrors its side offset instead.
    init_part(parts, 1, 9, 10.0, 5.0, 0, 0);
    parts[0].x = 50.0;
    parts[0].y = 50.0;
    parts[0].facing = 2;
    parts[0].state = STATE_ACTIVE;
    EXPECT_TRUE(attach_part_to_part(parts, 0, parts, 1));
    EXPECT_NEAR(parts[1].x, 60.0, 1e-9);
    EXPECT_NEAR(parts[1].y, 45.0, 1e-9);
    EXPECT_EQ(parts[1].facing, 2);
    parts[0].facing = 1;
    attach_part_to_part(parts, 0, parts, 1);
    EXPECT_NEAR(parts[1].x, 60.0, 1e-9);
    EXPECT_NEAR(parts[1].y, 50.0, 1e-9);

    // A part hung on no part of its list goes as one whose parent is gone,
    // reading nothing before the list.
    parts[1].state = STATE_ACTIVE;
    parts[1].x = 7.0;
    EXPECT_FALSE(attach_part_to_part(parts, -1, parts, 1));
    EXPECT_EQ(parts[1].state, STATE_FREE);
    EXPECT_EQ(parts[1].x, 7.0);

    // Easing goes a divisor's share of the way.
    parts[0].facing = 0;
    parts[0].recoil = 0.0;
    parts[0].x = 90.0;
    parts[0].y = 105.0;
    ease_part_toward_actor(map_enemy_pool, 4, parts, 0, 4, 0);
    EXPECT_DOUBLE_EQ(parts[0].x, 95.0);
}

TEST_F(EnemyToolkit, AttachingCopiesTheOwnersStateAndRestartsTheAge) {
    ActorPart* parts = a.back_parts;
    init_part(parts, 2, 9, 0.0, 0.0, 0, 0);
    parts[2].age = 40;
    parts[2].firing = 1;
    a.facing = 2;
    EXPECT_TRUE(attach_part_to_actor(map_enemy_pool, 4, parts, 2, 1));
    EXPECT_EQ(parts[2].state, STATE_ACTIVE);
    EXPECT_EQ(parts[2].age, 0);  // the state changed from new
    EXPECT_EQ(parts[2].facing, 2);
    EXPECT_EQ(parts[2].firing, 1);
    parts[2].age = 7;
    EXPECT_TRUE(attach_part_to_actor(map_enemy_pool, 4, parts, 2, 0));
    EXPECT_EQ(parts[2].age, 7);
    EXPECT_EQ(parts[2].facing, 0);
    a.state = STATE_DYING;
    EXPECT_TRUE(attach_part_to_actor(map_enemy_pool, 4, parts, 2, 1));
    EXPECT_EQ(parts[2].firing, 0);
    EXPECT_EQ(parts[2].age, 0);
    a.state = STATE_FREE;
    EXPECT_FALSE(attach_part_to_actor(map_enemy_pool, 4, parts, 2, 1));
    EXPECT_EQ(parts[2].state, STATE_FREE);
}

TEST_F(EnemyToolkit, AWalkerLandsWithAStunOnlyAfterMoreThanTwoAirborneFrames) {
    struct Case {
        int16_t airborne_before;
        int16_t want_stun;
    };
    for (const Case c : {Case{2, 0}, Case{3, 32}}) {
        a.x = 300.0;
        a.y = 170.0;
        a.foot_height = 20.0;
        a.vy = 15.0;
        a.facing = 2;
        a.airborne_frames = c.airborne_before;
        a.landing_timer = 0;
        apply_walker_physics(map_enemy_pool, 4, 0.0, 0);
        EXPECT_EQ(a.y, 180.0);
        EXPECT_EQ(a.vy, 0.0);
        EXPECT_EQ(a.airborne_frames, 0);
        EXPECT_EQ(a.landing_timer, c.want_stun);
    }
    // On the ground it walks by its facing; the resolver keeps this frame's speed.
    apply_walker_physics(map_enemy_pool, 4, 2.0, 0);
    EXPECT_EQ(a.vx, 2.0);
    EXPECT_EQ(a.x, 302.0);
    EXPECT_EQ(a.y, 180.0);
    EXPECT_EQ(a.ground_speed, 2.0);
    // In the air: gravity, airborne count; knock-back pushes unless backing off.
    a.x = 300.0;
    a.y = 100.0;
    a.vy = 0.0;
    a.facing = 0;
    a.knockback_speed = 3.0;
    a.knockback_angle = 0;
    apply_walker_physics(map_enemy_pool, 4, 2.0, 0);
    EXPECT_EQ(a.x, 301.0);
    EXPECT_EQ(a.vy, 0.15000000596046448);
    EXPECT_EQ(a.airborne_frames, 1);
    a.turn_back_frames = 5;
    apply_walker_physics(map_enemy_pool, 4, 2.0, 0);
    EXPECT_EQ(a.x, 299.0);
    // Turning, the walker slows by 0.2 a frame.
    a.facing = 1;
    a.vx = 0.5;
    apply_walker_physics(map_enemy_pool, 4, 2.0, 0);
    EXPECT_DOUBLE_EQ(a.vx, 0.3);
}

TEST_F(EnemyToolkit, AFallToAGivenHeightIgnoresTheMap) {
    a.y = 498.0;
    a.vy = 1.0;
    apply_fall_physics(map_enemy_pool, 4, 0, 500.0);
    EXPECT_DOUBLE_EQ(a.vy, 1.0 + 0.07500000298023224);
    EXPECT_DOUBLE_EQ(a.y, 499.0 + 0.07500000298023224);
    apply_fall_physics(map_enemy_pool, 4, 0, 500.0);
    EXPECT_NEAR(a.y, 500.225, 1e-6);
    EXPECT_EQ(a.airborne_frames, 2);
    const double rested_y = a.y;
    apply_fall_physics(map_enemy_pool, 4, 0, 500.0);
    EXPECT_EQ(a.y, rested_y);
    EXPECT_EQ(a.vy, 0.0);
    EXPECT_EQ(a.airborne_frames, 0);

    // Against the map it lands on the floor.
    a.x = 300.0;
    a.y = 175.0;
    a.foot_height = 20.0;
    a.vy = 10.0;
    a.angle = 40;
    apply_fall_physics(map_enemy_pool, 4, 0, -1.0);
    EXPECT_EQ(a.y, 180.0);
    EXPECT_EQ(a.vy, 0.0);
    EXPECT_EQ(a.angle, 0);
}

TEST_F(EnemyToolkit, ATurnBackMarkerSendsTheWalkerBackForItsFrames) {
    set_collision(3, 4, 49);  // kind 0, stops rightward motion
    a.x = 140.0;
    a.y = 170.0;
    a.foot_height = 20.0;
    a.facing = 2;
    a.speed = 2.0;
    a.vx = 1.0;
    EXPECT_TRUE(is_moving_into_map_marker(map_enemy_pool, 4, 0));
    EXPECT_FALSE(is_moving_into_map_marker(map_enemy_pool, 4, 1));
    EXPECT_EQ(turn_back_at_map_marker(map_enemy_pool, 4, 0, 10, 1.5, 0.5), 1);
    EXPECT_EQ(a.turn_back_frames, 9);
    EXPECT_DOUBLE_EQ(a.speed, 1.5);
    a.vx = -1.0;  // now moving away: no new trigger, the back-off goes on
    EXPECT_FALSE(is_moving_into_map_marker(map_enemy_pool, 4, 0));
    EXPECT_EQ(turn_back_at_map_marker(map_enemy_pool, 4, 0, 10, 1.5, 0.5), 0);
    EXPECT_EQ(a.turn_back_frames, 8);
    EXPECT_DOUBLE_EQ(a.speed, 1.0);
    a.knockback_speed = 2.0;  // under knock-back the speed eases to 0
    turn_back_at_map_marker(map_enemy_pool, 4, 0, 10, 1.5, 0.5);
    EXPECT_DOUBLE_EQ(a.speed, 0.5);
    a.knockback_speed = 0.0;
    a.facing = 1;  // while turning the speed is left alone
    turn_back_at_map_marker(map_enemy_pool, 4, 0, 10, 1.5, 0.5);
    EXPECT_DOUBLE_EQ(a.speed, 0.5);
    EXPECT_EQ(a.turn_back_frames, 6);
    a.knockback_speed = 2.0;  // knock-back eases the speed to 0 even while turning
    turn_back_at_map_marker(map_enemy_pool, 4, 0, 10, 1.5, 0.5);
    EXPECT_DOUBLE_EQ(a.speed, 0.0);
    a.knockback_speed = 0.0;

    // A left-stop marker while walking left counts the other way.
    set_collision(3, 4, 48);
    a.turn_back_frames = 0;
    a.facing = 0;
    a.vx = 0.0;
    a.speed = 0.0;
    EXPECT_EQ(turn_back_at_map_marker(map_enemy_pool, 4, 0, 10, 1.5, 0.5), -1);
    EXPECT_EQ(a.turn_back_frames, -9);
    EXPECT_DOUBLE_EQ(a.speed, -0.5);
}

TEST_F(EnemyToolkit, BobSpeedAndHomingFlight) {
    EXPECT_EQ(advance_bob(map_enemy_pool, 4, 10, 128), 7);
    EXPECT_EQ(a.bob_amplitude, 10);
    EXPECT_EQ(advance_bob(map_enemy_pool, 4, 10, 768), -7);  // truncated toward zero
    EXPECT_EQ(a.bob_phase, 896);
    apply_bob(map_enemy_pool, 4, 10, 256, 0);
    EXPECT_EQ(a.bob_phase, 128);
    EXPECT_EQ(a.draw_offset_y, 7);
    apply_bob(map_enemy_pool, 4, 20, 0, 1);
    EXPECT_EQ(a.subtimer, 14);
    EXPECT_EQ(a.draw_offset_y, 7);

    struct SpeedCase {
        int32_t facing;
        double current, want;
    };
    for (const SpeedCase c : {SpeedCase{0, 0.7, -3.0}, SpeedCase{2, -0.7, 3.0}, SpeedCase{1, 0.5, 0.3},
                              SpeedCase{1, -0.1, 0.0}, SpeedCase{1, 0.0, 0.0}}) {
        a.facing = c.facing;
        EXPECT_DOUBLE_EQ(speed_for_facing(map_enemy_pool, 4, 3.0, c.current, 0.2), c.want) << c.facing;
    }

    a.x = 100.0;
    a.y = 100.0;
    a.heading = 0;
    a.speed = 2.0;
    player.x = 100.0;
    player.y = 400.0;  // straight below: angle 256
    steer_toward_player(map_enemy_pool, 4, 10);
    EXPECT_EQ(a.heading, 10);
    EXPECT_EQ(a.angle, 10);
    EXPECT_DOUBLE_EQ(a.vx, cos_table[10] * 2.0);
    EXPECT_GT(a.vy, 0.0);
    EXPECT_DOUBLE_EQ(a.y, 100.0 + a.vy);
}

}  // namespace
