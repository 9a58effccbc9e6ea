// The runtime library calls the game relies on bit for bit. The game's random
// numbers come from this generator, never from the C library's, so that a
// replay plays the same on every system.
#pragma once

#include <cstdint>

namespace rt {

constexpr int RAND_MAX_VALUE = 0x7fff;

// state = state * 214013 + 2531011 (mod 2^32); result = (state >> 16) & 0x7fff
int rand();
void srand(unsigned seed);

// Floating point to integer, truncating toward zero. Out of range (or NaN)
// gives INT_MIN, as the x86 truncating conversion does. Inline: the walkers'
// gait and every map probe take it several times a frame.
inline int truncate_to_int(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace rt
