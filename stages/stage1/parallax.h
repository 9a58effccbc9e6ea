// The far parallax layer that every stage-1 scenery object lives on, and the
// tower shield that the background battle watches.
#pragma once

#include "records/actor_pools.h"

// First-frame set-up of a stage-1 scenery object (only in STATE_NEW): active,
// base point at its position, the camera position remembered.
void init_stage1_parallax_object(int slot);
// Places the object from its base point (only in STATE_ACTIVE).
void apply_stage1_parallax(int slot);
// The same placement whatever the state (bursting shots and lasers).
void place_stage1_parallax(Actor& a);
// The tower shield through the scenery slot held in stage_timeline, or null
// while that slot does not hold it (before its first frame, or on a map
// without one).
Actor* stage1_tower();
// The tower has come into view.
bool stage1_tower_reached();
