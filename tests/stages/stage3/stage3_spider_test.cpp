// The stage-3 spider walker in its shaft: its gauge from the first frame its
// box is on screen, its beams by difficulty (it halts while they burn), its
// removal when the boss fight starts, which clears the gauge, and its fall
// out of the shaft once destroyed.
#include <cmath>

#include "tests/support/stage3_fixture.h"

namespace {

constexpr int SPIDER = 13;
constexpr int SLOT = 2;
constexpr int LEFT_EMITTER = 2, RIGHT_EMITTER = 5;
constexpr int KIND_LASER = 9, KIND_WALL_BOUNCER = 21;

class Spider : public stage3_test::Stage3World {
protected:
    Actor& spider() { return map_enemy_pool[SLOT]; }
    Actor& cling(bool in_view) {
        view_at(320.0, in_view ? 800.0 : 0.0);
        player.x = 640.0;
        player.y = in_view ? 1180.0 : 300.0;
        place(map_enemy_pool, SLOT, SPIDER, 660.0, 1000.0);
        frame();
        return spider();
    }
};

TEST_F(Spider, ShowsItsGaugeFromTheFirstFrameItsBoxIsOnScreen) {
    cling(false);
    EXPECT_EQ(spider().x, 640.0);
    EXPECT_EQ(spider().back_part_count, 12);
    EXPECT_EQ(spider().front_part_count, 7);
    frames(30);
    EXPECT_EQ(enemy_gauge_max[0], 0);
    EXPECT_EQ(spider().active_margin_y, 120);
    view_at(320.0, 800.0);
    frame();
    EXPECT_EQ(spider().active_margin_y, 2400);
    EXPECT_EQ(enemy_gauge_max[0], 1600);
    EXPECT_EQ(enemy_gauge_value[0], 1600);
    spider().hit_points = 1200;
    frame();
    EXPECT_EQ(enemy_gauge_value[0], 1200);
    EXPECT_EQ(enemy_gauge_max[0], 1600);
}

TEST_F(Spider, FiresBothBeamsOnItsDifficultysBeatAndHaltsWhileTheyBurn) {
    struct Case {
        int16_t difficulty;
        int first_beam_age;  // 120 scaled
    };
    for (const Case& c : {Case{DIFFICULTY_EASY, 320}, Case{DIFFICULTY_NORMAL, 205}, Case{DIFFICULTY_HARD, 151},
                          Case{DIFFICULTY_INSANE, 120}}) {
        SCOPED_TRACE(c.difficulty);
        SetUp();
        difficulty = c.difficulty;
        cling(true);
        int beam_age = -1;
        for (int f = 0; f < 400 && beam_age < 0; ++f) {
            frame();
            take_bullets(-1);
            if (spider().front_parts[LEFT_EMITTER].fire_timer == 139) beam_age = spider().age;
        }
        EXPECT_EQ(beam_age, c.first_beam_age);
        EXPECT_EQ(spider().front_parts[RIGHT_EMITTER].fire_timer, 139);
        int lasers = 0;
        for (int f = 1; f < 140; ++f) {
            frame();
            lasers += take_bullets(KIND_LASER);
            if (f > 12) {
                ASSERT_EQ(spider().vy, 0.0) << f;  // eased to a stop by 0.2 a frame
            }
        }
        EXPECT_EQ(lasers, 2 * 70);
        EXPECT_EQ(spider().front_parts[LEFT_EMITTER].fire_timer, 0);
    }
}

TEST_F(Spider, ThrowsWallBouncersOnlyInPatternsOneAndTwo) {
    cling(true);
    // Pattern 1 from its first frame (age 0), 2 from age 160, 0 from 320.
    int in_patterns_one_two = 0, in_pattern_zero = 0;
    for (int f = 0; f < 480; ++f) {
        frame();
        const int n = take_bullets(KIND_WALL_BOUNCER);
        (spider().substate == 0 ? in_pattern_zero : in_patterns_one_two) += n;
    }
    EXPECT_EQ(in_pattern_zero, 0);
    EXPECT_GE(in_patterns_one_two, 3);
}

TEST_F(Spider, TheBossFightRemovesItAndClearsTheGauge) {
    cling(true);
    frames(10);
    ASSERT_EQ(enemy_gauge_max[0], 1600);
    boss_fight = 1;
    frame();
    EXPECT_EQ(spider().state, STATE_FREE);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(spider().back_parts[i].state, STATE_FREE) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(spider().front_parts[i].state, STATE_FREE) << i;
    EXPECT_EQ(enemy_gauge_max[0], 0);
    EXPECT_EQ(enemy_gauge_value[0], 0);
}

TEST_F(Spider, FallsOutOfTheShaftOnceDestroyedAndIsGoneBelowY1400) {
    cling(true);
    frames(10);
    spider().hit_points = -1;
    spider().state = STATE_DYING;  // as the hit pass leaves it
    frame();
    EXPECT_EQ(spider().state, 4);
    EXPECT_EQ(enemy_gauge_value[0], 0);
    EXPECT_EQ(enemy_gauge_max[0], 1600);
    const double y = spider().y;
    int f = 0;
    while (spider().state != STATE_FREE && f < 400) {
        frame();
        ++f;
    }
    EXPECT_EQ(spider().state, STATE_FREE);
    EXPECT_GT(spider().y, 1400.0);
    EXPECT_LT(spider().y - y, 400.0 + 10.0);
    EXPECT_EQ(enemy_gauge_max[0], 0);
    // Falling from rest with 0.075 a frame: about sqrt(2 * 400 / 0.075) frames.
    EXPECT_NEAR(f, std::sqrt(2.0 * (1400.0 - y) / 0.075), 3.0);
}

}  // namespace
