// The falling walker wreck that the second set's big walker and the first
// set's heavy walker share, on a floored map, for two rows written like
// theirs (the walkers' own rows are not read here): its start (blast, half
// foot height, age 0, airborne, the state after death), that it lands on
// exactly one frame and was still falling the frame before, the foot height
// it ends at, and the two rings of eleven puffs at the row's knees on the
// landing frame and at neither knee before it.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/walker_wreck.h"
#include "tests/support/second_set_fixture.h"
#include "world/effects.h"

namespace {

using second_set_test::FLOOR_Y;

constexpr double BACK_KNEE_X = 100.0, FRONT_KNEE_X = 500.0;
constexpr int PUFFS_PER_KNEE = 6 + 5;  // the two rings of a small-puffs burst
constexpr int16_t MEDIUM_PUFF = 2;  // spawned as EFFECT_DECELERATING + 2

// Medium puffs within a burst's reach (8 px) of x.
int puffs_near(double x) {
    int n = 0;
    for (const Effect& e : effect_pool) {
        n += e.state != STATE_FREE && e.kind == MEDIUM_PUFF && e.decelerating == 1 && std::fabs(e.x - x) <= 8.0;
    }
    return n;
}

class WalkerWreckFall : public second_set_test::SecondSetWorld {
protected:
    Actor& walker = map_enemy_pool[0];
    void SetUp() override {
        SecondSetWorld::SetUp();
        init_actor_at(map_enemy_pool, 0, 2, 300.0, FLOOR_Y - 150.0);
        walker.state = STATE_ACTIVE;
        walker.foot_height = 80.0;
        walker.back_part_count = 4;
        walker.front_part_count = 2;

    }
};

TEST_F(WalkerWreckFall, ItFallsOntoTheFloorLandsOnceAndItsFeetStopAtTheirLowest) {
    const WalkerWreck wrecks[] = {
        {28.0, 3, 1, 1},  // the big walker's
        {0.0, 1, 1, 0},   // the heavy walker's
    };
    for (const WalkerWreck& wreck : wrecks) {
        SCOPED_TRACE(wreck.lowest_foot_height);
        // The row's knees stand well apart from the body's own blasts.
        walker.back_parts[wreck.back_knee].x = BACK_KNEE_X;
        walker.front_parts[wreck.front_knee].x = FRONT_KNEE_X;
        walker.state = STATE_DYING;
        walker.y = FLOOR_Y - 150.0;
        walker.foot_height = 80.0;
        walker.age = 33;
        walker.vy = 3.0;
        clear_effect_pool();
        start_walker_wreck(walker, wreck);
        EXPECT_EQ(walker.state, 4);
        EXPECT_EQ(walker.foot_height, 40.0);
        EXPECT_EQ(walker.age, 0);
        EXPECT_EQ(walker.vy, 0.0);
        EXPECT_EQ(walker.airborne_frames, 1);
        EXPECT_EQ(walker.target_x, 0.0);
        EXPECT_GT(live_effects(), 0);  // the blast

        int landings = 0, landing_frame = -1;
        for (int frame = 1; frame <= 200; ++frame) {
            const int16_t airborne_before = walker.airborne_frames;
            const bool landed = fall_walker_wreck(map_enemy_pool, 0, wreck);
            walker.age += 1;
            EXPECT_EQ(puffs_near(BACK_KNEE_X), landed ? PUFFS_PER_KNEE : 0) << frame;
            EXPECT_EQ(puffs_near(FRONT_KNEE_X), landed ? PUFFS_PER_KNEE : 0) << frame;
            clear_effect_pool();  // so the next frame's count sees only its own
            if (landed) {
                ++landings;
                landing_frame = frame;
                EXPECT_GE(airborne_before, 1);  // the frame before it was still falling
                EXPECT_EQ(walker.airborne_frames, 0);
            }
        }
        EXPECT_EQ(landings, 1);
        EXPECT_GT(landing_frame, 1);
        EXPECT_EQ(walker.foot_height, wreck.lowest_foot_height);
        EXPECT_EQ(walker.airborne_frames, 0);
    }
}

}  // namespace
