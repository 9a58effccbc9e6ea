// The player's mech: its per-frame update and the replay playback controls.
#pragma once

#include <cstdint>

void update_player();
void update_playback_controls();

// The shoulder's height, about which the arm and shield turn and from which
// shots leave; the gun arm uses phase 0.
double get_arm_pivot_y(int16_t phase);
