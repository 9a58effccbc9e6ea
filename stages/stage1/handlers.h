// What stage 1's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage1/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage1/background_battle.cpp
void stage1_ally_squad_update(int slot);
void stage1_enemy_squad_update(int slot);
void stage1_ally_reinforcement_update(int slot);
void stage1_ally_trio_a_update(int slot);
void stage1_ally_trio_b_update(int slot);
void stage1_warship_wreck_update(int slot);
void stage1_battle_unit_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_warship_wreck_blast_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/heavy_tank_gun.cpp
void stage1_tank_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/intro_transport.cpp
void stage1_transport_update(int slot);
void stage1_ally_walker_update(int slot);
void stage1_ally_walker_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/land_battleship.cpp
void stage1_midboss_update(int slot);
void stage1_building_update(int slot);
void stage1_midboss_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_midboss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_midboss_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_midboss_main_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_midboss_aa_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/tower_shield_and_fire.cpp
void stage1_bombardment_update(int slot);
void stage1_shell_update(int slot);
void stage1_sky_flash_update(int slot);
void stage1_ally_shot_update(int slot);
void stage1_small_blast_update(int slot);
void stage1_tower_shield_update(int slot);
void stage1_enemy_shot_update(int slot);
void stage1_ally_laser_update(int slot);
void stage1_tower_laser_update(int slot);
void stage1_large_blast_update(int slot);

// stages/stage1/walker_boss.cpp
void stage1_boss_update(int slot);
void stage1_boss_outer_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_middle_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_arm_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_crab_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_boss_exhaust_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage1_crab_sprite_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage1/events.cpp: one step of its events script each play frame
void stage1_events();

// The stage's rows of the handler tables.
extern const StageHandlerRows stage1_handler_rows;
