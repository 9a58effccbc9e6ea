// The common map enemies of the second sheet set: cannons, turrets, walkers, hover pods, platforms, gunships and bombs.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/map_enemies_second_set.h"

void half2_big_walker_update(int) {}
void half2_bomb_update(int) {}
void half2_gunship_update(int) {}
void half2_hover_platform_update(int) {}
void half2_hover_pod_update(int) {}
void half2_missile_walker_update(int) {}
void half2_small_cannon_update(int) {}
void half2_triple_turret_update(int) {}
