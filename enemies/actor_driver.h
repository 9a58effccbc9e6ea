// The enemy side's one entry per play frame: the map's object codes become
// actors, the per-type counters of spawned units are kept, and the four pools
// run through their handler tables, every live part after its actor.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

constexpr int SPAWNED_UNIT_TYPE_COUNT = 14;

// Per spawned-unit type: live units counted by the previous frame's pass (a
// wave spawn adds 1 at once), the largest number the last wave spawn allowed,
// frames until the next wave spawn may happen, frames locked after the
// maximum was reached.
extern int16_t spawned_unit_live[SPAWNED_UNIT_TYPE_COUNT];
extern int16_t spawned_unit_max[SPAWNED_UNIT_TYPE_COUNT];
extern int16_t spawned_unit_cooldown[SPAWNED_UNIT_TYPE_COUNT];
extern int16_t spawned_unit_lockout[SPAWNED_UNIT_TYPE_COUNT];

// Edge numbers given to spawn_map_cell: the stage start, then the ring just
// outside the view; only the wave generators read them.
enum { EDGE_STAGE_START = 0, EDGE_LEFT = 1, EDGE_RIGHT = 2, EDGE_TOP = 3, EDGE_BOTTOM = 4 };

void update_actors();
void update_actor_pool(Actor* pool, int pool_kind, int slot_count);
// What one object code stands for, at a map cell; codes that name nothing are ignored.
void spawn_map_cell(int16_t code, int16_t column, int16_t row, int16_t edge);
void spawn_stage_start_cells();
void spawn_edge_cells();
