// The common launched units of both sheet sets: missiles, bombs, crabs, rockets, squad flyers and drones.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/launched_units.h"

void half1_aimed_missile_update(int) {}
void half1_crab_update(int) {}
void half1_drop_missile_update(int) {}
void half1_homing_missile_update(int) {}
void half2_aimed_missile_update(int) {}
void half2_fast_squad_flyer_update(int) {}
void half2_homing_missile_update(int) {}
void half2_roaming_drone_update(int) {}
void half2_rocket_update(int) {}
void half2_squad_flyer_update(int) {}
void half2_strike_drone_update(int) {}
void half2_swaying_bomb_update(int) {}
