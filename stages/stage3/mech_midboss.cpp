// The stage-3 mid-boss: the biped mech with a punching arm, a three-barrelled
// gun arm and a beam cannon on its shoulder, which it aims by tilting its
// whole body onto a point just below the player. It wakes at trigger 0.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "services/sound.h"
#include "stages/shared/beam_cannon.h"
#include "stages/shared/biped_mech.h"
#include "stages/stage3/handlers.h"
#include "world/enemy_bullets.h"

using namespace biped_mech;

namespace {

// Part types and the layout.
constexpr int16_t PART_WALKING_LEGS = 28, PART_JUMPING_LEGS = 29, PART_LANDING_LEGS = 30, PART_LEFT_PUNCH = 31,
                  PART_RIGHT_GUN = 32, PART_RIGHT_PUNCH = 33, PART_LEFT_GUN = 34, PART_BEAM_CANNON = 35,
                  PART_DASH_FLAME = 42, PART_TARGET_MARKER = 13;
constexpr LayoutPart BACK_LAYOUT[] = {
    {PART_LEFT_PUNCH, -30, -8, 512, 0, NO_PARENT, 0}, {PART_RIGHT_GUN, -30, -8, 512, 0, NO_PARENT, 0},
    {PART_WALKING_LEGS, 0, 0, 256, 0, NO_PARENT, 0},  {PART_JUMPING_LEGS, 0, 0, 256, 0, NO_PARENT, 0},
    {PART_LANDING_LEGS, 0, 0, 256, 0, NO_PARENT, 0},
};
constexpr LayoutPart FRONT_LAYOUT[] = {
    {PART_WALKING_LEGS, 0, 0, 768, 1, NO_PARENT, 0}, {PART_JUMPING_LEGS, 0, 0, 768, 1, NO_PARENT, 0},
    {PART_LANDING_LEGS, 0, 0, 768, 1, NO_PARENT, 0}, {PART_RIGHT_PUNCH, -30, -8, 512, 1, NO_PARENT, 0},
    {PART_LEFT_GUN, -30, -8, 512, 1, NO_PARENT, 0},  {PART_BEAM_CANNON, -29, -50, 512, 0, NO_PARENT, 0},
    {PART_DASH_FLAME, 17, 56, 768, 0, NO_PARENT, 1}, {PART_TARGET_MARKER, 0, 0, 0, 0, NO_PARENT, 0},
};

constexpr Member STAGE3_MECH = {
    /*trigger*/ 0,
    /*circle_count*/ 6,
    /*active_x*/ 400,
    /*active_y*/ 600,
    /*draw_x*/ 100,
    /*draw_y*/ 100,
    /*fight_active_x*/ 1600,
    /*fight_active_y*/ 600,
    /*foot_height*/ 70.0,
    /*contact_push*/ 4.0,
    /*parked_beyond_map*/ 0,
    /*back_parts*/ BACK_LAYOUT,
    /*back_count*/ 5,
    /*front_parts*/ FRONT_LAYOUT,
    /*front_count*/ 8,
    /*second_debris*/ 0,
    /*kills_launched_units*/ 0,
    /*midboss_done_value*/ 2,
    /*banner*/ 15,
    /*smoke_every*/ 8,
    /*smoke_dy*/ 40.0,
};

// Parts by role.
constexpr int16_t BACK_PUNCH = 0, BACK_GUN = 1, FRONT_PUNCH = 3, FRONT_GUN = 4, CANNON = 5;
constexpr PartRef TURN_GATE[] = {{0, BACK_PUNCH}, {1, FRONT_PUNCH}, {0, BACK_GUN}, {1, FRONT_GUN}, {1, CANNON}};
constexpr PartRef BUSY_ARMS[] = {{0, BACK_GUN}, {1, FRONT_GUN}, {1, CANNON}};
constexpr Twin TWINS[] = {{BACK_PUNCH, FRONT_PUNCH}, {BACK_GUN, FRONT_GUN}};
constexpr int MOVE_UNTIL = 450;

// The beam trigger and the aim.
constexpr int16_t BEAM_PERIOD = 480, BEAM_AT = 240, BEAM_SEQUENCE = 160;
constexpr double AIM_BELOW_PLAYER = 50.0;
constexpr int16_t LEFT_AIM_FROM = 384, LEFT_AIM_TO = 640, RIGHT_AIM_FROM = 896, RIGHT_AIM_TO = 128;
constexpr int16_t AIM_FAST_ABOVE = 150, AIM_EVEN_ABOVE = 80;
constexpr int AIM_FAST_STEP = 2, AIM_SLOW_STEP = 1, LEVEL_OUT_STEP = 4;

// The gun arm's bursts: five volleys of three, 8 frames apart.
constexpr GunBurst GUN_BURST = {8, 78.0, 10.0, 4.8, 3, 16};

// The beam cannon: 80 frames of charge, then 80 of beam.
constexpr int16_t BEAM_FROM = 80;
constexpr double MUZZLE = 78.0;
constexpr int BULLET_PULSE = 10, BULLET_CHARGE_PARTICLE = 17, BULLET_CHARGE_GLOW = 18, BULLET_CANNON_LASER = 11;
constexpr double BEAM_SPEED = 15.0;
constexpr int16_t CHARGE_SIZE = 40;
constexpr int16_t STOP_NOWHERE = 9999;
constexpr int LASER_FRAME_EVERY = 3;
constexpr int16_t FIRST_LASER_FRAME = 4, LASER_FRAMES = 4;
// Every shot along the cannon, tied at the muzzle.
constexpr beam_cannon::Cannon CANNON_SHOTS = {
    /*pulse*/ {BULLET_PULSE, true, BEAM_SPEED, MUZZLE, 0},
    /*particle*/ {BULLET_CHARGE_PARTICLE, true, 0.0, MUZZLE, CHARGE_SIZE},
    /*glow*/ {BULLET_CHARGE_GLOW, true, 0.0, MUZZLE, CHARGE_SIZE},
    /*beam*/ {BULLET_CANNON_LASER, true, BEAM_SPEED, MUZZLE, 0},
    /*frame_every*/ LASER_FRAME_EVERY,
    /*frames*/ LASER_FRAMES,
    /*first_frame*/ FIRST_LASER_FRAME,
    /*born_at_part*/ false,
};

void fire_beam_cannon(Actor& a) {
    if (enemy_steps::on_beat(a, BEAM_PERIOD, BEAM_AT) && a.airborne_frames == 0) {
        a.front_parts[CANNON].fire_timer = BEAM_SEQUENCE;
    }
}

void fire_weapons(int slot) { punch_and_gun_rules(slot, fire_beam_cannon); }

// The body tilts to bring the cannon onto a point below the player, fast at
// first and slowly while the beam burns.
void aim_cannon(int slot) {
    Actor& a = map_enemy_pool[slot];
    const int16_t timer = a.front_parts[CANNON].fire_timer;
    if (timer > 0) {
        int aim = angle_to_point(a.x, a.y, player.x, player.y + AIM_BELOW_PLAYER);
        if (a.facing == ACTOR_FACING_LEFT) {
            aim = wrap_angle(clamp_angle_to_arc(static_cast<int16_t>(aim), LEFT_AIM_FROM, LEFT_AIM_TO, 0) +
                             ANGLE_HALF_TURN);
        } else if (a.facing == ACTOR_FACING_RIGHT) {
            aim = clamp_angle_to_arc(static_cast<int16_t>(aim), RIGHT_AIM_FROM, RIGHT_AIM_TO, 0);
        }
        if (timer > AIM_FAST_ABOVE) {
            a.angle = static_cast<int16_t>(turn_toward_angle(aim, a.angle, AIM_FAST_STEP));
        } else if (timer > AIM_EVEN_ABOVE) {
            if (a.age % 2 == 0) a.angle = static_cast<int16_t>(turn_toward_angle(aim, a.angle, AIM_SLOW_STEP));
        } else if (a.age % 3 == 0) {
            a.angle = static_cast<int16_t>(turn_toward_angle(aim, a.angle, AIM_SLOW_STEP));
        }
    } else {
        a.angle = static_cast<int16_t>(turn_toward_angle(0, a.angle, LEVEL_OUT_STEP));
    }
    if (a.facing == ACTOR_FACING_TURNING) a.angle = 0;
}

const WalkerRules STAGE3_MECH_RULES = {
    /*band_clock*/ 100,
    /*can_move*/ stage3_midboss_can_move,
    /*probes_kind2*/ 1,
    /*marker_jump_high*/ JUMP_HIGH,
    /*hop_when_lower*/ JUMP_HIGH,
    /*hop_when_level*/ JUMP_MIDDLE,
    /*hop_at_marker*/ JUMP_HIGH,
    /*dash_due*/ dash_on_clock,
    /*dash_frames*/ 80,
    /*dash_sound*/ 44,
    /*turn_back_frames*/ 64,
    /*turn_back_speed*/ 3.2,
    /*turn_back_step*/ 0.2,
    /*turn_gate*/ TURN_GATE,
    /*turn_gate_count*/ 5,
    /*busy_arms*/ BUSY_ARMS,
    /*busy_arm_count*/ 3,
    /*air_speed*/ 2.4,
    /*band_outer*/ 440.0,
    /*band_far*/ 400.0,
    /*band_near*/ 360.0,
    /*band_per_step*/ -60.0,
    /*band_speed*/ 1.6,
    /*far_speed*/ 2.0,
    /*dash_speed*/ 6.4,
    /*speed_step*/ 0.2,
    /*dash_speed_step*/ 0.4,
    /*dash_end_within*/ 110.0,
    /*fire_weapons*/ fire_weapons,
    /*tilt_body*/ aim_cannon,
    /*twins*/ TWINS,
    /*twin_count*/ 2,
    /*bob_legs*/ 0,
};

void burn(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    if (parts[index].fire_timer == BEAM_FROM) {
        beam_cannon::open_beam(CANNON_SHOTS, SOUND_ENEMY_SHOT_5, pool, slot, parts, index, 0.0);
    }
    beam_cannon::burn(CANNON_SHOTS, pool, slot, parts, index, 0.0);
}

}  // namespace

bool stage3_midboss_can_move(int slot) {
    Actor& a = map_enemy_pool[slot];
    return a.back_parts[BACK_GUN].fire_timer <= 0 && a.front_parts[FRONT_GUN].fire_timer <= 0 &&
           a.front_parts[CANNON].fire_timer <= 0 && a.age % 600 <= MOVE_UNTIL;
}

void stage3_midboss_update(int slot) { update_walking_mech(slot, STAGE3_MECH, STAGE3_MECH_RULES); }

void stage3_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_mech_gun_arm(pool, slot, parts, index, true, GUN_BURST);
}

void stage3_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_mech_gun_arm(pool, slot, parts, index, false, GUN_BURST);
}

// The shoulder cannon: 80 frames of charge pulses and particles, then 80 of
// laser, following the body's tilt; a turn ends it at once.
void stage3_midboss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_mech_arm(p);
    count_part_age(p);
    if (p.state == STATE_ACTIVE) {
        p.angle = a.angle;
        if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
        if (p.facing == ACTOR_FACING_LEFT) {
            p.frame = 0;
            p.angle = static_cast<int16_t>(wrap_angle(a.angle + ANGLE_HALF_TURN));
        } else {
            p.frame = p.facing == ACTOR_FACING_RIGHT ? 1 : -1;
        }
        if (p.facing == ACTOR_FACING_TURNING) {
            p.fire_timer = 0;
            p.firing = 0;
        } else if (p.fire_timer > 0) {
            if (p.fire_timer == BEAM_SEQUENCE) {
                p.beam_stop = STOP_NOWHERE;
                p.beam_steps = 0;
                p.beam_steps_last = 0;
            }
            if (p.fire_timer > BEAM_FROM) {
                beam_cannon::charge(CANNON_SHOTS, pool, slot, parts, index, 0.0);
            } else {
                burn(pool, slot, parts, index);
            }
            --p.fire_timer;
        } else {
            p.firing = 0;
        }
    }
    if (p.state > STATE_ACTIVE) p.state = STATE_FREE;
    p.draw_offset_y = a.draw_offset_y;
}
