// Visual effects in two drawing layers, and the screen shake.
#pragma once

#include <cstdint>

constexpr int EFFECT_COUNT = 512;
constexpr int EFFECT_LAYER_SIZE = 256;  // slots below this draw under the mech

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
    int16_t blend;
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

extern Effect effect_pool[EFFECT_COUNT];
extern ScreenShake screen_shake;

// The first free slot from search_start (256: the upper layer); -1 when none.
int16_t spawn_effect(int16_t kind, double x, double y, int16_t rotation, int16_t direction, double speed,
                     int16_t search_start);
void update_effects_and_shake();
void explode_player_death(double x, double y);
// Empties every effect slot (stage starts and area changes).
void clear_effect_pool();


// A spark: spawn_effect(27, x, y, angle, angle, speed, 256).
int16_t spawn_spark(double x, double y, int16_t angle, double speed);
// The pile flash on the strike's flash frame (action 12).
void spawn_pile_flash();
void explode_small_puffs_silent(double x, double y, uint8_t debris, uint8_t debris_second_set);
void explode_small(double x, double y, uint8_t debris, uint8_t debris_second_set);
void explode_small_puffs(double x, double y, uint8_t debris, uint8_t debris_second_set);
// In the lower layer, from start_frame when above 0 (shell casings).
void spawn_lower_effect(double x, double y, int16_t kind, int16_t angle, double speed, int16_t start_frame);

// Starts the screen shake for the given number of frames (a running shake
// restarts with the new duration).
void start_screen_shake(int16_t frames);
