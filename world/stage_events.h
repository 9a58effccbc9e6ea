// The scripted events of each stage: when control begins, scripted walks, the
// stage timeline, the background and music changes, and how stages 5 and 7
// end; and the opening of the map's barrier.
#pragma once

#include <cstdint>

// One step of the stage's events; stages without a script (the control check)
// do nothing.
void update_stage_events(int16_t stage);

// Empties the barrier rectangle marked in the map (turn-back markers and
// higher codes stay) and sets map_barrier_cleared. A map without both corners
// empties nothing; the rectangle is kept inside the map.
void clear_map_barrier();

// The station that lifts the mech out of stage 5: a map-enemy type.
constexpr int16_t SKY_STATION_TYPE = 14;
