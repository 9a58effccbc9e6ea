// Enemy bullets.
#include "world/enemy_bullets.h"

EnemyBullet enemy_bullet_pool[ENEMY_BULLET_COUNT];

// Minimal bullets: nothing fires them yet, so there is nothing to move.
void update_enemy_bullets_frame() {}
