// The parts of the blade mechs of stages 5 and 6: two three-segment legs
// posed by what the body does, the blade arm in its two copies, the back
// booster, the top plate and the flyer launcher.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/shared/biped_mech.h"
#include "stages/shared/shared_handlers.h"
#include "world/effects.h"

using namespace biped_mech;

namespace {

// Legs: the poses, and each segment's target angle facing left, far leg
// (variant 0) then near leg (variant 1), hip, knee and foot.
enum Pose { BLADE, RISING, DASHING, FALLING, BACKING, STRIDING, STANDING, LANDING_LOW, LANDING_HIGH };
// The rows are indexed by Pose and must keep the order of the enum. Angles run 1024 to the turn;
// right-facing legs use the same table mirrored, so a hip at 448 becomes 512 - 448 = 64.
constexpr int16_t LEG_TARGETS[9][2][3] = {
    {{448, 64, 960}, {160, 128, 0}},    // BLADE
    {{448, 64, 960}, {160, 128, 0}},    // RISING
    {{448, 64, 960}, {160, 128, 0}},    // DASHING
    {{384, 192, 64}, {320, 288, 128}},  // FALLING
    {{384, 192, 64}, {320, 288, 128}},  // BACKING
    {{432, 96, 992}, {200, 168, 32}},   // STRIDING
    {{416, 128, 0}, {240, 208, 64}},    // STANDING
    {{416, 128, 0}, {240, 208, 64}},    // LANDING_LOW
    {{480, 256, 256}, {320, 96, 192}},  // LANDING_HIGH
};
constexpr int LEG_TURN = 4, LANDING_LEG_TURN = 16;
constexpr int32_t FAR_LEG_FRAMES = 6, RIGHT_FACING_FRAMES = 3;
constexpr int16_t LANDING_HIGH_FROM = 8;
constexpr int16_t TURN_FLAG = 1;
constexpr int16_t EFFECT_PUFF = 1;

// The blade: raised, held, swept over the top and brought back.
constexpr enemy_steps::HitCircle BLADE_CIRCLES[] = {{16, 8, 0},  {14, 38, 0},   {14, 68, 0},
                                                    {14, 98, 0}, {30, 140, 16}, {30, 140, 16}};
constexpr int16_t BLADE_CONTACT_DAMAGE = 14;
enum { BLADE_IDLE = 0, BLADE_RAISE = 1, BLADE_SWING = 2, BLADE_RECOVER = 3 };
// The two sides are mirror images: each angle of one is 512 minus that of the other, wrapped, and
// the body tilts of 96 and 928 are the same lean to opposite sides.
struct BladeSide {
    int32_t own_facing, other_facing;
    int32_t frame_offset;  // odd frames for the right copy, even for the left
    int16_t rest, raised, raise_step;
    int16_t body_sweep_tilt;
};
// From rest at 192 the raise to 640 takes seven steps of 64. The left copy covers the same 448
// units downward, from 320 through 0 to 896.
constexpr BladeSide RIGHT_BLADE = {ACTOR_FACING_RIGHT, ACTOR_FACING_LEFT, 1, 192, 640, 64, 96};
constexpr BladeSide LEFT_BLADE = {ACTOR_FACING_LEFT, ACTOR_FACING_RIGHT, 0, 320, 896, -64, 928};
constexpr int BODY_TILT_STEP = 32, BLADE_REST_STEP = 4;
constexpr int16_t RAISED_STEP = 2, HOLD_LONGER_THAN = 7, SWEPT_STEP = 10;
constexpr int32_t HARMFUL_ABOVE_FRAME = 5;
constexpr int16_t SWEEP_STEP_ANGLE = 64;
constexpr int16_t HIT_MODE_HARMFUL = 1;
struct Circle {
    int32_t from_frame;
    int16_t radius, dx, dy;
};
// Ordered from the highest frame down, because the first entry that fits is used. The entry from
// frame 0 catches the rest of the visible frames.
constexpr Circle BLADE_TIP_CIRCLES[] = {{10, 50, 108, 34}, {8, 40, 126, 27}, {0, 30, 140, 16}};
constexpr int16_t BLADE_TIP_CIRCLE = 5;

// Booster, top plate and launcher.
constexpr int32_t SMALL_PART_HIT_POINTS = 10;
constexpr int BOOSTER_TURN = 4, BOOSTER_DASH_TURN = 8;
constexpr int16_t BOOSTER_LEFT_BACKING = 192, BOOSTER_LEFT_WALKING = 128, BOOSTER_LEFT_DASH = 0;
constexpr int16_t BOOSTER_RIGHT_BACKING = 320, BOOSTER_RIGHT_WALKING = 384, BOOSTER_RIGHT_DASH = 512;
constexpr int32_t DASH_FLAME_FIRST = 6, DASH_FLAME_LAST = 7, IDLE_FLAME_FIRST = 2, IDLE_FLAME_LAST = 3;
constexpr int HATCH_EVERY = 3, LAUNCH_EVERY = 20;
// The right-facing hatch frames are the left ones plus 5, so each side opens in four steps.
constexpr int16_t HATCH_SHUT_LEFT = 0, HATCH_SHUT_RIGHT = 5, HATCH_OPEN_LEFT = 4, HATCH_OPEN_RIGHT = 9;
constexpr int16_t LAST_FLYER = 5;
constexpr double LAUNCH_SIDE = 10.0, LAUNCH_RISE = 3.0;
constexpr int16_t LAUNCH_ANGLE_LEFT = 704, LAUNCH_ANGLE_RIGHT = 832;
// The flyer each stage's launcher releases: the squad flyer in stage 5, the
// fast one elsewhere.
constexpr int16_t SQUAD_FLYER = 4, FAST_SQUAD_FLYER = 5;
constexpr int16_t FLYER_BY_STAGE[8] = {FAST_SQUAD_FLYER, FAST_SQUAD_FLYER, FAST_SQUAD_FLYER, FAST_SQUAD_FLYER,
                                       FAST_SQUAD_FLYER, SQUAD_FLYER,      FAST_SQUAD_FLYER, FAST_SQUAD_FLYER};

int16_t turned(int target, int16_t current, int step) {
    return static_cast<int16_t>(turn_toward_angle(wrap_angle(target), current, step));
}
// Reflects an angle left to right: 128 becomes 384, while 256 and 768 map to themselves.
int16_t mirrored(int angle) { return static_cast<int16_t>(wrap_angle(ANGLE_HALF_TURN - angle)); }

bool attach(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
}

Pose leg_pose(const Actor& a) {
    const bool hovering = a.target_x > 0.0;
    // The order of the tests is the priority. A swing overrides all else, then a jump or fall,
    // then a landing; a hovering mech skips both the air and landing poses and is posed by its
    // walking speed.
    if (a.pattern > 0) return BLADE;
    if (a.airborne_frames > 0 && !hovering) return a.vy < 0.0 ? RISING : FALLING;
    if (a.landing_timer == 0 || hovering) {
        if (a.speed > 0.0) return a.dash_state != 0 ? DASHING : STRIDING;
        return a.speed < 0.0 ? BACKING : STANDING;
    }
    // The threshold of 8 matches the one for the body's deep landing crouch, so the legs fold
    // while the body drops and straighten as it rises.
    return a.landing_timer >= LANDING_HIGH_FROM ? LANDING_HIGH : LANDING_LOW;
}

void start_small_part(ActorPart& p) {
    start_part(p);
    p.hit_points = p.max_hit_points = p.score_value = SMALL_PART_HIT_POINTS;
}

// Runs one frame of the swing and also tilts the body. The stages are separate ifs, not a chain,
// so the frame that ends the hold already makes the first sweep step. swung tells the caller not
// to wind the step back in this frame.
void turn_blade(Actor& a, ActorPart& p, const BladeSide& s, bool& swung) {
    int16_t& step = work_a(p);
    int16_t& hold = work_b(p);
    if (p.fire_timer == BLADE_IDLE) {
        a.angle = turned(0, a.angle, BODY_TILT_STEP);
        hold = 0;
        p.angle = turned(s.rest, p.angle, BLADE_REST_STEP);
    }
    if (p.fire_timer == BLADE_RAISE) {
        swung = true;
        a.angle = turned(0, a.angle, BODY_TILT_STEP);
        p.angle = static_cast<int16_t>(turn_by_step(s.raised, p.angle, s.raise_step));
        // The hold is counted from the frame the blade arrives, so the sweep begins on the eighth
        // frame at the raised angle. Setting step to 2 here is what the sweep's angles below start
        // from.
        if (p.angle == s.raised) {
            step = RAISED_STEP;
            ++hold;
            if (hold > HOLD_LONGER_THAN) p.fire_timer = BLADE_SWING;
        }
    }
    if (p.fire_timer == BLADE_SWING) {
        swung = true;
        a.angle = turned(s.body_sweep_tilt, a.angle, BODY_TILT_STEP);
        ++step;
        // The step goes 3, 4 and so on up to 10, eight frames in all. At 10 the sound plays and
        // the stage moves on, so it plays once a swing.
        if (step >= SWEPT_STEP) {
            if (step == SWEPT_STEP) request_sound(SOUND_BLADE);
            step = SWEPT_STEP;
            p.fire_timer = BLADE_RECOVER;
        }
        // The frame was set from the previous call's step, so the blade turns harmful when that
        // step was 6 or more: frame 6 on the left copy, 7 on the right.
        if (p.frame > HARMFUL_ABOVE_FRAME) {
            p.hit_mode_after = 0;
            p.hit_mode = HIT_MODE_HARMFUL;
        }
        // Both formulas give the raised angle at step 2. The right copy goes from 704 at step 3 up
        // through 0 to 128 at step 10; the left mirrors it, from 832 down to 384.
        p.angle = static_cast<int16_t>(s.raise_step > 0 ? wrap_angle(ANGLE_HALF_TURN + SWEEP_STEP_ANGLE * step)
                                                        : wrap_angle(s.raised - SWEEP_STEP_ANGLE * (step - 2)));
    }
}

void update_blade(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const BladeSide& s) {
    Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = 0;
        enemy_steps::set_part_hit_circles(parts, index, BLADE_CIRCLES, 6);
        p.contact_damage = BLADE_CONTACT_DAMAGE;
    }
    // A dying mech keeps its blade in place, shown on the side it faces, with no swing and no
    // aiming.
    if (p.state > STATE_ACTIVE) {
        attach(pool, slot, parts, index);
        p.frame = a.facing == s.own_facing ? s.frame_offset : -1;
        return;
    }
    if (p.state != STATE_ACTIVE || !attach(pool, slot, parts, index)) return;
    swing_mech_arm(a, p);
    int16_t& step = work_a(p);
    if (p.facing == s.own_facing) {
        // The division drops the odd step, so the picture changes every second step and stays on
        // this copy's own even or odd frames.
        p.frame = 2 * (step / 2) + s.frame_offset;
    } else if (p.facing == s.other_facing) {
        // The hidden copy leaves before turn_blade, which also moves the body's angle; otherwise
        // both copies would pull at the body in the same frame.
        p.frame = -1;
        p.angle = s.rest;
        p.fire_timer = 0;
        return;
    } else {
        // While the mech turns, both copies are hidden but run on as idle: the blade eases to
        // rest, the body straightens and any leftover steps drain away.
        p.fire_timer = 0;
        p.frame = -1;
    }
    bool swung = false;
    turn_blade(a, p, s, swung);
    // The blade pictures run backward one step every second frame, about 20 frames from step 10,
    // and the first of these steps ends the harm. The fire timer stays at BLADE_RECOVER until step
    // 0, which keeps the mech from turning meanwhile.
    if (!swung && (p.fire_timer == BLADE_IDLE || p.fire_timer == BLADE_RECOVER) && step > 0) {
        if (p.age % 2 == 0) {
            --step;
            p.hit_mode = 0;
        }
        if (p.fire_timer == BLADE_RECOVER && step == 0) p.fire_timer = BLADE_IDLE;
    }
    for (const Circle& c : BLADE_TIP_CIRCLES) {
        if (p.frame >= c.from_frame) {
            // Replaces the last of the six circles as the blade's picture changes: radius 30 up to
            // frame 7, 40 on frames 8 and 9, 50 from 10. A hidden blade, at frame -1, keeps the
            // circle it had.
            set_part_hit_circle(parts, index, BLADE_TIP_CIRCLE, c.radius, c.dx, c.dy);
            break;
        }
    }
}

}  // namespace

// One segment of a three-segment leg: the hip rides on the body, the knee and
// foot on the segment above; each turns toward its pose's angle.
void stage6_midboss_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.base_angle = 0;
    }
    if (a.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        // In a leg the fire timer is no weapon clock: it records that a turn took place, to be
        // dealt with on the first frame after it.
        p.fire_timer = TURN_FLAG;
        return;
    }
    count_part_age(p);
    if (p.fire_timer == TURN_FLAG) {
        // The pose is carried over to the new side at once; otherwise the leg would swing across
        // slowly by its turn step. The frame is left at -1, so the leg shows again one call later.
        p.angle = mirrored(p.angle);
    } else {
        p.frame = p.segment + (p.variant == 0 ? FAR_LEG_FRAMES : 0) +
                  (a.facing == ACTOR_FACING_RIGHT ? RIGHT_FACING_FRAMES : 0);
    }
    const bool attached = p.segment == 0
                              ? attach(pool, slot, parts, index)
                              : attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index));
    if (!attached) {
        p.state = STATE_FREE;
        return;
    }
    const Pose pose = leg_pose(a);
    // The far leg takes the first set of angles and the near leg the second.
    const int16_t target = LEG_TARGETS[pose][p.variant == 0 ? 0 : 1][p.segment];
    const int step = pose == LANDING_LOW || pose == LANDING_HIGH ? LANDING_LEG_TURN : LEG_TURN;
    p.angle = turned(a.facing == ACTOR_FACING_RIGHT ? mirrored(target) : target, p.angle, step);
    // The legs go in a puff as soon as the body is no longer active, while the blade and the top
    // plate stay attached to the wreck.
    if (a.state == STATE_FREE || a.state > STATE_ACTIVE) {
        const int r = rt::rand() % 1024;
        spawn_effect(EFFECT_PUFF, p.x, p.y, static_cast<int16_t>(r), 0, 0.0, EFFECT_UPPER_LAYER);
        p.state = STATE_FREE;
        return;
    }
    // The hip takes the full bob, the knee and foot half of it, rounded toward zero: a bob of 3
    // moves them 1 px. The crouch lowers all three alike.
    p.draw_offset_y =
        static_cast<int16_t>(p.segment == 0 ? a.crouch_offset + a.bob_offset : a.crouch_offset + a.bob_offset / 2);
    p.fire_timer = 0;
}

void stage6_midboss_right_blade_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_blade(pool, slot, parts, index, RIGHT_BLADE);
}

void stage6_midboss_left_blade_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_blade(pool, slot, parts, index, LEFT_BLADE);
}

// The back booster: it points down and back, flat back while dashing, and
// shows its flame frames by what the body does.
void stage6_midboss_booster_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_small_part(p);
    if (p.state == STATE_ACTIVE) {
        if (!attach(pool, slot, parts, index)) return;
        const bool dashing = a.dash_state >= 1;
        if (p.facing == ACTOR_FACING_LEFT) {
            if (p.frame < 0) p.frame = 0;
            // An angle left over from facing right is flipped first, so 384 becomes 128 and the
            // booster does not swing through the body to its new side. The right-facing case does
            // the reverse.
            if (p.angle > 256 && p.angle < 768) p.angle = mirrored(p.angle);
            p.angle = dashing
                          ? turned(BOOSTER_LEFT_DASH, p.angle, BOOSTER_DASH_TURN)
                          : turned(a.speed <= 0.0 ? BOOSTER_LEFT_BACKING : BOOSTER_LEFT_WALKING, p.angle, BOOSTER_TURN);
        } else if (p.facing == ACTOR_FACING_RIGHT) {
            if (p.frame < 0) p.frame = 0;
            if (p.angle < 256 || p.angle > 768) p.angle = mirrored(p.angle);
            p.angle =
                dashing ? turned(BOOSTER_RIGHT_DASH, p.angle, BOOSTER_DASH_TURN)
                        : turned(a.speed <= 0.0 ? BOOSTER_RIGHT_BACKING : BOOSTER_RIGHT_WALKING, p.angle, BOOSTER_TURN);
        } else {
            p.fire_timer = 0;
            p.frame = -1;
        }
        const bool even = p.age % 2 == 0;
        if (dashing) {
            // The flame grows a frame every second tick from wherever it stands, then alternates
            // between 6 and 7.
            if (even && ++p.frame > DASH_FLAME_LAST) p.frame = DASH_FLAME_FIRST;
        } else if (a.landing_timer == 0) {
            if (even) ++p.frame;
            // This limit is tested on every tick, so a flame left at 6 or 7 by a dash drops
            // straight to 2.
            if (p.frame > IDLE_FLAME_LAST) p.frame = IDLE_FLAME_FIRST;
        } else if (even && p.frame > 0) {
            // During a landing the flame shrinks a frame every second tick, down to 0.
            --p.frame;
        }
    }
    if (p.state > STATE_ACTIVE) p.state = STATE_FREE;
    p.draw_offset_y = a.draw_offset_y;
}

void stage6_midboss_top_plate_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_small_part(p);
    if (p.state == STATE_ACTIVE) {
        p.angle = 0;
        if (!attach(pool, slot, parts, index)) return;
        if (p.facing == ACTOR_FACING_TURNING) {
            p.frame = -1;
            p.fire_timer = 0;
        } else {
            p.frame = p.facing == ACTOR_FACING_LEFT ? 0 : 1;
        }
    } else if (p.state > STATE_ACTIVE) {
        // The plate follows the wreck, keeping the last frame and angle it had while active.
        attach(pool, slot, parts, index);
    }
    p.draw_offset_y = a.draw_offset_y;
}

// A point on the mech that opens a hatch and releases six squad flyers, one
// every 20 frames; never drawn.
void stage6_midboss_flyer_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_small_part(p);
        p.frame = -1;
    }
    int16_t& launched = work_a(p);
    int16_t& hatch = work_b(p);
    if (p.state == STATE_ACTIVE) {
        p.angle = 0;
        if (!attach(pool, slot, parts, index)) return;
        const bool left = p.facing == ACTOR_FACING_LEFT;
        if (p.facing == ACTOR_FACING_TURNING) {
            p.fire_timer = 0;
            // A turn abandons the release and its count. The shut limit below then lifts the hatch
            // from -1 to the first frame of the new side, 0 or 5.
            hatch = -1;
            launched = 0;
        } else if (p.fire_timer <= 0) {
            launched = 0;
            const int16_t shut = left ? HATCH_SHUT_LEFT : HATCH_SHUT_RIGHT;
            if (p.age % HATCH_EVERY == 0) hatch = static_cast<int16_t>(hatch - 1 < shut ? shut : hatch - 1);
        } else {
            // The timer works here as a switch: above 0 the hatch opens, and the sixth launch
            // clears it.
            const int16_t open = left ? HATCH_OPEN_LEFT : HATCH_OPEN_RIGHT;
            if (p.age % HATCH_EVERY == 0) hatch = static_cast<int16_t>(hatch + 1 > open ? open : hatch + 1);
            // The beat follows the part's own age, not the opening, so the first flyer may come up
            // to 19 frames after the hatch is open. The six launches then span 100 frames.
            if (hatch == open && p.age % LAUNCH_EVERY == 0) {
                // The mask keeps the index within the table's eight entries.
                const int16_t type = FLYER_BY_STAGE[stage_number & 7];
                const int16_t unit =
                    spawn_launched_unit(left ? p.x - LAUNCH_SIDE : p.x + LAUNCH_SIDE, p.y - LAUNCH_RISE, type,
                                        left ? LAUNCH_ANGLE_LEFT : LAUNCH_ANGLE_RIGHT);
                // The flyer is told its place in the squad, 0 to 5. A failed spawn still uses up
                // its number, so the release ends on time with a gap in the squad.
                if (unit >= 0) launched_unit_pool[unit].substate = launched;
                ++launched;
                if (launched > LAST_FLYER) p.fire_timer = 0;
            }
        }
    }
    if (p.state > STATE_ACTIVE) p.state = STATE_FREE;
    p.draw_offset_y = a.draw_offset_y;
}
