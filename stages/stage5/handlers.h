// What stage 5's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage5/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage5/arm_and_gun.cpp: in stage 5 the second set's part types 17
// and 18 (see the handler tables)
void stage5_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/boss_weapons.cpp
void stage5_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_drone_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_leg_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_body_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/mech_midboss.cpp
void stage5_midboss_update(int slot);
void stage5_midboss_left_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_midboss_right_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/missile_ship_and_station.cpp
void stage5_missile_ship_update(int slot);
void stage5_station_update(int slot);
void stage5_missile_update(int slot);
void stage5_missile_ship_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_station_module_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/mothership.cpp
void stage5_mothership_update(int slot);
void stage5_mothership_wreck_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_mothership_beam_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_mothership_damage_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_mothership_thruster_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/sky_scenery.cpp
void stage5_cloud_emitter_update(int slot);
void stage5_near_cloud_update(int slot);
void stage5_ally_small_ship_update(int slot);
void stage5_ally_large_ship_update(int slot);
void stage5_sky_beam_update(int slot);
void stage5_small_ship_spawner_update(int slot);
void stage5_large_ship_spawner_update(int slot);
void stage5_far_explosion_update(int slot);
void stage5_far_cloud_update(int slot);

// stages/stage5/transforming_boss.cpp
void stage5_boss_update(int slot);
void stage5_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage5_boss_jet_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage5/wave_scripts.cpp
void stage5_item_drop_update(int slot);
void stage5_first_waves_update(int slot);
void stage5_second_waves_update(int slot);

// stages/stage5/events.cpp: one step of its events script each play frame
void stage5_events();

// stages/stage5/sky_background.cpp: its far background
void stage5_far_background();

// The stage's rows of the handler tables.
extern const StageHandlerRows stage5_handler_rows;
