// The pool of everything the player's side fires.
#include "world/player_shots.h"

PlayerShot player_shot_pool[PLAYER_SHOT_COUNT];
