// The stage-1 boss, a six-legged walking machine with two gun arms, a crab
// launcher and jet exhausts under its feet. It walks back and forth across
// its arena once the player passes trigger 1; its two arms are its life, and
// when they are shot away it burns, folds its legs, sinks and wins the stage.
#include <cmath>
#include <cstdlib>

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "services/sound.h"
#include "stages/shared/boss_finish.h"
#include "stages/stage1/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// The body's set-up.
constexpr int32_t BODY_HIT_POINTS = 1;
constexpr double BODY_START_SPEED = 1.0;
constexpr HitCircle BODY_CIRCLES[] = {{35, -128, 52}, {50, -55, 39}, {58, 39, 33}, {48, 128, 34}, {25, 49, -48}};
constexpr int16_t HIT_MODE_BLOCKS = 4;
constexpr double BODY_CONTACT_PUSH = 4.0;
constexpr int16_t FIRST_PATTERN = 4;
constexpr int32_t BODY_ACTIVE_X = 8000, BODY_ACTIVE_Y = 600, BODY_DRAW_X = 440, BODY_DRAW_Y = 600;
constexpr double FOOT_HEIGHT_ALIVE = 271.0, FOOT_HEIGHT_DEAD = 40.0;

// Parts.
constexpr int16_t PART_OUTER_LEG = 20, PART_MIDDLE_LEG = 21, PART_ARM = 22, PART_ARM_GUN = 23, PART_LAUNCHER = 28,
                  PART_EXHAUST = 30, PART_FATAL = 12, PART_TARGET = 13;
constexpr int16_t NO_PARENT = -1;
// The fifth value is the parent's row in this same table: the exhaust in row 17 hangs on the foot
// in row 8. Adding or moving rows means correcting these values and the index constants below.
// Guns stand before their arms, and each foot directly after its knee; the gun and exhaust updates
// rely on that.
constexpr PartSpec FRONT_SPECS[] = {
    {PART_FATAL, 30, -60, 0, NO_PARENT, 0, 0},
    {PART_LAUNCHER, -51, 2, 0, NO_PARENT, 0, 0},
    {PART_ARM_GUN, 0, 54, 0, 3, 0, 0},
    {PART_ARM, -108, 43, 0, NO_PARENT, 0, 0},
    {PART_ARM_GUN, 0, 54, 0, 5, 1, 0},
    {PART_ARM, 105, 43, 0, NO_PARENT, 1, 0},
    {PART_OUTER_LEG, -151, 55, 256, NO_PARENT, 0, 0},
    {PART_OUTER_LEG, 84, 0, 256, 6, 2, 0},
    {PART_OUTER_LEG, 84, 0, 256, 7, 4, 0},
    {PART_OUTER_LEG, 139, 55, 256, NO_PARENT, 1, 0},
    {PART_OUTER_LEG, 84, 0, 256, 9, 3, 0},
    {PART_OUTER_LEG, 84, 0, 256, 10, 5, 0},
    {PART_MIDDLE_LEG, -6, 55, 512, NO_PARENT, 0, 0},
    {PART_MIDDLE_LEG, 84, 0, 512, 12, 1, 0},
    {PART_MIDDLE_LEG, 84, 0, 512, 13, 2, 0},
    {PART_TARGET, -105, 84, 0, NO_PARENT, 0, 0},
    {PART_TARGET, 101, 84, 0, NO_PARENT, 0, 0},
    {PART_EXHAUST, 271, 4, 256, 8, 0, 1},
    {PART_EXHAUST, 271, -4, 256, 11, 0, 1},
    {PART_EXHAUST, 271, 0, 256, 14, 0, 1},
};
// Parent rows count from the start of this table, not the front one. Segment numbers carry on from
// the front legs, 3 to 5 for middle and 6 to 11 for outer, which is how the leg code knows to give
// these no hit circles.
constexpr PartSpec BACK_SPECS[] = {
    {PART_MIDDLE_LEG, -6, 55, 0, NO_PARENT, 3, 0},
    {PART_MIDDLE_LEG, 84, 0, 0, 0, 4, 0},
    {PART_MIDDLE_LEG, 84, 0, 0, 1, 5, 0},
    {PART_OUTER_LEG, -151, 55, 768, NO_PARENT, 6, 0},
    {PART_OUTER_LEG, 84, 0, 768, 3, 8, 0},
    {PART_OUTER_LEG, 84, 0, 768, 4, 10, 0},
    {PART_OUTER_LEG, 139, 55, 768, NO_PARENT, 7, 0},
    {PART_OUTER_LEG, 84, 0, 768, 6, 9, 0},
    {PART_OUTER_LEG, 84, 0, 768, 7, 11, 0},
    {PART_EXHAUST, 271, 4, 256, 5, 0, 0},
    {PART_EXHAUST, 271, -4, 256, 8, 0, 0},
    {PART_EXHAUST, 271, 0, 256, 2, 0, 0},
};
// Rows of FRONT_SPECS, used directly as indexes into front_parts.
constexpr int16_t LAUNCHER = 1, LEFT_GUN = 2, LEFT_ARM = 3, RIGHT_GUN = 4, RIGHT_ARM = 5, GAIT_LEG = 6;

// Walking.
constexpr int16_t MARKER_KIND = 1, TURN_BACK_FRAMES = 64;
constexpr double TURN_BACK_SPEED = 1.0, TURN_BACK_STEP = 0.2;
constexpr double SHORT_WALK = 480.0, LONG_WALK = 1280.0;
constexpr double REACHED_WITHIN = 40.0;
constexpr double WALK_SPEED = 1.0, WALK_STEP = 0.2;
// Both a signal and a lock: walk picks a new pattern when the counter stands at exactly this
// value, and attack counts it down so that no other choice is made until it is back at zero.
constexpr int32_t CHOOSE_COUNTDOWN = 80;
constexpr double ARENA_MIDDLE_X = 10520.0;
constexpr double PLAYER_FAR = 320.0;

// Attacks.
constexpr int16_t CRAB_PERIOD = 1000;
constexpr int16_t CRAB_AT[] = {100, 500};
constexpr int16_t EXTRA_CRAB_AT[] = {300, 700};
// Compares the sum of both guns' states, so the loss of either one is enough to bring the extra
// crabs.
constexpr int32_t BOTH_GUNS_ACTIVE = 2 * STATE_ACTIVE;
constexpr int16_t GUN_PERIOD_EASY = 320, GUN_PERIOD_HARD = 200;
constexpr int16_t LEFT_GUN_AT = 40, RIGHT_GUN_AT = 140;
constexpr int16_t GUN_BURST = 70;

// Bob and death.
constexpr double BOB_SWING = 8.0;
constexpr int16_t BOB_CENTRE = 4;
constexpr int16_t SLOPE_TURN = 8;
// Follows STATE_DYING once the one-time death effects are done. A broken arm uses it too, while it
// hangs smoking on the hull.
constexpr int32_t STATE_SINKING = 4;
constexpr double SINK_DROP = 4.0;
constexpr int32_t BURN_FRAMES = 80;
constexpr int16_t EFFECT_SMALL_SMOKE = 23, EFFECT_PUFF = 0;
constexpr int16_t LANDING_SHAKE = 60;
constexpr double LAST_BLAST_DX = 30.0, LAST_BLAST_DY = -30.0;
constexpr int SMOKE_EVERY = 8;
constexpr double SMOKE_DX = 30.0, SMOKE_DY = -60.0;
constexpr int16_t SMOKE_ALONG = 6, SMOKE_ACROSS = 7;

int32_t arm_life(const Actor& a) { return a.front_parts[LEFT_ARM].hit_points + a.front_parts[RIGHT_ARM].hit_points; }

void mirror_gauges(const Actor& a) {
    enemy_gauge_value[0] = a.front_parts[LEFT_ARM].hit_points;
    enemy_gauge_value[1] = a.front_parts[RIGHT_ARM].hit_points;
}

void start_boss(int slot) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, BODY_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = BODY_START_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(map_enemy_pool, static_cast<int16_t>(slot), BODY_CIRCLES,
                    int(sizeof BODY_CIRCLES / sizeof BODY_CIRCLES[0]));
    a.hit_mode = HIT_MODE_BLOCKS;
    a.contact_knockback = 0.0;
    a.contact_push = BODY_CONTACT_PUSH;
    a.push_no_up = 1;
    a.pattern = FIRST_PATTERN;
    a.substate = 0;
    a.subtimer = 0;
    a.target_x = 0.0;
    set_boxes(a, BODY_ACTIVE_X, BODY_ACTIVE_Y, BODY_DRAW_X, BODY_DRAW_Y);
    a.foot_height = FOOT_HEIGHT_ALIVE;
    snap_to_ground(a.x, a.y, FOOT_HEIGHT_ALIVE);
    // add_parts appends and advances the counts, so they start from zero.
    a.front_part_count = 0;
    a.back_part_count = 0;
    add_parts(a.front_parts, a.front_part_count, FRONT_SPECS, int(sizeof FRONT_SPECS / sizeof FRONT_SPECS[0]));
    add_parts(a.back_parts, a.back_part_count, BACK_SPECS, int(sizeof BACK_SPECS / sizeof BACK_SPECS[0]));
    a.target_x = player.x;
}

void start_fight(Actor& a) {
    // Runs on the first fighting frame, with the boss music request doubling as the "already
    // started" mark. The arms must have had their first update by then, because the gauge maxima
    // are copied from their hit points.
    a.active_margin_x = BODY_ACTIVE_X;
    boss_fight = 1;
    music_request = MUSIC_BOSS;
    enemy_gauge_max[0] = enemy_gauge_value[0] = a.front_parts[LEFT_ARM].hit_points;
    enemy_gauge_max[1] = enemy_gauge_value[1] = a.front_parts[RIGHT_ARM].hit_points;
}

double walk_target(const Actor& a) {
    // For patterns 0 to 3, bit 0 picks the direction and bit 1 the long distance. The opening
    // pattern, 4, falls to the default and heads for the player.
    switch (a.pattern) {
    case 0: return a.x - SHORT_WALK;
    case 1: return a.x + SHORT_WALK;
    case 2: return a.x - LONG_WALK;
    case 3: return a.x + LONG_WALK;
    default: return player.x;
    }
}

void walk(int slot, Actor& a) {
    const int16_t turn_back_before = a.turn_back_frames;
    turn_back_at_map_marker(map_enemy_pool, static_cast<int16_t>(slot), MARKER_KIND, TURN_BACK_FRAMES, TURN_BACK_SPEED,
                            TURN_BACK_STEP);
    if (a.turn_back_frames == 0) {
        // subtimer at zero means a new leg of the walk, so the target is fixed once and does not
        // drift as the boss moves.
        if (a.subtimer == 0) a.target_x = walk_target(a);
        if (std::fabs(a.target_x - a.x) >= REACHED_WITHIN) {
            // Positive speed leads toward smaller x, hence the sign. From rest the change of 0.2 a
            // frame needs five frames to reach full speed.
            ease_speed(a, WALK_STEP, a.target_x <= a.x ? WALK_SPEED : -WALK_SPEED);
        } else {
            ease_speed(a, WALK_STEP, 0.0);
            if (a.substate == 0) a.substate = CHOOSE_COUNTDOWN;
        }
        ++a.subtimer;
    } else if (turn_back_before == 0 && a.substate == 0) {
        a.substate = CHOOSE_COUNTDOWN;
    }
    if (a.substate == CHOOSE_COUNTDOWN) {
        a.pattern =
            static_cast<int16_t>((a.x < ARENA_MIDDLE_X ? 1 : 0) + (std::fabs(player.x - a.x) >= PLAYER_FAR ? 2 : 0));
        a.subtimer = 0;
    }
}

bool at_beat(const Actor& a, int16_t period, int16_t at) {
    // Period and beat are scaled alike, so the rhythm keeps its proportions at each difficulty.
    // The match holds for a single age per period; a beat that is blocked at that moment is lost,
    // not postponed.
    return a.age % scale_interval_by_difficulty(period) == scale_interval_by_difficulty(at);
}

void order_crab(Actor& a) {
    ActorPart& launcher = a.front_parts[LAUNCHER];
    // Setting the timer to 1 starts the launcher's sequence, or restarts one in progress. The sign
    // sends the crab against the walk: odd patterns go toward larger x, so they get -1 and the
    // angle that points back.
    launcher.fire_timer = 1;
    work_b(launcher) = static_cast<int16_t>(a.pattern % 2 != 0 ? -1 : 1);
}

void attack(Actor& a) {
    for (int16_t at : CRAB_AT) {
        if (at_beat(a, CRAB_PERIOD, at)) order_crab(a);
    }
    if (a.front_parts[LEFT_GUN].state + a.front_parts[RIGHT_GUN].state != BOTH_GUNS_ACTIVE) {
        for (int16_t at : EXTRA_CRAB_AT) {
            if (at_beat(a, CRAB_PERIOD, at)) order_crab(a);
        }
    }
    // Guns and launcher take turns. A crab ordered earlier in this same call already blocks the
    // guns' beat.
    if (a.front_parts[LAUNCHER].fire_timer < 1) {
        const int16_t period = get_difficulty() >= DIFFICULTY_HARD ? GUN_PERIOD_HARD : GUN_PERIOD_EASY;
        if (at_beat(a, period, LEFT_GUN_AT)) a.front_parts[LEFT_GUN].fire_timer = GUN_BURST;
        if (at_beat(a, period, RIGHT_GUN_AT)) a.front_parts[RIGHT_GUN].fire_timer = GUN_BURST;
    }
    // Comes after walk, so the value 80 is seen there for one frame only. Without this the boss
    // would choose a pattern on each frame.
    if (a.substate > 0) --a.substate;
}

void fight(int slot, Actor& a) {
    if (music_request != MUSIC_BOSS) start_fight(a);
    walk(slot, a);
    attack(a);
    const int g = wrap_angle(a.front_parts[GAIT_LEG].base_angle);
    // The absolute value makes two bobs for each full turn of the leg's base angle. The result
    // runs from 0 to 8 and is shifted to -4 to 4; arms, guns and upper legs copy it.
    a.draw_offset_y = static_cast<int16_t>(static_cast<int>(std::fabs(BOB_SWING * cos_table[g])) - BOB_CENTRE);
    apply_walker_physics(map_enemy_pool, static_cast<int16_t>(slot), a.speed, SLOPE_TURN);
    // The body's own hit point plays no part here: the fight ends when the two arms, 750 each,
    // have nothing left between them.
    if (arm_life(a) < 1 && a.state < STATE_DYING) a.state = STATE_DYING;
    mirror_gauges(a);
}

void start_dying(Actor& a) {
    explode_medium(a.x, a.y, 1, 0);
    // The lower foot height lets the hull come down close to the ground once its legs no longer
    // carry it.
    a.foot_height = FOOT_HEIGHT_DEAD;
    a.vy = 0.0;
    a.state = STATE_SINKING;
    a.frame = 1;
    // Marks the hull as in the air. sink recognises the landing by this count going back to zero,
    // and smokes only while it is above zero.
    a.airborne_frames = 1;
    // The burn and the legs' death steps are timed by the hull's age, so it has to restart here.
    a.age = 0;
    a.y += SINK_DROP;
    enemy_gauge_value[0] = enemy_gauge_value[1] = 0;
    request_sound(SOUND_MECH_DOWN);
}

void small_smoke(const Actor& hull, double x, double y) {
    spawn_effect_at_offset(x, y, EFFECT_SMALL_SMOKE, SMOKE_ALONG, SMOKE_ACROSS, hull.angle,
                           hull.facing == ACTOR_FACING_RIGHT ? 1 : 0);
}

void sink(int slot, Actor& a) {
    const int16_t airborne_before = a.airborne_frames;
    // For the first 80 frames the wreck burns where it stands; only then does it begin to fall.
    if (a.age > BURN_FRAMES) apply_fall_physics(map_enemy_pool, static_cast<int16_t>(slot), 0, -1.0);
    // Comparing the count before and after the physics picks out the one frame of landing, so the
    // final blast and the win are not repeated.
    if (airborne_before > 0 && a.airborne_frames == 0) {
        land_boss_wreck(a, LAST_BLAST_DX, LAST_BLAST_DY, 0, LANDING_SHAKE);
    } else if (a.airborne_frames > 0 && a.age % SMOKE_EVERY == 0) {
        small_smoke(a, a.x + SMOKE_DX, a.y + SMOKE_DY);
    }
}

}  // namespace

void stage1_boss_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_boss(slot);
    if (a.state == STATE_ACTIVE) {
        // Until trigger 1 is set the boss stands still and its attacks do not run.
        if (boss_triggers[1] != 1) return;
        fight(slot, a);
    }
    // Separate tests rather than an else chain: when fight sees the arms gone, the death set-up
    // and the first sinking step run in the same frame.
    if (a.state == STATE_DYING) start_dying(a);
    if (a.state == STATE_SINKING) sink(slot, a);
}

// ---- legs ---------------------------------------------------------------------------

namespace {

constexpr int OUTER_RATE = 14;
constexpr int16_t OUTER_SWING_FROM = 576, OUTER_SWING_TO = 704, OUTER_KNEE_LIFT = 204, OUTER_FOOT_LIFT = -32,
                  OUTER_FOOT_ANGLE = 256;
constexpr int MIDDLE_RATE = 16;
constexpr int16_t MIDDLE_SWING_FROM = 704, MIDDLE_SWING_TO = 832, MIDDLE_LIFT = 96;
constexpr int16_t LEG_SHAKE = 8, OUTER_PAUSE = 8, MIDDLE_PAUSE = 4;
constexpr int16_t HIT_MODE_STOPS_SHOTS = 2;
constexpr HitCircle LEG_BONE_CIRCLES[] = {{16, 6, 0}, {16, 36, 0}, {16, 66, 0}};
constexpr HitCircle OUTER_FOOT_CIRCLES[] = {{38, 7, 5},    {28, 69, 16}, {20, 114, 16},
                                            {18, 149, 12}, {16, 183, 8}, {12, 210, 4}};
constexpr HitCircle MIDDLE_FOOT_CIRCLES[] = {{26, 0, 0},   {23, 48, 0},  {21, 90, 0},
                                             {18, 129, 0}, {18, 163, 0}, {14, 196, 0}};
constexpr int32_t DEATH_PUFF_AGE = 1;
// One unit per frame, so a joint that is 100 units from its folded angle takes 100 frames.
constexpr int FOLD_TURN = 1;
constexpr double FOOT_TOPPLE_RADIUS = 228.0;
constexpr int FOOT_TOPPLE_EVERY = 10;
constexpr double MIDDLE_FOOT_PUFF_AT[] = {0.0, 90.0};
constexpr double MIDDLE_FOOT_BLAST_AT[] = {30.0, 120.0};

void start_leg(ActorPart& p) {
    p.state = STATE_ACTIVE;
    p.hit_points = 0;
    // Each segment has its own picture, so the segment number serves directly as the frame.
    p.frame = p.segment;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
    p.contact_damage = 0;
}

void start_outer_leg(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_leg(p);
    const int16_t s = p.segment;
    // Segments 0 to 5 are the front legs and stop shots. Of these 0 to 3 are bones and 4 and 5 are
    // feet, whose circles are mirrored for the odd side by the -1. Back legs, 6 and up, get no
    // circles.
    p.hit_mode = s <= 5 ? HIT_MODE_STOPS_SHOTS : 0;
    if (s <= 3) {
        set_part_hit_circles(parts, index, LEG_BONE_CIRCLES, 3, 1);
    } else if (s <= 5) {
        set_part_hit_circles(parts, index, OUTER_FOOT_CIRCLES, 6, s == 4 ? 1 : -1);
    } else {
        clear_part_hit_circles(parts, index);
    }
}

void start_middle_leg(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_leg(p);
    const int16_t s = p.segment;
    // Segments 0 and 1 are bones and 2 is the foot; 3 to 5 belong to the back leg and get no
    // circles.
    p.hit_mode = s <= 2 ? HIT_MODE_STOPS_SHOTS : 0;
    if (s <= 1) {
        set_part_hit_circles(parts, index, LEG_BONE_CIRCLES, 3, 1);
    } else if (s == 2) {
        set_part_hit_circles(parts, index, MIDDLE_FOOT_CIRCLES, 6, 1);
    } else {
        clear_part_hit_circles(parts, index);
    }
}

void puff_along(const ActorPart& p, double along) {
    spawn_effect(EFFECT_PUFF, offset_x_by_angle(p.x, along, 0.0, p.angle), offset_y_by_angle(p.y, along, 0.0, p.angle),
                 0, 0, 0.0, EFFECT_UPPER_LAYER);
}

// The folding after the burn: a joint hung on the hull or on its parent turns
// toward its folded angle.
void fold_joint(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool on_hull, int16_t folded) {
    ActorPart& p = parts[index];
    // The joint is hung on again before it turns, so the leg follows the sinking hull and a lower
    // bone follows the bone above it.
    if (on_hull) {
        attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    } else {
        attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index));
    }
    p.angle = static_cast<int16_t>(turn_toward_angle(folded, p.angle, FOLD_TURN));
}

// The bob fades down the leg: full at the hull, half at the knee, none at the foot, so the feet
// stay planted while the body moves. Halving drops the fraction toward zero, so -3 becomes -1.
int16_t leg_draw_offset(const Actor& hull, int level) {
    if (level == 0) return hull.draw_offset_y;
    if (level == 1) return static_cast<int16_t>(hull.draw_offset_y / 2);
    return 0;
}

void outer_leg_dead(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& hull = pool[slot];
    // Modulo 6 lets front and back legs share the death steps. Even and odd values are the two
    // sides, so their folded angles are mirror images: 512 - 704 wraps to 832, and 512 - 384 is
    // 128.
    const int s = p.segment % 6;
    const bool foot = s >= 4;
    // The hull's age passes this value once after death, which limits the puff to a single frame.
    if (hull.age == DEATH_PUFF_AGE && foot) puff_along(p, 0.0);
    if (hull.age <= BURN_FRAMES) return;
    switch (s) {
    case 0: fold_joint(pool, slot, parts, index, true, 704); break;
    case 1: fold_joint(pool, slot, parts, index, true, 832); break;
    case 2: fold_joint(pool, slot, parts, index, false, 384); break;
    case 3: fold_joint(pool, slot, parts, index, false, 128); break;
    default: topple_part(parts, index, FOOT_TOPPLE_RADIUS, FOOT_TOPPLE_EVERY, p.segment % 2 == 0 ? 512 : 0); break;
    }
}

void middle_leg_dead(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& hull = pool[slot];
    const int s = p.segment % 3;
    if (hull.age == DEATH_PUFF_AGE && s == 2) {
        for (double along : MIDDLE_FOOT_PUFF_AT) puff_along(p, along);
    }
    if (hull.age <= BURN_FRAMES) return;
    if (s == 0) {
        fold_joint(pool, slot, parts, index, true, 768);
    } else if (s == 1) {
        fold_joint(pool, slot, parts, index, false, 256);
    } else {
        // The middle foot does not topple like the outer ones. It blows up on the first frame
        // after the burn and frees itself in the same step.
        explode_small(p.x, p.y, 1, 0);
        for (double along : MIDDLE_FOOT_BLAST_AT) puff_along(p, along);
        p.state = STATE_FREE;
    }
}

}  // namespace

void stage1_boss_outer_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_outer_leg(parts, index);
    if (p.state == STATE_ACTIVE) {
        update_paired_leg_part(pool, slot, parts, index, OUTER_RATE, OUTER_SWING_FROM, OUTER_SWING_TO, OUTER_KNEE_LIFT,
                               OUTER_FOOT_LIFT, OUTER_FOOT_ANGLE, LEG_SHAKE, OUTER_PAUSE);
    } else if (p.state > STATE_ACTIVE) {
        count_part_age(p);
        outer_leg_dead(pool, slot, parts, index);
    }
    // The remainder is turned into a depth for the bob: 0 and 1 hang on the hull, 2 and 3 are
    // knees, 4 and 5 feet. The middle leg's remainder is already that depth.
    const int s = p.segment % 6;
    p.draw_offset_y = leg_draw_offset(pool[slot], s <= 1 ? 0 : (s <= 3 ? 1 : 2));
}

void stage1_boss_middle_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_middle_leg(parts, index);
    if (p.state == STATE_ACTIVE) {
        update_jointed_leg_part(pool, slot, parts, index, MIDDLE_RATE, MIDDLE_SWING_FROM, MIDDLE_SWING_TO, MIDDLE_LIFT,
                                LEG_SHAKE, MIDDLE_PAUSE);
    } else if (p.state > STATE_ACTIVE) {
        count_part_age(p);
        middle_leg_dead(pool, slot, parts, index);
    }
    p.draw_offset_y = leg_draw_offset(pool[slot], p.segment % 3);
}

// ---- arms, guns and the launcher --------------------------------------------------

namespace {

constexpr int32_t ARM_HIT_POINTS = 750;
constexpr int16_t HIT_MODE_TAKES_DAMAGE = 5;
constexpr HitCircle ARM_CIRCLES[] = {{24, 0, -45}, {24, 0, 0}, {24, 0, 45}};
constexpr int32_t BROKEN_ARM_FRAME = 2;

constexpr int16_t GUN_REST = 256;
constexpr int16_t LEFT_ARC_FROM = 256, LEFT_ARC_TO = 320, RIGHT_ARC_FROM = 192, RIGHT_ARC_TO = 256;
constexpr int GUN_TURN = 2;
constexpr int BULLET_MUZZLE_GLOW = 19, BULLET_SPINNING = 6;
constexpr double MUZZLE_ALONG = 28.0;
// With the timer counting down from 70, shots leave at 16, 12, 8 and 4: four bullets after a
// warning of 54 frames.
constexpr int16_t SHOTS_FROM = 17, SHOT_EVERY = 4;
constexpr double GUN_BULLET_SPEED = 6.4;
constexpr double GUN_RECOIL = 4.0;

constexpr int32_t LAUNCHER_HIT_POINTS = 1200;
constexpr int32_t HATCH_OPEN_FRAME = 3;
constexpr int HATCH_STEP_EVERY = 4;
constexpr int16_t CRAB_AT_TIMER = 16, LAUNCH_DONE_AT = 32;
constexpr int16_t CRAB_TYPE = 1;
constexpr double CRAB_DY = -6.0;
constexpr int16_t CRAB_ANGLE_BACK = 704, CRAB_ANGLE_FORWARD = 832;

constexpr HitCircle EXHAUST_CIRCLE = {13, -60, 0};
constexpr int32_t EXHAUST_REST_FRAME = 6;
constexpr int16_t EXHAUST_DAMAGE = 10;
constexpr int16_t EFFECT_EXHAUST_PUFF = 18;
constexpr double EXHAUST_PUFF_DY = -20.0;
constexpr int EXHAUST_FRAME_EVERY = 6;

constexpr int16_t CRAB_SPRITE_BLEND = 480;
constexpr int32_t CRAB_LAST_FRAME = 5;

// Clears the hit mode, timers and work values, so a caller that wants other ones has to set them
// after this call.
void start_plain_part(ActorPart& p, int32_t hit_points) {
    p.state = STATE_ACTIVE;
    p.hit_points = hit_points;
    p.max_hit_points = hit_points;
    p.hit_mode = 0;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

// Reflects an angle left to right: 200 becomes 312, and 700 gives -188, which wraps to 836.
int16_t mirrored(int16_t angle) { return static_cast<int16_t>(wrap_angle(512 - angle)); }

}  // namespace

void stage1_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& hull = pool[slot];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_plain_part(p, ARM_HIT_POINTS);
        p.score_value = ARM_HIT_POINTS;
        p.frame = p.segment;
        p.hit_mode = HIT_MODE_TAKES_DAMAGE;
        set_part_hit_circles(parts, index, ARM_CIRCLES, 3, 1);
    }
    if (p.state == STATE_ACTIVE) {
        if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    }
    if (p.state == STATE_DYING) {
        p.frame = BROKEN_ARM_FRAME;
        p.state = STATE_SINKING;
        // Leaves the smoke to the branch below, which the else keeps from running on this frame.
        explode_medium(p.x, p.y, 1, 0);  // the broken arm smokes from the next frame
    } else if (p.state == STATE_SINKING) {
        // A broken arm stays on the hull and moves with it, and disappears once the hull itself
        // starts to die.
        place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
        if (p.age % SMOKE_EVERY == 0) small_smoke(hull, p.x, p.y);
        if (hull.state > STATE_ACTIVE) p.state = STATE_FREE;
    }
    p.draw_offset_y = hull.draw_offset_y;
}

namespace {

int16_t arm_gun_target(const Actor& hull, ActorPart& p) {
    const int16_t aim = static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, player.y));
    const bool hard = get_difficulty() >= DIFFICULTY_HARD;
    if (p.segment == 0) {
        // Brings the barrel to this gun's own side before it turns, so it never has to swing
        // through the hull. An angle of 200 is flipped to 312; 256 and 768 lie on the border and
        // stay.
        if (p.angle > 768 || p.angle < 256) p.angle = mirrored(p.angle);
        // Below hard the gun just rests at 256, straight down. From hard on it follows the player
        // within 64 units to its own side.
        return hard ? clamp_angle_to_arc(aim, LEFT_ARC_FROM, LEFT_ARC_TO, hull.angle) : GUN_REST;
    }
    if (p.angle > 256 && p.angle < 768) p.angle = mirrored(p.angle);
    return hard ? clamp_angle_to_arc(aim, RIGHT_ARC_FROM, RIGHT_ARC_TO, hull.angle) : GUN_REST;
}

void arm_gun_fire(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.firing = 1;
    // True only on the first frame of a burst. The glow is the warning for the player; when no
    // bullet slot is free the burst goes on without it.
    if (p.fire_timer == GUN_BURST) {
        const int16_t glow = spawn_enemy_bullet(BULLET_MUZZLE_GLOW, 1, 0.0, 0.0, 0.0, 0);
        if (glow >= 0) {
            attach_enemy_bullet(glow, static_cast<int16_t>(slot), static_cast<int16_t>(index), MUZZLE_ALONG, 0.0, pool,
                                parts, 0);
        }
    }
    if (p.fire_timer <= SHOTS_FROM && p.fire_timer % SHOT_EVERY == 0) {
        // Adds the hull's bob, so the bullet starts at the muzzle as drawn and not at the
        // unshifted position.
        const double from_y = p.y + p.draw_offset_y;
        spawn_enemy_bullet(BULLET_SPINNING, p.angle, scale_speed_by_difficulty(GUN_BULLET_SPEED),
                           offset_x_by_angle(p.x, MUZZLE_ALONG, 0.0, p.angle),
                           offset_y_by_angle(from_y, MUZZLE_ALONG, 0.0, p.angle), 0);
        p.recoil = GUN_RECOIL;
    }
    p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
}

}  // namespace

void stage1_boss_arm_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& hull = pool[slot];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_plain_part(p, 0);
        clear_part_hit_circles(parts, index);
        p.frame = 0;
    }
    // A gun has no hit points of its own. Once its state is no longer active, as when its arm
    // breaks, it is freed.
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return;
    // The arm comes after its gun in the list: a state taken from it (new on
    // the first frame, broken later) counts from the next frame on.
    if (p.state != STATE_ACTIVE) return;
    const int16_t target = arm_gun_target(hull, p);
    // The barrel turns only between bursts, so the bullets of one burst share the angle it had
    // when the burst began.
    if (p.fire_timer <= 0) {
        p.firing = 0;
        p.angle = static_cast<int16_t>(turn_toward_angle(target, p.angle, GUN_TURN));
    } else {
        arm_gun_fire(pool, slot, parts, index);
    }
    p.draw_offset_y = hull.draw_offset_y;
}

void stage1_boss_crab_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_plain_part(p, LAUNCHER_HIT_POINTS);
        p.frame = 0;
    }
    if (p.state == STATE_ACTIVE) {
        if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    }
    // Tested a second time because attaching can change the state.
    if (p.state == STATE_ACTIVE) {
        if (p.fire_timer > 0) {
            // While the hatch opens, the timer pauses on the frames that move it. Starting closed,
            // that is three pauses, so the crab comes out at timer 16 after about 18 frames with
            // the hatch already open, and the sequence ends about 16 frames later.
            if (p.frame < HATCH_OPEN_FRAME && p.age % HATCH_STEP_EVERY == 0) {
                ++p.frame;
            } else {
                p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
                if (p.fire_timer == CRAB_AT_TIMER) {
                    spawn_launched_unit(p.x, p.y + CRAB_DY, CRAB_TYPE,
                                        work_b(p) < 0 ? CRAB_ANGLE_BACK : CRAB_ANGLE_FORWARD);
                }
                if (p.fire_timer == LAUNCH_DONE_AT) p.fire_timer = 0;
            }
        } else if (p.age % HATCH_STEP_EVERY == 0) {
            // With no launch running, the hatch closes by one frame every fourth frame.
            p.frame = approach_value_int(p.frame, 1, 0);
        }
    }
    if (p.state > STATE_ACTIVE) p.state = STATE_FREE;
    p.draw_offset_y = pool[slot].draw_offset_y;
}

void stage1_boss_exhaust_update(Actor*, uint16_t, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_plain_part(p, 0);
        clear_part_hit_circles(parts, index);
        set_part_hit_circle(parts, index, 0, EXHAUST_CIRCLE.radius, EXHAUST_CIRCLE.dx, EXHAUST_CIRCLE.dy);
        // Variant 1, the front exhaust, starts as if its foot were coming down; the back one
        // starts at rest.
        work_b(p) = p.variant == 1 ? 1 : 0;
        p.frame = EXHAUST_REST_FRAME;
        p.contact_damage = EXHAUST_DAMAGE;
    }
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    const int16_t coming_down_before = work_b(p);
    // A back exhaust in the middle of its animation is not attached, so the cloud stays where the
    // foot landed while the leg walks on. The front one keeps its rest frame and follows its foot
    // throughout.
    if (p.frame == EXHAUST_REST_FRAME || p.hit_mode > 0) {
        if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return;
        if (p.state != STATE_ACTIVE) {
            p.state = STATE_FREE;
            return;
        }
    }
    const ActorPart& foot = parts[p.parent_part];
    // Relies on the part tables placing a knee directly before its foot, as with rows 7 and 8 in
    // front. The test for zero only keeps the index from going negative.
    const ActorPart& knee = parts[p.parent_part > 0 ? p.parent_part - 1 : 0];
    // Contact damage on the foot or knee is taken as the sign that the leg is coming down. The
    // landing is the first frame on which both are back at zero.
    if (foot.contact_damage > 0 || knee.contact_damage > 0) {
        work_b(p) = 1;
    } else {
        if (coming_down_before > 0) {
            if (p.variant == 1) {
                spawn_effect(EFFECT_EXHAUST_PUFF, p.x, p.y + EXHAUST_PUFF_DY, 0, 0, 0.0, EFFECT_UPPER_LAYER);
            } else {
                // With age also at zero, the step below moves the frame on to 1 in this same call.
                // The rest follow six frames apart, until frame 6 ends the cloud and the exhaust
                // is attached again.
                p.frame = 0;
                p.age = 0;
            }
        }
        work_b(p) = 0;
    }
    // The front jet can hurt only while its leg comes down. The back one keeps hit mode 0 from its
    // set-up.
    if (p.variant == 1) p.hit_mode = work_b(p);
    if (p.age % EXHAUST_FRAME_EVERY == 0 && p.frame < EXHAUST_REST_FRAME) ++p.frame;
    p.draw_offset_y = 0;
}

void stage1_crab_sprite_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_plain_part(p, 0);
        p.frame = 0;
        // Direction of the animation; it must not be zero or the picture would stand still. It is
        // set after start_plain_part, which clears it.
        work_a(p) = 1;
        p.angle = 0;
        p.blend = CRAB_SPRITE_BLEND;
    }
    count_part_age(p);
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    p.frame += work_a(p);
    // Plays back and forth: 1 up to 5, then 4 down to 0, a cycle of ten frames.
    if (p.frame <= 0 || p.frame >= CRAB_LAST_FRAME) work_a(p) = static_cast<int16_t>(-work_a(p));
    // The sprite has no life of its own and goes when its owner's slot is freed.
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}
