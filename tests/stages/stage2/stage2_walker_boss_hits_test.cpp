// The stage-2 walker boss's circles as the hit pass meets them, part by part:
// each circle's radius and offsets, the part's hit mode and hit points, and
// for each circle a rifle shot (or the mech's touch) one pixel inside doing
// what the row says and one just touching doing nothing. The punching arm is
// met twice: standing (it stops shots) and punching (shots pass, its touch
// costs the mech 17).
#include "tests/support/stage2_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int WALKER_BOSS = 11;
constexpr int B = PART_LIST_BACK, F = PART_LIST_FRONT;
constexpr int PUNCH_ARM = 4;

const PartRow ROWS[] = {
    {"body", BODY, 0, 3, 2700, Meets::HURTS_ACTOR, 0, 2, {{88, -9, -36}, {38, -95, -22}}},
    {"front hip", F, 0, 2, 0, Meets::STOPS, 0, 3, {{50, 0, 0}, {31, 76, 3}, {35, 130, -9}}},
    {"front shin", F, 1, 2, 0, Meets::STOPS, 0, 3, {{36, 23, 3}, {38, 90, -6}, {30, 147, 3}}},
    {"front foot", F, 2, 2, 0, Meets::STOPS, 0, 2, {{44, 34, 0}, {22, 52, 53}}},
    {"gatling", F, 3, 2, 0, Meets::STOPS, 0, 3, {{9, -10, 0}, {9, 0, 0}, {9, 10, 0}}},
    {"punching arm", F, 4, 2, 0, Meets::STOPS, 0, 6,
     {{16, 9, 3}, {16, 38, 3}, {20, 61, 18}, {20, 61, -18}, {14, 87, 35}, {14, 87, -35}}},
    {"arm link", F, 5, 2, 0, Meets::STOPS, 0, 4, {{15, 0, 0}, {15, 28, 0}, {15, 56, 0}, {24, 88, 0}}},
    {"front upper arm", F, 6, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"front forearm", F, 7, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back upper arm", B, 0, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back forearm", B, 1, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back hip", B, 2, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back shin", B, 3, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back foot", B, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"beam cannon", B, 5, 0, 0, Meets::NOTHING, 0, 0, {}},
};

const PartRow PUNCHING = {"punching arm, punching", F, PUNCH_ARM, 1, 0, Meets::HURTS_MECH, 17, 6,
                          {{16, 9, 3}, {16, 38, 3}, {20, 61, 18}, {20, 61, -18}, {14, 87, 35}, {14, 87, -35}}};

class Stage2WalkerBossHits : public stage2_test::Stage2World {};

TEST_F(Stage2WalkerBossHits, EachCircleHitsOnePixelInsideAndMissesJustTouching) {
    player.x = 1000.0;
    player.y = stage2_test::STANDING_Y;
    view_at(1600.0 - 320.0, 150.0);
    place(map_enemy_pool, 0, WALKER_BOSS, 1600.0, 560.0);
    frames(2);
    Actor& boss = map_enemy_pool[0];
    ASSERT_EQ(boss.state, STATE_ACTIVE);
    for (const PartRow& row : ROWS) check_row(map_enemy_pool, 0, row);
    // The fight's first punch: charged while it stands, then shot out.
    ActorPart& punch = boss.front_parts[PUNCH_ARM];
    boss_triggers[2] = 1;
    for (int f = 0; f < 400 && punch.fire_timer != 1; ++f) frame();
    ASSERT_EQ(punch.fire_timer, 1);
    EXPECT_EQ(punch.contact_damage, PUNCHING.contact_damage);
    check_row(map_enemy_pool, 0, PUNCHING);
}

// Touching the body does the mech no harm but shoves it straight left (its
// push is left-only) with the body's contact push of 4.
TEST_F(Stage2WalkerBossHits, TouchingTheBodyShovesTheMechLeftWithoutHarm) {
    player.x = 1000.0;
    player.y = stage2_test::STANDING_Y;
    view_at(1600.0 - 320.0, 150.0);
    place(map_enemy_pool, 0, WALKER_BOSS, 1600.0, 560.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[0].state, STATE_ACTIVE);
    check_body_push(map_enemy_pool, 0, 2, 512, 4.0);
}

}  // namespace
