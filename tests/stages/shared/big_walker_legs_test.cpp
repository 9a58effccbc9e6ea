// The big walking bosses' shared legs: what a new leg part sets by its
// segment and side, the walking step (the foot's frame by its phase at each
// edge of its windows, near and far leg; the shin set again from the hip
// only where the stride says so), and the fallen walker's leg.
#include <gtest/gtest.h>

#include "enemies/enemy_toolkit.h"
#include "records/actor_pools.h"
#include "stages/shared/big_walker_legs.h"
#include "records/maths.h"
#include "tests/support/test_support.h"

namespace {

struct Circle {
    int16_t radius, dx, dy;
};

class BigWalkerLegs : public ::testing::Test {
protected:
    Actor& body = map_enemy_pool[0];
    void SetUp() override {
        test_support::reset_game_state();
        init_actor_at(map_enemy_pool, 0, 11, 800.0, 400.0);
        body.state = STATE_ACTIVE;
    }
    ActorPart& leg(int16_t segment, int16_t variant) {
        init_part(body.front_parts, 0, 20, 0.0, 0.0, 256, 0);
        ActorPart& p = body.front_parts[0];
        p.segment = segment;
        p.variant = variant;
        p.hit_radius[4] = 7;  // a circle left from before: a start clears it
        return p;
    }
};

// The near leg (variant 1) stops shots with 3, 3 and 2 circles by segment;
// the far leg has none and keeps its hit mode.
TEST_F(BigWalkerLegs, ANewNearLegSetsItsSegmentsCirclesAndTheFarLegNone) {
    struct Case {
        int16_t segment;
        Circle first, last;
        int count;
    };
    const Case cases[] = {
        {0, {50, 0, 0}, {35, 130, -9}, 3},
        {1, {36, 23, 3}, {30, 147, 3}, 3},
        {2, {44, 34, 0}, {22, 52, 53}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        ActorPart& p = leg(c.segment, 1);
        start_big_walker_leg(body.front_parts, 0);
        EXPECT_EQ(p.state, STATE_ACTIVE);
        EXPECT_EQ(p.hit_mode, 2);
        EXPECT_EQ(p.hit_radius[0], c.first.radius);
        EXPECT_EQ(p.hit_dx[0], c.first.dx);
        EXPECT_EQ(p.hit_dy[0], c.first.dy);
        EXPECT_EQ(p.hit_radius[c.count - 1], c.last.radius);
        EXPECT_EQ(p.hit_dx[c.count - 1], c.last.dx);
        EXPECT_EQ(p.hit_dy[c.count - 1], c.last.dy);
        EXPECT_EQ(p.hit_radius[c.count], 0);
        EXPECT_EQ(p.hit_radius[4], 0);
        EXPECT_EQ(p.contact_damage, 10);

        ActorPart& far = leg(c.segment, 0);
        start_big_walker_leg(body.front_parts, 0);
        EXPECT_EQ(far.state, STATE_ACTIVE);
        EXPECT_EQ(far.hit_mode, 0);
        for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) EXPECT_EQ(far.hit_radius[k], 0) << k;
    }
}

// The fallen hip levels out by 2 a frame on the body and stops at 0; a foot
// stays as it was.
TEST_F(BigWalkerLegs, TheFallenHipLevelsOutByTwoAFrameAndTheFootStays) {
    ActorPart& hip = leg(0, 1);
    start_big_walker_leg(body.front_parts, 0);
    hip.state = STATE_DYING;
    hip.angle = 5;
    topple_big_walker_leg(map_enemy_pool, 0, body.front_parts, 0);
    EXPECT_EQ(hip.angle, 3);
    EXPECT_EQ(hip.x, body.x);
    topple_big_walker_leg(map_enemy_pool, 0, body.front_parts, 0);
    EXPECT_EQ(hip.angle, 1);
    topple_big_walker_leg(map_enemy_pool, 0, body.front_parts, 0);
    EXPECT_EQ(hip.angle, 0);
    topple_big_walker_leg(map_enemy_pool, 0, body.front_parts, 0);
    EXPECT_EQ(hip.angle, 0);

    ActorPart& foot = leg(2, 1);
    start_big_walker_leg(body.front_parts, 0);
    foot.state = STATE_DYING;
    foot.x = 123.0;
    foot.angle = 77;
    topple_big_walker_leg(map_enemy_pool, 0, body.front_parts, 0);
    EXPECT_EQ(foot.x, 123.0);
    EXPECT_EQ(foot.angle, 77);
}

// A standing leg of three parts on the body (hip 0, shin 1, foot 2) of the
// given side, each started; the body stands still, so no phase moves.
class BigWalkerLegWalk : public BigWalkerLegs {
protected:
    void SetUp() override {
        BigWalkerLegs::SetUp();
        build_sin_cos_tables();
        body.ground_speed = 0.0;
    }
    void stand_leg(int16_t variant) {
        for (int16_t s = 0; s < 3; ++s) {
            init_part(body.front_parts, s, 20, s == 0 ? 0.0 : 145.0, 0.0, 256, 0);
            ActorPart& p = body.front_parts[s];
            p.parent_part = static_cast<int16_t>(s - 1);  // the hip's -1: the body
            p.segment = s;
            p.variant = variant;
            start_big_walker_leg(body.front_parts, static_cast<uint16_t>(s));
        }
        body.front_part_count = 3;
    }
};

// The foot's frame by the phase it takes from the shin: lifted (4) strictly
// inside 640 to 896, rising (3) strictly inside 576 to 960 otherwise, flat (2)
// elsewhere; the far leg's frames 6 on.
TEST_F(BigWalkerLegWalk, TheFootsFrameFollowsItsPhaseAtEachEdgeOfItsWindows) {
    const BigWalkerStride stage4 = {96, 240, 176, false};
    struct Case {
        int16_t phase;
        int32_t frame;
    };
    const Case cases[] = {{0, 2},   {576, 2}, {577, 3}, {640, 3}, {641, 4}, {895, 4},
                          {896, 3}, {959, 3}, {960, 2}, {1023, 2}};
    for (int16_t variant : {int16_t{1}, int16_t{0}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "variant " << variant << " phase " << c.phase);
            stand_leg(variant);
            body.front_parts[1].base_angle = c.phase;
            ActorPart& foot = body.front_parts[2];
            ASSERT_TRUE(walk_big_walker_leg(map_enemy_pool, 0, body.front_parts, 2, stage4));
            EXPECT_EQ(foot.base_angle, c.phase);
            EXPECT_EQ(foot.frame, c.frame + (variant == 1 ? 0 : 6));
        }
    }
}

// The stage-2 stride sets the shin again from the hip after the common step:
// hip angle + two thirds of its lift (as the step left it) + the knee (160);
// the stage-4 stride keeps the common step's angle, hip + knee (176) + the
// lift it found (before this frame's drop of 4).
TEST_F(BigWalkerLegWalk, OnlyTheStageTwoStrideSetsTheShinAgainFromTheHip) {
    struct Case {
        const char* name;
        BigWalkerStride stride;
        int16_t want;
    };
    constexpr int16_t HIP_ANGLE = 200, LIFT = 30, DROP = 4;
    const Case cases[] = {
        {"stage 2", {128, 224, 160, true}, static_cast<int16_t>(HIP_ANGLE + LIFT * 2 / 3 + 160)},
        {"stage 4", {96, 240, 176, false}, static_cast<int16_t>(HIP_ANGLE + 176 + LIFT + DROP)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand_leg(1);
        ActorPart& shin = body.front_parts[1];
        body.front_parts[0].angle = HIP_ANGLE;
        shin.base_angle = 0;  // outside the lift window: the lift only drops
        work_a(shin) = LIFT + DROP;  // so it stands at LIFT after this frame's drop
        ASSERT_TRUE(walk_big_walker_leg(map_enemy_pool, 0, body.front_parts, 1, c.stride));
        ASSERT_EQ(work_a(shin), LIFT);
        EXPECT_EQ(shin.angle, c.want);
    }
}

}  // namespace
