// The walking legs' frame, inline: walkers carry many legs and every one runs
// this each frame, so the common legs take it, with their rate and stride
// folded in, without a call chain per part. Facings: 0 left, 1 turning, 2 right.
#pragma once

#include <cstdint>

#include "enemies/part_placement.h"
#include "enemies/part_start.h"
#include "records/actor_pools.h"
#include "records/ids.h"
#include "records/maths.h"
#include "services/sound.h"
#include "world/gait.h"

namespace walking_legs {

// Frames by leg set, the lifting windows, the footstep.
constexpr int FIRST_SET_LEFT = 1, FIRST_SET_RIGHT = 4;
constexpr int OTHER_SET_LEFT = 7, OTHER_SET_RIGHT = 10;
constexpr int LIFT_A = 512;
constexpr int LIFT_B_FROM = 576, LIFT_B_TO = 960;
constexpr int LIFT_C_FROM = 640, LIFT_C_TO = 896;
constexpr int16_t LOUD_STRIDE = 12;
constexpr int16_t HALF_CYCLE = 512;
// The common legs' rate and stride.
constexpr int WALK_RATE = 4;
constexpr int16_t WALK_STRIDE = 8;

}  // namespace walking_legs

// The walking cycle's part on its actor: ages, sets up a new part, sits on
// the actor with its facing and state and runs the gait while active. False
// when the frame ends early (a new part set up, or the part or actor not live).
[[gnu::always_inline]] inline bool follow_actor_on_gait(int rate, const Actor& a, ActorPart& p, int flags) {
    count_part_age(p);
    if (p.state == STATE_NEW) {
        start_part(p);
        return false;
    }
    if (p.state < STATE_ACTIVE) return false;
    // The actor's fields are read once: the part's own writes never reach them.
    const int32_t state = a.state;
    const double ground_speed = a.ground_speed;
    p.facing = a.facing;
    place_on_actor(a, p, 0, p.x, p.y);
    if (!copy_owner_state(p, state)) return false;
    if (state == STATE_ACTIVE) advance_gait_phase(rate, &p.base_angle, ground_speed, flags);
    return true;
}

// Walking legs: the frame by phase and leg set, the stride's sway along x,
// the lift while moving, and a footstep from long strides; hidden while the
// actor is off the ground when hide_when_airborne is 1.
[[gnu::always_inline]] inline void walk_legs_on_actor(const Actor& a, ActorPart& p, int rate, int16_t stride,
                                                      int16_t hide_when_airborne) {
    using namespace walking_legs;
    if (hide_when_airborne == 1 && (a.airborne_frames != 0 || a.landing_timer != 0)) {
        p.frame = -1;
        return;
    }
    const int16_t previous = p.base_angle;
    if (!follow_actor_on_gait(rate, a, p, 0) || p.state != STATE_ACTIVE) return;
    const int32_t facing = p.facing;
    const double ground_speed = a.ground_speed;
    const int phase = wrap_angle(p.base_angle);
    p.angle = 0;
    if (facing == ACTOR_FACING_TURNING) {
        p.frame = -1;
    } else {
        const bool left = facing == ACTOR_FACING_LEFT;
        const int base =
            p.variant == 1 ? (left ? FIRST_SET_LEFT : FIRST_SET_RIGHT) : (left ? OTHER_SET_LEFT : OTHER_SET_RIGHT);
        p.frame = gait_frame(base, phase);
    }
    p.x += stride * cos_table[phase];
    if (ground_speed != 0.0) {
        if (phase > LIFT_A) p.y -= 1;
        if (phase > LIFT_B_FROM && phase < LIFT_B_TO) p.y -= 1;
        if (phase > LIFT_C_FROM && phase < LIFT_C_TO) p.y -= 1;
    }
    if (stride > LOUD_STRIDE && previous > HALF_CYCLE && phase <= HALF_CYCLE) request_sound(SOUND_MECH_STEP_2);
}

[[gnu::always_inline]] inline void walk_legs_part(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index,
                                                  int rate, int16_t stride, int16_t hide_when_airborne) {
    walk_legs_on_actor(pool[slot], parts[index], rate, stride, hide_when_airborne);
}

// The common grounded walking legs, hidden while the actor is off the ground:
// the legs most walkers carry, so the part pass runs them inline.
[[gnu::always_inline]] inline void grounded_walking_legs_on_actor(const Actor& a, ActorPart& p) {
    walk_legs_on_actor(a, p, walking_legs::WALK_RATE, walking_legs::WALK_STRIDE, 1);
}
