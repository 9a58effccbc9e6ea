// Part and joint motion: gaits, legs, tracks and toppling, which the common
// and stage part handlers build on.
#pragma once

#include <cstdint>

#include "enemies/actor_pools.h"

// Landing legs: shown while the owner's landing stun runs; size above 12 sounds.
void update_landing_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t size);
