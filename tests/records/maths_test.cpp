// The angle, easing and difficulty-scaling functions at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "scenes/game_loop.h"
#include "scenes/title_menu.h"
#include "tests/support/test_support.h"

namespace {

// Compares each function's result with an exact expected value, mostly through tables of cases run
// in a loop. Angles are in units of 1024 to the turn, so 256 is a quarter turn. The sine and
// cosine tables have to be built before the offset and component functions are checked against
// them, so the fixture builds them before each test. The scaling functions take the difficulty,
// rank and menu mode from globals instead of parameters; the tests write those first, and the
// fixture resets the game state so one test's settings do not reach the next.
class MathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        build_sin_cos_tables();
        test_support::reset_game_state();
    }
};

// Each addition rounds, so entry 700 matches only a sum built by the same 700 additions, not one
// multiplication.
TEST_F(MathsTest, TablesAccumulateTheStoredStep) {
    EXPECT_EQ(sin_table[0], 0.0);
    EXPECT_EQ(cos_table[0], 1.0);
    double x = 0.0;
    for (int i = 0; i < 700; ++i) x = x + 0.0061359231515425786;
    EXPECT_EQ(sin_table[700], std::sin(x));
    EXPECT_EQ(cos_table[700], std::cos(x));
    // Accumulation differs from i * step in the last bits somewhere in the table.
    int differing = 0;
    for (int i = 0; i < ANGLE_STEPS; ++i) differing += sin_table[i] != std::sin(i * 0.0061359231515425786);
    EXPECT_GT(differing, 0);
}

struct IntCase {
    int a, b, c;
    int expected;
};

// Negative angles wrap upwards: -767 + 1024 = 257. Larger ones lose whole turns: 5000 - 4 * 1024 =
// 904.
TEST_F(MathsTest, WrapAngle) {
    const IntCase cases[] = {{-1, 0, 0, 1023},  {2048, 0, 0, 0},      {-2049, 0, 0, 1023},    {1023, 0, 0, 1023},
                             {1024, 0, 0, 0},   {5000, 0, 0, 904},    {-1024, 0, 0, 0},       {-1025, 0, 0, 1023},
                             {-767, 0, 0, 257}, {INT32_MIN, 0, 0, 0}, {INT32_MAX, 0, 0, 1023}};
    for (const IntCase& c : cases) EXPECT_EQ(wrap_angle(c.a), c.expected) << c.a;
}

// The result is a - b taken the shorter way round: 10 - 1000 = -990, plus 1024 gives 34. An exact
// half turn keeps the sign of a - b, so both -512 and 512 occur.
TEST_F(MathsTest, AngleDifference) {
    const IntCase cases[] = {{0, 600, 0, 424}, {600, 0, 0, -424}, {0, 512, 0, -512},
                             {512, 0, 0, 512}, {10, 1000, 0, 34}, {1000, 10, 0, -34}};
    for (const IntCase& c : cases) EXPECT_EQ(angle_difference(c.a, c.b), c.expected) << c.a << " " << c.b;
}

// From 1000 to 10 is 34 units through zero: 1016, then 1032 wrapped to 8, then the last 2 units
// instead of a full 16.
TEST_F(MathsTest, TurnTowardAngleTakesTheShorterWayAndLands) {
    int angle = 1000;
    const int expected[] = {1016, 8, 10, 10};
    for (int step : expected) {
        angle = turn_toward_angle(10, angle, 16);
        EXPECT_EQ(angle, step);
    }
    EXPECT_EQ(turn_toward_angle(10, 2000, 0), 2000);  // no step: returned unwrapped
    EXPECT_EQ(turn_toward_angle(100, 90, 16), 100);
}

TEST_F(MathsTest, TurnByStepKeepsItsSignUntilClose) {
    int angle = turn_by_step(100, 0, -32);
    EXPECT_EQ(angle, 992);
    int frames = 1;
    // The frame bound ends the loop if the angle never lands on the target.
    while (angle != 100 && frames < 100) {
        const int before = angle;
        angle = turn_by_step(100, angle, -32);
        if (angle != 100) {
            EXPECT_EQ(angle, wrap_angle(before - 32));
        }
        ++frames;
    }
    EXPECT_EQ(angle, 100);
    EXPECT_EQ(frames, 29);  // 924 units the long way round: 28 full steps, then the last 28
}

struct PointCase {
    double x2, y2;
    int expected;
};

// For targets straight along y the expected values are those of a horizontal distance of 1:
// atan(10) is about 239.8 units, cut to 239, and its negative is cut to -239, which wraps to 785.
TEST_F(MathsTest, AngleToPoint) {
    const PointCase cases[] = {{0, 10, 239},  {-10, 0, 512}, {10, -10, 897},  {0, 0, 0},
                               {0, -10, 785}, {10, 0, 0},    {0, 100000, 255}};
    for (const PointCase& c : cases) EXPECT_EQ(angle_to_point(0, 0, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
}

// The sign survives here: -5 stays -5, where wrap_angle would give 1019.
TEST_F(MathsTest, AngleToRadiansUsesTheShortFactorAndSignedRemainder) {
    EXPECT_EQ(angle_to_radians(-5), -5 * 0.006135);
    EXPECT_EQ(angle_to_radians(1024), 0.0);
    EXPECT_EQ(angle_to_radians(1030), 6 * 0.006135);
    EXPECT_EQ(angle_to_radians(65536 + 3), 3 * 0.006135);  // taken as 16 bits first
}

// The second distance is measured a quarter turn on, 100 + 256 = 356. A negative one goes a
// quarter turn back with its size made positive.
TEST_F(MathsTest, OffsetsUseTheNamedTableEntries) {
    EXPECT_EQ(offset_x_by_angle(5.0, 0.0, 0.0, 77), 5.0);
    EXPECT_EQ(offset_x_by_angle(5.0, 10.0, 0.0, 1024 + 100), 5.0 + cos_table[100] * 10.0);
    EXPECT_EQ(offset_y_by_angle(5.0, 10.0, 3.0, 100), (5.0 + sin_table[100] * 10.0) + sin_table[356] * 3.0);
    EXPECT_EQ(offset_x_by_angle(5.0, 0.0, -3.0, 100), 5.0 + cos_table[wrap_angle(100 - 256)] * 3.0);
}

TEST_F(MathsTest, ComponentsOfNonPositiveSpeedsAreZero) {
    EXPECT_EQ(cos_component(-3.0, 0), 0.0);
    EXPECT_EQ(sin_component(0.0, 256), 0.0);
    EXPECT_EQ(cos_component(2.0, 0), 2.0);
    EXPECT_EQ(sin_component(2.0, 300), 2.0 * sin_table[300]);
}

struct ApproachCase {
    double current, step, target, expected;
};

// The target decides the direction and the step gives only the size, so 1 with step -2 towards 9
// gives 3. A zero step jumps up to a higher target but stays put above a lower one.
TEST_F(MathsTest, ApproachValueFamily) {
    const ApproachCase cases[] = {{5, 2, 6, 6}, {5, 2, 5, 5},  {5, -2, 1, 3}, {5, 0, 9, 9},
                                  {5, 0, 1, 5}, {5, -2, 5, 5}, {1, -2, 9, 3}, {9, 2, 1, 7}};
    for (const ApproachCase& c : cases) {
        EXPECT_EQ(approach_value(c.current, c.step, c.target), c.expected) << c.current << " " << c.step;
        EXPECT_EQ(approach_value_short(int16_t(c.current), int16_t(c.step), int16_t(c.target)), int16_t(c.expected));
        EXPECT_EQ(approach_value_int(int32_t(c.current), int32_t(c.step), int32_t(c.target)), int32_t(c.expected));
    }
    // The short version adds in 16 bits: a sum that wraps is not past the target.
    EXPECT_EQ(approach_value_short(32000, 1000, 32700), -32536);
    EXPECT_EQ(approach_value_short(10, -3, 20), 13);
}

struct ScaleCase {
    int16_t difficulty;
    int16_t rank;
    int16_t n;
    int16_t interval, interval_long, interval_longer, by_rank;
};

// An interval of 1 comes out as at least 3 in every row that has it. With difficulty 7, 60 gives
// 60, 75 and 90, while 1 gives 3, 3 and 4.
TEST_F(MathsTest, IntervalScalingByDifficultyAndRank) {
    const ScaleCase cases[] = {
        {DIFFICULTY_NORMAL, 0, 60, 102, 140, 177, 90},
        {DIFFICULTY_EASY, 0, 60, 160, 187, 225, 102},
        {DIFFICULTY_HARD, 30, 60, 71, 103, 135, 65},
        {DIFFICULTY_INSANE, 40, 60, 56, 86, 112, 55},
        {DIFFICULTY_NORMAL, 0, 1, 3, 3, 4, 3},
        {DIFFICULTY_INSANE, 0, 1, 3, 3, 4, 3},
        {7, 0, 60, 60, 75, 90, 60},  // no difficulty of 0..3: n passes through
        {7, 0, 1, 3, 3, 4, 3},
    };
    for (const ScaleCase& c : cases) {
        difficulty = c.difficulty;
        difficulty_rank = c.rank;
        EXPECT_EQ(scale_interval_by_difficulty(c.n), c.interval) << c.difficulty << " " << c.n;
        EXPECT_EQ(scale_interval_by_difficulty_long(c.n), c.interval_long) << c.difficulty << " " << c.n;
        EXPECT_EQ(scale_interval_by_difficulty_longer(c.n), c.interval_longer) << c.difficulty << " " << c.n;
        EXPECT_EQ(scale_interval_by_rank(c.n), c.by_rank) << c.difficulty << " " << c.n;
    }
}

// Insane is set, yet the results are those of normal: 102 for 60, and the speed divisor 18.
TEST_F(MathsTest, ControlCheckScalesAsNormal) {
    difficulty = DIFFICULTY_INSANE;
    menu_cursors[0] = MODE_CONTROL_CHECK;
    EXPECT_EQ(scale_interval_by_difficulty(60), 102);
    EXPECT_EQ(scale_speed_by_difficulty(9.0), 9.0 * 16.0 / 18.0);
}

// The factors are indexed by difficulty and divide, so a smaller one is faster: 3.5 becomes about
// 2.67 on easy and 4.31 on insane. An unknown difficulty leaves the speed alone.
TEST_F(MathsTest, SpeedScaling) {
    const double factors[] = {21.0, 18.0, 15.0, 13.0};
    for (int16_t d = 0; d < 4; ++d) {
        difficulty = d;
        EXPECT_EQ(scale_speed_by_difficulty(3.5), 3.5 * 16.0 / factors[d]);
    }
    difficulty = 9;
    EXPECT_EQ(scale_speed_by_difficulty(3.5), 3.5);
}

// These are the values of the Microsoft C library's generator: 1 * 214013 + 2531011 = 2745024, and
// shifted right by 16 bits that is 41.
TEST(MathsRandom, RuntimeSequenceAfterSeedOne) {
    rt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(rt::rand(), value);
}

}  // namespace
