// The common arm and gun parts of both sheet sets, and the steps the weapon
// parts share: the arm swing, side mirroring and firing a shot from a part.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half1_flyer_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_twin_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half1_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_heavy_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// Stage 5's arm and gun behind second-set part types 17 and 18.
void half2_stage5_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void half2_stage5_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// The arm swings with the actor's walk; the two variants half a cycle apart.
void swing_arm_with_walk(const Actor& a, ActorPart& p);
// Keeps the gun's own angle on the side its part faces.
void mirror_angle_to_facing(ActorPart& p);
// Whether the player is on the side the actor faces.
bool player_in_front(const Actor& a);
// Recoil, then a bullet from the point along and across the part's angle,
// only on screen; false (recoil 0 again) when the bullet is refused.
bool fire_part_shot(ActorPart& p, int kind, double speed, double along, double across, double recoil);
// The direction from the part to a point.
int16_t part_aim(const ActorPart& p, double x, double y);
