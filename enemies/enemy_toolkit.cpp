// The enemy toolkit: turning, part placement, walking, falling, turn-back
// markers, bob and homing flight.
#include "enemies/enemy_toolkit.h"

#include "enemies/part_placement.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "world/collision.h"
#include "world/effects.h"

namespace {

// A pose moves only on frames whose age divides by 4, so going through five poses from 0 to 4
// spans four steps, 12 frames from the first to the last.
constexpr int TURN_EVERY_FRAMES = 4;
constexpr int32_t SETTLED_SIDE_FRAMES = 16;  // a settled actor turns after more than this
constexpr int16_t DUST_EFFECT_KIND = 8;
constexpr int16_t UPPER_EFFECT_LAYER = 256;

constexpr double TURNING_DECELERATION = 0.2;
constexpr double WALKER_GRAVITY = 0.15000000596046448;  // single precision
constexpr int16_t LANDING_STUN_AFTER_FRAMES = 2;        // airborne longer than this stuns
constexpr int16_t LANDING_STUN_FRAMES = 32;
constexpr int16_t FALL_SLOPE_TURN = 8;
constexpr double FALL_GRAVITY = 0.07500000298023224;  // single precision
// Contacts are compared by their tens: integer division drops the last digit, so 30 to 39 count as
// landed and 40 to 49 as a ceiling hit.
constexpr int CONTACT_TENS_LANDED = 3;
constexpr int CONTACT_TENS_CEILING = 4;

// A player at exactly the actor's x counts as on the left, so every turn has a definite side.
bool player_on_left(const Actor& a) { return player.x <= a.x; }

bool turn_frame(const Actor& a) { return a.age % TURN_EVERY_FRAMES == 0; }

int16_t add_short(int16_t value, int delta) { return static_cast<int16_t>(value + delta); }

// Steps frame 0 (left) .. last_frame (right) toward the player's side.
void step_pose_toward_player(Actor& a, int last_frame) {
    if (player_on_left(a)) {
        // Only an actor resting in the far pose waits for the side count to pass 16; one already
        // part way through steps on the next turn frame. With last_frame 4, count 17 and age 20,
        // frame 4 becomes 3, and from there the count no longer matters. The count must be brought
        // up to date before this runs.
        if ((a.player_side_frames > SETTLED_SIDE_FRAMES || a.frame < last_frame) && a.frame > 0 && turn_frame(a)) {
            --a.frame;
        }
    } else if ((a.player_side_frames < -SETTLED_SIDE_FRAMES || a.frame > 0) && a.frame < last_frame && turn_frame(a)) {
        ++a.frame;
    }
    // Facing follows from the frame: only the two end poses count as left or right, and all poses
    // between are turning.
    a.facing = a.frame == 0 ? ACTOR_FACING_LEFT : a.frame == last_frame ? ACTOR_FACING_RIGHT : ACTOR_FACING_TURNING;
}

struct Point {
    double x, y;
};

// Shifts the point backward against the angle, so a positive recoil of 5 at angle 0 moves it 5 to
// the left. The angle is wrapped first because it indexes the tables.
Point recoiled(Point attach, double recoil, int angle) {
    const int a = wrap_angle(angle);
    return {attach.x - recoil * cos_table[a], attach.y - recoil * sin_table[a]};
}

}  // namespace

// Turns at once, with no pose steps or delay. The frame equals the facing, the same numbering the
// three-pose turn uses.
void face_player(Actor* pool, int16_t slot) {
    Actor& a = pool[slot];
    a.facing = player_on_left(a) ? ACTOR_FACING_LEFT : ACTOR_FACING_RIGHT;
    a.frame = a.facing;
}

// Both comparisons are strict, so a player at the same x is not behind, and a turning actor has no
// behind at all.
bool is_player_behind(Actor* pool, int16_t slot) {
    const Actor& a = pool[slot];
    return (a.facing == ACTOR_FACING_LEFT && player.x > a.x) || (a.facing == ACTOR_FACING_RIGHT && player.x < a.x);
}

// One signed counter holds both sides: positive for frames in a row on the left, negative on the
// right. A crossing restarts it, so 5 becomes -1. The four- and five-pose turns call this
// themselves; a second call in the same frame would halve the wait before a settled actor turns.
void count_player_side_frames(Actor* pool, int16_t slot) {
    Actor& a = pool[slot];
    if (player_on_left(a)) {
        a.player_side_frames = (a.player_side_frames > 0 ? a.player_side_frames : 0) + 1;
    } else {
        a.player_side_frames = (a.player_side_frames < 0 ? a.player_side_frames : 0) - 1;
    }
}

// Steps the facing itself and copies it to the frame, without the settled wait or the side count.
// With allow_turning 0 the middle pose is skipped, so the actor flips in one step.
void turn_toward_player_3pose(Actor* pool, int16_t slot, int16_t allow_turning) {
    Actor& a = pool[slot];
    if (player_on_left(a)) {
        if (a.facing > ACTOR_FACING_LEFT && turn_frame(a)) {
            --a.facing;
            if (!allow_turning && a.facing == ACTOR_FACING_TURNING) a.facing = ACTOR_FACING_LEFT;
        }
    } else if (a.facing < ACTOR_FACING_RIGHT && turn_frame(a)) {
        ++a.facing;
        if (!allow_turning && a.facing == ACTOR_FACING_TURNING) a.facing = ACTOR_FACING_RIGHT;
    }
    a.frame = a.facing;
}

void turn_toward_player_4pose(Actor* pool, int16_t slot, double dust_speed) {
    Actor& a = pool[slot];
    count_player_side_frames(pool, slot);
    const int32_t facing_before = a.facing;
    step_pose_toward_player(a, 3);
    // Dust rises only on the frame the turn begins, since the second middle pose is still turning.
    // A negative dust_speed switches it off.
    if (a.facing == ACTOR_FACING_TURNING && facing_before != ACTOR_FACING_TURNING && dust_speed >= 0.0) {
        spawn_effect(DUST_EFFECT_KIND, a.x, a.y + a.foot_height, a.ground_slope, 0, dust_speed, UPPER_EFFECT_LAYER);
    }
}

void turn_toward_player_5pose(Actor* pool, int16_t slot) {
    count_player_side_frames(pool, slot);
    step_pose_toward_player(pool[slot], 4);
}

void place_part_on_actor(Actor* pool, int16_t slot, ActorPart* parts, int16_t index, int16_t angle_offset) {
    ActorPart& p = parts[index];
    place_on_actor(pool[slot], p, angle_offset, p.x, p.y);
}

void ease_part_toward_actor(Actor* pool, int16_t slot, ActorPart* parts, int16_t index, int16_t divisor,
                            int16_t angle_offset) {
    ActorPart& p = parts[index];
    double target_x = 0.0, target_y = 0.0;
    place_on_actor(pool[slot], p, angle_offset, target_x, target_y);
    // During a turn the part jumps straight to its place instead of trailing behind the body.
    if (p.facing == ACTOR_FACING_TURNING) {
        p.x = target_x;
        p.y = target_y;
        return;
    }
    // Each call covers 1/divisor of the remaining gap: with divisor 4 a gap of 20 shrinks to 15,
    // then 11.25. A divisor of 1 snaps, and 0 must not be passed.
    p.x += (target_x - p.x) / divisor;
    p.y += (target_y - p.y) / divisor;
}

bool attach_part_to_actor(Actor* pool, int16_t slot, ActorPart* parts, int16_t index, int16_t copy_facing) {
    return attach_to_actor(pool[slot], parts[index], copy_facing);
}

// Unlike the actor case, a right-facing part mirrors its side offset.
// A part with no parent in its list (a negative parent index) goes as one whose
// parent is gone, without reading before the list.
bool attach_part_to_part(ActorPart* parent_parts, int16_t parent_index, ActorPart* parts, int16_t index) {
    ActorPart& p = parts[index];
    if (parent_index < 0) return copy_owner_state(p, STATE_FREE);
    // The parent's place, angle and state are read as they stand now, so a parent updated later in
    // the frame leaves its child one step behind.
    const ActorPart& parent = parent_parts[parent_index];
    p.facing = parent.facing;
    if (p.facing == ACTOR_FACING_TURNING) {
        // While turning, the part sits on the parent's own axis: the side offset is taken as 0 and
        // recoil is left out.
        p.x = offset_x_by_angle(parent.x, p.offset_x, 0.0, parent.angle);
        p.y = offset_y_by_angle(parent.y, p.offset_x, 0.0, parent.angle);
    } else {
        const double side = p.facing == ACTOR_FACING_RIGHT ? -p.offset_y : p.offset_y;
        const Point attach = {offset_x_by_angle(parent.x, p.offset_x, side, parent.angle),
                              offset_y_by_angle(parent.y, p.offset_x, side, parent.angle)};
        // The offsets follow the parent's angle, but the recoil runs along the part's own, so a
        // gun kicks back along its barrel.
        const Point at = recoiled(attach, p.recoil, p.angle);
        p.x = at.x;
        p.y = at.y;
    }
    return copy_owner_state(p, parent.state);
}

int16_t clamp_angle_to_arc(int16_t angle, int16_t arc_from, int16_t arc_to, int16_t base) {
    const int start = wrap_angle(base + arc_from);
    int end = wrap_angle(base + arc_to);
    // An arc across angle 0 gets its end raised by a full circle. From -20 to 20 about base 0
    // becomes ANGLE_STEPS - 20 to ANGLE_STEPS + 20, and an angle of 10 passes the second test
    // below as 10 + ANGLE_STEPS.
    if (end < start) end += ANGLE_STEPS;
    const int a = angle;
    if ((start <= a && a <= end) || (start <= a + ANGLE_STEPS && a + ANGLE_STEPS <= end)) return angle;
    const int to_start = angle_difference(a, start);
    const int to_end = angle_difference(a, wrap_angle(end));
    const int distance_start = to_start < 0 ? -to_start : to_start;
    const int distance_end = to_end < 0 ? -to_end : to_end;
    // Outside the arc the nearer end wins, and equal distances go to arc_to.
    return static_cast<int16_t>(distance_end <= distance_start ? wrap_angle(end) : start);
}

// Speed is relative to the facing: positive goes forward, negative backs up. A turning actor
// ignores it and slows its current velocity by decel toward 0.
double speed_for_facing(Actor* pool, int16_t slot, double speed, double current, double decel) {
    const Actor& a = pool[slot];
    if (a.facing == ACTOR_FACING_LEFT) return -speed;
    if (a.facing == ACTOR_FACING_RIGHT) return speed;
    return approach_value(current, decel, 0.0);
}

void apply_walker_physics(Actor* pool, int16_t slot, double speed, int16_t turn_step) {
    Actor& a = pool[slot];
    const int16_t airborne_before = a.airborne_frames;
    a.vx = speed_for_facing(pool, slot, speed, a.vx, TURNING_DECELERATION);
    if (turn_step > 0) {
        // The slope read here was left by the previous frame's move; it is cleared below before
        // this frame's move.
        a.angle = static_cast<int16_t>(turn_toward_angle(a.ground_slope, a.angle, turn_step));
        a.second_angle = static_cast<int16_t>(turn_toward_angle(a.ground_slope, a.second_angle, turn_step));
    }
    double wanted_x = a.x + a.vx;
    double wanted_y = a.y + a.vy;
    // Knockback shifts only the wanted position, not vx, and is left out while the actor backs
    // away from a marker.
    if (a.turn_back_frames == 0) {
        wanted_x += cos_component(a.knockback_speed, a.knockback_angle);
        wanted_y += sin_component(a.knockback_speed, a.knockback_angle);
    }
    // The wanted y already used the old vy, so gravity acts from the next frame. Landing zeroes vy
    // after this addition, which keeps it from building up on the ground.
    a.vy += WALKER_GRAVITY;
    a.ground_slope = 0;
    const int contact = move_body_on_map(wanted_x, wanted_y, a.airborne_frames, a.foot_height, a.foot_height, a.x, a.y,
                                         a.vx, a.ground_speed, a.ground_slope);
    a.x = wanted_x;
    a.y = wanted_y;
    if (contact / 10 == CONTACT_TENS_LANDED) {
        a.airborne_frames = 0;
        // The count saved at entry is needed because landing has just reset the field; 2 airborne
        // frames pass without a stun, 3 bring it.
        if (airborne_before > LANDING_STUN_AFTER_FRAMES) a.landing_timer = LANDING_STUN_FRAMES;
        a.vy = 0.0;
    } else {
        if (contact / 10 == CONTACT_TENS_CEILING) a.vy = 0.0;
        a.airborne_frames = add_short(a.airborne_frames, 1);
    }
}

void apply_fall_physics(Actor* pool, int16_t slot, int16_t follow_slope, double stop_y) {
    Actor& a = pool[slot];
    if (follow_slope == 1) {
        a.angle = static_cast<int16_t>(turn_toward_angle(a.ground_slope, a.angle, FALL_SLOPE_TURN));
    } else {
        a.angle = 0;
    }
    double wanted_x = a.x;
    double wanted_y = a.y + a.vy;
    a.vy += FALL_GRAVITY;
    // A negative stop_y selects the collision map; zero or above is the height at which the fall
    // ends.
    if (stop_y < 0.0) {
        int16_t unused_ground_angle = 0;
        const int contact = move_body_on_map(wanted_x, wanted_y, a.airborne_frames, a.foot_height, a.foot_height, a.x,
                                             a.y, a.vx, a.ground_speed, unused_ground_angle);
        a.x = wanted_x;
        a.y = wanted_y;
        if (contact / 10 == CONTACT_TENS_LANDED) {
            a.airborne_frames = 0;
            a.vy = 0.0;
        } else {
            if (contact / 10 == CONTACT_TENS_CEILING) a.vy = 0.0;
            a.airborne_frames = add_short(a.airborne_frames, 1);
        }
        return;
    }
    // The map is ignored: the fall ends once y has reached stop_y.
    if (a.y >= stop_y) {
        a.airborne_frames = 0;
        a.vy = 0.0;
    } else {
        // This step uses vy with gravity already added, and y is tested before moving, so the body
        // rests where its last step took it, possibly a little past stop_y.
        a.y += a.vy;
        a.airborne_frames = add_short(a.airborne_frames, 1);
    }
}

bool is_moving_into_map_marker(Actor* pool, int16_t slot, int16_t marker_kind) {
    const Actor& a = pool[slot];
    const int m = read_turn_back_marker(a.x, a.y, a.foot_height, marker_kind);
    // Marker -1 blocks leftward movement and 1 rightward; standing still counts as running into
    // either.
    return (m == -1 && a.vx <= 0.0) || (m == 1 && a.vx >= 0.0);
}

// The actor backs away from the marker it ran into for `frames` frames.
int16_t turn_back_at_map_marker(Actor* pool, int16_t slot, int16_t marker_kind, int16_t frames, double back_speed,
                                double step) {
    Actor& a = pool[slot];
    const int m = read_turn_back_marker(a.x, a.y, a.foot_height, marker_kind);
    const bool triggered = (m == -1 && a.vx <= 0.0) || (m == 1 && a.vx >= 0.0);
    // The sign remembers which marker was hit and the size counts down to 0. A new trigger
    // restarts the count, and this same call already uses up one frame.
    if (triggered) a.turn_back_frames = static_cast<int16_t>(m == 1 ? frames : -frames);
    // Backing off from a right-stop marker (+frames) while facing left is speed +back_speed.
    double away = back_speed;
    if (a.turn_back_frames > 0) {
        a.turn_back_frames = add_short(a.turn_back_frames, -1);
    } else if (a.turn_back_frames < 0) {
        a.turn_back_frames = add_short(a.turn_back_frames, 1);
        away = -back_speed;
    } else {
        return static_cast<int16_t>(triggered ? m : 0);
    }
    // Knockback takes priority: speed eases to 0 while it lasts. Otherwise the sign depends on
    // facing, so with back_speed 2 at a right marker an actor facing right heads for -2, which
    // moves it left.
    if (a.knockback_speed != 0.0) {
        a.speed = approach_value(a.speed, step, 0.0);
    } else if (a.facing == ACTOR_FACING_LEFT) {
        a.speed = approach_value(a.speed, step, away);
    } else if (a.facing == ACTOR_FACING_RIGHT) {
        a.speed = approach_value(a.speed, step, -away);
    }
    return static_cast<int16_t>(triggered ? m : 0);
}

int advance_bob(Actor* pool, int16_t slot, int16_t amplitude, int16_t phase_step) {
    Actor& a = pool[slot];
    a.bob_amplitude = amplitude;
    a.bob_phase = static_cast<int16_t>(wrap_angle(a.bob_phase + phase_step));
    return static_cast<int>(amplitude * sin_table[a.bob_phase]);
}

void apply_bob(Actor* pool, int16_t slot, int16_t amplitude, int16_t phase_step, int16_t into_subtimer) {
    const int offset = advance_bob(pool, slot, amplitude, phase_step);
    // With into_subtimer 1 the offset overwrites subtimer, which then cannot serve as a counter,
    // and the draw offset stays untouched.
    if (into_subtimer == 1) {
        pool[slot].subtimer = offset;
    } else {
        pool[slot].draw_offset_y = static_cast<int16_t>(offset);
    }
}

void steer_toward_player(Actor* pool, int16_t slot, int16_t max_turn) {
    Actor& a = pool[slot];
    const int toward = angle_to_point(a.x, a.y, player.x, player.y);
    // The heading is turned before the velocity is taken from it, and max_turn limits how tightly
    // the flight curves. Position changes directly, with no map collision.
    a.heading = static_cast<int16_t>(turn_toward_angle(toward, a.heading, max_turn));
    a.vx = cos_table[a.heading] * a.speed;
    a.vy = sin_table[a.heading] * a.speed;
    a.x += a.vx;
    a.y += a.vy;
    a.angle = a.heading;
}
