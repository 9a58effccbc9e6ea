// The angle and easing functions every moving thing uses, and the scaling of
// enemy timing by difficulty and rank. Replays depend on every truncation here.
#include "records/maths.h"

#include <cmath>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "records/angle_tables.h"
#include "records/game_state.h"

// Both tables hold zeros until build_sin_cos_tables has run, so it must come before anything that
// moves by an angle.
double sin_table[ANGLE_STEPS];
double cos_table[ANGLE_STEPS];

namespace {

constexpr double RADIANS_TO_ANGLE = 162.97466172610046;  // 512 / pi as stored
constexpr double ANGLE_TO_RADIANS = 0.006135;            // the stored, shorter factor

constexpr int RANDOM_SYMMETRIC_STEPS = 10000;

constexpr int MIN_INTERVAL = 3;
constexpr int INTERVAL_SCALE = 120;
constexpr double SPEED_SCALE = 16.0;

// The scalers by difficulty (easy, normal, hard, insane): the divisor of
// n * 120 grows with the difficulty and with every RANK_STEP of rank.
constexpr int RANK_STEP = 5;
constexpr int INTERVAL_DIVISOR[DIFFICULTY_COUNT] = {45, 70, 95, 120};
constexpr int LONG_INTERVAL_DIVISOR[DIFFICULTY_COUNT] = {48, 64, 80, 96};
constexpr int LONGER_INTERVAL_DIVISOR[DIFFICULTY_COUNT] = {48, 61, 74, 87};
constexpr int RANK_INTERVAL_RANK_STEP[DIFFICULTY_COUNT] = {1, 1, 3, 2};
constexpr int RANK_INTERVAL_DIVISOR[DIFFICULTY_COUNT] = {70, 80, 100, 110};
constexpr double SPEED_DIVISOR[DIFFICULTY_COUNT] = {21.0, 18.0, 15.0, 13.0};

bool known_difficulty(int d) { return d >= 0 && d < DIFFICULTY_COUNT; }

int abs_int(int value) { return value < 0 ? -value : value; }

// n * 120 / divisor in 32 bits, kept as 16 bits, then at least 3.
int16_t scaled_interval(int16_t n, int divisor) {
    // Widened first because the product outgrows 16 bits: n = 60 gives 7200, but n = 300 already
    // gives 36000.
    const int32_t product = static_cast<int32_t>(n) * INTERVAL_SCALE;
    int16_t result = static_cast<int16_t>(product / divisor);
    if (result < MIN_INTERVAL) result = MIN_INTERVAL;
    return result;
}

int16_t at_least_min_interval(int16_t n) { return n < MIN_INTERVAL ? static_cast<int16_t>(MIN_INTERVAL) : n; }

}  // namespace

// The entries are fixed literals (see records/angle_tables.cpp), so that no C
// library's sin or cos changes a velocity.
void build_sin_cos_tables() {
    for (int i = 0; i < ANGLE_STEPS; ++i) {
        sin_table[i] = angle_table_sines[i];
        cos_table[i] = angle_table_cosines[i];
    }
}

// The signed short way from b to a, for two angles within one turn: a = 10 and b = 1000 differ by
// -990, which becomes 34. One correction is enough only for such inputs. A difference of exactly
// half a turn keeps its sign.
int angle_difference(int a, int b) {
    int d = a - b;
    if (abs_int(d) > ANGLE_HALF_TURN) d = d < 0 ? d + ANGLE_STEPS : d - ANGLE_STEPS;
    return d;
}

// Turns the short way and stops on the target. From 1000 toward 10 with max_step 20 it gives 1020,
// then 10, as the remaining 14 is within the step. A max_step of 0 returns current without
// wrapping it; negative limits are not expected.
int turn_toward_angle(int target, int current, int max_step) {
    if (max_step == 0) return current;
    int d = angle_difference(target, current);
    if (abs_int(d) > max_step) d = d < 0 ? -max_step : max_step;
    return wrap_angle(current + d);
}

// Here the sign of step chooses the direction, even the long way round: from 0 toward 100 with
// step -30 it gives 994. It lands on the target once the short difference is no larger than the
// step.
int turn_by_step(int target, int current, int step) {
    int d = angle_difference(target, current);
    if (abs_int(d) > abs_int(step)) d = step;
    return wrap_angle(current + d);
}

int angle_to_point(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1;
    // Avoids dividing by zero, at the cost of a slight tilt: a point 100 straight below gives 254,
    // not 256. Two equal points give 0.
    if (dx == 0.0) dx = 1.0;
    const double dy = y2 - y1;
    int a = rt::truncate_to_int(std::atan(dy / dx) * RADIANS_TO_ANGLE);
    // The arctangent covers only the right half turn. Points to the left get half a turn added,
    // and points up and to the right a full turn, which keeps the result from going negative: dx =
    // 1, dy = -100 gives -254 + 1024 = 770.
    if (dx < 0.0) {
        a += ANGLE_HALF_TURN;
    } else if (dy < 0.0) {
        a += ANGLE_STEPS;
    }
    // A slight upward slope can truncate to 0 and become 1024 above; the remainder brings it back
    // to 0.
    return a % ANGLE_STEPS;
}

double angle_to_radians(int angle) {
    // The remainder keeps its sign, so -100 gives -0.6135. With the shorter factor half a turn
    // gives 3.14112, a little under pi, and replays rely on that value.
    const int16_t short_angle = static_cast<int16_t>(angle);
    return static_cast<double>(short_angle % ANGLE_STEPS) * ANGLE_TO_RADIANS;
}

// Callers pass wrapped angles; the table is indexed by the wrapped value so a
// stray angle reads a valid entry rather than memory beyond the table.
double cos_component(double speed, int angle) {
    // A negative speed gives 0 rather than a backward motion; to reverse, turn the angle by half a
    // turn.
    if (speed > 0.0) return speed * cos_table[wrap_angle(angle)];
    return 0.0;
}

double sin_component(double speed, int angle) {
    if (speed > 0.0) return speed * sin_table[wrap_angle(angle)];
    return 0.0;
}

double random_symmetric(double x) {
    const int r = sys_random(RANDOM_SYMMETRIC_STEPS);
    // For x = 8, a draw of 2500 gives 2500 * 16 / 10000 - 8 = -4.
    return r * (2 * x) / RANDOM_SYMMETRIC_STEPS - x;
}

// The sign of step is ignored while current and target differ, and an overshoot stops on the
// target: 9 with step 4 toward 10 gives 10. Once there, the value stays there for any step.
double approach_value(double current, double step, double target) {
    if (current < target) {
        step = std::fabs(step);
    } else if (current > target) {
        step = -std::fabs(step);
    }
    const double next = current + step;
    if (step > 0.0 && next > target) return target;
    if (step <= 0.0 && next < target) return target;
    return next;
}

int16_t approach_value_short(int16_t current, int16_t step, int16_t target) {
    if (current < target) {
        step = static_cast<int16_t>(step < 0 ? -step : step);
    } else if (current > target) {
        step = static_cast<int16_t>(step < 0 ? step : -step);
    }
    // The sum is narrowed before the overshoot tests, so they compare the 16-bit value.
    const int16_t next = static_cast<int16_t>(current + step);
    if (step > 0 && next > target) return target;
    if (step <= 0 && next < target) return target;
    return next;
}

int32_t approach_value_int(int32_t current, int32_t step, int32_t target) {
    if (current < target) {
        // Negated as unsigned because negating the lowest 32-bit value as signed is undefined.
        step = step < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(step)) : step;
    } else if (current > target) {
        step = step < 0 ? step : static_cast<int32_t>(0u - static_cast<uint32_t>(step));
    }
    // 32-bit wrap, as the counter itself would.
    const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(current) + static_cast<uint32_t>(step));
    if (step > 0 && next > target) return target;
    if (step <= 0 && next < target) return target;
    return next;
}

int16_t scale_interval_by_difficulty(int16_t n) {
    const int d = get_difficulty();
    // An unknown difficulty would index outside the divisor table, so only the minimum is applied.
    if (!known_difficulty(d)) return at_least_min_interval(n);
    // For n = 60 on normal at rank 10 the divisor is 2 + 70, giving 7200 / 72 = 100; a larger
    // divisor means a shorter wait.
    return scaled_interval(n, difficulty_rank / RANK_STEP + INTERVAL_DIVISOR[d]);
}

int16_t scale_interval_by_difficulty_long(int16_t n) {
    const int d = get_difficulty();
    const int16_t result = known_difficulty(d)
                               ? scaled_interval(n, difficulty_rank / RANK_STEP + LONG_INTERVAL_DIVISOR[d])
                               : at_least_min_interval(n);
    // The stretch comes after the minimum and truncates: 60 on normal at rank 0 gives 112, then
    // 140, while the minimum of 3 stays 3.
    return static_cast<int16_t>(result * 5 / 4);
}

int16_t scale_interval_by_difficulty_longer(int16_t n) {
    const int d = get_difficulty();
    const int16_t result = known_difficulty(d)
                               ? scaled_interval(n, difficulty_rank / RANK_STEP + LONGER_INTERVAL_DIVISOR[d])
                               : at_least_min_interval(n);
    // As above with half as much again: 60 on normal at rank 0 gives 118, then 177, and the
    // minimum of 3 becomes 4.
    return static_cast<int16_t>(result * 3 / 2);
}

int16_t scale_interval_by_rank(int16_t n) {
    const int d = get_difficulty();
    if (!known_difficulty(d)) return at_least_min_interval(n);
    // Rank weighs more here, with its own step for each difficulty: at rank 10 normal adds 10 and
    // hard adds 3, so 60 becomes 80 on normal and 69 on hard.
    return scaled_interval(n, difficulty_rank / RANK_INTERVAL_RANK_STEP[d] + RANK_INTERVAL_DIVISOR[d]);
}

double scale_speed_by_difficulty(double speed) {
    const int d = get_difficulty();
    if (!known_difficulty(d)) return speed;
    // Rank plays no part. Easy and normal slow the speed and hard and insane raise it: 9 on normal
    // becomes 8.
    return speed * SPEED_SCALE / SPEED_DIVISOR[d];
}

double radian_cos(double radians) { return std::cos(radians); }
double radian_sin(double radians) { return std::sin(radians); }
double square_root(double value) { return std::sqrt(value); }
