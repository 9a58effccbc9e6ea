// The biped mech mid-boss's circles as the hit pass meets them, in the
// members of stages 2, 3 and 4: the body (2200 hit points, six circles in
// stages 2 and 3, four in stage 4) takes a rifle shot one pixel inside each
// circle and misses one just touching; every arm, leg, mortar and cannon part
// has hit mode 0 and no circles but the punches of stages 2 and 3 (idle: hit
// mode 0 with their four circles, neither shot nor touched); and the stage-2
// punch at full reach (hit
// mode 1) costs the mech's touch 12 one pixel inside its four circles and
// nothing just touching, while shots pass through it.
#include <string>
#include <vector>

#include "tests/support/mech_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;

constexpr int B = PART_LIST_BACK;
constexpr int BACK_PUNCH = 0, FRONT_PUNCH = 3;  // stages 2 and 3; stage 4 has none
constexpr int PART_TARGET_MARKER = 13, PART_DASH_FLAME = 42;

#define PUNCH_CIRCLES 4, {{16, 8, 0}, {14, 38, 0}, {14, 68, 0}, {14, 98, 0}}

const CircleRow SIX[ACTOR_HIT_CIRCLES] = {{28, 0, -28}, {14, 0, 8}, {14, 0, 32}, {14, 0, 56}, {28, -36, -22}, {20, 40, -37}};

PartRow body_row(int circles) {
    PartRow row = {"body", BODY, 0, 3, 2200, Meets::HURTS_ACTOR, 0, circles, {}};
    for (int c = 0; c < circles; ++c) row.circles[c] = SIX[c];
    return row;
}

class BipedMechHits : public mech_test::MechWorld {};

TEST_F(BipedMechHits, TheBodyTakesShotsOnePixelInsideAndItsPartsHaveNoCircles) {
    struct Case {
        int stage;
        int circles;
    };
    for (const Case& c : {Case{2, 6}, Case{3, 6}, Case{4, 4}}) {
        SCOPED_TRACE(c.stage);
        SetUp();
        enter_stage(c.stage);
        place_mech(1000.0);
        frame();
        check_row(map_enemy_pool, mech_test::SLOT, body_row(c.circles));
        const Actor& a = mech();
        for (int list = PART_LIST_BACK; list <= PART_LIST_FRONT; ++list) {
            const int count = list == B ? a.back_part_count : a.front_part_count;
            for (int i = 0; i < count; ++i) {
                const ActorPart& p = list == B ? a.back_parts[i] : a.front_parts[i];
                if (p.type == PART_TARGET_MARKER || p.type == PART_DASH_FLAME) continue;  // common parts
                const bool punch = c.stage != 4 && i == (list == B ? BACK_PUNCH : FRONT_PUNCH);
                const PartRow row = punch ? PartRow{"idle punch", list, i, 0, 0, Meets::NOTHING, 0, PUNCH_CIRCLES}
                                          : PartRow{"part", list, i, 0, 0, Meets::NOTHING, 0, 0, {}};
                SCOPED_TRACE(i);
                check_row(map_enemy_pool, mech_test::SLOT, row);
            }
        }
    }
}

TEST_F(BipedMechHits, TheStageTwoPunchAtFullReachHurtsTheTouchBy12) {
    // The player 100 px to its left: it faces left, shows its left punch and
    // throws it.
    enter_stage(2);
    place_mech(1000.0, 100.0);
    wake();
    mech().age = 0;
    player.y = mech().y;
    const ActorPart& punch = back(BACK_PUNCH);
    for (int f = 0; f < 40 && punch.hit_mode != PART_HIT_HURTS_ONCE; ++f) frames_at_distance(1, 100.0);
    ASSERT_EQ(punch.hit_mode, PART_HIT_HURTS_ONCE);
    scroll_x = -(punch.x - 320.0);  // the touch is tested only on screen
    const PartRow row = {"left punch at full reach", B, BACK_PUNCH, 1, 0, Meets::HURTS_MECH, 12, PUNCH_CIRCLES};
    check_row(map_enemy_pool, mech_test::SLOT, row);
    EXPECT_EQ(front(FRONT_PUNCH).frame, -1);  // the other copy hidden, so never met
}

// Touching the body costs the mech nothing and knocks it back with the
// member's contact push: 4 in stages 2 and 3, the default 2.4 in stage 4.
TEST_F(BipedMechHits, TouchingTheBodyKnocksTheMechBackByTheMembersPush) {
    struct Case {
        int stage, circles;
        double push;
    };
    for (const Case& c : {Case{2, 6, 4.0}, Case{3, 6, 4.0}, Case{4, 4, 2.4}}) {
        SCOPED_TRACE(c.stage);
        SetUp();
        enter_stage(c.stage);
        place_mech(1000.0);
        frame();
        check_body_push(map_enemy_pool, mech_test::SLOT, c.circles, -1, c.push);
    }
}

#undef PUNCH_CIRCLES

}  // namespace
