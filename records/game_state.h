// The player's mech record and the state globals that carry a stage's
// progress between the shell, the world and the enemies.
#pragma once

#include <cstdint>

#include "records/ids.h"

struct StageRow;

struct PlayerState {
    int16_t power;
    int16_t hit_points;
    int16_t main_weapon;
    int16_t special_weapon;
    int16_t saved_main_weapon;
    int16_t saved_special_weapon;
    int16_t body_radius[3];
    int16_t body_dx[3];
    int16_t body_dy[3];
    double body_top_extent;
    double body_bottom_extent;
    int32_t score;
    int32_t hurt;
    int32_t hurt_frames;
    int32_t invulnerable_frames;
    int32_t turn_counter;
    int32_t turn_direction;
    int16_t facing;
    int16_t torso_angle;
    int16_t facing_settled_frames;
    int16_t body_angle;
    int16_t ground_slope;
    int16_t aim_angle;
    int16_t aim_target;
    int16_t shield_angle;
    int16_t airborne_frames;
    int16_t boost_heat;
    int16_t heat_delay;
    int16_t boost_flame_frame;
    uint8_t boosting;
    int16_t air_pose;
    int16_t landing_timer;
    int16_t crouch;
    int16_t dash_timer;
    int16_t dash_flame;
    int16_t tap_timer;
    int16_t action;
    uint8_t shield_up;
    int16_t shield_hold;
    uint8_t shield_intact;
    int16_t shield_hit_points;
    int16_t shield_cooldown;
    int16_t shield_flash_frame;
    int16_t shield_glow;
    int16_t shield_hit_angle;
    uint8_t shield_glow_rising;
    double shield_hit_x, shield_hit_y;
    int16_t shield_radius[4];
    int16_t shield_x[4], shield_y[4];
    uint8_t melee_active;
    uint8_t blocked;
    int16_t melee_level;
    int16_t melee_angle;
    double melee_x, melee_y;
    int16_t block_radius[3];
    int16_t block_x[3], block_y[3];
    int16_t special_gauge;
    int16_t special_stock;
    int16_t special_left;
    int16_t special_drain;
    int16_t special_fire_frames;
    int16_t special_active;
    int16_t pod_angle;
    int16_t beam_angle;
    uint8_t special_firing;
    int16_t beam_cap;
    int16_t beam_steps, beam_steps_last;
    int16_t missile_count;
    double knockback_speed;
    int16_t knockback_angle;
    double gun_recoil;
    double x, y;
    double vx, vy;
    double walk_speed;
    double move_speed;
    double ground_speed;
    uint8_t boost_armed;
    int16_t gait_a, gait_b;
    int16_t leg_frame_a, leg_frame_b;
    double gait_bob;
    int16_t fire_request;
    int16_t fire_hold;
    int16_t main_cooldown, special_cooldown;
    int16_t reload, burst_count;
    int16_t motion_code;
};

extern PlayerState player;

// How far the mech's body dips after a landing (its landing timer / 2). The
// mech writes it each frame, wherever it sets the timer; the arms, the sprite
// and the beam read it. It lies beside the record, not in it: the record's
// bytes are what the replays hash.
extern int16_t player_landing_dip;

enum {
    PHASE_NO_CONTROL = 0,
    PHASE_TRANSPORT = 1,
    PHASE_TRANSPORT_GONE = 2,
    PHASE_WALK_RIGHT = 100,
    PHASE_WALK_LEFT = 101,
    PHASE_WAIT = 102,
    PHASE_LIFT = 103,
    PHASE_DASH_OUT = 999,
    PHASE_PLAY = 1000,
};

enum { BOSS_STATE_NONE = 0, BOSS_STATE_EXIT = 1, BOSS_STATE_WON = 2 };
enum { MODE_START = 0, MODE_REPLAY = 1, MODE_PRACTICE = 2, MODE_CONTROL_CHECK = 3 };

constexpr int CONTROL_CHECK_STAGE = 99;
constexpr int STAGE_TIME_FRAMES = 10800;
constexpr int CONTROL_CHECK_TIME_FRAMES = 7200;

extern int16_t stage_number;
extern int16_t stage_area;
extern int16_t stage_phase;
extern int32_t stage_timer;
extern int16_t boss_state;
extern uint8_t boss_fight;
extern uint8_t boss_triggers[3];
extern uint8_t left_triggers[3];
extern int16_t midboss_done;
extern uint8_t map_barrier_cleared;
extern int16_t difficulty;
extern int16_t difficulty_rank;
extern int16_t asset_half;
extern int32_t stage_timeline;
extern int32_t stage_event_value;
extern int16_t screen_flash;
extern int16_t background_fade;
extern double scroll_speed_y;
extern uint8_t effects_no_gravity;
extern uint8_t kill_launched_units;
extern int32_t enemy_gauge_value[2];
extern int32_t enemy_gauge_max[2];
extern int16_t boss_draw_slots[2];
extern int16_t far_parallax_divisor;
extern int16_t middle_parallax_divisor;
extern double scroll_x, scroll_y;
extern int32_t camera_lead_x, camera_lead_y;
extern int32_t camera_floor_y;
extern int32_t play_frame;
extern int16_t yes_no_cursor;

int16_t get_game_mode();
int16_t get_difficulty();
// get_difficulty kept within DIFFICULTY_EASY..DIFFICULTY_INSANE, for indexing tables.
int difficulty_slot();
void reset_new_game();
// The resets of a stage's start (the pools are play's: see world/stage_load.h):
// the run and stage globals, then the row's own facts;
// the mech's pose, shield, melee, weapons and motion at rest; the boss, the
// gauges, the flash, fast-forward and the frame period.
void reset_stage_globals(const StageRow& row);
void reset_player_for_stage();
void reset_boss_and_view_globals();
