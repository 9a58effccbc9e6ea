// The main and special weapons and the player's shots.
#pragma once

void update_player_weapons();
// Fires the chosen special weapon once; first on the attack's first firing frame.
void fire_special_weapon(bool first);
