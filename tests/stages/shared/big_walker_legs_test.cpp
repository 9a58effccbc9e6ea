// The big walking bosses' shared legs: what a new leg part sets by its
// segment and side, and the fallen walker's leg.
#include <gtest/gtest.h>

#include "enemies/enemy_toolkit.h"
#include "records/actor_pools.h"
#include "stages/shared/big_walker_legs.h"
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

}  // namespace
