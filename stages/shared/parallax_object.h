// Background scenery that follows a fraction of the camera's motion: the
// stage-2 troop rows and the stage-4 balloons.
#pragma once

#include "records/actor_pools.h"

// First-frame set-up of a parallax object in the scenery pool: active, base
// point (target_x, target_y) at its spawn point, never freed for being off the
// view, and the camera position at this moment (vx, vy) as its anchor.
void init_parallax_object(int slot);
// Places the object at its base point plus the camera's travel since its start
// times numerator / denominator (multiplied first, then divided).
void place_parallax_object(Actor& a, double numerator, double denominator);
