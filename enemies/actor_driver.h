// The enemy side's one entry per play frame: the map's object codes become
// actors, the per-type counters of spawned units (records/actor_pools.h) are
// kept, and the four pools
// run through their handler tables, every live part after its actor.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void update_actors();
void update_actor_pool(Actor* pool, int pool_kind, int slot_count);
// What one object code stands for, at a map cell; codes that name nothing are ignored.
void spawn_map_cell(int16_t code, int16_t column, int16_t row, int16_t edge);
void spawn_stage_start_cells();
void spawn_edge_cells();
