// The stage-5 missile ship, its missiles and the station.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-5 missile ship.
void stage5_missile_ship_update(int) {}

// Stage-5 station.
void stage5_station_update(int) {}

// Stage-5 missile.
void stage5_missile_update(int) {}

// Stage-5 missile-ship part.
void stage5_missile_ship_hatch_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-5 station module.
void stage5_station_module_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
