// Everything enemies fire at the mech, in one pool of bullets.
#pragma once

#include <cstdint>

struct Actor;
struct ActorPart;

constexpr int ENEMY_BULLET_COUNT = 128;
constexpr int ENEMY_BULLET_CIRCLES = 4;

struct EnemyBullet {
    int32_t state;
    int32_t kind;
    int32_t age;
    int16_t angle;
    int16_t base_angle;
    double x, y;
    double speed;
    double vx, vy;
    int16_t hit_radius[ENEMY_BULLET_CIRCLES];
    double hit_x[ENEMY_BULLET_CIRCLES];
    double hit_y[ENEMY_BULLET_CIRCLES];
    uint8_t can_hit;
    int16_t frame;
    int16_t param;
    int16_t variant;
    double work_a, work_b;
    double muzzle_x, muzzle_y;
    double owner_along, owner_across;
    int16_t owner_slot;
    int16_t owner_part;
    uint8_t top_edge_counts;
    Actor* owner_pool;
    ActorPart* owner_parts;
    int16_t additive;
    int16_t rotate_sprite;
    int16_t alpha;
    int16_t damage;
    int16_t scale_percent;
    double beam_end_x, beam_end_y;
    int16_t beam_image;
    int16_t beam_half_width;
    double start_x, start_y;
    int16_t start_angle;
    int16_t flash_frame;
    uint8_t use_margin;
    int16_t margin;
};

extern EnemyBullet enemy_bullet_pool[ENEMY_BULLET_COUNT];

// The bullets' per-frame pass.
void update_enemy_bullets_frame();
// Empties every bullet slot.
void clear_enemy_bullet_pool();
