// The stage-6 boss's true form, on hard and insane: climbing out of the
// wreck, it rises to a fixed height, then flies from one of five points around
// the player to the next every 160 frames, firing homing missiles from the
// pods on its upper limbs, spiral bursts from its core and a charged spinning
// ball, while its limbs swing and pose. Its hit points are the second enemy
// gauge; when they are gone it sinks, and 80 frames later the stage is won.
#include <cstdlib>
#include <initializer_list>

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/shared/boss_finish.h"
#include "stages/stage6/handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// The body's set-up.
constexpr int32_t TRUE_FORM_HIT_POINTS = 2800;
// Radius, then the offset from the body's position.
constexpr HitCircle BODY_CIRCLE = {40, 0, -114};
// Stands in the body's pattern during the climb. It lies above the target numbers 0 to 4, so it
// must never index TARGETS, and the upper limbs test for a pattern below it to know that the climb
// is over.
constexpr int16_t RISING = 99;
constexpr double VIEW_HALF_WIDTH = 320.0;
constexpr double RISE_TO_Y = 400.0;
constexpr int32_t BODY_BOX_X = 320, BODY_BOX_Y = 480, ACTIVE_BOX_X = 640;
constexpr int16_t STRAIGHT_UP = 768;
constexpr int16_t PART_UPPER_LIMB = 22, PART_LOWER_LIMB = 23, PART_PLATE = 24, PART_SEGMENT = 25, PART_CORE = 38,
                  PART_MISSILE_POD = 39, PART_BALL_LAUNCHER = 40;
constexpr int16_t NO_PARENT = -1;
// The sixth value is the segment number that the update goes by: 2, the topmost, is fixed to the
// body, 0 trails it and 1 trails it more slowly.
constexpr PartSpec BACK_SPECS[] = {
    {PART_SEGMENT, 0, -82, 0, NO_PARENT, 2, 0},
    {PART_SEGMENT, 0, 39, 0, NO_PARENT, 0, 0},
    {PART_SEGMENT, 0, 146, 0, NO_PARENT, 1, 0},
};
// Rows are addressed by position: the parent numbers and the index constants below both count from
// the top of this table. The pods hang from rows 5 and 8, the roots of the two upper limbs. Moving
// a row means changing all of these together.
constexpr PartSpec FRONT_SPECS[] = {
    {PART_LOWER_LIMB, -90, -140, 256, NO_PARENT, 0, 0},
    {PART_LOWER_LIMB, 90, -140, 256, NO_PARENT, 2, 0},
    {PART_PLATE, 0, -150, 0, NO_PARENT, 0, 0},
    {PART_LOWER_LIMB, 70, 0, 192, 0, 1, 0},
    {PART_LOWER_LIMB, 70, 0, 320, 1, 3, 0},
    {PART_UPPER_LIMB, -78, -182, 256, NO_PARENT, 0, 0},
    {PART_UPPER_LIMB, 0, 0, 224, 5, 1, 0},
    {PART_UPPER_LIMB, 150, 0, 192, 6, 2, 0},
    {PART_UPPER_LIMB, 78, -182, 256, NO_PARENT, 3, 0},
    {PART_UPPER_LIMB, 0, 0, 288, 8, 4, 0},
    {PART_UPPER_LIMB, 150, 0, 320, 9, 5, 0},
    {PART_MISSILE_POD, 0, 0, 256, 5, 0, 0},
    {PART_MISSILE_POD, 0, 0, 256, 8, 1, 0},
    {PART_CORE, 0, -98, 0, NO_PARENT, 0, 0},
    {PART_BALL_LAUNCHER, 0, 0, 0, NO_PARENT, 0, 0},
};
constexpr int16_t LOWER_LIMBS[] = {0, 1, 3, 4};
constexpr int16_t FIRST_UPPER_LIMB = 5, LAST_UPPER_LIMB = 10;
constexpr int16_t LEFT_POD = 11, RIGHT_POD = 12, CORE = 13, BALL_LAUNCHER = 14;

// The flight: five target points around the player.
struct TargetPoint {
    double dx, dy;  // from the view's centre x and the player's y
};
// Visited in this order, round and round. Only the height follows the player; the x is measured
// from the middle of the view.
constexpr TargetPoint TARGETS[] = {{0, -120}, {-200, -40}, {200, -40}, {-100, -120}, {100, -80}};
// Must equal the number of rows in TARGETS, as the pattern wraps on it.
constexpr int16_t TARGET_COUNT = 5;
// Y grows downward, so this is the smallest y a target may have. With the player at 400, the first
// point would be at 280 and is moved to 320.
constexpr double HIGHEST_TARGET_Y = 320.0;
constexpr double RISE_DONE_WITHIN = 2.0;
constexpr int NEXT_TARGET_EVERY = 160;
constexpr int HEADING_TURN = 4;
constexpr double RISE_EASE = 0.1, RISE_SPEED = 2.4;
constexpr int SHARP_TURN = 64;
constexpr double NEAR_TARGET_X = 100.0;
constexpr double SLOW_SPEED = 0.8, SLOW_EASE = 0.1, CRUISE_SPEED = 1.6, CRUISE_EASE = 0.2;

// Attacks.
constexpr int32_t ATTACKS_AFTER = 240;
// Period and phase in the body's age, before scaling by difficulty. Each attack switches to its
// shorter late period once the age passes its own limit.
constexpr int16_t MISSILE_PERIOD = 360, MISSILE_PERIOD_LATE = 270, MISSILE_AT = 190;
constexpr int32_t MISSILES_LATE_AFTER = 3000;
constexpr int16_t SPIRAL_PERIOD = 360, SPIRAL_PERIOD_LATE = 270, SPIRAL_AT = 10;
constexpr int32_t SPIRALS_LATE_AFTER = 2000;
constexpr int16_t BALL_PERIOD = 800, BALL_PERIOD_LATE = 640, BALL_AT = 320;
constexpr int32_t BALLS_LATE_AFTER = 4000;
// Starting values of two countdowns set on the same frame: the launcher's runs through waiting,
// charging and firing, the limbs' through their poses.
constexpr int16_t BALL_ORDER = 310, LIMB_POSE = 240;

// Death.
constexpr int32_t STATE_SINKING = 4;
constexpr int16_t EFFECT_PUFF = 0, EFFECT_SMOKE_PUFF = 1, EFFECT_DEATH_RING = 32;
constexpr double DEATH_PUFF_ALONG = 90.0;
constexpr double SINK_SPEED = 0.5;
constexpr int32_t WON_AT = 80;
constexpr int PUFF_EVERY = 4, SMOKE_EVERY = 8, BLAST_EVERY = 32, RING_EVERY = 32;
constexpr int SPREAD_X = 256, SPREAD_Y = 512;
struct Shrapnel {
    int32_t age;
    double dx, dy;
};
// Ages are counted from the start of the sinking. The last two come after the win at 80, as the
// body goes on sinking.
constexpr Shrapnel SHRAPNEL[] = {{1, -60, -80}, {60, -120, 40}, {120, 60, -80}, {180, 120, 40}};
constexpr double RING_DX = -6.0, RING_DY = -143.0;
constexpr int RING_SPREAD_X = 128, RING_SPREAD_Y = 100;
constexpr int16_t DEATH_SHAKE = 16;

// Parts.
constexpr int32_t SEGMENT_HIT_POINTS = 10;
constexpr int32_t POD_HIT_POINTS = 2000;
constexpr HitCircle POD_CIRCLE = {28, 0, 0};
constexpr int16_t SEGMENT_TRAIL_MIDDLE = 12, SEGMENT_TRAIL_LOWEST = 24;
constexpr int16_t LOWER_LIMB_REST = 352, LOWER_LIMB_REST_ODD = 224;
constexpr int KIND_SPIRAL = 23, KIND_HOMING_MISSILE = 21, KIND_MUZZLE_GLOW = 19, KIND_CHARGE_FLAME = 16,
              KIND_CHARGE_PARTICLE = 17, KIND_CHARGE_GLOW = 18, KIND_SPINNING_BALL = 12;

int16_t S(int n) { return scale_interval_by_difficulty(static_cast<int16_t>(n)); }
// True on one frame in each period: period 360 and phase 190 give ages 190, 550, 910. The test for
// a positive period keeps the remainder from dividing by zero.
bool on_age(int32_t age, int period, int phase) { return period > 0 && age % period == phase; }
// Flips an angle left to right in the circle of 1024 units: 352 becomes 160, and 224 becomes 288.
// Up and down, 768 and 256, stay as they are.
int16_t mirrored(int angle) { return static_cast<int16_t>(wrap_angle(512 - angle)); }
bool body_gone_or_dying(const Actor& body) { return body.state == STATE_FREE || body.state >= STATE_DYING; }

// ---- the body ----------------------------------------------------------------------

void start_true_form(Actor& a, int slot) {
    a.state = STATE_ACTIVE;
    a.age = 0;
    set_hit_points(a, TRUE_FORM_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = a.speed = 0.0;
    a.airborne_frames = -1;
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), &BODY_CIRCLE, 1);
    a.hit_mode = BODY_HIT_SHOTS_ONLY;
    a.pattern = RISING;
    a.substate = 0;
    a.subtimer = 0;
    // The middle of the view in map coordinates: with scroll_x at -1000 it is 1320.
    a.target_x = VIEW_HALF_WIDTH - scroll_x;
    a.target_y = RISE_TO_Y;
    set_boxes(a, BODY_BOX_X, BODY_BOX_Y, BODY_BOX_X, BODY_BOX_Y);
    a.foot_height = 0.0;
    a.heading = STRAIGHT_UP;
    // The counters start at zero and are filled in by add_parts, then stored as the body's part
    // counts.
    int16_t back = 0, front = 0;
    add_parts(a.back_parts, back, BACK_SPECS, int(sizeof BACK_SPECS / sizeof BACK_SPECS[0]));
    add_parts(a.front_parts, front, FRONT_SPECS, int(sizeof FRONT_SPECS / sizeof FRONT_SPECS[0]));
    a.back_part_count = back;
    a.front_part_count = front;
    boss_draw_slots[1] = static_cast<int16_t>(slot);
    enemy_gauge_value[1] = a.hit_points;
    request_sound(SOUND_STAGE_48);
}

// Works out where to fly and when to move on. The point is computed anew each frame, so it follows
// the scroll and the player's height; a change of pattern moves it on the next frame.
void aim_at_target(Actor& a) {
    if (a.pattern != RISING) {
        const TargetPoint& t = TARGETS[a.pattern];
        a.target_x = VIEW_HALF_WIDTH - scroll_x + t.dx;
        a.target_y = player.y + t.dy;
    }
    if (a.target_y < HIGHEST_TARGET_Y) a.target_y = HIGHEST_TARGET_Y;
    if (a.pattern == RISING) {
        // The climb ends within two units of its height. Restarting the age also restarts the
        // 160-frame target clock and the 240-frame wait before attacks.
        if (std::fabs(a.target_y - a.y) < RISE_DONE_WITHIN) {
            a.pattern = 0;
            a.age = 1;
        }
    } else if (a.age % NEXT_TARGET_EVERY == 0) {
        a.pattern = static_cast<int16_t>((a.pattern + 1) % TARGET_COUNT);
    }
}

// Sets heading and speed for the next frame's move, since fly has already moved the body when it
// calls this.
void steer(Actor& a) {
    const int toward = angle_to_point(a.x, a.y, a.target_x, a.target_y);
    a.heading = static_cast<int16_t>(turn_toward_angle(toward, a.heading, HEADING_TURN));
    if (a.pattern == RISING) {
        a.speed = approach_value(a.speed, RISE_EASE, RISE_SPEED);
        // Undoes the turn made above, so the climb stays vertical even if the target lies to one
        // side.
        a.heading = STRAIGHT_UP;
    } else if (std::abs(toward - a.heading) > SHARP_TURN || std::fabs(a.x - a.target_x) < NEAR_TARGET_X) {
        a.speed = approach_value(a.speed, SLOW_EASE, SLOW_SPEED);
    } else {
        a.speed = approach_value(a.speed, CRUISE_EASE, CRUISE_SPEED);
    }
}

// Only leaves orders in the parts' timers; the pods, core and launcher carry them out in their own
// updates.
void order_attacks(Actor& a) {
    if (a.age <= ATTACKS_AFTER) return;
    ActorPart* f = a.front_parts;
    // No new missiles or spirals while a ball is under way. Before scaling, a ball ordered at age
    // 320 keeps the launcher busy for about 280 frames, so the spiral due at 370 and the missiles
    // due at 550 are skipped, not postponed.
    if (f[BALL_LAUNCHER].fire_timer <= 0) {
        if (on_age(a.age, S(a.age <= MISSILES_LATE_AFTER ? MISSILE_PERIOD : MISSILE_PERIOD_LATE), S(MISSILE_AT))) {
            f[LEFT_POD].fire_timer = f[RIGHT_POD].fire_timer = 1;
        }
        if (on_age(a.age, S(a.age <= SPIRALS_LATE_AFTER ? SPIRAL_PERIOD : SPIRAL_PERIOD_LATE), S(SPIRAL_AT))) {
            // The order is 1 and 2 in turn, and the core adds that number to the angles of its
            // burst.
            f[CORE].fire_timer = static_cast<int16_t>(a.substate + 1);
            a.substate = (a.substate + 1) % 2;
        }
    }
    if (on_age(a.age, S(a.age <= BALLS_LATE_AFTER ? BALL_PERIOD : BALL_PERIOD_LATE), S(BALL_AT))) {
        f[BALL_LAUNCHER].fire_timer = BALL_ORDER;
        for (int16_t i : LOWER_LIMBS) f[i].fire_timer = LIMB_POSE;
        // The upper limbs take the pose timer in work_a because their fire_timer holds the last
        // target angle. The lower limbs have no such use for it and take theirs in fire_timer.
        for (int16_t i = FIRST_UPPER_LIMB; i <= LAST_UPPER_LIMB; ++i) work_a(f[i]) = LIMB_POSE;
    }
}

void fly(Actor& a) {
    // Until the body is near the view or activated, nothing below runs: no movement, attacks or
    // gauge update.
    if (is_box_off_screen_unless_exempt(a.x, a.y, a.active_margin_x, a.active_margin_y, a.activated)) return;
    a.active_margin_x = ACTIVE_BOX_X;
    a.vx = cos_component(a.speed, a.heading);
    a.vy = sin_component(a.speed, a.heading);
    // Knockback moves the body but is kept out of vx and vy, because the upper limbs choose their
    // pose by vy and should not react to being hit.
    a.x += cos_component(a.knockback_speed, a.knockback_angle) + a.vx;
    a.y += sin_component(a.knockback_speed, a.knockback_angle) + a.vy;
    aim_at_target(a);
    steer(a);
    order_attacks(a);
    enemy_gauge_value[1] = a.hit_points;
}

// The step from dying to sinking, with a puff on either side of the body. The age restarts because
// the sinking is timed by it.
void start_sinking(Actor& a) {
    spawn_effect(EFFECT_PUFF, offset_x_by_angle(a.x, -DEATH_PUFF_ALONG, 0.0, a.angle),
                 offset_y_by_angle(a.y, -DEATH_PUFF_ALONG, 0.0, a.angle), 0, 0, 0.0, EFFECT_UPPER_LAYER);
    spawn_effect(EFFECT_PUFF, offset_x_by_angle(a.x, DEATH_PUFF_ALONG, 0.0, a.angle),
                 offset_y_by_angle(a.y, DEATH_PUFF_ALONG, 0.0, a.angle), 0, 0, 0.0, EFFECT_UPPER_LAYER);
    a.state = STATE_SINKING;
    a.age = 0;
    // The gauge must be emptied here, as fly no longer runs to update it.
    enemy_gauge_value[1] = 0;
    // Until now this alternated the spiral orders; from here on it counts the brightness of the
    // final flash.
    a.substate = 0;
}

// Two draws for each, the one for y first.
void spread_effect(const Actor& a, int16_t kind) {
    // Drawn in separate statements because C++ does not fix the order in which arguments are
    // evaluated. The offsets run from -128 to 127 across and from -256 to 255 down.
    const int r1 = rt::rand();
    const int r2 = rt::rand();
    spawn_effect(kind, a.x + r2 % SPREAD_X - SPREAD_X / 2, a.y + r1 % SPREAD_Y - SPREAD_Y / 2, 0, 0, 0.0,
                 EFFECT_UPPER_LAYER);
}

// Runs on each frame of the sinking, before and after the win, and each timed step goes by the age
// since death.
void sink(Actor& a) {
    a.y += SINK_SPEED;
    if (a.age == WON_AT) {
        explode_medium(a.x, a.y, 1, 0);
        win_stage_with_boss();
    }
    if (a.age % PUFF_EVERY == 0) spread_effect(a, EFFECT_PUFF);
    if (a.age % SMOKE_EVERY == 0) spread_effect(a, EFFECT_SMOKE_PUFF);
    for (const Shrapnel& s : SHRAPNEL) {
        if (a.age == s.age) explode_medium_shrapnel(a.x + s.dx, a.y + s.dy, 1, 1);
    }
    // Once the win is in, the flash grows by one a frame, with a blast and a ring every 32 frames.
    // Both fall on the same frames, the blast taking its two random draws first.
    if (boss_state == BOSS_STATE_WON) {
        ++a.substate;
        screen_flash = static_cast<int16_t>(a.substate);
        if (a.age % BLAST_EVERY == 0) {
            request_sound(SOUND_BOSS_DEATH);
            const int r1 = rt::rand();
            const int r2 = rt::rand();
            explode_medium(a.x + r2 % SPREAD_X - SPREAD_X / 2, a.y + r1 % SPREAD_Y - SPREAD_Y / 2, 1, 1);
        }
        if (a.age % RING_EVERY == 0) {
            const int r1 = rt::rand();
            const int r2 = rt::rand();
            spawn_effect(EFFECT_DEATH_RING, a.x + RING_DX + r2 % RING_SPREAD_X - RING_SPREAD_X / 2,
                         a.y + RING_DY + r1 % RING_SPREAD_Y - RING_SPREAD_Y / 2, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        }
    }
    start_screen_shake(DEATH_SHAKE);
}

// ---- parts -------------------------------------------------------------------------

void start_true_form_part(ActorPart* parts, uint16_t index, int32_t hit_points) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    p.hit_points = p.max_hit_points = hit_points;
    p.score_value = hit_points;
    clear_part_hit_circles(parts, index);
    p.hit_mode = PART_HIT_NONE;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

bool attach_to_body(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}
bool attach_to_parent(ActorPart* parts, uint16_t index) {
    // The parent number is looked up in the same array as the part itself, so a front part can
    // only hang from a front part.
    return attach_part_to_part(parts, parts[index].parent_part, parts, static_cast<int16_t>(index));
}

void attach_glow(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int kind, double along, int16_t param) {
    const ActorPart& p = parts[index];
    const int16_t b = spawn_enemy_bullet(kind, p.angle, 0.0, p.x, p.y, 0);
    // A negative index means that no bullet was created. The glow is then left out and the attack
    // goes on without it.
    if (b < 0) return;
    if (kind == KIND_MUZZLE_GLOW) enemy_bullet_pool[b].variant = 0;
    attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), along, 0.0, pool, parts, param);
}

// The lower limbs' two swing angles by their pose timer.
struct LowerSwing {
    int16_t root_a, root_b, end_a, end_b;
};
// With both angles equal the swing stands still, which holds the limb in its pose.
constexpr LowerSwing LOWER_POSED = {512, 512, 512, 512};
constexpr LowerSwing LOWER_BRACING = {264, 256, 192, 184};
constexpr LowerSwing LOWER_SWAYING = {352, 320, 224, 256};
constexpr int16_t POSE_HOLD_FROM = 201, POSE_RESTART_A = 240, POSE_RESTART_B = 200;
constexpr int16_t FAST_TURN_ROOT = 16, FAST_TURN_END = 12;
constexpr int16_t FAST_FROM = 131, FAST_UNTIL = 159;
constexpr int16_t CLOSE_TO_SWING = 16;
constexpr double END_BLAST_ALONG = 76.0;

// Units to turn this frame, where zero means hold still. It measures how far the current goal, not
// the limb, lies from angle a. When swaying, a root heading for 320 is 32 away from 352 and turns
// one unit every second frame; heading back to 352 it turns one unit every fourth.
int lower_turn_step(const ActorPart& p, bool root, int a_angle) {
    const int16_t t = p.fire_timer;
    const bool far = std::abs(p.base_angle - a_angle) > CLOSE_TO_SWING;
    // The second range brings the limb down from its pose. A root at 512 has moved about 40 units
    // toward 264 by the time the timer reaches 159, and at 16 a frame covers the rest well before
    // 131.
    if (t > POSE_RESTART_B || (t >= FAST_FROM && t <= FAST_UNTIL)) return root ? FAST_TURN_ROOT : FAST_TURN_END;
    if (t > 0) return far ? 2 : 1;
    if (far) return p.age % 2 == 0 ? 1 : 0;
    return p.age % 4 == 0 ? 1 : 0;
}

// Upper limbs: target angles by pose and by the body's climb.
struct UpperPose {
    int16_t root, middle, tip;
};
constexpr UpperPose UPPER_BALL_POSE = {672, 598, 588};
constexpr UpperPose UPPER_BALL_AFTER = {448, 400, 416};
constexpr UpperPose UPPER_CLIMBING = {384, 352, 320};
constexpr UpperPose UPPER_SINKING = {544, 480, 416};
constexpr UpperPose UPPER_HANGING = {512, 448, 384};
constexpr int16_t UPPER_POSE_LATE = 180;
constexpr double SHOULDER_SPREAD = 108.0, SHOULDER_STEP = 4.0;
constexpr double TIP_BLAST_ALONG = 128.0, TIP_BLAST_ACROSS = 64.0;

// Picks the angle for the left side, which the caller mirrors. A ball order outranks the body's
// movement: the first 60 of its 240 frames use one pose and the rest another. Without an order the
// sign of vy decides, negative being upward.
int16_t upper_target(ActorPart& p, const Actor& body) {
    const UpperPose* pose = &UPPER_HANGING;
    if (work_a(p) > UPPER_POSE_LATE) {
        pose = &UPPER_BALL_POSE;
    } else if (work_a(p) > 0) {
        pose = &UPPER_BALL_AFTER;
    } else if (body.vy < 0.0) {
        pose = &UPPER_CLIMBING;
    } else if (body.vy > 0.0) {
        pose = &UPPER_SINKING;
    }
    const int joint = p.segment % 3;
    return joint == 0 ? pose->root : joint == 1 ? pose->middle : pose->tip;
}

// Which frames it turns on and by how much, by how far it is off and how long
// its target has held.
void turn_upper_limb(ActorPart& p, int16_t t) {
    const int d = std::abs(t - p.angle);
    const int16_t pose = work_a(p);
    const int by_pose_close[3] = {6, 3, 1}, by_pose_mid[3] = {12, 6, 1}, by_pose_far[3] = {8, 4, 1};
    const int pose_column = pose > UPPER_POSE_LATE ? 0 : pose > 0 ? 1 : 2;
    int every = 1, step = 0;
    if (d < 8 || work_b(p) < 20) {
        every = pose > 0 ? 1 : 4;
        step = by_pose_close[pose_column];
    } else if (d < 32 || work_b(p) < 60) {
        every = pose > 0 ? 1 : 2;
        step = by_pose_mid[pose_column];
    } else {
        step = by_pose_far[pose_column];
    }
    if (p.age % every == 0) p.angle = static_cast<int16_t>(turn_toward_angle(t, p.angle, step));
}

// Ball launcher.
constexpr int16_t BALL_CHARGE_AT = 210, BALL_FIRE_AT = 30;
constexpr int16_t CHARGE_PARAM = 100;
constexpr int16_t BEAM_STOP_NONE = 9999;
constexpr double BALL_SPEED = 6.4;

// Core and pods.
constexpr int16_t ORDER_RUNNING = 3, GLOW_AT = 5, FIRE_AT = 60;
constexpr int16_t CORE_GLOW_SIZE = 160, POD_GLOW_SIZE = 120;
constexpr double POD_MUZZLE = 16.0;
// Eight times 128 is 1024, a full circle.
constexpr int SPIRAL_SHOTS = 8, SPIRAL_SPACING = 128;
constexpr double SPIRAL_SPEED = 2.1, MISSILE_SPEED = 4.0;
constexpr int16_t MISSILE_SPREAD = 96;
constexpr int POD_TURN = 2;

}  // namespace

void stage6_boss_true_form_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // A new body becomes active here and makes its first flight step in the same call.
    if (a.state == STATE_NEW) start_true_form(a, slot);
    if (a.state == STATE_ACTIVE) {
        fly(a);
    } else if (a.state == STATE_DYING) {
        start_sinking(a);
    } else if (a.state == STATE_SINKING) {
        sink(a);
    }
}

void stage6_boss_true_form_segment_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    if (p.state == STATE_NEW) {
        start_true_form_part(parts, index, SEGMENT_HIT_POINTS);
        p.frame = p.segment;
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    }
    // Only a body that is gone ends the segment. A dying one does not, so the segments stay on
    // through the sinking.
    if (body.state == STATE_FREE) {
        explode_medium(p.x, p.y, 1, 1);
        p.state = STATE_FREE;
        return;
    }
    if (p.segment == 2) {
        attach_to_body(pool, slot, parts, index);
    } else {
        ease_part_toward_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index),
                               p.segment == 0 ? SEGMENT_TRAIL_MIDDLE : SEGMENT_TRAIL_LOWEST, 0);
    }
    // Overrides what the easing did to x and the angle, so a segment lags behind the body only in
    // height.
    p.x = body.x;
    p.angle = body.angle;
    if (body.state >= STATE_DYING) p.state = STATE_SINKING;  // it keeps following until the body is gone
}

void stage6_boss_true_form_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_true_form_part(parts, index, 0);
        p.frame = 0;
    }
    count_part_age(p);
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    // Like the segments, the plate stays until the body is gone, not just dying.
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}

void stage6_boss_true_form_lower_limb_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // Segments 0 and 1 are the left root and end, 2 and 3 the right ones.
    const bool right = p.segment >= 2;
    const bool root = p.segment % 2 == 0;
    if (p.state == STATE_NEW) {
        start_true_form_part(parts, index, 0);
        const int16_t rest = p.segment % 2 == 1 ? LOWER_LIMB_REST_ODD : LOWER_LIMB_REST;
        // The rest angles equal angle a of the swaying swing, so a new limb starts toward one end
        // of it.
        p.base_angle = right ? mirrored(rest) : rest;
    }
    p.frame = p.segment;
    count_part_age(p);
    if (root) {
        attach_to_body(pool, slot, parts, index);
    } else {
        attach_to_parent(parts, index);
    }
    if (p.state == STATE_ACTIVE) {
        // The middle swing stops at 2, not 1, so that the frame on which the timer runs out
        // already uses the swaying angles and picks its next goal from them.
        const LowerSwing& swing = p.fire_timer > POSE_HOLD_FROM ? LOWER_POSED
                                  : p.fire_timer >= 2           ? LOWER_BRACING
                                                                : LOWER_SWAYING;
        int a_angle = root ? swing.root_a : swing.end_a;
        int b_angle = root ? swing.root_b : swing.end_b;
        if (right) {
            a_angle = mirrored(a_angle);
            b_angle = mirrored(b_angle);
        }
        // The goal changes only when the limb stands exactly on one of the two angles. In between
        // it keeps the goal it has.
        if (p.angle == a_angle) {
            p.base_angle = static_cast<int16_t>(b_angle);
        } else if (p.angle == b_angle) {
            p.base_angle = static_cast<int16_t>(a_angle);
        }
        // When the swing changes, the limb stands on neither of the new angles and would keep its
        // old goal, so the goal is set by hand.
        if (p.fire_timer == POSE_RESTART_A || p.fire_timer == POSE_RESTART_B)
            p.base_angle = static_cast<int16_t>(a_angle);
        if (p.fire_timer > 0 && --p.fire_timer == 0) p.base_angle = static_cast<int16_t>(a_angle);
        const int step = lower_turn_step(p, root, a_angle);
        if (step > 0) p.angle = static_cast<int16_t>(turn_toward_angle(p.base_angle, p.angle, step));
        return;
    }
    // A limb that is no longer active bursts and is freed in this same call; an end gets a second
    // blast 76 units along its length.
    explode_small(p.x, p.y, 1, 1);
    if (!root) {
        explode_small(offset_x_by_angle(p.x, END_BLAST_ALONG, 0.0, p.angle),
                      offset_y_by_angle(p.y, END_BLAST_ALONG, 0.0, p.angle), 1, 1);
    }
    p.state = STATE_FREE;
}

void stage6_boss_true_form_upper_limb_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    // Segments 0 to 2 are the left limb and 3 to 5 the right, each counted from root to tip.
    const bool right = p.segment >= 3;
    const int joint = p.segment % 3;
    if (p.state == STATE_NEW) start_true_form_part(parts, index, 0);
    p.frame = p.segment;
    count_part_age(p);
    // A limb its missile pod has broken off is already dying: it must not take
    // the body's state again, or it would never go.
    if (p.state == STATE_ACTIVE && joint == 0) {
        attach_to_body(pool, slot, parts, index);
    } else if (p.state == STATE_ACTIVE) {
        attach_to_parent(parts, index);
    }
    int16_t t = upper_target(p, body);
    // Counts the frames for which the target has stayed the same, which turn_upper_limb uses to
    // vary its pace. Both values are unmirrored here; mirroring before the comparison would reset
    // the right limb's count each frame.
    work_b(p) = t == p.fire_timer ? static_cast<int16_t>(work_b(p) + 1) : 0;
    p.fire_timer = t;
    if (work_a(p) > 0) work_a(p) = static_cast<int16_t>(work_a(p) - 1);
    if (right) t = mirrored(t);
    // During the climb the limbs keep their starting angles. Afterwards the roots also slide
    // outward from 78 to 108, four units a frame.
    if (body.pattern < RISING) {
        turn_upper_limb(p, t);
        if (joint == 0)
            p.offset_x = approach_value(p.offset_x, SHOULDER_STEP, right ? SHOULDER_SPREAD : -SHOULDER_SPREAD);
    }
    if (p.state == STATE_ACTIVE && body_gone_or_dying(body)) p.state = STATE_DYING;
    if (p.state == STATE_ACTIVE) return;
    explode_medium(p.x, p.y, 1, 1);
    if (joint == 2) {
        const double across = right ? TIP_BLAST_ACROSS : -TIP_BLAST_ACROSS;
        explode_medium(offset_x_by_angle(p.x, TIP_BLAST_ALONG, across, p.angle),
                       offset_y_by_angle(p.y, TIP_BLAST_ALONG, across, p.angle), 1, 1);
    }
    p.state = STATE_FREE;
}

void stage6_boss_true_form_core_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_true_form_part(parts, index, TRUE_FORM_HIT_POINTS);
        p.frame = p.segment;
    }
    // Checked before attaching, so the core goes as soon as the body is dying rather than sinking
    // with it.
    if (body_gone_or_dying(pool[slot])) {
        explode_medium(p.x, p.y, 0, 0);
        p.state = STATE_FREE;
        return;
    }
    if (p.state != STATE_ACTIVE || !attach_to_body(pool, slot, parts, index)) return;
    if (p.fire_timer == 1 || p.fire_timer == 2) {
        // The order number has to be saved, because the timer that carried it now becomes a
        // counter.
        work_a(p) = p.fire_timer;
        p.fire_timer = ORDER_RUNNING;
    } else if (p.fire_timer >= ORDER_RUNNING) {
        // The counter runs on past 60 until the next order overwrites it. Both steps below test
        // for one exact value, so each happens once an order.
        p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
        if (p.fire_timer == GLOW_AT) {
            p.firing = 1;
            attach_glow(pool, slot, parts, index, KIND_MUZZLE_GLOW, 0.0, CORE_GLOW_SIZE);
        }
        if (p.fire_timer == FIRE_AT) {
            p.firing = 0;
            for (int k = 0; k < SPIRAL_SHOTS; ++k) {
                // Order 1 gives the angles 1, 129, 257 and so on up to 897, and order 2 the same
                // plus one.
                spawn_enemy_bullet(KIND_SPIRAL, static_cast<int16_t>(wrap_angle(SPIRAL_SPACING * k + work_a(p))),
                                   SPIRAL_SPEED, p.x, p.y, 0);
            }
        }
    }
}

void stage6_boss_true_form_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_true_form_part(parts, index, POD_HIT_POINTS);
        // Has to follow the common start, which clears the circles and the hit mode.
        set_part_hit_circle(parts, index, 0, POD_CIRCLE.radius, POD_CIRCLE.dx, POD_CIRCLE.dy);
        p.hit_mode = PART_HIT_TAKES_DAMAGE;
        p.frame = 0;
    }
    if (p.state == STATE_ACTIVE) {
        if (!attach_to_parent(parts, index)) return;
        // Tested again because attaching can change the part's own state.
        if (p.state == STATE_ACTIVE) {
            const int toward = angle_to_point(p.x, p.y, player.x, player.y);
            p.angle = static_cast<int16_t>(turn_toward_angle(toward, p.angle, POD_TURN));
            if (p.fire_timer == 1 || p.fire_timer == 2) {
                work_a(p) = p.fire_timer;
                p.fire_timer = ORDER_RUNNING;
            } else if (p.fire_timer >= ORDER_RUNNING) {
                p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
                if (p.fire_timer == GLOW_AT) {
                    p.firing = 1;
                    attach_glow(pool, slot, parts, index, KIND_MUZZLE_GLOW, POD_MUZZLE, POD_GLOW_SIZE);
                }
                if (p.fire_timer == FIRE_AT) {
                    p.firing = 0;
                    // Three missiles, straight ahead and 96 units to either side. The cast is
                    // needed because all values in the braces must have one type, and negating an
                    // int16_t already gives an int.
                    for (int turn : {-MISSILE_SPREAD, 0, static_cast<int>(MISSILE_SPREAD)}) {
                        const int16_t angle = static_cast<int16_t>(wrap_angle(p.angle + turn));
                        spawn_enemy_bullet(KIND_HOMING_MISSILE, angle, scale_speed_by_difficulty(MISSILE_SPEED),
                                           offset_x_by_angle(p.x, POD_MUZZLE, 0.0, p.angle),
                                           offset_y_by_angle(p.y, POD_MUZZLE, 0.0, p.angle), 0);
                    }
                }
            }
        }
    }
    // A dying body takes its pods along. The block below then runs in the same call, whether the
    // pod was shot down or lost with the body.
    if (p.state == STATE_ACTIVE && body_gone_or_dying(pool[slot])) p.state = STATE_DYING;
    if (p.state == STATE_DYING) {
        // The parent is row 5 or 8, the root of the limb. It is marked only while active, so that
        // a root already freed is not brought back as dying.
        ActorPart& limb_root = parts[p.parent_part];
        if (limb_root.state == STATE_ACTIVE) limb_root.state = STATE_DYING;  // the whole limb breaks off
        p.state = STATE_FREE;
        explode_medium(p.x, p.y, 0, 0);
    }
}

void stage6_boss_true_form_ball_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_true_form_part(parts, index, 0);
        p.frame = 0;
        p.facing = ACTOR_FACING_LEFT;
    }
    count_part_age(p);
    if (body_gone_or_dying(pool[slot])) {
        p.state = STATE_FREE;
        return;
    }
    if (p.state != STATE_ACTIVE) return;
    // Faces opposite to the body's angle: with the body at 0 the launcher points left, at 512.
    p.angle = static_cast<int16_t>(wrap_angle(pool[slot].angle + 512));
    if (!attach_to_body(pool, slot, parts, index)) return;
    // The timer passes this value once in each countdown, so the flame, the sound and the beam
    // reset come once a ball.
    if (p.fire_timer == BALL_CHARGE_AT) {
        p.firing = 1;
        attach_glow(pool, slot, parts, index, KIND_CHARGE_FLAME, 0.0, CHARGE_PARAM);
        p.beam_stop = BEAM_STOP_NONE;
        p.beam_steps = p.beam_steps_last = 0;
        request_sound(SOUND_CHARGE);
    }
    // Covers both the wait and the charge. Particles appear on even ages once the timer is below
    // 210.
    if (p.fire_timer > BALL_FIRE_AT) {
        if (p.age % 2 == 0 && p.fire_timer < BALL_CHARGE_AT) {
            attach_glow(pool, slot, parts, index, KIND_CHARGE_PARTICLE, 0.0, CHARGE_PARAM);
        }
        p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
    } else if (p.fire_timer >= 1) {
        request_sound(SOUND_STAGE_49);
        attach_glow(pool, slot, parts, index, KIND_CHARGE_GLOW, 0.0, CHARGE_PARAM);
        p.firing = 1;
        spawn_enemy_bullet(KIND_SPINNING_BALL, static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, player.y)),
                           scale_speed_by_difficulty(BALL_SPEED), p.x, p.y, 0);
        // Zero ends the order, and order_attacks may send missiles and spirals again. The firing
        // mark set above is cleared on the next frame by the last branch.
        p.fire_timer = 0;
    } else {
        p.firing = 0;
    }
}
