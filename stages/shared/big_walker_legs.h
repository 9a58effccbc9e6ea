// The legs of the two big walking bosses (stage 2's walker and stage 4's
// walking boss): each leg a hip, a shin and a foot part. The near leg
// (variant 1) stops shots with its circles; the far leg is only drawn, from
// the frames after the near leg's. The two bosses differ in their stride.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"

struct BigWalkerStride {
    int16_t hip_from;    // the hip's swing, from
    int16_t hip_to;      // and to
    int16_t knee;        // the shin's bend from the hip
    bool shin_from_hip;  // the shin's angle is set again from the hip's each frame (the stage-2 walker)
};

// A new leg part: started, and the near leg's circles by segment.
void start_big_walker_leg(ActorPart* parts, uint16_t index);

// One walking frame of a started leg part: the common leg step with the
// stride, the shin from the hip where the stride says so, the foot's frame
// by its phase. False when the common step did not move the part.
bool walk_big_walker_leg(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index, const BigWalkerStride& stride);

// The fallen walker's leg: the hip levels out on the body, the shin falls
// over and the foot stays where it stood.
void topple_big_walker_leg(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index);
