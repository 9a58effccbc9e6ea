// What stage 4's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage4/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage4/balloons.cpp
void stage4_balloons_near_update(int slot);
void stage4_balloons_mid_update(int slot);
void stage4_balloons_far_update(int slot);
void stage4_balloon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/intro_drop.cpp
void stage4_intro_script_update(int slot);
void stage4_open_container_update(int slot);
void stage4_drop_container_update(int slot);
void stage4_container_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_container_landing_blast_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_container_wall_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/intro_walkers.cpp
void stage4_ally_walker_update(int slot);
void stage4_intro_walker_update(int slot);
void stage4_ally_walker_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_intro_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/mech_midboss.cpp
void stage4_midboss_update(int slot);
void stage4_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_right_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_left_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_midboss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/walking_boss.cpp
void stage4_boss_update(int slot);
void stage4_dust_streak_update(int slot);
void stage4_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_knee_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage4_boss_laser_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage4/events.cpp: one step of its events script each play frame
void stage4_events();

// stages/stage4/haze.cpp: its haze over the front chips
void stage4_haze_over_front_chips();

// The stage's rows of the handler tables.
extern const StageHandlerRows stage4_handler_rows;
