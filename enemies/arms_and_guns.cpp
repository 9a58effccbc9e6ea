// The common arm and gun parts of both sheet sets.
#include "enemies/arms_and_guns.h"

#include <cmath>

#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/gait.h"

namespace {

// The arm swing.
constexpr int ARM_SWING_RATE = 4;
constexpr double ARM_SWING_REACH = 2.0;

// Punching arms: the reach runs 0-6, one step per 2 frames out and per 4 back.
constexpr int16_t PUNCH_CIRCLE_RADIUS[4] = {8, 7, 7, 7};
// With the radii above, the four circles lie almost end to end along the arm: -4 to 12, 12 to 26,
// 27 to 41 and 42 to 56.
constexpr int16_t PUNCH_CIRCLE_X[4] = {4, 19, 34, 49};
constexpr int16_t PUNCH_TRIGGER = 1;
constexpr int16_t FULL_REACH = 6;
constexpr int REACH_OUT_FRAMES = 2, REACH_BACK_FRAMES = 4;
constexpr int16_t HARMS_ONCE = 1;
constexpr int16_t FIRST_SET_IDLE_LEFT = 14, FIRST_SET_IDLE_RIGHT = 15;
constexpr int16_t PUNCH_HOLD_FRAMES = 8;
constexpr int16_t SECOND_SET_PUNCH_FRAMES = 2;
constexpr int PILE_STRIKE_PART = 4;

// The pile strike.
constexpr double PILE_SIDE = 23.0, PILE_RISE = 8.0;
constexpr int16_t PILE_REST_FRAME = 4, PILE_FIRST_FRAME = 5, PILE_LAST_FRAME = 8;
constexpr int16_t PILE_FRAME_TICKS = 3;

// Gun arms.
constexpr double ARM_AIM_BELOW = 16.0;
constexpr int16_t ARM_ARC_LEFT_FROM = 448, ARM_ARC_LEFT_TO = 704;
// A right arc whose start is above its end runs through angle 0: 832 to 64 spans 256 steps, as
// wide as the left arc 448 to 704 and its mirror image.
constexpr int16_t ARM_ARC_RIGHT_FROM = 832, ARM_ARC_RIGHT_TO = 64;
constexpr int16_t FIRST_SET_REST_LEFT = 384, FIRST_SET_REST_RIGHT = 128;
constexpr int ARM_TURN = 8;
constexpr int16_t ARM_SHOT_COUNT = 8;
constexpr double ARM_SHOT_SPEED = 5.2;
constexpr double ARM_RECOIL = 3.0;
constexpr double PILE_ARM_MUZZLE = 41.0, PILE_ARM_SIDE = 1.0;
constexpr double FIRST_SET_ARM_MUZZLE = 36.0, FIRST_SET_ARM_SIDE = 10.0;
constexpr double CASING_SIDE = 26.0, CASING_RISE = 10.0;
constexpr int16_t CASING_START_FRAME = 1;

// The heavy pile gun arm, a rotary gun.
constexpr int16_t HEAVY_IDLE_LEFT = 8, HEAVY_IDLE_RIGHT = 9;
constexpr int16_t HEAVY_ARC_LEFT_FROM = 448, HEAVY_ARC_LEFT_TO = 576;
constexpr int16_t HEAVY_ARC_RIGHT_FROM = 960, HEAVY_ARC_RIGHT_TO = 64;
constexpr int HEAVY_TURN = 3;
constexpr int16_t BARREL_LAST_FRAME = 7, BARREL_SPIN = 2, BARREL_FRAMES = 8;
constexpr int16_t HEAVY_BURST_FIRST = 96, HEAVY_BURST_LAST = 8, HEAVY_BURST_EVERY = 4;
constexpr double HEAVY_MUZZLE = 90.0, HEAVY_SIDE = 7.0, HEAVY_SHOT_SPEED = 5.6;
constexpr double HEAVY_CASING_SIDE = 20.0, HEAVY_CASING_RISE = 36.0;

// The twin gun.
constexpr int16_t TWIN_ARC_LEFT_FROM = 320, TWIN_ARC_LEFT_TO = 704;
constexpr int16_t TWIN_ARC_RIGHT_FROM = 832, TWIN_ARC_RIGHT_TO = 192;
constexpr int TWIN_TURN = 8;
constexpr int16_t BURST_FIRST = 28, BURST_LAST = 12, BURST_EVERY = 4;
constexpr double TWIN_MUZZLE = 52.0, TWIN_SIDE = 5.0, TWIN_SHOT_SPEED = 6.0;

// The arc guns shoot on their trigger; the flyer gun is one.
constexpr int16_t SHOT_TRIGGER = 1;
// The own arc is off, so its four zeros are not read; only the aim is held to an arc, and the gun
// may turn to it from outside.
constexpr ArcGun FLYER_GUN = {
    /*aim_left_from*/ 256,
    /*aim_left_to*/ 512,
    /*aim_right_from*/ 0,
    /*aim_right_to*/ 256,
    /*keeps_own_arc*/ false,
    /*own_left_from*/ 0,
    /*own_left_to*/ 0,
    /*own_right_from*/ 0,
    /*own_right_to*/ 0,
    /*turn*/ 2,
    /*muzzle*/ 32.0,
    /*side*/ 5.0,
    /*shot_speed*/ ARM_SHOT_SPEED,
    /*recoil*/ ARM_RECOIL,
};

// The walker gun.
constexpr double WALKER_AIM_BELOW = 32.0;
constexpr int MOUNT_TURN = 2, BARREL_TURN = 4;
constexpr double WALKER_MUZZLE = 26.0, WALKER_SHOT_SPEED = 4.8, WALKER_RECOIL = 4.0;

bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}

bool is_burst_count(int16_t count) {
    // A timer counting down passes this at 28, 24, 20, 16 and 12, five times in all. It must start
    // above 28 to get all five, because callers decrement it before asking.
    return count >= BURST_LAST && count <= BURST_FIRST && (BURST_FIRST - count) % BURST_EVERY == 0;
}

void start_punch_arm(ActorPart* parts, uint16_t index) {
    for (int i = 0; i < 4; ++i) {
        set_part_hit_circle(parts, index, static_cast<int16_t>(i), PUNCH_CIRCLE_RADIUS[i], PUNCH_CIRCLE_X[i], 0);
    }
    // The circles are in place from the start, but hit_mode stays 0 until strike sets it at full
    // reach.
    parts[index].hit_mode = 0;
}

// The reach runs out by one on every even frame; true on the frame it is full.
bool reach_out(ActorPart& p) {
    // From rest the reach needs six even frames. A punch triggered again on its way back goes on
    // from the reach it still has: from 3 it needs three more.
    if (p.age % REACH_OUT_FRAMES == 0) ++p.anim_counter;
    if (p.anim_counter <= FULL_REACH - 1) return false;
    p.anim_counter = FULL_REACH;
    // Clearing the trigger sends the arm into its caller's drawing-back branch on the next frame.
    p.fire_timer = 0;
    return true;
}

void strike(ActorPart& p) {
    p.hit_mode = HARMS_ONCE;
    p.hit_mode_after = 0;
}

void throw_casing(double x, double y, bool facing_right) { eject_casing(x, y, facing_right, CASING_START_FRAME); }

// The aim of a gun arm's aiming variant: clamped to its arc (the own angle
// too) while the player is in front, else the rest angle.
int16_t aim_in_arc_while_in_front(const Actor& a, ActorPart& p, int16_t aim, bool left, int16_t left_from,
                                  int16_t left_to, int16_t right_from, int16_t right_to, int16_t rest_left,
                                  int16_t rest_right) {
    // With the player behind, the part's own angle is left alone, so the arm turns back to rest
    // step by step.
    if (!player_in_front(a)) return left ? rest_left : rest_right;
    const int16_t from = left ? left_from : right_from;
    const int16_t to = left ? left_to : right_to;
    // The own angle is brought into the arc at once, before any turning. An arm resting at 384 is
    // outside the left arc of 448 to 704, so with the actor's angle at 0 it jumps into the arc
    // when the player comes in front.
    p.angle = clamp_part_angle(p.angle, from, to, a.angle);
    return clamp_part_angle(aim, from, to, a.angle);
}

// The gun arm of both sets: the shot at count 8, with a casing when asked.
void count_down_arm_shot(ActorPart& p, double muzzle, double side, bool casing) {
    if (p.fire_timer <= 0) return;
    // The count drops before it is compared, so the timer has to be set above 8 for a shot to
    // come: set to 20, it shoots on the twelfth call and then runs out its last 8 frames.
    --p.fire_timer;
    if (p.fire_timer != ARM_SHOT_COUNT) return;
    if (!fire_part_shot(p, 0, scale_speed_by_difficulty(ARM_SHOT_SPEED), muzzle, side_by_facing(p, side), ARM_RECOIL)) {
        // When no bullet could be made, the rest of the countdown is dropped and no casing is
        // thrown.
        p.fire_timer = 0;
        return;
    }
    if (casing) {
        const bool right = p.facing == ACTOR_FACING_RIGHT;
        // The casing leaves behind the arm: 26 to the left of it when it faces right, 26 to the
        // right otherwise.
        throw_casing(right ? p.x - CASING_SIDE : p.x + CASING_SIDE, p.y - CASING_RISE, right);
    }
}

void pile_strike(Actor* pool, uint16_t slot, ActorPart& p) {
    const Actor& a = pool[slot];
    // The strike is placed from the first back part, which must be the arm it belongs to.
    // update_actor_pool runs the back parts before the front ones, so a strike among the front
    // parts follows the arm's place of this frame.
    const ActorPart& arm = a.back_parts[0];
    p.x = a.facing == ACTOR_FACING_RIGHT ? arm.x + PILE_SIDE : arm.x - PILE_SIDE;
    p.y = arm.y - PILE_RISE;
    // The strike is not attached like the other parts, so it takes its state straight from the
    // actor and ends with it.
    p.state = a.state;
    if (p.fire_timer <= 0) return;
    // The timer counts up here. Counts 1 and 2 show frame 5, 3 to 5 frame 6, 6 to 8 frame 7 and 9
    // to 11 frame 8; count 12 would give 9, so the rest frame returns and the timer stops.
    const int frame = p.fire_timer / PILE_FRAME_TICKS + PILE_FIRST_FRAME;
    if (frame > PILE_LAST_FRAME) {
        p.frame = PILE_REST_FRAME;
        p.fire_timer = 0;
        return;
    }
    p.frame = frame;
    ++p.fire_timer;
}

}  // namespace

int16_t turn_part_angle(int target, int current, int step) {
    // Only the target is wrapped, so callers may pass a sum that has left the circle, but the
    // current angle must already be in range.
    return static_cast<int16_t>(turn_toward_angle(wrap_angle(target), current, step));
}

int16_t clamp_part_angle(int angle, int from, int to, int base) {
    return clamp_angle_to_arc(static_cast<int16_t>(angle), static_cast<int16_t>(from), static_cast<int16_t>(to),
                              static_cast<int16_t>(base));
}

bool attached_and_facing(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (!attach(pool, slot, parts, index) || p.state != STATE_ACTIVE) return false;
    // While the actor turns round, the part is hidden with frame -1 and its pending shot or punch
    // is dropped. The reach of a punching arm is kept, and it draws back once the turn is over.
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        p.fire_timer = 0;
        return false;
    }
    return true;
}

// Every handler here calls this first and returns when it is true, so a new part is set up on its
// first call and is attached and aimed from the second one on. The age is counted on both paths.
bool start_weapon_part(ActorPart& p) {
    count_part_age(p);
    if (p.state != STATE_NEW) return false;
    start_part(p);
    p.frame = 0;
    return true;
}

// The sideways offset changes sign with the facing, so the muzzle stays at the same place on the
// mirrored picture.
double side_by_facing(const ActorPart& p, double side) { return p.facing == ACTOR_FACING_RIGHT ? side : -side; }

bool run_held_punch(ActorPart& p) {
    if (p.fire_timer == PUNCH_TRIGGER) {
        if (!reach_out(p)) return false;
        // pose serves as the hold counter: the arm stays fully out for 8 frames before it draws
        // back. hit_mode is cleared only with the first step back, so the strike stays armed
        // through the whole hold.
        p.pose = PUNCH_HOLD_FRAMES;
        strike(p);
        return true;
    }
    if (p.anim_counter > 0) {
        if (p.pose > 0) {
            --p.pose;
        } else if (p.age % REACH_BACK_FRAMES == 0) {
            --p.anim_counter;
            p.hit_mode = 0;
        }
    }
    return false;
}

void swing_arm_with_walk(const Actor& a, ActorPart& p) {
    advance_gait_phase(ARM_SWING_RATE, &p.base_angle, a.ground_speed, 0);
    // base_angle is the phase of the walk here, not a direction. Variant 1 and the others are half
    // a turn apart, so a pair of arms swings in opposite directions.
    const int swing = wrap_angle(p.base_angle + ANGLE_QUARTER_TURN + (p.variant != 1 ? ANGLE_HALF_TURN : 0));
    p.x += ARM_SWING_REACH * cos_table[swing];
    // This adds to the place the attachment gave, so it has to run after it. The absolute value
    // makes y dip twice per cycle, by up to 2 and always to the same side.
    p.y = p.y + a.draw_offset_y - std::fabs(ARM_SWING_REACH * sin_table[swing]);
}

void mirror_angle_to_facing(ActorPart& p) {
    const int angle = p.angle;
    // Angles count 1024 to the turn, 0 pointing right. Facing left, 100 becomes 512 - 100 = 412;
    // facing right, 600 becomes -88, which wraps to 936. The two verticals, 256 and 768, suit both
    // sides and stay.
    const bool wrong_side = p.facing == ACTOR_FACING_LEFT    ? (angle > 768 || angle < 256)
                            : p.facing == ACTOR_FACING_RIGHT ? (angle >= 257 && angle <= 767)
                                                             : false;
    if (wrong_side) p.angle = static_cast<int16_t>(wrap_angle(ANGLE_HALF_TURN - angle));
}

bool player_in_front(const Actor& a) {
    // Both comparisons are strict and a turning actor matches neither, so a player at exactly the
    // actor's x is not in front.
    return (a.facing == ACTOR_FACING_LEFT && player.x < a.x) || (a.facing == ACTOR_FACING_RIGHT && player.x > a.x);
}

bool fire_part_shot(ActorPart& p, int kind, double speed, double along, double across, double recoil) {
    p.recoil = recoil;
    const double x = offset_x_by_angle(p.x, along, across, p.angle);
    const double y = offset_y_by_angle(p.y, along, across, p.angle);
    if (spawn_enemy_bullet(kind, p.angle, speed, x, y, 1) >= 0) return true;
    // The kick is taken back when no bullet was made, and the false result lets the caller drop
    // its countdown or burst. A recoil that stays is worn down by update_part_list at 0.5 a frame,
    // so 3.0 lasts six frames.
    p.recoil = 0.0;
    return false;
}

int16_t part_aim(const ActorPart& p, double x, double y) {
    return static_cast<int16_t>(angle_to_point(p.x, p.y, x, y));
}

void half1_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) {
        start_punch_arm(parts, index);
        return;
    }
    if (!attached_and_facing(pool, slot, parts, index)) return;
    swing_arm_with_walk(a, p);
    const bool left = p.facing == ACTOR_FACING_LEFT;
    // Each reach has a left and a right frame: reach 0 gives 0 and 1, reach 6 gives 12 and 13. The
    // frame is taken before the reach moves below, so the picture follows one frame later. Other
    // variants show an idle frame whatever their reach.
    const int16_t reach_frame = static_cast<int16_t>(p.anim_counter * 2);
    p.angle = left ? ANGLE_HALF_TURN : 0;
    if (p.variant == 1) {
        p.frame = left ? reach_frame : reach_frame + 1;
    } else {
        p.frame = left ? FIRST_SET_IDLE_LEFT : FIRST_SET_IDLE_RIGHT;
    }
    if (p.fire_timer == PUNCH_TRIGGER) {
        if (reach_out(p)) strike(p);
    } else if (p.anim_counter > 0 && p.age % REACH_BACK_FRAMES == 0) {
        --p.anim_counter;
        p.hit_mode = 0;
    }
}

void half2_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) {
        start_punch_arm(parts, index);
        return;
    }
    if (!attached_and_facing(pool, slot, parts, index)) return;
    swing_arm_with_walk(a, p);
    const bool left = p.facing == ACTOR_FACING_LEFT;
    p.angle = left ? ANGLE_HALF_TURN : 0;
    if (p.variant == 1) {
        p.frame = left ? 0 : 1;
        if (p.fire_timer == PUNCH_TRIGGER) {
            // Variant 1 does not strike in this set: the result is ignored, hit_mode stays 0 and
            // the frame does not show the reach, which then falls by one on every frame.
            reach_out(p);
        } else if (p.anim_counter > 0) {
            --p.anim_counter;
        }
        return;
    }
    // The first two frames belong to variant 1, so reach 0 shows 2 or 3 and reach 6 shows 14 or
    // 15.
    const int16_t reach_frame = static_cast<int16_t>(p.anim_counter * 2 + SECOND_SET_PUNCH_FRAMES);
    p.frame = left ? reach_frame : reach_frame + 1;
    if (run_held_punch(p)) {
        ActorPart& pile = a.front_parts[PILE_STRIKE_PART];
        // Timer 1 sets off pile_strike in that part, which counts itself on from there.
        // run_held_punch is true only on the frame of full reach, so each punch starts one strike.
        pile.fire_timer = 1;
        pile.angle = left ? ANGLE_HALF_TURN : 0;
    }
}

namespace {

// The gun arms' frame after their first call: attached and facing, swung
// with the walk; the side it faces and its aim just below the player. False
// when the frame ends there.
struct ArmFrame {
    bool left;
    int16_t aim;
};

bool attach_and_aim_gun_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, ArmFrame& f) {
    ActorPart& p = parts[index];
    if (!attached_and_facing(pool, slot, parts, index)) return false;
    swing_arm_with_walk(pool[slot], p);
    f.left = p.facing == ACTOR_FACING_LEFT;
    f.aim = part_aim(p, player.x, player.y + ARM_AIM_BELOW);
    return true;
}

}  // namespace

void half2_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) {
        if (p.segment == 1) p.frame = PILE_REST_FRAME;
        return;
    }
    // One handler serves both pieces: segment 1 is the pile that rides on the arm, the other
    // segments are the arm itself.
    if (p.segment == 1) {
        pile_strike(pool, slot, p);
        return;
    }
    ArmFrame f;
    if (!attach_and_aim_gun_arm(pool, slot, parts, index, f)) return;
    const bool left = f.left;
    const int16_t aim = f.aim;
    p.frame = (p.variant == 1 ? 0 : 2) + (left ? 0 : 1);
    const int16_t rest = left ? ANGLE_HALF_TURN : 0;
    int16_t target = aim;
    // Variant 1 aims within its arc, variant 0 is locked to the rest angle, and any other variant
    // follows the player with no arc at all.
    if (p.variant == 1) {
        mirror_angle_to_facing(p);
        target = aim_in_arc_while_in_front(a, p, aim, left, ARM_ARC_LEFT_FROM, ARM_ARC_LEFT_TO, ARM_ARC_RIGHT_FROM,
                                           ARM_ARC_RIGHT_TO, rest, rest);
    } else if (p.variant == 0) {
        p.angle = rest;
        target = rest;
    }
    p.angle = turn_part_angle(target, p.angle, ARM_TURN);
    count_down_arm_shot(p, PILE_ARM_MUZZLE, PILE_ARM_SIDE, true);
}

void half1_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) return;
    ArmFrame f;
    if (!attach_and_aim_gun_arm(pool, slot, parts, index, f)) return;
    const bool left = f.left;
    const int16_t aim = f.aim;
    p.frame = (p.variant == 1 ? 0 : 2) + (left ? 0 : 1);
    const int16_t rest = left ? FIRST_SET_REST_LEFT : FIRST_SET_REST_RIGHT;
    // Variants other than 1 turn to the rest angle at the normal rate instead of snapping to it,
    // and their shot countdown runs all the same.
    int16_t target = rest;
    if (p.variant == 1) {
        mirror_angle_to_facing(p);
        target = aim_in_arc_while_in_front(a, p, aim, left, ARM_ARC_LEFT_FROM, ARM_ARC_LEFT_TO, ARM_ARC_RIGHT_FROM,
                                           ARM_ARC_RIGHT_TO, FIRST_SET_REST_LEFT, FIRST_SET_REST_RIGHT);
    }
    p.angle = turn_part_angle(target, p.angle, ARM_TURN);
    count_down_arm_shot(p, FIRST_SET_ARM_MUZZLE, FIRST_SET_ARM_SIDE, false);
}

void half2_heavy_pile_gun_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) return;
    ArmFrame f;
    if (!attach_and_aim_gun_arm(pool, slot, parts, index, f)) return;
    const bool left = f.left;
    const int16_t aim = f.aim;
    const int16_t rest = left ? ANGLE_HALF_TURN : 0;
    int16_t target = rest;
    // Which arm idles depends on the side faced: variant 0 facing left, variant 1 facing right.
    // The other one aims and shoots.
    const bool idle = left ? p.variant == 0 : p.variant == 1;
    if (idle) {
        p.frame = left ? HEAVY_IDLE_LEFT : HEAVY_IDLE_RIGHT;
        p.angle = rest;
    } else {
        const int16_t idle_frame = left ? HEAVY_IDLE_LEFT : HEAVY_IDLE_RIGHT;
        const int parity = left ? 0 : 1;
        // Barrel frames are even facing left and odd facing right. Coming from a turn, from the
        // idle frame or from the other side, the barrel starts again at the first frame of its
        // side.
        if (p.frame < 0 || p.frame == idle_frame || p.frame % 2 != parity) p.frame = parity;
        mirror_angle_to_facing(p);
        target = aim_in_arc_while_in_front(a, p, aim, left, HEAVY_ARC_LEFT_FROM, HEAVY_ARC_LEFT_TO,
                                           HEAVY_ARC_RIGHT_FROM, HEAVY_ARC_RIGHT_TO, rest, rest);
    }
    if (p.fire_timer == 0) {
        // The gun turns only while no burst runs; during a burst the target is ignored, though the
        // mirroring and the arc above still apply.
        p.angle = turn_part_angle(target, p.angle, HEAVY_TURN);
        return;
    }
    if (p.fire_timer < 0) return;
    --p.fire_timer;
    const bool spinning = p.frame >= 0 && p.frame <= BARREL_LAST_FRAME;
    if (spinning && p.fire_timer % 2 == 0) {
        p.frame += BARREL_SPIN;
        // Steps of 2 with a wrap of 8 keep the side's parity: 0, 2, 4, 6 and back to 0 facing
        // left, 1, 3, 5, 7 and back to 1 facing right.
        if (p.frame > BARREL_LAST_FRAME) p.frame -= BARREL_FRAMES;
    }
    // A timer started above 96 gives a shot at 96, 92 and so on down to 8, which makes 23.
    const bool shot_count =
        p.fire_timer >= HEAVY_BURST_LAST && p.fire_timer <= HEAVY_BURST_FIRST && p.fire_timer % HEAVY_BURST_EVERY == 0;
    // The idle frames 8 and 9 lie outside the barrel frames, so an idle arm lets its timer run
    // down without shooting.
    if (!spinning || !shot_count) return;
    const double x = offset_x_by_angle(p.x, HEAVY_MUZZLE, side_by_facing(p, HEAVY_SIDE), p.angle);
    const double y = offset_y_by_angle(p.y, HEAVY_MUZZLE, side_by_facing(p, HEAVY_SIDE), p.angle);
    // A bullet that could not be made costs only this shot and its casing; the timer is kept and
    // the burst goes on.
    if (spawn_enemy_bullet(0, p.angle, scale_speed_by_difficulty(HEAVY_SHOT_SPEED), x, y, 1) < 0) return;
    p.recoil = ARM_RECOIL;
    const bool right = a.facing == ACTOR_FACING_RIGHT;
    throw_casing(right ? a.x - HEAVY_CASING_SIDE : a.x + HEAVY_CASING_SIDE, a.y - HEAVY_CASING_RISE, right);
}

void half1_twin_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) return;
    attach(pool, slot, parts, index);
    if (p.state != STATE_ACTIVE) {
        // Unlike the arms, which just skip the frame, this gun frees itself as soon as it is no
        // longer active.
        p.state = STATE_FREE;
        return;
    }
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        p.fire_timer = 0;
        return;
    }
    // The gun does not swing, so the actor's drawing offset is added to y here; aim and muzzle
    // then start from the place where it is drawn.
    p.y += a.draw_offset_y;
    p.frame = 0;
    const bool left = p.facing == ACTOR_FACING_LEFT;
    const int16_t target =
        clamp_part_angle(part_aim(p, player.x, player.y), left ? TWIN_ARC_LEFT_FROM : TWIN_ARC_RIGHT_FROM,
                         left ? TWIN_ARC_LEFT_TO : TWIN_ARC_RIGHT_TO, a.angle);
    mirror_angle_to_facing(p);
    if (p.fire_timer == 0) {
        p.angle = turn_part_angle(target, p.angle, TWIN_TURN);
        return;
    }
    if (p.fire_timer < 0) return;
    --p.fire_timer;
    if (!is_burst_count(p.fire_timer)) return;
    const double speed = scale_speed_by_difficulty(TWIN_SHOT_SPEED);
    // Each burst count fires two bullets, 5 to either side of the gun's line. If the first one
    // fails the burst ends; the result of the second is not looked at.
    if (!fire_part_shot(p, 0, speed, TWIN_MUZZLE, -TWIN_SIDE, ARM_RECOIL)) {
        p.fire_timer = 0;
        return;
    }
    fire_part_shot(p, 0, speed, TWIN_MUZZLE, TWIN_SIDE, ARM_RECOIL);
}

void update_arc_gun(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const ArcGun& gun) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) return;
    if (!attached_and_facing(pool, slot, parts, index)) return;
    const bool left = p.facing == ACTOR_FACING_LEFT;
    const int16_t aim = part_aim(p, player.x, player.y);
    p.frame = left ? 0 : 1;
    // Only a gun facing left is flipped to its side at once. Facing right it turns there by
    // gun.turn a frame, unless its own arc brings it in.
    if (left) mirror_angle_to_facing(p);
    if (gun.keeps_own_arc) {
        p.angle = left ? clamp_part_angle(p.angle, gun.own_left_from, gun.own_left_to, a.angle)
                       : clamp_part_angle(p.angle, gun.own_right_from, gun.own_right_to, a.angle);
    }
    const int16_t target = left ? clamp_part_angle(aim, gun.aim_left_from, gun.aim_left_to, a.angle)
                                : clamp_part_angle(aim, gun.aim_right_from, gun.aim_right_to, a.angle);
    p.angle = turn_part_angle(target, p.angle, gun.turn);
    if (p.fire_timer != SHOT_TRIGGER) return;
    // The trigger is cleared before the attempt, so a shot that fails is not tried again until the
    // timer is set to 1 anew.
    p.fire_timer = 0;
    fire_part_shot(p, 0, scale_speed_by_difficulty(gun.shot_speed), gun.muzzle, side_by_facing(p, gun.side),
                   gun.recoil);
}

void half1_flyer_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_arc_gun(pool, slot, parts, index, FLYER_GUN);
}

void half1_walker_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) return;
    // Segment 0 is the mount and sits on the actor; the others hang on their parent part.
    // update_part_list goes by rising index, so a parent in the same list needs the lower index to
    // have moved already.
    if (p.segment == 0) {
        attach(pool, slot, parts, index);
    } else if (p.parent_part >= 0) {
        attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index));
    }
    if (p.state >= STATE_DYING || p.state == STATE_FREE) {
        p.state = STATE_FREE;
        return;
    }
    // The offset is kept apart from y here, not added as in the twin gun, so the muzzle height
    // below has to add it itself.
    p.draw_offset_y = a.draw_offset_y;
    if (a.facing == ACTOR_FACING_TURNING) {
        // Turning only hides the gun: the timer is kept, and a burst under way goes on after the
        // turn.
        p.frame = -1;
        return;
    }
    p.frame = a.facing / 2 + p.segment * 2;
    const bool left = a.facing == ACTOR_FACING_LEFT;
    const int16_t target = clamp_part_angle(part_aim(p, player.x, player.y + WALKER_AIM_BELOW),
                                            left ? TWIN_ARC_LEFT_FROM : TWIN_ARC_RIGHT_FROM,
                                            left ? TWIN_ARC_LEFT_TO : TWIN_ARC_RIGHT_TO, a.angle);
    if (p.segment == 0) {
        // The mount stands a quarter turn off the aim, mirrored by side: a target of 576 facing
        // left gives 320, and 960 facing right gives 1216, which turn_part_angle wraps to 192.
        p.angle =
            turn_part_angle(left ? target - ANGLE_QUARTER_TURN : target + ANGLE_QUARTER_TURN, p.angle, MOUNT_TURN);
        return;
    }
    if (p.fire_timer == 0) {
        mirror_angle_to_facing(p);
        p.angle = turn_part_angle(target, p.angle, BARREL_TURN);
        return;
    }
    if (p.fire_timer < 0) return;
    --p.fire_timer;
    if (!is_burst_count(p.fire_timer)) return;
    p.recoil = WALKER_RECOIL;
    const double x = offset_x_by_angle(p.x, WALKER_MUZZLE, 0.0, p.angle);
    const double y = offset_y_by_angle(p.y + p.draw_offset_y, WALKER_MUZZLE, 0.0, p.angle);
    if (spawn_enemy_bullet(0, p.angle, scale_speed_by_difficulty(WALKER_SHOT_SPEED), x, y, 1) < 0) {
        p.recoil = 0.0;
        // A failed bullet ends the burst, and with the timer at 0 the barrel follows the player
        // again from the next frame.
        p.fire_timer = 0;
    }
}
