// What stage 3's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage3/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage3/burning_wreck.cpp
void stage3_burning_wreck_update(int slot);
void stage3_flying_debris_update(int slot);
void stage3_smoke_update(int slot);
void stage3_wreck_flame_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/elevator.cpp
void stage3_elevator_update(int slot);
void stage3_elevator_player_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/mech_midboss.cpp
void stage3_midboss_update(int slot);
void stage3_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_midboss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
// The move gate: true when the mech may start a jump or a dash.
bool stage3_midboss_can_move(int slot);

// stages/stage3/spider_walker.cpp
void stage3_spider_update(int slot);
void stage3_spider_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_spider_beam_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/tentacle_boss.cpp
void stage3_boss_update(int slot);
void stage3_boss_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_scrolling_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/tentacles_and_hatches.cpp
void stage3_hatch_update(int slot);
void stage3_boss_long_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_long_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_medium_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_medium_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_short_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage3_boss_short_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage3/events.cpp: one step of its events script each play frame
void stage3_events();

// The stage's rows of the handler tables.
extern const StageHandlerRows stage3_handler_rows;
