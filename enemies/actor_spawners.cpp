// Putting new records into the actor pools.
#include "enemies/actor_spawners.h"

namespace {

int16_t spawn_into(Actor* pool, int16_t slot, double x, double y, int16_t type, int16_t angle) {
    // init_actor_at takes no angle, so the angle is written after it; set before, it would be lost
    // to the defaults.
    init_actor_at(pool, slot, type, x, y);
    pool[slot].angle = angle;
    return slot;
}

int16_t spawn_first_free(Actor* pool, int16_t slot_count, int16_t after_slot, double x, double y, int16_t type,
                         int16_t angle) {
    // The search covers the slots above after_slot; NO_SLOT as after_slot searches the whole pool.
    const int16_t slot = find_free_actor_slot(pool, slot_count, after_slot);
    if (slot == NO_SLOT) return NO_SLOT;
    return spawn_into(pool, slot, x, y, type, angle);
}

// A given slot is overwritten and -1 returned; one past the pool is refused.
int16_t spawn_at_slot_or_first_free(Actor* pool, int16_t slot_count, int16_t slot, double x, double y, int16_t type,
                                    int16_t angle) {
    if (slot < 0) return spawn_first_free(pool, slot_count, NO_SLOT, x, y, type, angle);
    // The result of spawn_into is dropped, so a caller naming a slot gets NO_SLOT both for an
    // overwritten record and for a refused slot.
    if (slot < slot_count) spawn_into(pool, slot, x, y, type, angle);
    return NO_SLOT;
}

}  // namespace

int16_t spawn_map_enemy(double x, double y, int16_t type, int16_t angle, int16_t slot) {
    return spawn_at_slot_or_first_free(map_enemy_pool, MAP_ENEMY_COUNT, slot, x, y, type, angle);
}

int16_t spawn_spawned_unit(double x, double y, int16_t type, int16_t angle, int16_t slot) {
    return spawn_at_slot_or_first_free(spawned_unit_pool, SPAWNED_UNIT_COUNT, slot, x, y, type, angle);
}

int16_t spawn_spawned_unit_capped(double x, double y, int16_t type, int16_t angle, int16_t cap) {
    // The type indexes the table unchecked, so it must be a valid spawned unit type. Spawning does
    // not raise the tally; update_actor_pool does when it reaches the unit. Three calls in one map
    // enemy handler with cap 2 and a tally of 1 therefore all pass this test.
    if (spawned_unit_live[type] >= cap) return NO_SLOT;
    return spawn_first_free(spawned_unit_pool, SPAWNED_UNIT_COUNT, NO_SLOT, x, y, type, angle);
}

int16_t spawn_launched_unit(double x, double y, int16_t type, int16_t angle) {
    return spawn_first_free(launched_unit_pool, LAUNCHED_UNIT_COUNT, NO_SLOT, x, y, type, angle);
}

int16_t spawn_scenery_object(double x, double y, int16_t type, int16_t angle, int16_t after_slot) {
    return spawn_first_free(scenery_pool, SCENERY_COUNT, after_slot, x, y, type, angle);
}
