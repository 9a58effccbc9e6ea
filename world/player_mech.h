// The player's mech: its per-frame update, the replay playback controls and
// the small queries on its armour and landing.
#pragma once

#include <cstdint>

// The whole per-frame update of the mech (play scene, unpaused, play_frame >= 0).
void update_player();
// The turning step of update_player.
void update_player_facing();
void update_playback_controls();
// Armour += n, at most full.
void add_player_hp(int16_t n);
// How far the body dips after a landing: landing_timer / 2.
int16_t get_landing_dip();
// After the frame's updates, while the mech is shown (not in a no-control
// phase, not on an odd frame of its blinking): the aim wrapped into 0..1023
// and, while the mech stands settled with armour left, the booster flame's
// frame stepped (the heat while boosting, else down by 1 every third frame).
void update_shown_mech();
