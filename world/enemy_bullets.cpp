// Enemy bullets.
#include "world/enemy_bullets.h"

#include <cstring>

EnemyBullet enemy_bullet_pool[ENEMY_BULLET_COUNT];

// Minimal bullets: nothing fires them yet, so there is nothing to move.
void update_enemy_bullets_frame() {}

void clear_enemy_bullet_pool() { std::memset(enemy_bullet_pool, 0, sizeof enemy_bullet_pool); }
