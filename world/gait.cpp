// The walking cycle shared by the mech's legs and the enemies' legs and tracks.
#include "world/gait.h"

#include <cmath>

#include "platform/runtime.h"
#include "records/maths.h"

namespace {

// Turns ground speed into steps round a wrapped phase, then turns the phase into a leg frame one
// below, at or one above the base. The caller owns the phase and passes it from one function to
// the other.
constexpr double SPEED_DIVISOR = 3.0;
constexpr double SPEED_FACTOR = 9.0;
constexpr double RATE_NUMERATOR = 20.0;

constexpr int PASSING_LOW_FROM = 192, PASSING_LOW_TO = 320;
constexpr int PASSING_HIGH_FROM = 704, PASSING_HIGH_TO = 832;

}  // namespace

void advance_gait_phase(int rate, int16_t* phase, double speed, int flags) {
    if (speed == 0.0) return;
    // The added 1 keeps a slow walker's phase moving; speed 3 at rate 20 gives 9 + 1 = 10.
    int step = rt::truncate_to_int(std::fabs(speed) / SPEED_DIVISOR * SPEED_FACTOR * (RATE_NUMERATOR / rate)) + 1;
    if (flags < 0) step = -step;
    *phase = static_cast<int16_t>(wrap_angle(speed > 0.0 ? *phase + step : *phase - step));
}

int16_t gait_frame(int base, int phase) {
    if ((phase >= PASSING_LOW_FROM && phase <= PASSING_LOW_TO) ||
        (phase >= PASSING_HIGH_FROM && phase <= PASSING_HIGH_TO)) {
        return static_cast<int16_t>(base);
    }
    if (phase > PASSING_LOW_TO && phase < PASSING_HIGH_FROM) return static_cast<int16_t>(base + 1);
    return static_cast<int16_t>(base - 1);
}
