// The common leg, track, chain and follower parts of both sheet sets.
#include "enemies/legs_and_followers.h"

#include "enemies/arms_and_guns.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "enemies/walking_legs.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "world/effects.h"

namespace {

constexpr int16_t UPPER_EFFECT_LAYER = 256;
// Compared with the part's own state, not the actor's. A leg in this state runs its wreck branch
// instead of its walk.
constexpr int32_t LEGS_DYING_STATE = 4;
constexpr int16_t SILENT_LANDING_LEGS = 0;
constexpr int16_t HITTABLE = 3;

// The leg chain.
constexpr int16_t CHAIN_KNEE_RADIUS = 13;
// With a radius of 13 the three circles cover 3 to 29, 35 to 61 and 67 to 93 along the knee
// segment, leaving small gaps between them.
constexpr int16_t CHAIN_KNEE_X[3] = {16, 48, 80};
constexpr int16_t CHAIN_FOOT_RADIUS = 16;
// Matched against the actor's pattern. The first leg chain folds up under it, and the second set's
// chain segments also use it to choose their rest angle.
constexpr int16_t FOLDED_PATTERN = 2;
constexpr double FOLDED_HIP_X = -16.0, FOLDED_HIP_Y = 19.0, FOLD_SLIDE = 2.0;
constexpr int16_t FOLD_STEP = 16;
constexpr int16_t FOLDED_FOOT_ANGLE = 960;
constexpr int16_t SECOND_CHAIN_FIRST = 6;
constexpr int16_t LAST_CHAIN_SEGMENT = 11;
constexpr int16_t SECOND_LEG_FIRST = 3;
// Taken off the target of the offset legs so that two legs given the same table row do not move as
// one.
constexpr int16_t CHAIN_TARGET_SHIFT = 16;
constexpr double CHAIN_DRIFT_SPEED = 0.8;
constexpr int CHAIN_NEAR = 16;
constexpr int16_t CHAIN_FRAME_BASE = 6, CHAIN_RIGHT_FRAMES = 3;

// The first chain's targets for vx > 0 / < 0 / = 0, and its steps: fast
// outside [slow_from, slow_to], slow inside.
struct FirstChainJoint {
    // The targets follow the sign of the actor's vx, while the step follows the joint's present
    // angle. A hip at 300 lies outside 320 to 448 and moves 3, and at 320 it already moves 1.
    int16_t forward, backward, still;
    int16_t slow_from, slow_to;
    int16_t fast_step, slow_step;
};
constexpr FirstChainJoint FIRST_CHAIN[3] = {
    {448, 320, 384, 320, 448, 3, 1},  // hips
    {320, 128, 288, 128, 320, 3, 1},  // knees
    {320, 128, 204, 128, 320, 6, 3},  // feet
};
constexpr int16_t FOLDED_TARGET[3] = {0, 0, FOLDED_FOOT_ANGLE};

// The second chain's targets: facing left for vx > 0.8 / < -0.8 / between,
// facing right for vx < -0.8 / > 0.8 / between; steps far / near.
struct SecondChainJoint {
    // Both arrays are indexed by the result of chain_drift, so their order must match its 0, 1 and
    // 2.
    int16_t left[3];
    int16_t right[3];
    int16_t far_step, near_step;
};
// Each right entry is 512 minus the left entry in the same place, for example 384 against 128 and
// 208 against 304. Change both sides together, or the pose will differ between the two facings.
constexpr SecondChainJoint SECOND_CHAIN[3] = {
    {{384, 256, 320}, {128, 256, 192}, 3, 1},
    {{288, 128, 208}, {224, 384, 304}, 3, 1},
    {{256, 128, 192}, {256, 384, 320}, 6, 3},
};

// Walking legs and tracks: rate, stride / frame count.
constexpr int WALK_RATE = walking_legs::WALK_RATE, LONG_WALK_RATE = 5;
constexpr int16_t WALK_STRIDE = walking_legs::WALK_STRIDE, LONG_WALK_STRIDE = 10;
constexpr int SMALL_TRACK_RATE = 4, LARGE_TRACK_RATE = 6;
constexpr int16_t TRACK_FRAMES = 4;
constexpr int16_t TRACK_NEVER_HIDES = -1;

// Three-segment legs: hip rate, rest and swing, knee, footfall pause.
constexpr int LEG_RATE = 14;
constexpr int16_t FIRST_SET_HIP_REST = 64, SECOND_SET_HIP_REST = 128, HIP_SWING = 256;
constexpr int16_t FIRST_SET_KNEE = 192, SECOND_SET_KNEE = 112;
constexpr int16_t LEG_FOOTFALL_PAUSE = 16;
constexpr int16_t LEG_CIRCLE_RADIUS = 16;
// With a radius of 16 the circles cover -10 to 22, 20 to 52 and 50 to 82, so neighbours overlap by
// 2 and leave no gap along the limb.
constexpr int16_t LEG_CIRCLE_X[3] = {6, 36, 66};
constexpr int16_t DYING_HIP_TURN = 2;
constexpr double SHIN_LENGTH = 70.0;
constexpr int SHIN_TOPPLE_PERIOD = 5;
// Frames come in groups of four: variant 1 facing left has 0 to 3 and facing right 4 to 7, other
// variants 8 to 11 and 12 to 15. Within a group come hip, shin, foot and lifted foot.
constexpr int16_t SECOND_SET_FRAME_BASE = 12, FIRST_POSE_SET_FRAMES = 8, LEFT_FRAMES = 4;
constexpr int16_t LIFTED_FOOT_FROM = 577, LIFTED_FOOT_TO = 959;

// Paired legs, the leg chain of parts 15 and 18 and jointed legs.
constexpr int PAIRED_RATE = 8, CHAIN_LEG_RATE = 4, JOINTED_RATE = 8;
constexpr int16_t PAIRED_HIP_REST = 448, PAIRED_HIP_SWING = 320;
constexpr int16_t PAIRED_KNEE_LIFT = 64, PAIRED_FOOT_LIFT = 0, PAIRED_FOOT_ANGLE = 320;
constexpr int16_t PAIRED_FOOTFALL_PAUSE = 8;
constexpr int16_t JOINTED_HIP_REST = 320, JOINTED_HIP_SWING = 192, JOINTED_FOOT_LIFT = 16;
constexpr int16_t JOINTED_FOOTFALL_PAUSE = 8;
// Shared by limbs of different lengths, which take only the first two, four or five entries. All
// five together reach from -10 to 142 with a radius of 16.
constexpr int16_t PAIRED_CIRCLE_X[5] = {6, 36, 66, 96, 126};
constexpr int32_t WRECK_HANGS_FRAMES = 80;
constexpr int16_t PAIRED_HIP_TURN = 4;
constexpr int16_t PAIRED_FIRST_HIP_ANGLE = 704, PAIRED_SECOND_HIP_ANGLE = 832;
constexpr int16_t PAIRED_FIRST_KNEE_ANGLE = 384, PAIRED_SECOND_KNEE_ANGLE = 128;
constexpr double PAIRED_FOOT_LENGTH = 160.0;
constexpr int PAIRED_TOPPLE_PERIOD = 5;
constexpr int16_t JOINTED_HIP_DOWN = 768, JOINTED_KNEE_DOWN = 256, JOINTED_WRECK_TURN = 1;
constexpr double JOINTED_BURST_FIRST = 40.0, JOINTED_BURST_SECOND = 80.0;

// The second set's followers.
constexpr int16_t RAISED_RIGHT = 832, RAISED_LEFT = 704;
constexpr int16_t FOLLOWER_TURN = 4;
constexpr int16_t CHAIN_GLOW_BLEND = 448;
constexpr int16_t LINK_SEGMENT = 100, HEAD_SEGMENT = 101;
constexpr int16_t LINK_FIRST = 2, LINK_LAST = 3;
constexpr int16_t BODY_FIRST = 4, BODY_LAST = 7;
constexpr int16_t IDLE_FIRST = 14, IDLE_LAST = 15, FLASH_FIRST = 8;
constexpr int IDLE_STEP_FRAMES = 3;
// For the flashing chain segment fire_timer is a small state and not a countdown: 1 asks for a
// flash, 2 or more means it is running, and 0 is idle.
constexpr int16_t FLASH_TRIGGER = 1, FLASH_RUNNING = 2;
constexpr int16_t SEGMENT_TURN_FAST = 8, SEGMENT_TURN_SLOW = 4, SEGMENT_REST_ANGLE = 192;
constexpr int16_t LAG_DIVISOR = 2;
constexpr int16_t LAG_FRAME_LEFT = 2, LAG_FRAME_RIGHT = 3;
constexpr int LAG_WALK_FRAMES = 3;
constexpr double LAG_RUNNING_SPEED = 3.2;
constexpr int16_t LAG_RUNNING_PATTERN = 2;
constexpr int16_t LAG_LEFT_RUN = 4, LAG_LEFT_REST = 7, LAG_RIGHT_RUN = 11, LAG_RIGHT_REST = 8;

int16_t wrapped(int angle) { return static_cast<int16_t>(wrap_angle(angle)); }

// Only the target is wrapped, so a caller may pass one that has gone below zero, such as the -16 a
// second-chain joint gets while its actor turns.
int16_t turned(int target, int current, int step) {
    return static_cast<int16_t>(turn_toward_angle(wrap_angle(target), current, step));
}

bool attach_to_actor(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t copy_facing) {
    return attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), copy_facing);
}

bool attach_to_parent(ActorPart* parts, uint16_t index) {
    // A negative parent_part means there is no parent. It must be caught here, before it is used
    // as an index; callers that read the result treat it like a failed attach.
    const int16_t parent = parts[index].parent_part;
    if (parent < 0) return false;
    return attach_part_to_part(parts, parent, parts, static_cast<int16_t>(index));
}

void place_on_actor(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
}

// Fills circle slots 0 to count - 1, all centred on the part's own axis. The count must not exceed
// the length of xs, as nothing checks it.
void set_circles_along(ActorPart* parts, uint16_t index, const int16_t* xs, int count, int16_t radius) {
    for (int i = 0; i < count; ++i) set_part_hit_circle(parts, index, static_cast<int16_t>(i), radius, xs[i], 0);
}

// Hips carry the actor's draw offset, knees half of it, feet none.
void set_leg_draw_offset(const Actor& a, ActorPart& p, int16_t hip_a, int16_t hip_b, int16_t knee_a, int16_t knee_b) {
    const int16_t s = p.segment;
    // The added 6 covers a second group of legs numbered the same way. Called with 0, 1, 2, 3,
    // this makes 0, 1, 6 and 7 hips, 2, 3, 8 and 9 knees, and leaves 4, 5, 10 and 11 as feet.
    if (s == hip_a || s == hip_b || s == hip_a + 6 || s == hip_b + 6) {
        p.draw_offset_y = a.draw_offset_y;
    } else if (s == knee_a || s == knee_b || s == knee_a + 6 || s == knee_b + 6) {
        // Integer division drops the fraction toward zero, so an offset of 5 gives 2 and -5 gives
        // -2.
        p.draw_offset_y = static_cast<int16_t>(a.draw_offset_y / 2);
    } else {
        p.draw_offset_y = 0;
    }
}

// The parts of a leg chain whose owner is gone leave a burst behind.
void burst_lost_chain_joint(const ActorPart& p) {
    // These tests use the raw segment number, so only the knee and foot of the first leg leave an
    // effect; hips and segments 3 to 5 disappear quietly.
    if (p.segment == 1) explode_small(p.x, p.y, 1, 1);
    if (p.segment == 2) spawn_effect(0, p.x, p.y, 0, 0, 0.0, UPPER_EFFECT_LAYER);
}

// The result is the column to read in SecondChainJoint. A vx of 1.2 gives 0 when facing left and 1
// when facing right, and a vx of exactly 0.8 either way still counts as between.
int chain_drift(double vx, bool facing_right) {
    // 0 toward the facing, 1 against it, 2 between.
    if (facing_right) return vx < -CHAIN_DRIFT_SPEED ? 0 : vx > CHAIN_DRIFT_SPEED ? 1 : 2;
    return vx > CHAIN_DRIFT_SPEED ? 0 : vx < -CHAIN_DRIFT_SPEED ? 1 : 2;
}

void start_leg_chain(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    start_part(p);
    if (p.segment == 1) {
        p.hit_mode = HITTABLE;
        set_circles_along(parts, index, CHAIN_KNEE_X, 3, CHAIN_KNEE_RADIUS);
    } else if (p.segment == 2) {
        p.hit_mode = HITTABLE;
        set_part_hit_circle(parts, index, 0, CHAIN_FOOT_RADIUS, 0, 0);
    }
    p.base_angle = 0;
}

// The first chain: returns false when the owner is gone.
bool steer_first_chain(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int& target, int& step) {
    Actor& a = pool[slot];
    ActorPart& p = parts[index];
    // Segments 0 to 2 and 3 to 5 are two legs with the same hip, knee and foot order, so the
    // remainder picks the joint's row.
    const int joint = p.segment % 3;
    // Only the hip hangs on the actor; knee and foot hang on their parent part. Either kind of
    // failed attach is treated as a lost owner and frees the joint.
    const bool attached = joint == 0 ? attach_to_actor(pool, slot, parts, index, 1) : attach_to_parent(parts, index);
    if (!attached) {
        p.state = STATE_FREE;
        burst_lost_chain_joint(p);
        return false;
    }
    // Folding returns before the second-leg shift below, so both legs fold to exactly the same
    // angles and at the same step.
    if (a.pattern == FOLDED_PATTERN) {
        if (joint == 0) {
            // The offsets slide by 2 a call instead of jumping, so the hip glides into its folded
            // place. The attach for this call has already run by now.
            p.offset_x = approach_value(p.offset_x, FOLD_SLIDE, FOLDED_HIP_X);
            p.offset_y = approach_value(p.offset_y, FOLD_SLIDE, FOLDED_HIP_Y);
        }
        target = FOLDED_TARGET[joint];
        step = FOLD_STEP;
        return true;
    }
    const FirstChainJoint& j = FIRST_CHAIN[joint];
    target = a.vx > 0.0 ? j.forward : a.vx < 0.0 ? j.backward : j.still;
    step = p.angle < j.slow_from || p.angle > j.slow_to ? j.fast_step : j.slow_step;
    // Segments 3 to 5 aim 16 lower and turn faster. The integer arithmetic makes steps of 3 and 6
    // into 4 and 8 but leaves 1 at 1, so a slow hip or knee gains no speed.
    if (p.segment >= SECOND_LEG_FIRST) {
        target -= CHAIN_TARGET_SHIFT;
        step = step * 4 / 3;
    }
    return true;
}

bool steer_second_chain(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int& target, int& step) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    const int joint = (p.segment - SECOND_CHAIN_FIRST) % 3;
    // Must be read before the attach, which is the only thing here that can change the part's
    // facing. Read afterwards, the end of a turn would go unnoticed.
    const bool was_turning = p.facing == ACTOR_FACING_TURNING;
    const bool attached = joint == 0 ? attach_to_actor(pool, slot, parts, index, 1) : attach_to_parent(parts, index);
    if (!attached) {
        p.state = STATE_FREE;
        return false;
    }
    // On the first call after a turn the angle is mirrored at once, matching the mirrored target
    // table. Without this the joint would swing across from its old side.
    if (was_turning && p.facing != ACTOR_FACING_TURNING) p.angle = wrapped(ANGLE_HALF_TURN - p.angle);
    const SecondChainJoint& j = SECOND_CHAIN[joint];
    // While the actor is turning neither case applies and target keeps the caller's 0. The joint
    // is hidden during that time, so this pose is not seen.
    if (a.facing == ACTOR_FACING_LEFT) target = j.left[chain_drift(a.vx, false)];
    if (a.facing == ACTOR_FACING_RIGHT) target = j.right[chain_drift(a.vx, true)];
    // The distance is a plain difference without wrapping, measured before the target is shifted.
    // A left-facing hip at 370 with target 384 is 14 away, takes the near step of 1, and then
    // turns toward 368.
    const int difference = p.angle - target;
    step = (difference < 0 ? -difference : difference) > CHAIN_NEAR ? j.far_step : j.near_step;
    target -= CHAIN_TARGET_SHIFT;
    step = step * 4 / 3;
    // A turning actor hides the joint with frame -1. Otherwise segment 7 shows frame 7 facing left
    // and 10 facing right.
    if (a.facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
    } else {
        p.frame = p.segment % 6 + CHAIN_FRAME_BASE + (a.facing == ACTOR_FACING_RIGHT ? CHAIN_RIGHT_FRAMES : 0);
    }
    return true;
}

void run_leg_chain(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_leg_chain(parts, index);
        return;
    }
    // This is the frame for the first chain; steer_second_chain replaces it with one that depends
    // on the facing.
    p.frame = p.segment;
    count_part_age(p);
    // These defaults apply to segments outside 0 to 11, which are not attached to anything and
    // simply turn toward 0 by one step a call.
    int target = 0;
    int step = 1;
    if (p.segment >= 0 && p.segment < SECOND_CHAIN_FIRST) {
        if (!steer_first_chain(pool, slot, parts, index, target, step)) return;
    } else if (p.segment >= SECOND_CHAIN_FIRST && p.segment <= LAST_CHAIN_SEGMENT) {
        if (!steer_second_chain(pool, slot, parts, index, target, step)) return;
    }
    p.angle = turned(target, p.angle, step);
    // The chain has no wreck phase: it is freed in the same call that sees the actor dying. No
    // burst is made on this path, as that belongs to a failed attach.
    if (pool[slot].state >= STATE_DYING) p.state = STATE_FREE;
}

// A part whose actor is free goes with it.
bool free_with_actor(const Actor& a, ActorPart& p) {
    // Returns true when the part has just been freed, so that a caller with more work to do can
    // stop there.
    if (a.state != STATE_FREE) return false;
    p.state = STATE_FREE;
    return true;
}

// Three-segment legs in the wreck: the hip levels out on the actor, the shin
// falls over and the foot stays where it is.
void wreck_three_segment_leg(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, int16_t shin_left,
                             int16_t shin_right) {
    ActorPart& p = parts[index];
    if (free_with_actor(pool[slot], p)) return;
    if (p.segment == 0) {
        attach_to_actor(pool, slot, parts, index, 1);
        // Any facing other than left, turning included, levels toward the half turn, by 2 a call.
        p.angle = turned(p.facing != ACTOR_FACING_LEFT ? ANGLE_HALF_TURN : 0, p.angle, DYING_HIP_TURN);
    } else if (p.segment == 1) {
        topple_part(parts, index, SHIN_LENGTH, SHIN_TOPPLE_PERIOD,
                    p.facing == ACTOR_FACING_LEFT ? shin_left : shin_right);
    }
}

void start_three_segment_leg(ActorPart* parts, uint16_t index, bool two_foot_circles) {
    ActorPart& p = parts[index];
    start_part(p);
    // Circles are set for every variant below, but only variant 1 is made hittable here.
    if (p.variant == 1) p.hit_mode = HITTABLE;
    if (p.segment == 0 || p.segment == 1) {
        set_circles_along(parts, index, LEG_CIRCLE_X, 3, LEG_CIRCLE_RADIUS);
    } else if (p.segment == 2 && two_foot_circles) {
        set_part_hit_circle(parts, index, 0, 19, 8, 0);
        set_part_hit_circle(parts, index, 1, 19, 18, 20);
    } else if (p.segment == 2) {
        set_part_hit_circle(parts, index, 0, 8, 20, -20);
        set_part_hit_circle(parts, index, 1, 19, 8, 0);
        set_part_hit_circle(parts, index, 2, 8, 18, 20);
        set_part_hit_circle(parts, index, 3, 6, 24, 30);
    }
}

// True up to and including age 80, so a wrecked leg keeps its last pose and starts to move or
// burst at 81.
bool hangs_on(const Actor& a) { return a.age <= WRECK_HANGS_FRAMES; }

void wreck_paired_leg(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    // The free check comes first, so a leg still goes with its actor during the hold. A held leg
    // returns before the draw offset is refreshed.
    if (free_with_actor(a, p) || hangs_on(a)) return;
    // Each group of six holds two legs side by side: 0 and 1 are hips, 2 and 3 knees, 4 and 5
    // feet. Even and odd members take different end angles, which spreads the two legs apart.
    switch (p.segment % 6) {
    case 0:
    case 1:
        attach_to_actor(pool, slot, parts, index, 0);
        p.angle =
            turned(p.segment % 6 == 0 ? PAIRED_FIRST_HIP_ANGLE : PAIRED_SECOND_HIP_ANGLE, p.angle, PAIRED_HIP_TURN);
        break;
    case 2:
    case 3:
        attach_to_parent(parts, index);
        p.angle =
            turned(p.segment % 6 == 2 ? PAIRED_FIRST_KNEE_ANGLE : PAIRED_SECOND_KNEE_ANGLE, p.angle, PAIRED_HIP_TURN);
        break;
    default:
        // Even feet topple toward the half turn and odd ones toward 0, so the pair falls in
        // opposite directions.
        topple_part(parts, index, PAIRED_FOOT_LENGTH, PAIRED_TOPPLE_PERIOD, p.segment % 2 == 0 ? ANGLE_HALF_TURN : 0);
        break;
    }
    set_leg_draw_offset(a, p, 0, 1, 2, 3);
}

}  // namespace

void common_landing_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_landing_legs_part(pool, slot, parts, index, SILENT_LANDING_LEGS);
}

void common_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    walk_legs_part(pool, slot, parts, index, WALK_RATE, WALK_STRIDE, 0);
}

void common_grounded_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    grounded_walking_legs_on_actor(pool[slot], parts[index]);
}

void common_long_walking_legs_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    walk_legs_part(pool, slot, parts, index, LONG_WALK_RATE, LONG_WALK_STRIDE, 1);
}

void half1_small_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_track_part(pool, slot, parts, index, SMALL_TRACK_RATE, TRACK_FRAMES, TRACK_NEVER_HIDES);
}

void half1_large_track_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_track_part(pool, slot, parts, index, LARGE_TRACK_RATE, TRACK_FRAMES, TRACK_NEVER_HIDES);
}

void common_leg_chain_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_leg_chain(pool, slot, parts, index);
}

void half1_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_three_segment_leg(parts, index, false);
        return;
    }
    if (p.state == LEGS_DYING_STATE) {
        // The two angles are where the shin ends up for a left-facing part and for any other; the
        // second set passes its own pair.
        wreck_three_segment_leg(pool, slot, parts, index, ANGLE_HALF_TURN, 0);
        return;
    }
    if (!update_leg_part(pool, slot, parts, index, LEG_RATE, FIRST_SET_HIP_REST, HIP_SWING, FIRST_SET_KNEE, 0,
                         LEG_FOOTFALL_PAUSE)) {
        return;
    }
    // The actor's tilt is added to whatever angle the walk left behind. That angle has to be set
    // afresh on each walking call, or the tilt would add up from frame to frame.
    p.angle = wrapped(p.angle + a.second_angle);
}

void half2_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_three_segment_leg(parts, index, true);
        return;
    }
    if (p.state == LEGS_DYING_STATE) {
        wreck_three_segment_leg(pool, slot, parts, index, 640, 896);
        return;
    }
    if (!update_leg_part(pool, slot, parts, index, LEG_RATE, SECOND_SET_HIP_REST, HIP_SWING, SECOND_SET_KNEE, 0,
                         LEG_FOOTFALL_PAUSE)) {
        return;
    }
    p.angle = wrapped(p.angle + a.second_angle);
    // Variant 1 facing left with segment 0 gives 0 + 12 - 8 - 4 = 0. Another variant facing right
    // with segment 2 gives 14, and a lifted foot then shows 15.
    p.frame = p.segment + SECOND_SET_FRAME_BASE - (p.variant == 1 ? FIRST_POSE_SET_FRAMES : 0) -
              (p.facing == ACTOR_FACING_LEFT ? LEFT_FRAMES : 0);
    // The lift is judged from base_angle, because angle already includes the actor's tilt and
    // would move the range with it.
    if (p.segment == 2 && p.base_angle >= LIFTED_FOOT_FROM && p.base_angle <= LIFTED_FOOT_TO) ++p.frame;
}

void half1_paired_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        // Segments 6 and up are a group that cannot be hit, and they are given no circles below
        // either.
        p.hit_mode = p.segment > 5 ? 0 : HITTABLE;
        if (p.segment >= 0 && p.segment <= 3) set_circles_along(parts, index, PAIRED_CIRCLE_X, 2, LEG_CIRCLE_RADIUS);
        if (p.segment == 4 || p.segment == 5) set_circles_along(parts, index, PAIRED_CIRCLE_X, 5, LEG_CIRCLE_RADIUS);
        p.frame = p.segment;
        return;
    }
    if (p.state == LEGS_DYING_STATE) {
        wreck_paired_leg(pool, slot, parts, index);
        return;
    }
    update_paired_leg_part(pool, slot, parts, index, PAIRED_RATE, PAIRED_HIP_REST, PAIRED_HIP_SWING, PAIRED_KNEE_LIFT,
                           PAIRED_FOOT_LIFT, PAIRED_FOOT_ANGLE, 0, PAIRED_FOOTFALL_PAUSE);
    set_leg_draw_offset(a, p, 0, 1, 2, 3);
}

void half1_leg_chain_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = p.segment;
        return;
    }
    if (p.state == LEGS_DYING_STATE) {
        // This chain does not topple. Once the hold is over every part is freed in one call, and
        // only segments 4 and 5 leave puffs.
        if (free_with_actor(a, p) || hangs_on(a)) return;
        if (p.segment == 4 || p.segment == 5) explode_small_puffs(p.x, p.y, 1, 0);
        p.state = STATE_FREE;
        return;
    }
    // The actor's angle is added only when the walk routine reports success, while the draw offset
    // below is refreshed in both cases.
    if (update_paired_leg_part(pool, slot, parts, index, CHAIN_LEG_RATE, PAIRED_HIP_REST, PAIRED_HIP_SWING,
                               PAIRED_KNEE_LIFT, PAIRED_FOOT_LIFT, PAIRED_FOOT_ANGLE, 0, PAIRED_FOOTFALL_PAUSE)) {
        p.angle = wrapped(p.angle + a.angle);
    }
    set_leg_draw_offset(a, p, 0, 1, 2, 3);
}

void half1_jointed_leg_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.hit_mode = p.segment > 2 ? 0 : HITTABLE;
        // Hips and knees are hittable by mode but receive no circles here. The foot's four circles
        // span -10 to 112.
        if (p.segment == 2) set_circles_along(parts, index, PAIRED_CIRCLE_X, 4, LEG_CIRCLE_RADIUS);
        p.frame = p.segment;
        return;
    }
    if (p.state == LEGS_DYING_STATE) {
        if (free_with_actor(a, p) || hangs_on(a)) return;
        switch (p.segment % 3) {
        case 0:
            attach_to_actor(pool, slot, parts, index, 0);
            p.angle = turned(JOINTED_HIP_DOWN, p.angle, JOINTED_WRECK_TURN);
            break;
        case 1:
            attach_to_parent(parts, index);
            p.angle = turned(JOINTED_KNEE_DOWN, p.angle, JOINTED_WRECK_TURN);
            break;
        default:
            // The foot is replaced by two bursts, 40 and 80 below its origin, on the first call
            // after the hold. It returns at once, since a freed part needs no draw offset, while
            // hip and knee go on sinking by 1 a call.
            explode_small(p.x, p.y + JOINTED_BURST_FIRST, 1, 0);
            explode_small(p.x, p.y + JOINTED_BURST_SECOND, 1, 0);
            p.state = STATE_FREE;
            return;
        }
    } else {
        update_jointed_leg_part(pool, slot, parts, index, JOINTED_RATE, JOINTED_HIP_REST, JOINTED_HIP_SWING,
                                JOINTED_FOOT_LIFT, 0, JOINTED_FOOTFALL_PAUSE);
    }
    // Hips 0 and 3 carry the actor's draw offset, knees 1 and 4 half of it.
    if (p.segment == 0 || p.segment == 3) {
        p.draw_offset_y = a.draw_offset_y;
    } else if (p.segment == 1 || p.segment == 4) {
        p.draw_offset_y = static_cast<int16_t>(a.draw_offset_y / 2);
    } else {
        p.draw_offset_y = 0;
    }
}

void half2_follower_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = 0;
        p.angle = a.facing != ACTOR_FACING_LEFT ? 0 : ANGLE_HALF_TURN;
        return;
    }
    count_part_age(p);
    p.facing = a.facing;
    place_on_actor(pool, slot, parts, index);
    p.frame = a.frame;
    const bool facing_right = a.facing != ACTOR_FACING_LEFT;
    // While fire_timer is positive the part turns toward its raised angle, then back to rest. The
    // target is chosen before the countdown, so a timer of 20 gives 20 raising calls and at most
    // 80 units of turn.
    const int16_t target =
        p.fire_timer > 0 ? (facing_right ? RAISED_RIGHT : RAISED_LEFT) : (facing_right ? 0 : ANGLE_HALF_TURN);
    p.angle = turned(target, p.angle, FOLLOWER_TURN);
    if (p.fire_timer > 0) --p.fire_timer;
    p.draw_offset_y = a.draw_offset_y;
    // Done last, so the result is not needed: there is nothing left to skip.
    free_with_actor(a, p);
}

void half2_chain_segment_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = 0;
        p.angle = 0;
        if (p.segment == 1) {
            p.frame = BODY_FIRST;
            p.blend = CHAIN_GLOW_BLEND;
        } else if (p.segment == 2) {
            p.frame = FLASH_FIRST;
            p.blend = CHAIN_GLOW_BLEND;
        }
        return;
    }
    count_part_age(p);
    const bool even_frame = p.age % 2 == 0;
    if (p.segment == LINK_SEGMENT || p.segment == HEAD_SEGMENT) {
        if (p.segment == LINK_SEGMENT) {
            attach_to_parent(parts, index);
            // The copied angle is only a starting point. The angle step at the end of this
            // function still turns the link toward 0 or the rest angle, so it ends up to one step
            // away from its parent.
            if (p.parent_part >= 0) p.angle = parts[p.parent_part].angle;
        } else {
            place_on_actor(pool, slot, parts, index);
        }
        p.blend = CHAIN_GLOW_BLEND;
        // The two conditions are opposites for a whole-number pattern: links show up to pattern 1
        // and heads from 2 on, never both.
        const bool hidden = p.segment == LINK_SEGMENT ? a.pattern > 1 : a.pattern < 2;
        if (hidden) {
            p.frame = -1;
        } else if (even_frame && ++p.frame > LINK_LAST) {
            p.frame = LINK_FIRST;
        }
        // Heads leave as soon as the actor is dying. Links and the body segment stay until it is
        // free, which the last line of the function handles.
        if (p.segment == HEAD_SEGMENT && a.state >= STATE_DYING) p.state = STATE_FREE;
    } else if (p.segment == 1) {
        place_on_actor(pool, slot, parts, index);
        if (even_frame && ++p.frame > BODY_LAST) p.frame = BODY_FIRST;
    } else {
        place_on_actor(pool, slot, parts, index);
        // The flash starts at frame 8 and advances on even ages. Its eighth advance passes 15,
        // which returns it to idle frame 14 and clears the timer, so a flash lasts about 16 calls.
        if (p.fire_timer == FLASH_TRIGGER) {
            p.frame = FLASH_FIRST;
            p.fire_timer = FLASH_RUNNING;
        } else if (p.fire_timer >= FLASH_RUNNING) {
            if (even_frame && ++p.frame > IDLE_LAST) {
                p.frame = IDLE_FIRST;
                p.fire_timer = 0;
            }
        } else {
            // Lifts a part that has never flashed from its starting frame straight into the idle
            // pair 14 and 15.
            if (p.frame < IDLE_FIRST) p.frame = IDLE_FIRST;
            if (p.age % IDLE_STEP_FRAMES == 0 && ++p.frame > IDLE_LAST) p.frame = IDLE_FIRST;
        }
        if (a.state >= STATE_DYING) p.state = STATE_FREE;
    }
    // Segment 2 snaps to the actor's heading turned by half, while the others ease. The body
    // always settles at 0; the rest do so only in the folded pattern and otherwise drift more
    // slowly to 192.
    if (p.segment == 2) {
        p.angle = wrapped(a.heading + ANGLE_HALF_TURN);
    } else if (p.segment == 1 || a.pattern == FOLDED_PATTERN) {
        p.angle = turned(0, p.angle, SEGMENT_TURN_FAST);
    } else {
        p.angle = turned(SEGMENT_REST_ANGLE, p.angle, SEGMENT_TURN_SLOW);
    }
    free_with_actor(a, p);
}

void half2_lagging_follower_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.frame = p.segment;
        return;
    }
    count_part_age(p);
    // Checked before any placement, so the effect appears where the part was last drawn.
    if (a.state == STATE_FREE) {
        p.state = STATE_FREE;
        if (p.segment == 0 || p.segment == 1) spawn_effect(1, p.x, p.y, 0, 0, 0.0, UPPER_EFFECT_LAYER);
        return;
    }
    // Here pose is a one-time flag. Without this first snap, the easing below would start from
    // wherever the part was created and drag it across to the actor.
    if (p.segment > 1 && p.pose == 0) {
        place_on_actor(pool, slot, parts, index);
        p.pose = 1;
    }
    if (p.segment == 0 || p.segment == 1) {
        place_on_actor(pool, slot, parts, index);
        // Gives half the actor's tilt when its angle is past the half turn: three quarters of a
        // turn becomes seven eighths. Angles up to the half turn give 0.
        p.angle = a.angle > ANGLE_HALF_TURN ? wrapped((a.angle + ANGLE_STEPS) / 2) : 0;
        return;
    }
    // Segments above 1 other than 2 and 4 are placed once by the flag above and not moved again
    // here.
    if (p.segment != 2 && p.segment != 4) return;
    p.angle = 0;
    p.facing = a.facing;
    // During a turn the part is pinned to the actor and hidden, so the lag starts from the actor's
    // position when it reappears.
    if (a.facing == ACTOR_FACING_TURNING) {
        place_on_actor(pool, slot, parts, index);
        p.frame = -1;
        return;
    }
    ease_part_toward_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), LAG_DIVISOR, 0);
    const bool left = a.facing == ACTOR_FACING_LEFT;
    if (p.segment == 2) {
        p.frame = left ? LAG_FRAME_LEFT : LAG_FRAME_RIGHT;
        return;
    }
    const bool running = a.speed > LAG_RUNNING_SPEED && a.pattern > LAG_RUNNING_PATTERN;
    // After a turn the frame is still -1. Starting from the rest frame keeps the stepping below
    // from counting up through unrelated frames.
    if (p.frame < 0) p.frame = left ? LAG_LEFT_REST : LAG_RIGHT_REST;
    const int16_t goal = left ? (running ? LAG_LEFT_RUN : LAG_LEFT_REST) : (running ? LAG_RIGHT_RUN : LAG_RIGHT_REST);
    // The frame moves one step every third age. Facing left it goes down from 7 to 4 to run, and
    // facing right up from 8 to 11, so either change takes three steps.
    if (p.age % LAG_WALK_FRAMES == 0) p.frame = approach_value_short(static_cast<int16_t>(p.frame), 1, goal);
}
