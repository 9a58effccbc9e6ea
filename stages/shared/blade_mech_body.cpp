// The body of the blade mechs of stages 5 and 6: the biped mech that hops
// and hovers above the player in pattern 1, dashes to the player's position
// and ends each dash with a blade swing, and releases squad flyers. The
// stage-5 mech waits on the flight's timeline and comes in from a view edge;
// the stage-6 mech waits for trigger 0 and holds still while its cannons work.
#include <cmath>

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/shared/biped_mech.h"
#include "world/fmf_map.h"

namespace biped_mech {

namespace {

// The stage-5 appearance.
constexpr int32_t TIMELINE_PARKED_FROM = 1, TIMELINE_PARKED_TO = 999;
// Pixels past the map's right end, at 40 px a column, beyond which the mech still counts as parked
// and may be brought to a view edge.
constexpr double STILL_PARKED_BEYOND = 200.0;
constexpr int32_t ENTERED_ACTIVE_BOX = 4000;
constexpr double ENTER_LEFT_FROM_PLAYER_X = 800.0;
constexpr double ENTER_OUTSIDE_VIEW = 80.0, VIEW_WIDTH = 640.0;
constexpr double NO_DUST = -1.0, NARROW_DUST = 0.0;

// The clocks.
constexpr int PATTERN_PERIOD = 600, PATTERN_ADVANCE_AT = 599;
constexpr int32_t BLADE_PATTERNS = 3, BANDS = 3;
constexpr int BAND_CLOCK = 100, BAND_ADVANCE_AT = 50;
constexpr double PLAYER_ABOVE_BY = 80.0;
constexpr int HOVER_PATTERN = 1, PATTERN_BELOW_PLAYER = 3;

// Jumps and dashes.
constexpr int16_t JUMP_MARKER = 0;
constexpr int DASH_PERIOD = 300, DASH_AT = 150, CLOCK_DASH_PERIOD = 160, CLOCK_DASH_AT = 80;
constexpr int HOP_PERIOD = 320, HOP_AT = 160;
constexpr int16_t DASH_FRAMES = 80;

// Hovering 80 px above the player.
constexpr double HOVER_ABOVE = 80.0, HOVER_WITHIN = 4.0;
constexpr double GRAVITY = 0.15000000596046448;  // 0.15 in single precision
constexpr double HOVER_CLIMB = 0.8, HOVER_CLIMB_STEP = 0.2, HOVER_SETTLE_STEP = 0.1;
constexpr double WALK_STEP = 0.4, HOVER_WALK_STEP = 0.2;

// Walking.
constexpr int16_t TURN_BACK_MARKER = 1, TURN_BACK_FRAMES = 64;
constexpr double TURN_BACK_SPEED = 3.2, TURN_BACK_STEP = 0.4;
constexpr double BAND_OUTER = 480.0, BAND_FAR = 440.0, BAND_NEAR = 400.0, BAND_PER_STEP = -80.0;
constexpr double FAR_SPEED = 3.2, BAND_SPEED = 2.4, AIR_SPEED = 2.4;
constexpr double DASH_SPEED = 4.8, DASH_SPEED_HARD = 5.6, DASH_STEP = 0.8;
constexpr int CANNON_BACKS_OFF_ABOVE = 105;
constexpr double CANNON_BACKS_OFF_WITHIN = 440.0, CANNON_BACK_SPEED = -3.2;
constexpr double DASH_ENDS_WITHIN = 150.0;

// Weapons.
constexpr int16_t BLADE_BACK = 0, BLADE_FRONT = 4, LAUNCHER = 3;
constexpr int16_t FLYER_LAUNCH = 160;
constexpr int FLYERS_AT = 120;
// The blade, launcher and arm copies. While a fire timer here is above 0 the mech starts no new
// turn, because a turn clears the blades' and the launcher's timers and would cut the attack
// short. turn() passes the length 5 by hand, so change both together.
constexpr PartRef TURN_GATE[] = {{0, 0}, {0, 1}, {1, 3}, {1, 4}, {1, 5}};

// Crouch and bob.
constexpr int16_t DASH_CROUCH = 12, LANDING_CROUCH = 38, LANDING_STEP = 4, CROUCH_STEP = 1;
constexpr int16_t LANDING_DEEP_FROM = 8;
constexpr int16_t BOB_AMPLITUDE = 3, BOB_STEP = 16;

int16_t slot16(int slot) { return static_cast<int16_t>(slot); }

// Y grows downward, so a negative vy rises. A non-zero airborne_frames is what marks the mech as
// off the ground, and fly_and_hover adds to it again later in the same frame.
void jump(Actor& a, double height) {
    ++a.airborne_frames;
    a.vy = -height;
}

void start_dash(Actor& a) {
    a.dash_state = DASH_FRAMES;
    request_sound(SOUND_WARP);
}

// False while the mech still waits for its fight.
bool fight_has_begun(int slot, Actor& a, const Member& m) {
    // With a trigger, the gauge and the fight's activity box are written again on every frame once
    // the trigger reads 1; until then the caller returns early and the mech does nothing.
    if (m.trigger != NO_TRIGGER) {
        if (boss_triggers[m.trigger] != 1) return false;
        a.active_margin_x = m.fight_active_x;
        a.active_margin_y = m.fight_active_y;
        // The maximum is taken once, while it is still 0, so later damage lowers the value against
        // a fixed full length.
        if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = a.hit_points;
        enemy_gauge_value[0] = a.hit_points;
        return true;
    }
    if (stage_timeline >= TIMELINE_PARKED_FROM && stage_timeline <= TIMELINE_PARKED_TO) return false;
    // Entry from the parked place. The view's left edge lies at -scroll_x, so with scroll_x at
    // -1000 the mech appears at 920 on the left or at 1720 on the right. Leaving the parked place
    // makes this test fail on later frames, which keeps the entry from repeating.
    if (stage_timeline == 0 && a.x > map_columns * 40.0 + STILL_PARKED_BEYOND) {
        a.active_margin_x = a.active_margin_y = ENTERED_ACTIVE_BOX;
        a.x = player.x >= ENTER_LEFT_FROM_PLAYER_X ? -scroll_x - ENTER_OUTSIDE_VIEW
                                                   : -scroll_x + VIEW_WIDTH + ENTER_OUTSIDE_VIEW;
        turn_toward_player_4pose(map_enemy_pool, slot16(slot), NO_DUST);
        if (enemy_gauge_max[0] == 0) enemy_gauge_max[0] = a.hit_points;
        enemy_gauge_value[0] = a.hit_points;
    }
    return true;
}

void marker_jump(Actor& a, bool marker) {
    if (!marker) return;
    // The dash ends even when the landing timer then forbids the jump, so the mech does not run on
    // into the marker.
    a.dash_state = 0;
    if (a.landing_timer == 0) jump(a, JUMP_MIDDLE);
}

// Step 4: the jumps and dashes of each working pattern, on the ground only.
void decide_jump_or_dash(int slot, Actor& a, int pattern, int cannons, const BladeRules& r) {
    // The age tests below match a single frame, and this runs on decision frames alone: a tick
    // that falls in mid-turn is lost until the next period, 300 frames later for the first dash
    // clock.
    const bool marker = is_moving_into_map_marker(map_enemy_pool, slot16(slot), JUMP_MARKER) && cannons <= 0;
    if (a.airborne_frames != 0) return;
    if (pattern == 0) {
        marker_jump(a, marker);
        if (a.age % DASH_PERIOD == DASH_AT && a.dash_state == 0 && cannons == 0) start_dash(a);
    } else if (pattern == HOVER_PATTERN) {
        // No clock here: the mech takes off on the first decision frame it can. A running dash
        // overrides the landing delay.
        if (cannons == 0 && (a.landing_timer == 0 || a.dash_state > 0)) jump(a, JUMP_HIGH);
    } else if (pattern == r.clock_jump_pattern) {
        if (a.age % HOP_PERIOD == HOP_AT || marker) {
            // A height of 0 stands for no jump. A marker replaces the clock's height with the
            // middle one and ends the dash first, so a marker jump has to wait for the landing
            // timer, while a clock jump in mid-dash does not.
            double height = !r.clock_jump_needs_player_above || a.y > player.y ? JUMP_HIGH : 0.0;
            if (marker) {
                a.dash_state = 0;
                height = JUMP_MIDDLE;
            }
            if (a.landing_timer == 0 || a.dash_state > 0) {
                if (cannons > 0) height = 0.0;
                if (height > 0.0) jump(a, height);
            }
        }
    } else if (pattern == r.clock_dash_pattern) {
        marker_jump(a, marker);
        if (a.age % CLOCK_DASH_PERIOD == CLOCK_DASH_AT && a.dash_state == 0 && cannons == 0) start_dash(a);
    }
}

// Step 6; returns the walking acceleration of this frame.
double fly_and_hover(Actor& a, int pattern) {
    double step = WALK_STEP;
    if (a.airborne_frames < 1) {
        a.target_x = 0.0;
        return step;
    }
    ++a.airborne_frames;
    if (a.target_x > 0.0) {
        // Worked case: at y 100 hover_y is 180. A player at 220 is lower, so vy eases toward 0.8
        // and the mech sinks; a player at 150 makes it climb at -0.8. Within 4 px vy settles to 0.
        const double hover_y = a.y + HOVER_ABOVE;
        if (std::fabs(player.y - hover_y) > HOVER_WITHIN) {
            a.vy -= GRAVITY;
            a.vy = approach_value(a.vy, HOVER_CLIMB_STEP, hover_y > player.y ? -HOVER_CLIMB : HOVER_CLIMB);
            step = HOVER_WALK_STEP;
        } else {
            a.vy = approach_value(a.vy, HOVER_SETTLE_STEP, 0.0);
        }
    }
    if (pattern == HOVER_PATTERN) {
        // Hovering starts once the jump has spent its upward speed. After that the flag stays set
        // though vy may go negative again, until the pattern changes or the mech lands.
        if (a.vy >= 0.0) a.target_x = 1.0;
    } else {
        a.target_x = 0.0;
    }
    return step;
}

void turn(int slot, Actor& a) {
    const bool hovering = a.target_x > 0.0;
    // Jump, landing and dash each block a turn, except that a hovering mech may turn in the air.
    // The weapon gate holds in both cases.
    if ((a.airborne_frames + a.landing_timer + a.dash_state == 0 || hovering) && fire_timer_sum(a, TURN_GATE, 5) == 0) {
        turn_toward_player_4pose(map_enemy_pool, slot16(slot), hovering ? NO_DUST : NARROW_DUST);
    }
    // A turn already under way is carried on in the air whatever the weapon gate says, so the mech
    // is not left stuck between its two facings.
    if (a.airborne_frames > 0 && a.facing == ACTOR_FACING_TURNING) {
        turn_toward_player_4pose(map_enemy_pool, slot16(slot), NO_DUST);
    }
}

// Step 10.
void choose_speed(Actor& a, double step, int cannons) {
    using enemy_steps::ease_speed;
    // While the mech backs away from a map marker the speed is left as it is; easing it here would
    // work against the turn-back.
    if (a.turn_back_frames != 0) {
        a.dash_state = 0;
        return;
    }
    const bool hovering = a.target_x > 0.0;
    const bool flying = a.airborne_frames > 0 && !hovering;
    const double dx = enemy_steps::dx_to_player(a);
    if (cannons > 0) {
        if (flying && a.dash_state > 1) a.dash_state = 1;
        // Working cannons brake the mech at twice the usual step. Above a count of 105, with the
        // player within 440 px, it backs off instead.
        const bool backs_off = cannons > CANNON_BACKS_OFF_ABOVE && dx <= CANNON_BACKS_OFF_WITHIN;
        ease_speed(a, 2.0 * step, backs_off ? CANNON_BACK_SPEED : 0.0);
        return;
    }
    if (flying) {
        // Cutting the dash to 1 rather than 0 lets fire_weapons see the dash's last frame and
        // start the blade swing, here in the air.
        if (a.dash_state > 1) a.dash_state = 1;
        ease_speed(a, step, a.speed >= 0.0 ? AIR_SPEED : -AIR_SPEED);
        return;
    }
    // The preferred distance shifts with subtimer. At 1 the band is -80: beyond 400 px the mech
    // closes in at 3.2, from 360 to 400 at 2.4, at 320 or less it backs away, and between 320 and
    // 360 it stops.
    const double band = BAND_PER_STEP * a.subtimer;
    if (dx > BAND_OUTER + band || a.dash_state > 0) {
        if (a.dash_state > 0) {
            ease_speed(a, DASH_STEP, enemy_steps::hard_or_insane() ? DASH_SPEED_HARD : DASH_SPEED);
        } else {
            ease_speed(a, step, FAR_SPEED);
        }
    } else if (dx >= BAND_FAR + band) {
        ease_speed(a, step, BAND_SPEED);
    } else if (dx <= BAND_NEAR + band) {
        ease_speed(a, step, -BAND_SPEED);
    } else {
        ease_speed(a, step, 0.0);
    }
}

// Step 12: the blade, the arm and the flyers.
void fire_weapons(Actor& a, int pattern, int cannons, const BladeRules& r) {
    // The copy that is hidden clears its own timer, so a non-zero value comes from the visible
    // one. Writing it back to both copies keeps the swing's stage in one shared value.
    int16_t blade = a.front_parts[BLADE_FRONT].fire_timer;
    if (blade == 0) blade = a.back_parts[BLADE_BACK].fire_timer;
    // Despite its name this holds the blade's stage, not the attack pattern. The legs and the
    // crouch read it, and it is taken before this frame's trigger, so they react one frame after a
    // swing starts.
    a.pattern = blade;
    if (is_decision_frame(a)) {
        if (blade == 0 && a.dash_state == 1 && cannons == 0) blade = BLADE_SWING_TRIGGER;
        blade = r.fire_arm(a, blade);
        if (a.age % PATTERN_PERIOD == FLYERS_AT && pattern == HOVER_PATTERN) {
            a.front_parts[LAUNCHER].fire_timer = FLYER_LAUNCH;
        }
    }
    a.back_parts[BLADE_BACK].fire_timer = blade;
    a.front_parts[BLADE_FRONT].fire_timer = blade;
    for (int i = 0; i < r.twin_count; ++i)
        a.back_parts[r.twins[i].back].fire_timer = a.front_parts[r.twins[i].front].fire_timer;
}

void crouch_and_bob(int slot, Actor& a) {
    int16_t target = 0, step = CROUCH_STEP;
    if (a.airborne_frames <= 0) {
        if (a.landing_timer == 0) {
            // A dash or a blade swing lowers the body 12 px. After a landing it drops toward 38 by
            // 4 a frame while the timer is 8 or more, then rises again by 1 a frame.
            if (a.dash_state > 0 || a.pattern > 0) target = DASH_CROUCH;
        } else if (a.landing_timer >= LANDING_DEEP_FROM) {
            target = LANDING_CROUCH;
            step = LANDING_STEP;
        }
    }
    a.crouch_offset = approach_value_short(a.crouch_offset, step, target);
    a.bob_offset = static_cast<int16_t>(advance_bob(map_enemy_pool, slot16(slot), BOB_AMPLITUDE, BOB_STEP));
    a.draw_offset_y = static_cast<int16_t>(a.crouch_offset + a.bob_offset);
}

void fight(int slot, Actor& a, const BladeRules& r) {
    // The timers count down before anything can start a dash, so a new dash still holds its full
    // 80 frames at the test further down.
    if (a.landing_timer > 0) --a.landing_timer;
    if (a.dash_state > 0) --a.dash_state;
    if (a.age % PATTERN_PERIOD == PATTERN_ADVANCE_AT) a.substate = (a.substate + 1) % BLADE_PATTERNS;
    // The working pattern is derived afresh each frame and not stored, so the mech can switch
    // between 2 and 3 as the player's height changes.
    const int pattern = a.substate == 2 && a.y - PLAYER_ABOVE_BY >= player.y ? PATTERN_BELOW_PLAYER : a.substate;
    if (a.age % BAND_CLOCK == BAND_ADVANCE_AT) a.subtimer = (a.subtimer + 1) % BANDS;
    // The cannon hook is asked again before the speed and the weapons, three times a frame in all,
    // so it must bear repeated calls.
    const int cannons = r.cannon_busy ? r.cannon_busy(a) : 0;
    if (is_decision_frame(a)) decide_jump_or_dash(slot, a, pattern, cannons, r);
    // target_y holds an x position: where the player stood as the dash began. The value 80 lasts
    // one frame, so the goal stays fixed.
    if (a.dash_state == DASH_FRAMES) a.target_y = player.x;
    const double step = fly_and_hover(a, pattern);
    count_player_side_frames(map_enemy_pool, slot16(slot));
    turn(slot, a);
    turn_back_at_map_marker(map_enemy_pool, slot16(slot), TURN_BACK_MARKER, TURN_BACK_FRAMES, TURN_BACK_SPEED,
                            TURN_BACK_STEP);
    choose_speed(a, step, r.cannon_busy ? r.cannon_busy(a) : 0);
    // This must come before fire_weapons, which starts the swing when it finds the dash at 1; on
    // the next frame the count is already 0.
    if (a.dash_state > 1 && std::fabs(a.target_y - a.x) < DASH_ENDS_WITHIN) a.dash_state = 1;
    fire_weapons(a, pattern, r.cannon_busy ? r.cannon_busy(a) : 0, r);
    crouch_and_bob(slot, a);
    apply_walker_physics(map_enemy_pool, slot16(slot), a.speed, 0);
    enemy_gauge_value[0] = a.hit_points;
}

}  // namespace

void update_blade_mech(int slot, const Member& m, const BladeRules& r) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_mech(slot, m);
    // Death is handled before the wait for the fight, so a mech that dies while waiting still
    // sinks.
    if (sink_if_dying(slot, m) || a.state != STATE_ACTIVE) return;
    if (!fight_has_begun(slot, a, m)) return;
    fight(slot, a, r);
}

}  // namespace biped_mech
