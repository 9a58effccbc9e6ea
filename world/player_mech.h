// The player's mech: its per-frame update and the replay playback controls.
#pragma once

#include <cstdint>

void update_player();
void update_playback_controls();
// How far the mech dips after a landing.
int16_t get_landing_dip();
