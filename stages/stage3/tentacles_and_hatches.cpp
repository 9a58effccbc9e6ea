// The stage-3 boss's six tentacles and the ten floor hatches they rise
// through. The body only writes a command (1: to the player's right, 2: to
// the left) into an idle root's fire_timer; the root picks the free hatch
// nearest the point beside the player, waits under a danger marker, rises,
// and the whole chain copies its countdown while the tip attacks: the long
// tips sweep a beam, the medium ones lob bouncing shells, the short ones fire
// one splitting shell straight up. Then the chain sinks back and the hatch
// closes behind it.
#include <cstdlib>

#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/stage3/handlers.h"
#include "stages/stage3/stage3_shared.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/items.h"

namespace {

using namespace enemy_steps;

// Ages run from 0 to 65534 and then start again at 0.
constexpr int AGE_WRAP = 65535;
// Angles count 1024 to a full turn with y growing downward: 0 points right, 256 down, 512 left and
// 768 up.
constexpr int16_t UP = 768, DOWN = 256;
constexpr int16_t RIGHT_SIDE = 1;

// Segment and root set-up: still pictures that block shots on easy and
// normal, animated ones with hit mode 7 on hard and insane.
constexpr int32_t STILL_FRAME = 4;
constexpr int16_t EASY_HIT_MODE = 2, HARD_HIT_MODE = 7, TIP_HIT_MODE = 2;
constexpr HitCircle SEGMENT_CIRCLES[] = {{16, 19, 0}, {16, 50, 0}};
constexpr HitCircle TIP_CIRCLE = {24, 0, 0};
// A negative timer also tells a linked hatch that its root is finished, so idle must stay below
// zero.
constexpr int16_t IDLE = -1;
constexpr double SET_UP_Y = 1040.0;
constexpr int16_t TENTACLE_CONTACT_DAMAGE = 12;
constexpr int32_t TENTACLE_DRAW_BOX = 80;

// The three kinds.
struct Kind {
    // The parts of a chain must be consecutive in the list, because the tip is found by adding
    // this to the root's index. It also equals the number of segments, so a bend table needs that
    // many rows.
    int16_t tip_from_root;  // list distance from a chain's root to its tip
    double distance;        // beside the player
    double hidden_y, top_y;
    int16_t countdown;  // set by a command
    // The rise starts on the first count below this value. The gap between it and the countdown is
    // the time the danger marker has to warn the player, 120 frames for all three kinds.
    int16_t rise_below;
    // A non-zero value replaces whatever is left of the countdown on arrival, so the length of the
    // attack does not depend on how long the rise took.
    int16_t hold_at_top;  // the countdown once at the top; 0 keeps counting
};
// The command frame ends at 479, the rise begins at 359 and takes 640 / 8 = 80 frames, so the root
// arrives at 280. The count then runs on through aiming, charging and the beam without a jump.
constexpr Kind LONG_KIND = {7, 400.0, 1040.0, 400.0, 480, 360, 0};
// The rise covers 410 px in 52 steps, from count 999 to 948, and the count then drops straight to
// 60 for the attack.
constexpr Kind MEDIUM_KIND = {5, 220.0, 890.0, 480.0, 1120, 1000, 60};
constexpr Kind SHORT_KIND = {3, 120.0, 740.0, 400.0, 1120, 1000, 90};
constexpr double FIRST_LONG_DISTANCE = 480.0;
constexpr int16_t BANNER_DANGER = 17;
constexpr double BANNER_ABOVE_HATCH = 48.0;
constexpr double RISE_STEP = 8.0, SINK_STEP = 12.0;
// The root's count goes from 4 to 3 and is set to 0 in the same call, so it does not pass through
// 2 or 1. That leaves those two values free to serve as commands.
constexpr int16_t ATTACK_OVER = 3;

// Bending.
constexpr double UNDER_FLOOR_Y = 440.0, RELAX_HIGH_Y = 320.0;
constexpr int16_t BEND_TURN = 4, RELAX_STRAIGHTEN_TURN = 16, RELAX_TURN = 8, RELAX_SWING = 256;
struct Bend {
    int num, den;
};
// One row per segment, root first, each a fraction of the tip's tilt. Low segments lean the
// opposite way from the tip and high ones lean with it, which gives the chain its hooked shape.
constexpr Bend LONG_BEND[] = {{1, 16}, {2, 8}, {1, 8}, {0, 1}, {-2, 8}, {-4, 8}, {-6, 8}};
constexpr Bend MEDIUM_BEND[] = {{1, 8}, {2, 8}, {0, 1}, {-5, 16}, {-5, 8}};
constexpr int ANIMATE_EVERY = 3;
constexpr int32_t LAST_ANIMATED_FRAME = 3;

// The long tip's beam.
constexpr int16_t FRESH_COMMAND = 479;
constexpr int16_t AIM_ABOVE = -180;
constexpr int16_t BEAM_COUNTER_WRAP = 7;
constexpr double TOP_AIM_Y = 400.0;
constexpr int16_t AIM_UNTIL = 160, CHARGE_FROM = 140, CHARGE_TO = 159, BEAM_FROM = 100;
constexpr int16_t AIM_TURN = 4, FOLLOW_TURN = 1, STRAIGHT_DOWN_STEP = 4;
constexpr int TIP_FRAME_EVERY = 4;
constexpr int32_t CHARGED_FRAME = 3;
constexpr int KIND_LASER = 9, KIND_PULSE = 8, KIND_CHARGE_PARTICLE = 17, KIND_CHARGE_GLOW = 18;
constexpr double BEAM_SPEED = 15.0, MUZZLE = 80.0;
constexpr int16_t CHARGE_SIZE = -80;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int LASER_SHOWN_EVERY = 3, LASER_FRAMES = 4, LASER_FIRST_FRAME = 4;

// The medium tip's shells and the short tip's slider.
constexpr int16_t MEDIUM_ARC[2][2] = {{512, 704}, {832, 0}};
constexpr int16_t MEDIUM_CHARGE_BELOW = 60, SHELL_EVERY = 10;
constexpr int KIND_BOUNCING_SHELL = 3, KIND_SPLITTING_SLIDER = 4;
constexpr double SHELL_SPEED = 3.2, SLIDER_SPEED = 4.0;
constexpr double MEDIUM_RECOIL[] = {16, 13, 10, 7, 4, 1};
constexpr int16_t SHORT_CHARGE_BELOW = 90, SLIDER_AT = 40;
constexpr double SHORT_RECOIL[] = {16, 12, 8, 4};

// Hatches.
constexpr int16_t FIRST_HATCH_SLOT = 22, LAST_HATCH_SLOT = 31;
constexpr double LINK_REACH = 2000.0;
constexpr int32_t HATCH_HIT_POINTS = 45;
constexpr double HATCH_SPEED = 3.2;
constexpr int32_t HATCH_ACTIVE_BOX = 4000, HATCH_DRAW_BOX = 40;
constexpr int HATCH_FRAME_EVERY = 4;
constexpr int32_t HATCH_OPEN_FRAME = 3;
constexpr int16_t UNLINKED = -1;

void count_age(ActorPart& p) { p.age = (p.age + 1) % AGE_WRAP; }

// The side is the command value itself, 1 or 2, written by the root and copied from parent to
// child along the chain.
int16_t side_of(const ActorPart& p) { return work_b(p); }
bool right_side(const ActorPart& p) { return side_of(p) == RIGHT_SIDE; }

void start_segment(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const bool easy = get_difficulty() < DIFFICULTY_HARD;
    p.state = STATE_ACTIVE;
    p.hit_points = 0;
    p.frame = easy ? STILL_FRAME : 0;
    set_part_hit_circles(parts, index, SEGMENT_CIRCLES, 2);
    p.hit_mode = p.hit_mode_after = easy ? EASY_HIT_MODE : HARD_HIT_MODE;
    p.fire_timer = IDLE;
    work_a(p) = 0;
    work_b(p) = 0;
    p.x = 0.0;
    // This height is the long kind's hidden position. Roots of the other kinds are moved to their
    // own hidden height by the sink branch of their first active frame.
    p.y = SET_UP_Y;
    p.contact_damage = TENTACLE_CONTACT_DAMAGE;
    p.draw_margin_x = p.draw_margin_y = TENTACLE_DRAW_BOX;
}

void start_tip(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    p.hit_points = 0;
    p.frame = 0;
    set_part_hit_circles(parts, index, &TIP_CIRCLE, 1);
    p.hit_mode = p.hit_mode_after = TIP_HIT_MODE;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
    p.contact_damage = TENTACLE_CONTACT_DAMAGE;
    p.draw_margin_x = p.draw_margin_y = TENTACLE_DRAW_BOX;
}

// Whatever a tentacle part was doing, it bursts once its body is dying.
void burst_with_body(const Actor& body, ActorPart& p) {
    // The comparison relies on the order of the state values: STATE_DYING and everything numbered
    // above it counts as dying.
    if (body.state < STATE_DYING) return;
    explode_small_puffs(p.x, p.y, 1, 0);
    p.state = STATE_FREE;
}

// The root's command, its wait under the danger marker, the rise, the hold
// and the sink back.
void run_root(Actor& body, int16_t slot, ActorPart* parts, uint16_t index, const Kind& k) {
    ActorPart& p = parts[index];
    // The root mirrors its body's state and restarts its age on each change. While the body is not
    // active the root takes no commands and its countdown stands still.
    if (p.state != body.state) p.age = 0;
    p.state = body.state;
    if (p.state != STATE_ACTIVE) {
        p.firing = 0;
        return;
    }
    if (p.fire_timer == 1 || p.fire_timer == 2) {
        const int16_t side = p.fire_timer;
        work_b(p) = side;
        p.fire_timer = k.countdown;
        double distance = k.distance;
        // Kinds are told apart by address, not by content, so the constants must be passed on by
        // reference. A copied Kind would fail this test and the ones in bend_target.
        if (&k == &LONG_KIND && body.pattern == 0) {
            distance = FIRST_LONG_DISTANCE;
            body.pattern = 1;
        }
        // This x is only the search point. It must be set before the link call, which measures
        // from the part's x; on success it is replaced by the hatch's own x. With the player at
        // 300, a long command of 1 searches around 700, or 780 the first time.
        p.x = player.x + (side == RIGHT_SIDE ? distance : -distance);
        p.y = k.hidden_y;
        const int16_t hatch = link_nearest_free_hatch(parts, index, slot);
        if (hatch < 0) {
            // With no free hatch the command is dropped and the root stays hidden, ready for
            // another one.
            p.fire_timer = IDLE;
        } else {
            p.x = spawned_unit_pool[hatch].x;
            spawn_info_banner(BANNER_DANGER, spawned_unit_pool[hatch].x,
                              spawned_unit_pool[hatch].y - BANNER_ABOVE_HATCH);
        }
    }
    // Counting stops above zero on purpose: 0 and -1 are resting values, not steps of the
    // countdown.
    if (p.fire_timer > ATTACK_OVER) --p.fire_timer;
    // The rise runs only while the attack's countdown is above 3: at 3 or
    // less (0 after an attack, -1 idle) the root sinks, 12 px a frame.
    if (p.fire_timer > ATTACK_OVER && p.y > k.top_y) {
        if (p.fire_timer == k.rise_below) request_sound(SOUND_STAGE_47);
        if (p.fire_timer < k.rise_below) {
            p.y -= RISE_STEP;
            if (k.hold_at_top == 0) {
                // The long kind's count is left alone here, since the tip's aim and beam are timed
                // by its exact values.
                if (p.y < k.top_y) p.y = k.top_y;
            } else if (p.y <= k.top_y) {
                p.y = k.top_y;
                // This happens once per attack, because the enclosing test needs y to be below the
                // top position and y now equals it.
                p.fire_timer = k.hold_at_top;
            }
        }
    }
    if (p.fire_timer == ATTACK_OVER) {
        // Zero means sinking. Since it is not negative, the linked hatch stays open until the root
        // is fully down and the timer becomes -1.
        p.fire_timer = 0;
        request_sound(SOUND_STAGE_48);
    }
    if (p.fire_timer <= ATTACK_OVER) {
        // A long root needs 54 steps of 12 for its 640 px; the last one overshoots to 1048 and is
        // set back to 1040 below.
        if (p.y < k.hidden_y) p.y += SINK_STEP;
        if (p.y >= k.hidden_y) {
            p.y = k.hidden_y;
            p.angle = UP;
            p.fire_timer = IDLE;
        }
    }
}

void run_segment(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return;
    const ActorPart& parent = parts[p.parent_part];
    p.fire_timer = parent.fire_timer;
    work_b(p) = side_of(parent);
    // Parts below the floor line are held upright, so the chain comes up straight through its
    // hatch and only bends above it.
    if (p.y > UNDER_FLOOR_Y) p.angle = UP;
}

// Example for long segment 6 on the right side with the tip pointing left at 512: the tilt is 256,
// so the target is 768 - 6 * 256 / 8 = 576. Segment 1 gets 768 + 64 = 832, leaning the other way.
// On the left the tilt is negative and the shape is mirrored. Short chains have no table and stay
// upright.
int16_t bend_target(ActorPart* parts, uint16_t index, const Kind& k) {
    const ActorPart& p = parts[index];
    const Bend* table = &k == &LONG_KIND ? LONG_BEND : &k == &MEDIUM_KIND ? MEDIUM_BEND : nullptr;
    if (!table) return UP;
    const int t = part_tilt_from_up(parts, static_cast<uint16_t>(index - p.segment + k.tip_from_root), side_of(p));
    const Bend& b = table[p.segment];
    // Multiply before dividing: these are integers, and a fraction such as 1/16 worked out first
    // would be 0.
    return static_cast<int16_t>(wrap_angle(UP + b.num * t / b.den));
}

// After an attack a chain straightens while low and swings a quarter turn
// to its side from its last aim while high.
void relax(ActorPart& p) {
    if (p.y > RELAX_HIGH_Y) {
        p.angle = static_cast<int16_t>(turn_toward_angle(UP, p.angle, RELAX_STRAIGHTEN_TURN));
    } else {
        // The goal is taken from base_angle, which is not written while relaxing, so it stays put.
        // Measured from the current angle it would move away each frame and the part would keep
        // turning.
        const int goal = wrap_angle(p.base_angle + (right_side(p) ? RELAX_SWING : -RELAX_SWING));
        p.angle = static_cast<int16_t>(turn_toward_angle(goal, p.angle, RELAX_TURN));
    }
}

void bend(ActorPart* parts, uint16_t index, const Kind& k) {
    ActorPart& p = parts[index];
    const int16_t target = bend_target(parts, index, k);
    if (p.fire_timer > ATTACK_OVER && p.y < UNDER_FLOOR_Y) {
        p.angle = static_cast<int16_t>(turn_toward_angle(target, p.angle, BEND_TURN));
        // The last bend of the attack is remembered here as the starting point for relax.
        p.base_angle = p.angle;
    }
    if (p.fire_timer <= ATTACK_OVER) relax(p);
    // Below hard the frame is left at the still picture 4; this counter would reset it to 0.
    if (get_difficulty() >= DIFFICULTY_HARD && p.age % ANIMATE_EVERY == 0) {
        p.frame += 1;
        if (p.frame > LAST_ANIMATED_FRAME) p.frame = 0;
    }
}

void update_chain_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const Kind& k) {
    Actor& body = pool[slot];
    ActorPart& p = parts[index];
    count_age(p);
    if (p.state == STATE_NEW) start_segment(parts, index);
    if (p.state == STATE_ACTIVE) {
        if (p.parent_part < 0) {
            run_root(body, static_cast<int16_t>(slot), parts, index, k);
        } else {
            run_segment(parts, index);
        }
        // The state is tested again because run_root may just have copied a state other than
        // active from the body.
        if (p.state == STATE_ACTIVE) bend(parts, index, k);
    }
    burst_with_body(body, p);
}

// The first part of a tip's frame: hung on its parent, the root's countdown
// and side copied down.
bool follow_parent(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return false;
    p.fire_timer = parts[p.parent_part].fire_timer;
    work_b(p) = work_b(parts[p.parent_part]);
    return true;
}

void wind_down(ActorPart& p) {
    if (p.age % TIP_FRAME_EVERY == 0 && p.frame > 0) p.frame -= 1;
}

// The right-side tip may aim only through the left half circle, 256 to 768, and the left-side tip
// only through the right half. A result at either end of the arc becomes straight down, so a
// player outside the arc does not make the beam point straight up.
int16_t long_tip_aim(const ActorPart& p) {
    int a = angle_to_point(p.x, p.y, player.x, player.y + work_a(p));  // the aim offset
    if (right_side(p)) {
        a = clamp_angle_to_arc(static_cast<int16_t>(a), DOWN, UP, 0);
        if (a <= DOWN || a >= UP) a = DOWN;
    } else {
        a = clamp_angle_to_arc(static_cast<int16_t>(a), UP, DOWN, 0);
        if (a >= DOWN && a <= UP) a = DOWN;
    }
    return static_cast<int16_t>(a);
}

// The bullet is spawned at 0,0 and gets its place from the attachment, 80 units out from the part.
// The result is a pool index that must be checked for a negative value before use.
int16_t attached_bullet(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int kind, int16_t angle,
                        double speed, int16_t param) {
    const int16_t b = spawn_enemy_bullet(kind, angle, speed, 0.0, 0.0, 0);
    attach_enemy_bullet(b, static_cast<int16_t>(slot), static_cast<int16_t>(index), MUZZLE, 0.0, pool, parts, param);
    return b;
}

void fire_long_beam(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // The beam fields are reset on the first charging frame, before any pulse exists, so nothing
    // carries over from the previous attack.
    if (p.fire_timer == CHARGE_FROM) {
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
    }
    // Counts 140 to 101 send a pulse each frame as the charge; counts 100 to 4 send the laser.
    if (p.fire_timer > BEAM_FROM) {
        p.firing = 1;
        attached_bullet(pool, slot, parts, index, KIND_PULSE, p.angle, BEAM_SPEED, 0);
        if (p.age % 2 == 0) attached_bullet(pool, slot, parts, index, KIND_CHARGE_PARTICLE, 0, 0.0, CHARGE_SIZE);
    } else {
        if (p.fire_timer == BEAM_FROM) {
            request_sound(SOUND_ENEMY_SHOT_6);
            attached_bullet(pool, slot, parts, index, KIND_CHARGE_GLOW, 0, 0.0, CHARGE_SIZE);
        }
        p.firing = 1;
        const int16_t laser = attached_bullet(pool, slot, parts, index, KIND_LASER, p.angle, BEAM_SPEED, 0);
        if (laser >= 0) {
            // A new laser is spawned every frame but gets a picture on one frame in three, cycling
            // through 4 to 7. At age 30 it is 10 % 4 + 4 = 6; at ages 31 and 32 it is -1.
            enemy_bullet_pool[laser].frame = static_cast<int16_t>(
                p.age % LASER_SHOWN_EVERY == 0 ? (p.age / LASER_SHOWN_EVERY) % LASER_FRAMES + LASER_FIRST_FRAME : -1);
        }
    }
    // This lowers only the tip's copy, so the root's countdown does not run double. It matters on
    // the last shot: with the root at 4 the copy becomes 3, and the caller starts winding down in
    // the same frame.
    p.fire_timer -= 1;
}

void run_long_tip(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    Actor& body = pool[slot];
    ActorPart& p = parts[index];
    if (!follow_parent(parts, index)) return;
    if (p.fire_timer == FRESH_COMMAND) {
        const int16_t n = body.second_angle;
        // The counter lives in the body, so all its long tips share one cycle of eight attacks.
        // Attacks 0, 3 and 5 aim 180 px above the player, and the others aim at the player.
        work_a(p) = n == 0 || n == 3 || n == 5 ? AIM_ABOVE : 0;
        body.second_angle = static_cast<int16_t>(n + 1 > BEAM_COUNTER_WRAP ? 0 : n + 1);
    }
    if (p.y > UNDER_FLOOR_Y) p.angle = UP;
    const int16_t a = long_tip_aim(p);
    if (p.fire_timer > ATTACK_OVER) {
        // Aiming ends at count 160 and the beam starts at 100. The tip holds its angle from 159 to
        // 141, which shows the player where the beam will go.
        if (p.y < TOP_AIM_Y && p.fire_timer >= AIM_UNTIL) {
            // Straight down is reached by fixed steps in a direction chosen by side, decreasing on
            // the right and increasing on the left, instead of by turn_toward_angle, which is
            // given no side.
            if (a == DOWN) {
                p.angle = static_cast<int16_t>(
                    turn_by_step(DOWN, p.angle, right_side(p) ? -STRAIGHT_DOWN_STEP : STRAIGHT_DOWN_STEP));
            } else {
                p.angle = static_cast<int16_t>(turn_toward_angle(a, p.angle, AIM_TURN));
            }
            p.base_angle = p.angle;
        }
        // This window is 20 frames long and the tip needs three steps on every fourth frame, so it
        // is fully charged before the first pulse.
        if (p.fire_timer >= CHARGE_FROM && p.fire_timer <= CHARGE_TO && p.age % TIP_FRAME_EVERY == 0 &&
            p.frame < CHARGED_FRAME) {
            p.frame += 1;
        }
        if (p.fire_timer <= CHARGE_FROM) {
            // A beam aimed above the player keeps its angle. The others follow the player by one
            // unit every fourth frame.
            if (p.age % TIP_FRAME_EVERY == 0 && work_a(p) == 0) {
                p.angle = static_cast<int16_t>(turn_toward_angle(a, p.angle, FOLLOW_TURN));
            }
            p.base_angle = p.angle;
            fire_long_beam(pool, slot, parts, index);
        }
    }
    if (p.fire_timer <= ATTACK_OVER) {
        wind_down(p);
        relax(p);
        // The flag outlasts the frame of the last shot and is cleared when the root's 0 arrives.
        if (p.fire_timer <= 0) p.firing = 0;
    }
}

// The first kick goes to the tip and the following ones to the parts before it in the list. The
// counts 6 and 4 cover a medium and a short chain including the root; larger ones would reach into
// a neighbouring chain. The index test stops the walk at part 0.
void recoil_chain(ActorPart* parts, uint16_t index, const double* kicks, int count) {
    for (int i = 0; i < count && index >= i; ++i) parts[index - i].recoil = kicks[i];
}

void run_medium_tip(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (!follow_parent(parts, index)) return;
    if (p.y > UNDER_FLOOR_Y) p.angle = UP;
    const int16_t* arc = MEDIUM_ARC[right_side(p) ? 0 : 1];
    const int16_t a =
        clamp_angle_to_arc(static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, 0.0)), arc[0], arc[1], 0);
    if (p.fire_timer > ATTACK_OVER) {
        // Counts below 60 come only after the root has reached the top, so the tip stays closed
        // during the rise.
        if (p.age % TIP_FRAME_EVERY == 0 && p.fire_timer < MEDIUM_CHARGE_BELOW && p.frame < CHARGED_FRAME) {
            p.frame += 1;
        }
        p.angle = static_cast<int16_t>(turn_toward_angle(a, p.angle, AIM_TURN));
        p.base_angle = p.angle;
        const int16_t every = scale_interval_by_difficulty(SHELL_EVERY);
        // Waiting for the charged frame delays the first shell. The test for a positive interval
        // keeps the modulo from dividing by zero.
        if (p.frame == CHARGED_FRAME && every > 0 && p.age % every == 0) {
            spawn_enemy_bullet(KIND_BOUNCING_SHELL, p.angle, scale_speed_by_difficulty(SHELL_SPEED),
                               offset_x_by_angle(p.x, MUZZLE, 0.0, p.angle),
                               offset_y_by_angle(p.y, MUZZLE, 0.0, p.angle), 0);
            recoil_chain(parts, index, MEDIUM_RECOIL, 6);
        }
    } else {
        wind_down(p);
        relax(p);
    }
}

void run_short_tip(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (!follow_parent(parts, index)) return;
    p.angle = p.base_angle = UP;
    if (p.fire_timer > ATTACK_OVER) {
        if (p.age % TIP_FRAME_EVERY == 0 && p.fire_timer < SHORT_CHARGE_BELOW && p.frame < CHARGED_FRAME) {
            p.frame += 1;
        }
        // The count passes 40 once per attack, which limits it to one shell. Charging starts at 89
        // and takes at most 12 frames, so the frame is ready long before.
        if (p.frame == CHARGED_FRAME && p.fire_timer == SLIDER_AT) {
            spawn_enemy_bullet(KIND_SPLITTING_SLIDER, UP, scale_speed_by_difficulty(SLIDER_SPEED), p.x, p.y - MUZZLE,
                               0);
            recoil_chain(parts, index, SHORT_RECOIL, 4);
        }
    } else {
        // No relax is needed here, because the angle is set to straight up every frame.
        wind_down(p);
    }
}

// Setup and the first run happen in the same call, so a new tip is hung on its parent at once. The
// burst check comes last and also catches a body that died this frame.
template <typename Run>
void update_tip(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, Run run) {
    ActorPart& p = parts[index];
    count_age(p);
    if (p.state == STATE_NEW) start_tip(parts, index);
    if (p.state == STATE_ACTIVE) run();
    burst_with_body(pool[slot], p);
}

void start_hatch(Actor& h) {
    h.state = STATE_ACTIVE;
    set_hit_points(h, HATCH_HIT_POINTS);
    h.frame = 0;
    h.vx = h.vy = 0.0;
    h.speed = HATCH_SPEED;
    h.airborne_frames = 0;
    h.heading = UP;
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) h.hit_radius[i] = 0;
    h.hit_mode = 0;
    // The hatch's pattern holds a copy of its root's countdown. Negative means free; zero or more
    // means taken.
    h.pattern = UNLINKED;
    h.substate = UNLINKED;
    h.subtimer = UNLINKED;
    set_boxes(h, HATCH_ACTIVE_BOX, HATCH_ACTIVE_BOX, HATCH_DRAW_BOX, HATCH_DRAW_BOX);
    h.foot_height = 0.0;
}

}  // namespace

// Only the horizontal distance counts. It must be under 2000, and on a tie the lower slot wins.
// Returns the hatch's slot, or -1 if none is free.
int16_t link_nearest_free_hatch(ActorPart* parts, uint16_t index, int16_t boss_slot) {
    int16_t best = -1;
    double best_distance = LINK_REACH;
    for (int16_t s = FIRST_HATCH_SLOT; s <= LAST_HATCH_SLOT; ++s) {
        const Actor& h = spawned_unit_pool[s];
        if (h.pattern >= 0) continue;
        const double d = std::abs(h.x - parts[index].x);
        if (d < best_distance) {
            best = s;
            best_distance = d;
        }
    }
    if (best >= 0) {
        Actor& h = spawned_unit_pool[best];
        h.substate = boss_slot;
        h.subtimer = index;
        // The hatch is marked taken at once, so another root commanded before the hatch's next
        // update cannot pick it too.
        h.pattern = 0;
    }
    return best;
}

// The sign carries the side. A right-side tip pointing left at 512 gives 256; a left-side tip
// pointing right at 0 gives -256.
int part_tilt_from_up(ActorPart* parts, uint16_t index, int16_t side) {
    const int angle = parts[index].angle;
    if (side == RIGHT_SIDE) return std::abs(UP - angle);
    return -wrap_angle(angle - UP);
}

// Spawned-unit type 10 in stage 3: a floor hatch that opens while its linked
// root is busy.
void stage3_hatch_update(int slot) {
    Actor& h = spawned_unit_pool[slot];
    if (h.state == STATE_NEW) {
        start_hatch(h);
        return;
    }
    if (boss_fight != 1) return;
    // The won stage turns spawned units dying; the hatches stay.
    h.state = STATE_ACTIVE;
    // The link is a pair, the body's slot and the part's index. Both are checked against their
    // pool sizes before use, and an unlinked hatch keeps its last pattern.
    if (h.substate >= 0 && h.subtimer >= 0 && h.substate < MAP_ENEMY_COUNT && h.subtimer < FRONT_PART_COUNT) {
        h.pattern = map_enemy_pool[h.substate].front_parts[h.subtimer].fire_timer;
    }
    if (h.age % HATCH_FRAME_EVERY != 0) return;
    // Opening takes three steps, one every fourth frame, so the hatch is fully open well within
    // the 120 frames before the rise.
    if (h.pattern >= 0) {
        if (h.frame < HATCH_OPEN_FRAME) h.frame += 1;
    } else {
        if (h.frame > 0) h.frame -= 1;
        // Dropping the link keeps the hatch from opening again when its former root is sent to a
        // different one.
        h.substate = UNLINKED;
        h.subtimer = UNLINKED;
    }
}

// Part types 21 to 26 in stage 3: the long, medium and short chains and tips.
void stage3_boss_long_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_chain_part(pool, slot, parts, index, LONG_KIND);
}

void stage3_boss_long_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_tip(pool, slot, parts, index, [&] { run_long_tip(pool, slot, parts, index); });
}

void stage3_boss_medium_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_chain_part(pool, slot, parts, index, MEDIUM_KIND);
}

void stage3_boss_medium_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    // Medium and short tips fire free-flying bullets, so they need neither pool nor slot; only the
    // burst check uses the body.
    update_tip(pool, slot, parts, index, [&] { run_medium_tip(parts, index); });
}

void stage3_boss_short_tentacle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_chain_part(pool, slot, parts, index, SHORT_KIND);
}

void stage3_boss_short_tentacle_tip_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_tip(pool, slot, parts, index, [&] { run_short_tip(parts, index); });
}
