// The opening of the map's barrier on a small map that marks one.
#include <gtest/gtest.h>

#include <vector>

#include "records/game_state.h"
#include "tests/support/map_fixture.h"
#include "world/fmf_map.h"

namespace {

constexpr int E = test_support::MAP_EMPTY;

// A map marking a barrier from (2, 1) to (4, 3), holding a block, a
// turn-back marker and a camera mark inside it.
class Barrier : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_game_state();
        barrier_left_col = barrier_top_row = barrier_right_col = barrier_bottom_row = -1;
        map_barrier_cleared = 0;
    }
    test_support::CollisionMapFixture map;
    void load(int left, int top, int right, int bottom) {
        std::vector<std::vector<int>> rows(6, std::vector<int>(8, E));
        rows[5].assign(8, 1);
        rows[2][3] = 1;
        rows[3][3] = 48;
        rows[2][4] = 33;
        if (left >= 0) rows[top][left] = 84;
        if (right >= 0) rows[bottom][right] = 85;
        ASSERT_TRUE(map.load(rows));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 8; ++c) map_front_layer[r * MAP_MAX_COLUMNS + c] = 5;
    }
    static int32_t collision(int c, int r) { return map_collision_layer[r * MAP_MAX_COLUMNS + c]; }
    static int32_t front(int c, int r) { return map_front_layer[r * MAP_MAX_COLUMNS + c]; }
};

TEST_F(Barrier, OpeningEmptiesTheRectangleButKeepsMarkers) {
    load(2, 1, 4, 3);
    clear_map_barrier();
    EXPECT_EQ(map_barrier_cleared, 1);
    EXPECT_EQ(collision(3, 2), -1);
    EXPECT_EQ(collision(4, 2), -1);
    EXPECT_EQ(collision(3, 3), 48);
    for (int r = 1; r <= 3; ++r)
        for (int c = 2; c <= 4; ++c) EXPECT_EQ(front(c, r), -1) << c << "," << r;
    // Outside the rectangle nothing changes.
    EXPECT_EQ(front(1, 2), 5);
    EXPECT_EQ(front(5, 2), 5);
    EXPECT_EQ(front(3, 4), 5);
    EXPECT_EQ(collision(3, 5), 1);
    // Again: nothing more.
    clear_map_barrier();
    EXPECT_EQ(collision(3, 3), 48);
    EXPECT_EQ(front(1, 2), 5);
}

TEST_F(Barrier, AMapWithoutBothCornersOnlySetsTheFlag) {
    load(2, 1, -1, -1);
    clear_map_barrier();
    EXPECT_EQ(map_barrier_cleared, 1);
    EXPECT_EQ(collision(3, 2), 1);
    EXPECT_EQ(front(2, 1), 5);
}

TEST_F(Barrier, CornersBeyondTheMapAreKeptInsideIt) {
    load(2, 1, 4, 3);
    barrier_right_col = 5000;
    barrier_bottom_row = 90;
    // Guard cells just past the map's right end and last row must stay.
    map_front_layer[0 * MAP_MAX_COLUMNS + 8] = 5;
    map_front_layer[6 * MAP_MAX_COLUMNS + 3] = 5;
    clear_map_barrier();
    EXPECT_EQ(front(7, 5), -1);
    EXPECT_EQ(collision(7, 5), -1);
    EXPECT_EQ(map_front_layer[0 * MAP_MAX_COLUMNS + 8], 5);
    EXPECT_EQ(map_front_layer[6 * MAP_MAX_COLUMNS + 3], 5);
    EXPECT_EQ(front(1, 1), 5);
}

}  // namespace
