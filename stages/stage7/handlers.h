// What stage 7's row of what it does names (stages/stage_procs.cpp): its
// handlers, which its rows of the handler tables (stages/stage7/handlers.cpp)
// point at, and those rows. An actor handler runs one frame of the record in
// its slot; a part handler one frame of that part.
#pragma once

#include <cstdint>

#include "enemies/handler_tables.h"
#include "records/actor_pools.h"

// stages/stage7/finale.cpp
void stage7_missile_ship_update(int slot);
void stage7_station_update(int slot);
void stage7_wrecked_mech_update(int slot);
void stage7_missile_ship_hatch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
void stage7_station_module_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);

// stages/stage7/events.cpp: one step of its events script each play frame
void stage7_events();

// stages/stage7/rising_surface.cpp: its far background
void stage7_far_background();

// The stage's rows of the handler tables.
extern const StageHandlerRows stage7_handler_rows;
