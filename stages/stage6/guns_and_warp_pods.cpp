// The stage-6 boss's guns and its warp pods. The plate guns fire eight-shot
// fans of arena bullets on the body's orders; the body guns, behind the
// plates, are bared when their plate goes, can then be shot down, and fire
// spinning three-way bursts. The warp pods wait out their delay beside the
// boss, warp in, fire (aimed shots or one ring) and warp out.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "stages/stage6/handlers.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;

namespace {

// Guns.
constexpr int32_t GUN_HIT_POINTS = 800;
constexpr HitCircle GUN_CIRCLE = {38, 0, 0};
constexpr int16_t SEGMENT_PLATE_GUN = 0;
constexpr int32_t BODY_GUN_FRAME = 4;
// Compared with the part's index in the boss's array, not with its segment. A body gun at another
// index spins the opposite way.
constexpr int16_t LEFT_BODY_GUN = 1;
constexpr int16_t LEFT_PLATE_GUN = 7;
constexpr int32_t STATE_BODY_BLASTING = 4;

// Plate-gun fans.
constexpr int16_t SECOND_FAN_ORDER = 100;  // orders above this fire the parameter-2 fan
constexpr int OPEN_EVERY = 4;
constexpr int32_t LAST_OPEN_FRAME = 3;
// Both are measured on fire_timer. An order of 1 shoots at 32, 40 and so on up to 88, so the first
// fan finishes before its timer could pass 100 and be taken for the second.
constexpr int16_t FIRST_SHOT_AFTER = 24, SHOT_EVERY = 8;
constexpr int16_t FAN_SHOTS = 8;
constexpr int KIND_ARENA_BULLET = 7;
// The second number is a divisor: shot n starts from 6.4 - n / 2.4, so the speed before scaling
// drops from 6.4 to about 3.5 for the last shot, n = 7.
constexpr double FAN_TOP_SPEED = 6.4, FAN_SPEED_FALL = 2.4;
// dx is the sideways offset the shot leaves from. step is added to the running angle after the
// shot, so each entry aims the one that follows it.
struct FanShot {
    double dx;
    int16_t step;
};
// From an angle of 0 the left gun's shots go out at 0, -40, 40, -80, 80, 0, 40 and -40, before
// wrapping. The last step is 0 because no shot follows it.
constexpr FanShot LEFT_FAN[FAN_SHOTS] = {{-33, -40}, {-11, 80}, {11, -120}, {33, 160},
                                         {-33, -80}, {-11, 40}, {11, -80},  {33, 0}};

// Body-gun bursts.
constexpr int16_t BODY_GUN_READY = 40;
constexpr int16_t SPIN_STEP = 8, SPIN_TOP = 44, SPIN_FIRES_FROM = 32;
constexpr int VOLLEY_EVERY = 11;
constexpr int16_t BURST_ENDS_AFTER = 120;
// Added to the gun's current angle. The gaps are 342, 341 and 341, an even three-way split of a
// 1024-unit turn.
constexpr int16_t VOLLEY_ANGLES[] = {85, 427, 768};
constexpr double VOLLEY_MUZZLE = 22.0, VOLLEY_SPEED = 4.0;

// Warp pods.
constexpr int32_t POD_HIT_POINTS = 32;
constexpr double POD_SPEED = 3.2;
constexpr HitCircle POD_CIRCLE = {16, 0, 0};
constexpr int16_t AIMED_POD_ANGLE = 256, RING_POD_ANGLE = 0;
constexpr int32_t POD_BOX = 40;
// The numeric order matters: update_pod compares against WARPING_OUT with a less-than to decide
// which ring pods the flash destroys.
enum PodStep : int32_t { WARPING_IN = 0, FIRING = 1, LEAVING = 2, WARPING_OUT = 3 };
constexpr int WARP_FRAME_EVERY = 3;
constexpr int32_t LAST_WARP_FRAME = 1, FIRST_BODY_FRAME = 3, LAST_BODY_FRAME = 5;
constexpr int32_t WARP_IN_FRAMES = 60, WARP_OUT_FRAMES = 30;
constexpr int KIND_STRAIGHT = 0;
constexpr int32_t AIMED_FIRES_AFTER = 250, AIMED_SOONER_PER_DIFFICULTY = 33;
constexpr int AIMED_SHOT_EVERY = 8;
constexpr int32_t AIMED_SHOTS = 6;
constexpr double POD_MUZZLE = 32.0, AIMED_SPEED = 3.8;
constexpr int AIM_TURN = 8, LEAVE_TURN = 12;
constexpr int16_t LEAVE_ANGLE = 256;
constexpr int32_t RING_FIRES_AFTER = 250, RING_SOONER_PER_DIFFICULTY = 32;
constexpr int RING_SHOTS = 8, RING_SPACING = 128;
constexpr double RING_SPEED = 3.2;
constexpr int32_t RING_LEAVES_AFTER = 16;
constexpr double BOB_REACH = 10.0;
constexpr int BOB_STEP = 8;

// The two gun kinds share the work fields but read them differently. For a plate gun work_a is the
// next shot's angle and work_b the shot number; for a body gun work_a is the spin speed and work_b
// counts the frames since it was bared.
void start_gun(ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    p.hit_points = p.max_hit_points = GUN_HIT_POINTS;
    p.score_value = 0;
    clear_part_hit_circles(parts, index);
    set_part_hit_circle(parts, index, 0, GUN_CIRCLE.radius, GUN_CIRCLE.dx, GUN_CIRCLE.dy);
    // A body gun starts taking damage once work_b is positive; the plate gun's update leaves this
    // mode alone.
    p.hit_mode = PART_HIT_NONE;
    p.frame = p.segment == SEGMENT_PLATE_GUN ? 0 : BODY_GUN_FRAME;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
    p.angle = 0;
    p.base_angle = 0;
}

// ---- plate guns --------------------------------------------------------------------

// Shot n of a fan: the right gun mirrors the left one.
void fire_fan_shot(ActorPart& p, uint16_t index) {
    const int n = work_b(p);
    work_b(p) = static_cast<int16_t>(n + 1);
    if (n == 0) work_a(p) = 0;
    const int mirror = index == LEFT_PLATE_GUN ? 1 : -1;
    const double speed = scale_speed_by_difficulty(FAN_TOP_SPEED - n / FAN_SPEED_FALL) * 2 / 3;
    const int16_t b = spawn_enemy_bullet(KIND_ARENA_BULLET, work_a(p), speed, p.x + mirror * LEFT_FAN[n].dx, p.y, 0);
    // A negative index means there is no bullet to mark. The shot number and angle advance
    // regardless, so a failed spawn leaves a gap without shifting the rest of the fan.
    if (b >= 0) enemy_bullet_pool[b].param = p.fire_timer > SECOND_FAN_ORDER ? 2 : 1;
    work_a(p) = static_cast<int16_t>(wrap_angle(work_a(p) + mirror * LEFT_FAN[n].step));
}

// fire_timer is both order and clock: zero or less means idle, and a positive value counts up
// until the fan is done. While idle the gun closes one frame at a time; under an order it opens by
// the same steps, reaching frame 3 well before the first shot.
void run_fan(ActorPart& p, uint16_t index) {
    if (p.fire_timer <= 0) {
        work_a(p) = 0;
        work_b(p) = 0;
        if (p.age % OPEN_EVERY == 0 && p.frame > 0) --p.frame;
        return;
    }
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    if (p.fire_timer % OPEN_EVERY == 0 && p.frame < LAST_OPEN_FRAME) ++p.frame;
    const int16_t first = p.fire_timer > SECOND_FAN_ORDER ? SECOND_FAN_ORDER + FIRST_SHOT_AFTER : FIRST_SHOT_AFTER;
    if (p.fire_timer > first && p.fire_timer % SHOT_EVERY == 0) {
        fire_fan_shot(p, index);
        // work_b still holds 8 here and is cleared only by the idle branch on the next update. A
        // new order has to come after that update, or the shot number would index past the fan
        // table.
        if (work_b(p) >= FAN_SHOTS) p.fire_timer = 0;
    }
}

void update_plate_gun(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    p.facing = pool[slot].facing;
    if (!attach_part_to_part(parts, p.parent_part, parts, static_cast<int16_t>(index))) return;
    run_fan(p, index);
    // Checked after run_fan, so a shot due on the frame the plate dies can still go out.
    const ActorPart& plate = parts[p.parent_part];
    if (plate.state == STATE_FREE || plate.state >= STATE_DYING) {
        p.state = STATE_FREE;  // gone with its plate, without a blast
        return;
    }
    p.brightness = pool[slot].brightness;
}

// ---- body guns ---------------------------------------------------------------------

void fire_volley(const ActorPart& p) {
    // Each bullet starts 22 units out along its own direction, so the three muzzles turn with the
    // gun.
    for (int16_t turn : VOLLEY_ANGLES) {
        const int16_t angle = static_cast<int16_t>(wrap_angle(p.angle + turn));
        spawn_enemy_bullet(KIND_ARENA_BULLET, angle, scale_speed_by_difficulty(VOLLEY_SPEED),
                           offset_x_by_angle(p.x, VOLLEY_MUZZLE, 0.0, angle),
                           offset_y_by_angle(p.y, VOLLEY_MUZZLE, 0.0, angle), 0);
    }
}

// The spin builds by 8 a frame toward 44 and passes the firing threshold of 32 on the fourth
// frame. With an order of 1, volleys fall on timer values 11, 22 and so on up to 121, which makes
// eleven.
void run_burst(ActorPart& p, uint16_t index) {
    count_part_age(p);
    if (p.fire_timer <= 0) {
        work_a(p) = 0;
        return;
    }
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    work_a(p) = approach_value_short(work_a(p), SPIN_STEP, SPIN_TOP);
    const int turn = index == LEFT_BODY_GUN ? -work_a(p) : work_a(p);
    p.angle = static_cast<int16_t>(wrap_angle(p.angle + turn));
    if (work_a(p) >= SPIN_FIRES_FROM && p.fire_timer % VOLLEY_EVERY == 0) {
        fire_volley(p);
        // Tested only on a volley frame, so the burst ends with a volley: at 121, not at 120.
        if (p.fire_timer > BURST_ENDS_AFTER) p.fire_timer = 0;
    }
}

void update_body_gun(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    place_part_on_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 0);
    // Zero keeps the gun covered. Counting from 1, it can be damaged from the first update but
    // reaches 40, where bursts are allowed, on the 39th.
    if (work_b(p) > 0) {
        work_b(p) = static_cast<int16_t>(work_b(p) + 1);
        p.hit_mode = PART_HIT_TAKES_DAMAGE;
    }
    // Until the gun is ready neither its age nor its fire_timer advances, so an order given early
    // waits instead of running down.
    if (work_b(p) >= BODY_GUN_READY) run_burst(p, index);
    // The body's end takes the gun with it, through the same blast as being shot down.
    if (p.state == STATE_ACTIVE && (body.state == STATE_FREE || body.state == STATE_BODY_BLASTING)) {
        p.state = STATE_DYING;
    }
    if (p.state == STATE_DYING) {
        explode_medium(p.x, p.y, 1, 1);
        p.state = STATE_FREE;
        return;
    }
    p.brightness = body.brightness;
}

// ---- warp pods ---------------------------------------------------------------------

void start_pod(Actor& a, int slot, int16_t facing_angle) {
    a.state = STATE_ACTIVE;
    set_hit_points(a, POD_HIT_POINTS);
    a.frame = -1;
    a.vx = a.vy = 0.0;
    a.speed = POD_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    set_hit_circles(spawned_unit_pool, static_cast<int16_t>(slot), &POD_CIRCLE, 1);
    a.hit_mode = BODY_HIT_NONE;
    // Has to be read before the next line replaces the angle with the facing.
    a.pattern = a.angle;  // the delay it was spawned with
    a.angle = facing_angle;
    a.substate = WARPING_IN;
    a.subtimer = 0;
    // The target fields serve the bob: target_x keeps the resting height and target_y the current
    // offset from it.
    a.target_x = a.y;
    a.target_y = 0.0;
    set_boxes(a, POD_BOX, POD_BOX, POD_BOX, POD_BOX);
    a.foot_height = 0.0;
}

// Stepping past last returns to first, but a frame below first just climbs. A pod leaving the warp
// on frame 1 shows 2 once, then loops 3 to 5; on the way out, frame 4 drops straight to 0.
void step_frame(Actor& a, int32_t first, int32_t last) {
    if (a.age % WARP_FRAME_EVERY != 0) return;
    ++a.frame;
    if (a.frame > last) a.frame = first;
}

// Warping in or out; true when the pod was freed on its way out.
bool warp(Actor& a) {
    a.hit_mode = BODY_HIT_NONE;
    step_frame(a, 0, LAST_WARP_FRAME);
    const bool out = a.substate == WARPING_OUT;
    if (a.age <= (out ? WARP_OUT_FRAMES : WARP_IN_FRAMES)) return false;
    if (out) a.state = STATE_FREE;  // the rest of the frame still runs
    a.substate = FIRING;
    a.subtimer = 0;
    // Restarting the age makes the firing delay count from the end of the warp-in.
    a.age = 0;
    return out;
}

void fire_straight(const Actor& a, int16_t angle, double speed) {
    spawn_enemy_bullet(KIND_STRAIGHT, angle, scale_speed_by_difficulty(speed),
                       offset_x_by_angle(a.x, POD_MUZZLE, 0.0, angle), offset_y_by_angle(a.y, POD_MUZZLE, 0.0, angle),
                       0);
}

void aimed_pod_present(Actor& a) {
    // At difficulty 0 the six shots fall on ages 256 to 296, every eighth frame. At difficulty 2
    // the threshold is 184 and the first shot comes at 192.
    if (a.age > AIMED_FIRES_AFTER - AIMED_SOONER_PER_DIFFICULTY * get_difficulty() && a.substate == FIRING &&
        a.age % AIMED_SHOT_EVERY == 0) {
        ++a.subtimer;
        fire_straight(a, a.angle, AIMED_SPEED);
    }
    if (a.subtimer >= AIMED_SHOTS) a.substate = LEAVING;
    // The pod tracks the player only until its first shot; subtimer counts shots, so all six then
    // share one angle.
    if (a.substate == FIRING && a.subtimer == 0) {
        a.angle =
            static_cast<int16_t>(turn_toward_angle(angle_to_point(a.x, a.y, player.x, player.y), a.angle, AIM_TURN));
    }
    if (a.substate == LEAVING) {
        a.angle = static_cast<int16_t>(turn_toward_angle(LEAVE_ANGLE, a.angle, LEAVE_TURN));
        // The warp-out waits for an exact match, so the turn has to land on this angle, not step
        // over it.
        if (a.angle == LEAVE_ANGLE) {
            a.age = 0;
            a.substate = WARPING_OUT;
        }
    }
}

void ring_pod_present(Actor& a) {
    // No frame multiple is needed here: the step becomes LEAVING in this same call, which limits
    // the pod to one ring.
    if (a.age > RING_FIRES_AFTER - RING_SOONER_PER_DIFFICULTY * get_difficulty() && a.substate == FIRING) {
        ++a.subtimer;
        for (int i = 0; i < RING_SHOTS; ++i) fire_straight(a, static_cast<int16_t>(i * RING_SPACING), RING_SPEED);
    }
    if (a.subtimer >= 1 && a.substate == FIRING) a.substate = LEAVING;
    // The ring's frame already brings subtimer to 2, so the warp-out starts 14 frames after the
    // ring.
    if (a.substate == LEAVING) {  // from the ring's own frame on
        ++a.subtimer;
        if (a.subtimer == RING_LEAVES_AFTER) {
            a.age = 0;
            a.substate = WARPING_OUT;
        }
    }
}

// The height is rebuilt from the resting value, so other changes to y do not last. The offset
// worked out here is used on the next frame.
void bob(Actor& a) {
    a.y = a.target_x + a.target_y;
    a.target_y = offset_x_by_angle(0.0, BOB_REACH, 0.0, a.heading);
    a.heading = static_cast<int16_t>(wrap_angle(a.heading + BOB_STEP));
}

void burst_pod(Actor& a) {
    explode_small_puffs(a.x, a.y, 0, 0);
    a.state = STATE_FREE;
}

using PresentStep = void (*)(Actor&);

// One frame of a pod: its delay, its warps and its presence, the bob, and the
// boss's death flash.
void update_pod(int slot, int16_t facing_angle, PresentStep present, bool flash_spares_warps) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) start_pod(a, slot, facing_angle);
    if (a.state == STATE_ACTIVE) {
        // A waiting pod returns before the bob and the flash test, so it neither moves nor bursts
        // until its delay runs out.
        if (a.pattern > 0) {
            --a.pattern;
            return;
        }
        if (a.substate == WARPING_IN || a.substate == WARPING_OUT) {
            warp(a);
        } else {
            a.hit_mode = BODY_HIT_SHOTS_ONLY;
            step_frame(a, FIRST_BODY_FRAME, LAST_BODY_FRAME);
            present(a);
        }
        bob(a);
        // Aimed pods go by hit_mode, which warp clears, so they survive the flash in both warps.
        // Ring pods go by the step, so they also burst while warping in. On the frame an aimed pod
        // turns to warping out its hit_mode is still set, and the flash catches it.
        const bool struck = flash_spares_warps ? a.hit_mode > 0 : a.substate < WARPING_OUT;
        if (screen_flash > 0 && struck) a.state = STATE_DYING;
    }
    // Outside the active branch, so a pod marked as dying before this call bursts as well as one
    // caught by the flash just above.
    if (a.state == STATE_DYING) burst_pod(a);
}

}  // namespace

void stage6_boss_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // A new gun is set up and then updated in the same call, so it is placed on its first frame.
    if (p.state == STATE_NEW) start_gun(parts, index);
    if (p.segment == SEGMENT_PLATE_GUN) {
        update_plate_gun(pool, slot, parts, index);
    } else {
        update_body_gun(pool, slot, parts, index);
    }
}

void stage6_warp_aimed_pod_update(int slot) { update_pod(slot, AIMED_POD_ANGLE, aimed_pod_present, true); }

void stage6_warp_ring_pod_update(int slot) { update_pod(slot, RING_POD_ANGLE, ring_pod_present, false); }
