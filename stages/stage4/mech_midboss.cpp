// The stage-4 mid-boss: the biped mech, heavier and slower, with a gun arm, a
// cannon arm that fires one large shot or drops a salvo of homing missiles,
// and a mortar on its back; no punch. It wakes at trigger 0, keeps farther
// away, dashes only at a distant player and fires in the air as well.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "stages/shared/biped_mech.h"
#include "stages/stage4/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace biped_mech;

namespace {

// Part types and the layout.
constexpr int16_t PART_WALKING_LEGS = 28, PART_JUMPING_LEGS = 29, PART_LANDING_LEGS = 30, PART_LEFT_GUN = 31,
                  PART_RIGHT_CANNON = 32, PART_RIGHT_GUN = 33, PART_LEFT_CANNON = 34, PART_MORTAR = 35,
                  PART_DASH_FLAME = 42, PART_TARGET_MARKER = 13;
// A part's place in this list is its slot number: BACK_GUN, BACK_CANNON and BACK_MORTAR below are
// the slots 0, 1 and 5. Moving or adding an entry means changing those constants and back_count
// too.
constexpr LayoutPart BACK_LAYOUT[] = {
    {PART_LEFT_GUN, 12, -40, 512, 0, NO_PARENT, 0},   {PART_RIGHT_CANNON, 12, -40, 512, 0, NO_PARENT, 0},
    {PART_WALKING_LEGS, 0, 10, 256, 0, NO_PARENT, 0}, {PART_JUMPING_LEGS, 0, 10, 256, 0, NO_PARENT, 0},
    {PART_LANDING_LEGS, 0, 10, 256, 0, NO_PARENT, 0}, {PART_MORTAR, 12, -32, 0, 0, NO_PARENT, 0},
};
// Slots count here as in the back list: FRONT_MORTAR is 0, NEAR_WALKING_LEGS is 1, FRONT_GUN is 4
// and FRONT_CANNON is 5. The gun, the cannon and the mortar each have one copy in either list.
constexpr LayoutPart FRONT_LAYOUT[] = {
    {PART_MORTAR, 12, -32, 0, 1, NO_PARENT, 0},       {PART_WALKING_LEGS, 0, 10, 768, 1, NO_PARENT, 0},
    {PART_JUMPING_LEGS, 0, 10, 768, 1, NO_PARENT, 0}, {PART_LANDING_LEGS, 0, 10, 768, 1, NO_PARENT, 0},
    {PART_RIGHT_GUN, 16, -40, 512, 1, NO_PARENT, 0},  {PART_LEFT_CANNON, 16, -40, 512, 1, NO_PARENT, 0},
    {PART_DASH_FLAME, 22, 56, 768, 0, NO_PARENT, 1},  {PART_TARGET_MARKER, 0, 0, 0, 0, NO_PARENT, 0},
};

// The values are matched to the fields by position; the names in the comments are not checked by
// the compiler. The two part counts are written by hand and must equal the lengths of the layouts
// above.
constexpr Member STAGE4_MECH = {
    /*trigger*/ 0,
    /*circle_count*/ 4,
    /*active_x*/ 400,
    /*active_y*/ 40,
    /*draw_x*/ 80,
    /*draw_y*/ 80,
    /*fight_active_x*/ 1600,
    /*fight_active_y*/ 600,
    /*foot_height*/ 72.0,
    /*contact_push*/ 2.4,
    /*parked_beyond_map*/ 0,
    /*back_parts*/ BACK_LAYOUT,
    /*back_count*/ 6,
    /*front_parts*/ FRONT_LAYOUT,
    /*front_count*/ 8,
    /*second_debris*/ 1,
    /*kills_launched_units*/ 1,
    /*midboss_done_value*/ 1,
    /*banner*/ 15,
    /*smoke_every*/ 8,
    /*smoke_dy*/ 40.0,
};

// Parts by role.
constexpr int16_t BACK_GUN = 0, BACK_CANNON = 1, BACK_MORTAR = 5, FRONT_MORTAR = 0, FRONT_GUN = 4, FRONT_CANNON = 5;
// The first number picks the list, 0 for the back parts and 1 for the front parts; the second is
// the slot in it. The rules below use these six as the turn gate, with the count given separately.
constexpr PartRef WEAPONS[] = {{0, BACK_GUN},     {0, BACK_CANNON}, {0, BACK_MORTAR},
                               {1, FRONT_MORTAR}, {1, FRONT_GUN},   {1, FRONT_CANNON}};
// Each pair is a back slot and the front slot of the same weapon. fire_weapons writes its orders
// to the front slots alone, so this table is what names the other copy.
constexpr Twin TWINS[] = {{BACK_GUN, FRONT_GUN}, {BACK_CANNON, FRONT_CANNON}, {BACK_MORTAR, FRONT_MORTAR}};
constexpr int16_t NEAR_WALKING_LEGS = 1;

// The dash at a distant player.
constexpr double DASH_FROM = 480.0, DASH_BEYOND = 400.0, DASH_BEYOND_PER_BAND = 75.0;

// The weapon rhythms.
constexpr int16_t GUN_PERIOD = 200, GUN_AT = 0, CANNON_SHOT_AT = 100;
constexpr int16_t MORTAR_PERIOD = 360, MORTAR_AT = 40, SALVO_AT = 220;
// For the gun this number is a count of shots, for the others a count of frames. The cannon's two
// orders share one timer and are told apart by size: 120 lies above SALVO_ABOVE and means
// missiles, 70 means the large shot. A new order value has to be from 1 to 70 or above 80, as
// update_cannon_arm acts on no others.
constexpr int16_t GUN_SHOTS = 4, CANNON_SHOT = 70, MORTAR_SHELL = 70, MISSILE_SALVO = 120;

// The gun arm.
constexpr ArmAim GUN_AIM = {-20.0, 448, 704, 384, 832, 64, 128, 8, 1, 0};
constexpr int GUN_SHOT_EVERY = 8;
constexpr double GUN_RECOIL = 3.0, GUN_MUZZLE = 83.0, GUN_SIDE = 47.0, GUN_SHOT_SPEED = 6.0;
constexpr int BULLET_STRAIGHT = 0;

// The cannon arm.
constexpr ArmAim CANNON_AIM = {-40.0, 448, 704, 448, 832, 64, 64, 2, 1, 0};
constexpr int16_t SALVO_ABOVE = 80, SALVO_ENDS_AT = 100, SHOT_FROM = 70, SHOT_AT = 30;
constexpr int MISSILE_EVERY = 5;
constexpr double MISSILE_MUZZLE = 46.0, MISSILE_SIDE = 6.0;
constexpr int16_t LAUNCHED_HOMING_MISSILE = 2;
constexpr int32_t MISSILE_SWERVE = 3;
constexpr int BULLET_MUZZLE_GLOW = 19, BULLET_LARGE_SHOT = 25;
constexpr double CANNON_MUZZLE = 92.0, CANNON_SIDE = 36.0, CANNON_SHOT_SPEED = 9.0, CANNON_RECOIL = 12.0;
constexpr int16_t GLOW_SIZE = 80, GLOW_FIRST_FRAME = 1;
constexpr int16_t EFFECT_BLAST = 0;

// The mortar: its barrel's elevation runs from 64 (level) to 0 (raised).
constexpr int16_t LEVEL_ELEVATION = 64, LOWER_STEP = 2, RAISE_STEP = 4;
// At the level elevation of 64 the barrel points at 576 - 64 = 512 to the left, or at 960 + 64 =
// 1024, which wraps to 0, to the right. Raised, with elevation 0, it points at the base itself.
constexpr int16_t LEFT_BARREL_BASE = 576, RIGHT_BARREL_BASE = 960;
constexpr int16_t MORTAR_FIRES_AT = 30;
constexpr double MORTAR_RECOIL = 6.0, MORTAR_MUZZLE = 60.0, MORTAR_SIDE = 6.0, MORTAR_SHELL_SPEED = 5.6;
constexpr int BULLET_BURST_SHELL = 2;

// Both limits must be passed. With subtimer at 0 or 1 the second one is 400 or 475, so the fixed
// 480 decides; at 2 it is 550 and at 3 it is 625, so the dash then needs a longer distance.
bool dash_at_distance(const Actor& a, int) {
    const double dx = enemy_steps::dx_to_player(a);
    return dx >= DASH_FROM && dx > DASH_BEYOND + DASH_BEYOND_PER_BAND * a.subtimer;
}

// Called through the rules table. It fires nothing itself: it loads the timers of the front
// copies, and the part updates below count them down. A beat that falls in a dash or in the pause
// held in pattern is passed over, since nothing stores it for later. The dash test comes first, so
// the pause does not run down during a dash.
void fire_weapons(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.dash_state != 0) return;
    if (a.pattern >= 1) {
        --a.pattern;
        return;
    }
    ActorPart& cannon = a.front_parts[FRONT_CANNON];
    if (enemy_steps::on_beat(a, GUN_PERIOD, GUN_AT)) a.front_parts[FRONT_GUN].fire_timer = GUN_SHOTS;
    // The cannon takes an order only when idle, because a new value would turn a running attack
    // into the other one halfway. Should both cannon beats fall on one frame, this line comes
    // first and the salvo gives way.
    if (enemy_steps::on_beat(a, GUN_PERIOD, CANNON_SHOT_AT) && cannon.fire_timer == 0) cannon.fire_timer = CANNON_SHOT;
    if (enemy_steps::on_beat(a, MORTAR_PERIOD, MORTAR_AT)) a.front_parts[FRONT_MORTAR].fire_timer = MORTAR_SHELL;
    if (enemy_steps::on_beat(a, MORTAR_PERIOD, SALVO_AT) && cannon.fire_timer == 0) cannon.fire_timer = MISSILE_SALVO;
}

const WalkerRules STAGE4_MECH_RULES = {
    /*band_clock*/ 250,
    /*can_move*/ nullptr,
    /*probes_kind2*/ 0,
    /*marker_jump_high*/ JUMP_MIDDLE,
    /*hop_when_lower*/ JUMP_MIDDLE,
    /*hop_when_level*/ JUMP_LOW,
    /*hop_at_marker*/ JUMP_MIDDLE,
    /*dash_due*/ dash_at_distance,
    /*dash_frames*/ 40,
    /*dash_sound*/ -1,
    /*turn_back_frames*/ 96,
    /*turn_back_speed*/ 1.2,
    /*turn_back_step*/ 0.2,
    /*turn_gate*/ WEAPONS,
    /*turn_gate_count*/ 6,
    /*busy_arms*/ nullptr,
    /*busy_arm_count*/ 0,
    /*air_speed*/ 1.2,
    /*band_outer*/ 370.0,
    /*band_far*/ 345.0,
    /*band_near*/ 320.0,
    /*band_per_step*/ 75.0,
    /*band_speed*/ 1.2,
    /*far_speed*/ 1.2,
    /*dash_speed*/ 4.0,
    /*speed_step*/ 0.4,
    /*dash_speed_step*/ 0.4,
    /*dash_end_within*/ 300.0,
    /*fire_weapons*/ fire_weapons,
    /*tilt_body*/ nullptr,
    /*twins*/ TWINS,
    /*twin_count*/ 3,
    /*bob_legs*/ NEAR_WALKING_LEGS,
};

// Mirrors a sideways offset with the facing: 47 stays 47 facing right and becomes -47 facing left,
// so the muzzle stays on the same side of the drawn barrel. The missile and mortar code negates
// the result for the opposite side.
double side(const ActorPart& p, double across) { return p.facing == ACTOR_FACING_RIGHT ? across : -across; }

// The common start of both arms; false when the arm is gone or not attached.
bool ready_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool blast_when_dying) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_mech_arm(p);
    if (p.state != STATE_ACTIVE) {
        // The cannon passes its right_copy flag here, so of its two copies just the right one
        // leaves a blast. The gun passes false and goes without one.
        if (blast_when_dying) {
            const int r = rt::rand();
            spawn_effect(EFFECT_BLAST, p.x, p.y, static_cast<int16_t>(r % 1024), 0, 0.0, EFFECT_UPPER_LAYER);
        }
        p.state = STATE_FREE;
        return false;
    }
    // The arm must be on the body before it is swung and aimed, as the muzzle positions are worked
    // out from p.x and p.y. On false the callers stop for this frame and the timer stays as it is.
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return false;
    swing_mech_arm(pool[slot], p);
    return true;
}

void update_gun_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy) {
    ActorPart& p = parts[index];
    if (!ready_arm(pool, slot, parts, index, false)) return;
    aim_mech_arm(pool[slot], p, right_copy, GUN_AIM);
    // A shot leaves on each age divisible by 8, so an order of 4 shots is spread over about 32
    // frames.
    if (p.fire_timer <= 0 || p.age % GUN_SHOT_EVERY != 0) return;
    --p.fire_timer;
    p.recoil = GUN_RECOIL;
    // A negative frame means this copy is not drawn. Its shot count and recoil have already been
    // updated above, but it makes no bullet; otherwise each shot would come out twice.
    if (p.frame < 0) return;
    const double across = side(p, GUN_SIDE);
    spawn_enemy_bullet(BULLET_STRAIGHT, p.angle, scale_speed_by_difficulty(GUN_SHOT_SPEED),
                       offset_x_by_angle(p.x, GUN_MUZZLE, across, p.angle),
                       offset_y_by_angle(p.y, GUN_MUZZLE, across, p.angle), 0);
}

void launch_missile(ActorPart& p) {
    const double across = -side(p, MISSILE_SIDE);
    const int16_t unit =
        spawn_launched_unit(offset_x_by_angle(p.x, MISSILE_MUZZLE, across, p.angle),
                            offset_y_by_angle(p.y, MISSILE_MUZZLE, across, p.angle), LAUNCHED_HOMING_MISSILE, p.angle);
    // A negative result means no unit was made, and it must not be used as an index below.
    if (unit < 0) return;
    // The swerve is 3 or 4, and a second random number picks its sign, so missiles of one salvo
    // curve to different sides.
    const int swerve = MISSILE_SWERVE + rt::rand() % 2;
    const int sign = rt::rand();
    launched_unit_pool[unit].subtimer = sign % 2 != 0 ? -swerve : swerve;
}

void update_cannon_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy) {
    ActorPart& p = parts[index];
    if (!ready_arm(pool, slot, parts, index, right_copy)) return;
    const bool visible = aim_mech_arm(pool[slot], p, right_copy, CANNON_AIM);
    const int16_t h = p.fire_timer;
    // From 120 the missiles leave at 120, 115, 110 and 105. When 101 is counted down to 100 the
    // timer drops straight to 0, so a salvo is four missiles in 20 frames.
    if (h > SALVO_ABOVE) {
        if (h % MISSILE_EVERY == 0 && visible) launch_missile(p);
        --p.fire_timer;
        if (p.fire_timer <= SALVO_ENDS_AT) p.fire_timer = 0;
    } else if (h >= 1 && h <= SHOT_FROM) {
        const double across = side(p, CANNON_SIDE);
        // The glow starts at 70 and the shot leaves at 30, which gives the player 40 frames of
        // warning.
        if (h == SHOT_FROM && visible) {
            p.firing = 1;
            const int16_t glow = fire_tied_bullet(BULLET_MUZZLE_GLOW, p.angle, 0.0, pool, slot, parts, index,
                                                  CANNON_MUZZLE, across, GLOW_SIZE);
            if (glow >= 0) enemy_bullet_pool[glow].variant = GLOW_FIRST_FRAME;
        }
        // Setting the timer to 1 lets the decrement below end the attack at once, so the arm is
        // ready for its next order. The recoil is set only when a bullet was really made.
        if (h == SHOT_AT && visible) {
            p.firing = 0;
            p.fire_timer = 1;
            if (spawn_enemy_bullet(BULLET_LARGE_SHOT, p.angle, scale_speed_by_difficulty(CANNON_SHOT_SPEED),
                                   offset_x_by_angle(p.x, CANNON_MUZZLE, across, p.angle),
                                   offset_y_by_angle(p.y, CANNON_MUZZLE, across, p.angle), 0) >= 0) {
                p.recoil = CANNON_RECOIL;
            }
        }
        --p.fire_timer;
    }
}

}  // namespace

// The walking, jumping, dashing and turning are run by the shared mech code. This file supplies
// its tables, and that code reaches dash_at_distance and fire_weapons through the rules.
void stage4_midboss_update(int slot) { update_walking_mech(slot, STAGE4_MECH, STAGE4_MECH_RULES); }

void stage4_midboss_left_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_gun_arm(pool, slot, parts, index, false);
}

void stage4_midboss_right_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_gun_arm(pool, slot, parts, index, true);
}

void stage4_midboss_right_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_cannon_arm(pool, slot, parts, index, true);
}

void stage4_midboss_left_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_cannon_arm(pool, slot, parts, index, false);
}

// The mortar on the mech's back: its barrel rises, fires one bursting shell
// and settles level again. The hidden copy counts its timer without firing.
void stage4_midboss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_mech_arm(p);
        // work_b keeps the barrel's elevation from frame to frame. It has to start level, or the
        // first angle would be worked out from whatever start_mech_arm left there.
        work_b(p) = LEVEL_ELEVATION;
    }
    int16_t& elevation = work_b(p);
    count_part_age(p);
    p.facing = a.facing;
    p.draw_offset_y = a.draw_offset_y;
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    // Variant 0 is the copy shown facing left and variant 1 the one shown facing right, so the two
    // are not shown together.
    const bool visible =
        (p.variant == 0 && a.facing == ACTOR_FACING_LEFT) || (p.variant == 1 && a.facing == ACTOR_FACING_RIGHT);
    if (visible) {
        const bool left = a.facing == ACTOR_FACING_LEFT;
        p.frame = left ? 0 : 1;
        p.angle = static_cast<int16_t>(wrap_angle(left ? LEFT_BARREL_BASE - elevation : RIGHT_BARREL_BASE + elevation));
    } else {
        p.frame = -1;
    }
    if (p.fire_timer <= 0) {
        elevation = approach_value_short(elevation, LOWER_STEP, LEVEL_ELEVATION);
    } else {
        // From 64 to 0 in steps of 4 takes 16 frames, while the timer needs 40 to go from 70 to
        // 30, so the barrel is fully up well before it fires. Lowering by 2 takes 32 frames.
        if (p.fire_timer > MORTAR_FIRES_AT && visible) elevation = approach_value_short(elevation, RAISE_STEP, 0);
        if (p.fire_timer == MORTAR_FIRES_AT && visible) {
            p.recoil = MORTAR_RECOIL;
            // The decrement below brings this to 0, so the barrel starts to sink on the next
            // frame.
            p.fire_timer = 1;
            const double across = -side(p, MORTAR_SIDE);
            if (spawn_enemy_bullet(BULLET_BURST_SHELL, p.angle, MORTAR_SHELL_SPEED,
                                   offset_x_by_angle(p.x, MORTAR_MUZZLE, across, p.angle),
                                   offset_y_by_angle(p.y, MORTAR_MUZZLE, across, p.angle), 1) < 0) {
                // A negative result means no shell was made, so the kick set above is taken back.
                p.recoil = 0.0;
            }
        }
        --p.fire_timer;
    }
    // The result of place_part_on_actor is not used, so the mortar watches for the body's removal
    // itself.
    if (a.state == STATE_FREE) p.state = STATE_FREE;
}
