// The common spawned units of the first sheet set: troopers, walkers, tanks and flyers.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/spawned_units_first_set.h"

void half1_cannon_walker_update(int) {}
void half1_diving_flyer_update(int) {}
void half1_flyer_update(int) {}
void half1_gun_trooper_update(int) {}
void half1_heavy_tank_update(int) {}
void half1_heavy_walker_update(int) {}
void half1_light_tank_update(int) {}
void half1_multi_leg_walker_update(int) {}
void half1_punch_trooper_update(int) {}
