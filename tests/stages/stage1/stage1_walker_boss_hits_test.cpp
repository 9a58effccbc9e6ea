// The stage-1 walker boss's circles as the hit pass meets them, part by part:
// each circle's radius and offsets, the part's hit mode and hit points, and
// for each circle a rifle shot (or the mech's touch) one pixel inside doing
// what the row says and one just touching doing nothing.
#include "tests/support/stage1_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int WALKER_BOSS = 11;
constexpr int B = PART_LIST_BACK, F = PART_LIST_FRONT;

// An outer leg's hip or knee, and a middle leg's hip or knee: three circles
// along the segment.
#define LEG_JOINT 3, {{16, 6, 0}, {16, 36, 0}, {16, 66, 0}}

const PartRow ROWS[] = {
    {"hull", BODY, 0, 4, 1, Meets::STOPS, 0, 5, {{35, -128, 52}, {50, -55, 39}, {58, 39, 33}, {48, 128, 34}, {25, 49, -48}}},
    {"left arm", F, 3, 5, 750, Meets::HURTS_PART, 0, 3, {{24, 0, -45}, {24, 0, 0}, {24, 0, 45}}},
    {"right arm", F, 5, 5, 750, Meets::HURTS_PART, 0, 3, {{24, 0, -45}, {24, 0, 0}, {24, 0, 45}}},
    {"left arm gun", F, 2, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"right arm gun", F, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"crab launcher", F, 1, 0, 1200, Meets::NOTHING, 0, 0, {}},
    {"front-left hip", F, 6, 2, 0, Meets::STOPS, 0, LEG_JOINT},
    {"front-left knee", F, 7, 2, 0, Meets::STOPS, 0, LEG_JOINT},
    {"front-right hip", F, 9, 2, 0, Meets::STOPS, 0, LEG_JOINT},
    {"front-right knee", F, 10, 2, 0, Meets::STOPS, 0, LEG_JOINT},
    {"front-left foot", F, 8, 2, 0, Meets::STOPS, 0, 6,
     {{38, 7, 5}, {28, 69, 16}, {20, 114, 16}, {18, 149, 12}, {16, 183, 8}, {12, 210, 4}}},
    {"front-right foot", F, 11, 2, 0, Meets::STOPS, 0, 6,
     {{38, 7, -5}, {28, 69, -16}, {20, 114, -16}, {18, 149, -12}, {16, 183, -8}, {12, 210, -4}}},
    {"middle front hip", F, 12, 2, 0, Meets::STOPS, 0, LEG_JOINT},
    {"middle front knee", F, 13, 2, 0, Meets::STOPS, 0, LEG_JOINT},
    {"middle front foot", F, 14, 2, 0, Meets::STOPS, 0, 6,
     {{26, 0, 0}, {23, 48, 0}, {21, 90, 0}, {18, 129, 0}, {18, 163, 0}, {14, 196, 0}}},
    {"middle rear hip", B, 0, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"middle rear knee", B, 1, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"middle rear foot", B, 2, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear-left hip", B, 3, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear-left knee", B, 4, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear-left foot", B, 5, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear-right hip", B, 6, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear-right knee", B, 7, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear-right foot", B, 8, 0, 0, Meets::NOTHING, 0, 0, {}},
    {"rear exhaust under a rear-left foot", B, 9, 0, 0, Meets::NOTHING, 0, 1, {{13, -60, 0}}},
    {"rear exhaust under a rear-right foot", B, 10, 0, 0, Meets::NOTHING, 0, 1, {{13, -60, 0}}},
    {"rear exhaust under the middle rear foot", B, 11, 0, 0, Meets::NOTHING, 0, 1, {{13, -60, 0}}},
};
#undef LEG_JOINT

// The front exhausts while their feet come down (hit mode 1): a touch costs
// the mech 10.
const PartRow COMING_DOWN[] = {
    {"front exhaust under the front-left foot", F, 17, 1, 0, Meets::HURTS_MECH, 10, 1, {{13, -60, 0}}},
    {"front exhaust under the front-right foot", F, 18, 1, 0, Meets::HURTS_MECH, 10, 1, {{13, -60, 0}}},
    {"front exhaust under the middle front foot", F, 19, 1, 0, Meets::HURTS_MECH, 10, 1, {{13, -60, 0}}},
};

class WalkerBossHits : public stage1_test::Stage1World {};

TEST_F(WalkerBossHits, EachCircleHitsOnePixelInsideAndMissesJustTouching) {
    player.x = 1500.0;
    player.y = 300.0;
    view_at(2000.0 - 320.0);
    place(map_enemy_pool, 0, WALKER_BOSS, 2000.0, 300.0);
    frames(2);
    ASSERT_EQ(map_enemy_pool[0].state, STATE_ACTIVE);
    for (const PartRow& row : ROWS) check_row(map_enemy_pool, 0, row);
    // Walking: each front exhaust met on a frame its foot comes down.
    boss_triggers[1] = 1;
    for (const PartRow& row : COMING_DOWN) {
        const ActorPart& exhaust = map_enemy_pool[0].front_parts[row.index];
        for (int f = 0; f < 600 && exhaust.hit_mode != PART_HIT_HURTS_ONCE; ++f) frame();
        ASSERT_EQ(exhaust.hit_mode, PART_HIT_HURTS_ONCE) << row.what;
        view_at(exhaust.x - 320.0);  // the touch is tested only on screen
        check_row(map_enemy_pool, 0, row);
    }
}

}  // namespace
