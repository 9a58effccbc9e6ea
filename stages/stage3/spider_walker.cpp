// The stage-3 spider walker: a machine clinging to the second area's shaft on
// four three-segment legs. It climbs to keep a set height from the player,
// turns back at the ends of its beat, throws wall-bouncing bullets down to
// either side and stops now and then to fire a beam from the end of each arm.
// Destroyed, it falls out of the shaft in smoke; the boss fight removes it.
#include <cstdlib>

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/stage3/handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

namespace {

using namespace enemy_steps;

// Set-up.
constexpr int32_t HIT_POINTS = 1600;
constexpr double START_SPEED = 2.0;
constexpr HitCircle BODY_CIRCLES[] = {{38, 0, 3}, {17, -41, 15}, {17, 41, 15}};
constexpr double CONTACT_PUSH = 4.0;
// The two heights of the active box double as a flag. show_gauge_on_sight acts while
// active_margin_y is still ACTIVE_Y, and climb writes the gauge once it is SEEN_ACTIVE_Y, so the
// two values must stay different.
constexpr int32_t ACTIVE_X = 320, ACTIVE_Y = 120, SEEN_ACTIVE_Y = 2400, DRAW_X = 320, DRAW_Y = 160;
constexpr double CELL_SHIFT_X = -20.0;

constexpr int16_t PART_LEG = 38, PART_ARM = 39, PART_TARGET = 13;
constexpr int16_t NO_PARENT = -1;
// Three rows in a run make one leg: a root on the body, then two segments whose parent number is
// the list index of the row before. Segment numbers 0 to 5 are the lower legs and 6 to 11 the
// upper ones; they follow the joint and side, not the row order, so rows can't be moved without
// renumbering the parents.
constexpr PartSpec LEG_SPECS[] = {
    {PART_LEG, -50, 30, 256, NO_PARENT, 0, 0},  {PART_LEG, 60, 0, 256, 0, 2, 0}, {PART_LEG, 60, 0, 256, 1, 4, 0},
    {PART_LEG, 50, 30, 768, NO_PARENT, 1, 0},   {PART_LEG, 60, 0, 768, 3, 3, 0}, {PART_LEG, 60, 0, 768, 4, 5, 0},
    {PART_LEG, -50, -50, 768, NO_PARENT, 7, 0}, {PART_LEG, 60, 0, 768, 6, 9, 0}, {PART_LEG, 60, 0, 768, 7, 11, 0},
    {PART_LEG, 50, -50, 256, NO_PARENT, 6, 0},  {PART_LEG, 60, 0, 256, 9, 8, 0}, {PART_LEG, 60, 0, 256, 10, 10, 0},
};
constexpr PartSpec FRONT_SPECS[] = {
    {PART_ARM, -37, -30, 704, NO_PARENT, 0, 0}, {PART_ARM, 72, 0, 512, 0, 2, 0}, {PART_ARM, 50, 0, 256, 1, 4, 0},
    {PART_ARM, 37, -30, 832, NO_PARENT, 1, 0},  {PART_ARM, 72, 0, 0, 3, 3, 0},   {PART_ARM, 50, 0, 256, 4, 5, 0},
    {PART_TARGET, 0, 0, 0, NO_PARENT, 0, 0},
};
// These are list indexes into FRONT_SPECS, not segment numbers: the left emitter stands at index 2
// but is segment 4, while the right one is 5 in both.
constexpr int16_t LEFT_EMITTER = 2, RIGHT_EMITTER = 5;

// Climbing: the beat's turn-back lines, the back-off and the height bands.
constexpr double BEAT_TOP_Y = 880.0, BEAT_BOTTOM_Y = 1200.0;
constexpr int16_t BACK_OFF_FRAMES = 32;
constexpr double SPEED_STEP = 0.2, BACK_OFF_SPEED = 1.2;
constexpr double FAR_SPEED = 2.4, NEAR_SPEED = 1.6;
// Each pattern step moves all three limits out by 80. In pattern 1, a distance above 290 gives the
// far speed, 270 to 290 the near speed, 250 or less the near speed upward, and anything between
// 250 and 270 a stop.
constexpr double BAND_PER_PATTERN = 80.0, FAR_BAND = 210.0, KEEP_FROM = 190.0, KEEP_TO = 170.0;
constexpr int PATTERN_EVERY = 160, PATTERNS = 3;

// Volleys and beams.
constexpr int16_t VOLLEY_PERIOD = 40, VOLLEY_AT = 20;
constexpr int KIND_WALL_BOUNCER = 21;
constexpr double VOLLEY_SPEED = 3.2, VOLLEY_DX = 43.0, VOLLEY_DY = 32.0;
// Indexed by pattern; entry 0 is a filler, since fire_volley returns before reading it. Angles run
// 1024 to the turn with 256 straight down, and the left entries mirror the right: 512 - 64 = 448
// and 512 - 128 = 384.
constexpr int16_t RIGHT_VOLLEY_ANGLE[] = {0, 64, 128}, LEFT_VOLLEY_ANGLE[] = {0, 448, 384};
constexpr int16_t BEAM_PERIOD = 350, BEAM_AT = 120;
// The timer counts down from 140: values 140 to 71 are the charge and 70 to 1 the beam, 70 frames
// of each.
constexpr int16_t BEAM_LENGTH = 140, BEAM_CHARGED = 70;

// Death.
constexpr int32_t STATE_FALLING = STATE_AFTER_DEATH;
constexpr double DEATH_DROP = 4.0;
// A float widened to double is not quite the double 0.075, and the difference adds up over the
// fall, so dropping the cast and suffix would change the path.
constexpr double FALL_GRAVITY = static_cast<double>(0.075f);
constexpr double GONE_BELOW_Y = 1400.0;
constexpr int16_t GONE_SHAKE = 16;
constexpr int BLAST_EVERY = 16, SMOKE_EVERY = 8;
constexpr int16_t EFFECT_SMALL_SMOKE = 23;
constexpr double SMOKE_DX = 11.0, SMOKE_DY = -57.0;
constexpr int16_t SMOKE_ALONG = 6, SMOKE_ACROSS = 7;

// Legs: the lower legs block shots and hurt, the upper ones neither.
constexpr int16_t FIRST_UPPER_SEGMENT = 6;
constexpr int16_t LOWER_LEG_HIT_MODE = 2;
constexpr int LEG_RATE = 8;
constexpr int16_t LEG_KNEE_LIFT = 64, LEG_FOOT_LIFT = 0, LEG_SHAKE = 0, LEG_STEP_PAUSE = 8;
// Odd and even foot angles mirror each other left to right: 512 - 32 = 480 here, and for the upper
// legs 512 - 544 wraps to 992.
constexpr int16_t LOWER_FROM = 448, LOWER_TO = 320, LOWER_FOOT_ODD = 32, LOWER_FOOT_EVEN = 480;
constexpr int16_t UPPER_FROM = 832, UPPER_TO = 960, UPPER_FOOT_ODD = 544, UPPER_FOOT_EVEN = 992;
constexpr int16_t EFFECT_BURST = 1;
constexpr double FOOT_BURSTS[] = {0.0, 60.0, 120.0};

// Arms: the aim is held to the quarter turn around straight down.
constexpr int16_t AIM_ARC_FROM = 192, AIM_ARC_TO = 320, STRAIGHT_DOWN = 256;
constexpr int16_t LEFT_SHOULDER_REST = 704, RIGHT_SHOULDER_REST = 832;
constexpr int16_t LEFT_ELBOW_REST = 384, RIGHT_ELBOW_REST = 128;
constexpr int16_t JOINT_TURN = 2, EMITTER_TURN = 4;
constexpr int KIND_LASER = 9, KIND_PULSE = 8, KIND_CHARGE_PARTICLE = 17, KIND_CHARGE_GLOW = 18;
constexpr double BEAM_SPEED = 15.0, MUZZLE = 133.0;
constexpr int16_t CHARGE_SIZE = -60;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int LASER_SHOWN_EVERY = 3, LASER_FRAMES = 4, LASER_FIRST_FRAME = 4;
constexpr int AGE_WRAP = 65535;

// Must run once per spider: x is shifted from its present value, so a second call would move the
// body another 20 px left. Leaving STATE_NEW here is what prevents that.
void start_spider(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = START_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), BODY_CIRCLES, 3);
    a.contact_knockback = 0.0;
    a.contact_push = CONTACT_PUSH;
    a.push_no_up = 1;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, ACTIVE_X, ACTIVE_Y, DRAW_X, DRAW_Y);
    a.foot_height = 0.0;
    a.x += CELL_SHIFT_X;
    // Both lists are filled from index 0, because the parent numbers in the spec tables and the
    // two emitter indexes count from there.
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, LEG_SPECS, int(sizeof LEG_SPECS / sizeof LEG_SPECS[0]));
    add_parts(a.front_parts, a.front_part_count, FRONT_SPECS, int(sizeof FRONT_SPECS / sizeof FRONT_SPECS[0]));
}

// Takes effect once, on the first frame the active box counts as on screen. The gauge's maximum is
// the hit points at that moment, and the much taller box that replaces the first one also marks
// the spider as seen.
void show_gauge_on_sight(Actor& a) {
    if (a.active_margin_y != ACTIVE_Y) return;
    if (is_box_off_screen_unless_exempt(a.x, a.y, a.active_margin_x, a.active_margin_y, a.activated)) return;
    a.active_margin_y = SEEN_ACTIVE_Y;
    enemy_gauge_max[0] = enemy_gauge_value[0] = a.hit_points;
}

// Returns the vertical speed to steer for, positive being down. A running beam comes first and
// asks for a stop, which also holds the back-off count where it is; then the back-off; then the
// distance to the player.
double climb_target(Actor& a) {
    if (a.front_parts[LEFT_EMITTER].fire_timer + a.front_parts[RIGHT_EMITTER].fire_timer > 0) return 0.0;
    // The sign of turn_back_frames is the direction: a positive count backs off upward, a negative
    // one downward, and both run toward 0.
    if (a.turn_back_frames > 0) {
        a.turn_back_frames = static_cast<int16_t>(a.turn_back_frames - 1);
        a.knockback_speed = 0.0;
        return -BACK_OFF_SPEED;
    }
    if (a.turn_back_frames < 0) {
        a.turn_back_frames = static_cast<int16_t>(a.turn_back_frames + 1);
        a.knockback_speed = 0.0;
        return BACK_OFF_SPEED;
    }
    const double d = std::abs(player.y - a.y);
    const double band = BAND_PER_PATTERN * a.substate;
    if (d > band + FAR_BAND) return FAR_SPEED;
    if (d >= band + KEEP_FROM) return NEAR_SPEED;
    if (d <= band + KEEP_TO) return -NEAR_SPEED;
    return 0.0;
}

// Pattern 0 throws nothing. subtimer holds the side of the next bullet and flips after each one;
// it starts at 0, so the first goes left.
void fire_volley(Actor& a) {
    if (a.substate != 1 && a.substate != 2) return;
    if (!on_beat(a, VOLLEY_PERIOD, VOLLEY_AT)) return;
    const double speed = scale_speed_by_difficulty(VOLLEY_SPEED);
    if (a.subtimer == 1) {
        spawn_enemy_bullet(KIND_WALL_BOUNCER, RIGHT_VOLLEY_ANGLE[a.substate], speed, a.x + VOLLEY_DX, a.y + VOLLEY_DY,
                           0);
    } else {
        spawn_enemy_bullet(KIND_WALL_BOUNCER, LEFT_VOLLEY_ANGLE[a.substate], speed, a.x - VOLLEY_DX, a.y + VOLLEY_DY,
                           0);
    }
    a.subtimer = a.subtimer == 1 ? 0 : 1;
}

void climb(Actor& a) {
    show_gauge_on_sight(a);
    // Set before climb_target is asked, so the turn starts this frame. While the spider is past
    // the line and still moving outward the count is set to 32 again; the back-off runs down once
    // the speed has reversed or reached 0.
    if (a.y < BEAT_TOP_Y && a.vy < 0.0) a.turn_back_frames = -BACK_OFF_FRAMES;
    if (a.y > BEAT_BOTTOM_Y && a.vy > 0.0) a.turn_back_frames = BACK_OFF_FRAMES;
    // The speed changes by at most 0.2 a frame, so going from 2.4 down to a back-off at 1.2 up
    // takes 18 frames.
    a.vy = approach_value(a.vy, SPEED_STEP, climb_target(a));
    if (a.age % PATTERN_EVERY == 0) a.substate = (a.substate + 1) % PATTERNS;
    fire_volley(a);
    // Starts both beams by loading the emitters' timers; run_emitter counts them down. The period
    // of 350 is longer than the 140 frames of a beam, so one is over before the next is due.
    if (on_beat(a, BEAM_PERIOD, BEAM_AT)) {
        a.front_parts[LEFT_EMITTER].fire_timer = BEAM_LENGTH;
        a.front_parts[RIGHT_EMITTER].fire_timer = BEAM_LENGTH;
    }
    const bool removed = boss_fight == 1;
    if (removed) a.state = STATE_FREE;
    a.y += a.vy;
    if (a.active_margin_y == SEEN_ACTIVE_Y) enemy_gauge_value[0] = a.hit_points;
    // Left alone, the spider's maximum would hide the boss's gauge.
    if (removed) enemy_gauge_max[0] = enemy_gauge_value[0] = 0;
}

// Position moves before gravity is added, so the first frame adds no fall beyond the drop made by
// start_fall. The frame that frees the spider can still spawn its last blast and smoke.
void fall(Actor& a) {
    a.y += a.vy;
    a.vy += FALL_GRAVITY;
    if (a.y > GONE_BELOW_Y) {
        explode_medium_shrapnel(a.x, a.y, 1, 0);
        a.state = STATE_FREE;
        enemy_gauge_max[0] = 0;
        start_screen_shake(GONE_SHAKE);
    }
    if (a.age % BLAST_EVERY == 0) explode_small(a.x, a.y, 1, 0);
    if (a.age % SMOKE_EVERY == 0) {
        spawn_effect_at_offset(a.x + SMOKE_DX, a.y + SMOKE_DY, EFFECT_SMALL_SMOKE, SMOKE_ALONG, SMOKE_ACROSS, a.angle,
                               a.facing == ACTOR_FACING_RIGHT ? 1 : 0);
    }
}

void start_fall(Actor& a) {
    explode_medium(a.x, a.y, 1, 0);
    a.vy = 0.0;
    a.state = STATE_FALLING;
    // Age restarts so that the blast and smoke beats count from death: 0 passes both tests, and
    // fall runs in this same frame.
    a.age = 0;
    a.y += DEATH_DROP;
    enemy_gauge_value[0] = 0;
}

// Upper and lower legs share their frames: segment 10 gives 4, as segment 4 does. Frames 0 and 1
// are the roots, 2 and 3 the middle segments, 4 and 5 the last ones, and both start_leg and
// burst_leg choose by them.
int16_t leg_frame(int16_t segment) {
    return segment < FIRST_UPPER_SEGMENT ? segment : static_cast<int16_t>(segment - FIRST_UPPER_SEGMENT);
}

void start_leg(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_part(p);
    p.frame = leg_frame(p.segment);
    p.hit_mode = p.segment < FIRST_UPPER_SEGMENT ? LOWER_LEG_HIT_MODE : 0;
    switch (p.frame) {
    case 0:
    case 1:
        set_part_hit_circle(parts, index, 0, 16, 6, 0);
        set_part_hit_circle(parts, index, 1, 16, 36, 0);
        break;
    case 2:
    case 3:
        set_part_hit_circle(parts, index, 0, 16, 6, 0);
        // The second circle sits off the segment's line, on opposite sides for the two mirrored
        // frames.
        set_part_hit_circle(parts, index, 1, 16, 32, static_cast<int16_t>(p.frame == 2 ? 24 : -24));
        break;
    default:
        // Five circles cover the long last segment, at 36, 66, 96, 126 and 156 along it.
        for (int16_t i = 0; i < 5; ++i) {
            set_part_hit_circle(parts, index, i, 16, static_cast<int16_t>(36 + 30 * i), 0);
        }
        break;
    }
}

void burst_leg(ActorPart& p) {
    p.state = STATE_DYING;
    if (p.frame == 4 || p.frame == 5) {
        for (double along : FOOT_BURSTS) {
            spawn_effect(EFFECT_BURST, offset_x_by_angle(p.x, along, 0.0, p.angle),
                         offset_y_by_angle(p.y, along, 0.0, p.angle), 0, 0, 0.0, EFFECT_UPPER_LAYER);
        }
    }
    explode_small(p.x, p.y, 1, 0);
    p.state = STATE_FREE;
}

// The arc is 128 units wide, 64 to either side of 256.
int16_t arm_aim(const Actor& a, const ActorPart& p) {
    const int16_t aim = static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, player.y));
    return clamp_angle_to_arc(aim, AIM_ARC_FROM, AIM_ARC_TO, a.angle);
}

// Spawned at 0, 0 because the attachment is what places the bullet, 133 px along the part. Returns
// the bullet's index for callers that change it further.
int16_t attached_bullet(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int kind, int16_t angle,
                        double speed, int16_t param) {
    const int16_t b = spawn_enemy_bullet(kind, angle, speed, 0.0, 0.0, 0);
    attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), MUZZLE, 0.0, pool, parts, param);
    return b;
}

void run_emitter(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t aim) {
    ActorPart& p = parts[index];
    // The emitter turns toward the player only while idle, so the charge and the beam keep the
    // angle it had when the timer was loaded.
    if (p.fire_timer == 0) p.angle = static_cast<int16_t>(turn_toward_angle(aim, p.angle, EMITTER_TURN));
    if (p.fire_timer == BEAM_LENGTH) {
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
    }
    if (p.fire_timer > BEAM_CHARGED) {
        p.firing = 1;
        attached_bullet(pool, slot, parts, index, KIND_PULSE, p.angle, BEAM_SPEED, 0);
        if (p.age % 2 == 0) attached_bullet(pool, slot, parts, index, KIND_CHARGE_PARTICLE, 0, 0.0, CHARGE_SIZE);
        p.fire_timer -= 1;
    } else if (p.fire_timer > 0) {
        // The timer equals 70 for a single frame, so the sound and glow come once per beam, while
        // the laser below is spawned on every beam frame.
        if (p.fire_timer == BEAM_CHARGED) {
            request_sound(SOUND_ENEMY_SHOT_6);
            attached_bullet(pool, slot, parts, index, KIND_CHARGE_GLOW, 0, 0.0, CHARGE_SIZE);
        }
        p.firing = 1;
        const int16_t laser = attached_bullet(pool, slot, parts, index, KIND_LASER, p.angle, BEAM_SPEED, 0);
        // A negative index means there is no bullet, and writing through it would land outside the
        // pool. The laser shows one frame in three, cycling through 4 to 7: at age 30 it gets 10 %
        // 4 + 4 = 6, at 31 and 32 it gets -1, at 33 it gets 7.
        if (laser >= 0) {
            enemy_bullet_pool[laser].frame = static_cast<int16_t>(
                p.age % LASER_SHOWN_EVERY == 0 ? (p.age / LASER_SHOWN_EVERY) % LASER_FRAMES + LASER_FIRST_FRAME : -1);
        }
        p.fire_timer -= 1;
    } else {
        p.firing = 0;
    }
}

// False when the part was freed with its body or parent.
bool move_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const int16_t aim = arm_aim(pool[slot], p);
    // How far the aim leans from straight down, without its side, so both arms spread equally
    // whichever way the player is. At an aim of 192 or 320 this is 64: the shoulders head for 640
    // and 896, the elbows for 352 and 160.
    const int l = std::abs(aim - STRAIGHT_DOWN);
    switch (p.segment) {
    case 0:
    case 1: {
        if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) {
            return false;
        }
        const int goal = p.segment == 0 ? LEFT_SHOULDER_REST - l : RIGHT_SHOULDER_REST + l;
        p.angle = static_cast<int16_t>(turn_toward_angle(wrap_angle(goal), p.angle, JOINT_TURN));
        return true;
    }
    case 2:
    case 3: {
        if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return false;
        const int goal = p.segment == 2 ? LEFT_ELBOW_REST - l / 2 : RIGHT_ELBOW_REST + l / 2;
        p.angle = static_cast<int16_t>(turn_toward_angle(wrap_angle(goal), p.angle, JOINT_TURN));
        return true;
    }
    default:
        // Segments 4 and 5, the emitters. The attachment comes first, so a part that was just
        // freed fires nothing.
        if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return false;
        run_emitter(pool, slot, parts, index, aim);
        return true;
    }
}

}  // namespace

// Map-enemy type 13 in stage 3.
void stage3_spider_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // The tests run in state order without else, so a new spider climbs in its first frame and a
    // dying one starts falling in the frame its death is seen.
    if (a.state == STATE_NEW) start_spider(slot);
    if (a.state == STATE_ACTIVE) climb(a);
    if (a.state == STATE_DYING) start_fall(a);
    if (a.state == STATE_FALLING) fall(a);
}

// Part type 38 in stage 3: one segment of a climbing leg.
void stage3_spider_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_leg(parts, index);
    if (p.state == STATE_ACTIVE) {
        const bool odd = p.segment % 2 != 0;
        if (p.segment < FIRST_UPPER_SEGMENT) {
            update_climbing_leg_part(pool, slot, parts, index, LEG_RATE, LOWER_FROM, LOWER_TO, LEG_KNEE_LIFT,
                                     LEG_FOOT_LIFT, odd ? LOWER_FOOT_ODD : LOWER_FOOT_EVEN, LEG_SHAKE, LEG_STEP_PAUSE);
        } else {
            update_climbing_leg_part(pool, slot, parts, index, LEG_RATE, UPPER_FROM, UPPER_TO, LEG_KNEE_LIFT,
                                     LEG_FOOT_LIFT, odd ? UPPER_FOOT_ODD : UPPER_FOOT_EVEN, LEG_SHAKE, LEG_STEP_PAUSE);
        }
    }
    // The legs have no death of their own: they burst as soon as the body is in any state but
    // active.
    if (pool[slot].state != STATE_ACTIVE) burst_leg(p);
}

// Part type 39 in stage 3: shoulders, elbows and the two beam emitters.
void stage3_spider_beam_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = p.segment;
    }
    p.age = (p.age + 1) % AGE_WRAP;
    if (p.state != STATE_ACTIVE) return;
    // False means the part is already freed, so nothing more is done to it.
    if (!move_arm(pool, slot, parts, index)) return;
    if (p.state >= STATE_DYING) {
        p.state = STATE_FREE;
        return;
    }
    p.draw_offset_y = pool[slot].draw_offset_y;
}
