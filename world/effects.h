// Visual effects in two drawing layers, the explosion presets, and the screen
// shake. Effects never touch the mech or the enemies; what matters to replays is
// the number of rand draws each spawn makes.
#pragma once

#include <cstdint>

constexpr int EFFECT_COUNT = 512;
constexpr int EFFECT_LAYER_SIZE = 256;  // slots below this draw under the mech
constexpr int EFFECT_KIND_COUNT = 35;

// Search starts of find_free_effect and spawn_effect.
constexpr int16_t EFFECT_ANYWHERE = -1;      // the lowest free slot of the pool
constexpr int16_t EFFECT_LOWER_LAYER = 0;    // the lower layer only
constexpr int16_t EFFECT_UPPER_LAYER = 256;  // the upper layer, else the lower one

// A kind spawned as kind + 100 decelerates (the explosion puffs 1 to 3).
constexpr int16_t EFFECT_DECELERATING = 100;

struct Effect {
    int32_t state;
    int32_t age;
    int32_t kind;
    int16_t frame;
    int16_t base_frame;
    int16_t rotation;
    int16_t direction;
    double x, y;
    double speed;
    double vx, vy;
    double fall_speed;
    int16_t blend;  // 0 normal, 1 additive, 2 alpha
    int16_t alpha;
    double scale;
    double deceleration;
    uint8_t decelerating;
};

struct ScreenShake {
    int32_t active;
    int32_t counter;
    int32_t duration;
    int32_t amplitude;
    int32_t offset_x;
    int32_t offset_y;
};

enum { EFFECT_BLEND_NORMAL = 0, EFFECT_BLEND_ADD = 1, EFFECT_BLEND_ALPHA = 2 };

extern Effect effect_pool[EFFECT_COUNT];
extern ScreenShake screen_shake;

// A free slot from search_start (EFFECT_ANYWHERE, EFFECT_LOWER_LAYER or
// EFFECT_UPPER_LAYER; any other start searches anywhere); -1 when none.
int16_t find_free_effect(int16_t search_start);
void reset_effect(int16_t slot);

// The effect's slot, or -1 when no slot was free. It acts from the next effect
// pass that reaches its slot.
int16_t spawn_effect(int16_t kind, double x, double y, int16_t rotation, int16_t direction, double speed,
                     int16_t search_start);
// In the upper layer; second_set 1 picks the second frame set of debris and rubble.
int16_t spawn_effect_variant(int16_t kind, double x, double y, int16_t rotation, int16_t direction, double speed,
                             uint8_t second_set);
int16_t spawn_spark(double x, double y, int16_t angle, double speed);
// In the lower layer, from start_frame when above 0 (shell casings).
void spawn_lower_effect(double x, double y, int16_t kind, int16_t angle, double speed, int16_t start_frame);
// A spent casing thrown from (x, y), in the lower layer from start_frame: one
// rand draw turns it up to 16 steps on from its facing's base angle (back
// over the shoulder: 696 facing right, 824 facing left), 3.6 px a frame.
void eject_casing(double x, double y, bool facing_right, int16_t start_frame);
// At a point along and across angle (along mirrored when mirror is not 0),
// turned by one rand draw.
void spawn_effect_at_offset(double x, double y, int16_t kind, int16_t distance, int16_t side, int16_t angle,
                            int16_t mirror);
// The melee pile's flash, while the mech strikes.
void spawn_pile_flash();

// Explosion presets. Each draws its full number of rand values whether or not
// the pool had room.
void explode_player_death(double x, double y);
void explode_medium(double x, double y, uint8_t debris, uint8_t debris_second_set);
// The medium explosion without its sound (the shrapnel blast of the enemy
// bullets, world/enemy_bullets.h, adds its shrapnel and the sound).
void explode_medium_silent(double x, double y, uint8_t debris, uint8_t debris_second_set);
void explode_small(double x, double y, uint8_t debris, uint8_t debris_second_set);
void explode_small_puffs(double x, double y, uint8_t debris, uint8_t debris_second_set);
void explode_small_puffs_silent(double x, double y, uint8_t debris, uint8_t debris_second_set);
void explode_tiny(double x, double y);
void explode_large_ring(double x, double y);

// Starts (or restarts) a shake of the given frames; its strength carries over.
void start_screen_shake(int16_t frames);

void update_effects();
// The shake's offsets come from the library's generator, never from rand.
void update_screen_shake();
void update_effects_and_shake();
// Empties every effect slot (stage starts and area changes).
void clear_effect_pool();
