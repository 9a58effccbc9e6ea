// The stage-4 boss, a tall walking mech that always faces left. It waits for
// trigger 2, then walks stop-and-go to hold its distance from where it last
// saw the player, fires its arms, shell cannon and mortars on an age-keyed
// schedule and, standing still, charges and fires the giant laser in its
// front. The laser raises a dust storm (the dust level in stage_timeline, a
// fog over the field) with dust streaks blowing across the screen. Shot
// down, it falls to the ground and the stage is won.
#include <cmath>
#include <cstdlib>

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/shared/big_walker_legs.h"
#include "stages/shared/boss_finish.h"
#include "stages/stage4/handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"

using namespace enemy_steps;

namespace {

// The body's set-up.
constexpr int32_t BOSS_HIT_POINTS = 3100;
constexpr HitCircle BODY_CIRCLES[] = {{88, -9, -36}, {38, -95, -22}};
constexpr int16_t HIT_MODE_SHOT_HITS = 3;
constexpr double BODY_CONTACT_PUSH = 4.0;
constexpr int32_t BODY_ACTIVE_X = 8000, BODY_ACTIVE_Y = 600, BODY_DRAW_X = 280, BODY_DRAW_Y = 320;
constexpr double BODY_FOOT_HEIGHT = 243.0;
constexpr int32_t CHOOSE_DIRECTION = 1;

// Parts.
constexpr int16_t PART_LEG = 20, PART_ARM = 21, PART_KNEE = 22, PART_CANNON = 23, PART_MORTAR = 24, PART_LASER = 25,
                  PART_TARGET = 13;
constexpr int16_t ON_ACTOR = -1;
// The fifth number is the parent: ON_ACTOR for the body, otherwise a slot in this same list. The
// forearm in slot 1 hangs on the shoulder in slot 0, and the legs in slots 2, 3 and 4 form a
// chain. The sixth number is the segment, which the part updates use to tell the links apart.
// Inserting an entry shifts both the parents and the slot constants below.
constexpr PartSpec BACK_SPECS[] = {
    {PART_ARM, -20, -67, 128, ON_ACTOR, 0, 0},
    {PART_ARM, 98, 0, 320, 0, 1, 0},
    {PART_LEG, 0, 0, 256, ON_ACTOR, 0, 0},
    {PART_LEG, 112, 0, 256, 2, 1, 0},
    {PART_LEG, 112, 0, 256, 3, 2, 0},
    {PART_KNEE, 0, 0, 0, 3, 1, 0},
    {PART_CANNON, -97, -37, 384, ON_ACTOR, 0, 0},
};
// The hand in slot 5 names the forearm in slot 6 as its parent, so a parent may stand later in the
// list than its child. For the mortars the segment field holds an angle offset instead of a link
// number: -130, -80, -30 and 20 spread the four tubes into a fan.
constexpr PartSpec FRONT_SPECS[] = {
    {PART_LEG, 0, 0, 768, ON_ACTOR, 0, 1},
    {PART_LEG, 112, 0, 768, 0, 1, 1},
    {PART_LEG, 112, 0, 768, 1, 2, 1},
    {PART_KNEE, 0, 0, 0, 1, 0, 1},
    {PART_ARM, -20, -67, 244, ON_ACTOR, 0, 1},
    {PART_ARM, 0, -32, 384, 6, 2, 1},
    {PART_ARM, 98, 0, 384, 4, 1, 1},
    {PART_MORTAR, -3, -154, 384, ON_ACTOR, -130, 1},
    {PART_MORTAR, 22, -154, 384, ON_ACTOR, -80, 1},
    {PART_MORTAR, 47, -154, 384, ON_ACTOR, -30, 1},
    {PART_MORTAR, 72, -154, 384, ON_ACTOR, 20, 1},
    {PART_LASER, -211, -121, 0, ON_ACTOR, 0, 1},
    {PART_TARGET, -97, -37, 0, ON_ACTOR, 0, 0},
};
constexpr int16_t BACK_FOREARM = 1, BACK_HIP = 2, CANNON = 6;
constexpr int16_t FRONT_HIP = 0, FRONT_SHIN = 1, HAND = 5, FRONT_FOREARM = 6, FIRST_MORTAR = 7, LASER = 11;
constexpr int MORTAR_COUNT = 4;

// Walking.
constexpr int16_t MARKER_KIND = 1, TURN_BACK_FRAMES = 64;
// The walking and turning-back speeds are at most 1.6 either way, so the largest change is 3.2. A
// step of 10.2 covers that in one call, and the mech starts, stops and reverses without easing.
constexpr double TURN_BACK_SPEED = 1.6, SPEED_STEP = 10.2, WALK_SPEED = 1.6;
constexpr double KEEP_AWAY = 380.0;
constexpr double BOB_SWING = 52.0;
constexpr int16_t STEP_PAUSE_LAST_FRAME = 2;  // the two hips' pause counts summed
constexpr int16_t PATTERNS = 8, FAR_TARGET_FROM_PATTERN = 6;
constexpr double FAR_TARGET_DX = 120.0;

// The laser's schedule.
constexpr int16_t LASER_REQUESTED = -1, LASER_START = 260, LASER_BEAM_FROM = 80, LASER_AIMS_ABOVE = 160;
constexpr int32_t FIRST_LASER_AGE = 50;
constexpr int16_t FIRST_LASER_UNTIL = 1000, LASER_PERIOD = 1200, LASER_AT = 200;
constexpr int32_t ARMS_QUIET_FRAMES = 120;
constexpr double LASER_AIM_BELOW_PLAYER = 120.0;
constexpr int16_t LASER_AIM_ARC_FROM = 896, TILT_ARC_FROM = 960, TILT_ARC_TO = 0;
constexpr int BODY_TURN = 1;

// Attacks.
constexpr int32_t MORTAR_PERIOD = 320, MORTAR_PAUSE_PERIOD = 8000, MORTAR_FAST_PERIOD = 240;
constexpr int32_t MORTAR_PAUSE_FROM = 3000, MORTAR_PAUSE_TO = 3200;
// One entry for each tube, so the tubes fire one after another, 15 frames apart before the
// difficulty scaling.
constexpr int16_t MORTAR_AT[MORTAR_COUNT] = {60, 75, 90, 105};
constexpr int16_t MORTAR_SHELL = 40;
constexpr int16_t CANNON_PERIOD = 240, CANNON_AT = 60, CANNON_VOLLEY = 55;
constexpr int32_t ARM_CYCLE = 1600;
constexpr int32_t FIRST_WINDOW_FROM = 100, FIRST_WINDOW_TO = 700, SECOND_WINDOW_FROM = 900, SECOND_WINDOW_TO = 1500;
constexpr int16_t FIRST_WINDOW_PERIOD = 320, FIRST_FRONT_AT = 80, FIRST_BACK_AT = 240, FIRST_HAND_AT = 160;
constexpr int16_t SECOND_WINDOW_PERIOD = 840, SECOND_FRONT_AT = 220, SECOND_BACK_AT = 740;
constexpr int16_t SECOND_HAND_AT[] = {100, 340, 580, 820};
constexpr int16_t ARM_SHOT = 100;

// Death.
constexpr int32_t STATE_FALLING = STATE_AFTER_DEATH;
constexpr int16_t LANDING_SHAKE = 60;
constexpr double LAST_BLAST_DX = 30.0, LAST_BLAST_DY = -30.0;
constexpr int32_t SMALL_BLAST_EVERY = 10;

int16_t s(int16_t n) { return scale_interval_by_difficulty(n); }
int16_t long_s(int16_t n) { return scale_interval_by_difficulty_long(n); }

// Period and offset are scaled alike, so an attack keeps its place within the cycle. Unscaled, a
// period of 320 with 60 is met at ages 60, 380 and 700. The check for a positive period guards the
// modulo against zero. The period is narrowed to 16 bits, so it must stay below 32768.
bool age_on(const Actor& a, int32_t period, int16_t at) {
    const int16_t scaled = s(static_cast<int16_t>(period));
    return scaled > 0 && a.age % scaled == s(at);
}

void start_boss(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, BOSS_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), BODY_CIRCLES,
                    int(sizeof BODY_CIRCLES / sizeof BODY_CIRCLES[0]));
    a.hit_mode = HIT_MODE_SHOT_HITS;
    a.contact_knockback = 0.0;
    a.contact_push = BODY_CONTACT_PUSH;
    a.push_left_only = 1;
    a.pattern = 0;
    // Makes the first call of walk pick a direction at once.
    a.substate = CHOOSE_DIRECTION;
    a.subtimer = 0;
    // The boss uses this field as the countdown that keeps its arms quiet; see attack.
    a.player_side_frames = 0;
    a.target_x = player.x;
    set_boxes(a, BODY_ACTIVE_X, BODY_ACTIVE_Y, BODY_DRAW_X, BODY_DRAW_Y);
    a.foot_height = BODY_FOOT_HEIGHT;
    snap_to_ground(a.x, a.y, BODY_FOOT_HEIGHT);
    // Both counts start at 0 so that the parts land in the slots that constants such as CANNON and
    // LASER name.
    a.back_part_count = 0;
    a.front_part_count = 0;
    add_parts(a.back_parts, a.back_part_count, BACK_SPECS, int(sizeof BACK_SPECS / sizeof BACK_SPECS[0]));
    add_parts(a.front_parts, a.front_part_count, FRONT_SPECS, int(sizeof FRONT_SPECS / sizeof FRONT_SPECS[0]));
}

void start_fight(Actor& a) {
    boss_fight = 1;
    music_request = MUSIC_BOSS;
    a.active_margin_x = BODY_ACTIVE_X;
    a.substate = CHOOSE_DIRECTION;
    // The attack schedule is read from age, so it is counted from the start of the fight and not
    // from the time spent waiting for the trigger.
    a.age = 0;
    enemy_gauge_max[0] = enemy_gauge_value[0] = a.hit_points;
}

// +speed walks left (the body faces left), -speed right.
void choose_direction(Actor& a) {
    const bool target_left = a.target_x < a.x;
    // At 380 or more from the remembered spot the mech walks toward it, closer than that it walks
    // away. With the mech at 1000, a spot at 500 is 500 away and gives +1.6, to the left; a spot
    // at 700 is only 300 away and gives -1.6, to the right.
    const bool toward = std::fabs(a.target_x - a.x) >= KEEP_AWAY;
    const bool walk_left = toward ? target_left : !target_left;
    ease_speed(a, SPEED_STEP, walk_left ? WALK_SPEED : -WALK_SPEED);
}

void walk(int slot, Actor& a) {
    turn_back_at_map_marker(map_enemy_pool, static_cast<int16_t>(slot), MARKER_KIND, TURN_BACK_FRAMES, TURN_BACK_SPEED,
                            SPEED_STEP);
    ActorPart& laser = a.front_parts[LASER];
    // The exact comparison with zero works because steps assigns 0.0 during a footfall pause. A
    // request of -1 may therefore wait several frames, and the mech keeps walking meanwhile, as -1
    // is not above zero.
    if (a.speed == 0.0 && laser.fire_timer == LASER_REQUESTED) laser.fire_timer = LASER_START;  // only standing
    if (laser.fire_timer > 0) {
        ease_speed(a, SPEED_STEP, 0.0);
        // Set on each frame of the laser, so that a new direction is chosen as soon as it ends.
        a.substate = CHOOSE_DIRECTION;
    } else if (a.turn_back_frames == 0 && a.substate == CHOOSE_DIRECTION) {
        a.substate = 0;
        choose_direction(a);
    }
}

// Takes the mean of the front hip's angle and the knee's resting angle as the lean of the leg. At
// 256, a quarter of the 1024-step circle, the cosine is 0 and the body is not shifted; the more
// the leg leans to either side, the larger the shift, up to 52. The arms, guns and laser copy this
// offset, so they bob with the body.
void bob(Actor& a) {
    const int hip = a.front_parts[FRONT_HIP].angle;
    const int knee_rest = work_b(a.front_parts[FRONT_SHIN]);
    a.draw_offset_y = static_cast<int16_t>(std::fabs(BOB_SWING * cos_table[wrap_angle((hip + knee_rest) / 2)]));
}

// Each footfall pauses both legs; the last frame of the pause picks the next
// spot to keep away from.
void steps(Actor& a) {
    const int16_t back_pause = a.back_parts[BACK_HIP].fire_timer, front_pause = a.front_parts[FRONT_HIP].fire_timer;
    if (back_pause > 0 || front_pause > 0) a.speed = 0.0;
    // With both legs paused the counts run down together, so 1 + 1 marks the last frame.
    if (back_pause + front_pause == STEP_PAUSE_LAST_FRAME) {
        a.substate = CHOOSE_DIRECTION;
        // The count runs from 0 to 7 and wraps. At 6 and 7 the spot lies 120 to the right of the
        // player, so two pauses in eight shift the distance the mech tries to hold. Between pauses
        // target_x is left alone, and the mech does not react to the player's movement.
        a.pattern = static_cast<int16_t>((a.pattern + 1) % PATTERNS);
        a.target_x = a.pattern >= FAR_TARGET_FROM_PATTERN ? player.x + FAR_TARGET_DX : player.x;
    }
}

void request_laser(Actor& a) {
    // Up to the scaled age of 1000 the one request is at age 50, which is not scaled. After that
    // the cycle takes over: unscaled, 1200 with 200 gives ages 1400 and 2600, while 200 itself is
    // shut out by the early phase. Only the request is made here; walk turns it into a start.
    const bool early = a.age <= s(FIRST_LASER_UNTIL);
    if ((early && a.age == FIRST_LASER_AGE) || (!early && age_on(a, LASER_PERIOD, LASER_AT))) {
        a.front_parts[LASER].fire_timer = LASER_REQUESTED;
    }
}

void tilt_toward(Actor& a, double x, double y, int16_t arc_from) {
    // The body faces left at angle 0, so half a turn is added to the direction of the target. A
    // player straight to the left is at 512, which becomes 1024 and wraps to 0, meaning no tilt.
    // The goal is then held between arc_from and 0: 64 steps for the normal tilt, 128 for the
    // laser. The body turns by one step a call.
    const int16_t away = static_cast<int16_t>(wrap_angle(angle_to_point(a.x, a.y, x, y) + 512));
    const int16_t goal = clamp_angle_to_arc(away, arc_from, TILT_ARC_TO, 0);
    a.angle = static_cast<int16_t>(turn_toward_angle(goal, a.angle, BODY_TURN));
}

// Gives the mortars' rhythm by the age of the fight. Between 3000 and 3200 the period of 8000
// works as a pause: before scaling, those ages divided by 8000 leave themselves as the remainder,
// far from the offsets of 60 to 105, so no tube gets an order. After 3200 the faster period of 240
// applies.
int32_t mortar_period(const Actor& a) {
    if (a.age > MORTAR_PAUSE_TO) return MORTAR_FAST_PERIOD;
    if (a.age > MORTAR_PAUSE_FROM && a.age < MORTAR_PAUSE_TO) return MORTAR_PAUSE_PERIOD;
    return MORTAR_PERIOD;
}

void fire_arms(Actor& a) {
    // The windows are measured in a cycle of 1600, but the beats in them are taken from age
    // itself. Unscaled, the first window gives the hand at 160, the back arm at 240, the front arm
    // at 400, the hand at 480 and the back arm at 560; the front beat at 80 is still outside. In
    // the second window 840 does not divide 1600, so its beats fall elsewhere in the next cycle.
    const int32_t w = a.age % ARM_CYCLE;
    if (w > FIRST_WINDOW_FROM && w < FIRST_WINDOW_TO) {
        const int32_t m = a.age % s(FIRST_WINDOW_PERIOD);
        if (m == s(FIRST_FRONT_AT)) work_a(a.front_parts[FRONT_FOREARM]) = ARM_SHOT;
        if (m == s(FIRST_BACK_AT)) work_a(a.back_parts[BACK_FOREARM]) = ARM_SHOT;
        if (m == s(FIRST_HAND_AT)) work_b(a.front_parts[HAND]) = ARM_SHOT;
    } else if (w > SECOND_WINDOW_FROM && w < SECOND_WINDOW_TO) {
        const int32_t m = a.age % s(SECOND_WINDOW_PERIOD);
        if (m == s(SECOND_FRONT_AT)) work_a(a.front_parts[FRONT_FOREARM]) = ARM_SHOT;
        if (m == s(SECOND_BACK_AT)) work_a(a.back_parts[BACK_FOREARM]) = ARM_SHOT;
        for (int16_t at : SECOND_HAND_AT) {
            if (m == s(at)) work_b(a.front_parts[HAND]) = ARM_SHOT;
        }
    }
}

void attack(Actor& a) {
    const ActorPart& laser = a.front_parts[LASER];
    // Any laser value other than 0 silences the other weapons, a waiting request of -1 included.
    // The quiet count is refilled on each such frame, so the arms stay silent for about 120 frames
    // longer than the cannon and the mortars.
    if (laser.fire_timer != 0 || a.age <= FIRST_LASER_AGE) {
        a.player_side_frames = ARMS_QUIET_FRAMES;
        // The body follows the player while the timer runs from 260 down to 161 and then holds its
        // angle. The beam starts at 80, so its line is fixed 80 frames ahead and the player can
        // leave it.
        if (laser.fire_timer > LASER_AIMS_ABOVE) {
            tilt_toward(a, player.x, player.y + LASER_AIM_BELOW_PLAYER, LASER_AIM_ARC_FROM);
        }
        return;
    }
    if (a.player_side_frames > 0) --a.player_side_frames;
    if (a.age % long_s(CANNON_PERIOD) == long_s(CANNON_AT)) a.back_parts[CANNON].fire_timer = CANNON_VOLLEY;
    const int32_t period = mortar_period(a);
    for (int i = 0; i < MORTAR_COUNT; ++i) {
        if (age_on(a, period, MORTAR_AT[i])) a.front_parts[FIRST_MORTAR + i].fire_timer = MORTAR_SHELL;
    }
    if (a.player_side_frames == 0) fire_arms(a);
    // The front tips down toward a player below it, never up.
    tilt_toward(a, player.x, player.y, TILT_ARC_FROM);
}

void fight(int slot, Actor& a) {
    // The music request doubles as the mark that the fight has begun: start_fight runs on any
    // frame that finds another value in it.
    if (music_request != MUSIC_BOSS) start_fight(a);
    walk(slot, a);
    bob(a);
    // Runs after walk and before the physics, so a footfall stops the mech on the same frame, and
    // walk sees the zero speed on the next one.
    steps(a);
    request_laser(a);
    attack(a);
    apply_walker_physics(map_enemy_pool, static_cast<int16_t>(slot), a.speed, 0);
    enemy_gauge_value[0] = a.hit_points;
}

void start_falling(Actor& a) {
    explode_medium(a.x, a.y, 1, 1);
    // Half of 243 is 121.5, the distance fall lets the wreck drop before it takes the rest of the
    // height away.
    a.foot_height /= 2.0;
    a.vy = 0.0;
    a.state = STATE_FALLING;
    a.airborne_frames = 1;
    a.age = 0;
    a.target_x = 0.0;  // the distance fallen
    a.frame = 1;
    // Keeps the tilt the body had when it was shot down for the rest of the fall.
    a.ground_slope = a.angle;
    enemy_gauge_value[0] = 0;
    request_sound(SOUND_MECH_DOWN);
}

// Along the slope to the ground, the second set's debris at the touchdown.
constexpr WreckSink WRECK_SINK = {1, -1.0, SMALL_BLAST_EVERY, LAST_BLAST_DX, LAST_BLAST_DY, 1, LANDING_SHAKE};

void fall(int slot, Actor& a) {
    // Adds up the distance fallen. Once it passes the remaining foot height of 121.5, that height
    // becomes 0, so the ground is now met by the body's own position and the wreck sinks as if the
    // legs had given way.
    a.target_x += a.vy;
    if (a.foot_height > 0.0 && a.foot_height < a.target_x) a.foot_height = 0.0;
    sink_boss_wreck(slot, WRECK_SINK);
}

}  // namespace

void stage4_boss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    // A separate test, so a new boss is set up and goes on to the active branch in the same call.
    // The later states are an else chain: the call that starts the fall does not yet move the
    // wreck.
    if (a.state == STATE_NEW) start_boss(slot);
    if (a.state == STATE_ACTIVE) {
        // Before its trigger the boss is set up with all its parts but does nothing here.
        if (boss_triggers[2] != 1) return;
        fight(slot, a);
    } else if (a.state == STATE_DYING) {
        start_falling(a);
    } else if (a.state == STATE_FALLING) {
        fall(slot, a);
    }
}

// ---- dust streak ----------------------------------------------------------------------

namespace {

constexpr int32_t STREAK_HIT_POINTS = 45;
constexpr double STREAK_SPEED = 96.0;
constexpr int16_t STREAK_HEADING = 768;
constexpr int32_t STREAK_ACTIVE_X = 160, STREAK_ACTIVE_Y = 320, STREAK_DRAW_X = 80, STREAK_DRAW_Y = 240;

}  // namespace

void stage4_dust_streak_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) {
        a.state = STATE_ACTIVE;
        set_hit_points(a, STREAK_HIT_POINTS);
        a.frame = 0;
        a.vx = a.vy = 0.0;
        a.speed = STREAK_SPEED;
        a.airborne_frames = 0;
        a.heading = STREAK_HEADING;
        clear_actor_hit_circles(spawned_unit_pool, static_cast<uint16_t>(slot));
        a.hit_mode = 0;
        a.pattern = -1;
        a.substate = -1;
        a.subtimer = -1;
        set_boxes(a, STREAK_ACTIVE_X, STREAK_ACTIVE_Y, STREAK_DRAW_X, STREAK_DRAW_Y);
        a.foot_height = 0.0;
        // The first call only sets the streak up; it starts to move on the second.
        return;
    }
    // A streak lives only while there is dust: when the level reaches 0 it is removed, wherever it
    // is.
    if (stage_timeline <= 0) {
        a.state = STATE_FREE;
        return;
    }
    // The position is changed directly by 96 a frame, with vx and vy left at 0. The blend follows
    // the dust level, so the streaks thicken and fade together with the fog.
    a.x -= STREAK_SPEED;
    a.blend = static_cast<int16_t>(stage_timeline);
}

// ---- legs and knee plates ---------------------------------------------------------------

namespace {

constexpr BigWalkerStride STRIDE = {96, 240, 176, false};
constexpr int16_t EFFECT_BLAST = 1;

}  // namespace

void stage4_boss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_big_walker_leg(parts, index);
    // Once it is falling a leg no longer takes part in the stride and topples on its own. Below
    // that state it keeps walking.
    if (p.state >= STATE_FALLING) {
        topple_big_walker_leg(pool, slot, parts, index);
        return;
    }
    walk_big_walker_leg(pool, slot, parts, index, STRIDE);
}

void stage4_boss_knee_update(Actor*, uint16_t, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_part(p);
    if (p.state < STATE_DYING) {
        p.frame = p.segment;
        if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return;
    }
    // A second test and not an else, because attaching can pass the body's death on to the plate.
    // The blast then appears at the place just worked out, and the plate is freed in the same
    // call.
    if (p.state >= STATE_DYING) {
        spawn_effect(EFFECT_BLAST, p.x, p.y, 0, 0, 0.0, EFFECT_UPPER_LAYER);
        p.state = STATE_FREE;
    }
}

// ---- arms ---------------------------------------------------------------------------------

namespace {

constexpr int16_t SHOULDER = 0, FOREARM = 1, ARM_HAND = 2;
constexpr int32_t BACK_ARM_FRAMES = 2, HAND_FRAME = 4;
constexpr double BACK_ARM_AIM_DX = 100.0;
constexpr int16_t ARM_ARC_FROM = 320, ARM_ARC_TO = 576;
constexpr int SHOULDER_LEAD = 180;
constexpr int FRONT_SHOULDER_TURN = 2, BACK_SHOULDER_TURN = 3, FOREARM_TURN = 1;
constexpr int BULLET_MUZZLE_GLOW = 19, BULLET_SPARK_SHOT = 24, BULLET_GROUND_BOMB = 4;
constexpr double ARM_MUZZLE_ALONG = 186.0, ARM_MUZZLE_ACROSS = 8.0;
constexpr int16_t ARM_GLOW = 100;
constexpr double ARM_SHOT_SPEED = 6.4, ARM_SHOT_RECOIL = 16.0;
constexpr double BOMB_ALONG = 80.0, BOMB_ACROSS = -34.0;
constexpr double BOMB_SPEED = 5.2, BOMB_RECOIL = 32.0;
constexpr int16_t EFFECT_BIG_PUFF = 0;
constexpr double SHOULDER_PUFF_ALONG = 48.0;
constexpr double FOREARM_BLASTS_ALONG[] = {-64.0, 32.0, 128.0};

// A glow of kind 19 tied to the part, starting at its first frame.
void attach_glow(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, double along, double across,
                 int16_t param) {
    const ActorPart& p = parts[index];
    const int16_t glow = spawn_enemy_bullet(BULLET_MUZZLE_GLOW, p.angle, 0.0, p.x, p.y, 0);
    if (glow < 0) return;
    enemy_bullet_pool[glow].variant = 1;
    attach_enemy_bullet(glow, static_cast<int16_t>(slot), static_cast<int16_t>(index), along, across, pool, parts,
                        param);
}

// One large spark shot, 98 frames after the body's order.
void arm_large_shot(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // An order is exactly 100, so the glow is started once, on the first call. The count then
    // reaches 1 on the 99th call and the shot leaves; one more call brings it to 0, the idle
    // value.
    if (work_a(p) == ARM_SHOT) {
        p.firing = 1;
        attach_glow(pool, slot, parts, index, ARM_MUZZLE_ALONG, ARM_MUZZLE_ACROSS, ARM_GLOW);
    }
    if (work_a(p) <= 0) return;
    --work_a(p);
    if (work_a(p) != 1) return;
    p.firing = 0;
    p.recoil = ARM_SHOT_RECOIL;
    // The arm is drawn shifted by the body's bob, so the same shift is added to the muzzle;
    // otherwise the shot would leave beside the drawn barrel.
    const double from_y = p.y + p.draw_offset_y;
    const int16_t shot = spawn_enemy_bullet(BULLET_SPARK_SHOT, p.angle, scale_speed_by_difficulty(ARM_SHOT_SPEED),
                                            offset_x_by_angle(p.x, ARM_MUZZLE_ALONG, ARM_MUZZLE_ACROSS, p.angle),
                                            offset_y_by_angle(from_y, ARM_MUZZLE_ALONG, ARM_MUZZLE_ACROSS, p.angle), 0);
    if (shot < 0) {
        work_a(p) = 0;
        p.recoil = 0.0;
    }
}

// The ground bomb from the hand; the fight's first one breaks the barrier.
void hand_bomb(ActorPart& p) {
    // Counts down like the forearm's shot but in work_b, and is set to 0 as soon as the bomb is
    // thrown, whether or not a bullet was made.
    if (work_b(p) <= 0) return;
    --work_b(p);
    if (work_b(p) != 1) return;
    if (!map_barrier_cleared) clear_map_barrier();
    p.recoil = BOMB_RECOIL;
    const int16_t bomb = spawn_enemy_bullet(BULLET_GROUND_BOMB, p.angle, scale_speed_by_difficulty(BOMB_SPEED),
                                            offset_x_by_angle(p.x, BOMB_ALONG, BOMB_ACROSS, p.angle),
                                            offset_y_by_angle(p.y, BOMB_ALONG, BOMB_ACROSS, p.angle), 0);
    if (bomb < 0) p.recoil = 0.0;
    work_b(p) = 0;
}

// The front arm aims at the player, the back arm 100 to the right of the player, so the two do not
// fire along the same line. The result is held to the arc from 320 to 576, with the body's angle
// passed along as its tilt. Shoulder and forearm both start from this aim.
int16_t arm_aim(const Actor& body, const ActorPart& p) {
    const double x = p.variant == 1 ? player.x : player.x + BACK_ARM_AIM_DX;
    const int16_t to = static_cast<int16_t>(angle_to_point(p.x, p.y, x, player.y));
    return clamp_angle_to_arc(to, ARM_ARC_FROM, ARM_ARC_TO, body.angle);
}

// The shoulder hangs on the body, the forearm and hand on their parent part. The shoulder's goal
// lies 180 steps behind the aim, which bends the elbow: for an aim of 512 it is 332. The forearm
// turns toward the aim itself by one step a call, and the hand copies the forearm's angle. On
// false the segment has no valid place this frame, and the caller does not fire.
bool aim_arm_segment(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    if (p.segment == SHOULDER) {
        if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1))
            return false;
        const int goal = wrap_angle(arm_aim(body, p) - SHOULDER_LEAD);
        if (p.variant == 1) {
            p.angle = static_cast<int16_t>(turn_toward_angle(goal, p.angle, FRONT_SHOULDER_TURN));
        } else if (p.age % 2 == 0) {
            // Three steps every second frame average 1.5 a frame against 2 for the front shoulder,
            // so the back arm follows more slowly.
            p.angle = static_cast<int16_t>(turn_toward_angle(goal, p.angle, BACK_SHOULDER_TURN));
        }
        return true;
    }
    if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return false;
    if (p.segment == FOREARM) {
        p.angle = static_cast<int16_t>(turn_toward_angle(arm_aim(body, p), p.angle, FOREARM_TURN));
    } else {
        p.angle = parts[p.parent_part].angle;
    }
    return true;
}

void break_arm_segment(ActorPart& p) {
    // The effects belong to age 0. On a later call, with the age counted up, the segment is freed,
    // so they appear once. The hand has no effect of its own and just disappears.
    if (p.age != 0) {
        p.state = STATE_FREE;
        return;
    }
    if (p.segment == SHOULDER) {
        spawn_effect(EFFECT_BIG_PUFF, offset_x_by_angle(p.x, SHOULDER_PUFF_ALONG, 0.0, p.angle),
                     offset_y_by_angle(p.y, SHOULDER_PUFF_ALONG, 0.0, p.angle), 0, 0, 0.0, EFFECT_UPPER_LAYER);
    } else if (p.segment == FOREARM) {
        for (double along : FOREARM_BLASTS_ALONG) {
            explode_medium(offset_x_by_angle(p.x, along, 0.0, p.angle), offset_y_by_angle(p.y, along, 0.0, p.angle), 1,
                           1);
        }
    }
}

}  // namespace

void stage4_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        clear_part_hit_circles(parts, index);
        // The front shoulder and forearm use frames 0 and 1, the back ones 2 and 3, and the hand
        // uses 4.
        p.frame = p.segment == ARM_HAND ? HAND_FRAME : p.segment + (p.variant == 1 ? 0 : BACK_ARM_FRAMES);
    }
    if (p.state == STATE_DYING) {
        p.state = STATE_FALLING;
        // break_arm_segment needs age 0 to show its effects, and it runs in this same call.
        p.age = 0;
    }
    if (p.state >= STATE_FALLING) {
        break_arm_segment(p);
        return;
    }
    if (!aim_arm_segment(pool, slot, parts, index)) return;
    // Must come before the shot below, which adds this offset to its starting height.
    p.draw_offset_y = pool[slot].draw_offset_y;
    if (p.state == STATE_FALLING) {  // the body's fall reached it through the attachment
        break_arm_segment(p);
        return;
    }
    if (p.segment == FOREARM) arm_large_shot(pool, slot, parts, index);
    if (p.segment == ARM_HAND) hand_bomb(p);
}

// ---- shell cannon and mortars ---------------------------------------------------------------

namespace {

constexpr int16_t CANNON_ARC_FROM = 320, CANNON_ARC_TO = 512;
constexpr double CANNON_AIM_STEP_X = 40.0;
constexpr int CANNON_TURN = 4;
constexpr int16_t VOLLEYS = 4;
constexpr double CANNON_GLOW_ALONG = 62.0;
constexpr int16_t CANNON_GLOW = 60;
constexpr int16_t ROCKETS_BELOW = 25, ROCKET_EVERY = 12;
constexpr double ROCKET_ALONG = 64.0, ROCKET_SPEED = 5.6, CANNON_RECOIL = 4.0;
constexpr int BULLET_ROCKET = 22;

constexpr int LID_EVERY = 3;
constexpr int32_t LID_OPEN_FRAME = 3;
constexpr int16_t SHELL_AT = 8;
constexpr int BULLET_MORTAR_SHELL = 3;
constexpr double SHELL_SPEED = 4.8;

void cannon_volley(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.fire_timer == CANNON_VOLLEY) {
        // The step goes through 0 to 3 and shifts the aim by 0, 40, 80 or 120 to the right of the
        // player. The barrel is held still during a volley, so the new step takes effect with the
        // aiming that follows it.
        work_a(p) = static_cast<int16_t>((work_a(p) + 1) % VOLLEYS);
        p.firing = 1;
        attach_glow(pool, slot, parts, index, CANNON_GLOW_ALONG, 0.0, CANNON_GLOW);
    }
    p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
    // Tested after the decrement, so rockets leave at 24, 12 and 0: three in a volley that starts
    // at 55, the first of them 31 calls after the order.
    if (p.fire_timer >= ROCKETS_BELOW || p.fire_timer % ROCKET_EVERY != 0) return;
    p.recoil = CANNON_RECOIL;
    const double from_y = p.y + p.draw_offset_y;
    const int16_t rocket = spawn_enemy_bullet(BULLET_ROCKET, p.angle, scale_speed_by_difficulty(ROCKET_SPEED),
                                              offset_x_by_angle(p.x, ROCKET_ALONG, 0.0, p.angle),
                                              offset_y_by_angle(from_y, ROCKET_ALONG, 0.0, p.angle), 1);
    if (rocket < 0) {  // refused off screen: the volley ends
        p.fire_timer = 0;
        p.recoil = 0.0;
    }
}

}  // namespace

void stage4_boss_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        clear_part_hit_circles(parts, index);
    }
    if (p.state != STATE_ACTIVE ||
        !attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) {
        return;
    }
    // The state was active before the attachment, so a change seen here came from the attachment,
    // and the cannon goes with the body.
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    const Actor& body = pool[slot];
    p.draw_offset_y = body.draw_offset_y;
    p.frame = 0;
    // The barrel is aimed only between volleys. During one it keeps its angle, so all the rockets
    // leave in the same direction.
    if (p.fire_timer == 0) {
        const int16_t to =
            static_cast<int16_t>(angle_to_point(p.x, p.y, player.x + CANNON_AIM_STEP_X * work_a(p), player.y));
        const int16_t goal = clamp_angle_to_arc(to, CANNON_ARC_FROM, CANNON_ARC_TO, body.angle);
        p.angle = static_cast<int16_t>(turn_toward_angle(goal, p.angle, CANNON_TURN));
    }
    if (p.fire_timer > 0) {
        cannon_volley(pool, slot, parts, index);
    } else {
        p.firing = 0;
    }
}

void stage4_boss_mortar_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        clear_part_hit_circles(parts, index);
    }
    const Actor& body = pool[slot];
    // The tubes are placed without a result to check, so they read the body's state themselves and
    // vanish as soon as it is no longer active.
    if (body.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.angle = body.angle;
    p.draw_offset_y = body.draw_offset_y;
    if (p.fire_timer > 0) {
        // The lid opens by one frame on each third frame of age and stops at 3. From 40 down to 8
        // there are 32 frames, so it is fully open before the shell leaves, and it closes only
        // when the timer has run out.
        if (p.age % LID_EVERY == 0 && p.frame < LID_OPEN_FRAME) ++p.frame;
        p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
        if (p.fire_timer == SHELL_AT) {
            // With the body level, the offsets of -130, -80, -30 and 20 give the angles 638, 688,
            // 738 and 788 after wrapping. A tilt of the body turns the whole fan with it. The
            // shell's speed is not scaled by difficulty.
            spawn_enemy_bullet(BULLET_MORTAR_SHELL, static_cast<int16_t>(wrap_angle(p.angle + p.segment - 256)),
                               SHELL_SPEED, p.x, p.y, 0);
        }
    } else if (p.age % LID_EVERY == 0 && p.frame > 0) {
        --p.frame;
    }
}

// ---- giant laser ------------------------------------------------------------------------------

namespace {

constexpr int BULLET_CHARGE_PULSE = 8, BULLET_BEAM = 15, BULLET_CHARGE_FLAME = 16, BULLET_CHARGE_PARTICLE = 17,
              BULLET_CHARGE_GLOW = 18;
constexpr int16_t CHARGE_FLAME_SIZE = 100, CHARGE_PARTICLE_SIZE = 100, CHARGE_GLOW_SIZE = 100;
constexpr double PULSE_SPEED = 15.0, BEAM_SPEED = 45.0;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int16_t DUST_START = 32, DUST_HIGH = 192, DUST_LOW = 96, DUST_LOW_BELOW = 64;
constexpr int32_t DUST_RISE = 16, DUST_FALL = 2;
constexpr int16_t BEAM_SHAKE = 4;
constexpr int BEAM_FRAME_EVERY = 3, BEAM_FRAMES = 4;
constexpr int16_t DUST_STREAK = 13;
constexpr double STREAK_SCREEN_X = 740.0, STREAK_SCREEN_TOP = 30.0;
constexpr int STREAK_ROWS = 361;

// Makes a bullet at the part's position and ties it to the part with no offset. A negative result
// is passed on, so a caller must check it before using it as an index.
int16_t spawn_tied(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int kind, double speed,
                   int16_t param) {
    const ActorPart& p = parts[index];
    const int16_t b = spawn_enemy_bullet(kind, p.angle, speed, p.x, p.y, 0);
    if (b >= 0) {
        attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), 0.0, 0.0, pool, parts, param);
    }
    return b;
}

// Runs while the timer goes from 260 to 81, so the charge lasts 180 frames. A pulse is made on
// each of them and a particle on each even age.
void charge(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.firing = 1;
    spawn_tied(pool, slot, parts, index, BULLET_CHARGE_PULSE, PULSE_SPEED, 0);
    if (p.age % 2 == 0) spawn_tied(pool, slot, parts, index, BULLET_CHARGE_PARTICLE, 0.0, CHARGE_PARTICLE_SIZE);
    p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
}

// The beam raises the dust toward 192, then 96 for its last 63 frames.
void beam(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // True on the beam's first frame only. The dust starts at 32 and rises by 16 a frame, so it
    // reaches 192 after 10 frames; when the goal drops to 96, six frames bring it down again.
    if (p.fire_timer == LASER_BEAM_FROM) {
        request_sound(SOUND_ENEMY_SHOT_8);
        spawn_tied(pool, slot, parts, index, BULLET_CHARGE_GLOW, 0.0, CHARGE_GLOW_SIZE);
        stage_timeline = DUST_START;
        stage_event_value = DUST_HIGH;
    }
    if (p.fire_timer < DUST_LOW_BELOW) stage_event_value = DUST_LOW;
    p.firing = 1;
    // The beam is built from a new segment on each frame. On ages divisible by 3 the segment gets
    // an image, cycling through 0 to 3: age 12 gives 0 and age 15 gives 1. The others get -1 and
    // are not drawn. At a speed of 45 the drawn pieces are 135 apart.
    const int16_t segment = spawn_tied(pool, slot, parts, index, BULLET_BEAM, BEAM_SPEED, 0);
    if (segment >= 0) {
        enemy_bullet_pool[segment].frame =
            p.age % BEAM_FRAME_EVERY == 0 ? (p.age / BEAM_FRAME_EVERY) % BEAM_FRAMES : -1;
    }
    start_screen_shake(BEAM_SHAKE);
    stage_timeline = approach_value_int(stage_timeline, DUST_RISE, stage_event_value);
    p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
}

void blow_dust_streak(const ActorPart& p) {
    // The dust level is the only condition besides the even age, so streaks keep coming after the
    // beam has ended, until the dust has settled.
    if (stage_timeline <= 0 || p.age % 2 != 0) return;
    const int r = rt::rand();
    // Subtracting the scroll turns a screen position into a map position. The streak starts at 740
    // across and at a random row from 30 to 390.
    spawn_spawned_unit(-scroll_x + STREAK_SCREEN_X, -scroll_y + STREAK_SCREEN_TOP + r % STREAK_ROWS, DUST_STREAK, 0,
                       NO_SLOT);
}

}  // namespace

void stage4_boss_laser_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        clear_part_hit_circles(parts, index);
        p.frame = 0;
        p.facing = 0;
    }
    if (p.state >= STATE_DYING) {
        p.state = STATE_FREE;
        return;
    }
    // The body is at angle 0 when facing left, while the laser's angle is the direction of fire,
    // so half a turn is added.
    p.angle = static_cast<int16_t>(wrap_angle(pool[slot].angle + 512));
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    if (p.state >= STATE_DYING) {  // the body's death reached it through the attachment
        p.state = STATE_FREE;
        return;
    }
    p.draw_offset_y = pool[slot].draw_offset_y;
    // The start value is seen for one frame, as charge counts it down right after. The beam's stop
    // and step values are reset here so that nothing from an earlier beam shortens this one.
    if (p.fire_timer == LASER_START) {
        spawn_tied(pool, slot, parts, index, BULLET_CHARGE_FLAME, 0.0, CHARGE_FLAME_SIZE);
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = p.beam_steps_last = 0;
        request_sound(SOUND_CHARGE);
    }
    if (p.fire_timer > LASER_BEAM_FROM) {
        charge(pool, slot, parts, index);
    } else if (p.fire_timer > 0) {
        beam(pool, slot, parts, index);
    } else {
        // With no laser running, or only a request waiting, the dust sinks by 2 a frame: from 96
        // it takes 48 frames to clear.
        stage_timeline = approach_value_int(stage_timeline, DUST_FALL, 0);
        p.firing = 0;
    }
    blow_dust_streak(p);
}
