// Putting new records into the actor pools. Each spawner returns the slot it
// filled, or -1 when nothing was put in; the new record is STATE_NEW with the
// init_actor defaults, at (x, y), with the given angle.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// A negative slot takes the first free one; a slot inside the pool is
// overwritten whatever it holds, and the result is then -1; a slot past the
// pool writes nothing.
int16_t spawn_map_enemy(double x, double y, int16_t type, int16_t angle, int16_t slot);
int16_t spawn_spawned_unit(double x, double y, int16_t type, int16_t angle, int16_t slot);
// Nothing while the previous frame counted cap or more live units of the type.
int16_t spawn_spawned_unit_capped(double x, double y, int16_t type, int16_t angle, int16_t cap);
int16_t spawn_launched_unit(double x, double y, int16_t type, int16_t angle);
// The first free scenery slot above after_slot.
int16_t spawn_scenery_object(double x, double y, int16_t type, int16_t angle, int16_t after_slot);
