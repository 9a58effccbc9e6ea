// The stage-2 second mid-boss: the biped mech with a punching arm, a gun arm
// and three mortar hatches on its back. It wakes at trigger 1, fires its
// mortars in a ripple while leaning toward the player, and ends its dashes in
// a punch.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "stages/shared/biped_mech.h"
#include "stages/stage2/handlers.h"
#include "world/enemy_bullets.h"

using namespace biped_mech;

namespace {

// Part types and the layout.
constexpr int16_t PART_WALKING_LEGS = 31, PART_JUMPING_LEGS = 32, PART_LANDING_LEGS = 33, PART_LEFT_PUNCH = 34,
                  PART_RIGHT_GUN = 35, PART_RIGHT_PUNCH = 36, PART_LEFT_GUN = 37, PART_MORTAR = 38,
                  PART_DASH_FLAME = 42, PART_TARGET_MARKER = 13;
constexpr LayoutPart BACK_LAYOUT[] = {
    {PART_LEFT_PUNCH, -30, -8, 512, 0, NO_PARENT, 0}, {PART_RIGHT_GUN, -30, -8, 512, 0, NO_PARENT, 0},
    {PART_WALKING_LEGS, 0, 0, 256, 0, NO_PARENT, 0},  {PART_JUMPING_LEGS, 0, 0, 256, 0, NO_PARENT, 0},
    {PART_LANDING_LEGS, 0, 0, 256, 0, NO_PARENT, 0},
};
constexpr LayoutPart FRONT_LAYOUT[] = {
    {PART_WALKING_LEGS, 0, 0, 768, 1, NO_PARENT, 0}, {PART_JUMPING_LEGS, 0, 0, 768, 1, NO_PARENT, 0},
    {PART_LANDING_LEGS, 0, 0, 768, 1, NO_PARENT, 0}, {PART_RIGHT_PUNCH, -30, -8, 512, 1, NO_PARENT, 0},
    {PART_LEFT_GUN, -30, -8, 512, 1, NO_PARENT, 0},  {PART_MORTAR, 3, -50, 0, 0, NO_PARENT, 0},
    {PART_MORTAR, 22, -50, 0, 0, NO_PARENT, 0},      {PART_MORTAR, 41, -50, 0, 0, NO_PARENT, 0},
    {PART_DASH_FLAME, 17, 56, 768, 0, NO_PARENT, 1}, {PART_TARGET_MARKER, 0, 0, 0, 0, NO_PARENT, 0},
};

constexpr Member DASHING_MECH = {
    /*trigger*/ 1,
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
    /*front_count*/ 10,
    /*second_debris*/ 0,
    /*kills_launched_units*/ 0,
    /*midboss_done_value*/ 2,
    /*banner*/ 16,
    /*smoke_every*/ 8,
    /*smoke_dy*/ 40.0,
};

// Parts by role.
constexpr int16_t BACK_PUNCH = 0, BACK_GUN = 1, FRONT_PUNCH = 3, FRONT_GUN = 4, FIRST_MORTAR = 5;
constexpr int MORTARS = 3;
constexpr PartRef MORTAR_PARTS[] = {{1, 5}, {1, 6}, {1, 7}};
constexpr PartRef TURN_GATE[] = {{0, BACK_PUNCH}, {1, FRONT_PUNCH}, {0, BACK_GUN}, {1, FRONT_GUN},
                                 {1, 5},          {1, 6},           {1, 7}};
constexpr PartRef BUSY_ARMS[] = {{0, BACK_GUN}, {1, FRONT_GUN}, {1, 5}, {1, 6}, {1, 7}};
constexpr Twin TWINS[] = {{BACK_PUNCH, FRONT_PUNCH}, {BACK_GUN, FRONT_GUN}};
constexpr int MOVE_UNTIL = 300;

// The mortar ripple and the lean.
constexpr int16_t MORTAR_PERIOD = 320;
constexpr int16_t MORTAR_PHASES[MORTARS] = {240, 250, 260};
constexpr int16_t MORTAR_SALVO = 64;
constexpr int16_t LEAN_FORWARD_RIGHT = 128, LEAN_FORWARD_LEFT = 896;

// The gun arm's burst: nine bullets 4 frames apart.
constexpr GunBurst GUN_BURST = {4, 80.0, 23.0, 5.6, 1, 0};

// The mortar.
constexpr int HATCH_EVERY = 3;
constexpr int32_t HATCH_OPEN_FRAME = 3;
constexpr int16_t SHELLS_BELOW = 48, SHELL_SPACING = 10;
constexpr int BULLET_SMOKING_SHELL = 1;
constexpr double SHELL_SPEED = 4.8, SHELL_SPEED_HARD = 6.4;

void fire_mortars(Actor& a) {
    const int16_t period = scale_interval_by_difficulty(MORTAR_PERIOD);
    for (int i = 0; i < MORTARS; ++i) {
        if (a.age % period == scale_interval_by_difficulty(MORTAR_PHASES[i]) && a.airborne_frames == 0) {
            a.front_parts[FIRST_MORTAR + i].fire_timer = MORTAR_SALVO;
        }
    }
}

void fire_weapons(int slot) { punch_and_gun_rules(slot, fire_mortars); }

// The body tips forward, toward the player, while the mortars fire.
void lean(int slot) {
    Actor& a = map_enemy_pool[slot];
    const bool mortars_firing = fire_timer_sum(a, MORTAR_PARTS, MORTARS) > 0;
    if (a.dash_state == 0 && mortars_firing) {
        const int toward = a.facing != ACTOR_FACING_LEFT ? LEAN_FORWARD_RIGHT : LEAN_FORWARD_LEFT;
        a.angle = static_cast<int16_t>(turn_toward_angle(toward, a.angle, 1));
    } else {
        a.angle = static_cast<int16_t>(turn_toward_angle(0, a.angle, 1));
    }
    if (a.facing == ACTOR_FACING_TURNING) a.angle = 0;
}

const WalkerRules DASHING_MECH_RULES = {
    /*band_clock*/ 100,
    /*can_move*/ stage2_mech_midboss_can_move,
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
    /*turn_gate_count*/ 7,
    /*busy_arms*/ BUSY_ARMS,
    /*busy_arm_count*/ 5,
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
    /*tilt_body*/ lean,
    /*twins*/ TWINS,
    /*twin_count*/ 2,
    /*bob_legs*/ 0,
};

}  // namespace

bool stage2_mech_midboss_can_move(int slot) {
    Actor& a = map_enemy_pool[slot];
    return a.back_parts[BACK_GUN].fire_timer <= 0 && a.front_parts[FRONT_GUN].fire_timer <= 0 &&
           fire_timer_sum(a, MORTAR_PARTS, MORTARS) <= 0 && a.age % 600 <= MOVE_UNTIL;
}

void stage2_mech_midboss_update(int slot) { update_walking_mech(slot, DASHING_MECH, DASHING_MECH_RULES); }

void stage2_mech_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_mech_gun_arm(pool, slot, parts, index, true, GUN_BURST);
}

void stage2_mech_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_mech_gun_arm(pool, slot, parts, index, false, GUN_BURST);
}

// A hatch on the mech's back that lobs smoking shells up, tipped with the lean.
void stage2_mech_midboss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_mech_arm(p);
    if (p.state == STATE_ACTIVE) {
        count_part_age(p);
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
        p.facing = a.facing;
        p.angle = a.angle;
        p.draw_offset_y = a.draw_offset_y;
    }
    if (p.facing != ACTOR_FACING_TURNING && p.frame < 0) p.frame = 0;
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        p.fire_timer = 0;
    } else if (p.fire_timer > 0) {
        if (p.age % HATCH_EVERY == 0 && p.frame < HATCH_OPEN_FRAME) ++p.frame;
        --p.fire_timer;
        if (p.fire_timer < SHELLS_BELOW && p.fire_timer % scale_interval_by_difficulty(SHELL_SPACING) == 0) {
            const double speed = enemy_steps::hard_or_insane() ? SHELL_SPEED_HARD : SHELL_SPEED;
            spawn_enemy_bullet(BULLET_SMOKING_SHELL, static_cast<int16_t>(wrap_angle(p.angle - 256)), speed, p.x, p.y,
                               0);
        }
    } else if (p.age % HATCH_EVERY == 0 && p.frame > 0) {
        --p.frame;
    }
    if (a.state != STATE_ACTIVE) p.state = STATE_FREE;
}
