// The walking-cycle phase step and the leg frame it gives.
#include <gtest/gtest.h>

#include "world/gait.h"

namespace {

struct PhaseCase {
    int rate;
    int16_t phase;
    double speed;
    int flags;
    int16_t expected;
};

TEST(Gait, PhaseAdvancesByTheGroundSpeed) {
    const PhaseCase cases[] = {
        {20, 100, 1.5, 0, 105},                     // trunc(1.5 / 3 * 9 * 1) + 1 = 5
        {20, 100, -1.5, 0, 95},                     // moving left runs the cycle back
        {20, 100, 1.5, -1, 95},                     // negative flags too
        {20, 100, -1.5, -1, 105},                   // both: forward again
        {20, 100, 0.0, 0, 100},                     // standing still
        {20, 1020, 1.5, 0, 1},                      // wraps past a full turn
        {20, 2, -1.5, 0, 1021},                     // and below 0
        {4, 256, static_cast<float>(1.8), 0, 283},  // the mech's walk: 27 per frame
        {40, 0, 3.0, 0, 5},                         // a larger rate gives smaller steps: trunc(4.5) + 1
    };
    for (const PhaseCase& c : cases) {
        int16_t phase = c.phase;
        advance_gait_phase(c.rate, &phase, c.speed, c.flags);
        EXPECT_EQ(phase, c.expected) << c.rate << " " << c.phase << " " << c.speed << " " << c.flags;
    }
}

TEST(Gait, FrameByPhase) {
    // A phase outside the cycle gets the footfall frame.
    const int cases[][2] = {{0, 3},   {191, 3}, {192, 4}, {320, 4},  {321, 5}, {703, 5},
                            {704, 4}, {832, 4}, {833, 3}, {1023, 3}, {-1, 3},  {1024, 3}};
    for (const auto& c : cases) EXPECT_EQ(gait_frame(4, c[0]), c[1]) << c[0];
}

}  // namespace
