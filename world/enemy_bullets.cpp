// Enemy bullets.
#include "world/enemy_bullets.h"

#include <cstring>

EnemyBullet enemy_bullet_pool[ENEMY_BULLET_COUNT];

// Minimal bullets: nothing fires them yet, so there is nothing to move.
void update_enemy_bullets_frame() {}

void clear_enemy_bullet_pool() { std::memset(enemy_bullet_pool, 0, sizeof enemy_bullet_pool); }

// Minimal spawn: no bullet flies yet.
int16_t spawn_enemy_bullet(int16_t, int16_t, double, double, double, uint8_t) { return -1; }
