// The player's mech: its per-frame update and the small queries on its armour
// and landing.
#pragma once

#include <cstdint>

#include "records/mech_buttons.h"

// The whole per-frame update of the mech (play scene, unpaused, play_frame >= 0),
// on the frame's buttons.
void update_player(const MechButtons& buttons);
// The turning step of update_player.
void update_player_facing(const MechButtons& buttons);
// Armour += n, at most full.
void add_player_hp(int16_t n);
