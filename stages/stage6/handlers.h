// What stage 6's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage6/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage6/arms_and_fists.cpp
void stage6_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_fist_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_fist_knuckle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_claw_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/boss_body.cpp
void stage6_boss_update(int slot);
void stage6_boss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_armor_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/guns_and_warp_pods.cpp
void stage6_warp_aimed_pod_update(int slot);
void stage6_warp_ring_pod_update(int slot);
void stage6_boss_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/mech_midboss.cpp
void stage6_midboss_update(int slot);
void stage6_midboss_left_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_midboss_right_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/true_form.cpp
void stage6_boss_true_form_update(int slot);
void stage6_boss_true_form_upper_limb_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_lower_limb_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_segment_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage6_boss_true_form_ball_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/turrets_and_discharges.cpp
void stage6_ceiling_turret_a_update(int slot);
void stage6_floor_turret_a_update(int slot);
void stage6_ceiling_turret_b_update(int slot);
void stage6_floor_turret_b_update(int slot);
void stage6_ceiling_turret_c_update(int slot);
void stage6_electric_discharge_update(int slot);
void stage6_ceiling_discharge_emitter_update(int slot);
void stage6_floor_discharge_emitter_update(int slot);
void stage6_turret_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage6/events.cpp: one step of its events script each play frame
void stage6_events();

// stages/stage6/fade_box.cpp: its fade box over the faded picture
void stage6_fade_box();

// The stage's rows of the handler tables.
extern const StageHandlerRows stage6_handler_rows;
