// Angles in 1024 steps per turn (0 right, 256 down), the sine and cosine
// tables, easing and the difficulty scaling of enemy intervals and speeds.
#pragma once

#include <cstdint>

constexpr int ANGLE_STEPS = 1024;
constexpr int ANGLE_HALF_TURN = 512;
constexpr int ANGLE_QUARTER_TURN = 256;

extern double sin_table[ANGLE_STEPS];
extern double cos_table[ANGLE_STEPS];

void build_sin_cos_tables();

// Inline: the actor and part updates and the hit pass call these for every
// circle and part of every frame.
// The turn has a power-of-two number of steps, so the angle's low bits are its
// remainder made non-negative (two's complement), with no division.
static_assert((ANGLE_STEPS & (ANGLE_STEPS - 1)) == 0, "wrap_angle masks the low bits");
inline int wrap_angle(int angle) { return angle & (ANGLE_STEPS - 1); }

int angle_difference(int a, int b);
int turn_toward_angle(int target, int current, int max_step);
int turn_by_step(int target, int current, int step);
int angle_to_point(double x1, double y1, double x2, double y2);
double angle_to_radians(int angle);

// (x, y) moved distance along the angle and side across it (positive a
// quarter turn on).
inline double offset_x_by_angle(double x, double distance, double side, int angle) {
    double along = 0.0;
    if (distance != 0.0) along = cos_table[wrap_angle(angle)] * distance;
    double across = 0.0;
    if (side > 0.0) {
        across = cos_table[wrap_angle(angle + ANGLE_QUARTER_TURN)] * side;
    } else if (side < 0.0) {
        across = cos_table[wrap_angle(angle - ANGLE_QUARTER_TURN)] * (-side);
    }
    return (x + along) + across;
}

inline double offset_y_by_angle(double y, double distance, double side, int angle) {
    double along = 0.0;
    if (distance != 0.0) along = sin_table[wrap_angle(angle)] * distance;
    double across = 0.0;
    if (side > 0.0) {
        across = sin_table[wrap_angle(angle + ANGLE_QUARTER_TURN)] * side;
    } else if (side < 0.0) {
        across = sin_table[wrap_angle(angle - ANGLE_QUARTER_TURN)] * (-side);
    }
    return (y + along) + across;
}
double cos_component(double speed, int angle);
double sin_component(double speed, int angle);

// A value from -x to x in steps of x / 5000 from the library's generator, which
// replays do not reproduce: only what is not replayed (the shake) may use it.
double random_symmetric(double x);

double approach_value(double current, double step, double target);
int16_t approach_value_short(int16_t current, int16_t step, int16_t target);
int32_t approach_value_int(int32_t current, int32_t step, int32_t target);

int16_t scale_interval_by_difficulty(int16_t n);
int16_t scale_interval_by_difficulty_long(int16_t n);
int16_t scale_interval_by_difficulty_longer(int16_t n);
int16_t scale_interval_by_rank(int16_t n);
double scale_speed_by_difficulty(double speed);

// The runtime's double-precision functions, called from this one place so one
// maths library decides every result replays depend on.
double radian_cos(double radians);
double radian_sin(double radians);
double square_root(double value);
