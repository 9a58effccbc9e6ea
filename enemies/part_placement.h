// Placing a part on its actor, inline: every part of every actor comes through
// here each frame, so the legs and tracks take it without a call. Facings: 0
// left, 1 turning, 2 right.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"
#include "records/ids.h"
#include "records/maths.h"

// The part's attach point on the actor, by the part's facing: mirrored along
// the actor's angle when facing right, pushed back by the recoil along the
// part's angle plus angle_offset; while turning a part sits at its side offset
// only. The point is written out as two scalars: handed back as a pair it went
// through memory, and reading it back stalled the part update.
inline void place_on_actor(const Actor& a, const ActorPart& p, int16_t angle_offset, double& x, double& y) {
    if (p.facing == ACTOR_FACING_TURNING) {
        const double side_x = offset_x_by_angle(a.x, 0.0, p.offset_y, a.angle);
        const double side_y = offset_y_by_angle(a.y, 0.0, p.offset_y, a.angle);
        x = side_x;
        y = side_y;
        return;
    }
    const double along = p.facing == ACTOR_FACING_RIGHT ? -p.offset_x : p.offset_x;
    const double attach_x = offset_x_by_angle(a.x, along, p.offset_y, a.angle);
    const double attach_y = offset_y_by_angle(a.y, along, p.offset_y, a.angle);
    const int recoil_angle = wrap_angle(angle_offset + p.angle);
    const double placed_x = attach_x - p.recoil * cos_table[recoil_angle];
    const double placed_y = attach_y - p.recoil * sin_table[recoil_angle];
    x = placed_x;
    y = placed_y;
}

// The state copy shared by the attach operations; false once the owner is free.
inline bool copy_owner_state(ActorPart& p, int32_t owner_state) {
    if (p.state != owner_state) p.age = 0;
    p.state = owner_state;
    if (owner_state != STATE_ACTIVE) p.firing = 0;
    return owner_state != STATE_FREE;
}

// The part takes the actor's facing (copy_facing 1) or faces left, sits on the
// actor and copies its state; false once the actor is free.
inline bool attach_to_actor(const Actor& a, ActorPart& p, int16_t copy_facing) {
    p.facing = copy_facing == 1 ? a.facing : ACTOR_FACING_LEFT;
    place_on_actor(a, p, 0, p.x, p.y);
    return copy_owner_state(p, a.state);
}
