// The player's main and special weapons.
#include "world/player_weapons.h"

// Minimal weapons: nothing fires yet.
void update_player_weapons() {}

// Stand-in until the special weapons are built: nothing leaves the launcher.
void fire_special_weapon(bool) {}
