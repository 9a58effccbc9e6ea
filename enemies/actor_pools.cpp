// The four actor pools: zero at program start, emptied at every stage start
// and area change.
#include "enemies/actor_pools.h"

Actor map_enemy_pool[MAP_ENEMY_COUNT];
Actor spawned_unit_pool[SPAWNED_UNIT_COUNT];
Actor launched_unit_pool[LAUNCHED_UNIT_COUNT];
Actor scenery_pool[SCENERY_COUNT];
