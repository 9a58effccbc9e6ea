// The walking cycle shared by the mech's legs and the enemies' legs and
// tracks: a phase of 0..1023 per step cycle, footfalls near 0 and 512. Inline:
// every leg and track part of every walker runs it each frame.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/runtime.h"
#include "records/maths.h"

namespace gait {

constexpr double SPEED_DIVISOR = 3.0;
constexpr double SPEED_FACTOR = 9.0;
constexpr double RATE_NUMERATOR = 20.0;

constexpr int PASSING_LOW_FROM = 192, PASSING_LOW_TO = 320;
constexpr int PASSING_HIGH_FROM = 704, PASSING_HIGH_TO = 832;

}  // namespace gait

// Advances the phase at `phase` by the ground speed: the faster the body
// moves, the larger the step; a larger rate gives smaller steps; a negative
// flags value runs the cycle backwards.
inline void advance_gait_phase(int rate, int16_t* phase, double speed, int flags) {
    if (speed == 0.0) return;
    int step = rt::truncate_to_int(std::fabs(speed) / gait::SPEED_DIVISOR * gait::SPEED_FACTOR *
                                   (gait::RATE_NUMERATOR / rate)) +
               1;
    if (flags < 0) step = -step;
    *phase = static_cast<int16_t>(wrap_angle(speed > 0.0 ? *phase + step : *phase - step));
}

// The leg frame's step from its base by phase, one entry a phase: 0 while
// the legs pass each other, +1 in the first half of the stride, -1 around
// the footfall at 0.
struct GaitFrameSteps {
    int8_t step[1024];
};
constexpr GaitFrameSteps gait_frame_steps() {
    GaitFrameSteps steps{};
    for (int phase = 0; phase < 1024; ++phase) {
        const bool passing = (phase >= gait::PASSING_LOW_FROM && phase <= gait::PASSING_LOW_TO) ||
                             (phase >= gait::PASSING_HIGH_FROM && phase <= gait::PASSING_HIGH_TO);
        const bool first_half = phase > gait::PASSING_LOW_TO && phase < gait::PASSING_HIGH_FROM;
        steps.step[phase] = static_cast<int8_t>(passing ? 0 : first_half ? 1 : -1);
    }
    return steps;
}
inline constexpr GaitFrameSteps GAIT_FRAME_STEPS = gait_frame_steps();

// The leg frame for a phase: base while the legs pass each other, base + 1
// in the first half of the stride, base - 1 around the footfall at 0 (and
// for a phase outside 0..1023).
inline int16_t gait_frame(int base, int phase) {
    if (static_cast<unsigned>(phase) >= 1024u) return static_cast<int16_t>(base - 1);
    return static_cast<int16_t>(base + GAIT_FRAME_STEPS.step[phase]);
}
