// The common spawned units of the first sheet set: troopers, walkers, tanks and flyers.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half1_cannon_walker_update(int slot);
void half1_diving_flyer_update(int slot);
void half1_flyer_update(int slot);
void half1_gun_trooper_update(int slot);
void half1_heavy_tank_update(int slot);
void half1_heavy_walker_update(int slot);
void half1_light_tank_update(int slot);
void half1_multi_leg_walker_update(int slot);
void half1_punch_trooper_update(int slot);
