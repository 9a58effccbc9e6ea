// The blade mechs of stages 5 and 6 as the hit pass meets them, on a mech
// woken and standing after 60 frames with its parts freed. Its four body
// circles (28 at (0, -28), then 14 at (0, 8), (0, 32) and (0, 56)), one row
// a circle with the others emptied: a level-4 rifle shot overlapping it by
// half a pixel, from any side, takes its 13 off the body's 2200 and dies; one
// half a pixel short of it misses. Stages 2 and 3 give the body two more
// circles (28 at (-36, -22), 20 at (40, -37)); these two have none there: a
// shot half a pixel inside where either would lie, on either side the facing
// could put it, hits nothing. The body touching the mech's body by half a
// pixel is a touch that only pushes (it does not hurt); half a pixel apart
// is no touch. And the blade's circles in a swing (below).
#include <cmath>

#include "tests/support/mech_fixture.h"
#include "tests/support/stage5to7_hits.h"
#include "world/hit_detection.h"

namespace {

using namespace stage_hits;

constexpr int32_t MECH_HIT_POINTS = 2200;
constexpr double STAND_OFF = 420.0;

struct CircleRow {
    const char* name;
    int16_t circle;  // -1: where stages 2 and 3 have one and these have none
    int16_t radius, dx, dy;
    const char* sides;  // where shots come from
};

// A circle's row leaves only that circle on the body, so every side is free;
// the places with no circle keep the body whole, their sides away from it.
const CircleRow BODY_CIRCLES[] = {
    {"circle 0", 0, 28, 0, -28, ALL_SIDES},        {"circle 1", 1, 14, 0, 8, ALL_SIDES},
    {"circle 2", 2, 14, 0, 32, ALL_SIDES},         {"circle 3", 3, 14, 0, 56, ALL_SIDES},
    {"no circle 4 behind", -1, 28, -36, -22, "l"}, {"no circle 4 before", -1, 28, 36, -22, "r"},
    {"no circle 5 before", -1, 20, 40, -37, "a"},  {"no circle 5 behind", -1, 20, -40, -37, "a"},
};

class BladeMechHits : public mech_test::MechWorld {
protected:
    // Woken and standing, its parts freed, its point on half pixels.
    Actor& standing_alone(int stage) {
        enter_stage(stage);
        place_mech(1000.0, STAND_OFF);
        wake();
        frames_at_distance(60, STAND_OFF);
        Actor& a = mech();
        EXPECT_EQ(a.state, STATE_ACTIVE);
        for (int i = 0; i < a.back_part_count; ++i) a.back_parts[i].state = STATE_FREE;
        for (int i = 0; i < a.front_part_count; ++i) a.front_parts[i].state = STATE_FREE;
        a.x = on_half_pixel(a.x);
        a.y = on_half_pixel(a.y);
        a.angle = 0;
        a.draw_offset_y = 0;
        clear_bullets();
        return a;
    }
};

TEST_F(BladeMechHits, AShotHalfAPixelInsideEachBodyCircleTakesItsDamageAndOneHalfAPixelShortMisses) {
    for (int stage : {5, 6}) {
        for (const CircleRow& row : BODY_CIRCLES) {
            for (const char* side = row.sides; *side; ++side) {
                for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
                    SCOPED_TRACE(::testing::Message() << "stage " << stage << ", " << row.name << how_far(overlap)
                                                      << side_name(side_of(*side)));
                    SetUp();
                    Actor& a = standing_alone(stage);
                    ASSERT_EQ(a.hit_points, MECH_HIT_POINTS);
                    EXPECT_EQ(a.hit_mode, BODY_HIT_DEFAULT);
                    player.x = a.x - STAND_OFF;  // out of reach of the body
                    if (row.circle >= 0) {
                        for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
                            if (k != row.circle) a.hit_radius[k] = 0;
                        }
                    }
                    PlayerShot& s = rifle_shot_against(a.x + row.dx, a.y + row.dy, row.radius, side_of(*side), overlap);
                    update_hit_detection();
                    const bool hit = overlap > 0.0 && row.circle >= 0;
                    EXPECT_EQ(a.hit_points, hit ? MECH_HIT_POINTS - RIFLE_LEVEL_4_DAMAGE : MECH_HIT_POINTS);
                    EXPECT_EQ(s.state, hit ? STATE_DYING : STATE_ACTIVE);
                }
            }
        }
    }
}

TEST_F(BladeMechHits, ItsBodyTouchingTheMechByHalfAPixelPushesWithoutHarmAndHalfAPixelApartMisses) {
    for (int stage : {5, 6}) {
        for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << how_far(overlap));
            SetUp();
            Actor& a = standing_alone(stage);
            mech_against(a.x, a.y - 28.0, 28, FROM_ABOVE, overlap);
            double x = 0.0, y = 0.0;
            EXPECT_EQ(hit_test_actor_contact(map_enemy_pool, mech_test::SLOT, x, y),
                      overlap > 0.0 ? CONTACT_HARMLESS : CONTACT_NO_TOUCH);
            if (overlap > 0.0) {
                EXPECT_NEAR(x, a.x, 1e-9);  // circle 0's centre
                EXPECT_NEAR(y, a.y - 28.0, 1e-9);
            }
            update_hit_detection();
            EXPECT_EQ(player.hit_points, MECH_ARMOUR);
            EXPECT_EQ(player.hurt, 0);
        }
    }
}

// The blade in its swing, on both copies (back part 0, front part 4) of both
// stages' mechs, one row a circle: 16 at (8, 0), 14 at (38, 0), (68, 0) and
// (98, 0), 30 at (140, 16), and circle 5 at its rest place, 30 at (140, 16)
// (the frames below 8). Each blade alone on the mech, at angle 0 facing +1 so
// its circles lie along x as its arm holds them, its other circles emptied,
// shown and harmful as the swing makes it (mode 1, then 0). The mech's body
// half a pixel into a circle takes the blade's 14 off its armour, and the
// blade is harmless from then on; half a pixel apart, nothing.
struct BladeRow {
    int16_t circle, radius, dx, dy;
};
const BladeRow BLADE_CIRCLES[] = {{0, 16, 8, 0},  {1, 14, 38, 0},   {2, 14, 68, 0},
                                  {3, 14, 98, 0}, {4, 30, 140, 16}, {5, 30, 140, 16}};
constexpr int16_t BLADE_DAMAGE = 14;

TEST_F(BladeMechHits, TheSwingingBladeTakesFourteenOnceWhereEachCircleTouchesTheMech) {
    for (int stage : {5, 6}) {
        for (bool front : {false, true}) {
            for (const BladeRow& row : BLADE_CIRCLES) {
                for (char side : {'a', 'b', 'l', 'r'}) {
                    for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
                        SCOPED_TRACE(::testing::Message()
                                     << "stage " << stage << (front ? ", front" : ", back") << " blade circle "
                                     << row.circle << how_far(overlap) << side_name(side_of(side)));
                        SetUp();
                        Actor& a = standing_alone(stage);
                        ActorPart& blade = front ? a.front_parts[4] : a.back_parts[0];
                        blade.state = STATE_ACTIVE;  // the one part left
                        EXPECT_EQ(blade.contact_damage, BLADE_DAMAGE);
                        blade.frame = 0;
                        blade.angle = 0;
                        blade.facing_sign = 1;
                        blade.draw_offset_y = 0;
                        blade.x = on_half_pixel(blade.x);
                        blade.y = on_half_pixel(blade.y);
                        blade.hit_mode = PART_HIT_HURTS_ONCE;
                        blade.hit_mode_after = PART_HIT_NONE;
                        for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
                            if (k != row.circle) blade.hit_radius[k] = 0;
                        }
                        EXPECT_EQ(blade.hit_radius[row.circle], row.radius);
                        mech_against(blade.x + row.dx, blade.y + row.dy, row.radius, side_of(side), overlap);
                        update_hit_detection();
                        const bool touch = overlap > 0.0;
                        EXPECT_EQ(player.hit_points, MECH_ARMOUR - (touch ? BLADE_DAMAGE : 0));
                        EXPECT_EQ(blade.hit_mode, touch ? PART_HIT_NONE : PART_HIT_HURTS_ONCE);
                    }
                }
            }
        }
    }
}

// The blade's sixth circle follows its frame through a real swing of the
// visible copy (front part 4, the mech facing left): 50 at (108, 34) from
// frame 10, 40 at (126, 27) on frames 8 and 9, 30 at (140, 16) below 8. The
// swing runs through all three.
TEST_F(BladeMechHits, TheBladesTipCircleFollowsItsFrameThroughASwing) {
    struct Tip {
        int16_t radius, dx, dy;
    };
    const auto tip_for = [](int frame) {
        return frame >= 10 ? Tip{50, 108, 34} : frame >= 8 ? Tip{40, 126, 27} : Tip{30, 140, 16};
    };
    for (int stage : {5, 6}) {
        SCOPED_TRACE(::testing::Message() << "stage " << stage);
        SetUp();
        enter_stage(stage);
        place_mech(1000.0, STAND_OFF);
        wake();
        frames_at_distance(80, STAND_OFF);  // down, and the blade at rest
        mech().age = 1000;                  // clear of its other clocks
        ActorPart& blade = front(4);
        ASSERT_EQ(mech().facing, mech_test::LEFT);
        blade.fire_timer = 1;  // a swing, as the body orders it
        bool seen[3] = {};
        for (int f = 1; f <= 60; ++f) {
            frames_at_distance(1, STAND_OFF);
            if (blade.frame < 0) continue;
            const Tip want = tip_for(blade.frame);
            EXPECT_EQ(blade.hit_radius[5], want.radius) << "frame " << blade.frame;
            EXPECT_EQ(blade.hit_dx[5], want.dx) << "frame " << blade.frame;
            EXPECT_EQ(blade.hit_dy[5], want.dy) << "frame " << blade.frame;
            seen[blade.frame >= 10 ? 0 : blade.frame >= 8 ? 1 : 2] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    }
}

}  // namespace
