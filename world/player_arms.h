// The mech's arms: the shoulder pivot the arms and shots use, and the beam
// cannon's sideways shift.
#pragma once

#include <cstdint>

double get_arm_pivot_x(int16_t phase);
double get_arm_pivot_y(int16_t phase);
int16_t get_beam_cannon_offset_x();
