// The common map enemies of the first sheet set: cannons, pillboxes, walkers, bunkers and pop-up guns.
// Their behaviour is still to come: each handler leaves its record as it is.
#include "enemies/map_enemies_first_set.h"

void half1_big_walker_update(int) {}
void half1_bunker_update(int) {}
void half1_missile_walker_update(int) {}
void half1_pillbox_update(int) {}
void half1_popup_gun_left_update(int) {}
void half1_popup_gun_right_update(int) {}
void half1_small_cannon_update(int) {}
