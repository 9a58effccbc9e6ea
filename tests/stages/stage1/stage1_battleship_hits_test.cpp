// The stage-1 land battleship's circles as the hit pass meets them: dormant,
// nothing of it can be hit (its hull's hit mode 0 keeps every shot off);
// awake, the core (its life, 1800) and the three turrets (440 each) take a
// rifle shot one pixel inside their circles and miss one just touching,
// while the hull, tracks, main guns and anti-aircraft guns have no circles.
#include "tests/support/stage1_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int BATTLESHIP = 10;
constexpr int F = PART_LIST_FRONT;

#define CORE_CIRCLES 5, {{65, -29, -9}, {36, -91, -37}, {40, 23, -32}, {19, 24, 42}, {12, -76, 45}}
#define TURRET_CIRCLE 1, {{40, 0, 16}}

const PartRow AWAKE[] = {
    {"hull", BODY, 0, 7, 10, Meets::NOTHING, 0, 0, {}},
    {"rear track", F, 0, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"front track", F, 1, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"core", F, 2, 5, 1800, Meets::HURTS_PART, 0, CORE_CIRCLES},
    {"anti-aircraft gun 1", F, 3, 0, 500, Meets::NOTHING, 0, 0, {}},
    {"anti-aircraft gun 2", F, 4, 0, 500, Meets::NOTHING, 0, 0, {}},
    {"anti-aircraft gun 3", F, 5, 0, 500, Meets::NOTHING, 0, 0, {}},
    {"main gun, left", F, 6, 0, 900, Meets::NOTHING, 0, 0, {}},
    {"main gun, right", F, 7, 0, 900, Meets::NOTHING, 0, 0, {}},
    {"turret 1", F, 8, 5, 440, Meets::HURTS_PART, 0, TURRET_CIRCLE},
    {"turret 2", F, 9, 5, 440, Meets::HURTS_PART, 0, TURRET_CIRCLE},
    {"turret 3", F, 10, 5, 440, Meets::HURTS_PART, 0, TURRET_CIRCLE},
};

// Dormant, the core and the turrets stand with their circles and hit mode,
// but the hull's hit mode 0 keeps the shots off them.
const PartRow DORMANT[] = {
    {"hull, dormant", BODY, 0, 0, 10, Meets::NOTHING, 0, 0, {}},
    {"core, dormant", F, 2, 5, 1800, Meets::NOTHING, 0, CORE_CIRCLES},
    {"turret 1, dormant", F, 8, 5, 440, Meets::NOTHING, 0, TURRET_CIRCLE},
    {"turret 2, dormant", F, 9, 5, 440, Meets::NOTHING, 0, TURRET_CIRCLE},
    {"turret 3, dormant", F, 10, 5, 440, Meets::NOTHING, 0, TURRET_CIRCLE},
};
#undef CORE_CIRCLES
#undef TURRET_CIRCLE

// Waking clears the map's barrier, which the stage fixture does not reset:
// put back as it was for the tests that follow.
class BattleshipHits : public stage1_test::Stage1World {
protected:
    void SetUp() override {
        Stage1World::SetUp();
        barrier_before_ = map_barrier_cleared;
    }
    void TearDown() override {
        map_barrier_cleared = barrier_before_;
        Stage1World::TearDown();
    }

private:
    uint8_t barrier_before_ = 0;
};

TEST_F(BattleshipHits, ItsCoreAndTurretsTakeShotsOnePixelInsideOnceAwakeAndNothingBefore) {
    player.x = 1000.0;
    player.y = 300.0;
    view_at(1000.0);
    place(map_enemy_pool, 0, BATTLESHIP, 1500.0, 300.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[0].substate, 2);
    for (const PartRow& row : DORMANT) check_row(map_enemy_pool, 0, row);
    // Woken with the view's right edge past it: it comes in from the left.
    boss_triggers[0] = 1;
    view_at(900.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[0].substate, 1);
    for (const PartRow& row : AWAKE) check_row(map_enemy_pool, 0, row);
}

}  // namespace
