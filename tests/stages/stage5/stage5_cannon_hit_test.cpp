// The stage-5 boss's beam cannon as the hit pass meets it: after its first
// frame its first circle (radius 18 at the cannon's point) takes a rifle shot
// whose circle overlaps it by a pixel, and the damage goes to the boss's body;
// a shot just touching it (1 px farther, as far as both radii) misses, and
// neither the body nor the cannon loses anything.
#include <gtest/gtest.h>

#include "stages/stage5/handlers.h"
#include "tests/support/shot_world.h"
#include "world/hit_detection.h"

namespace {

using namespace shot_test;

constexpr double AX = 320.0, AY = 200.0;
constexpr int16_t CANNON_RADIUS = 18;
constexpr int32_t RIFLE_LEVEL_4_DAMAGE = 13;

class CannonHits : public ShotWorld {};

TEST_F(CannonHits, AShotOnePixelInsideItsFirstCircleHurtsTheBodyAndOneOutsideMisses) {
    for (int16_t overlap : {1, 0}) {
        SCOPED_TRACE(overlap ? "one pixel inside" : "just touching");
        SetUp();
        stage_number = 5;
        asset_half = SECOND_SHEET_SET;
        Actor& a = place_actor(map_enemy_pool, 3, AX, AY, BODY_HIT_DEFAULT, 0);
        a.front_part_count = 1;
        ActorPart& p = a.front_parts[0];
        p = ActorPart{};
        p.state = STATE_NEW;
        p.facing_sign = 1;
        stage5_boss_beam_cannon_update(map_enemy_pool, 3, a.front_parts, 0);
        ASSERT_EQ(p.state, STATE_ACTIVE);
        ASSERT_GE(p.frame, 0);
        EXPECT_EQ(p.hit_mode, PART_HIT_TO_ACTOR);
        EXPECT_EQ(p.hit_radius[0], CANNON_RADIUS);
        EXPECT_EQ(p.hit_dx[0], 0);
        EXPECT_EQ(p.hit_dy[0], 0);
        // A rifle shot moving along x, its circle straight above the cannon's point.
        PlayerShot& s = shot_after_first_update(0, SHOT_RIFLE, 4, p.x, p.y - 100.0, 0);
        const int16_t reach = static_cast<int16_t>(CANNON_RADIUS + s.hit_radius[0] - overlap);
        s.hit_x[0] = static_cast<int16_t>(p.x);
        s.hit_y[0] = static_cast<int16_t>(p.y + p.draw_offset_y - reach);
        for (int k = 1; k < PLAYER_SHOT_CIRCLES; ++k) s.hit_radius[k] = 0;
        const int32_t part_points = p.hit_points;
        update_hit_detection();
        EXPECT_EQ(a.hit_points, overlap ? 100 - RIFLE_LEVEL_4_DAMAGE : 100);
        EXPECT_EQ(p.hit_points, part_points);
        EXPECT_EQ(s.state, overlap ? STATE_DYING : STATE_ACTIVE);
    }
}

}  // namespace
