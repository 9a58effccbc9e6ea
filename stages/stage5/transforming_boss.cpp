// The stage-5 boss, a flying machine on two three-segment legs. Once the
// mid-boss is beaten and the flight's timeline has run out it makes attack
// runs: in from the right, a hover up and right of the player while its
// weapons fire, a transform and a dash out to the left; then the same from
// the left, and so on. Its wreck falls for 100 frames, then the stage's exit
// begins. This file holds the body, its legs, overlay and jets; the weapons
// act on the orders the body writes into their fire timers.
#include "stages/stage5/transforming_boss.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/stage5/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

using namespace enemy_steps;
using namespace stage5_boss;

namespace {

// Set-up.
constexpr int32_t BOSS_HIT_POINTS = 2900;
constexpr double START_SPEED = 2.0;
constexpr HitCircle BODY_CIRCLES[] = {{26, -28, -51}, {20, -2, -9}};
constexpr int16_t HIT_MODE_BODY = 3;
constexpr double CONTACT_PUSH = 4.0;
constexpr int32_t ACTIVE_BOX = 4000, DRAW_BOX = 200;
constexpr double PARKED_RIGHT_OF_MAP = 240.0;
// These must equal the number of rows in the two layouts below.
constexpr int16_t BACK_PARTS = 7, FRONT_PARTS = 11;
constexpr int16_t PART_LEG = 20, PART_ARM = 21, PART_OVERLAY = 22, PART_JET = 23, PART_BEAM_CANNON = 24,
                  PART_LAUNCHER = 39, PART_LEG_POD = 40, PART_BODY_POD = 41, PART_TARGET_MARKER = 13;
constexpr int16_t NO_PARENT = -1;
// Parents are given as indexes into the same list, and the body addresses its weapons and jets by
// index too, so adding or moving a row shifts what those names point at.
const PartSpec BACK_LAYOUT[] = {
    {PART_BEAM_CANNON, -24, -56, 0, NO_PARENT, 0, 0},
    {PART_JET, 53, 2, 0, FAR_LEG_MIDDLE, 0, 0},
    {PART_LEG, 0, 0, 0, NO_PARENT, 0, 0},
    {PART_LEG_POD, 35, 29, 0, FAR_LEG_MIDDLE, 1, 0},
    {PART_LEG, 58, 0, 0, FAR_LEG_ROOT, 1, 0},
    {PART_LEG, 86, 0, 0, FAR_LEG_MIDDLE, 2, 0},
    {PART_JET, 70, -50, 0, NO_PARENT, 0, 0},
};
const PartSpec FRONT_LAYOUT[] = {
    {PART_LAUNCHER, 2, -74, 0, NO_PARENT, 0, 1},      {PART_LEG, 0, 0, 0, NO_PARENT, 0, 1},
    {PART_LEG_POD, 35, 29, 0, NEAR_LEG_MIDDLE, 0, 0}, {PART_LEG, 58, 0, 0, NEAR_LEG_ROOT, 1, 1},
    {PART_LEG, 86, 0, 0, NEAR_LEG_MIDDLE, 2, 1},      {PART_JET, 53, 2, 0, NEAR_LEG_MIDDLE, 0, 0},
    {PART_BODY_POD, -28, -50, 0, NO_PARENT, 0, 1},    {PART_ARM, -24, -56, 0, NO_PARENT, 0, 1},
    {PART_OVERLAY, 0, 0, 0, NO_PARENT, 0, 0},         {PART_ARM, 36, 0, 512, ARM_ROOT, 2, 1},
    {PART_TARGET_MARKER, 0, 0, 0, NO_PARENT, 0, 0},
};

// The fight's start.
constexpr int32_t FLIGHT_OVER = 1000, START_AT_OR_BELOW = -330, RUN_AT_OR_BELOW = -320;
// Above FLY_IN_AFTER, so the first run skips the 40-frame wait and the boss flies in at once.
constexpr int32_t ENTRY_CLOCK = 81;
constexpr double ENTERS_RIGHT_OF_VIEW_EDGE = 880.0;  // 240 px beyond the 640-px view
constexpr double LEAVES_LEFT_OF_VIEW = 240.0;

// Phases.
constexpr int32_t FLY_IN_AFTER = 40;
constexpr double FLY_IN_SPEED = 8.0;
constexpr int16_t LEFTWARD = 512, RIGHTWARD = 0;
constexpr double HOVER_WITHIN_X = 400.0;
constexpr double RIGHT_HOVER_LIMIT = 1600.0, LEFT_HOVER_LIMIT = 0.0;
constexpr double BRAKE = 0.4;
constexpr double LEAVE_SPEED = 16.0, LEAVE_ACCELERATION = 0.4;
// Equal to the last step's limit, so on the final frame no step matches and the previous hover
// point stands.
constexpr int32_t HOVER_ENDS_AT = 900;
struct HoverStep {
    // A step applies while the hover clock is under this value; rows must rise, since the first
    // match wins.
    int32_t below;
    double dx, dy;
};
// On the right side at clock 300 the second row applies: the boss aims 320 px right of the player
// and 180 px above. On the left dx is negated.
constexpr HoverStep HOVER_STEPS[] = {{250, 280, -220}, {700, 320, -180}, {800, 280, -220}, {900, 320, -180}};
constexpr int16_t RIGHT_HOVER_TILT_FORWARD = 0, RIGHT_HOVER_TILT_BACK = 960;
constexpr int16_t LEFT_HOVER_TILT_FORWARD = 64, LEFT_HOVER_TILT_BACK = 0;

// Steering toward the hover point.
constexpr int HEADING_TURN = 4;
constexpr int OFF_COURSE = 64;
constexpr double ARRIVED_WITHIN = 20.0;
constexpr double SLOW_SPEED = 0.4, SLOW_STEP = 0.1;
constexpr double BEAM_CRUISE = 2.4, BEAM_CRUISE_STEP = 0.2, CRUISE = 4.8, CRUISE_STEP = 0.4;
constexpr int LEVEL_OUT_TURN = 4;

// The attack schedule.
constexpr int32_t BEAM_AT = 600;
constexpr int16_t ORDER_PERIOD = 480, FIRST_GUN = 120, SECOND_GUN = 240, THIRD_GUN = 360, PODS_AT = 240;
// Has to stay below HOVER_ENDS_AT, or the hover would end while weapons are still busy.
constexpr int32_t HOVER_HELD_AT = 890;
constexpr int32_t DRONES_AFTER_AGE = 1900, DRONES_AT = 160, TRANSFORM_DRONES_AT = 1;

// Death.
constexpr double WRECK_GRAVITY = 0.0375;
constexpr int32_t WRECK_FALLS_FOR = 99;
constexpr int SMALL_BLAST_EVERY = 10;
constexpr int16_t EFFECT_DEATH_RING = 32;
constexpr double LAST_BLAST_DX = 30.0, LAST_BLAST_DY = -30.0;

// Legs.
constexpr HitCircle LEG_CIRCLES[] = {{16, 6, 0}, {16, 36, 0}, {16, 66, 0}};
constexpr HitCircle FOOT_CIRCLES[] = {{8, 8, 0}, {8, 8, 20}};
constexpr int16_t HIT_MODE_PASSES_TO_BODY = 3;
constexpr int16_t ROOT = 0, END = 2;  // a leg's segments, the middle one between
constexpr int32_t FAR_LEG_FRAMES = 6, TURNED_LEG_FRAMES = 3;
constexpr int16_t FLYING_ANGLES[2][3] = {{0, 0, 192}, {512, 512, 320}};  // phase 0 / 3, by segment
constexpr int TRANSFORM_TURN = 16;
constexpr double ROOT_TUCK_STEP = 4.0, ROOT_TUCKED = -20.0;
constexpr int HOVER_TURN_INSIDE = 2, HOVER_TURN_OUTSIDE = 8;
struct LegHover {
    int16_t near_leg[3];  // body vx < 0, = 0, > 0
    int16_t far_leg[3];
    // Compared without wrapping, so window_from must not exceed window_to.
    int16_t window_from, window_to;  // the slow turn, ends included
};
constexpr LegHover RIGHT_HOVER_LEGS[3] = {
    {{160, 248, 336}, {320, 352, 384}, 160, 384},
    {{128, 208, 288}, {96, 176, 256}, 96, 288},
    {{0, 64, 128}, {960, 0, 64}, 192, 384},
};
constexpr LegHover LEFT_HOVER_LEGS[3] = {
    {{176, 264, 352}, {128, 160, 192}, 128, 352},
    {{224, 304, 384}, {256, 336, 416}, 224, 416},
    {{384, 448, 512}, {448, 512, 576}, 128, 320},
};

// Jets.
constexpr int32_t JET_HIT_POINTS = 10;
constexpr int16_t JET_FIRST_WORD = -16;
constexpr int16_t JET_BLEND = 480;
constexpr int JET_SLOW_EVERY = 12, JET_FAST_EVERY = 2;
constexpr int32_t JET_SLOW_LAST = 1, JET_HOVER_TOP = 5, JET_HOVER_HOLD = 6, JET_CRUISE_TOP = 3, JET_CRUISE_BACK = 2;
constexpr int32_t LEG_JET_LOW = 4, LEG_JET_HIGH = 5, LEG_JET_IDLE = 6;

Actor& boss(int slot) { return map_enemy_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }

void start_boss(int slot) {
    Actor& a = boss(slot);
    a.state = STATE_ACTIVE;
    set_hit_points(a, BOSS_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = START_SPEED;
    // Stays at -1 while the boss flies; start_falling sets it to 1.
    a.airborne_frames = -1;
    a.heading = 0;
    set_hit_circles(map_enemy_pool, slot16(slot), BODY_CIRCLES, 2);
    a.hit_mode = HIT_MODE_BODY;
    a.contact_knockback = 0.0;
    a.contact_push = CONTACT_PUSH;
    a.pattern = FLY_IN_FROM_RIGHT;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, ACTIVE_BOX, ACTIVE_BOX, DRAW_BOX, DRAW_BOX);
    a.foot_height = 0.0;
    // The boss waits here, since its update returns before any movement until fight_runs allows
    // it.
    a.x = map_columns * MAP_CELL_SIZE + PARKED_RIGHT_OF_MAP;
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, BACK_LAYOUT, BACK_PARTS);
    add_parts(a.front_parts, a.front_part_count, FRONT_LAYOUT, FRONT_PARTS);
}

// Whether the fight runs this frame; the first such frame with the mid-boss
// beaten starts it.
bool fight_runs(Actor& a) {
    const bool flight_over = stage_timeline >= FLIGHT_OVER;
    if (midboss_done == 1 && (flight_over || stage_timeline <= START_AT_OR_BELOW)) {
        // The music request doubles as the "already started" mark. Changing it to something else
        // during the fight would run this block again and throw the boss back to the view's edge.
        if (music_request != MUSIC_BOSS) {
            boss_fight = 1;
            music_request = MUSIC_BOSS;
            a.active_margin_x = ACTIVE_BOX;
            a.substate = ENTRY_CLOCK;
            a.x = -scroll_x + ENTERS_RIGHT_OF_VIEW_EDGE;
            a.target_y = a.y;
            // The drone orders in order_attacks are timed from the start of the fight, so the age
            // spent waiting is dropped.
            a.age = 0;
            enemy_gauge_max[0] = a.hit_points;
            enemy_gauge_value[0] = a.hit_points;
        }
        return true;
    }
    // Reached when the start test fails; the mark here is ten higher than the starting one, so a
    // fight may run with the timeline between -329 and -320.
    return midboss_done != 0 && (flight_over || stage_timeline <= RUN_AT_OR_BELOW);
}

void fly_in(Actor& a, int32_t frame, int32_t facing, int16_t heading, bool arrived) {
    ++a.substate;
    // Until the clock passes 40 the boss keeps the speed and heading leave() gave it and flies on
    // outward, then turns round and comes back in.
    if (a.substate > FLY_IN_AFTER) {
        a.frame = frame;
        a.facing = facing;
        a.speed = FLY_IN_SPEED;
        a.heading = heading;
    }
    // Both must hold: the player within 400 px sideways, and the boss past the limit its hover
    // point is clamped to.
    if (std::fabs(a.x - player.x) < HOVER_WITHIN_X && arrived) {
        a.pattern = static_cast<int16_t>(a.pattern + 1);
        a.substate = 0;
        // Repeated here because the hover may begin before the clock passes 40, when the pose has
        // not yet been switched.
        a.frame = frame;
        a.facing = facing;
        a.heading = heading;
    }
}

void hover(Actor& a, bool right_side) {
    // Clock 0 is the braking stage, about 20 frames from speed 8. steer leaves the heading alone
    // until the clock starts.
    if (a.substate == 0) {
        a.speed = approach_value(a.speed, BRAKE, 0.0);
        if (a.speed <= 0.0) a.substate = 1;
    } else {
        ++a.substate;
        for (const HoverStep& s : HOVER_STEPS) {
            if (a.substate < s.below) {
                a.target_x = player.x + (right_side ? s.dx : -s.dx);
                a.target_y = player.y + s.dy;
                break;
            }
        }
        // Near the map's ends the hover point stops at x 1600 or 0, even if the player stands
        // further out.
        if (right_side && a.target_x > RIGHT_HOVER_LIMIT) a.target_x = RIGHT_HOVER_LIMIT;
        if (!right_side && a.target_x < LEFT_HOVER_LIMIT) a.target_x = LEFT_HOVER_LIMIT;
        if (a.substate == HOVER_ENDS_AT) {
            a.pattern = static_cast<int16_t>(a.pattern + 1);
            a.substate = 0;
        }
    }
    const int16_t forward = right_side ? RIGHT_HOVER_TILT_FORWARD : LEFT_HOVER_TILT_FORWARD;
    const int16_t back = right_side ? RIGHT_HOVER_TILT_BACK : LEFT_HOVER_TILT_BACK;
    // vx is still last frame's, since move runs later. The body leans one step a frame and keeps
    // its tilt when vx is 0.
    if (a.vx > 0.0) a.angle = static_cast<int16_t>(turn_toward_angle(forward, a.angle, 1));
    if (a.vx < 0.0) a.angle = static_cast<int16_t>(turn_toward_angle(back, a.angle, 1));
}

void leave(Actor& a, int16_t heading, bool leftward) {
    // The boss must stop before its heading changes, or it would swing round at speed. Meanwhile
    // steer levels the body.
    if (a.substate == 0) {
        a.speed = approach_value(a.speed, BRAKE, 0.0);
        if (a.speed <= 0.0) {
            a.substate = 1;
            a.heading = heading;
            // A one-time signal that makes the body jet restart its flame; run_body_jet clears it.
            work_b(a.back_parts[BACK_JET]) = 1;
            request_sound(SOUND_STAGE_47);
        }
        return;
    }
    ++a.substate;
    a.speed = approach_value(a.speed, LEAVE_ACCELERATION, LEAVE_SPEED);
    // The boss is held at 240 px outside the view and handed to the fly-in from that same side.
    // The phase is set by name, since the last one has to lead back to the first.
    if (leftward && a.x < -scroll_x - LEAVES_LEFT_OF_VIEW) {
        a.x = -scroll_x - LEAVES_LEFT_OF_VIEW;
        a.pattern = FLY_IN_FROM_LEFT;
        a.substate = 0;
    } else if (!leftward && a.x > -scroll_x + ENTERS_RIGHT_OF_VIEW_EDGE) {
        a.x = -scroll_x + ENTERS_RIGHT_OF_VIEW_EDGE;
        a.pattern = FLY_IN_FROM_RIGHT;
        a.substate = 0;
    }
}

void phase_step(Actor& a) {
    switch (a.pattern) {
    // The last argument tells fly_in whether the boss has come far enough: from the right that is
    // x 1600 or less, from the left x 0 or more.
    case FLY_IN_FROM_RIGHT: fly_in(a, 0, ACTOR_FACING_LEFT, LEFTWARD, a.x <= RIGHT_HOVER_LIMIT); break;
    case HOVER_RIGHT: hover(a, true); break;
    case LEAVE_LEFT: leave(a, LEFTWARD, true); break;
    case FLY_IN_FROM_LEFT: fly_in(a, 1, ACTOR_FACING_RIGHT, RIGHTWARD, a.x >= LEFT_HOVER_LIMIT); break;
    case HOVER_LEFT: hover(a, false); break;
    default: leave(a, RIGHTWARD, false); break;
    }
}

void steer(Actor& a) {
    if (!hovering(a.pattern) || a.substate <= 0) {
        a.angle = static_cast<int16_t>(turn_toward_angle(0, a.angle, LEVEL_OUT_TURN));
        return;
    }
    const int to_point = angle_to_point(a.x, a.y, a.target_x, a.target_y);
    a.heading = static_cast<int16_t>(turn_toward_angle(to_point, a.heading, HEADING_TURN));
    const int off = to_point - a.heading;
    const bool arrived = std::fabs(a.x - a.target_x) < ARRIVED_WITHIN && std::fabs(a.y - a.target_y) < ARRIVED_WITHIN;
    // The turn is a fixed 4 steps a frame, so slowing to 0.4 tightens the curve when the point
    // lies well to the side, and keeps the boss from overshooting on arrival.
    if (off > OFF_COURSE || off < -OFF_COURSE || arrived) {
        a.speed = approach_value(a.speed, SLOW_STEP, SLOW_SPEED);
    } else if (a.back_parts[BEAM_CANNON].fire_timer > 0) {
        a.speed = approach_value(a.speed, BEAM_CRUISE_STEP, BEAM_CRUISE);
    } else {
        a.speed = approach_value(a.speed, CRUISE_STEP, CRUISE);
    }
}

void order_attacks(Actor& a) {
    const int32_t c = a.substate;
    if (transforming(a.pattern)) {
        // leave() sets the clock to 1 when braking is done and raises it on the next frame, so
        // this order is given once per transform.
        if (c == TRANSFORM_DRONES_AT) a.front_parts[DRONE_LAUNCHER].fire_timer = LAUNCHER_ORDER;
        return;
    }
    if (!hovering(a.pattern)) return;
    ActorPart& gun = a.front_parts[ARM_GUN];
    ActorPart* const pods[] = {&a.back_parts[FAR_LEG_POD], &a.front_parts[NEAR_LEG_POD], &a.front_parts[BODY_POD]};
    // Must come before the gun orders: at unscaled timing clock 600 is also beat 120 (600 % 480),
    // and a positive beam timer holds that shot back.
    if (c == BEAM_AT) a.back_parts[BEAM_CANNON].fire_timer = BEAM_ORDER;
    if (a.back_parts[BEAM_CANNON].fire_timer <= 0) {
        // The period and the beats are scaled alike, so the pattern keeps its shape. Unscaled, the
        // gun fires at 120, 240 and 360 and the pods join at 240.
        const int32_t beat = c % scale_interval_by_difficulty(ORDER_PERIOD);
        if (beat == scale_interval_by_difficulty(FIRST_GUN) || beat == scale_interval_by_difficulty(SECOND_GUN) ||
            beat == scale_interval_by_difficulty(THIRD_GUN)) {
            gun.fire_timer = GUN_ORDER;
        }
        if (beat == scale_interval_by_difficulty(PODS_AT)) {
            for (ActorPart* pod : pods) pod->fire_timer = POD_ORDER;
        }
    }
    // The hover clock is pinned at 890 until the gun and the three pods have run their timers
    // down, so hover() cannot reach 900 and begin the transform mid-volley.
    int busy = gun.fire_timer;
    for (const ActorPart* pod : pods) busy += pod->fire_timer;
    if (busy > 0 && a.substate >= HOVER_HELD_AT) a.substate = HOVER_HELD_AT;
    if (a.age >= DRONES_AFTER_AGE && a.substate == DRONES_AT) {
        a.front_parts[DRONE_LAUNCHER].fire_timer = LAUNCHER_ORDER;
    }
}

void move(Actor& a) {
    a.vx = cos_table[wrap_angle(a.heading)] * a.speed;
    a.vy = sin_table[wrap_angle(a.heading)] * a.speed;
    // Knockback shifts the position but stays out of vx, so a hit does not change the lean or the
    // leg pose, which read vx.
    a.x += cos_component(a.knockback_speed, a.knockback_angle) + a.vx;
    a.y += sin_component(a.knockback_speed, a.knockback_angle) + a.vy;
    enemy_gauge_value[0] = a.hit_points;
}

void start_falling(Actor& a) {
    explode_medium(a.x, a.y, 1, 1);
    a.state = STATE_FALLING;
    a.airborne_frames = 1;
    // fall() runs in the same call and measures the wreck's time by this age. vx and vy are kept,
    // so the wreck drifts on the way the boss was moving.
    a.age = 0;
    a.target_x = 0.0;
    enemy_gauge_value[0] = 0;
    kill_launched_units = 1;
}

void fall(Actor& a) {
    enemy_gauge_value[0] = 0;
    a.x += a.vx;
    a.y += a.vy;
    // Added after the move; over 100 frames it builds up 3.75 px a frame of extra downward speed.
    a.vy += WRECK_GRAVITY;
    if (a.age > WRECK_FALLS_FOR) {
        boss_state = BOSS_STATE_EXIT;
        music_request = MUSIC_KEEP;
        stop_music();
        request_sound(SOUND_BOSS_DEATH);
        spawn_effect(EFFECT_DEATH_RING, a.x, a.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        explode_medium_shrapnel(a.x + LAST_BLAST_DX, a.y + LAST_BLAST_DY, 1, 1);
        // The overlay part watches for this state and frees itself too.
        a.state = STATE_FREE;
    } else if (a.age % SMALL_BLAST_EVERY == 0) {
        explode_small(a.x, a.y, 0, 0);
    }
}

// ---- legs --------------------------------------------------------------------

void start_leg(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_part(p);
    p.base_angle = 0;
    // The far leg stops here, so just the near leg gets a hit mode and hit circles.
    if (p.variant != 1) return;
    p.hit_mode = HIT_MODE_PASSES_TO_BODY;
    const bool foot = p.segment == END;
    const HitCircle* circles = foot ? FOOT_CIRCLES : LEG_CIRCLES;
    // Must match the length of the chosen circle table.
    const int n = foot ? 2 : 3;
    set_part_hit_circles(parts, index, circles, n);
}

int16_t hover_leg_angle(const Actor& a, const ActorPart& p) {
    const LegHover& row = (a.pattern == HOVER_RIGHT ? RIGHT_HOVER_LEGS : LEFT_HOVER_LEGS)[p.segment];
    // Picks the table column: 0 moving left, 1 still, 2 moving right.
    const int by_motion = a.vx < 0.0 ? 0 : (a.vx > 0.0 ? 2 : 1);
    const int16_t target = p.variant == 1 ? row.near_leg[by_motion] : row.far_leg[by_motion];
    // The near root enters the right hover at angle 0, outside 160 to 384, so it swings 8 steps a
    // frame and reaches 160 in 20 frames. Inside, going on to 336 takes 88 frames at 2 steps.
    const bool inside = p.angle >= row.window_from && p.angle <= row.window_to;
    return static_cast<int16_t>(turn_toward_angle(target, p.angle, inside ? HOVER_TURN_INSIDE : HOVER_TURN_OUTSIDE));
}

void pose_leg(const Actor& a, ActorPart& p) {
    const int side = a.pattern == FLY_IN_FROM_RIGHT || a.pattern == LEAVE_LEFT ? 0 : 1;
    const int16_t flying = FLYING_ANGLES[side][p.segment];
    if (flying_in(a.pattern)) {
        // Set outright: when the side changes between runs the boss is 240 px or more outside the
        // view, so the jump is not seen.
        p.angle = flying;
    } else if (transforming(a.pattern)) {
        p.angle = static_cast<int16_t>(turn_toward_angle(flying, p.angle, TRANSFORM_TURN));
        if (p.segment == ROOT) {
            // The root slides inward 4 px a frame and is fully tucked after five frames; the hover
            // slides it back out just as fast.
            p.offset_x -= ROOT_TUCK_STEP;
            if (p.offset_x < ROOT_TUCKED) p.offset_x = ROOT_TUCKED;
        }
    } else {
        p.angle = hover_leg_angle(a, p);
        if (p.segment == ROOT) {
            p.offset_x += ROOT_TUCK_STEP;
            if (p.offset_x > 0.0) p.offset_x = 0.0;
        }
    }
}

// A part that rides on the body, or on its parent part when it has one.
bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const ActorPart& p = parts[index];
    // Parts without a parent ride on the body; the rest follow a part in their own list. Callers
    // give up for the frame when this returns false.
    if (p.parent_part < 0) return attach_part_to_actor(pool, slot16(slot), parts, static_cast<int16_t>(index), 1);
    return attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index));
}

void run_body_jet(const Actor& a, ActorPart& p) {
    // The flame lights slowly, 12 frames a picture for the first two, then changes every second
    // frame.
    if (p.frame <= JET_SLOW_LAST) {
        if (p.age % JET_SLOW_EVERY == 0) ++p.frame;
    } else if (p.age % JET_FAST_EVERY == 0) {
        ++p.frame;
    }
    if (hovering(a.pattern)) {
        // In the hover the flame grows to frame 6 and stays there; otherwise it loops over frames
        // 2 and 3.
        if (p.frame > JET_HOVER_TOP) p.frame = JET_HOVER_HOLD;
    } else if (p.frame > JET_CRUISE_TOP) {
        p.frame = JET_CRUISE_BACK;
    }
    // Comes last so the restart overrides the frame chosen above, and is cleared so that it
    // happens once.
    if (work_b(p) != 0) {
        p.frame = 0;
        work_b(p) = 0;
    }
}

void run_leg_jet(const Actor& a, ActorPart& p) {
    if (!hovering(a.pattern)) {
        p.frame = LEG_JET_IDLE;
    } else if (p.age % 2 == 0) {
        // Coming from the idle frame 6 the first change gives 4, then 5 and 4 alternate on even
        // ages.
        p.frame = p.frame == LEG_JET_LOW ? LEG_JET_HIGH : LEG_JET_LOW;
    }
}

}  // namespace

void stage5_boss_update(int slot) {
    Actor& a = boss(slot);
    if (a.state == STATE_NEW) start_boss(slot);
    // A dying boss is switched to falling and takes its first falling step in this same call.
    if (a.state == STATE_DYING) start_falling(a);
    if (a.state == STATE_FALLING) {
        fall(a);
        return;
    }
    if (a.state != STATE_ACTIVE || !fight_runs(a)) return;
    // The order matters: the phase sets the clock and hover point, steer turns them into heading
    // and speed, order_attacks reads the new clock and may hold it back, and move applies the
    // result.
    phase_step(a);
    steer(a);
    order_attacks(a);
    move(a);
}

void stage5_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const bool first_frame = p.state == STATE_NEW;
    if (first_frame) start_leg(parts, index);
    count_part_age(p);
    // Position first, pose after: a part hanging on this segment later in the list already sees
    // the new angle, an earlier one sees it next frame.
    if (!attach(pool, slot, parts, index)) return;
    const Actor& a = pool[slot];
    pose_leg(a, p);
    if (!first_frame) {
        // Near leg frames are 0 to 2 facing left and 3 to 5 turned; the far leg adds 6, so its
        // turned foot is 2 + 6 + 3 = 11.
        p.frame =
            p.segment + (p.variant == 1 ? 0 : FAR_LEG_FRAMES) + (a.facing != ACTOR_FACING_LEFT ? TURNED_LEG_FRAMES : 0);
    }
}

void stage5_boss_overlay_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    const Actor& a = pool[slot];
    place_part_on_actor(pool, slot16(slot), parts, static_cast<int16_t>(index), 0);
    // Frame and angle are copied from the body each frame, so the overlay stays matched through
    // turns and tilts.
    p.frame = a.frame;
    p.angle = a.angle;
    if (a.state == STATE_FREE) p.state = STATE_FREE;
}

void stage5_boss_jet_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.hit_points = JET_HIT_POINTS;
        p.score_value = JET_HIT_POINTS;
        // Jets at odd and even places in their list start on different pictures, so the flames do
        // not all begin alike.
        p.frame = index % 2;
        work_a(p) = JET_FIRST_WORD;
        work_b(p) = 0;
        p.blend = JET_BLEND;
    }
    count_part_age(p);
    const Actor& a = pool[slot];
    if (p.parent_part < 0) {
        // The body jet follows the body's tilt, turned by half a turn when the boss faces right.
        p.angle = static_cast<int16_t>(a.facing == ACTOR_FACING_LEFT ? a.angle : wrap_angle(a.angle + ANGLE_HALF_TURN));
    } else {
        // A leg jet points along the segment that carries it, so it swings with the leg.
        p.angle = parts[p.parent_part].angle;
    }
    if (!attach(pool, slot, parts, index)) return;
    if (p.parent_part < 0) {
        run_body_jet(a, p);
    } else {
        run_leg_jet(a, p);
    }
}
