// The main weapon: the fire trigger, the cool-down, the magazine and reload.
#pragma once

#include "world/sub_weapons.h"

// Once per unpaused play frame, right after the mech's update: the shots, the
// cool-downs, then the trigger and the main weapon.
void update_player_weapons();
void update_fire_trigger();
void fire_main_weapon();
