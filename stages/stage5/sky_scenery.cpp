// The stage-5 sky: clouds, ally ships, beams and distant explosions.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 cloud emitter.
void stage5_cloud_emitter_update(int) {}

// Stage-5 near cloud.
void stage5_near_cloud_update(int) {}

// Stage-5 small ally ship.
void stage5_ally_small_ship_update(int) {}

// Stage-5 large ally ship.
void stage5_ally_large_ship_update(int) {}

// Stage-5 background beam.
void stage5_sky_beam_update(int) {}

// Stage-5 map marker.
void stage5_small_ship_spawner_update(int) {}

// Stage-5 map marker.
void stage5_large_ship_spawner_update(int) {}

// Stage-5 distant explosion.
void stage5_far_explosion_update(int) {}

// Stage-5 far cloud.
void stage5_far_cloud_update(int) {}
