// The walking cycle shared by the mech's legs and the enemies' legs and
// tracks: a phase of 0..1023 per step cycle, footfalls near 0 and 512.
#pragma once

#include <cstdint>

// Advances the phase at `phase` by the ground speed: the faster the body
// moves, the larger the step; a larger rate gives smaller steps; a negative
// flags value runs the cycle backwards.
void advance_gait_phase(int rate, int16_t* phase, double speed, int flags);

// The leg frame for a phase: base while the legs pass each other, base + 1
// in the first half of the stride, base - 1 around the footfall at 0.
int16_t gait_frame(int base, int phase);
