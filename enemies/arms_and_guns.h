// The common arm and gun parts of both sheet sets.
#pragma once

#include <cstdint>

#include "enemies/actor_pools.h"

void half1_flyer_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_twin_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_heavy_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
