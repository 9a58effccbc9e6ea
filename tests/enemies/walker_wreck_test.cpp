// The falling walker wreck that the second set's big walker and the first
// set's heavy walker share, on a floored map: its start, the frame it lands
// (and the frame before), where its feet stop, and the bursts at both knees.
#include <gtest/gtest.h>

#include "enemies/walker_wreck.h"
#include "tests/support/second_set_fixture.h"

namespace {

using second_set_test::FLOOR_Y;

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
        walker.back_parts[3].x = 270.0;
        walker.front_parts[1].x = 330.0;
    }
};

TEST_F(WalkerWreckFall, ItFallsOntoTheFloorLandsOnceAndItsFeetStopAtTheirLowest) {
    const WalkerWreck wrecks[] = {
        {28.0, 3, 1, 1},  // the big walker's
        {0.0, 1, 1, 0},   // the heavy walker's
    };
    for (const WalkerWreck& wreck : wrecks) {
        SCOPED_TRACE(wreck.lowest_foot_height);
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
