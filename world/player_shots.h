// Everything the player's side fires: main-weapon shots, melee, special
// weapons and allied units, in one pool.
#pragma once

#include <cstdint>

constexpr int PLAYER_SHOT_COUNT = 90;
constexpr int PLAYER_SHOT_CIRCLES = 3;

struct PlayerShot {
    int32_t state;
    int32_t damage;
    int32_t level;
    int32_t image_level;
    int32_t age;
    int32_t kind;
    int16_t blast_spawned;
    int16_t angle;
    int16_t hit_radius[PLAYER_SHOT_CIRCLES];
    int16_t hit_x[PLAYER_SHOT_CIRCLES];
    int16_t hit_y[PLAYER_SHOT_CIRCLES];
    double x, y;
    double vx, vy;
    double speed;
    double beam_origin_x, beam_origin_y;
    int16_t beam_step;
    int16_t launch_pattern;
    int16_t launch_angle;
    int16_t frame;
    int16_t additive;
    int16_t alpha;
    double scale;
    double spawn_x, spawn_y;
    int16_t spawn_angle;
    int16_t muzzle_frame;
    uint8_t piercing;
    uint8_t trail;
    uint8_t hit_spark;
    uint8_t impact_started;
    int16_t homing_state;
    double target_x, target_y;
    double target_distance_sq;
    int16_t hit_delay;
    uint8_t stops_on_hit;
    uint8_t slim;
    int16_t map_test_delay;
};

extern PlayerShot player_shot_pool[PLAYER_SHOT_COUNT];

// Empties every shot slot.
void clear_player_shot_pool();

// True when the slot holds no shot.
bool is_player_shot_free(int slot);
// Places the melee strike's hitbox on the strike's frame (called every frame
// of a strike).
void spawn_melee_hitbox();
