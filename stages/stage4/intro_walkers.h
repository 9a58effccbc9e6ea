// The stage-4 intro walkers' shared turning step.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// One step of a walker's turn toward the right: frames 0 to 3 one every fourth
// frame of age, facing right from the call after frame 3; a dust puff at its
// feet as the turn begins.
void turn_to_face_right(Actor* pool, int16_t slot);
