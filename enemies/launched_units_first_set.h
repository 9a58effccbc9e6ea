// The first sheet set's launched units: the aimed (rising), homing and drop
// missiles and the thrown crab.
#pragma once

#include <cstdint>

#include "enemies/launched_unit_steps.h"
#include "records/actor_pools.h"

void half1_aimed_missile_update(int slot);
void half1_crab_update(int slot);
void half1_drop_missile_update(int slot);
void half1_homing_missile_update(int slot);
