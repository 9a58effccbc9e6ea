// The stage-3 spider walker's circles as the hit pass meets them: the body
// (1600 hit points, three circles) takes a rifle shot one pixel inside each
// circle and misses one just touching; the lower legs' segments stop such a
// shot unharmed; the upper legs carry the same circles by their frame but hit
// mode 0, so shots pass; the arms have no circles.
#include "tests/support/stage3_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int SPIDER = 13;
constexpr int SLOT = 2;
constexpr int B = PART_LIST_BACK, F = PART_LIST_FRONT;

// A leg segment's circles by its frame (the segment number, less 6 for the
// upper legs).
#define HIP_CIRCLES 2, {{16, 6, 0}, {16, 36, 0}}
#define LEFT_SHIN_CIRCLES 2, {{16, 6, 0}, {16, 32, 24}}
#define RIGHT_SHIN_CIRCLES 2, {{16, 6, 0}, {16, 32, -24}}
#define FOOT_CIRCLES 5, {{16, 36, 0}, {16, 66, 0}, {16, 96, 0}, {16, 126, 0}, {16, 156, 0}}

const PartRow ROWS[] = {
    {"body", BODY, 0, 3, 1600, Meets::HURTS_ACTOR, 0, 3, {{38, 0, 3}, {17, -41, 15}, {17, 41, 15}}},
    {"lower left hip (segment 0)", B, 0, 2, 0, Meets::STOPS, 0, HIP_CIRCLES},
    {"lower left shin (segment 2)", B, 1, 2, 0, Meets::STOPS, 0, LEFT_SHIN_CIRCLES},
    {"lower left foot (segment 4)", B, 2, 2, 0, Meets::STOPS, 0, FOOT_CIRCLES},
    {"lower right hip (segment 1)", B, 3, 2, 0, Meets::STOPS, 0, HIP_CIRCLES},
    {"lower right shin (segment 3)", B, 4, 2, 0, Meets::STOPS, 0, RIGHT_SHIN_CIRCLES},
    {"lower right foot (segment 5)", B, 5, 2, 0, Meets::STOPS, 0, FOOT_CIRCLES},
    {"upper left hip (segment 7)", B, 6, 0, 0, Meets::NOTHING, 0, HIP_CIRCLES},
    {"upper left shin (segment 9)", B, 7, 0, 0, Meets::NOTHING, 0, RIGHT_SHIN_CIRCLES},
    {"upper left foot (segment 11)", B, 8, 0, 0, Meets::NOTHING, 0, FOOT_CIRCLES},
    {"upper right hip (segment 6)", B, 9, 0, 0, Meets::NOTHING, 0, HIP_CIRCLES},
    {"upper right shin (segment 8)", B, 10, 0, 0, Meets::NOTHING, 0, LEFT_SHIN_CIRCLES},
    {"upper right foot (segment 10)", B, 11, 0, 0, Meets::NOTHING, 0, FOOT_CIRCLES},
    {"left shoulder", F, 0, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"left elbow", F, 1, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"left beam emitter", F, 2, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"right shoulder", F, 3, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"right elbow", F, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"right beam emitter", F, 5, 0, 0, Meets::NOTHING, 0, 0, {}},
};
#undef HIP_CIRCLES
#undef LEFT_SHIN_CIRCLES
#undef RIGHT_SHIN_CIRCLES
#undef FOOT_CIRCLES

class SpiderHits : public stage3_test::Stage3World {};

TEST_F(SpiderHits, EachCircleHitsOnePixelInsideAndMissesJustTouching) {
    view_at(320.0, 800.0);
    player.x = 640.0;
    player.y = 1180.0;
    place(map_enemy_pool, SLOT, SPIDER, 660.0, 1000.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[SLOT].state, STATE_ACTIVE);
    for (const PartRow& row : ROWS) check_row(map_enemy_pool, SLOT, row);
}

}  // namespace
