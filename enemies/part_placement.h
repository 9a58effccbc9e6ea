// Placing a part on its actor, inline: every part of every actor comes through
// here each frame, so the legs and tracks take it without a call. Facings: 0
// left, 1 turning, 2 right.
#pragma once

#include <cstdint>

#include "records/actor_pools.h"
#include "records/ids.h"
#include "records/maths.h"

// (x, y) moved distance along the angle and side across it, both coordinates
// at once: offset_x_by_angle and offset_y_by_angle's sums, term for term, with
// the distance and side tested once for the pair.
inline void offset_point_by_angle(double x, double y, double distance, double side, int angle, double& out_x,
                                  double& out_y) {
    double along_x = 0.0, along_y = 0.0;
    if (distance != 0.0) {
        along_x = cos_table[wrap_angle(angle)] * distance;
        along_y = sin_table[wrap_angle(angle)] * distance;
    }
    double across_x = 0.0, across_y = 0.0;
    if (side > 0.0) {
        across_x = cos_table[wrap_angle(angle + ANGLE_QUARTER_TURN)] * side;
        across_y = sin_table[wrap_angle(angle + ANGLE_QUARTER_TURN)] * side;
    } else if (side < 0.0) {
        across_x = cos_table[wrap_angle(angle - ANGLE_QUARTER_TURN)] * (-side);
        across_y = sin_table[wrap_angle(angle - ANGLE_QUARTER_TURN)] * (-side);
    }
    out_x = (x + along_x) + across_x;
    out_y = (y + along_y) + across_y;
}

// The part's attach point on the actor, by the part's facing: mirrored along
// the actor's angle when facing right, pushed back by the recoil along the
// part's angle plus angle_offset; while turning a part sits at its side offset
// only. The point is written out as two scalars: handed back as a pair it went
// through memory, and reading it back stalled the part update.
inline void place_on_actor(const Actor& a, const ActorPart& p, int16_t angle_offset, double& x, double& y) {
    if (p.facing == ACTOR_FACING_TURNING) {
        double side_x, side_y;
        offset_point_by_angle(a.x, a.y, 0.0, p.offset_y, a.angle, side_x, side_y);
        x = side_x;
        y = side_y;
        return;
    }
    const double along = p.facing == ACTOR_FACING_RIGHT ? -p.offset_x : p.offset_x;
    double attach_x, attach_y;
    offset_point_by_angle(a.x, a.y, along, p.offset_y, a.angle, attach_x, attach_y);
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
