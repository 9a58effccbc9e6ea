// The stage-2 boss, a giant two-legged walker that always faces left. Once
// trigger 2 has been passed it stalks the player in heavy steps, keeping 350
// px away; its front arm carries a punching arm that charges and shoots out to
// 400 px (the blow that blows the building and the object away), a gatling
// and an arm link, and a beam cannon sits on its back. The gatling and the
// beam wait for the first punch. Destroyed, its arms burst, its legs topple,
// it sinks, and touching down at y 920 wins the stage.
#include <algorithm>
#include <cmath>

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "services/sound.h"
#include "stages/shared/big_walker_legs.h"
#include "stages/shared/boss_finish.h"
#include "stages/stage2/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// The body's set-up.
constexpr int32_t HIT_POINTS = 2700;
constexpr double START_SPEED = 2.0;
constexpr HitCircle BODY_CIRCLES[] = {{88, -9, -36}, {38, -95, -22}};
constexpr int16_t HIT_MODE_BODY = 3;
constexpr int16_t CONTACT_DAMAGE = 10;
constexpr double CONTACT_PUSH = 4.0;
constexpr int32_t ACTIVE_X = 8000, ACTIVE_Y = 600, DRAW_X = 640, DRAW_Y = 440;
constexpr double FOOT_HEIGHT = 409.0;

// Parts: {type, offset x, offset y, angle, parent, segment, variant}.
constexpr int16_t PART_LEG = 20, PART_ARM = 21, PART_PUNCH_ARM = 22, PART_ARM_LINK = 27, PART_GATLING = 28,
                  PART_BEAM_CANNON = 29, PART_TARGET = 13;
constexpr int16_t NO_PARENT = -1;
// The parent column is a row number within this same list, and -1 hangs the part on the body
// itself. Rows 2, 3 and 4 form one leg that way: 3 hangs on 2, and 4 on 3.
constexpr PartSpec BACK_SPECS[] = {
    {PART_ARM, 33, -84, 192, NO_PARENT, 0, 0}, {PART_ARM, 185, 0, 320, 0, 1, 0},
    {PART_LEG, -21, 83, 256, NO_PARENT, 0, 0}, {PART_LEG, 145, 0, 256, 2, 1, 0},
    {PART_LEG, 145, 0, 256, 3, 2, 0},          {PART_BEAM_CANNON, -100, -18, 256, NO_PARENT, 0, 0},
};
// Gatling, punch arm and link all name row 7, the forearm, although it comes after them. Parts are
// reached by position, as in front_parts[PUNCH_ARM], so moving a row means changing these parent
// numbers and the index constants below together.
constexpr PartSpec FRONT_SPECS[] = {
    {PART_LEG, -21, 83, 768, NO_PARENT, 0, 1},
    {PART_LEG, 145, 0, 768, 0, 1, 1},
    {PART_LEG, 145, 0, 768, 1, 2, 1},
    {PART_GATLING, 163, -63, 384, 7, 0, 1},
    {PART_PUNCH_ARM, 128, -21, 384, 7, 0, 1},
    {PART_ARM_LINK, 128, -21, 384, 7, 0, 1},
    {PART_ARM, 33, -84, 244, NO_PARENT, 0, 1},
    {PART_ARM, 185, 0, 384, 6, 1, 1},
    {PART_TARGET, -100, -18, 0, NO_PARENT, 0, 0},
};
// Back list.
constexpr int16_t BACK_HIP = 2, BEAM_CANNON = 5;
// Front list.
constexpr int16_t FRONT_HIP = 0, FRONT_SHIN = 1, GATLING = 3, PUNCH_ARM = 4, FRONT_FOREARM = 7;

// The fight.
constexpr int16_t FIGHT_AGE = 120;
// The punch arm's fire_timer is a phase, not a clock, and runs down 3, 2, 1, 0. The order of the
// values matters: aim_front_arm takes anything above 1 as not yet thrown and 0 or less as idle.
constexpr int16_t PUNCH_REQUESTED = 3, PUNCH_CHARGING = 2, PUNCH_OUT = 1;
// Armed is negative so that tests for a timer above 0 do not count a waiting cannon as firing, and
// the boss can walk on until it next stands. From 130 the value is a frame countdown.
constexpr int16_t BEAM_ARMED = -1, BEAM_START = 130;
constexpr int16_t MARKER_KIND = 1, TURN_BACK_FRAMES = 64;
constexpr double TURN_BACK_SPEED = 1.6, TURN_BACK_STEP = 10.2;
constexpr double KEEP_AWAY = 350.0, WALK_SPEED = 1.6;
constexpr double BOB_SWING = 40.0;
constexpr int16_t STEP_PATTERNS = 8;
constexpr double BEHIND_PLAYER_DX = 90.0;
constexpr int16_t PUNCH_PERIOD = 600, PUNCH_AT = 120, BEHIND_FROM = 10, BEHIND_TO = 140;
constexpr int16_t BEAM_AFTER = 1000, BEAM_PERIOD = 500, BEAM_AT = 200;
constexpr int16_t GATLING_PERIOD = 250, GATLING_AT = 60, GATLING_VOLLEYS = 8;

// Death.
constexpr int32_t STATE_SINKING = 4;
constexpr int32_t DEAD_FRAME = 1;
constexpr double LANDS_AT_Y = 920.0;
constexpr int16_t LANDING_SHAKE = 60;
constexpr double LAST_BLAST_DX = 30.0, LAST_BLAST_DY = -30.0;
constexpr int SINK_BLAST_EVERY = 15;

// Periods and the beats inside them both pass through here before a modulo test. Scaling only one
// of the two would shift the beat within its cycle, or put it past the period, where the remainder
// can never equal it.
int16_t s(int16_t n) { return scale_interval_by_difficulty(n); }

// Runs on the first update, before the trigger is looked at, so the boss already stands on the
// ground with its limbs on when the fight begins.
void start_boss(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = START_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), BODY_CIRCLES,
                    int(sizeof BODY_CIRCLES / sizeof BODY_CIRCLES[0]));
    a.hit_mode = HIT_MODE_BODY;
    a.contact_damage = CONTACT_DAMAGE;
    a.contact_knockback = 0.0;
    a.contact_push = CONTACT_PUSH;
    a.push_left_only = 1;
    set_boxes(a, ACTIVE_X, ACTIVE_Y, DRAW_X, DRAW_Y);
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    a.foot_height = FOOT_HEIGHT;
    snap_to_ground(a.x, a.y, FOOT_HEIGHT);
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, BACK_SPECS, int(sizeof BACK_SPECS / sizeof BACK_SPECS[0]));
    add_parts(a.front_parts, a.front_part_count, FRONT_SPECS, int(sizeof FRONT_SPECS / sizeof FRONT_SPECS[0]));
    // Gives decide_walk a target for the first walk; later ones are set by pause_between_steps
    // when a step ends.
    a.target_x = player.x;
    a.substate = 1;
}

void start_fight(Actor& a) {
    boss_fight = 1;
    music_request = MUSIC_BOSS;
    a.active_margin_x = ACTIVE_X;
    a.substate = 1;
    // The age starts on the punch beat of its cycle, so the next timed request comes a whole
    // scaled period later. With unscaled numbers that is from 120 to 720.
    a.age = s(FIGHT_AGE);
    a.front_parts[PUNCH_ARM].fire_timer = PUNCH_REQUESTED;
    a.speed = 0.0;
    // The gauge takes the hit points the actor holds now rather than HIT_POINTS, so the bar starts
    // full whatever set_hit_points stored.
    enemy_gauge_max[0] = enemy_gauge_value[0] = a.hit_points;
}

// A new walk: toward the target while it is 350 px or more away, else away.
void decide_walk(Actor& a) {
    ActorPart& punch = a.front_parts[PUNCH_ARM];
    // A charging or thrown punch, or a running beam, pins the boss. Leaving substate at 1 keeps
    // the decision pending, so it is made on the first free frame instead of after another step.
    if (punch.fire_timer == PUNCH_OUT || punch.fire_timer == PUNCH_CHARGING ||
        a.back_parts[BEAM_CANNON].fire_timer > 0) {
        a.speed = 0.0;
        a.substate = 1;
        return;
    }
    if (a.turn_back_frames != 0 || a.substate != 1) return;
    a.substate = 0;
    const bool target_left = a.target_x <= a.x;
    const bool far = std::fabs(a.target_x - a.x) >= KEEP_AWAY;
    // Positive speed is the walk to the left, the way it faces. With the boss at x 5000, a target
    // at 4500 is left and far, giving 1.6; one at 4800 is left but near, giving -1.6; one at 5200
    // is neither, giving 1.6 again, away from it.
    a.speed = (target_left == far) ? WALK_SPEED : -WALK_SPEED;
}

// Both feet come down together; the frame before the 32-frame pause ends
// asks for the next decision.
void pause_between_steps(Actor& a) {
    const int16_t back = a.back_parts[BACK_HIP].fire_timer, front = a.front_parts[FRONT_HIP].fire_timer;
    // This runs after decide_walk in the same frame, so a speed chosen while a foot timer is still
    // above 0 is wiped here.
    if (back > 0 || front > 0) a.speed = 0.0;
    // Two timers at 1 each add up to 2. The request raised below is answered by decide_walk on the
    // next frame, when the timers have to be at 0 for the new speed to last.
    if (back + front != 2) return;
    a.substate = 1;
    a.pattern = static_cast<int16_t>((a.pattern + 1) % STEP_PATTERNS);
    const int at = a.age % s(PUNCH_PERIOD);
    // Two steps in every eight use the shifted target, and so does any step ending in the stretch
    // around the punch request. Keeping 350 px from a point 90 px right of the player leaves a
    // boss on the right about 440 px from the player.
    const bool behind = a.pattern == 6 || a.pattern == 7 || (s(BEHIND_FROM) <= at && at <= s(BEHIND_TO));
    a.target_x = behind ? player.x + BEHIND_PLAYER_DX : player.x;
}

void order_attacks(Actor& a) {
    // Only a request: fight turns it into a charge once the boss stands still, so a punch asked
    // for in mid-stride waits for the next pause.
    if (a.age % s(PUNCH_PERIOD) == s(PUNCH_AT)) a.front_parts[PUNCH_ARM].fire_timer = PUNCH_REQUESTED;
    if (work_a(a.front_parts[FRONT_FOREARM]) == 0) return;  // nothing else before the first punch
    // With unscaled numbers the first beam is asked for at age 1200, since 700 is not yet above
    // 1000, and then every 500 frames.
    if (a.age > s(BEAM_AFTER) && a.age % s(BEAM_PERIOD) == s(BEAM_AT))
        a.back_parts[BEAM_CANNON].fire_timer = BEAM_ARMED;
    // A volley whose beat falls during a punch is dropped, not postponed; the next chance is a
    // full gatling period later.
    if (a.front_parts[PUNCH_ARM].fire_timer == 0 && a.age % s(GATLING_PERIOD) == s(GATLING_AT)) {
        a.front_parts[GATLING].fire_timer = GATLING_VOLLEYS;
    }
}

void fight(int slot, Actor& a) {
    // The music request doubles as the flag that the fight has begun: start_fight runs whenever it
    // holds anything else, and is passed over as long as the boss tune stays requested.
    if (music_request != MUSIC_BOSS) start_fight(a);
    turn_back_at_map_marker(map_enemy_pool, static_cast<int16_t>(slot), MARKER_KIND, TURN_BACK_FRAMES, TURN_BACK_SPEED,
                            TURN_BACK_STEP);
    // The charge and the beam start only while it stands.
    if (a.speed == 0.0) {
        // Done before decide_walk, which then sees the charge or the beam in the same frame and
        // keeps the speed at 0. The other way round, the boss could set off with its attack
        // already running.
        if (a.front_parts[PUNCH_ARM].fire_timer == PUNCH_REQUESTED)
            a.front_parts[PUNCH_ARM].fire_timer = PUNCH_CHARGING;
        if (a.back_parts[BEAM_CANNON].fire_timer == BEAM_ARMED) a.back_parts[BEAM_CANNON].fire_timer = BEAM_START;
    }
    decide_walk(a);
    const int hip = a.front_parts[FRONT_HIP].angle, knee = work_b(a.front_parts[FRONT_SHIN]);
    // The bob comes from the mean of the front leg's hip and knee angles and goes into the drawing
    // offset only, leaving a.y to the physics. Each limb copies this offset, or it would come away
    // from the body.
    a.draw_offset_y = gait_bob(BOB_SWING, wrap_angle((hip + knee) / 2));
    pause_between_steps(a);
    order_attacks(a);
    apply_walker_physics(map_enemy_pool, static_cast<int16_t>(slot), a.speed, 0);
    enemy_gauge_value[0] = a.hit_points;
}

// Entered once, since it moves the state on from dying. Fight no longer runs after that, so the
// gauge is set to 0 here for good.
void start_sinking(Actor& a) {
    explode_medium(a.x, a.y, 1, 0);
    a.vy = 0.0;
    a.state = STATE_SINKING;
    a.airborne_frames = 1;
    a.age = 0;
    a.frame = DEAD_FRAME;
    enemy_gauge_value[0] = 0;
    request_sound(SOUND_MECH_DOWN);
}

// Straight down to its resting height, the first set's debris at the touchdown.
constexpr WreckSink WRECK_SINK = {0, LANDS_AT_Y, SINK_BLAST_EVERY, LAST_BLAST_DX, LAST_BLAST_DY, 0, LANDING_SHAKE};

}  // namespace

void stage2_boss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // The states are tested one after another rather than as alternatives, so a new boss reaches
    // the trigger test in its first frame, and one that dies during fight starts sinking in that
    // same frame.
    if (a.state == STATE_NEW) start_boss(slot);
    if (a.state == STATE_ACTIVE) {
        // Until the trigger is set an active boss stops here: no walk, no attacks, no music and no
        // gauge.
        if (boss_triggers[2] != 1) return;
        fight(slot, a);
    }
    if (a.state == STATE_DYING) start_sinking(a);
    if (a.state == STATE_SINKING) sink_boss_wreck(slot, WRECK_SINK);
}

// ---- legs ---------------------------------------------------------------------------------

namespace {

constexpr BigWalkerStride STRIDE = {128, 224, 160, true};

}  // namespace

void stage2_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_big_walker_leg(parts, index);
    if (p.state == STATE_ACTIVE) {
        walk_big_walker_leg(pool, slot, parts, index, STRIDE);
    } else if (p.state > STATE_ACTIVE) {
        topple_big_walker_leg(pool, slot, parts, index);
    }
    p.draw_offset_y = pool[slot].draw_offset_y;
}

// ---- arms and their weapons --------------------------------------------------------------

namespace {

constexpr int16_t HIT_MODE_STOPS_SHOTS = 2;
constexpr int16_t ARM_ARC_FROM = 320, ARM_ARC_TO = 576;
constexpr double AIM_ABOVE_PLAYER = 32.0;
constexpr int16_t CHARGE_POSE = 448;
// The charge lasts a little over 100 frames, so the arm stops following after 70 and holds its
// line for about the last 30, which shows the player where the blow will go.
constexpr int16_t CHARGE_AIMS_UNTIL = 70;
// Has to match the punch arm's resting offset of 128. With a smaller value the arm would never
// count as resting and would not aim between punches.
constexpr double ARM_RESTS_WITHIN = 128.0;
constexpr int16_t UPPER_ARM_LEAD = 80, UPPER_ARM_REST = 180;
constexpr int ARM_TURN = 2, ARM_TURN_WHILE_GATLING = 1;
constexpr int16_t EFFECT_BLAST = 0;
constexpr double ARM_BURST_ALONG = 80.0;

constexpr HitCircle PUNCH_CIRCLES[] = {{16, 9, 3},    {16, 38, 3},  {20, 61, 18},
                                       {20, 61, -18}, {14, 87, 35}, {14, 87, -35}};
constexpr int16_t PUNCH_CONTACT_DAMAGE = 17;
constexpr int16_t HIT_MODE_PUNCHING = 1;
constexpr int FIST_STEP_EVERY = 4;
constexpr int32_t FIST_CLENCHED = 3;
constexpr int16_t CHARGE_FRAMES = 100;
constexpr double PUNCH_SPEED = 16.0, PULL_BACK_SPEED = -7.0;
constexpr double REST_REACH = 128.0, FULL_REACH = 400.0;
constexpr int32_t PUNCH_EVENT = 2000;
constexpr int16_t HELD_FRAMES = 16;
constexpr double PUNCH_BURST_ALONG = 64.0;

constexpr HitCircle LINK_CIRCLES[] = {{15, 0, 0}, {15, 28, 0}, {15, 56, 0}, {24, 88, 0}};

constexpr HitCircle GATLING_CIRCLES[] = {{9, -10, 0}, {9, 0, 0}, {9, 10, 0}};
constexpr int16_t SPIN_FULL = 32, SPIN_DOWN_STEP = 4;
constexpr int VOLLEY_EVERY = 8;
constexpr int BULLET_LOBBED = 5, BULLET_MEDIUM = 25;
constexpr double SHELL_ALONG = -73.0, SHELL_ACROSS = 6.0;
constexpr int16_t SHELL_TURN = 192;
constexpr double SHELL_SPEED_EASY = 2.4, SHELL_SPEED_HARD = 3.6;
constexpr double GATLING_MUZZLE = 36.0, GATLING_BULLET_SPEED = 6.0;
constexpr int32_t GATLING_FRAMES = 4;

constexpr int16_t BEAM_ARC_FROM = 320, BEAM_ARC_TO = 512;
constexpr int BEAM_TURN = 4;
constexpr int16_t BEAM_AIMS_ABOVE = 120, BEAM_CHARGED = 70;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int BULLET_PULSE = 10, BULLET_CHARGE_PARTICLE = 17, BULLET_CHARGE_GLOW = 18, BULLET_CANNON_LASER = 11;
constexpr double BEAM_BULLET_SPEED = 15.0, BEAM_MUZZLE = 48.0;
constexpr int16_t CHARGE_SIZE = 80;
constexpr int LASER_FRAME_EVERY = 3;
constexpr int16_t LASER_FIRST_FRAME = 4, LASER_FRAMES = 4;

void start_weapon_part(ActorPart* parts, uint16_t index, const HitCircle* circles, int count) {
    ActorPart& p = parts[index];
    start_part(p);
    p.hit_mode = HIT_MODE_STOPS_SHOTS;
    set_part_hit_circles(parts, index, circles, count);
    p.frame = 0;
}

// Follows the forearm it hangs on, at the forearm's angle; false once it is free.
bool follow_forearm(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return false;
    p.angle = parts[p.parent_part].angle;
    return true;
}

void burst_along(const ActorPart& p, double along) {
    spawn_effect(EFFECT_BLAST, offset_x_by_angle(p.x, along, 0.0, p.angle), offset_y_by_angle(p.y, along, 0.0, p.angle),
                 0, 0, 0.0, EFFECT_UPPER_LAYER);
}

// Turns both segments of the front arm from the punch arm's phase and offset. While the fist is
// out, and until it is fully back, neither condition below holds and the arm keeps its angle, so
// the blow travels in a straight line.
void aim_front_arm(const Actor& body, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    ActorPart& punch = parts[PUNCH_ARM];
    const int16_t f = punch.fire_timer, n = work_b(punch);
    const double o = punch.offset_x;
    int goal;
    if (f <= 0) {
        goal = angle_to_point(p.x, p.y, player.x, player.y - AIM_ABOVE_PLAYER);
    } else if (work_a(p) != 0) {
        // work_a is set on the forearm by the first punch to go out. That first blow is thus
        // charged in the fixed pose, and later ones are aimed at the player. The punch arm marks
        // only its parent, so the upper arm keeps to the pose.
        goal = angle_to_point(p.x, p.y, player.x, player.y);
    } else {
        goal = CHARGE_POSE;
    }
    const int16_t b = clamp_angle_to_arc(static_cast<int16_t>(goal), ARM_ARC_FROM, ARM_ARC_TO, body.angle);
    const bool charging = f > 1 && n <= CHARGE_AIMS_UNTIL;
    const bool resting = f == 0 && o <= ARM_RESTS_WITHIN;
    if (p.segment == 0) {
        // The upper arm turns to a fixed lead behind the clamped goal: for a goal of 448 it makes
        // for 368 while charging and 268 at rest, which bends the elbow differently for the two.
        if (charging)
            p.angle = static_cast<int16_t>(turn_toward_angle(wrap_angle(b - UPPER_ARM_LEAD), p.angle, ARM_TURN));
        if (resting)
            p.angle = static_cast<int16_t>(turn_toward_angle(wrap_angle(b - UPPER_ARM_REST), p.angle, ARM_TURN));
        return;
    }
    if (charging) {
        p.angle = static_cast<int16_t>(turn_toward_angle(b, p.angle, ARM_TURN));
    } else if (resting) {
        if (parts[GATLING].fire_timer > 0) {
            // One unit every other frame instead of two every frame, a quarter of the usual rate,
            // so the gatling's fire sweeps slowly enough to outrun.
            if (p.age % 2 == 0) p.angle = static_cast<int16_t>(turn_toward_angle(b, p.angle, ARM_TURN_WHILE_GATLING));
        } else {
            p.angle = static_cast<int16_t>(turn_toward_angle(b, p.angle, ARM_TURN));
        }
    }
}

}  // namespace

void stage2_boss_upper_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = p.variant == 1 ? p.segment : p.segment + 2;
    }
    if (p.state > STATE_ACTIVE) {  // burst on the frame it took the dying state
        p.state = STATE_FREE;
        return;
    }
    if (p.state == STATE_ACTIVE && p.frame >= 0) {
        // Attaching comes before aiming because the aim is measured from the part's own position.
        // It can also move the part to its dying state, which is why the state is tested again
        // below.
        const bool attached =
            p.segment == 0
                ? attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)
                : attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index));
        if (!attached) return;
        if (p.state > STATE_ACTIVE) {
            burst_along(p, ARM_BURST_ALONG);
            // The forearm bursts at its root as well as along its length, so the elbow goes up
            // too.
            if (p.segment == 1) burst_along(p, 0.0);
            return;
        }
        // Only the front arm aims; the back arm keeps the angles of its set-up.
        if (p.variant == 1) aim_front_arm(pool[slot], parts, index);
    }
    p.draw_offset_y = pool[slot].draw_offset_y;
}

void stage2_boss_punch_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_weapon_part(parts, index, PUNCH_CIRCLES, 6);
        p.contact_damage = PUNCH_CONTACT_DAMAGE;
        part_work(p, 0) = p.offset_x;
    }
    if (p.state > STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!follow_forearm(parts, index)) return;
    if (p.state > STATE_ACTIVE) {
        burst_along(p, PUNCH_BURST_ALONG);
        return;
    }
    // reach is how far the punch has been driven, offset_x where the fist really is. They part
    // when the fist stops early: reach still runs its full course, so the punch takes the same
    // time either way.
    double& reach = part_work(p, 0);
    // work_a is the extension speed, work_b the charge and hold counter.
    if (p.fire_timer == PUNCH_CHARGING) {
        if (p.age % FIST_STEP_EVERY == 0 && p.frame < FIST_CLENCHED) ++p.frame;
        work_b(p) = static_cast<int16_t>(work_b(p) + 1);
        // The counter has to pass 100, so the charge takes 101 frames. It is cleared on release
        // because the hold at full reach counts with it again.
        if (work_b(p) > CHARGE_FRAMES) {
            p.fire_timer = PUNCH_OUT;
            p.hit_mode = HIT_MODE_PUNCHING;
            p.hit_mode_after = HIT_MODE_STOPS_SHOTS;
            work_a(p) = static_cast<int16_t>(PUNCH_SPEED);
            work_b(p) = 0;
            request_sound(SOUND_STAGE_48);
        }
    } else if (p.fire_timer == PUNCH_OUT) {
        reach += work_a(p);
        // The fist advances only while it is still in punching mode; once hit_mode has changed to
        // the one in hit_mode_after, it stays where it is. From 128 at 16 a frame, 400 is reached
        // in 17 frames.
        if (p.hit_mode == HIT_MODE_PUNCHING) p.offset_x = std::fmin(p.offset_x + work_a(p), FULL_REACH);
        if (reach >= FULL_REACH) {
            // Tied to reach and not to the fist, so the event is raised even when the fist was
            // stopped short. It is written again on each frame of the hold.
            stage_event_value = PUNCH_EVENT;
            reach = FULL_REACH;
            work_b(p) = static_cast<int16_t>(work_b(p) + 1);
            if (work_b(p) > HELD_FRAMES) {
                work_a(p) = static_cast<int16_t>(PULL_BACK_SPEED);
                work_b(p) = 0;
                p.fire_timer = 0;
            }
        }
        // Opens the way for the beam and the gatling in order_attacks, and for aimed charges in
        // aim_front_arm.
        work_a(parts[p.parent_part]) = 1;
    } else {
        p.hit_mode = HIT_MODE_STOPS_SHOTS;
        if (p.age % FIST_STEP_EVERY == 0 && p.frame > 0) --p.frame;
        reach = std::fmax(reach + work_a(p), REST_REACH);
        // Taking the smaller value keeps a fist that stopped short in place until the retreating
        // reach comes down to it. One stopped at 240 waits 23 frames at 7 a frame; a full
        // pull-back from 400 takes 39.
        p.offset_x = std::fmin(p.offset_x, reach);
    }
    p.draw_offset_y = pool[slot].draw_offset_y;
}

void stage2_boss_arm_link_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_weapon_part(parts, index, LINK_CIRCLES, 4);
    if (p.state > STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!follow_forearm(parts, index) || p.state > STATE_ACTIVE) return;
    // Keeps the link halfway between the resting point and the fist: at full reach, (400 - 128) /
    // 2 + 128 = 264. It reads the fist's real offset, so it stops with it.
    p.offset_x = (parts[PUNCH_ARM].offset_x - REST_REACH) / 2.0 + REST_REACH;
    p.draw_offset_y = pool[slot].draw_offset_y;
}

void stage2_boss_gatling_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_weapon_part(parts, index, GATLING_CIRCLES, 3);
    if (p.state > STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!follow_forearm(parts, index) || p.state > STATE_ACTIVE) return;
    p.draw_offset_y = pool[slot].draw_offset_y;
    const int a = p.angle;
    int16_t& spin = work_b(p);
    if (p.fire_timer <= 0) {
        spin = static_cast<int16_t>(std::max(spin - SPIN_DOWN_STEP, 0));
    } else {
        if (spin < SPIN_FULL) spin = static_cast<int16_t>(spin + 1);
        // fire_timer counts volleys here, not frames. The barrel needs 32 frames to reach full
        // spin, then fires on every eighth frame of its age, so eight volleys take about 90 frames
        // in all.
        if (spin == SPIN_FULL && p.age % VOLLEY_EVERY == 0) {
            // The part's y leaves out the walking bob, so it is added here for the shots to leave
            // the barrel where it is drawn.
            const double from_y = p.y + p.draw_offset_y;
            const double shell_speed = get_difficulty() >= DIFFICULTY_HARD ? SHELL_SPEED_HARD : SHELL_SPEED_EASY;
            spawn_enemy_bullet(BULLET_LOBBED, static_cast<int16_t>(wrap_angle(a + SHELL_TURN)), shell_speed,
                               offset_x_by_angle(p.x, SHELL_ALONG, SHELL_ACROSS, a),
                               offset_y_by_angle(from_y, SHELL_ALONG, SHELL_ACROSS, a), 0);
            spawn_enemy_bullet(BULLET_MEDIUM, static_cast<int16_t>(a), scale_speed_by_difficulty(GATLING_BULLET_SPEED),
                               offset_x_by_angle(p.x, GATLING_MUZZLE, 0.0, a),
                               offset_y_by_angle(from_y, GATLING_MUZZLE, 0.0, a), 0);
            p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
        }
    }
    if (spin > 0 && p.age % 2 == 0) p.frame = (p.frame + 1) % GATLING_FRAMES;
}

void stage2_boss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = 0;
    }
    if (p.state > STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    // Worked out before the cannon is attached for this frame, so it is measured from where the
    // last update left it.
    const int16_t aim = clamp_angle_to_arc(static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, player.y)),
                                           BEAM_ARC_FROM, BEAM_ARC_TO, pool[slot].angle);
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    if (p.state > STATE_ACTIVE) return;
    p.draw_offset_y = pool[slot].draw_offset_y;
    const int16_t t = p.fire_timer;
    // Follows the player while idle and for the first ten frames of the countdown, 130 to 121,
    // then locks. An armed cannon at -1 does not turn either.
    if (t == 0 || t > BEAM_AIMS_ABOVE) p.angle = static_cast<int16_t>(turn_toward_angle(aim, p.angle, BEAM_TURN));
    if (t == BEAM_START) {
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
    }
    const auto attached_bullet = [&](int kind, int16_t param) {
        // The zero position is only a placeholder, as the bullet is placed by being attached to
        // the muzzle, 48 px along the cannon.
        const int16_t bullet = spawn_enemy_bullet(kind, p.angle, BEAM_BULLET_SPEED, 0.0, 0.0, 0);
        attach_enemy_bullet(bullet, static_cast<int16_t>(slot), static_cast<int16_t>(index), BEAM_MUZZLE, 0.0, pool,
                            parts, param);
        return bullet;
    };
    // From 130 down to 71, 60 frames, the cannon only charges. From 70 down to 1 it puts out a
    // laser bullet each frame, 70 in all, and at 0 firing is cleared.
    if (t > BEAM_CHARGED) {
        p.firing = 1;
        attached_bullet(BULLET_PULSE, 0);
        if (p.age % 2 == 0) attached_bullet(BULLET_CHARGE_PARTICLE, CHARGE_SIZE);
        p.fire_timer = static_cast<int16_t>(t - 1);
    } else if (t <= 0) {
        p.firing = 0;
    } else {
        if (t == BEAM_CHARGED) {
            request_sound(SOUND_ENEMY_SHOT_6);
            attached_bullet(BULLET_CHARGE_GLOW, CHARGE_SIZE);
        }
        p.firing = 1;
        const int16_t laser = attached_bullet(BULLET_CANNON_LASER, 0);
        // A negative index means no bullet was made, and it must not be used on the pool.
        if (laser >= 0) {
            // Only every third frame's laser gets a picture, cycling through frames 4 to 7; the
            // others are hidden with -1. Age 9 gives 4 + 3 = 7, ages 10 and 11 give -1, and age 12
            // gives 4.
            enemy_bullet_pool[laser].frame = static_cast<int16_t>(
                p.age % LASER_FRAME_EVERY == 0 ? LASER_FIRST_FRAME + (p.age / LASER_FRAME_EVERY) % LASER_FRAMES : -1);
        }
        p.fire_timer = static_cast<int16_t>(t - 1);
    }
}
