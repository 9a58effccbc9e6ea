// The common map enemies of the second sheet set: cannons, turrets, walkers, hover pods, platforms, gunships and bombs.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half2_big_walker_update(int slot);
void half2_bomb_update(int slot);
void half2_gunship_update(int slot);
void half2_hover_platform_update(int slot);
void half2_hover_pod_update(int slot);
void half2_missile_walker_update(int slot);
void half2_small_cannon_update(int slot);
void half2_triple_turret_update(int slot);
