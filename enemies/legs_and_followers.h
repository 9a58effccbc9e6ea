// The common leg, track, chain and follower parts of both sheet sets.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// The landing legs with size 0: silent, shown only while the owner lands.
void common_landing_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The functions in this header share one signature, so a single function-pointer type can hold
// them all, and changing one means changing the rest. The owner is named by pool and slot, the
// part by its list and its index there. Both numbers are unsigned: a parent of -1, as the part
// tables use for none, would arrive here as 65535.
void common_grounded_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_leg_chain_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_long_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void common_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_jointed_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_large_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_leg_chain_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_paired_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_small_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The half2 prefix is the one the second sheet set's update functions carry, as half1 is for the
// first set.
void half2_chain_segment_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_follower_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_lagging_follower_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
