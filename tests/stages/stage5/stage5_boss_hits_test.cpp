// The stage-5 boss's circles as the hit pass meets them, one row a circle:
// its body's two, the near leg's root, middle and end segments' (which pass a
// shot's damage to the body) and the beam cannon's five (the same). The boss
// is laid out by its own first frames; then everything but the row's circle
// is put out of the way (the other parts freed, the body's circles emptied
// for a part's row, the owner's other circles emptied), the owner turned to
// angle 0 facing +1 so that the circle's centre is its own offset from the
// owner's point, and shots come at it from above, below, left and right. A level-4 rifle
// shot overlapping the circle by half a pixel takes its 13 off the body's 2900,
// and dies; one half a pixel short of it misses, and nothing loses a point
// (see stage5to7_hits.h: so a radius a pixel off either way is caught).
#include <cmath>

#include "stages/stage5/handlers.h"
#include "stages/stage5/transforming_boss.h"
#include "tests/support/stage5_fixture.h"
#include "tests/support/stage5to7_hits.h"

namespace stage5_test {
namespace {

using namespace stage5_boss;
using namespace stage_hits;

constexpr int BOSS = 11;
constexpr int32_t BOSS_HIT_POINTS = 2900;
constexpr int16_t BODY = -1, BACK = 0, FRONT = 1;

struct CircleRow {
    const char* name;
    int16_t list;  // BODY, or the part's list
    int16_t part;
    int16_t circle;
    int16_t radius, dx, dy;
};

const CircleRow BOSS_CIRCLES[] = {
    {"body 0", BODY, 0, 0, 26, -28, -51},
    {"body 1", BODY, 0, 1, 20, -2, -9},
    {"near leg root 0", FRONT, NEAR_LEG_ROOT, 0, 16, 6, 0},
    {"near leg root 1", FRONT, NEAR_LEG_ROOT, 1, 16, 36, 0},
    {"near leg root 2", FRONT, NEAR_LEG_ROOT, 2, 16, 66, 0},
    {"near leg middle 0", FRONT, NEAR_LEG_MIDDLE, 0, 16, 6, 0},
    {"near leg middle 1", FRONT, NEAR_LEG_MIDDLE, 1, 16, 36, 0},
    {"near leg middle 2", FRONT, NEAR_LEG_MIDDLE, 2, 16, 66, 0},
    {"near leg end 0", FRONT, NEAR_LEG_END, 0, 8, 8, 0},
    {"near leg end 1", FRONT, NEAR_LEG_END, 1, 8, 8, 20},
    {"cannon 0", BACK, BEAM_CANNON, 0, 18, 0, 0},
    {"cannon 1", BACK, BEAM_CANNON, 1, 18, 30, 0},
    {"cannon 2", BACK, BEAM_CANNON, 2, 18, 60, 0},
    {"cannon 3", BACK, BEAM_CANNON, 3, 18, 90, 0},
    {"cannon 4", BACK, BEAM_CANNON, 4, 18, 120, 0},
};

class Stage5BossHits : public Stage5World {
protected:
    Actor& boss() { return map_enemy_pool[0]; }

    // Laid out and its parts past their first frames.
    void lay_boss() {
        place(map_enemy_pool, 0, BOSS, 1000.0, 2560.0);
        frames(2);
    }

    // Only the row's owner left to hit, at angle 0 facing +1; the circle's
    // centre from the row's offsets.
    void isolate(const CircleRow& row, double& cx, double& cy) {
        Actor& a = boss();
        ActorPart* lists[2] = {a.back_parts, a.front_parts};
        const int counts[2] = {a.back_part_count, a.front_part_count};
        for (int l = 0; l < 2; ++l) {
            for (int i = 0; i < counts[l]; ++i) {
                if (l != row.list || i != row.part) lists[l][i].state = STATE_FREE;
            }
        }
        a.angle = 0;
        a.facing_sign = 1;
        a.draw_offset_y = 0;
        a.x = on_half_pixel(a.x);
        a.y = on_half_pixel(a.y);
        if (row.list == BODY) {
            for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
                if (k != row.circle) a.hit_radius[k] = 0;
            }
            cx = a.x + row.dx;
            cy = a.y + row.dy;
            return;
        }
        for (int16_t& r : a.hit_radius) r = 0;
        ActorPart& p = lists[row.list][row.part];
        ASSERT_EQ(p.state, STATE_ACTIVE);
        ASSERT_GE(p.frame, 0);
        EXPECT_EQ(p.hit_mode, PART_HIT_TO_ACTOR);
        p.angle = 0;
        p.facing_sign = 1;
        p.draw_offset_y = 0;
        p.x = on_half_pixel(p.x);
        p.y = on_half_pixel(p.y);
        for (int k = 0; k < ACTOR_HIT_CIRCLES; ++k) {
            if (k != row.circle) p.hit_radius[k] = 0;
        }
        cx = p.x + row.dx;
        cy = p.y + row.dy;
    }
};

TEST_F(Stage5BossHits, AShotHalfAPixelInsideEachCircleTakesItsDamageOffTheBodyAndOneHalfAPixelShortMisses) {
    for (const CircleRow& row : BOSS_CIRCLES) {
        for (const char* side = ALL_SIDES; *side; ++side) {
            for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
                SCOPED_TRACE(::testing::Message() << row.name << how_far(overlap) << side_name(side_of(*side)));
                SetUp();
                lay_boss();
                ASSERT_EQ(boss().hit_points, BOSS_HIT_POINTS);
                EXPECT_EQ(boss().hit_mode, BODY_HIT_DEFAULT);
                double cx = 0.0, cy = 0.0;
                isolate(row, cx, cy);
                PlayerShot& s = rifle_shot_against(cx, cy, row.radius, side_of(*side), overlap);
                update_hit_detection();
                EXPECT_EQ(boss().hit_points, overlap > 0.0 ? BOSS_HIT_POINTS - RIFLE_LEVEL_4_DAMAGE : BOSS_HIT_POINTS);
                EXPECT_EQ(s.state, overlap > 0.0 ? STATE_DYING : STATE_ACTIVE);
                if (row.list != BODY) {
                    const ActorPart* lists[2] = {boss().back_parts, boss().front_parts};
                    EXPECT_EQ(lists[row.list][row.part].hit_points, 0);
                }
            }
        }
    }
}

// The same circles against the mech's body: the boss and its near leg and
// cannon touch the mech half a pixel in and only push it (a touch that
// hurts nothing: the body's contact is harmless, the parts' mode 3 pushes);
// half a pixel apart is no touch.
TEST_F(Stage5BossHits, EachCircleTouchingTheMechHalfAPixelInPushesWithoutHarmAndHalfAPixelApartMisses) {
    for (const CircleRow& row : BOSS_CIRCLES) {
        for (const char* side = ALL_SIDES; *side; ++side) {
            for (double overlap : {HALF_PIXEL, -HALF_PIXEL}) {
                SCOPED_TRACE(::testing::Message() << row.name << how_far(overlap) << side_name(side_of(*side)));
                SetUp();
                lay_boss();
                double cx = 0.0, cy = 0.0;
                isolate(row, cx, cy);
                mech_against(cx, cy, row.radius, side_of(*side), overlap);
                const bool touch = overlap > 0.0;
                double x = 0.0, y = 0.0;
                if (row.list == BODY) {
                    EXPECT_EQ(hit_test_actor_contact(map_enemy_pool, 0, x, y),
                              touch ? CONTACT_HARMLESS : CONTACT_NO_TOUCH);
                } else {
                    ActorPart* lists[2] = {boss().back_parts, boss().front_parts};
                    EXPECT_EQ(hit_test_part_contact(lists[row.list], row.part, x, y), touch ? PART_HIT_TO_ACTOR : 0);
                }
                update_hit_detection();
                EXPECT_EQ(player.hit_points, MECH_ARMOUR);
                EXPECT_EQ(player.hurt, 0);
            }
        }
    }
}

}  // namespace
}  // namespace stage5_test
