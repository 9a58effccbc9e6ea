// The pool of everything the player's side fires.
#include "world/player_shots.h"

#include <cstring>

PlayerShot player_shot_pool[PLAYER_SHOT_COUNT];

void clear_player_shot_pool() { std::memset(player_shot_pool, 0, sizeof player_shot_pool); }

bool is_player_shot_free(int slot) { return player_shot_pool[slot].state == 0; }

// Stand-in until the shots are built: the strike places no hitbox yet.
void spawn_melee_hitbox() {}
