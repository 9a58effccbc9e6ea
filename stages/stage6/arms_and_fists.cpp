// The stage-6 boss's arms and flying fists. On the body's order a fist flies
// in at the player's height from far beside the boss, after a warning banner,
// stops, drives in toward the boss's middle, rests and flies back out. Its
// knuckle blocks shots and hurts during the drive-in; its claw flashes out
// ahead of it, hurts once and stops the fist when it lands. The arm only
// swings with its fist. None of them can be damaged: they go with their plate.
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "services/sound.h"
#include "stages/stage6/handlers.h"
#include "world/effects.h"
#include "world/items.h"

using namespace enemy_steps;

namespace {

constexpr int16_t FULL_BRIGHTNESS = 256;
constexpr int32_t HIDDEN = -1;

// The fist's punch phases, also copied into its arm and read by the knuckle
// and the claw.
enum Phase : int16_t {
    // The value is kept in the fist's fire_timer. Waiting has to stay 0 and ordered 1, because the
    // body tests for 0 before it starts a punch and then writes 1.
    PHASE_WAITING = 0,
    PHASE_ORDERED = 1,
    PHASE_FLYING_IN = 2,
    PHASE_STOPPING = 3,
    PHASE_DRIVING_IN = 4,
    PHASE_HALTING = 5,
    PHASE_RESTING = 6,
};
// Halting counts as driving in, so the counters of the knuckle and the claw keep their full value
// until the fist has come to rest.
bool driving_in(int16_t phase) { return phase == PHASE_DRIVING_IN || phase == PHASE_HALTING; }

// Fist.
constexpr HitCircle FIST_CIRCLES[] = {{68, 29, 47}, {45, 132, 47}, {54, 213, 33}};  // dy times the side's sign
constexpr double FIST_WAITS_BESIDE = 835.0;
constexpr double PUNCH_LOWEST_Y = 460.0;
constexpr int32_t LEFT_WARNING_BANNER = 20, RIGHT_WARNING_BANNER = 23;
constexpr double WARNING_BESIDE = 240.0;
constexpr double FLY_IN_SPEED = 1.6, FLY_IN_EASE = 0.04, FLY_IN_UNTIL = 744.0;
constexpr double STOP_EASE = 0.4;
constexpr double DRIVE_SPEED = 8.0, DRIVE_EASE = 0.2, DRIVE_UNTIL = 230.0;
constexpr double HALT_EASE = 4.0;
constexpr int16_t REST_FRAMES = 16;
constexpr double WITHDRAW_SPEED = 6.0, WITHDRAW_EASE = 0.4;
constexpr double FIST_BLAST_ALONG[] = {160.0, 80.0, 0.0};
constexpr int FIST_SPEED = 0;  // work value

// Arm: its target angle and turning step by its fist's phase.
struct ArmTurn {
    int16_t left_target, right_target, step;  // step 0: holds its angle
};
// Indexed by Phase, so the rows must keep the enum's order and count. Where a row turns, its two
// targets add up to 512, half a turn of 1024, which mirrors the left arm's swing for the right
// one.
constexpr ArmTurn ARM_TURNS[] = {
    {448, 64, 2},   // waiting
    {448, 64, 4},   // ordered
    {384, 128, 2},  // flying in
    {0, 0, 0},      // stopping
    {320, 192, 4},  // driving in
    {0, 0, 0},      // halting
    {448, 64, 2},   // resting
};

// Knuckle.
constexpr HitCircle KNUCKLE_CIRCLE = {55, -3, 10};
constexpr int16_t KNUCKLE_DAMAGE = 18;
constexpr int16_t KNUCKLE_ARMED_AFTER = 12;

// Claw.
constexpr HitCircle CLAW_CIRCLES[] = {{48, -27, 2}, {35, 30, 3}, {15, 35, 49}};
constexpr int16_t CLAW_DAMAGE = 18;
constexpr int16_t CLAW_OUT_AFTER = 3;
constexpr int16_t CLAW_FLICKER_START = -48;
constexpr int16_t OPAQUE = 256, FLICKER_LOW = 192, FLICKER_FROM = 128;
constexpr int16_t FLICKER_UP = 48, FLICKER_DOWN = -48, FLICKER_FIRST_STEP = 32;
// The rest reach equals the claw's x offset in the body's part table. Going out takes (460 - 292)
// / 12 = 14 frames.
constexpr int16_t CLAW_REST_REACH = 292, CLAW_FULL_REACH = 460, CLAW_REACH_STEP = 12;
constexpr int16_t FADE_TO = 1, FADE_STEP = 6;

// s: +1 for the left assembly (segment 0), -1 for the right one.
int side_sign(const ActorPart& p) { return p.segment == 0 ? 1 : -1; }
bool left(const ActorPart& p) { return p.segment == 0; }

// Leaves the limb without hit points and without a hit mode. Contact damage, blend and frame are
// up to the caller, and a different hit mode has to be set after this call, which would overwrite
// it.
void start_stage6_limb(ActorPart* parts, uint16_t index, const HitCircle* circles, int count) {
    ActorPart& p = parts[index];
    p.state = STATE_ACTIVE;
    p.hit_points = p.max_hit_points = 0;
    set_part_hit_circles(parts, index, circles, count, side_sign(p));
    p.hit_mode = PART_HIT_NONE;
    p.fire_timer = 0;
    work_a(p) = 0;
    work_b(p) = 0;
}

bool gone_or_going(const ActorPart& p) { return p.state == STATE_FREE || p.state >= STATE_DYING; }

bool attach_to_parent(ActorPart* parts, uint16_t index) {
    return attach_part_to_part(parts, parts[index].parent_part, parts, static_cast<int16_t>(index));
}

// ---- fist --------------------------------------------------------------------------

double waiting_x(const Actor& body, const ActorPart& p) {
    return left(p) ? body.x - FIST_WAITS_BESIDE : body.x + FIST_WAITS_BESIDE;
}

// One frame of the punch; the fist's y changes only on the order.
void punch_step(const Actor& body, ActorPart& p) {
    // The speed is signed and survives between frames; positive moves right. Multiplying by toward
    // lets both fists share the same steps.
    double& speed = part_work(p, FIST_SPEED);
    const double toward = left(p) ? 1.0 : -1.0;
    switch (p.fire_timer) {
    case PHASE_ORDERED:
        // The height is read once, so the fist does not follow a player who moves after the
        // warning. A player at y 400 gets a fist at 460, one at 600 gets it at 600.
        p.y = player.y < PUNCH_LOWEST_Y ? PUNCH_LOWEST_Y : player.y;
        p.x = waiting_x(body, p);
        spawn_info_banner(left(p) ? LEFT_WARNING_BANNER : RIGHT_WARNING_BANNER,
                          left(p) ? body.x - WARNING_BESIDE : body.x + WARNING_BESIDE, p.y);
        p.fire_timer = PHASE_FLYING_IN;
        break;
    case PHASE_FLYING_IN:
        // Full speed takes 1.6 / 0.04 = 40 frames and covers about 33 px. The way from 835 to 744
        // px beside the boss takes about 77 frames, which is the time the player has after the
        // banner.
        speed = approach_value(speed, FLY_IN_EASE, toward * FLY_IN_SPEED);
        p.x += speed;
        if (p.x > body.x - FLY_IN_UNTIL && p.x < body.x + FLY_IN_UNTIL) p.fire_timer = PHASE_STOPPING;
        break;
    case PHASE_STOPPING:
        speed = approach_value(speed, STOP_EASE, 0.0);
        p.x += speed;
        // The phase ends on an exact 0, so the easing has to land on its target and not step past
        // it. From 1.6 in steps of 0.4 that is four frames.
        if (speed == 0.0) {
            p.fire_timer = PHASE_DRIVING_IN;
            request_sound(SOUND_STAGE_47);
        }
        break;
    case PHASE_DRIVING_IN:
        // Easing restarts from 0 here, since the stop has just used up the fly-in speed. The claw
        // can cut this phase short by writing the halting phase into fire_timer.
        speed = approach_value(speed, DRIVE_EASE, toward * DRIVE_SPEED);
        p.x += speed;
        if (p.x > body.x - DRIVE_UNTIL && p.x < body.x + DRIVE_UNTIL) p.fire_timer = PHASE_HALTING;
        break;
    case PHASE_HALTING:
        speed = approach_value(speed, HALT_EASE, 0.0);
        p.x += speed;
        if (speed == 0.0) {
            p.fire_timer = PHASE_RESTING;
            // The same counter now times the rest, so it has to start from 0 for each punch.
            work_a(p) = 0;
        }
        break;
    case PHASE_RESTING:
        work_a(p) = static_cast<int16_t>(work_a(p) + 1);
        // The fist stays put for 16 counted frames and begins to withdraw on the 17th, easing up
        // to 6 px per frame away from the boss.
        if (work_a(p) > REST_FRAMES) {
            speed = approach_value(speed, WITHDRAW_EASE, -toward * WITHDRAW_SPEED);
            p.x += speed;
        }
        if (p.x < body.x - FIST_WAITS_BESIDE || p.x > body.x + FIST_WAITS_BESIDE) {
            p.fire_timer = PHASE_WAITING;
            // Without this the next fly-in would ease from the outward withdrawal speed and first
            // carry the fist further away. Going back to waiting is also what lets the body order
            // another punch.
            speed = 0.0;
        }
        break;
    default: break;
    }
}

void blow_up_fist(ActorPart& p) {
    // Three blasts in a row along the fist's own angle, 160, 80 and 0 px from its position, so the
    // whole length goes up and not just one end.
    for (double along : FIST_BLAST_ALONG) {
        explode_medium(offset_x_by_angle(p.x, along, 0.0, p.angle), offset_y_by_angle(p.y, along, 0.0, p.angle), 1, 1);
    }
    p.state = STATE_FREE;
}

// ---- claw ----------------------------------------------------------------------------

void count_claw(ActorPart& p, int16_t fist_phase) {
    if (driving_in(fist_phase)) {
        // The counter stops at 3, so the claw is armed once per punch, on the third driving frame.
        // It has to count down during the rest before it can be armed again.
        if (work_a(p) < CLAW_OUT_AFTER && ++work_a(p) == CLAW_OUT_AFTER) {
            p.hit_mode = PART_HIT_ARMOUR_HURTS_ONCE;
            p.hit_mode_after = PART_HIT_ARMOUR_PUSHES;
        }
    } else if (work_a(p) > 0) {
        work_a(p) = static_cast<int16_t>(work_a(p) - 1);
    }
}

void flicker_out(ActorPart& p) {
    p.frame = p.age % 2 + 2 * p.segment;
    p.offset_x = approach_value_short(static_cast<int16_t>(p.offset_x), CLAW_REACH_STEP, CLAW_FULL_REACH);
    // work_b is the change in blend per frame. Starting from 128 with a step of 32, the blend runs
    // 160 raised to 192, then 240, 256, 208, 192 and up again.
    p.blend = static_cast<int16_t>(p.blend + work_b(p));
    if (p.blend <= FLICKER_LOW) {
        p.blend = FLICKER_LOW;
        work_b(p) = FLICKER_UP;
    }
    if (p.blend >= OPAQUE) {
        p.blend = OPAQUE;
        work_b(p) = FLICKER_DOWN;
    }
}

void fade_claw(ActorPart& p) {
    p.blend = approach_value_short(p.blend, FADE_STEP, FADE_TO);
    // The reach goes back to 292 only when the claw is hidden, so it fades where it was stretched
    // to and is not seen jumping back.
    if (p.blend == FADE_TO) {
        p.frame = HIDDEN;
        p.offset_x = CLAW_REST_REACH;
    } else {
        p.frame = p.age % 2 + 2 * p.segment;
    }
}

}  // namespace

void stage6_boss_fist_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    const Actor& body = pool[slot];
    if (p.state == STATE_NEW) {
        start_stage6_limb(parts, index, FIST_CIRCLES, 3);
        p.frame = HIDDEN;
        part_work(p, FIST_SPEED) = 0.0;
    }
    // Uses the brightness copied on the previous call, and runs once because the frame is no
    // longer hidden afterwards. Only x is set here; y waits for the first order.
    if (p.brightness >= FULL_BRIGHTNESS && p.frame == HIDDEN) {
        p.frame = p.segment;
        p.age = 0;
        p.x = waiting_x(body, p);
    }
    count_part_age(p);
    p.facing = body.facing;
    punch_step(body, p);
    ActorPart& arm = parts[p.parent_part];
    // The arm gets no orders of its own. Copying the phase after the punch step gives it the phase
    // the fist has just entered.
    arm.fire_timer = p.fire_timer;
    p.brightness = body.brightness;
    if (gone_or_going(arm)) blow_up_fist(p);
}

void stage6_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_stage6_limb(parts, index, nullptr, 0);
        p.frame = p.segment;
    }
    count_part_age(p);
    p.facing = pool[slot].facing;
    attach_to_parent(parts, index);
    // A phase outside the table falls back to the waiting row, so the index cannot leave the
    // array.
    const ArmTurn& turn = ARM_TURNS[p.fire_timer >= 0 && p.fire_timer <= PHASE_RESTING ? p.fire_timer : 0];
    if (turn.step > 0) {
        p.angle =
            static_cast<int16_t>(turn_toward_angle(left(p) ? turn.left_target : turn.right_target, p.angle, turn.step));
    }
    p.brightness = pool[slot].brightness;
    if (gone_or_going(parts[p.parent_part])) {
        explode_medium(p.x, p.y, 1, 1);
        p.state = STATE_FREE;
    }
}

void stage6_boss_fist_knuckle_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_stage6_limb(parts, index, &KNUCKLE_CIRCLE, 1);
        p.frame = HIDDEN;
        p.contact_damage = KNUCKLE_DAMAGE;
    }
    count_part_age(p);
    p.facing = pool[slot].facing;
    const ActorPart& fist = parts[p.parent_part];
    if (driving_in(fist.fire_timer)) {
        // Armed on the 12th driving frame, well after the claw. The counter then holds at 12
        // through the halt.
        if (work_a(p) < KNUCKLE_ARMED_AFTER && ++work_a(p) == KNUCKLE_ARMED_AFTER) {
            p.hit_mode = PART_HIT_ARMOUR_PUSHES;
            p.hit_mode_after = PART_HIT_NONE;
        }
    } else if (work_a(p) > 0) {
        work_a(p) = static_cast<int16_t>(work_a(p) - 1);
    }
    // The first resting frame takes the counter to 11, so this disarms the knuckle at once,
    // although the counter needs 11 more frames to reach 0.
    if (work_a(p) != KNUCKLE_ARMED_AFTER) p.hit_mode = PART_HIT_NONE;
    p.frame = p.segment;
    attach_to_parent(parts, index);
    p.brightness = pool[slot].brightness;
    if (gone_or_going(fist)) {
        explode_medium(p.x, p.y, 1, 1);
        p.state = STATE_FREE;
    }
}

void stage6_boss_claw_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_stage6_limb(parts, index, CLAW_CIRCLES, 3);
        p.frame = HIDDEN;
        work_b(p) = CLAW_FLICKER_START;
        p.contact_damage = CLAW_DAMAGE;
        p.blend = OPAQUE;
    }
    if (p.brightness >= FULL_BRIGHTNESS && p.hit_mode == PART_HIT_NONE) {
        p.frame = 2 * p.segment;
        p.age = 0;
        p.hit_mode = PART_HIT_ARMOUR_PUSHES;
    }
    // Saved before the counter can arm the claw, so that the change of mode can be seen below and
    // the flash and sound start on that one frame.
    const int16_t previous_mode = p.hit_mode;
    count_part_age(p);
    p.facing = pool[slot].facing;
    ActorPart& fist = parts[p.parent_part];
    count_claw(p, fist.fire_timer);
    // The count must be taken before this test. Once the fist rests, the counter has dropped to 2
    // and the claw leaves the fist alone; with a stale 3 it would push the fist back into halting.
    if (work_a(p) != CLAW_OUT_AFTER) {
        p.hit_mode = PART_HIT_ARMOUR_PUSHES;
    } else if (p.hit_mode != PART_HIT_ARMOUR_HURTS_ONCE) {
        fist.fire_timer = PHASE_HALTING;  // its one touch landed: the fist stops and rests
    }
    if (previous_mode != PART_HIT_ARMOUR_HURTS_ONCE && p.hit_mode == PART_HIT_ARMOUR_HURTS_ONCE) {
        p.blend = FLICKER_FROM;
        work_b(p) = FLICKER_FIRST_STEP;
        request_sound(SOUND_STAGE_47);
    }
    if (p.hit_mode == PART_HIT_ARMOUR_HURTS_ONCE) {
        flicker_out(p);
    } else {
        fade_claw(p);
    }
    if (!attach_to_parent(parts, index)) return;
    p.brightness = pool[slot].brightness;
    if (fist.state >= STATE_DYING) p.state = STATE_FREE;
}
