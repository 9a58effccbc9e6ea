// The handlers of the enemy-bullet kinds and the steps they share. Only the
// bullet modules include this; the rest of the game goes through
// enemy_bullets.h.
#pragma once

#include <cstdint>

#include "records/stage_table.h"
#include "world/enemy_bullets.h"

// Constants the game keeps in single precision, used at exactly that value.
constexpr double HEAVY_GRAVITY = static_cast<double>(0.15f);
constexpr double SHELL_GRAVITY = static_cast<double>(0.075f);
constexpr double LOB_GRAVITY = static_cast<double>(0.0375f);

constexpr int NO_LAUNCH_SOUND = -1;
constexpr int16_t NO_CIRCLE = -1;
constexpr int16_t NO_MUZZLE_FLASH = 99;
constexpr int BIRTH_MARGIN = 60;  // born farther off the view: freed at once
constexpr int WIDE_BIRTH_MARGIN = 200;
constexpr int16_t UPPER_EFFECT_LAYER = 256;
constexpr int16_t LOWER_EFFECT_LAYER = 0;

// ---- steps every kind shares ----------------------------------------------

// First call: flying, with circle 0 and how the sprite is drawn.
void begin_bullet(EnemyBullet& bullet, int16_t radius, int16_t rotate_sprite, int16_t additive);
void set_velocity_along(EnemyBullet& bullet, double speed, int angle);
// Frees a bullet born outside the view and margin; otherwise requests its
// launch sound (none for NO_LAUNCH_SOUND). True when it was freed.
bool free_when_born_off_screen(EnemyBullet& bullet, int margin, uint8_t check_top, int sound);
void move_bullet(EnemyBullet& bullet);
// The step ahead, from (x, y) to (x + vx, y + vy), meets the map.
bool bullet_meets_map(const EnemyBullet& bullet);
// Flight frames 4..7, one step every third frame of age.
void step_flight_frames(EnemyBullet& bullet);
// Frames 8..11, one step every third frame of age, then the slot is freed.
void step_impact_animation(EnemyBullet& bullet);
void turn_sprite_along_velocity(EnemyBullet& bullet);
bool on_frame_multiple(const EnemyBullet& bullet, int n);
void free_bullet(EnemyBullet& bullet);

// A random rotation, 0..1023.
int16_t random_rotation();
// spawn_effect(kind, x, y, random rotation, 0, speed, upper layer).
void spawn_smoke_puff(int16_t kind, const EnemyBullet& bullet, double speed);
// spawn_effect(kind, x, y, 0, 0, 0.0, upper layer).
void spawn_effect_at_bullet(int16_t kind, const EnemyBullet& bullet);
// One fragment of kind at each angle, in order, from (x, y).
void spawn_bullet_fan(int kind, double speed, const int16_t* angles, int count, double x, double y);

// How the current stage's bullets differ from other stages'.
StageBulletFacts stage_bullets();

// ---- kinds with one handler for both sheet sets ---------------------------
void straight_bullet_update(int16_t slot);
void arena_bullet_update(int16_t slot);
void spinning_ball_bullet_update(int16_t slot);
void fragment_bullet_update(int16_t slot);
void shrapnel_bullet_update(int16_t slot);
void smoke_trail_bullet_update(int16_t slot);
void spiral_bullet_update(int16_t slot);
void large_spark_bullet_update(int16_t slot);

// ---- kinds tied to the part that fires them --------------------------------
void laser_pulse_bullet_update(int16_t slot);
void laser_bullet_update(int16_t slot);
void cannon_laser_bullet_update(int16_t slot);
void half2_heavy_laser_bullet_update(int16_t slot);
void muzzle_flame_bullet_update(int16_t slot);
void charge_particle_bullet_update(int16_t slot);
void charge_glow_bullet_update(int16_t slot);
void half1_muzzle_glow_bullet_update(int16_t slot);
void half2_muzzle_glow_bullet_update(int16_t slot);

// ---- kinds of the first and second sheet sets -------------------------------
void half1_smoking_shell_bullet_update(int16_t slot);
void ground_burst_bullet_update(int16_t slot);
void half1_apex_burst_shell_bullet_update(int16_t slot);
void half2_timed_burst_shell_bullet_update(int16_t slot);
void half1_bouncing_shell_bullet_update(int16_t slot);
void half2_erupting_shell_bullet_update(int16_t slot);
void half1_splitting_slider_bullet_update(int16_t slot);
void half2_ground_wave_bomb_bullet_update(int16_t slot);
void half1_lobbed_shell_bullet_update(int16_t slot);
void half2_fire_blob_bullet_update(int16_t slot);
void half1_spinning_bullet_update(int16_t slot);
void half2_explosive_shot_bullet_update(int16_t slot);
void half1_ground_wave_bomb_bullet_update(int16_t slot);
void half2_blast_bullet_update(int16_t slot);
void half1_wall_bouncing_bullet_update(int16_t slot);
void half2_homing_missile_bullet_update(int16_t slot);
void half1_medium_bullet_update(int16_t slot);
void half2_spark_bullet_update(int16_t slot);
