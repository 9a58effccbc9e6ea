// The wreck of a two-legged walker that falls where it stood (the second
// set's big walker and the first set's heavy walker): a small blast, then the
// body drops onto the ground below, its feet sinking with it, and bursts at
// both knees on landing.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

struct WalkerWreck {
    double lowest_foot_height;  // the feet sink no lower than this
    int16_t back_knee;          // the back-list part that bursts on landing
    int16_t front_knee;         // and the front-list one
    uint8_t debris_second_set;  // the blasts' debris of the second sheet set
};

// The blast and the start of the fall (age 0, airborne, the state after death).
void start_walker_wreck(Actor& a, const WalkerWreck& wreck);

// One frame of the fall; true on the frame it lands (after the landing's
// bursts), when the walker's own ending follows.
bool fall_walker_wreck(Actor* pool, int16_t slot, const WalkerWreck& wreck);
