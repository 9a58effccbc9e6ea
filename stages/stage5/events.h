// Stage 5's events script (stages/stage5/events.cpp).
#pragma once

#include <cstdint>

// The station that lifts the mech out of stage 5: a map-enemy type.
constexpr int16_t SKY_STATION_TYPE = 14;
