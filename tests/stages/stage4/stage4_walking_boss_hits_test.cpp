// The stage-4 walking boss's circles as the hit pass meets them, part by
// part: each circle's radius and offsets, the part's hit mode and hit points,
// and for each circle a rifle shot one pixel inside doing what the row says
// (the body loses the shot's damage, the front leg stops it unharmed) and
// one just touching doing nothing. Arms, knee plates, cannon, mortars, laser
// and the back leg have no circles.
#include "tests/support/stage4_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int WALKING_BOSS = 11;
constexpr int B = PART_LIST_BACK, F = PART_LIST_FRONT;
constexpr double BOSS_X = 600.0;

const PartRow ROWS[] = {
    {"body", BODY, 0, 3, 3100, Meets::HURTS_ACTOR, 0, 2, {{88, -9, -36}, {38, -95, -22}}},
    {"front hip", F, 0, 2, 0, Meets::STOPS, 0, 3, {{50, 0, 0}, {31, 76, 3}, {35, 130, -9}}},
    {"front shin", F, 1, 2, 0, Meets::STOPS, 0, 3, {{36, 23, 3}, {38, 90, -6}, {30, 147, 3}}},
    {"front foot", F, 2, 2, 0, Meets::STOPS, 0, 2, {{44, 34, 0}, {22, 52, 53}}},
    {"front knee plate", F, 3, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"front shoulder", F, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"hand", F, 5, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"front forearm", F, 6, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"mortar 1", F, 7, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"mortar 2", F, 8, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"mortar 3", F, 9, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"mortar 4", F, 10, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"giant laser", F, 11, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back shoulder", B, 0, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back forearm", B, 1, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back hip", B, 2, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back shin", B, 3, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back foot", B, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"back knee plate", B, 5, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"shell cannon", B, 6, 0, 0, Meets::NOTHING, 0, 0, {}},
};

class WalkingBossHits : public stage4_test::Stage4World {};

TEST_F(WalkingBossHits, EachCircleHitsOnePixelInsideAndMissesJustTouching) {
    stage_phase = PHASE_PLAY;
    player.x = 300.0;
    view_at(BOSS_X - 320.0, stage4_test::VIEW_TOP);
    place(map_enemy_pool, 0, WALKING_BOSS, BOSS_X, 1500.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[0].state, STATE_ACTIVE);
    for (const PartRow& row : ROWS) check_row(map_enemy_pool, 0, row);
}

// Touching the body does the mech no harm but shoves it straight left (its
// push is left-only) with the body's contact push of 4.
TEST_F(WalkingBossHits, TouchingTheBodyShovesTheMechLeftWithoutHarm) {
    stage_phase = PHASE_PLAY;
    player.x = 300.0;
    view_at(BOSS_X - 320.0, stage4_test::VIEW_TOP);
    place(map_enemy_pool, 0, WALKING_BOSS, BOSS_X, 1500.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[0].state, STATE_ACTIVE);
    check_body_push(map_enemy_pool, 0, 2, 512, 4.0);
}

}  // namespace
