// The common turret, beam cannon and launcher parts of both sheet sets.
#include "enemies/turrets_and_launchers.h"

#include <cmath>

#include "enemies/actor_spawners.h"
#include "enemies/arms_and_guns.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace {

constexpr int16_t UPPER_EFFECT_LAYER = 256;
constexpr int16_t FLAME_EFFECT = 1, PUFF_EFFECT = 0;

// First-set turret modes.
enum {
    MODE_FIXED = 0,
    MODE_SWEEP = 1,
    MODE_AIMED = 2,
    MODE_LOBBER = 3,
    MODE_ROOF = 4,
    MODE_ROCKET = 5,
    MODE_MORTAR = 6
};
constexpr double ROCKET_WRECK_FLAME = 80.0, MORTAR_WRECK_FLAME = 70.0;
// Mode 0.
constexpr double FIXED_MUZZLE = 33.0, FIXED_SPEED = 4.0, FIXED_RECOIL = 1.0;
// Mode 1.
constexpr int16_t SWEEP_REST_LEFT = 576, SWEEP_REST_RIGHT = 960;
constexpr int16_t SWEEP_HARD_REST_LEFT = 544, SWEEP_HARD_REST_RIGHT = 992;
constexpr int SWEEP_REST_TURN = 4;
constexpr int16_t SWEEP_END_LEFT = 480, SWEEP_END_RIGHT = 32;
constexpr int SWEEP_TURN = 5, SWEEP_SHOT_EVERY = 5;
constexpr double SWEEP_MUZZLE = 62.0, SWEEP_SPEED = 3.4, SWEEP_RECOIL = 4.0;
constexpr int SWEEP_HARD_TURN = 12;
constexpr int16_t SHELL_COUNT = 2;
constexpr double SHELL_SPEED = 3.9, SHELL_RECOIL = 6.0;
constexpr int KIND_BURSTING_SHELL = 2;
// Mode 2.
constexpr int16_t AIMED_ARC_LEFT_FROM = 320, AIMED_ARC_LEFT_TO = 704;
constexpr int16_t AIMED_ARC_RIGHT_FROM = 832, AIMED_ARC_RIGHT_TO = 192;
constexpr int AIMED_TURN = 1;
constexpr double AIMED_MUZZLE = 21.0, AIMED_SPEED = 4.8, AIMED_RECOIL = 4.0;
// Mode 3.
constexpr int KIND_FALLING_SHELL = 1;
constexpr double LOBBER_MUZZLE = 22.0, LOBBER_SPEED = 3.6, LOBBER_SPEED_STEP = 1.2, LOBBER_RECOIL = 4.0;
// Mode 4.
constexpr double ROOF_MUZZLE = 21.0, ROOF_SPEED = 4.0, HEAVY_RECOIL = 12.0;
// Mode 5.
constexpr int16_t ROCKET_ARC_FROM = 64, ROCKET_ARC_TO = 448;
constexpr int ROCKET_TURN = 2;
constexpr int KIND_SMOKE_ROCKET = 22;
constexpr double ROCKET_MUZZLE = 90.0, ROCKET_SPEED = 6.4;
// Mode 6.
constexpr double MORTAR_AIM_ABOVE = 120.0;
constexpr int16_t MORTAR_ARC_FROM = 512, MORTAR_ARC_TO = 704;
constexpr double MORTAR_MUZZLE = 78.0, MORTAR_SPEED = 4.8;
constexpr int16_t MORTAR_COUNTS[3] = {22, 12, 2};

// The beam cannon.
constexpr int16_t BEAM_ARC_FROM = 320, BEAM_ARC_TO = 512;
constexpr int BEAM_BASE_OFFSET = 270;
constexpr int BEAM_BASE_TURN = 2, BEAM_BARREL_TURN = 4;
constexpr int16_t BEAM_START = 160, BEAM_CHARGED = 70;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int KIND_PULSE = 10, KIND_CANNON_LASER = 11, KIND_CHARGE_PARTICLE = 17, KIND_CHARGE_GLOW = 18;
constexpr double BEAM_BULLET_SPEED = 15.0;
constexpr double BEAM_MUZZLE = 53.0;
constexpr int16_t CHARGE_SIZE = 40;
constexpr int LASER_SHOWN_EVERY = 3, LASER_FRAMES = 4;
constexpr int16_t LASER_FIRST_FRAME = 4;

// Second-set turret modes.
enum { MODE_SELF_LOW = -2, MODE_SELF_HIGH = -1, MODE_SELF_LEVEL = 0, MODE_FOLDING_MOUNT = 3, MODE_FOLDING_BARREL = 4 };
constexpr int16_t SHELL_SWEEP_LEFT = 704, SHELL_SWEEP_RIGHT = 832;
constexpr int AIMED2_TURN = 2;
constexpr int16_t FOLDED_PATTERN = 1;  // patterns above this fold the mount
constexpr int16_t FOLDED_FRAME = 4;
constexpr int16_t MOUNT_FOLD_ANGLE = 128, MOUNT_FOLD_SLOW = 2, MOUNT_FOLD_FAST = 8;
constexpr int16_t FOLD_ARC_FROM = 384, FOLD_ARC_TO = 640;
constexpr int MOUNT_AIM_TURN = 3, BARREL_AIM_TURN = 4;
constexpr int16_t BARREL_FOLD_ANGLE = 448, BARREL_STOW_ANGLE = 512;
constexpr int16_t BARREL_STOWED_FRAME = 5, BARREL_READY_FRAME = 4;
constexpr int STOWED_SIGNAL_PART = 6;
constexpr int16_t BARREL_BURST_FROM = 24, BARREL_BURST_EVERY = 4;
constexpr double BARREL_MUZZLE = 127.0, BARREL_SIDE = 4.0, BARREL_SPEED = 5.6;
constexpr int16_t SELF_PERIOD = 80, SELF_PHASE = 50;
constexpr int16_t SELF_BURST = 32, SELF_SHOT_COUNT = 4;
constexpr int SELF_TURN = 4, SELF_VOLLEYS = 4;
constexpr double SELF_MUZZLE = 22.0, SELF_SPEED = 4.0;

// The rocket launcher.
constexpr double LAUNCHER_AIM_BELOW = 32.0;
constexpr int16_t LAUNCHER_ARC_LEFT_FROM = 320, LAUNCHER_ARC_LEFT_TO = 512;
constexpr int16_t LAUNCHER_ARC_RIGHT_FROM = 0, LAUNCHER_ARC_RIGHT_TO = 192;
constexpr int16_t LAUNCHER_OTHER_FRAMES = 4;
constexpr int MOUNT_TURN_SLOW = 2, MOUNT_TURN_FAST = 3;
constexpr int MOUNT_BASE_LEFT = 512, MOUNT_OTHER_BASE_LEFT = 576;
constexpr int MOUNT_BASE_RIGHT = 256, MOUNT_OTHER_BASE_RIGHT = 192;
constexpr int MOUNT_LIFT = 216;
constexpr int16_t TUBE_REST_LEFT = 384, TUBE_REST_RIGHT = 128;
constexpr int16_t TUBE_AIMS_ABOVE = 112;
constexpr int TUBE_REST_TURN = 1, TUBE_AIM_TURN = 4;
constexpr int16_t LAUNCH_PERIOD = 20, LAUNCH_OFFSET = 10;
constexpr double TUBE_MUZZLE = 96.0, TUBE_SIDE = 2.0, TUBE_RECOIL = 12.0;
constexpr int16_t ROCKET_UNIT = 1;
constexpr int32_t LAUNCHER_WRECK_STATE = 4;
constexpr double TUBE_WRECK_PUFF = 64.0;

// The gun pod.
constexpr double POD_AIM_BELOW = 16.0;
constexpr int POD_TURN = 3;
constexpr int16_t CANNON_AIM_LEFT = 4, CANNON_AIM_RIGHT = 5, CANNON_IDLE_LEFT = 6, CANNON_IDLE_RIGHT = 7;
constexpr int16_t CANNON_ARC_LEFT_FROM = 480, CANNON_ARC_LEFT_TO = 640;
constexpr int16_t CANNON_ARC_RIGHT_FROM = 896, CANNON_ARC_RIGHT_TO = 32;
constexpr int16_t CANNON_SHOT_COUNT = 16;
constexpr int KIND_EXPLODING_SHOT = 6;
constexpr double CANNON_MUZZLE = 102.0, CANNON_SPEED = 7.2, CANNON_RECOIL = 10.0;
constexpr double CANNON_WRECK_FLAME = 65.0;
constexpr int16_t POD_AIM_LEFT = 0, POD_AIM_RIGHT = 1, POD_IDLE_LEFT = 2, POD_IDLE_RIGHT = 3;
constexpr int16_t POD_ARC_LEFT_FROM = 512, POD_ARC_LEFT_TO = 640;
constexpr int16_t POD_ARC_RIGHT_FROM = 896, POD_ARC_RIGHT_TO = 0;
constexpr int16_t POD_LAUNCH_FIRST = 80, POD_LAUNCH_LAST = 8, POD_LAUNCH_EVERY = 16;
constexpr double POD_MUZZLE = 56.0, POD_SIDE = 4.0;
constexpr int16_t HOMING_MISSILE_UNIT = 2;
constexpr int32_t CURVE_STEPS = 3;

// The missile bay.
constexpr int16_t PLATE_A = -1, PLATE_B = -2, EXHAUST = -3;
constexpr int16_t PLATE_A_FRAME = 4, PLATE_B_FRAME = 5, EXHAUST_FIRST = 8, EXHAUST_LAST = 9;
constexpr int16_t PLATE_B_RADIUS = 18;
constexpr int16_t EXHAUST_BLEND = 448;
constexpr int16_t HITTABLE = 3;
constexpr int16_t EXHAUST_RIGHT = 384, EXHAUST_LEFT = 128;
constexpr int DOOR_STEP_FRAMES = 3;
constexpr int16_t DOOR_OPEN_FRAME = 3;
constexpr int16_t DOOR_HOLDS_AT = 10, DOOR_LAUNCHES_BELOW = 48;
constexpr int16_t BAY_PERIOD = 24;
constexpr int16_t AIMED_MISSILE_UNIT = 3;
constexpr int16_t PLATES_OPEN_PATTERN = 2;
constexpr double PLATE_SLIDE = 2.0;
constexpr double PLATE_A_X = 21.0, PLATE_A_Y = -13.0, PLATE_B_X = -33.0, PLATE_B_Y = 6.0;
constexpr int PLATE_TURN = 8;

int16_t turned(int target, int current, int step) {
    return static_cast<int16_t>(turn_toward_angle(wrap_angle(target), current, step));
}

int16_t clamped(int angle, int from, int to, int base) {
    return clamp_angle_to_arc(static_cast<int16_t>(angle), static_cast<int16_t>(from), static_cast<int16_t>(to),
                              static_cast<int16_t>(base));
}

bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t copy_facing) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), copy_facing);
}

bool attach_to_parent(ActorPart* parts, uint16_t index) {
    const int16_t parent = parts[index].parent_part;
    if (parent < 0) return false;
    return attach_part_to_part(parts, parent, parts, static_cast<int16_t>(index));
}

bool started(ActorPart& p) {
    count_part_age(p);
    if (p.state != STATE_NEW) return false;
    start_part(p);
    return true;
}

// Shots whose refusal only clears the recoil.
void fire_single(ActorPart& p, int kind, double speed, double muzzle, double recoil) {
    fire_part_shot(p, kind, speed, muzzle, 0.0, recoil);
}

// Shots of a burst: a refused one ends the burst.
void fire_in_burst(ActorPart& p, int kind, double speed, double muzzle, double side, double recoil) {
    if (!fire_part_shot(p, kind, speed, muzzle, side, recoil)) p.fire_timer = 0;
}

void spawn_at_distance(int16_t kind, const ActorPart& p, double distance) {
    spawn_effect(kind, offset_x_by_angle(p.x, distance, 0.0, p.angle), offset_y_by_angle(p.y, distance, 0.0, p.angle),
                 0, 0, 0.0, UPPER_EFFECT_LAYER);
}

// A turret's mode-4 mount hangs below or above the body by the side it faces.
void flip_roof_offset(const Actor& a, ActorPart& p) {
    p.offset_y = std::fabs(p.offset_y);
    if (a.facing == ACTOR_FACING_RIGHT) p.offset_y = -p.offset_y;
}

bool hide_while_turning(ActorPart& p) {
    if (p.facing != ACTOR_FACING_TURNING) return false;
    p.frame = -1;
    p.fire_timer = 0;
    return true;
}

// Counting down means fire_timer - 1 first, then the test; true when counting.
bool count_down(ActorPart& p) {
    if (p.fire_timer <= 0) return false;
    --p.fire_timer;
    return true;
}

int16_t aim_at_player_in_arc(const Actor& a, const ActorPart& p, int16_t from, int16_t to) {
    return clamped(part_aim(p, player.x, player.y), from, to, a.angle);
}

void run_fixed_turret(const Actor& a, ActorPart& p) {
    const bool left = p.facing == ACTOR_FACING_LEFT;
    if (left) {
        p.angle = a.angle >= 1 && a.angle <= 255 ? static_cast<int16_t>(wrap_angle(a.angle + ANGLE_HALF_TURN))
                                                 : static_cast<int16_t>(ANGLE_HALF_TURN);
    } else {
        p.angle = a.angle >= 769 && a.angle <= 1023 ? a.angle : static_cast<int16_t>(0);
    }
    if (p.fire_timer <= 0) return;
    p.fire_timer = 0;
    fire_single(p, 0, scale_speed_by_difficulty(FIXED_SPEED), FIXED_MUZZLE, FIXED_RECOIL);
}

void run_sweeping_turret(ActorPart& p) {
    const bool left = p.facing == ACTOR_FACING_LEFT;
    const bool hard = get_difficulty() >= DIFFICULTY_HARD;
    mirror_angle_to_facing(p);
    if (p.fire_timer == 0) {
        const int16_t rest =
            hard ? (left ? SWEEP_HARD_REST_LEFT : SWEEP_HARD_REST_RIGHT) : (left ? SWEEP_REST_LEFT : SWEEP_REST_RIGHT);
        p.angle = turned(rest, p.angle, SWEEP_REST_TURN);
        return;
    }
    if (!count_down(p)) return;
    if (hard) {
        p.angle = turned(left ? SWEEP_REST_LEFT : SWEEP_REST_RIGHT, p.angle, SWEEP_HARD_TURN);
        if (p.fire_timer == SHELL_COUNT)
            fire_in_burst(p, KIND_BURSTING_SHELL, SHELL_SPEED, SWEEP_MUZZLE, 0.0, SHELL_RECOIL);
        return;
    }
    const int16_t end = left ? SWEEP_END_LEFT : SWEEP_END_RIGHT;
    p.angle = turned(end, p.angle, SWEEP_TURN);
    if (p.fire_timer % SWEEP_SHOT_EVERY == 0) fire_in_burst(p, 0, SWEEP_SPEED, SWEEP_MUZZLE, 0.0, SWEEP_RECOIL);
    if (p.angle == end) p.fire_timer = 0;
}

void run_aimed_turret(const Actor& a, ActorPart& p, int turn) {
    if (p.fire_timer == 0) {
        const bool left = p.facing == ACTOR_FACING_LEFT;
        const int16_t target = aim_at_player_in_arc(a, p, left ? AIMED_ARC_LEFT_FROM : AIMED_ARC_RIGHT_FROM,
                                                    left ? AIMED_ARC_LEFT_TO : AIMED_ARC_RIGHT_TO);
        if (left) mirror_angle_to_facing(p);
        p.angle = turned(target, p.angle, turn);
        return;
    }
    if (count_down(p) && p.fire_timer == SHELL_COUNT) {
        fire_in_burst(p, 0, scale_speed_by_difficulty(AIMED_SPEED), AIMED_MUZZLE, 0.0, AIMED_RECOIL);
    }
}

void run_first_set_mode(const Actor& a, ActorPart& p) {
    switch (p.segment) {
    case MODE_FIXED: run_fixed_turret(a, p); break;
    case MODE_SWEEP: run_sweeping_turret(p); break;
    case MODE_AIMED: run_aimed_turret(a, p, AIMED_TURN); break;
    case MODE_LOBBER:
        if (p.fire_timer > 0) {
            const double speed = LOBBER_SPEED + LOBBER_SPEED_STEP * (p.fire_timer - 1);
            p.fire_timer = 0;
            fire_single(p, KIND_FALLING_SHELL, speed, LOBBER_MUZZLE, LOBBER_RECOIL);
        }
        break;
    case MODE_ROOF:
        p.angle = a.angle;
        if (count_down(p) && p.fire_timer == SHELL_COUNT) {
            fire_in_burst(p, KIND_FALLING_SHELL, ROOF_SPEED, ROOF_MUZZLE, 0.0, HEAVY_RECOIL);
        }
        break;
    case MODE_ROCKET:
        if (p.fire_timer == 0) {
            p.angle = turned(aim_at_player_in_arc(a, p, ROCKET_ARC_FROM, ROCKET_ARC_TO), p.angle, ROCKET_TURN);
        } else if (count_down(p) && p.fire_timer == SHELL_COUNT) {
            fire_in_burst(p, KIND_SMOKE_ROCKET, scale_speed_by_difficulty(ROCKET_SPEED), ROCKET_MUZZLE, 0.0,
                          HEAVY_RECOIL);
        }
        break;
    case MODE_MORTAR:
        if (p.fire_timer == 0) {
            const int16_t aim = part_aim(p, player.x, player.y - MORTAR_AIM_ABOVE);
            p.angle = turned(clamped(aim, MORTAR_ARC_FROM, MORTAR_ARC_TO, a.angle), p.angle, ROCKET_TURN);
        } else if (count_down(p)) {
            for (int16_t count : MORTAR_COUNTS) {
                if (p.fire_timer != count) continue;
                fire_in_burst(p, KIND_FALLING_SHELL, scale_speed_by_difficulty(MORTAR_SPEED), MORTAR_MUZZLE, 0.0,
                              HEAVY_RECOIL);
                break;
            }
        }
        break;
    default: break;
    }
}

// The beam cannon's barrel: charge above 70, then the laser down to 1.
void run_beam_barrel(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t target) {
    ActorPart& p = parts[index];
    if (p.fire_timer == 0) {
        p.firing = 0;
        p.angle = turned(target, p.angle, BEAM_BARREL_TURN);
        return;
    }
    if (p.fire_timer < 0) return;
    const auto attached_bullet = [&](int kind, int16_t size) {
        const int16_t bullet = spawn_enemy_bullet(kind, p.angle, BEAM_BULLET_SPEED, 0.0, 0.0, 0);
        attach_enemy_bullet(bullet, static_cast<int16_t>(slot), static_cast<int16_t>(index), BEAM_MUZZLE, 0.0, pool,
                            parts, size);
        return bullet;
    };
    if (p.fire_timer == BEAM_START) {
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
    }
    p.firing = 1;
    if (p.fire_timer > BEAM_CHARGED) {
        attached_bullet(KIND_PULSE, 0);
        if (p.age % 2 == 0) attached_bullet(KIND_CHARGE_PARTICLE, CHARGE_SIZE);
    } else {
        if (p.fire_timer == BEAM_CHARGED) {
            request_sound(SOUND_ENEMY_SHOT_5);
            attached_bullet(KIND_CHARGE_GLOW, CHARGE_SIZE);
        }
        const int16_t laser = attached_bullet(KIND_CANNON_LASER, 0);
        if (laser >= 0) {
            enemy_bullet_pool[laser].frame = static_cast<int16_t>(
                p.age % LASER_SHOWN_EVERY == 0 ? (p.age / LASER_SHOWN_EVERY) % LASER_FRAMES + LASER_FIRST_FRAME : -1);
        }
    }
    --p.fire_timer;
}

void run_folding_mount(const Actor& a, ActorPart* parts, uint16_t index, int16_t list_size) {
    ActorPart& p = parts[index];
    if (p.fire_timer != 0) return;
    if (a.pattern > FOLDED_PATTERN) {
        const bool barrel_stowed = index + 1 < list_size && parts[index + 1].frame > FOLDED_FRAME;
        p.angle =
            barrel_stowed ? turned(MOUNT_FOLD_ANGLE, p.angle, MOUNT_FOLD_SLOW) : turned(0, p.angle, MOUNT_FOLD_FAST);
        return;
    }
    const int16_t aim = aim_at_player_in_arc(a, p, FOLD_ARC_FROM, FOLD_ARC_TO);
    p.angle = turned(aim - ANGLE_QUARTER_TURN, p.angle, MOUNT_AIM_TURN);
}

void run_folding_barrel(Actor& a, ActorPart& p) {
    if (p.fire_timer == 0) {
        if (a.pattern <= FOLDED_PATTERN) {
            p.angle = turned(aim_at_player_in_arc(a, p, FOLD_ARC_FROM, FOLD_ARC_TO), p.angle, BARREL_AIM_TURN);
        } else if (p.frame > FOLDED_FRAME) {
            p.angle = turned(BARREL_FOLD_ANGLE, p.angle, MOUNT_FOLD_SLOW);
        } else {
            p.angle = turned(BARREL_STOW_ANGLE, p.angle, MOUNT_FOLD_FAST);
            if (p.angle == BARREL_STOW_ANGLE) {
                p.frame = BARREL_STOWED_FRAME;
                a.front_parts[STOWED_SIGNAL_PART].frame = 0;
            }
        }
        return;
    }
    if (p.frame != BARREL_READY_FRAME || !count_down(p)) return;
    if (p.fire_timer <= BARREL_BURST_FROM && p.fire_timer % BARREL_BURST_EVERY == 0) {
        fire_in_burst(p, 0, scale_speed_by_difficulty(BARREL_SPEED), BARREL_MUZZLE, BARREL_SIDE, AIMED_RECOIL);
    }
}

// Self-firing turrets start a volley on their own beat; modes -1 and -2 sweep
// their aim over four volleys.
void run_self_firing_turret(ActorPart& p) {
    if (play_frame % scale_interval_by_difficulty_long(SELF_PERIOD) == scale_interval_by_difficulty_long(SELF_PHASE)) {
        p.fire_timer = SELF_BURST;
        p.pose = static_cast<int16_t>((p.pose + 1) % SELF_VOLLEYS);
        if (p.segment == MODE_SELF_LEVEL) {
            p.anim_counter = ANGLE_QUARTER_TURN;
        } else if (p.pose == 0) {
            p.anim_counter = p.segment == MODE_SELF_HIGH ? 384 : 128;
        } else if (p.pose == 2) {
            p.anim_counter = ANGLE_QUARTER_TURN;
        } else {
            p.anim_counter = p.segment == MODE_SELF_HIGH ? 320 : 192;
        }
    }
    if (!count_down(p)) return;
    p.angle = turned(p.anim_counter, p.angle, SELF_TURN);
    if (p.fire_timer == SELF_SHOT_COUNT) {
        fire_in_burst(p, 0, scale_speed_by_difficulty(SELF_SPEED), SELF_MUZZLE, 0.0, AIMED_RECOIL);
    }
}

void run_second_set_mode(Actor& a, ActorPart* parts, uint16_t index, int16_t list_size) {
    ActorPart& p = parts[index];
    const bool left = p.facing == ACTOR_FACING_LEFT;
    switch (p.segment) {
    case MODE_SELF_LOW:
    case MODE_SELF_HIGH:
    case MODE_SELF_LEVEL: run_self_firing_turret(p); break;
    case MODE_SWEEP:
        mirror_angle_to_facing(p);
        if (p.fire_timer == 0) {
            p.angle = turned(left ? SWEEP_REST_LEFT : SWEEP_REST_RIGHT, p.angle, SWEEP_REST_TURN);
        } else if (count_down(p)) {
            p.angle = turned(left ? SHELL_SWEEP_LEFT : SHELL_SWEEP_RIGHT, p.angle, SWEEP_HARD_TURN);
            if (p.fire_timer == SHELL_COUNT) {
                fire_in_burst(p, KIND_BURSTING_SHELL, SHELL_SPEED, SWEEP_MUZZLE, 0.0, SHELL_RECOIL);
            }
        }
        break;
    case MODE_AIMED: run_aimed_turret(a, p, AIMED2_TURN); break;
    case MODE_FOLDING_MOUNT: run_folding_mount(a, parts, index, list_size); break;
    case MODE_FOLDING_BARREL: run_folding_barrel(a, p); break;
    default: break;
    }
}

int16_t list_size_of(const Actor& a, const ActorPart* parts) {
    return parts == a.front_parts ? FRONT_PART_COUNT : BACK_PART_COUNT;
}

// The mount leans with the tube's aim, a third of the way past its rest.
int16_t launcher_mount_target(const ActorPart& p, int16_t target) {
    const bool left = p.facing == ACTOR_FACING_LEFT;
    if (left) {
        const int base = p.variant == 1 ? MOUNT_BASE_LEFT : MOUNT_OTHER_BASE_LEFT;
        const int mirrored = wrap_angle(ANGLE_HALF_TURN - target);
        const int lean = wrap_angle((2 * mirrored - ANGLE_STEPS) / 3 + MOUNT_LIFT);
        return static_cast<int16_t>(wrap_angle(base - wrap_angle(ANGLE_QUARTER_TURN - lean)));
    }
    const int base = p.variant == 1 ? MOUNT_BASE_RIGHT : MOUNT_OTHER_BASE_RIGHT;
    return static_cast<int16_t>(wrap_angle(base - wrap_angle((2 * target - ANGLE_STEPS) / 3 + MOUNT_LIFT)));
}

void run_launcher_tube(ActorPart& p, int16_t target) {
    const bool left = p.facing == ACTOR_FACING_LEFT;
    if (p.fire_timer == 0) {
        mirror_angle_to_facing(p);
        p.angle = turned(left ? TUBE_REST_LEFT : TUBE_REST_RIGHT, p.angle, TUBE_REST_TURN);
    } else if (p.fire_timer > TUBE_AIMS_ABOVE) {
        mirror_angle_to_facing(p);
        p.angle = turned(target, p.angle, TUBE_AIM_TURN);
    }
    if (!count_down(p) || p.fire_timer >= TUBE_AIMS_ABOVE) return;
    const int16_t beat = p.variant == 1 ? 0 : scale_interval_by_difficulty(LAUNCH_OFFSET);
    if (p.fire_timer % scale_interval_by_difficulty(LAUNCH_PERIOD) != beat) return;
    p.recoil = TUBE_RECOIL;
    spawn_launched_unit(offset_x_by_angle(p.x, TUBE_MUZZLE, TUBE_SIDE, p.angle),
                        offset_y_by_angle(p.y, TUBE_MUZZLE, TUBE_SIDE, p.angle), ROCKET_UNIT, p.angle);
}

void run_pod_cannon(const Actor& a, ActorPart& p, int16_t aim) {
    const bool left = p.facing == ACTOR_FACING_LEFT;
    p.frame = left ? (p.variant != 0 ? CANNON_AIM_LEFT : CANNON_IDLE_LEFT)
                   : (p.variant == 1 ? CANNON_IDLE_RIGHT : CANNON_AIM_RIGHT);
    const int16_t rest = left ? ANGLE_HALF_TURN : 0;
    int16_t target = rest;
    const bool aiming = p.frame == CANNON_AIM_LEFT || p.frame == CANNON_AIM_RIGHT;
    if (!aiming) {
        p.angle = rest;
    } else {
        mirror_angle_to_facing(p);
        if (player_in_front(a)) {
            const int16_t from = left ? CANNON_ARC_LEFT_FROM : CANNON_ARC_RIGHT_FROM;
            const int16_t to = left ? CANNON_ARC_LEFT_TO : CANNON_ARC_RIGHT_TO;
            target = clamped(aim, from, to, a.angle);
            p.angle = clamped(p.angle, from, to, a.angle);
        }
    }
    if (p.fire_timer == 0) p.angle = turned(target, p.angle, POD_TURN);
    if (!count_down(p) || !aiming || p.fire_timer != CANNON_SHOT_COUNT) return;
    fire_single(p, KIND_EXPLODING_SHOT, scale_speed_by_difficulty(CANNON_SPEED), CANNON_MUZZLE, CANNON_RECOIL);
}

void run_missile_pod(const Actor& a, ActorPart& p, int16_t aim) {
    const bool left = p.facing == ACTOR_FACING_LEFT;
    p.frame =
        left ? (p.variant == 1 ? POD_IDLE_LEFT : POD_AIM_LEFT) : (p.variant == 0 ? POD_IDLE_RIGHT : POD_AIM_RIGHT);
    const bool aiming = p.frame == POD_AIM_LEFT || p.frame == POD_AIM_RIGHT;
    int16_t target = aim;
    if (aiming) {
        mirror_angle_to_facing(p);
        if (player_in_front(a)) {
            const int16_t from = left ? POD_ARC_LEFT_FROM : POD_ARC_RIGHT_FROM;
            const int16_t to = left ? POD_ARC_LEFT_TO : POD_ARC_RIGHT_TO;
            target = clamped(aim, from, to, a.angle);
            p.angle = clamped(p.angle, from, to, a.angle);
        } else {
            target = left ? ANGLE_HALF_TURN : 0;
        }
    }
    if (p.fire_timer == 0) p.angle = turned(target, p.angle, POD_TURN);
    if (!count_down(p) || !aiming) return;
    if (p.fire_timer < POD_LAUNCH_LAST || p.fire_timer > POD_LAUNCH_FIRST || p.fire_timer % POD_LAUNCH_EVERY != 0) {
        return;
    }
    const double side = p.facing == ACTOR_FACING_RIGHT ? -POD_SIDE : POD_SIDE;
    const int16_t missile =
        spawn_launched_unit(offset_x_by_angle(p.x, POD_MUZZLE, side, p.angle),
                            offset_y_by_angle(p.y, POD_MUZZLE, side, p.angle), HOMING_MISSILE_UNIT, p.angle);
    if (missile < 0) return;
    const int32_t extra = rt::rand() % 2;
    const int32_t sign = rt::rand() % 2 != 0 ? -1 : 1;
    launched_unit_pool[missile].subtimer = (CURVE_STEPS + extra) * sign;
}

void start_missile_bay_part(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_part(p);
    switch (p.segment) {
    case PLATE_A: p.frame = PLATE_A_FRAME; break;
    case PLATE_B:
        p.frame = PLATE_B_FRAME;
        p.hit_mode = HITTABLE;
        set_part_hit_circle(parts, index, 0, PLATE_B_RADIUS, 0, 0);
        break;
    case EXHAUST:
        p.blend = EXHAUST_BLEND;
        p.frame = EXHAUST_FIRST;
        break;
    default: p.frame = 0; break;
    }
}

void run_bay_door(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.parent_part >= 0) p.angle = parts[p.parent_part].angle;
    const bool door_step = p.age % DOOR_STEP_FRAMES == 0;
    if (p.fire_timer <= 0) {
        if (door_step && p.frame > 0) --p.frame;
        return;
    }
    if (door_step && p.frame < DOOR_OPEN_FRAME) ++p.frame;
    if (p.fire_timer > DOOR_HOLDS_AT) --p.fire_timer;
    if (p.fire_timer >= DOOR_LAUNCHES_BELOW) return;
    if (p.age % scale_interval_by_difficulty(BAY_PERIOD) != scale_interval_by_difficulty(p.segment)) return;
    spawn_launched_unit(p.x, p.y, AIMED_MISSILE_UNIT, static_cast<int16_t>(wrap_angle(p.angle - ANGLE_QUARTER_TURN)));
}

}  // namespace

void half1_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (started(p)) return;
    if (p.state != STATE_ACTIVE) {
        if (p.segment == MODE_ROCKET) spawn_at_distance(FLAME_EFFECT, p, ROCKET_WRECK_FLAME);
        if (p.segment == MODE_MORTAR) spawn_at_distance(FLAME_EFFECT, p, MORTAR_WRECK_FLAME);
        p.state = STATE_FREE;
        return;
    }
    if (p.segment == MODE_ROOF) {
        flip_roof_offset(a, p);
        attach(pool, slot, parts, index, 0);
    } else {
        attach(pool, slot, parts, index, 1);
    }
    p.draw_offset_y = a.draw_offset_y;
    p.y += p.draw_offset_y;
    p.frame = p.segment;
    if (hide_while_turning(p)) return;
    run_first_set_mode(a, p);
}

void half1_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = p.segment + 1;
        return;
    }
    count_part_age(p);
    if (p.segment == 0) {
        attach(pool, slot, parts, index, 1);
    } else {
        attach_to_parent(parts, index);
    }
    p.draw_offset_y = a.draw_offset_y;
    if (p.state >= STATE_DYING || p.state == STATE_FREE) {
        p.state = STATE_FREE;
        return;
    }
    if (p.state != STATE_ACTIVE || p.frame < 0) return;
    const int16_t target = aim_at_player_in_arc(a, p, BEAM_ARC_FROM, BEAM_ARC_TO);
    if (p.segment == 0) {
        p.angle = turned(target - BEAM_BASE_OFFSET, p.angle, BEAM_BASE_TURN);
    } else {
        run_beam_barrel(pool, slot, parts, index, target);
    }
}

void half2_turret_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (started(p)) return;
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (p.segment == MODE_FOLDING_BARREL) flip_roof_offset(a, p);
    if (p.segment > MODE_FOLDING_MOUNT) {
        attach_to_parent(parts, index);
    } else {
        attach(pool, slot, parts, index, 1);
    }
    p.draw_offset_y = a.draw_offset_y;
    p.y += p.draw_offset_y;
    if (p.frame >= 0 && p.frame < BARREL_STOWED_FRAME) p.frame = p.segment;
    if (hide_while_turning(p)) return;
    run_second_set_mode(a, parts, index, list_size_of(a, parts));
}

void half2_rocket_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (started(p)) return;
    if (p.state == LAUNCHER_WRECK_STATE) {
        p.state = STATE_FREE;
        return;
    }
    if (p.segment == 0) {
        attach(pool, slot, parts, index, 1);
    } else {
        attach_to_parent(parts, index);
    }
    p.draw_offset_y = a.draw_offset_y;
    // Dying, from the actor or from a mount that is already wrecked this frame.
    if (p.state >= STATE_DYING) {
        p.state = LAUNCHER_WRECK_STATE;
        p.age = 0;
        if (p.segment == 1 && p.variant == 1) {
            spawn_effect(FLAME_EFFECT, p.x, p.y, 0, 0, 0.0, UPPER_EFFECT_LAYER);
            spawn_at_distance(PUFF_EFFECT, p, TUBE_WRECK_PUFF);
        }
        return;
    }
    if (p.state != STATE_ACTIVE) return;
    if (a.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        return;
    }
    p.frame = a.facing / 2 + p.segment * 2 + (p.variant != 1 ? LAUNCHER_OTHER_FRAMES : 0);
    const bool left = a.facing == ACTOR_FACING_LEFT;
    const int16_t aim = part_aim(p, player.x, player.y + LAUNCHER_AIM_BELOW);
    const int16_t target = clamped(aim, left ? LAUNCHER_ARC_LEFT_FROM : LAUNCHER_ARC_RIGHT_FROM,
                                   left ? LAUNCHER_ARC_LEFT_TO : LAUNCHER_ARC_RIGHT_TO, a.angle);
    if (p.segment == 0) {
        p.angle = turned(launcher_mount_target(p, target), p.angle, p.variant == 1 ? MOUNT_TURN_SLOW : MOUNT_TURN_FAST);
    } else {
        run_launcher_tube(p, target);
    }
}

void half2_gun_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (started(p)) {
        p.frame = 0;
        return;
    }
    attach(pool, slot, parts, index, 1);
    if (p.state != STATE_ACTIVE) {
        if (p.segment == 1) {
            spawn_at_distance(FLAME_EFFECT, p, CANNON_WRECK_FLAME);
            spawn_effect(FLAME_EFFECT, p.x, p.y, 0, 0, 0.0, UPPER_EFFECT_LAYER);
        }
        p.state = STATE_FREE;
        return;
    }
    if (hide_while_turning(p)) return;
    swing_arm_with_walk(a, p);
    const int16_t aim = part_aim(p, player.x, player.y + POD_AIM_BELOW);
    if (p.segment == 0) {
        run_missile_pod(a, p, aim);
    } else {
        run_pod_cannon(a, p, aim);
    }
}

void half2_missile_bay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_missile_bay_part(parts, index);
        return;
    }
    if (a.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (p.state != STATE_ACTIVE) return;
    count_part_age(p);
    if (p.frame < 0 || p.frame > DOOR_OPEN_FRAME) {
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    } else {
        attach_to_parent(parts, index);
    }
    p.facing = a.facing;
    p.draw_offset_y = a.draw_offset_y;
    if (p.segment == EXHAUST) {
        if (p.frame < 0) p.frame = EXHAUST_FIRST;
        if (p.facing == ACTOR_FACING_TURNING) {
            p.frame = -1;
            return;
        }
        if (p.age % 2 == 0 && ++p.frame > EXHAUST_LAST) p.frame = EXHAUST_FIRST;
        p.angle = p.facing == ACTOR_FACING_RIGHT ? EXHAUST_RIGHT : EXHAUST_LEFT;
    } else if (p.segment >= 0) {
        run_bay_door(parts, index);
    } else if (a.pattern == PLATES_OPEN_PATTERN) {
        const bool first = p.segment == PLATE_A;
        p.offset_x = approach_value(p.offset_x, PLATE_SLIDE, first ? PLATE_A_X : PLATE_B_X);
        p.offset_y = approach_value(p.offset_y, PLATE_SLIDE, first ? PLATE_A_Y : PLATE_B_Y);
        if (first) p.angle = turned(0, p.angle, PLATE_TURN);
    }
}
