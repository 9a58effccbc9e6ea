// The common spawned units of the second sheet set: troopers, the flyer and the crawler.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/spawned_units_second_set.h"

void half2_assault_trooper_update(int) {}
void half2_crawler_update(int) {}
void half2_flyer_update(int) {}
void half2_gun_trooper_update(int) {}
void half2_heavy_trooper_update(int) {}
void half2_missile_trooper_update(int) {}
