// The main weapon: the fire trigger, the cool-down, the magazine and reload.
#pragma once

#include "records/mech_buttons.h"
#include "world/sub_weapons.h"

// Once per unpaused play frame, right after the mech's update: the shots, the
// cool-downs, then the trigger and the main weapon, on the frame's buttons.
void update_player_weapons(const MechButtons& buttons);
void update_fire_trigger(const MechButtons& buttons);
void fire_main_weapon();
