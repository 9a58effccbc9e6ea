// The per-frame pass over the four actor pools.
#include "enemies/actor_driver.h"

// Minimal driver: nothing is spawned or moved yet.
void update_actors() {}
