// The handlers that several stages' rows of the handler tables name: the
// two-legged mechs' common parts, the blade mech's parts and the carrier.
// An actor handler runs one frame of the record in its slot; a part
// handler one frame of that part.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// stages/shared/biped_mech.cpp
void common_mech_right_punch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_jumping_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_left_punch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_mech_landing_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/shared/blade_mech_parts.cpp
void stage6_midboss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_right_blade_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_left_blade_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_booster_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_top_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_flyer_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/shared/carrier_airframe.cpp
void common_carrier_update(int slot);
