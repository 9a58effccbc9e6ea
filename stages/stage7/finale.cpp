// The stage-7 finale: the missile ship, the station and the wrecked mech.
// Each handler is still empty: the record stays as the framework left it.
#include "enemies/stage_handlers.h"

// Stage-7 missile ship.
void stage7_missile_ship_update(int) {}

// Stage-7 station.
void stage7_station_update(int) {}

// Stage-7 wrecked mech and pilot.
void stage7_wrecked_mech_update(int) {}

// Stage-7 missile-ship part.
void stage7_missile_ship_hatch_update(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Stage-7 station module.
void stage7_station_module_update(Actor*, uint16_t, ActorPart*, uint16_t) {}
