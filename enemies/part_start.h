// What every part handler does first: count the part's age, and set a new
// part up. Below the part motion and the walking legs, which both build on it.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// What every part handler does on the call that finds its part new: active,
// no hit points, no hit circles, not hittable, timer, counter and pose 0.
inline void start_part(ActorPart& part) {
    part.state = STATE_ACTIVE;
    part.hit_points = 0;
    part.max_hit_points = 0;
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) part.hit_radius[i] = part.hit_dx[i] = part.hit_dy[i] = 0;
    part.hit_mode = 0;
    part.fire_timer = 0;
    part.anim_counter = 0;
    part.pose = 0;
}

// age = (age + 1) mod 65535 (C++'s remainder: a negative age stays negative).
// Inline, with the remainder taken only when the age wraps or is out of range:
// every part counts its age each frame.
constexpr int32_t PART_AGE_WRAP = 65535;
inline void count_part_age(ActorPart& part) {
    const int32_t next = part.age + 1;
    part.age = next >= 0 && next < PART_AGE_WRAP ? next : next % PART_AGE_WRAP;
}
