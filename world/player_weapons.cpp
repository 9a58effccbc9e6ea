// The player's main and special weapons.
#include "world/player_weapons.h"

// Minimal weapons: nothing fires yet.
void update_player_weapons() {}
