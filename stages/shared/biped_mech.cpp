// The biped mech mid-boss of stages 2 to 6: its first frame, the walking body
// of stages 2 to 4, the sinking death, and the legs, punches and arm steps the
// members share. The mech stands frozen until its trigger, then keeps a
// distance band in front of the player, jumps at the map's jump markers and at
// the player, dashes, turns through four poses and fires its arms through
// their fire timers; beaten, it sinks in smoke and releases the camera.
#include "stages/shared/biped_mech.h"

#include <cmath>

#include "enemies/arms_and_guns.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "stages/shared/shared_handlers.h"
#include "world/collision.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/fmf_map.h"
#include "world/gait.h"
#include "world/items.h"

namespace biped_mech {

namespace {

// The first frame.
constexpr int32_t MECH_HIT_POINTS = 2200;
constexpr double START_SPEED = 3.2;
constexpr enemy_steps::HitCircle BODY_CIRCLES[] = {{28, 0, -28}, {14, 0, 8},     {14, 0, 32},
                                                   {14, 0, 56},  {28, -36, -22}, {20, 40, -37}};

// The clocks.
constexpr int PATTERN_PERIOD = 600, PATTERN_ADVANCE_AT = 599;
constexpr int32_t WALKER_PATTERNS = 5;
constexpr int BAND_ADVANCE_AT = 50;
constexpr int32_t BANDS = 3;
constexpr int16_t DASH_CROUCH = 8;

// Jumps and dashes.
constexpr int16_t JUMP_MARKER = 0, JUMP_MARKER_LOW = 2;
constexpr int HOP_PERIOD = 320, HOP_AT = 160;
constexpr int DASH_AT = 300;

// Turning and walking.
constexpr double TURN_DUST_SPEED = 1.0, NO_DUST = -1.0;
constexpr int16_t TURN_BACK_MARKER = 1;

// Crouch and bob.
constexpr double BOB_AMPLITUDE = 6.0;
constexpr int16_t CROUCH_DEPTH = 16, CROUCH_STEP = 2;

// The death.
constexpr int16_t EFFECT_LARGE_SMOKE = 24;
constexpr double SINK_DROP = 4.0;

// The shared legs and punches.
constexpr int WALK_RATE = 6;
constexpr int16_t WALK_STRIDE = 16, LANDING_SIZE = 16;
constexpr double DROP_GRAVITY = 0.07500000298023224;  // 0.075 in single precision
constexpr double DROP_AFTER_FRAMES = 8.0;
constexpr enemy_steps::HitCircle PUNCH_CIRCLES[] = {{16, 8, 0}, {14, 38, 0}, {14, 68, 0}, {14, 98, 0}};
constexpr int16_t PUNCH_CONTACT_DAMAGE = 12;
constexpr int16_t PUNCH_TRIGGERED = 1, PUNCH_EXTENDING = 2;
constexpr int16_t PUNCH_FULL_REACH = 6;
constexpr int PUNCH_OUT_EVERY = 2, PUNCH_BACK_EVERY = 4;
constexpr int16_t HIT_MODE_HARMFUL = 1;

// The gun arm of stages 2 and 3.
constexpr ArmAim GUN_ARM_AIM = {0.0, 384, 704, 384, 832, 128, 128, 8, 1, 0};
constexpr int16_t BURST_FROM = 32;
constexpr double GUN_RECOIL = 3.0;
constexpr int BULLET_STRAIGHT = 0;
constexpr int16_t EFFECT_BLAST = 0;

// Stages 2 and 3 weapon rules.
constexpr int16_t PUNCH = 3, GUN_ARM = 4;
constexpr int16_t GUN_PERIOD = 160, GUN_AT = 60, GUN_BURST = 64;
constexpr int16_t PUNCH_COOL_DOWN = 20;
constexpr double PUNCH_REACH_X = 120.0, PUNCH_REACH_Y = 80.0;

// A non-zero airborne_frames is what marks the mech as off the ground. The height is really an
// upward speed, negative because y grows downwards. walk_and_fight raises the count again in the
// same frame, so it reads 2 by the time turn and choose_speed see it.
void jump(Actor& a, double height) {
    ++a.airborne_frames;
    a.vy = -height;
}

int16_t slot16(int slot) { return static_cast<int16_t>(slot); }

// A part's index is its place in the layout, which parent_part and the fixed indices in the weapon
// rules depend on. Reordering a layout therefore means changing those too.
void create_parts(ActorPart* parts, const LayoutPart* layout, int16_t count) {
    for (int16_t i = 0; i < count; ++i) {
        const LayoutPart& l = layout[i];
        init_part(parts, i, l.type, l.offset_x, l.offset_y, l.angle, 0);
        parts[i].variant = l.variant;
        parts[i].parent_part = l.parent_part;
        parts[i].segment = l.segment;
    }
}

// Step 5: the jumps at markers and at the player, and the dash starts.
void decide_jump_or_dash(int slot, Actor& a, const WalkerRules& w) {
    // Both markers are read before the airborne test. The gate stands last in each condition
    // below, so can_move is asked only when a jump or dash is otherwise due.
    const bool m0 = is_moving_into_map_marker(map_enemy_pool, slot16(slot), JUMP_MARKER);
    const bool m2 = w.probes_kind2 && is_moving_into_map_marker(map_enemy_pool, slot16(slot), JUMP_MARKER_LOW);
    auto gate = [&] { return w.can_move == nullptr || w.can_move(slot); };
    if (a.airborne_frames != 0) return;
    const int pattern = a.substate;
    // In patterns 2 and 4 the mech hops on the clock, at ages 160, 480, 800 and so on, or at the
    // high marker. The low marker starts no hop by itself here but changes the height of one that
    // is due. No dash starts in these patterns.
    if (pattern == 2 || pattern == 4) {
        if ((a.age % HOP_PERIOD == HOP_AT || m0) && gate()) {
            double height = a.y > player.y ? w.hop_when_lower : w.hop_when_level;
            if (m0 || m2) {
                a.dash_state = 0;
                height = w.hop_at_marker;
            }
            // A dash holds landing_timer at 8, so dash_state has to be accepted as well or a clock
            // hop could not break out of a dash. At a marker dash_state was just cleared, so there
            // the jump needs landing_timer to have run down first.
            if (a.landing_timer == 0 || a.dash_state > 0) jump(a, height);
        }
        return;
    }
    if ((m0 || m2) && gate()) {
        a.dash_state = 0;
        if (a.landing_timer == 0) jump(a, m0 ? w.marker_jump_high : JUMP_LOW);
    }
    if (a.dash_state == 0 && w.dash_due(a, pattern) && gate()) {
        a.dash_state = w.dash_frames;
        if (w.dash_sound >= 0) request_sound(w.dash_sound);
    }
}

void turn(int slot, Actor& a, const WalkerRules& w) {
    // A turn starts only when the mech is on the ground, has finished landing and dashing, and has
    // the listed arms idle. One already begun goes on in the air, without dust.
    if (a.airborne_frames + a.landing_timer + a.dash_state == 0 &&
        fire_timer_sum(a, w.turn_gate, w.turn_gate_count) == 0) {
        turn_toward_player_4pose(map_enemy_pool, slot16(slot), TURN_DUST_SPEED);
    }
    if (a.airborne_frames > 0 && a.facing == ACTOR_FACING_TURNING) {
        turn_toward_player_4pose(map_enemy_pool, slot16(slot), NO_DUST);
    }
}

bool any_arm_busy(Actor& a, const WalkerRules& w) {
    for (int i = 0; i < w.busy_arm_count; ++i) {
        if (part_of(a, w.busy_arms[i]).fire_timer > 0) return true;
    }
    return false;
}

// Step 10: the speed handed to the walker physics.
void choose_speed(Actor& a, const WalkerRules& w) {
    using enemy_steps::ease_speed;
    const double dx = enemy_steps::dx_to_player(a);
    // The distance band moves out with subtimer, 0 to 2. Suppose near is 100, far 160, outer 300
    // and the step 40: at subtimer 2 everything shifts by 80, so the mech backs off up to 180,
    // stands between 180 and 240, walks in from 240 to 380 and uses far_speed beyond that.
    const double band = w.band_per_step * a.subtimer;
    // The order of the branches is their priority. A busy arm stops the mech before anything else
    // is considered.
    if (any_arm_busy(a, w)) {
        ease_speed(a, w.speed_step, 0.0);
    } else if (a.turn_back_frames != 0) {
        // The speed is not eased here, because turn_back_at_map_marker, called just before, is in
        // charge while these frames last.
        a.dash_state = 0;
    } else if (a.airborne_frames > 0) {
        // Cut to 1 and not to 0: 1 is the dash's last frame, which punch_and_gun_rules takes as
        // its cue to punch.
        if (a.dash_state > 1) a.dash_state = 1;
        ease_speed(a, w.speed_step, a.speed >= 0.0 ? w.air_speed : -w.air_speed);
    } else if (dx <= w.band_outer + band && a.dash_state == 0) {
        if (dx >= w.band_far + band) {
            ease_speed(a, w.speed_step, w.band_speed);
        } else if (dx <= w.band_near + band) {
            ease_speed(a, w.speed_step, -w.band_speed);
        } else {
            ease_speed(a, w.speed_step, 0.0);
        }
    } else if (a.dash_state > 0) {
        ease_speed(a, w.dash_speed_step, w.dash_speed);
    } else {
        ease_speed(a, w.speed_step, w.far_speed);
    }
}

void crouch_and_bob(Actor& a, const WalkerRules& w) {
    // A dash pins landing_timer at 8, so the body sinks by 2 a frame to 16 and stays down. As the
    // timer then runs from 7 to 1 the body rises by 2 a frame, and at 0 the walking bob takes
    // over, read from the legs' swing.
    if (a.landing_timer == 0) {
        a.draw_offset_y = enemy_steps::gait_bob(BOB_AMPLITUDE, a.front_parts[w.bob_legs].base_angle);
    } else if (a.landing_timer >= DASH_CROUCH) {
        a.draw_offset_y = approach_value_short(a.draw_offset_y, CROUCH_STEP, CROUCH_DEPTH);
    } else {
        a.draw_offset_y = approach_value_short(a.draw_offset_y, CROUCH_STEP, 0);
    }
}

void walk_and_fight(int slot, Actor& a, const Member& m, const WalkerRules& w) {
    a.active_margin_x = m.fight_active_x;
    a.active_margin_y = m.fight_active_y;
    // A maximum of 0 means that no fight owns the gauge yet. The hit points at the first fighting
    // frame become the full length, and sink_if_dying puts the 0 back at the end.
    if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = a.hit_points;
    enemy_gauge_value[0] = a.hit_points;
    // The landing timer is counted down before the dash sets it, so it stays at 8 through the
    // dash's last frame and the crouch is released only afterwards.
    if (a.landing_timer > 0) --a.landing_timer;
    if (a.dash_state > 0) {
        --a.dash_state;
        a.landing_timer = DASH_CROUCH;
    }
    // The pattern changes at ages 599, 1199 and so on, and goes from 4 back to 0, a round of 3000
    // frames. This comes before the jump and dash decision, which therefore already sees the new
    // pattern.
    if (a.age % PATTERN_PERIOD == PATTERN_ADVANCE_AT) a.substate = (a.substate + 1) % WALKER_PATTERNS;
    // band_clock has to be above 50, or this remainder never comes up and the band stays where it
    // is.
    if (a.age % w.band_clock == BAND_ADVANCE_AT) a.subtimer = (a.subtimer + 1) % BANDS;
    if (is_decision_frame(a)) decide_jump_or_dash(slot, a, w);
    if (a.airborne_frames > 0) ++a.airborne_frames;
    count_player_side_frames(map_enemy_pool, slot16(slot));
    turn(slot, a, w);
    turn_back_at_map_marker(map_enemy_pool, slot16(slot), TURN_BACK_MARKER, w.turn_back_frames, w.turn_back_speed,
                            w.turn_back_step);
    choose_speed(a, w);
    // This must stay ahead of fire_weapons: cutting the dash to 1 near the player is what lets the
    // rules launch the dash punch in the same frame.
    if (a.dash_state > 1 && enemy_steps::dx_to_player(a) < w.dash_end_within) a.dash_state = 1;
    if (is_decision_frame(a)) w.fire_weapons(slot);
    if (w.tilt_body) w.tilt_body(slot);
    // The back copy of an arm takes its front twin's timer once the weapon rules have run, so both
    // copies start together. Any count the back copy kept for itself is overwritten here.
    for (int i = 0; i < w.twin_count; ++i)
        a.back_parts[w.twins[i].back].fire_timer = a.front_parts[w.twins[i].front].fire_timer;
    crouch_and_bob(a, w);
    apply_walker_physics(map_enemy_pool, slot16(slot), a.speed, 0);
    enemy_gauge_value[0] = a.hit_points;
}

// The punching arm of both facings: the left copy shows facing left.
void update_punch(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_mech_arm(p);
        enemy_steps::set_part_hit_circles(parts, index, PUNCH_CIRCLES, 4);
        p.contact_damage = PUNCH_CONTACT_DAMAGE;
    }
    if (p.state != STATE_ACTIVE) {
        p.state = STATE_FREE;
        return;
    }
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    swing_mech_arm(a, p);
    // reach counts the punch's steps from 0 to 6. The sheet alternates the two sides, so reach 3
    // is frame 6 facing left and frame 7 facing right. The hidden copy gets frame -1 but still
    // runs its timer and reach.
    int16_t& reach = work_a(p);
    // Turning cancels the punch but leaves reach alone, so the arm still draws back step by step
    // below.
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        p.fire_timer = 0;
    } else if (p.facing == ACTOR_FACING_LEFT) {
        p.frame = right_copy ? -1 : 2 * reach;
        p.angle = ANGLE_HALF_TURN;
    } else {
        p.frame = right_copy ? 2 * reach + 1 : -1;
        p.angle = 0;
    }
    // A trigger is taken only by an arm that is fully drawn back; one that comes earlier is
    // dropped, not kept for later.
    if (p.fire_timer == PUNCH_TRIGGERED) p.fire_timer = reach == 0 ? PUNCH_EXTENDING : 0;
    if (p.fire_timer == PUNCH_EXTENDING) {
        // Six steps at one per two frames put the arm out in about 12 frames, and the way back
        // takes one step per four, about 24.
        if (p.age % PUNCH_OUT_EVERY == 0) ++reach;
        if (reach >= PUNCH_FULL_REACH) {
            reach = PUNCH_FULL_REACH;
            // With the timer at 0 the arm no longer counts as busy, so the body may walk again
            // while the arm draws back. The fist hurts from full reach until its first step back,
            // and only on the copy that is shown.
            p.fire_timer = 0;
            p.hit_mode_after = 0;
            if (p.frame >= 0) p.hit_mode = HIT_MODE_HARMFUL;
        }
    } else if (reach > 0 && p.age % PUNCH_BACK_EVERY == 0) {
        --reach;
        p.hit_mode = 0;
    }
}

}  // namespace

int fire_timer_sum(Actor& a, const PartRef* parts, int count) {
    // Callers compare the sum with 0 to ask whether all the listed arms are idle, which holds as
    // long as no timer goes below 0.
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += part_of(a, parts[i]).fire_timer;
    return sum;
}

void start_mech(int slot, const Member& m) {
    Actor& a = map_enemy_pool[slot];
    a.state = STATE_ACTIVE;
    enemy_steps::set_hit_points(a, MECH_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = START_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    // The first circle_count entries of the table are used, so a member may take fewer than the
    // six but must not ask for more.
    enemy_steps::set_hit_circles(map_enemy_pool, slot16(slot), BODY_CIRCLES, m.circle_count);
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    enemy_steps::set_boxes(a, m.active_x, m.active_y, m.draw_x, m.draw_y);
    a.foot_height = m.foot_height;
    a.contact_push = m.contact_push;
    if (m.parked_beyond_map) {
        constexpr double PARKED_BEYOND = 240.0;
        constexpr int32_t PARKED_AGE = 600;
        // A parked mech waits past the map's right edge: 100 columns put it at x 4240. It is not
        // snapped to the ground but marked airborne. Age 600 and pattern 1 agree with the clock,
        // as if the first 600 frames had passed, so the next pattern change comes at 1199.
        a.x = map_columns * 40.0 + PARKED_BEYOND;
        a.age = PARKED_AGE;
        a.substate = 1;
        a.airborne_frames = 1;
    } else {
        snap_to_ground(a.x, a.y, a.foot_height);
    }
    create_parts(a.back_parts, m.back_parts, m.back_count);
    create_parts(a.front_parts, m.front_parts, m.front_count);
    a.back_part_count = m.back_count;
    a.front_part_count = m.front_count;
}

bool sink_if_dying(int slot, const Member& m) {
    Actor& a = map_enemy_pool[slot];
    // False means that the mech is not dying and the caller goes on. On true the caller must leave
    // it alone for this frame.
    if (a.state < STATE_DYING) return false;
    // This block runs once, since it moves the state on to sinking. The age restarts so that the
    // smoke is timed from the death, and airborne_frames at 1 starts the fall whose end is watched
    // for below.
    if (a.state == STATE_DYING) {
        explode_medium(a.x, a.y, 1, m.second_debris);
        a.foot_height = 0.0;
        a.vy = 0.0;
        a.state = STATE_SINKING;
        a.airborne_frames = 1;
        a.age = 0;
        a.y += SINK_DROP;
        // The four poses are reduced to the two outer ones: pose 1 becomes 0, facing left, and
        // pose 2 becomes 3, facing right.
        if (a.frame > 1) {
            a.frame = 3;
            a.facing = ACTOR_FACING_RIGHT;
        } else {
            a.frame = 0;
            a.facing = ACTOR_FACING_LEFT;
        }
        enemy_gauge_value[0] = 0;
        if (m.kills_launched_units) kill_launched_units = 1;
    }
    if (a.state != STATE_SINKING) return true;
    const int16_t airborne_before = a.airborne_frames;
    apply_fall_physics(map_enemy_pool, slot16(slot), 0, -1.0);
    // Comparing the count from before and after the physics picks out the one frame of landing.
    // The slot is freed there, which also makes the jumping legs free themselves.
    if (airborne_before > 0 && a.airborne_frames == 0) {
        midboss_done = m.midboss_done_value;
        a.state = STATE_FREE;
        explode_medium_shrapnel(a.x, a.y, 1, m.second_debris);
        if (m.banner != NO_BANNER) spawn_info_banner(m.banner, 0.0, 0.0);
        enemy_gauge_max[0] = 0;
    } else if (a.airborne_frames > 0 && a.age % m.smoke_every == 0) {
        spawn_effect_at_offset(a.x, a.y + m.smoke_dy, EFFECT_LARGE_SMOKE, 0, 0, 0,
                               a.facing == ACTOR_FACING_RIGHT ? 1 : 0);
    }
    return true;
}

void update_walking_mech(int slot, const Member& m, const WalkerRules& w) {
    Actor& a = map_enemy_pool[slot];
    // The mech is built and placed before its trigger is looked at, so it stands there complete
    // while it waits. Dying is handled ahead of the trigger as well, so a mech shot down early
    // still sinks.
    if (a.state == STATE_NEW) start_mech(slot, m);
    if (sink_if_dying(slot, m) || a.state != STATE_ACTIVE) return;
    if (boss_triggers[m.trigger] != 1) return;
    walk_and_fight(slot, a, m, w);
}

bool dash_on_clock(const Actor& a, int pattern) {
    // Pattern 3 dashes at ages 160, 480, 800 and so on, other patterns at 300, 900, 1500.
    if (pattern == 3) return a.age % HOP_PERIOD == HOP_AT;
    return a.age % PATTERN_PERIOD == DASH_AT;
}

void punch_and_gun_rules(int slot, void (*other_weapons)(Actor& a)) {
    Actor& a = map_enemy_pool[slot];
    ActorPart& punch = a.front_parts[PUNCH];
    ActorPart& gun = a.front_parts[GUN_ARM];
    // dash_state is 1 on the last frame of a dash, so each dash ends in a punch if both arms are
    // idle.
    if (punch.fire_timer == 0 && gun.fire_timer == 0 && a.dash_state == 1) punch.fire_timer = PUNCH_TRIGGERED;
    if (a.dash_state == 0) {
        // Here pattern is the cool-down after a close punch, not the walking pattern, which is
        // kept in substate. It holds back the gun arm alone; other_weapons runs during it too, so
        // a null pointer must not be passed.
        if (a.pattern < 1) {
            if (enemy_steps::on_beat(a, GUN_PERIOD, GUN_AT) && a.airborne_frames == 0) gun.fire_timer = GUN_BURST;
        } else {
            --a.pattern;
        }
        other_weapons(a);
    }
    // The timers are read again because the lines above may have just started an arm; a gun burst
    // begun in this call rules out the close punch.
    if (punch.fire_timer == 0 && gun.fire_timer == 0 && enemy_steps::dx_to_player(a) < PUNCH_REACH_X &&
        enemy_steps::dy_to_player(a) < PUNCH_REACH_Y) {
        a.pattern = PUNCH_COOL_DOWN;
        punch.fire_timer = PUNCH_TRIGGERED;
    }
}

void start_mech_arm(ActorPart& p) {
    start_part(p);
    p.frame = 0;
}

void swing_mech_arm(const Actor& a, ActorPart& p) { swing_arm_with_walk(a, p); }

bool aim_mech_arm(const Actor& a, ActorPart& p, bool right_copy, const ArmAim& aim) {
    // A turn clears the timer and so breaks off the shot, while the copy for the other side is
    // merely hidden and keeps its timer.
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        p.fire_timer = 0;
        return false;
    }
    if (p.facing != (right_copy ? ACTOR_FACING_RIGHT : ACTOR_FACING_LEFT)) {
        p.frame = -1;
        return false;
    }
    const int16_t toward = part_aim(p, player.x, player.y + aim.aim_dy);
    const int16_t from = right_copy ? aim.right_from : aim.left_from;
    const int16_t to = right_copy ? aim.right_to : aim.left_to;
    const bool player_on_its_side = right_copy ? a.x < player.x : a.x > player.x;
    p.frame = right_copy ? 1 : 0;
    mirror_angle_to_facing(p);
    // The arm goes to its rest angle during a dash or when the player is behind the mech.
    // Otherwise it follows the player as far as its arc allows.
    const int16_t target = a.dash_state == 0 && player_on_its_side
                               ? clamp_angle_to_arc(toward, from, to, aim.aim_about_body ? a.angle : int16_t(0))
                               : (right_copy ? aim.right_rest : aim.left_rest);
    // The present angle is first brought into the arc around the body's angle, so an arm at its
    // limit is carried along when the body tilts. Only then does it turn toward the target, unless
    // the aim is to be held during a shot.
    p.angle = clamp_angle_to_arc(p.angle, from, to, a.angle);
    if (!aim.only_while_idle || p.fire_timer == 0) {
        p.angle = static_cast<int16_t>(turn_toward_angle(target, p.angle, aim.turn));
    }
    return true;
}

void update_mech_gun_arm(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, bool right_copy,
                         const GunBurst& burst) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_mech_arm(p);
    if (p.state != STATE_ACTIVE) {
        // Both copies of the arm end together, so only the right one makes the blast; otherwise
        // there would be two.
        if (right_copy) {
            const int r = rt::rand();
            spawn_effect(EFFECT_BLAST, p.x, p.y, static_cast<int16_t>(r % 1024), 0, 0.0, EFFECT_UPPER_LAYER);
        }
        p.state = STATE_FREE;
        return;
    }
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    swing_mech_arm(a, p);
    // The result is not used: the hidden copy has to count its timer down as well, and it is kept
    // from shooting by its negative frame further on.
    aim_mech_arm(a, p, right_copy, GUN_ARM_AIM);
    if (p.fire_timer <= 0) return;
    --p.fire_timer;
    // A burst set to 64 gives 31 quiet frames and then shoots from 32 down to 0 inclusive. With a
    // spacing of 8 that is five volleys, at 32, 24, 16, 8 and 0. A spacing of 0 would divide by
    // zero.
    if (p.fire_timer > BURST_FROM || p.fire_timer % burst.every != 0) return;
    p.recoil = GUN_RECOIL;
    if (p.frame < 0) return;
    // The muzzle's sideways offset changes sign with the facing, so that it mirrors with the arm.
    const double across = p.facing == ACTOR_FACING_RIGHT ? burst.across : -burst.across;
    const double x = offset_x_by_angle(p.x, burst.along, across, p.angle);
    const double y = offset_y_by_angle(p.y, burst.along, across, p.angle);
    const double speed = scale_speed_by_difficulty(burst.speed);
    for (int i = 0; i < burst.spread; ++i) {
        // The fan is centred on the arm's angle: three bullets with a step of 32 leave at -32, 0
        // and 32.
        const int offset = (i - burst.spread / 2) * burst.spread_step;
        spawn_enemy_bullet(BULLET_STRAIGHT, static_cast<int16_t>(wrap_angle(p.angle + offset)), speed, x, y, 0);
    }
}

int16_t fire_tied_bullet(int kind, int16_t angle, double speed, Actor* pool, uint16_t slot, ActorPart* parts,
                         uint16_t index, double along, double across, int16_t param) {
    const ActorPart& p = parts[index];
    // The bullet is born at the same offset it is then tied with, so it does not jump when the tie
    // takes over. A negative index is returned untied when none was made, and callers must check
    // for it before using the pool.
    const int16_t bullet = spawn_enemy_bullet(kind, angle, speed, offset_x_by_angle(p.x, along, across, p.angle),
                                              offset_y_by_angle(p.y, along, across, p.angle), 0);
    if (bullet >= 0) {
        attach_enemy_bullet(bullet, static_cast<int16_t>(slot), static_cast<int16_t>(index), along, across, pool, parts,
                            param);
    }
    return bullet;
}

}  // namespace biped_mech

using namespace biped_mech;

void common_mech_right_punch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_punch(pool, slot, parts, index, true);
}

void common_mech_left_punch_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_punch(pool, slot, parts, index, false);
}

// Hidden off the ground the legs take no state from the body, and a dying
// body is always off the ground: the legs go by the body's own state.
void common_mech_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_walking_legs_part(pool, slot, parts, index, WALK_RATE, WALK_STRIDE, 1);
    if (parts[index].state > STATE_ACTIVE || pool[slot].state > STATE_ACTIVE) parts[index].state = STATE_FREE;
}

void common_mech_landing_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_landing_legs_part(pool, slot, parts, index, LANDING_SIZE);
    if (parts[index].state > STATE_ACTIVE) parts[index].state = STATE_FREE;
}

// Once the body is dying the jumping legs are left behind and drop.
void common_mech_jumping_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state <= STATE_ACTIVE) {
        update_jumping_legs_part(pool, slot, parts, index);
    } else {
        // Two of the part's work values hold the fall speed and a frame count. The legs hang for 8
        // frames, then speed up: the ninth frame adds 0.075 to the speed before moving them, the
        // tenth another 0.075.
        double& fall_speed = part_work(p, 0);
        double& frames = part_work(p, 1);
        frames += 1.0;
        if (frames > DROP_AFTER_FRAMES) {
            fall_speed += DROP_GRAVITY;
            p.y += fall_speed;
        }
    }
    if (pool[slot].state == STATE_FREE) p.state = STATE_FREE;
}
