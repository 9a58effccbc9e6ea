// The score counter stops at its eight digits.
#include <gtest/gtest.h>

#include "records/game_state.h"
#include "tests/support/test_support.h"
#include "world/score.h"

namespace {

TEST(Score, AddScoreIsCapped) {
    test_support::reset_game_state();
    player.score = SCORE_CAP - 10;
    add_score(100);
    EXPECT_EQ(player.score, 99999999);
    player.score = 1000;
    add_score(234);
    EXPECT_EQ(player.score, 1234);
}

}  // namespace
