// The stage-3 tentacle boss's circles as the hit pass meets them: the core
// (its only target, out of reach until the fight) and every part of the six
// tentacles, each circle's radius and offsets, the part's hit mode, hit points
// and contact damage, and for each circle a rifle shot (or the mech's touch)
// one pixel inside doing what the row says and one just touching doing
// nothing. The tentacles' roots and segments stop shots on easy and normal and
// also hurt the touch on hard and insane; their tips only stop shots.
#include <vector>

#include "tests/support/stage3_fixture.h"
#include "tests/support/stages1to4_hit_probe.h"

namespace {

using namespace stages1to4_hits;
using stage3_test::BOSS_SLOT;

constexpr int BOSS = 11;
constexpr int F = PART_LIST_FRONT;
constexpr int CORE = 0;
constexpr int TENTACLE_CONTACT = 12;

// The core: three circles across, 2500 hit points.
#define CORE_CIRCLES 3, {{12, -31, 0}, {22, 0, 0}, {12, 31, 0}}

// The tips of the six tentacles (long A and B, medium A, short A and B,
// medium B); every other front part from 2 to 37 is a root or a segment.
constexpr int TIPS[] = {9, 17, 23, 27, 31, 37};

bool is_tip(int index) {
    for (int t : TIPS) {
        if (t == index) return true;
    }
    return false;
}

std::vector<PartRow> tentacle_rows(int segment_mode, Meets segment_meets) {
    std::vector<PartRow> rows;
    for (int i = 2; i <= 37; ++i) {
        if (is_tip(i)) {
            rows.push_back({"tip", F, i, 2, 0, Meets::STOPS, TENTACLE_CONTACT, 1, {{24, 0, 0}}});
        } else {
            rows.push_back({"root or segment", F, i, static_cast<int16_t>(segment_mode), 0, segment_meets,
                            TENTACLE_CONTACT, 2, {{16, 19, 0}, {16, 50, 0}}});
        }
    }
    return rows;
}

class TentacleBossHits : public stage3_test::Stage3World {
protected:
    Actor& boss() { return map_enemy_pool[BOSS_SLOT]; }

    void stand() {
        view_at(400.0, 20.0);
        player.x = 700.0;
        player.y = 358.0;
        place(map_enemy_pool, BOSS_SLOT, BOSS, 740.0, 240.0);
        frame();
    }

    // Every tentacle part moved into the view, so the touch is tested.
    void tentacles_into_view() {
        for (int i = 2; i <= 37; ++i) {
            boss().front_parts[i].x = 600.0;
            boss().front_parts[i].y = 200.0;
        }
    }
};

TEST_F(TentacleBossHits, TheCoreCannotBeHitBeforeTheFightAndTakesTheShotsInIt) {
    stand();
    frames(2);
    const PartRow waiting = {"core, waiting", F, CORE, 0, 2500, Meets::NOTHING, 0, CORE_CIRCLES};
    check_row(map_enemy_pool, BOSS_SLOT, waiting);
    EXPECT_EQ(boss().hit_mode, 0);
    boss_triggers[0] = 1;
    frames(2);
    const PartRow fighting = {"core, fighting", F, CORE, 5, 2500, Meets::HURTS_PART, 0, CORE_CIRCLES};
    check_row(map_enemy_pool, BOSS_SLOT, fighting);
    EXPECT_EQ(boss().hit_mode, 7);
    for (int c = 0; c < ACTOR_HIT_CIRCLES; ++c) EXPECT_EQ(boss().hit_radius[c], 0) << c;
}

TEST_F(TentacleBossHits, ItsTentaclesStopShotsAndOnHardAndInsaneTheirSegmentsHurtTheTouch) {
    struct Case {
        int difficulty;
        int segment_mode;
        Meets segment_meets;
    };
    const Case cases[] = {{DIFFICULTY_EASY, 2, Meets::STOPS},
                          {DIFFICULTY_NORMAL, 2, Meets::STOPS},
                          {DIFFICULTY_HARD, 7, Meets::STOPS_AND_HURTS_MECH},
                          {DIFFICULTY_INSANE, 7, Meets::STOPS_AND_HURTS_MECH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        SetUp();
        difficulty = static_cast<int16_t>(c.difficulty);
        stand();
        boss_triggers[0] = 1;
        frames(2);
        ASSERT_EQ(boss().front_part_count, 38);
        tentacles_into_view();
        for (const PartRow& row : tentacle_rows(c.segment_mode, c.segment_meets)) {
            SCOPED_TRACE(row.index);
            check_row(map_enemy_pool, BOSS_SLOT, row);
        }
    }
}

}  // namespace
