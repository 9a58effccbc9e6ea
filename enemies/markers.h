// The common marker parts: the FATAL and TARGET markers and the dash flame.
#pragma once

#include <cstdint>

#include "enemies/actor_pools.h"

void common_dash_flame_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_fatal_marker_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_target_marker_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
