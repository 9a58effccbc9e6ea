// The first sheet set's rising, homing and drop missiles and the thrown crab.
#include "enemies/launched_units_first_set.h"

#include "enemies/enemy_toolkit.h"
#include "platform/runtime.h"
#include "services/sound.h"
#include "world/effects.h"
#include "world/fmf_map.h"

using namespace enemy_steps;

namespace {

// Runs four launched units, each as a small state machine on its own pool record. An update tests
// new, active and dying in that order without else, so a unit flies on the frame it is set up and
// one that hits the map explodes on that same frame. Between the shared start and the shared end
// step, each family's step changes speed, heading and animation frame. The general fields pattern,
// substate, subtimer and target_x mean something different in each family.
constexpr int THRUST_EVERY = 2;

// The rising missile: up at 3.6, slowing to a stop, then diving at the player.
const LaunchedUnitStart RISING_MISSILE = {
    27, {{7, 0, -7}, {7, 0, 0}, {7, 0, 7}}, 3, 16, 120, 120, 30, 30, 3.6, SOUND_ENEMY_SHOT_4, 0, 0.0};
constexpr int16_t STRAIGHT_UP = 768;
enum { RISING = 0, DIVING = 1 };
// From the launch speed of 3.6 this brings the missile to a stop in about 36 frames.
constexpr double RISE_BRAKE = 0.1;
// The rise stops at frame 4; once the missile hangs still, frames 5, 6 and 7 follow at three-frame
// steps, and reaching 7 starts the dive. The animation is thus also the timer of the pause.
constexpr int RISE_FRAME_EVERY = 2, DIVE_FRAME_EVERY = 3;
constexpr int32_t RISE_LAST_FRAME = 4, DIVE_FIRST_FRAME = 7, DIVE_LAST_FRAME = 11;
constexpr double DIVE_START_SPEED = 3.2, DIVE_START_STEP = 0.1, DIVE_STEP = 0.2;
constexpr double DIVE_TOP_SPEED = 6.4, DIVE_HARD_TOP_SPEED = 9.6;

// The thrown crab: falls onto the floor line, then walks toward the player.
const LaunchedUnitStart CRAB = {5, {{14, 0, 0}}, 1, 16, 240, 120, 40, 40, 3.5, SOUND_HATCH, 2, 17.0};
// Type 35 is in the stage-chosen range of part types, so the handler that runs for this part
// depends on the current stage.
constexpr int16_t PART_CRAB_STAGE_PART = 35;
constexpr double CRAB_PART_DX = 2.0;
constexpr double CRAB_GRAVITY = 0.07500000298023224;  // single precision
// A fixed height that stands in for a map test: with a foot height of 17 the crab comes to rest at
// y = 903.
constexpr double CRAB_FLOOR_LINE = 920.0;
constexpr double CRAB_WALK = 2.0, CRAB_WALK_EASE = 0.7;
constexpr int32_t CRAB_LANDED_FRAME = 5, CRAB_AIR_LAST_FRAME = 4, CRAB_WALK_FIRST = 8, CRAB_WALK_LAST = 15;
constexpr int CRAB_AIR_FRAME_EVERY = 4, CRAB_WALK_FRAME_EVERY = 3;
constexpr int CRAB_SPIN = 32;
constexpr double CRAB_THRUST_SPEED = 1.0;
enum { CRAB_IN_AIR = 0, CRAB_ON_GROUND = 1 };

// The homing missile.
const LaunchedUnitStart HOMING_MISSILE = {5, {{9, 0, 0}}, 1, 16, 480, 480, 30, 30, 8.0, SOUND_ENEMY_SHOT_4, 0, 0.0};
constexpr int16_t CURVE_STEP_ANGLE = 48;
constexpr int32_t HOMING_START_TURN = 5;
constexpr int CURVE_TURN = 8, CURVE_FLIP_WITHIN = 8;
constexpr double CURVE_BRAKE = 0.1, CURVE_END_SPEED = 0.8;
constexpr double HOMING_BOOST = 0.04, HOMING_TOP_SPEED = 5.6;
constexpr double HOMING_DECAY_SPEED = 2.799999952316284;  // single precision
constexpr int HOMING_SPEED_UP_EVERY = 4;
constexpr double HOMING_SPEED_UP = 0.02;

// The drop missile: brakes, turns to its mirrored slant, accelerates away.
const LaunchedUnitStart DROP_MISSILE = {5, {{5, 0, 0}}, 1, 16, 120, 800, 20, 20, 6.4, SOUND_ENEMY_SHOT_4, 2, 0.0};
enum { DROP_BRAKING = 0, DROP_TURNING = 1, DROP_ACCELERATING = 2 };
constexpr double DROP_BRAKE = 0.3, DROP_TURN_SPEED = 0.5;
constexpr int DROP_TURN = 8, DROP_TURN_WITHIN = 2;
constexpr double DROP_TOP_SPEED = 4.0, DROP_ACCELERATION = 0.1;
constexpr int DROP_FRAME_EVERY = 3;
constexpr int32_t DROP_SPIN_FIRST = 4, DROP_LAST_FRAME = 7;

Actor& unit(int slot) { return launched_unit_pool[slot]; }
int16_t slot16(int slot) { return static_cast<int16_t>(slot); }
bool every(const Actor& a, int n) { return a.age % n == 0; }

// Frames step up to last, then run again from first.

// ---- Rising missile.

void rising_missile_step(Actor& a) {
    if (a.pattern == RISING) {
        a.speed -= RISE_BRAKE;
        if (a.speed > 0.0) {
            if (every(a, RISE_FRAME_EVERY) && a.frame < RISE_LAST_FRAME) ++a.frame;
        } else {
            // Each hanging frame takes the brake off again, so the speed must be put back to 0 or
            // it would turn negative.
            a.speed = 0.0;
            if (every(a, DIVE_FRAME_EVERY)) ++a.frame;
            if (a.frame >= DIVE_FIRST_FRAME) {
                a.pattern = DIVING;
                a.heading = static_cast<int16_t>(angle_to_point(a.x, a.y, player.x, player.y));  // once, for good
            }
        }
    } else {
        // The dive gains 0.1 a frame up to 3.2, about 32 frames, and only then 0.2 a frame toward
        // the top speed of the difficulty.
        if (a.speed < DIVE_START_SPEED) {
            a.speed = approach_value(a.speed, DIVE_START_STEP, DIVE_START_SPEED);
        } else {
            a.speed = approach_value(a.speed, DIVE_STEP, hard_or_insane() ? DIVE_HARD_TOP_SPEED : DIVE_TOP_SPEED);
        }
        if (every(a, DIVE_FRAME_EVERY)) cycle_frame(a, DIVE_FIRST_FRAME, DIVE_LAST_FRAME);
    }
    // Only the heading steers this missile; its angle is held at 0 for the whole flight.
    fly_along(a, a.heading);
    a.angle = 0;
}

// ---- Crab.

void crab_in_air(Actor& a) {
    a.vy += CRAB_GRAVITY;
    const double floor_y = CRAB_FLOOR_LINE - a.foot_height;
    if (a.y >= floor_y) {
        a.substate = CRAB_ON_GROUND;
        a.vx = 0.0;
        a.vy = 0.0;
        // For the crab target_x is a walking velocity, not a position. It is chosen once, so the
        // crab keeps its direction even if the player passes it.
        a.target_x = a.x < player.x ? CRAB_WALK : -CRAB_WALK;  // where the player was on landing
        a.frame = CRAB_LANDED_FRAME;
        a.y = floor_y;
    }
    if (every(a, CRAB_AIR_FRAME_EVERY) && a.frame < CRAB_AIR_LAST_FRAME) ++a.frame;
    a.angle = static_cast<int16_t>(wrap_angle(a.angle + (a.vx < 0.0 ? -CRAB_SPIN : CRAB_SPIN)));
    if (every(a, THRUST_EVERY)) spawn_thrust_trail(a, CRAB_THRUST_SPEED);
}

void crab_on_ground(Actor& a) {
    a.angle = 0;
    // Walking waits for the walk frames. The crab lands on frame 5 with no speed, so the first
    // animation tick counts down and wraps to 15; from then on vx eases to 2.0 in about three
    // frames.
    if (a.frame >= CRAB_WALK_FIRST) a.vx = approach_value(a.vx, CRAB_WALK_EASE, a.target_x);
    if (!every(a, CRAB_WALK_FRAME_EVERY)) return;
    // The walk cycle runs forward when going left and backward when going right or standing still.
    if (a.vx < 0.0) {
        ++a.frame;
        if (a.frame > CRAB_WALK_LAST) a.frame = CRAB_WALK_FIRST;
    } else {
        --a.frame;
        if (a.frame < CRAB_WALK_FIRST) a.frame = CRAB_WALK_LAST;
    }
}

void crab_step(Actor& a) {
    // The crab moves by vx and vy directly, and before the floor test, so that the test sees this
    // frame's position and can pull the crab back up onto the line.
    a.x += a.vx;
    a.y += a.vy;
    if (a.substate == CRAB_IN_AIR) {
        crab_in_air(a);
    } else {
        crab_on_ground(a);
    }
}

// ---- Homing missile.

void start_homing_missile(Actor& a, int16_t launch_angle) {
    a.heading = launch_angle;
    a.angle = launch_angle;
    // A nonzero subtimer, set before the first frame, asks for a curve, and pattern then holds the
    // angle to curve toward instead of a mode. A subtimer of 2 puts it 2 * 48 = 96 steps past the
    // launch angle, and a negative one puts it on the other side.
    if (a.subtimer != 0) a.pattern = static_cast<int16_t>(wrap_angle(a.heading + a.subtimer * CURVE_STEP_ANGLE));
    a.substate = HOMING_START_TURN;
}

// First a curve out toward pattern's direction while braking, then homing.
void homing_missile_step(int slot) {
    Actor& a = unit(slot);
    if (a.subtimer != 0) {
        a.heading = static_cast<int16_t>(turn_toward_angle(a.pattern, a.heading, CURVE_TURN));
        const int off = a.pattern - a.heading;
        if (off >= -CURVE_FLIP_WITHIN && off <= CURVE_FLIP_WITHIN) {
            // Reaching the target angle moves the target half a turn on, so the missile keeps
            // swinging until it has braked.
            a.pattern = static_cast<int16_t>(wrap_angle(a.pattern + ANGLE_HALF_TURN));
        }
        a.speed = approach_value(a.speed, CURVE_BRAKE, CURVE_END_SPEED);
        fly_along(a, a.heading);
        a.angle = a.heading;
        // Braking from 8.0 to 0.8 at 0.1 a frame takes about 72 frames; clearing subtimer then
        // makes the next frame home.
        if (a.speed <= CURVE_END_SPEED) a.subtimer = 0;
    } else {
        a.speed = approach_value(a.speed, HOMING_BOOST, HOMING_TOP_SPEED);
        if (a.speed >= HOMING_DECAY_SPEED) {
            if (every(a, HOMING_SPEED_UP_EVERY)) a.speed += HOMING_SPEED_UP;
            // The turn value falls from 5 to 0 over five frames once the speed is at least 2.8, so
            // the missile steers hard only while slow. One launched without a curve is already
            // faster than that and starts losing it at once.
            if (a.substate > 0) --a.substate;
        }
        steer_toward_player(launched_unit_pool, slot16(slot), static_cast<int16_t>(a.substate));
    }
    spin_and_trail_homing_missile(a);
}

// ---- Drop missile.

void drop_missile_step(Actor& a) {
    switch (a.pattern) {
    case DROP_BRAKING:
        a.speed -= DROP_BRAKE;
        // From 6.4 the brake reaches this after about 20 frames at a speed near 0.4, which the
        // missile keeps while it turns.
        if (a.speed <= DROP_TURN_SPEED) {
            a.pattern = DROP_TURNING;
            // Mirrored across the horizontal: launched upward, it flies down at the same slant.
            a.substate = wrap_angle(ANGLE_HALF_TURN - wrap_angle(a.angle + ANGLE_HALF_TURN));
        }
        break;
    case DROP_TURNING: {
        a.angle = static_cast<int16_t>(turn_toward_angle(a.substate, a.angle, DROP_TURN));
        const int off = angle_difference(a.substate, a.angle);
        if (off >= -DROP_TURN_WITHIN && off <= DROP_TURN_WITHIN) a.pattern = DROP_ACCELERATING;
        break;
    }
    default:
        // The test comes before the step and nothing caps the result, so the speed can end
        // slightly above 4.0.
        if (a.speed < DROP_TOP_SPEED) a.speed += DROP_ACCELERATION;
        break;
    }
    if (every(a, DROP_FRAME_EVERY)) cycle_frame(a, DROP_SPIN_FIRST, DROP_LAST_FRAME);
    fly_along(a, a.angle);
}

}  // namespace

void half1_aimed_missile_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        // The launch ignores the angle the slot was given: this missile always starts straight up.
        start_launched_unit(slot, RISING_MISSILE, STRAIGHT_UP);
        a.heading = STRAIGHT_UP;
        a.angle = 0;
    }
    if (a.state == STATE_ACTIVE) {
        // The position before the move is kept because the map test covers the way from here to
        // the new position.
        const double old_x = a.x, old_y = a.y;
        rising_missile_step(a);
        end_launched_unit_step(slot, old_x, old_y, false);  // it may dive below the map's bottom row
    }
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half1_crab_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        // The throw direction is read from a.angle here, so this must come before the angle is
        // cleared for the spin.
        start_launched_unit(slot, CRAB, a.angle);
        a.substate = CRAB_IN_AIR;
        a.angle = 0;
        init_part(a.front_parts, 0, PART_CRAB_STAGE_PART, CRAB_PART_DX, 0.0, 0, 0);
        a.front_part_count = 1;
    }
    if (a.state == STATE_ACTIVE) crab_step(a);  // the crab never tests the map
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half1_homing_missile_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) {
        const int16_t launch_angle = a.angle;
        start_launched_unit(slot, HOMING_MISSILE, launch_angle);
        start_homing_missile(a, launch_angle);
    }
    if (a.state == STATE_ACTIVE) {
        const double old_x = a.x, old_y = a.y;
        homing_missile_step(slot);
        end_launched_unit_step(slot, old_x, old_y, true);
    }
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}

void half1_drop_missile_update(int slot) {
    Actor& a = unit(slot);
    if (a.state == STATE_NEW) start_launched_unit(slot, DROP_MISSILE, a.angle);
    if (a.state == STATE_ACTIVE) {
        const double old_x = a.x, old_y = a.y;
        drop_missile_step(a);
        end_launched_unit_step(slot, old_x, old_y, true);
    }
    if (a.state == STATE_DYING) explode_launched_unit(slot);
}
