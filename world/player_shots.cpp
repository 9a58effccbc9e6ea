// The pool of everything the player's side fires.
#include "world/player_shots.h"

#include <cstring>

PlayerShot player_shot_pool[PLAYER_SHOT_COUNT];

void clear_player_shot_pool() { std::memset(player_shot_pool, 0, sizeof player_shot_pool); }
