// The wreck of a two-legged walker that falls where it stood.
#include "enemies/walker_wreck.h"

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "world/effects.h"

namespace {

// Runs a walker's fall after death: the start call seeds the actor, then the per-frame call adds
// up the distance fallen, lowers the feet once, applies fall physics and reports the landing
// frame. Both share the actor's target_x as that distance.
constexpr int PUFF_EVERY = 10;

}  // namespace

void start_walker_wreck(Actor& a, const WalkerWreck& wreck) {
    explode_small(a.x, a.y, 1, wreck.debris_second_set);
    a.foot_height /= 2.0;
    a.vy = 0.0;
    a.airborne_frames = 1;
    a.age = 0;
    a.target_x = 0.0;  // how far it has fallen
    a.state = enemy_steps::STATE_AFTER_DEATH;
}

bool fall_walker_wreck(Actor* pool, int16_t slot, const WalkerWreck& wreck) {
    Actor& a = pool[slot];
    a.target_x += a.vy;
    // Once lowered, the feet equal the limit, so this cannot fire again.
    if (a.foot_height > wreck.lowest_foot_height && a.foot_height < a.target_x) {
        a.foot_height = wreck.lowest_foot_height;
    }
    // Saved because landing shows only as this count going from 1 or more to 0 across the physics
    // step.
    const int16_t airborne_before = a.airborne_frames;
    apply_fall_physics(pool, slot, 0, -1.0);
    if (airborne_before >= 1 && a.airborne_frames == 0) {
        explode_small(a.x, a.y, 1, wreck.debris_second_set);
        explode_small_puffs(a.back_parts[wreck.back_knee].x, a.back_parts[wreck.back_knee].y, 1,
                            wreck.debris_second_set);
        explode_small_puffs(a.front_parts[wreck.front_knee].x, a.front_parts[wreck.front_knee].y, 1,
                            wreck.debris_second_set);
        return true;
    }
    if (a.airborne_frames != 0 && a.age % PUFF_EVERY == 0) explode_small_puffs(a.x, a.y, 0, 0);
    return false;
}
