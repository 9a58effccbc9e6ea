// The stage-2 gunship's circles as the hit pass meets them: the body's five
// and the hull's three all pass a rifle shot one pixel inside on to the body
// (2200 hit points), one just touching misses; the upper hull, engine pods,
// turret and missile bay have no circles.
#include "tests/support/stage2_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int GUNSHIP = 10;
constexpr int B = PART_LIST_BACK;
constexpr int SLOT = 1;

const PartRow ROWS[] = {
    {"body", BODY, 0, 3, 2200, Meets::HURTS_ACTOR, 0, 5,
     {{20, -122, -87}, {20, -87, -87}, {20, 87, -87}, {20, 122, -87}, {55, 0, -33}}},
    {"upper hull", B, 0, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"hull", B, 1, 3, 0, Meets::HURTS_ACTOR, 0, 3, {{36, -140, 18}, {36, 140, 18}, {36, 0, 55}}},
    {"engine pod, left", B, 2, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"engine pod, right", B, 3, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"engine pod, below", B, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"turret", B, 5, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"missile bay", B, 6, 0, 0, Meets::NOTHING, 0, 0, {}},
};

class GunshipHits : public stage2_test::Stage2World {};

TEST_F(GunshipHits, EachCircleHitsOnePixelInsideAndMissesJustTouching) {
    player.x = 900.0;
    player.y = stage2_test::STANDING_Y;
    place(map_enemy_pool, SLOT, GUNSHIP, 900.0, 80.0);
    frames(2);
    const Actor& gunship = map_enemy_pool[SLOT];
    ASSERT_EQ(gunship.state, STATE_ACTIVE);
    // The view over it where it waits above the map, so its body circles are
    // on screen (the pass skips those that are not).
    view_at(gunship.x - 320.0, gunship.y - 240.0);
    for (const PartRow& row : ROWS) check_row(map_enemy_pool, SLOT, row);
}

}  // namespace
