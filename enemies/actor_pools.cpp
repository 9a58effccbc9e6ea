// The four actor pools: zero at program start, emptied at every stage start
// and area change.
#include "enemies/actor_pools.h"

#include <cstring>

Actor map_enemy_pool[MAP_ENEMY_COUNT];
Actor spawned_unit_pool[SPAWNED_UNIT_COUNT];
Actor launched_unit_pool[LAUNCHED_UNIT_COUNT];
Actor scenery_pool[SCENERY_COUNT];

void clear_actor_pools() {
    std::memset(map_enemy_pool, 0, sizeof map_enemy_pool);
    std::memset(spawned_unit_pool, 0, sizeof spawned_unit_pool);
    std::memset(launched_unit_pool, 0, sizeof launched_unit_pool);
    std::memset(scenery_pool, 0, sizeof scenery_pool);
}
