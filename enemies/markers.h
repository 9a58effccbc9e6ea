// The common marker parts: the FATAL and TARGET markers and the dash flame.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// Flames behind a dashing walker, fading in on the ground and out otherwise.
void common_dash_flame_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Blinks over an actor that is dying in mid-air.
void common_fatal_marker_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Plays once, for 120 frames, when its owner first comes into view.
void common_target_marker_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
