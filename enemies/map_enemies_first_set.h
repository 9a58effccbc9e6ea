// The common map enemies of the first sheet set: cannons, pillboxes, walkers, bunkers and pop-up guns.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half1_big_walker_update(int slot);
void half1_bunker_update(int slot);
void half1_missile_walker_update(int slot);
void half1_pillbox_update(int slot);
void half1_popup_gun_left_update(int slot);
void half1_popup_gun_right_update(int slot);
void half1_small_cannon_update(int slot);
