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
// After the frame's updates, while the mech is shown (not in a no-control
// phase, not on an odd frame of its blinking): the aim wrapped into 0..1023
// and, while the mech stands settled with armour left, the booster flame's
// frame stepped (the heat while boosting, else down by 1 every third frame).
void update_shown_mech();
