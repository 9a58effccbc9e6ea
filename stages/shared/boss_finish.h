// How a beaten boss ends its fight: the stage is won and the boss music is
// let go, and for the walking bosses the wreck's touchdown that wins it.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

// boss_state WON, the music kept where it is and stopped.
void win_stage_with_boss();

// The wreck has touched down: the win, the boss's death sound and ring at its
// point, the shake, and one last shrapnel blast at (x + blast_dx, y + blast_dy).
void land_boss_wreck(const Actor& a, double blast_dx, double blast_dy, uint8_t debris_second_set, int16_t shake);
