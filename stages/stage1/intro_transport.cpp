// The stage-1 intro: the transport that flies in from the right carrying the
// mech, and the two ally walkers it drops at the left end of the map. The
// walkers march, halt, fire bursts of allied shots and, during the intro, one
// of them calls in an enemy gun trooper at the left edge as their target.
#include <cmath>

#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "platform/screen_size.h"
#include "services/sound.h"
#include "stages/stage1/handlers.h"
#include "world/effects.h"
#include "world/gait.h"
#include "world/player_shots.h"

using namespace enemy_steps;

namespace {

// Transport.
constexpr int32_t TRANSPORT_BOX = 4000;
constexpr double TRANSPORT_START_RIGHT_OF_VIEW = VIEW_WIDTH + 390.0;
constexpr double TRANSPORT_RAISE = 100.0;
constexpr int16_t ALLY_WALKER_TYPE = 10;
constexpr double ALLY_DROP_X[2] = {360.0, 480.0};
constexpr double ALLY_DROP_Y = 280.0;
constexpr double TRANSPORT_SPEED = 8.0;
// This and the next two limits are map positions, not offsets from the view. At 8 a frame the
// transport takes about 26 frames from 80 to -123.
constexpr double PHASE_TRANSPORT_BELOW_X = 80.0;
constexpr double PHASE_GONE_BELOW_X = -123.0;
constexpr double TRANSPORT_FREED_BELOW_X = -390.0;

// Ally walker.
constexpr int32_t WALKER_HIT_POINTS = 32;
constexpr double WALKER_SPEED = 2.4;
constexpr int32_t WALKER_ACTIVE_BOX = 600, WALKER_DRAW_BOX = 55;
constexpr double WALKER_FOOT_HEIGHT = 27.0;
constexpr int16_t PART_ARM = 33, PART_LEGS = 32, PART_LANDING_LEGS = 34;
// Indices into front_parts. They must match the front rows of WALKER_PARTS, because the beat
// writes the near arm's timer and the bob reads the near legs' phase through them.
constexpr int16_t NEAR_ARM = 2, NEAR_LEGS = 0;
constexpr double SPEED_STEP = 0.1;
constexpr int BEAT = 80;
constexpr int32_t FIRE_BEATS_IN_CYCLE = 2, BEAT_CYCLE = 3;
constexpr int16_t TROOPER_TYPE = 1;
constexpr double TROOPER_X = 40.0, TROOPER_Y = 280.0;
constexpr int16_t CROUCH_DEPTH = 8;
constexpr int16_t CROUCH_STEP = 2;
constexpr int16_t RECOVER_FROM = 8;
constexpr double WALKER_BOB = 6.0;

// The two timings, by slot parity.
struct WalkerTiming {
    // Both limits are compared with substate, the walker's march clock; fire_at is the frame
    // within each 80-frame beat.
    int32_t halt_from, walk_again_after;
    int fire_at;
    bool calls_troopers;
};
constexpr WalkerTiming EVEN_SLOT = {32, 632, 12, true};
constexpr WalkerTiming ODD_SLOT = {24, 624, 24, false};

struct WalkerPart {
    bool front;
    int16_t index, type;
    double offset_x, offset_y;
    int16_t angle;
    uint8_t variant;
};
// Variant 1 marks the near limbs in the front list, variant 0 the far ones in the back list. The
// two pairs of legs start half a turn apart, 256 against 768 in a circle of 1024, so they step in
// alternation.
constexpr WalkerPart WALKER_PARTS[] = {
    {false, 0, PART_ARM, -4, -17, 512, 0},       {false, 1, PART_LEGS, 0, 0, 256, 0},
    {false, 2, PART_LANDING_LEGS, 0, 0, 256, 0}, {true, 0, PART_LEGS, 0, 0, 768, 1},
    {true, 1, PART_LANDING_LEGS, 0, 0, 768, 1},  {true, 2, PART_ARM, -4, -17, 512, 1},
};
constexpr int16_t WALKER_PARTS_PER_LIST = 3;

// Arm.
constexpr int ARM_GAIT_RATE = 4;
constexpr int16_t SWAY_PHASE = 256, FAR_ARM_PHASE = 512;
constexpr double SWAY = 2.0;
constexpr double AIM_X = 0.0, AIM_Y = 360.0;
constexpr int32_t NEAR_ARM_FRAME = 0, FAR_ARM_FRAME = 2;
// With 512 pointing left and 768 up, the arc runs from a little below level to steeply upward on
// the left side.
constexpr int16_t AIM_ARC_FROM = 448, AIM_ARC_TO = 704;
constexpr int16_t FAR_ARM_ANGLE = 512;
constexpr int ARM_TURN = 8;
constexpr int16_t BURST_AFTER = 20, SHOT_EVERY = 4, BURST_END_AFTER = 33;
constexpr double ARM_RECOIL = 3.0;
constexpr double MUZZLE_ALONG = 41.0, MUZZLE_ACROSS = -1.0;
constexpr int16_t ALLY_SHOT_LEVEL = 1;
constexpr double CASING_DX = 26.0, CASING_DY = -10.0;
constexpr int16_t CASING_FRAME = 1;

// The record's own x is replaced by a point right of the view, while its y is kept and raised by
// 100. The walkers get fixed map positions, so they do not depend on where the transport is.
void start_transport(Actor& a) {
    a.state = STATE_ACTIVE;
    a.hit_points = 1;
    a.hit_mode = 0;
    set_boxes(a, TRANSPORT_BOX, TRANSPORT_BOX, TRANSPORT_BOX, TRANSPORT_BOX);
    // Minus scroll_x is the map x of the view's left edge.
    a.x = -scroll_x + TRANSPORT_START_RIGHT_OF_VIEW;
    a.y -= TRANSPORT_RAISE;
    a.frame = 0;
    a.substate = 0;
    for (double drop_x : ALLY_DROP_X) spawn_spawned_unit(drop_x, ALLY_DROP_Y, ALLY_WALKER_TYPE, 0, NO_SLOT);
    request_sound(SOUND_STAGE_47);
}

// Parity of the pool slot decides, not the order of spawning, so the two walkers differ in timing
// only when one slot is odd and the other even.
const WalkerTiming& timing_of(int slot) { return slot % 2 == 1 ? ODD_SLOT : EVEN_SLOT; }

// Sets the two counters the update relies on: substate is the march clock and subtimer the place
// in the three-beat cycle. The legs and arms then run as parts with handlers of their own.
void start_ally_walker(int slot) {
    Actor& a = spawned_unit_pool[slot];
    a.state = STATE_ACTIVE;
    set_hit_points(a, WALKER_HIT_POINTS);
    a.frame = 0;
    a.vx = a.vy = 0.0;
    a.speed = WALKER_SPEED;
    a.airborne_frames = 0;
    a.heading = 0;
    clear_actor_hit_circles(spawned_unit_pool, static_cast<uint16_t>(slot));
    a.hit_mode = 0;
    a.pattern = 0;
    a.substate = 0;
    a.subtimer = 0;
    set_boxes(a, WALKER_ACTIVE_BOX, WALKER_ACTIVE_BOX, WALKER_DRAW_BOX, WALKER_DRAW_BOX);
    a.foot_height = WALKER_FOOT_HEIGHT;
    snap_to_ground(a.x, a.y, WALKER_FOOT_HEIGHT);
    for (const WalkerPart& w : WALKER_PARTS) {
        ActorPart* parts = w.front ? a.front_parts : a.back_parts;
        init_part(parts, w.index, w.type, w.offset_x, w.offset_y, w.angle, 0);
        parts[w.index].variant = w.variant;
    }
    a.back_part_count = WALKER_PARTS_PER_LIST;
    a.front_part_count = WALKER_PARTS_PER_LIST;
    a.facing = ACTOR_FACING_LEFT;
}

// The firing rhythm: two bursts in every three beats, and during the intro
// the even-slot walker's trooper call with each burst.
void walker_beat(Actor& a, const WalkerTiming& t) {
    // Even slots act at age 12, 92, 172 and so on, odd slots 12 frames later. Subtimer runs 0, 1,
    // 2: the first two beats fire and the third is a pause.
    if (a.age % BEAT != t.fire_at) return;
    if (a.subtimer < FIRE_BEATS_IN_CYCLE) {
        a.front_parts[NEAR_ARM].fire_timer = 1;
        if (t.calls_troopers && stage_phase != PHASE_PLAY) {
            const int16_t trooper = spawn_spawned_unit(TROOPER_X, TROOPER_Y, TROOPER_TYPE, 0, NO_SLOT);
            // A negative result means no trooper was spawned, and it must not be used as an index.
            if (trooper >= 0) spawned_unit_pool[trooper].substate = 1;
        }
    }
    a.subtimer = (a.subtimer + 1) % BEAT_CYCLE;
}

// After a landing the body sinks by 2 a frame to 8 and, once the timer is below 8, rises again at
// the same rate. Otherwise it bobs in phase with the near legs.
void walker_bob(Actor& a) {
    if (a.landing_timer > 0) {
        const int16_t goal = a.landing_timer >= RECOVER_FROM ? CROUCH_DEPTH : 0;
        a.draw_offset_y = approach_value_short(a.draw_offset_y, CROUCH_STEP, goal);
    } else {
        a.draw_offset_y = gait_bob(WALKER_BOB, a.front_parts[NEAR_LEGS].base_angle);
    }
}

}  // namespace

void stage1_transport_update(int slot) {
    Actor& a = map_enemy_pool[slot];
    if (a.state == STATE_NEW) start_transport(a);
    a.x -= TRANSPORT_SPEED;
    if (a.x < PHASE_TRANSPORT_BELOW_X) stage_phase = PHASE_TRANSPORT;
    // Tested after the 80 limit so that the later phase wins: at x -130 both tests pass and
    // PHASE_TRANSPORT_GONE is what remains.
    if (a.x < PHASE_GONE_BELOW_X) stage_phase = PHASE_TRANSPORT_GONE;
    if (a.x < TRANSPORT_FREED_BELOW_X) a.state = STATE_FREE;
}

void stage1_ally_walker_update(int slot) {
    Actor& a = spawned_unit_pool[slot];
    if (a.state == STATE_NEW) start_ally_walker(slot);
    if (is_box_off_screen(a.x, a.y, WALKER_DRAW_BOX, WALKER_DRAW_BOX)) return;  // frozen while out of view
    const WalkerTiming& t = timing_of(slot);
    // For an even slot the walker slows to a halt while substate is 33 to 631. At 633 the clock
    // stops, the walker speeds up again and no more beats run, so its firing ends with the halt.
    if (a.substate > t.halt_from && a.substate < t.walk_again_after) ease_speed(a, SPEED_STEP, 0.0);
    if (a.substate > t.walk_again_after) {
        ease_speed(a, SPEED_STEP, WALKER_SPEED);
    } else {
        ++a.substate;
        walker_beat(a, t);
    }
    walker_bob(a);
    // Runs last so that it moves the walker by the speed eased in this same frame.
    apply_walker_physics(spawned_unit_pool, static_cast<int16_t>(slot), a.speed, 0);
}

namespace {

// The angle is left alone, so the arm keeps the 512 it was given from WALKER_PARTS.
void start_arm(ActorPart& p, ActorPart* parts, uint16_t index) {
    p.state = STATE_ACTIVE;
    p.hit_points = 0;
    p.frame = 0;
    p.hit_mode = 0;
    clear_part_hit_circles(parts, index);
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

// Adds a small swing to the position that attaching gave the arm; without a fresh position each
// frame the offsets would pile up. The far arm is half a turn behind: at phase 100 the near arm
// reads the tables at 356, the far arm at 868.
void sway_arm(const Actor& walker, ActorPart& p) {
    advance_gait_phase(ARM_GAIT_RATE, &p.base_angle, walker.ground_speed, 0);
    int b = p.base_angle + SWAY_PHASE;
    if (p.variant == 0) b += FAR_ARM_PHASE;
    b = wrap_angle(b);
    p.x += SWAY * cos_table[b];
    // The absolute value makes both halves of the swing lift the arm, and the walker's draw offset
    // carries it through the crouch and bob.
    p.y = p.y + walker.draw_offset_y - std::fabs(SWAY * sin_table[b]);
}

// The near arm turns toward a fixed point at the map's left end, held to the arc while the walker
// is right of the player. The far arm stays at 512.
void aim_arm(const Actor& walker, ActorPart& p) {
    const int aim = angle_to_point(p.x, p.y, AIM_X, AIM_Y);
    p.frame = p.variant == 1 ? NEAR_ARM_FRAME : FAR_ARM_FRAME;
    int target;
    if (p.variant == 1 && walker.x > player.x) {
        // An arm pointing right is mirrored to the left at once instead of turning there by 8 a
        // frame: 900 becomes 636.
        if (p.angle > 768 || p.angle < 256) p.angle = static_cast<int16_t>(wrap_angle(512 - p.angle));
        target = clamp_angle_to_arc(static_cast<int16_t>(aim), AIM_ARC_FROM, AIM_ARC_TO, walker.angle);
    } else if (p.variant == 1) {
        target = aim;
    } else {
        p.angle = FAR_ARM_ANGLE;
        target = FAR_ARM_ANGLE;
    }
    p.angle = static_cast<int16_t>(turn_toward_angle(target, p.angle, ARM_TURN));
}

// Three allied shots a burst, each followed by its casing and its one draw.
void arm_burst(ActorPart& p) {
    // Zero is idle, and the walker's beat starts a burst by writing 1. The timer then counts up:
    // shots at 24, 28 and 32, back to 0 at 34.
    if (p.fire_timer < 1) return;
    p.fire_timer = static_cast<int16_t>(p.fire_timer + 1);
    const int16_t t = p.fire_timer;
    if (t > BURST_AFTER && t % SHOT_EVERY == 0) {
        p.recoil = ARM_RECOIL;
        fire_ally_shot(offset_x_by_angle(p.x, MUZZLE_ALONG, MUZZLE_ACROSS, p.angle),
                       offset_y_by_angle(p.y, MUZZLE_ALONG, MUZZLE_ACROSS, p.angle), p.angle, ALLY_SHOT_LEVEL);
        eject_casing(p.x + CASING_DX, p.y + CASING_DY, false, CASING_FRAME);  // the facing-left throw
    }
    if (p.fire_timer > BURST_END_AFTER) p.fire_timer = 0;
}

}  // namespace

// The order matters: the sway settles the position, the aim is taken from that position, and the
// shot leaves from both.
void stage1_ally_walker_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    count_part_age(p);
    if (p.state == STATE_NEW) start_arm(p, parts, index);
    if (p.state != STATE_ACTIVE) return;
    if (!attach_part_to_actor(pool, static_cast<int16_t>(slot), parts, static_cast<int16_t>(index), 1)) return;
    if (p.state != STATE_ACTIVE) return;
    const Actor& walker = pool[slot];
    sway_arm(walker, p);
    aim_arm(walker, p);
    arm_burst(p);
}
