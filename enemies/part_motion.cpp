// Part and joint motion.
#include "enemies/part_motion.h"

#include <cmath>

#include "enemies/enemy_toolkit.h"
#include "enemies/part_placement.h"
#include "enemies/walking_legs.h"
#include "platform/runtime.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/gait.h"

namespace {

// The gait's half cycles.
constexpr int16_t HALF_CYCLE = 512;
constexpr int16_t QUARTER_CYCLE = 256;
constexpr int16_t THREE_QUARTER_CYCLE = 768;
constexpr int16_t LATE_CYCLE = 896;
constexpr int16_t EARLY_CYCLE = 128;
// Being a double, this keeps the fraction when the swing is divided by the half cycle. An integer
// division would give 0 for a swing of less than 512 steps.
constexpr double SWING_SCALE = 512.0;

// Tracks.
constexpr int TRACK_PHASE_PER_FRAME = 64;

// Jumping and landing legs.
constexpr int POSE_STEP_FRAMES = 4;
constexpr int16_t RISING_POSE_MAX = 1;
constexpr int16_t FALLING_POSE_MAX = 3;
// The jumping legs also show on the ground while the actor's landing_timer is below zero. The
// timer is tested for equality with this value, so the pose rises when a pose step falls on that
// very frame; at other negative values it sinks again.
constexpr int16_t WIND_UP_STEP = -8;
constexpr int16_t BACKWARD_POSE_MIN = 2;
// With poses 0 to 3, the first set uses frames 0 to 3 facing left and 7 down to 4 facing right;
// the other set uses 8 to 11 and 15 down to 12. A larger pose would run into the frames of the
// other facing.
constexpr int16_t JUMP_FIRST_SET_MIRROR = 7, JUMP_OTHER_SET_BASE = 8, JUMP_OTHER_SET_MIRROR = 15;
constexpr int16_t LANDING_STEP = 8;
// The same layout for two poses: 0 and 1 left, 3 and 2 right in the first set, then 4 and 5 left,
// 7 and 6 right in the other.
constexpr int16_t LANDING_FIRST_SET_MIRROR = 3, LANDING_OTHER_SET_BASE = 4, LANDING_OTHER_SET_MIRROR = 7;
constexpr int16_t LOUD_LANDING = 12;

// Three-segment legs.
constexpr int16_t LEG_SET_FRAMES = 6;
constexpr int16_t RIGHT_FACING_FRAMES = 3;
// Both bounds lie outside the window. The left window is the right one moved on by half a cycle:
// 64 + 512 = 576 and 448 + 512 = 960.
constexpr int LEFT_WINDOW_FROM = 576, LEFT_WINDOW_TO = 960;
constexpr int RIGHT_WINDOW_FROM = 64, RIGHT_WINDOW_TO = 448;
constexpr int16_t SHIN_LIFT_STEP = 2, SHIN_LIFT_MAX = 64, SHIN_DROP_STEP = 4;
constexpr int16_t FOOT_DOWN_ANGLE = 256;

// Paired, climbing and jointed legs.
constexpr int16_t PAIRED_LAST_SEGMENT = 11;
constexpr int16_t JOINT_LIFT_STEP = 4, JOINT_DROP_STEP = 8;
// The knee lift climbs by 4, so a rise from 0 meets this range once, at 4. With a lift maximum of
// 4 or less the lift would stay there and request the sound on each lifting frame.
constexpr int16_t KNEE_SOUND_LIFT_FROM = 2, KNEE_SOUND_LIFT_TO = 5;
constexpr int JOINTED_WINDOW_FROM = 64, JOINTED_WINDOW_TO = 384;
constexpr int16_t JOINTED_LAST_SEGMENT = 5;
constexpr int16_t JOINTED_LIFT_STEP = 2;

// Toppling.
constexpr int16_t TOPPLE_START_STEP = -4;

bool in_window(int phase, int from, int to) { return phase > from && phase < to; }

int16_t wrapped(int angle) { return static_cast<int16_t>(wrap_angle(angle)); }

int16_t add_short(int16_t value, int delta) { return static_cast<int16_t>(value + delta); }

// A negative parent_part means the part sits directly on the actor. Returning the part itself then
// makes copying the parent's phase harmless, as the value is copied onto itself.
ActorPart& parent_or_self(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    return p.parent_part >= 0 ? parts[p.parent_part] : p;
}

// A lowered joint: true on the frame a lifted joint comes down.
bool lower_joint(ActorPart& p, int16_t drop, bool stomps) {
    // A joint already at 0 stops here, so a landing is reported once per lift. With lift 10 and
    // drop 8 the first call leaves 2 and returns false, the second clamps to 0 and returns true. A
    // stomping joint deals contact damage on the frames between, and the landing clears it.
    if (p.anim_counter <= 0) return false;
    if (stomps) p.contact_damage = 1;
    p.anim_counter = add_short(p.anim_counter, -drop);
    if (p.anim_counter > 0) return false;
    p.anim_counter = 0;
    if (stomps) p.contact_damage = 0;
    return true;
}

// A stomp lands: the screen shakes with a heavy sound, or a light step sounds.
void land_stomp(int16_t shake, int heavy_sound, int light_sound) {
    // The shake value is both the strength passed on and the choice of sound: 0 or less means a
    // light walker that does not shake the screen.
    if (shake > 0) {
        start_screen_shake(shake);
        request_sound(heavy_sound);
    } else {
        request_sound(light_sound);
    }
}

// The hip's fire_timer serves as the footfall pause. It is counted down before the crossing test,
// so a new footfall shows its full time on its own frame. Callers must read previous_phase before
// swing_part advances the phase, or no crossing could be seen.
void count_down_footfall(ActorPart& hip, int16_t previous_phase, int16_t footfall_time) {
    if (hip.fire_timer > 0) --hip.fire_timer;
    if (snap_gait_half_cycle(previous_phase, &hip.base_angle)) hip.fire_timer = footfall_time;
}

// Runs the frame that the leg behaviours share: count the age, attach the part, then swing it if
// it is a hip. False tells the caller to leave the part alone. The attach also copies the owner's
// state, so the state tested after it is this frame's.
bool swing_part(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t rest_angle,
                int16_t swing_angle, int16_t copy_facing, int flags, bool climbing) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state < STATE_ACTIVE) return false;
    const bool attached = p.parent_part >= 0 ? attach_part_to_part(parts, p.parent_part, parts, index)
                                             : attach_part_to_actor(pool, static_cast<int16_t>(slot), parts,
                                                                    static_cast<int16_t>(index), copy_facing);
    if (!attached) return false;
    // Parts with a parent get their angle from the segment code instead. A hip whose owner is
    // dying stays attached but stops swinging, since neither its phase nor its angle is touched.
    if (p.parent_part < 0 && p.state == STATE_ACTIVE) {
        advance_gait_phase(rate, &p.base_angle, climbing ? a.vy : a.ground_speed, flags);
        const double reach = (swing_angle - rest_angle) / SWING_SCALE;
        const int phase = wrap_angle(p.base_angle);
        // Folds the cycle into a triangle wave, so the hip swings out in the first half and back
        // in the second. With rest 200 and swing 328, reach is 0.25: phase 256 gives 264, phase
        // 512 gives 328 and phase 768 gives 264 again.
        const int along = phase <= HALF_CYCLE ? phase : 2 * HALF_CYCLE - phase;
        p.angle = wrapped(rest_angle + rt::truncate_to_int(reach * along));
        // Mirrors left and right, so 300 becomes 212. Parts that do not copy the facing keep the
        // left-facing angle.
        if (a.facing == ACTOR_FACING_RIGHT && copy_facing == 1) p.angle = wrapped(HALF_CYCLE - p.angle);
    }
    p.draw_offset_y = a.draw_offset_y;
    return true;
}

// The shared frame of the paired and climbing legs up to the segment's own step.
bool begin_paired_leg(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t hip_rest,
                      int16_t hip_swing, bool climbing) {
    ActorPart& p = parts[index];
    // Odd segments belong to the opposite leg of a pair, so their hip angles are mirrored: a rest
    // of 200 becomes 312. The hip is then attached with copy_facing 0, so the actor's facing does
    // not mirror it a second time.
    if (p.segment % 2 != 0) {
        hip_rest = wrapped(HALF_CYCLE - hip_rest);
        hip_swing = wrapped(HALF_CYCLE - hip_swing);
    }
    if (!swing_part(rate, pool, slot, parts, index, hip_rest, hip_swing, 0, 0, climbing)) return false;
    p.facing_sign = 1;
    return p.frame >= 0 && p.segment <= PAIRED_LAST_SEGMENT;
}

// A knee or foot of a multi-segment leg: the lift is 0 unless active, and
// the phase comes from the parent.
ActorPart& follow_parent_phase(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // A leg that is no longer active drops its lift at once. With the counter at 0, lower_joint
    // reports no landing, so this causes neither a stomp sound nor a shake.
    if (p.state != STATE_ACTIVE) p.anim_counter = 0;
    const ActorPart& parent = parent_or_self(parts, index);
    // The parent must have been updated earlier in the same frame, or the segment runs one frame
    // behind its hip. The legs therefore need parents listed before their children.
    p.base_angle = parent.base_angle;
    return p;
}

void raise_joint(ActorPart& p, int16_t step, int16_t lift_max) {
    // The limit is tested before the step is added, so the lift can pass it by less than one step:
    // with step 4 and limit 10 it runs 4, 8, 12 and stays at 12.
    if (p.anim_counter < lift_max) p.anim_counter = add_short(p.anim_counter, step);
}

void step_knee(ActorPart& p, bool lifting, int16_t knee_lift_max, int16_t shake, bool knee_sounds) {
    if (lifting) {
        raise_joint(p, JOINT_LIFT_STEP, knee_lift_max);
        if (knee_sounds && shake > 0 && p.anim_counter >= KNEE_SOUND_LIFT_FROM &&
            p.anim_counter <= KNEE_SOUND_LIFT_TO) {
            request_sound(SOUND_STAGE_21);
        }
    } else if (lower_joint(p, JOINT_DROP_STEP, true)) {
        land_stomp(shake, SOUND_QUAKE, SOUND_MECH_STEP);
    }
}

void step_foot(ActorPart& p, bool lifting, int16_t foot_lift_max) {
    if (lifting) {
        raise_joint(p, JOINT_LIFT_STEP, foot_lift_max);
    } else {
        // The landing result is dropped, so a foot comes down without sound or shake, though it
        // still deals contact damage on its way.
        lower_joint(p, JOINT_DROP_STEP, true);
    }
}

// The cap also pulls a higher pose down: pose 3 with a cap of 1 becomes 1 in a single step.
int16_t pose_step_up(int16_t pose, int16_t most) { return pose + 1 > most ? most : static_cast<int16_t>(pose + 1); }

int16_t pose_step_down(int16_t pose) { return pose - 1 < 0 ? 0 : static_cast<int16_t>(pose - 1); }

// Jumping and landing legs copy the actor's facing and state and hide
// themselves (frame and pose -1) while they have nothing to show.
void hide_legs(ActorPart& p) {
    // A frame of -1 also serves as a memory: the landing legs read it to tell the first shown
    // frame, and show_legs restarts both frame and pose from 0 when it finds them negative.
    p.frame = -1;
    p.pose = -1;
    p.anim_counter = 0;
}

// Attaches and unhides; true on the frames a pose step happens.
bool show_legs(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1);
    if (p.frame < 0) p.frame = 0;
    if (p.pose < 0) p.pose = 0;
    // hide_legs sets this counter to 0, so the first pose step after appearing comes on the fourth
    // shown frame and then on each fourth one after it.
    ++p.anim_counter;
    return p.anim_counter % POSE_STEP_FRAMES == 0;
}

// The walking cycle's part on its actor.
bool follow_actor(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int flags) {
    return follow_actor_on_gait(rate, pool[slot], parts[index], flags);
}

}  // namespace

void clear_actor_hit_circles(Actor* pool, uint16_t slot) {
    Actor& a = pool[slot];
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) a.hit_radius[i] = a.hit_dx[i] = a.hit_dy[i] = 0;
}

void set_actor_hit_circle(Actor* pool, uint16_t slot, int16_t circle, int16_t radius, int16_t dx, int16_t dy) {
    // Without this test a bad circle number would write past the ends of the three arrays.
    if (circle < 0 || circle >= ACTOR_HIT_CIRCLES) return;
    Actor& a = pool[slot];
    a.hit_radius[circle] = radius;
    a.hit_dx[circle] = dx;
    a.hit_dy[circle] = dy;
}

void clear_part_hit_circles(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    for (int i = 0; i < ACTOR_HIT_CIRCLES; ++i) p.hit_radius[i] = p.hit_dx[i] = p.hit_dy[i] = 0;
}

void set_part_hit_circle(ActorPart* parts, uint16_t index, int16_t circle, int16_t radius, int16_t dx, int16_t dy) {
    if (circle < 0 || circle >= ACTOR_HIT_CIRCLES) return;
    ActorPart& p = parts[index];
    p.hit_radius[circle] = radius;
    p.hit_dx[circle] = dx;
    p.hit_dy[circle] = dy;
}

bool snap_gait_half_cycle(int16_t previous, int16_t* phase) {
    // Without this, a large step from 0 to 600 would pass the first test below and count as a
    // footfall.
    if (previous == 0) return false;
    const int16_t now = *phase;
    // Going forward from 500 to 530, or back from 530 to 500, gives 512. The quarter bounds keep
    // out a wrap through 0: 5 to 1010 also goes from below 512 to above it, but belongs to the
    // test below.
    if ((previous < HALF_CYCLE && now >= HALF_CYCLE && now < THREE_QUARTER_CYCLE) ||
        (previous > HALF_CYCLE && now > QUARTER_CYCLE && now <= HALF_CYCLE)) {
        *phase = HALF_CYCLE;
        return true;
    }
    // Crossings of 0: 1010 to 6 forward, or 5 to 1010 backward. The old phase must lie within 128
    // steps of 0. Landing exactly on 0 counts from either side.
    if ((previous > LATE_CYCLE && now >= 0 && now < QUARTER_CYCLE) ||
        (previous >= 1 && previous < EARLY_CYCLE && (now == 0 || now > THREE_QUARTER_CYCLE))) {
        *phase = 0;
        return true;
    }
    return false;
}

bool follow_actor_with_gait(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int flags) {
    return follow_actor(rate, pool, slot, parts, index, flags);
}

bool swing_part_with_gait(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t rest_angle,
                          int16_t swing_angle, int16_t copy_facing, int flags) {
    return swing_part(rate, pool, slot, parts, index, rest_angle, swing_angle, copy_facing, flags, false);
}

bool swing_part_with_climb(int rate, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t rest_angle,
                           int16_t swing_angle, int16_t copy_facing, int flags) {
    return swing_part(rate, pool, slot, parts, index, rest_angle, swing_angle, copy_facing, flags, true);
}

void update_track_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t frame_count,
                       int16_t hide_frame) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (!follow_actor(rate, pool, slot, parts, index, 0)) return;
    if (p.state == STATE_ACTIVE) {
        p.angle = a.angle;
        // The phase picks the rolling picture: phase 200 with 4 frames gives 200 / 64 = 3. An
        // actor with hit_mode 0 gets the picture just after the rolling ones. frame_count must not
        // be 0, as it is the divisor.
        p.frame = a.hit_mode == 0 ? frame_count : (p.base_angle / TRACK_PHASE_PER_FRAME) % frame_count;
    }
    // A negative hide_frame switches this off. Otherwise a dying owner's track goes once the owner
    // shows that picture.
    if (p.state >= STATE_DYING && hide_frame >= 0 && a.frame == hide_frame) p.state = STATE_FREE;
}

void update_walking_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t stride,
                              int16_t hide_when_airborne) {
    walk_legs_part(pool, slot, parts, index, rate, stride, hide_when_airborne);
}

void update_jumping_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    p.angle = 0;
    p.facing = a.facing;
    p.state = a.state;
    // The legs show in the air, or on the ground while landing_timer is negative, but not during a
    // turn.
    if ((a.airborne_frames == 0 && a.landing_timer >= 0) || a.facing == ACTOR_FACING_TURNING) {
        hide_legs(p);
        return;
    }
    // When the owner is not active the legs stay where they are with their last picture, because
    // the attach is in show_legs further down.
    if (p.state != STATE_ACTIVE) return;
    const bool step = show_legs(pool, slot, parts, index);
    if (step) {
        if (a.airborne_frames != 0) {
            // y grows downwards, so negative vy is rising. Poses go up to 1 on the way up and on
            // to 3 in the fall; at a vy of exactly 0 the pose holds.
            if (a.vy < 0.0) p.pose = pose_step_up(p.pose, RISING_POSE_MAX);
            if (a.vy > 0.0) p.pose = pose_step_up(p.pose, FALLING_POSE_MAX);
        } else if (a.landing_timer == WIND_UP_STEP) {
            // A forward jump winds up in poses 0 to 1 and a backward one in 2 to 3. Going backward
            // from pose 0, the step gives 1, which is raised to 2; the next step gives 3, where it
            // stays.
            p.pose = static_cast<int16_t>(p.pose + 1);
            if (a.speed >= 0.0) {
                if (p.pose > RISING_POSE_MAX) p.pose = RISING_POSE_MAX;
            } else if (p.pose < BACKWARD_POSE_MIN) {
                p.pose = BACKWARD_POSE_MIN;
            } else if (p.pose > FALLING_POSE_MAX) {
                p.pose = FALLING_POSE_MAX;
            }
        } else {
            p.pose = pose_step_down(p.pose);
        }
    }
    const bool left = p.facing == ACTOR_FACING_LEFT;
    if (p.variant == 1) {
        p.frame = left ? p.pose : JUMP_FIRST_SET_MIRROR - p.pose;
    } else {
        p.frame = left ? p.pose + JUMP_OTHER_SET_BASE : JUMP_OTHER_SET_MIRROR - p.pose;
    }
}

void update_landing_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t size) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    count_part_age(p);
    p.angle = 0;
    p.facing = a.facing;
    p.state = a.state;
    // Must be read before show_legs, which turns the frame of -1 into 0 and so wipes out the sign
    // that the legs have just appeared.
    const bool was_hidden = p.frame < 0;
    if (a.landing_timer <= 0 || a.facing == ACTOR_FACING_TURNING) {
        hide_legs(p);
        return;
    }
    if (p.state != STATE_ACTIVE) return;
    if (show_legs(pool, slot, parts, index)) {
        // The crouch deepens when a pose step meets timer 8 exactly, and straightens on steps
        // below 8. Above 8 the pose is kept.
        if (a.landing_timer == LANDING_STEP) p.pose = pose_step_up(p.pose, RISING_POSE_MAX);
        if (a.landing_timer < LANDING_STEP) p.pose = pose_step_down(p.pose);
    }
    const bool left = p.facing == ACTOR_FACING_LEFT;
    if (p.variant == 1) {
        p.frame = left ? p.pose : LANDING_FIRST_SET_MIRROR - p.pose;
    } else {
        p.frame = left ? p.pose + LANDING_OTHER_SET_BASE : LANDING_OTHER_SET_MIRROR - p.pose;
    }
    // was_hidden limits the sound to the first shown frame of a landing.
    if (size > LOUD_LANDING && was_hidden) request_sound(a.dash_state > 0 ? SOUND_ENEMY_DASH : SOUND_MECH_STEP_2);
}

bool update_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                     int16_t hip_swing, int16_t knee_angle, int16_t shake, int16_t footfall_time) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    // Saved before the swing call below moves the phase; the footfall test needs both values.
    const int16_t previous = p.base_angle;
    if (!swing_part_with_gait(rate, pool, slot, parts, index, hip_rest, hip_swing, 1, 0)) return false;
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
        return false;
    }
    // Segments 0 to 2 take three pictures in a row, with right-facing ones 3 further on and the
    // other variant 6 further on. Segment 1 facing right in that variant gives 1 + 6 + 3 = 10.
    p.frame =
        p.segment + (p.variant != 1 ? LEG_SET_FRAMES : 0) + (p.facing == ACTOR_FACING_RIGHT ? RIGHT_FACING_FRAMES : 0);
    if (p.segment == 0) {
        count_down_footfall(p, previous, footfall_time);
    } else if (p.segment == 1) {
        follow_parent_phase(parts, index);
        const int16_t parent_angle = parent_or_self(parts, index).angle;
        const int phase = p.base_angle;
        bool in_lift_window;
        if (p.facing == ACTOR_FACING_LEFT) {
            p.angle = wrapped(parent_angle + knee_angle + p.anim_counter);
            // pose holds the shin's angle without its lift, so other code can follow the stride
            // without the knee's jerk.
            p.pose = wrapped(parent_angle + knee_angle);
            in_lift_window = in_window(phase, LEFT_WINDOW_FROM, LEFT_WINDOW_TO);
        } else {
            p.angle = wrapped(parent_angle - knee_angle - p.anim_counter);
            p.pose = wrapped(parent_angle - knee_angle);
            in_lift_window = in_window(phase, RIGHT_WINDOW_FROM, RIGHT_WINDOW_TO);
        }
        // A walker that stops with its shin raised leaves this branch, so the shin is put down and
        // lands as usual.
        if (in_lift_window && a.ground_speed != 0.0) {
            const int16_t before = p.anim_counter;
            raise_joint(p, SHIN_LIFT_STEP, SHIN_LIFT_MAX);
            // The lift must have been 0 before the step, which makes the sound play once at the
            // start of a rise.
            if (shake > 0 && before == 0 && p.anim_counter >= 1 && p.anim_counter <= 2) request_sound(SOUND_STAGE_33);
        } else if (lower_joint(p, SHIN_DROP_STEP, false)) {
            land_stomp(shake, SOUND_QUAKE_2, SOUND_MECH_STEP_2);
        }
    } else if (p.segment == 2) {
        follow_parent_phase(parts, index);
        p.angle = FOOT_DOWN_ANGLE;
    }
    return true;
}

bool update_paired_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                            int16_t hip_swing, int16_t knee_lift_max, int16_t foot_lift_max, int16_t foot_angle,
                            int16_t shake, int16_t footfall_time) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    const int16_t previous = p.base_angle;
    if (!begin_paired_leg(rate, pool, slot, parts, index, hip_rest, hip_swing, false)) return false;
    const bool moving = a.ground_speed != 0.0;
    // Segments repeat in groups of six: 0 and 1 are hips, 2 and 3 knees, 4 and 5 feet. Even
    // numbers form one leg and odd numbers the other, and 6 to 11 are a second pair.
    switch (p.segment % 6) {
    case 0:
    case 1: count_down_footfall(p, previous, footfall_time); break;
    case 2:
    case 3: {
        follow_parent_phase(parts, index);
        const int16_t parent_angle = parent_or_self(parts, index).angle;
        const bool first_leg = p.segment % 6 == 2;
        const int lift = first_leg ? p.anim_counter : -p.anim_counter;
        // The lower leg is the hip's angle reflected up and down, which makes the knee bend. The
        // lift has opposite signs in the two legs so that they bend as mirror images. It was
        // stepped on the previous frame, as step_knee runs after the angle is set.
        p.angle = wrapped(ANGLE_STEPS - parent_angle + lift);
        p.pose = wrapped(ANGLE_STEPS - parent_angle);
        const bool window = first_leg ? in_window(p.base_angle, RIGHT_WINDOW_FROM, RIGHT_WINDOW_TO)
                                      : in_window(p.base_angle, LEFT_WINDOW_FROM, LEFT_WINDOW_TO);
        step_knee(p, window && moving, knee_lift_max, shake, true);
        break;
    }
    default: {
        follow_parent_phase(parts, index);
        const bool first_leg = p.segment % 6 == 4;
        // With foot angle 200 and lift 8, the first foot stands at 208 and the other at 512 - 208
        // = 304.
        p.angle = first_leg ? wrapped(foot_angle + p.anim_counter) : wrapped(HALF_CYCLE - foot_angle - p.anim_counter);
        const bool window = first_leg ? in_window(p.base_angle, RIGHT_WINDOW_FROM, RIGHT_WINDOW_TO)
                                      : in_window(p.base_angle, LEFT_WINDOW_FROM, LEFT_WINDOW_TO);
        step_foot(p, window && moving, foot_lift_max);
        break;
    }
    }
    return true;
}

bool update_climbing_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                              int16_t hip_swing, int16_t knee_lift_max, int16_t foot_lift_max, int16_t foot_angle,
                              int16_t shake, int16_t footfall_time) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    const int16_t previous = p.base_angle;
    if (!begin_paired_leg(rate, pool, slot, parts, index, hip_rest, hip_swing, true)) return false;
    // Here the picture number, not the segment, decides the joint: 0 and 1 hips, 2 and 3 knees, 4
    // and 5 feet. Another number ends the frame with false.
    switch (p.frame) {
    case 0:
    case 1: count_down_footfall(p, previous, footfall_time); break;
    case 2:
    case 3: {
        follow_parent_phase(parts, index);
        const int16_t parent_angle = parent_or_self(parts, index).angle;
        const int lift = p.frame == 2 ? -p.anim_counter : p.anim_counter;
        // Reflects the hip's angle left and right: 300 gives 212. Above 512 a full turn is added
        // so that the difference stays positive before the lift is applied.
        const int mirror = parent_angle > HALF_CYCLE ? ANGLE_STEPS + HALF_CYCLE : HALF_CYCLE;
        p.angle = wrapped(mirror - parent_angle + lift);
        p.pose = wrapped(mirror - parent_angle);
        const bool lifting = in_window(p.base_angle, RIGHT_WINDOW_FROM, RIGHT_WINDOW_TO) && a.vy != 0.0;
        step_knee(p, lifting, knee_lift_max, shake, false);
        break;
    }
    case 4:
    case 5: {
        follow_parent_phase(parts, index);
        p.angle = wrapped(foot_angle + p.anim_counter);
        const bool lifting = in_window(p.base_angle, RIGHT_WINDOW_FROM, RIGHT_WINDOW_TO) && a.ground_speed != 0.0;
        step_foot(p, lifting, foot_lift_max);
        break;
    }
    default: return false;
    }
    return true;
}

bool update_jointed_leg_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int rate, int16_t hip_rest,
                             int16_t hip_swing, int16_t foot_lift_max, int16_t shake, int16_t footfall_time) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    const int16_t previous = p.base_angle;
    if (!swing_part_with_gait(rate, pool, slot, parts, index, hip_rest, hip_swing, 0, 0)) return false;
    p.facing_sign = 1;
    if (p.frame < 0 || p.segment > JOINTED_LAST_SEGMENT) return false;
    switch (p.segment % 3) {
    case 0: count_down_footfall(p, previous, footfall_time); break;
    case 1:
        follow_parent_phase(parts, index);
        // This shin takes no lift of its own; the foot carries the lift in this leg.
        p.angle = wrapped(ANGLE_STEPS - parent_or_self(parts, index).angle);
        break;
    default: {
        // The foot keeps its lift whatever the state, so a dying walker's
        // raised foot still comes down with its stomp.
        p.base_angle = parent_or_self(parts, index).base_angle;
        p.angle = FOOT_DOWN_ANGLE;
        // The lift raises the foot in pixels instead of turning it. It comes after swing_part has
        // attached the foot, so that the attach cannot overwrite it.
        p.y -= p.anim_counter;
        if (in_window(p.base_angle, JOINTED_WINDOW_FROM, JOINTED_WINDOW_TO) && a.ground_speed != 0.0) {
            raise_joint(p, JOINTED_LIFT_STEP, foot_lift_max);
        } else if (lower_joint(p, JOINT_DROP_STEP, true)) {
            land_stomp(shake, SOUND_QUAKE, SOUND_MECH_STEP);
        }
        break;
    }
    }
    return true;
}

void topple_part(ActorPart* parts, uint16_t index, double length, int period, int16_t target_angle) {
    ActorPart& p = parts[index];
    const bool no_pivot_yet = p.start_cos == 0.0 && p.start_sin == 0.0;
    if (p.age <= 1 || no_pivot_yet) {
        // A negative timer means a wait: at -4 the part turns one step on each fourth frame.
        // Positive values are steps per frame.
        p.fire_timer = TOPPLE_START_STEP;
        p.pivot_x = p.x;
        p.pivot_y = p.y;
        p.start_cos = cos_table[wrap_angle(p.angle)];
        p.start_sin = sin_table[wrap_angle(p.angle)];
    }
    count_part_age(p);
    if (p.fire_timer < 0) {
        if (p.age % -p.fire_timer == 0) p.angle = static_cast<int16_t>(turn_toward_angle(target_angle, p.angle, 1));
    } else {
        p.angle = static_cast<int16_t>(turn_toward_angle(target_angle, p.angle, p.fire_timer));
    }
    // Each period speeds up the fall: -4, -3, -2, -1, then 1, 2 and on. Zero is skipped because it
    // would be a turn of nothing. A period of 0 or less keeps the starting rate and avoids a
    // division by zero.
    if (period > 0 && p.age % period == 0) {
        ++p.fire_timer;
        if (p.fire_timer == 0) p.fire_timer = 1;
    }
    const int angle = wrap_angle(p.angle);
    // Moves the part along an arc from its pivot. Turning from cosine 0, sine -1 to cosine 1, sine
    // 0 with length 40 shifts it 40 left and 40 down. The absolute value keeps a positive length
    // from lifting it above the pivot.
    p.x = p.pivot_x - (cos_table[angle] - p.start_cos) * length;
    p.y = std::fabs(p.start_sin - sin_table[angle]) * length + p.pivot_y;
}
