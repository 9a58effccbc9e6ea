// How a beaten boss ends its fight: the stage is won and the boss music is
// let go, and for the walking bosses the wreck's fall and the touchdown that
// wins it.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// boss_state WON, the music kept where it is and stopped.
void win_stage_with_boss();

// The wreck has touched down: the win, the boss's death sound and ring at its
// point, the shake, and one last shrapnel blast at (x + blast_dx, y + blast_dy).
void land_boss_wreck(const Actor& a, double blast_dx, double blast_dy, uint8_t debris_second_set, int16_t shake);

// A walking boss's falling wreck: how it falls (apply_fall_physics), the
// blasts on the way down and the touchdown.
struct WreckSink {
    int16_t follow_slope;  // apply_fall_physics's: it slides along a slope it lands on
    double stop_y;         // apply_fall_physics's: the height it stops at (< 0: the ground)
    int32_t blast_every;   // a small blast on the ages divisible by it while airborne
    double last_blast_dx, last_blast_dy;
    uint8_t debris_second_set;
    int16_t landing_shake;
};

// One frame of the wreck in its slot of the map-enemy pool: it falls; the
// frame it touches down, land_boss_wreck; on the way down, a small blast at
// its point every blast_every ages.
void sink_boss_wreck(int slot, const WreckSink& sink);
