// The forward gun that stage 1's heavy tanks carry on easy and normal: it
// raises its barrel and fires a three-shot burst along the tank's facing
// whenever the tank writes 28 into its fire timer.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "records/maths.h"
#include "stages/stage1/handlers.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// Frames 0 to 4 raise the barrel facing left, 5 to 9 facing right. The update moves the frame into
// the present facing's range before stepping it, so a step of one stays within one set.
constexpr int16_t REST_FRAME_LEFT = 0, RAISED_FRAME_LEFT = 4;
constexpr int16_t REST_FRAME_RIGHT = 5, RAISED_FRAME_RIGHT = 9;
constexpr int16_t HIDDEN_FRAME = -1;
constexpr int LOWER_EVERY = 4;
constexpr int RAISE_EVERY = 3;
constexpr int SHOT_EVERY = 5;
// From 28 the timer drops before it is tested, so the shots fall at 10, 5 and 0, while 25, 20 and
// 15 are held back. The four raising steps, one each three frames, are done by the first shot.
constexpr int16_t LAST_SHOT_BELOW = 15;
constexpr double RECOIL = 4.0;
constexpr int BULLET_STRAIGHT = 0;
constexpr int16_t ANGLE_LEFT = 512, ANGLE_RIGHT = 0;
constexpr double BULLET_SPEED = 5.2;
constexpr double MUZZLE_AHEAD = 28.0;
constexpr double MUZZLE_BELOW = 1.0;

void start_tank_gun(ActorPart& p, ActorPart* parts, uint16_t index) {
    p.state = STATE_ACTIVE;
    p.hit_points = 0;
    p.max_hit_points = 0;
    p.frame = 0;
    clear_part_hit_circles(parts, index);
    p.hit_mode = 0;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
    for (int i = 0; i < 4; ++i) part_work(p, i) = 0.0;
    p.angle = 0;
}

// One step of the frame toward the rest or raised pose of the present facing.
void step_frame_toward(ActorPart& p, int16_t right_frame, int16_t left_frame) {
    const int16_t goal = p.facing == ACTOR_FACING_RIGHT ? right_frame : left_frame;
    p.frame = approach_value_int(p.frame, 1, goal);
}

void fire_burst_step(ActorPart& p) {
    p.fire_timer = static_cast<int16_t>(p.fire_timer - 1);
    if (p.age % RAISE_EVERY == 0) step_frame_toward(p, RAISED_FRAME_RIGHT, RAISED_FRAME_LEFT);
    const int16_t t = p.fire_timer;
    if (t % SHOT_EVERY != 0 || t >= LAST_SHOT_BELOW) return;
    p.recoil = RECOIL;
    const bool right = p.facing == ACTOR_FACING_RIGHT;
    const double muzzle_x = right ? p.x + MUZZLE_AHEAD : p.x - MUZZLE_AHEAD;
    // The draw offset is added so that the bullet leaves the barrel where it is drawn.
    const double muzzle_y = p.y + MUZZLE_BELOW + p.draw_offset_y;
    const int16_t bullet = spawn_enemy_bullet(BULLET_STRAIGHT, right ? ANGLE_RIGHT : ANGLE_LEFT,
                                              scale_speed_by_difficulty(BULLET_SPEED), muzzle_x, muzzle_y, 1);
    if (bullet < 0) {  // no room or off screen: the burst ends here
        p.fire_timer = 0;
        // Recoil was set before the spawn was tried, so a failed shot has to take it back.
        p.recoil = 0.0;
    }
}

}  // namespace

// The state is tested again after attaching, so a part that is no longer active by then neither
// animates nor fires. The tank starts a burst through fire_timer and this function counts it down;
// a turn of the tank sets it to 0 and drops the shots still to come.
void stage1_tank_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_tank_gun(p, parts, index);
    count_part_age(p);
    if (p.state != STATE_ACTIVE) return;
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    if (p.state != STATE_ACTIVE) return;
    p.draw_offset_y = pool[slot].draw_offset_y;
    if (p.facing == ACTOR_FACING_TURNING) {
        p.frame = HIDDEN_FRAME;
        p.fire_timer = 0;
    } else if (p.facing == ACTOR_FACING_RIGHT) {
        // A frame from the other facing's set restarts at rest: raised left, 4, becomes 5 after a
        // turn to the right.
        if (p.frame < REST_FRAME_RIGHT) p.frame = REST_FRAME_RIGHT;
    } else if (p.frame > RAISED_FRAME_LEFT) {
        p.frame = REST_FRAME_LEFT;
    }
    if (p.fire_timer == 0) {
        if (p.age % LOWER_EVERY == 0) step_frame_toward(p, REST_FRAME_RIGHT, REST_FRAME_LEFT);
    } else if (p.fire_timer > 0) {
        fire_burst_step(p);
    }
}
