// The main and special weapons and the player's shots.
#pragma once

void update_player_weapons();
