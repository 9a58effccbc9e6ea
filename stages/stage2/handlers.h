// What stage 2's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage2/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage2/background_troops.cpp
void stage2_ally_troops_near_update(int slot);
void stage2_ally_troops_mid_update(int slot);
void stage2_ally_troops_far_update(int slot);
void stage2_ally_troop_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/dashing_mech.cpp
void stage2_mech_midboss_update(int slot);
void stage2_mech_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_mech_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_mech_midboss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The move gate: true when the mech may start a jump or a dash.
bool stage2_mech_midboss_can_move(int slot);

// stages/stage2/gunship_midboss.cpp
void stage2_midboss_update(int slot);
void stage2_midboss_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_upper_hull_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_hull_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_midboss_missile_bay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/terrain_and_buildings.cpp
void stage2_falling_terrain_update(int slot);
void stage2_building_update(int slot);
void stage2_knocked_object_update(int slot);
void stage2_falling_terrain_piece_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage2/walker_boss.cpp
void stage2_boss_update(int slot);
void stage2_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_upper_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_arm_link_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_gatling_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage2_boss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// The stage's rows of the handler tables.
extern const StageHandlerRows stage2_handler_rows;
