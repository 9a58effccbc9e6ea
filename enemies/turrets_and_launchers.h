// The common turret, beam cannon and launcher parts of both sheet sets.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// Declares the per-part updates for turrets, beam cannons and launchers, which share one
// signature, so a caller hands any of them the actor pool with a slot and the part list with an
// index.
void half1_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_gun_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_missile_bay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_rocket_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
