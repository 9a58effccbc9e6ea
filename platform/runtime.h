// The runtime library calls the game relies on bit for bit. The game's random
// numbers come from this generator, never from the C library's, so that a
// replay plays the same on every system.
#pragma once

namespace rt {

constexpr int RAND_MAX_VALUE = 0x7fff;

// state = state * 214013 + 2531011 (mod 2^32); result = (state >> 16) & 0x7fff
int rand();
void srand(unsigned seed);

// Floating point to integer, truncating toward zero.
int truncate_to_int(double value);

}  // namespace rt
