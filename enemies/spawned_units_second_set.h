// The common spawned units of the second sheet set: troopers, the flyer and the crawler.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

void half2_assault_trooper_update(int slot);
void half2_crawler_update(int slot);
void half2_flyer_update(int slot);
void half2_gun_trooper_update(int slot);
void half2_heavy_trooper_update(int slot);
void half2_missile_trooper_update(int slot);
