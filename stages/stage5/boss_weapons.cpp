// The stage-5 boss's weapons: the two-segment gun arm and its large spark
// shot, the beam cannon with its charge and laser, the drone launcher and the
// three missile pods. Each acts on the start value the body writes into its
// fire timer and counts it down; a phase outside its own cuts a salvo off.
#include "enemies/actor_spawners.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_toolkit.h"
#include "enemies/part_motion.h"
#include "platform/runtime.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "services/sound.h"
#include "stages/shared/beam_cannon.h"
#include "stages/stage5/handlers.h"
#include "stages/stage5/transforming_boss.h"
#include "world/effects.h"
#include "world/enemy_bullets.h"

using namespace enemy_steps;
using namespace stage5_boss;

namespace {

// The arm.
constexpr int16_t ROOT_SEGMENT = 0;
struct ArmPose {
    int16_t root, gun;  // the angles flying in and the targets of the transform
};
// The right-facing pose mirrors the left one as 512 minus the angle: 512 - 64 = 448 for the root,
// 512 - 512 = 0 for the gun.
constexpr ArmPose ARM_FLYING_LEFT = {64, 512}, ARM_FLYING_RIGHT = {448, 0};
constexpr int ROOT_AIM_TURN = 2, GUN_AIM_TURN = 4, ARM_TRANSFORM_TURN = 16;
// Both are compared for equality as the timer counts down by one. The glow comes on the update
// entered at 50 and the shot on the one entered at 2, 48 updates later. An order started below 50
// still shoots, but without the glow.
constexpr int16_t GUN_GLOW_AT = 50, GUN_FIRES_AT = 1;
constexpr int BULLET_MUZZLE_GLOW = 19, BULLET_SPARK_SHOT = 24;
constexpr double MUZZLE_ALONG = 128.0, MUZZLE_ACROSS = 12.0;
constexpr int16_t GLOW_SIZE = 80;
constexpr double GUN_RECOIL = 16.0;
constexpr double SPARK_SHOT_SPEED = 6.4;

// The beam cannon.
constexpr HitCircle CANNON_CIRCLES[] = {{18, 0, 0}, {18, 30, 0}, {18, 60, 0}, {18, 90, 0}, {18, 120, 0}};
constexpr int16_t HIT_MODE_PASSES_TO_BODY = 3;
constexpr int16_t CANNON_LEFT = 512, CANNON_RIGHT = 0;
constexpr int CANNON_TRANSFORM_TURN = 16, CANNON_AIM_TURN = 1;
// The two values are neighbours so that charging hands over to the beam with no gap: 81 and above
// charge, 80 opens the beam, and 80 down to 1 burn it, 80 updates in all.
constexpr int16_t CHARGE_FROM = 81, BEAM_FROM = 80;
constexpr int16_t NO_BEAM_STOP = 9999;
constexpr int BULLET_PULSE = 10, BULLET_CANNON_LASER = 11, BULLET_CHARGE_PARTICLE = 17, BULLET_CHARGE_GLOW = 18;
constexpr double CANNON_SHOT_SPEED = 15.0, CANNON_MUZZLE = 170.0;
constexpr int16_t CHARGE_SIZE = -40;
constexpr int LASER_FRAME_EVERY = 3, LASER_FRAMES = 4, LASER_FIRST_FRAME = 4;
// Born at the cannon's point and tied from there: the pulse and the beam at
// the muzzle, the particles and the glow as far behind it.
constexpr beam_cannon::Cannon CANNON_SHOTS = {
    /*pulse*/ {BULLET_PULSE, true, CANNON_SHOT_SPEED, CANNON_MUZZLE, 0},
    /*particle*/ {BULLET_CHARGE_PARTICLE, true, CANNON_SHOT_SPEED, -CANNON_MUZZLE, CHARGE_SIZE},
    /*glow*/ {BULLET_CHARGE_GLOW, true, CANNON_SHOT_SPEED, -CANNON_MUZZLE, CHARGE_SIZE},
    /*beam*/ {BULLET_CANNON_LASER, true, CANNON_SHOT_SPEED, CANNON_MUZZLE, 0},
    /*frame_every*/ LASER_FRAME_EVERY,
    /*frames*/ LASER_FRAMES,
    /*first_frame*/ LASER_FIRST_FRAME,
    /*born_at_part*/ true,
};
constexpr int16_t EFFECT_PUFF = 0;
constexpr double CANNON_BURST_SPACING = 60.0;

// The drone launcher and the pods.
constexpr int OPEN_EVERY = 3;
constexpr int16_t FULLY_OPEN = 3;
// The sheet index is the opening, 0 to 3, plus four for each body frame, so fully open on body
// frame 1 gives 3 + 4 = 7. Raising FULLY_OPEN would run into the next body frame's pictures.
constexpr int32_t FRAMES_PER_BODY_FRAME = 4;
constexpr int16_t LAUNCH_WHILE_BELOW = 250;
constexpr int16_t LAUNCH_PERIOD = 12, LAUNCH_AT = 6;
constexpr int16_t ROAMING_DRONE = 6, STRIKE_DRONE = 7, HOMING_MISSILE = 2;
constexpr int16_t SALVO = 6;
constexpr int POD_TURN_EVERY = 3;
constexpr int POD_TURN_BACK = 16, POD_TURN_OUT = 32;
constexpr int16_t POD_OUT_FACING_RIGHT = 256, POD_OUT_FACING_LEFT = 768;
constexpr int16_t MISSILES_WHILE_BELOW = 160;
constexpr int MISSILE_EVERY = 6, MISSILE_AT = 3;
constexpr double LEG_POD_ALONG = 15.0, LEG_POD_ACROSS = 21.0, BODY_POD_ACROSS = 15.0;
constexpr int SWERVE_BASE = 3;

int16_t slot16(uint16_t slot) { return static_cast<int16_t>(slot); }
int16_t index16(uint16_t index) { return static_cast<int16_t>(index); }

int16_t turned(int target, int current, int step) {
    return static_cast<int16_t>(turn_toward_angle(target, current, step));
}

// The angle is measured from the part's current position, so callers attach the part to its parent
// first; otherwise the aim would come from where the part stood before.
int16_t aim_at_player(const ActorPart& p, int16_t from, int16_t to, int16_t base) {
    return clamp_angle_to_arc(static_cast<int16_t>(angle_to_point(p.x, p.y, player.x, player.y)), from, to, base);
}

void puff(double x, double y) { spawn_effect(EFFECT_PUFF, x, y, 0, 0, 0.0, EFFECT_UPPER_LAYER); }

// ---- the arm -------------------------------------------------------------------

void pose_arm(const Actor& a, ActorPart& p, int16_t h) {
    const bool root = p.segment == ROOT_SEGMENT;
    switch (a.pattern) {
    case FLY_IN_FROM_RIGHT: p.angle = root ? ARM_FLYING_LEFT.root : ARM_FLYING_LEFT.gun; break;
    // The root aims a quarter turn away from the gun's line, on opposite sides for the two hover
    // patterns, so the arm stays bent in mirror image. With a quarter turn of 256, a level aim of
    // 512 here and of 0 in HOVER_LEFT both give the root 256.
    case HOVER_RIGHT:
        p.angle = root ? turned(wrap_angle(h - ANGLE_QUARTER_TURN), p.angle, ROOT_AIM_TURN)
                       : turned(h, p.angle, GUN_AIM_TURN);
        break;
    case LEAVE_LEFT:
        p.angle = turned(root ? ARM_FLYING_LEFT.root : ARM_FLYING_LEFT.gun, p.angle, ARM_TRANSFORM_TURN);
        break;
    case FLY_IN_FROM_LEFT: p.angle = root ? ARM_FLYING_RIGHT.root : ARM_FLYING_RIGHT.gun; break;
    case HOVER_LEFT:
        p.angle = root ? turned(wrap_angle(h + ANGLE_QUARTER_TURN), p.angle, ROOT_AIM_TURN)
                       : turned(h, p.angle, GUN_AIM_TURN);
        break;
    // Leaving to the right lands here, as would a pattern not named above, and turns both segments
    // into the right-facing pose.
    default: p.angle = turned(root ? ARM_FLYING_RIGHT.root : ARM_FLYING_RIGHT.gun, p.angle, ARM_TRANSFORM_TURN); break;
    }
}

// Runs one update of a shot order; the caller makes sure that the timer is above 0 and the boss is
// hovering. After the shot the timer stands at 1, and one more call takes it to 0 without firing
// again.
void fire_gun(const Actor& a, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // The muzzle lies off the barrel's axis, so the sideways offset changes sign with the body's
    // facing; glow and shot share it and appear at the same point.
    const double across = a.facing == ACTOR_FACING_LEFT ? MUZZLE_ACROSS : -MUZZLE_ACROSS;
    if (p.fire_timer == GUN_GLOW_AT) {
        p.firing = 1;
        const int16_t glow = spawn_enemy_bullet(BULLET_MUZZLE_GLOW, 0, 0.0, 0.0, 0.0, 0);
        // A negative index means no bullet was made. The glow is then skipped and the countdown
        // goes on, since the shot doesn't depend on it.
        if (glow >= 0) {
            enemy_bullet_pool[glow].variant = 1;
            attach_enemy_bullet(glow, slot16(slot), index16(index), MUZZLE_ALONG, across, pool, parts, GLOW_SIZE);
        }
    }
    --p.fire_timer;
    if (p.fire_timer != GUN_FIRES_AT) return;
    p.firing = 0;
    p.recoil = GUN_RECOIL;
    const double y = p.y + p.draw_offset_y;
    const int16_t shot = spawn_enemy_bullet(BULLET_SPARK_SHOT, p.angle, scale_speed_by_difficulty(SPARK_SHOT_SPEED),
                                            offset_x_by_angle(p.x, MUZZLE_ALONG, across, p.angle),
                                            offset_y_by_angle(y, MUZZLE_ALONG, across, p.angle), 0);
    // Without a shot the order is dropped, not retried, and the recoil set just above is taken
    // back so the gun doesn't kick for nothing.
    if (shot < 0) {
        p.fire_timer = 0;
        p.recoil = 0.0;
    }
}

// ---- the beam cannon -------------------------------------------------------------

void charge_and_fire(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    // The beam's stop and step counters are cleared on the first update of an order, before any
    // charging, so nothing from the previous beam carries over.
    if (p.fire_timer == BEAM_ORDER) {
        p.beam_stop = NO_BEAM_STOP;
        p.beam_steps = 0;
        p.beam_steps_last = 0;
    }
    if (p.fire_timer >= CHARGE_FROM) {
        beam_cannon::charge(CANNON_SHOTS, pool, slot, parts, index, 0.0);
    } else if (p.fire_timer >= 1) {
        if (p.fire_timer == BEAM_FROM) {
            beam_cannon::open_beam(CANNON_SHOTS, SOUND_ENEMY_SHOT_7, pool, slot, parts, index, 0.0);
        }
        beam_cannon::burn(CANNON_SHOTS, pool, slot, parts, index, 0.0);
    } else {
        // Reached on the update after the last burn: the timer went from 1 to 0 there, and firing
        // is cleared only now.
        p.firing = 0;
    }
    if (p.fire_timer > 0) --p.fire_timer;
}

// Puffs go off at -120, -60, 0, 60 and 120 along the barrel's angle, then the part frees itself,
// so the burst plays once.
void burst_cannon(ActorPart& p) {
    for (int i = -2; i <= 2; ++i) {
        const double along = i * CANNON_BURST_SPACING;
        puff(offset_x_by_angle(p.x, along, 0.0, p.angle), offset_y_by_angle(p.y, along, 0.0, p.angle));
    }
    p.state = STATE_FREE;
}

// ---- the launcher and the pods -----------------------------------------------------

int16_t& opening(ActorPart& p) { return work_a(p); }
// Shares its storage with opening(). Launcher and body pod use it as an opening and the leg pod as
// an angle, so one part must never use both.
int16_t& turn_angle(ActorPart& p) { return work_a(p); }
int16_t& salvo_count(ActorPart& p) { return work_b(p); }

void close_up(ActorPart& p) {
    if (p.age % OPEN_EVERY == 0 && opening(p) > 0) --opening(p);
}

// Opens one step on each call up to the limit; the pace is the caller's, every second age for the
// launcher and every third for the body pod.
void open_up(ActorPart& p) {
    if (opening(p) < FULLY_OPEN) ++opening(p);
}

// One more of the salvo; after the sixth the part rests.
void count_salvo(ActorPart& p) {
    // Tries are counted, not successes: callers come here even when no unit could be spawned.
    // Clearing the timer sends the next update into the idle branch, which sets the count back to
    // 0 for the next order.
    ++salvo_count(p);
    if (salvo_count(p) >= SALVO) p.fire_timer = 0;
}

void launch_drones(const Actor& a, ActorPart& p) {
    --p.fire_timer;
    if (p.age % 2 == 0) open_up(p);
    // The hatch gets its time to open while the timer is still at 250 or more; drones leave only
    // below that.
    if (p.fire_timer >= LAUNCH_WHILE_BELOW) return;
    // Period and offset go through the same scaling so the beat keeps its shape; the offset must
    // stay below the period or no age would match. Unscaled, drones leave at ages 6, 18, 30 and so
    // on, six of them within 60 updates.
    const int16_t period = scale_interval_by_difficulty(LAUNCH_PERIOD);
    if (p.age % period != scale_interval_by_difficulty(LAUNCH_AT)) return;
    // The launcher also works while the boss is leaving, which is when the strike drones are used.
    const int16_t type = hovering(a.pattern) ? ROAMING_DRONE : STRIKE_DRONE;
    spawn_launched_unit(p.x, p.y, type, static_cast<int16_t>(wrap_angle(p.angle - ANGLE_QUARTER_TURN)));
    count_salvo(p);
}

// A homing missile that swerves 3 or 4 steps one way or the other first.
void launch_missile(ActorPart& p, double x, double y, int angle) {
    const int16_t m = spawn_launched_unit(x, y, HOMING_MISSILE, static_cast<int16_t>(wrap_angle(angle)));
    if (m >= 0) {
        // The two draws are separate statements so their order is fixed, and none is made when no
        // missile was spawned. For example, 5 and 7 give (1 + 3) * -1 = -4.
        const int r1 = rt::rand();
        const int r2 = rt::rand();
        const int sign = r2 % 2 == 1 ? -1 : 1;
        launched_unit_pool[m].subtimer = (r1 % 2 + SWERVE_BASE) * sign;
    }
    count_salvo(p);
}

bool pod_busy(const Actor& a, const ActorPart& p) { return p.fire_timer > 0 && hovering(a.pattern); }

// Matches ages 3, 9, 15 and so on once the timer is below 160, so a salvo of six spans 30 updates.
// Both pods count the timer down before asking.
bool missile_beat(const ActorPart& p) {
    return p.fire_timer < MISSILES_WHILE_BELOW && p.age % MISSILE_EVERY == MISSILE_AT;
}

}  // namespace

void stage5_boss_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    // A part without a parent part hangs on the body, the others on their parent segment; if
    // attaching fails, nothing more is done this update.
    const bool attached = p.parent_part < 0 ? attach_part_to_actor(pool, slot16(slot), parts, index16(index), 1)
                                            : attach_part_to_part(parts, p.parent_part, parts, index16(index));
    if (!attached) return;
    const Actor& a = pool[slot];
    p.frame = p.segment + a.frame;
    const int16_t h =
        p.facing == ACTOR_FACING_LEFT ? aim_at_player(p, 256, 512, a.angle) : aim_at_player(p, 0, 256, a.angle);
    pose_arm(a, p, h);
    if (p.segment == ROOT_SEGMENT) return;
    // Leaving the hover cancels a pending shot for good: an order caught at 20 does not resume
    // when the boss hovers again.
    if (!hovering(a.pattern)) {
        p.firing = 0;
        p.fire_timer = 0;
        p.recoil = 0.0;
    } else if (p.fire_timer > 0) {
        fire_gun(a, pool, slot, parts, index);
    }
}

void stage5_boss_beam_cannon_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) {
        start_part(p);
        p.hit_mode = HIT_MODE_PASSES_TO_BODY;
        set_part_hit_circles(parts, index, CANNON_CIRCLES, 5);
        p.frame = 0;
    }
    count_part_age(p);
    if (!attach_part_to_actor(pool, slot16(slot), parts, index16(index), 1)) return;
    // Any state but active after attaching means the cannon is finished: it bursts and skips
    // aiming and firing.
    if (p.state != STATE_ACTIVE) {
        burst_cannon(p);
        return;
    }
    const Actor& a = pool[slot];
    int16_t h;
    if (p.facing == ACTOR_FACING_RIGHT) {
        // The cannon's arc is half as wide as the arm's, 0 to 128 here and its mirror image 384 to
        // 512 facing left.
        h = aim_at_player(p, 0, 128, a.angle);
        p.frame = 1;
    } else {
        h = aim_at_player(p, 384, 512, a.angle);
        p.frame = 0;
    }
    switch (a.pattern) {
    case FLY_IN_FROM_RIGHT: p.angle = CANNON_LEFT; break;
    case LEAVE_LEFT: p.angle = turned(CANNON_LEFT, p.angle, CANNON_TRANSFORM_TURN); break;
    case FLY_IN_FROM_LEFT: p.angle = CANNON_RIGHT; break;
    case LEAVE_RIGHT: p.angle = turned(CANNON_RIGHT, p.angle, CANNON_TRANSFORM_TURN); break;
    // While hovering the cannon follows the player by a step of 1 per update, against 16 when
    // transforming, and keeps turning while it charges and burns.
    default: p.angle = turned(h, p.angle, CANNON_AIM_TURN); break;
    }
    if (hovering(a.pattern)) {
        charge_and_fire(pool, slot, parts, index);
    } else {
        p.fire_timer = 0;
        p.firing = 0;
    }
}

void stage5_boss_drone_launcher_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    const Actor& a = pool[slot];
    p.facing = a.facing;
    place_part_on_actor(pool, slot16(slot), parts, index16(index), 0);
    p.angle = a.angle;
    p.frame = opening(p) + FRAMES_PER_BODY_FRAME * a.frame;
    // Flying in counts as idle whatever the timer says, so the hatch closes and the count
    // restarts; the timer itself is cleared further down.
    if (p.fire_timer <= 0 || flying_in(a.pattern)) {
        salvo_count(p) = 0;
        close_up(p);
    } else {
        launch_drones(a, p);
    }
    if (flying_in(a.pattern)) p.fire_timer = 0;
    if (a.state == STATE_FREE) p.state = STATE_FREE;
}

void stage5_boss_leg_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    const Actor& a = pool[slot];
    p.facing = a.facing;
    if (!attach_part_to_part(parts, p.parent_part, parts, index16(index))) return;
    const ActorPart& leg = parts[p.parent_part];
    // The pod's own turn is kept relative to the leg, so it swings with the leg and lies along it
    // when the turn is 0.
    p.angle = static_cast<int16_t>(wrap_angle(leg.angle + turn_angle(p)));
    p.frame = a.frame + 2 * p.segment;
    if (!pod_busy(a, p)) {
        if (p.age % POD_TURN_EVERY == 0) turn_angle(p) = turned(0, turn_angle(p), POD_TURN_BACK);
        salvo_count(p) = 0;
    } else {
        --p.fire_timer;
        if (p.age % POD_TURN_EVERY == 0) {
            // The side is picked by the body's frame, not by its facing. Going from 0 to 256 in
            // steps of 32 takes eight turns, one every third age, so about 24 updates.
            const int16_t out = a.frame == 1 ? POD_OUT_FACING_RIGHT : POD_OUT_FACING_LEFT;
            turn_angle(p) = turned(out, turn_angle(p), POD_TURN_OUT);
        }
        if (missile_beat(p)) {
            const double across = p.facing == ACTOR_FACING_RIGHT ? -LEG_POD_ACROSS : LEG_POD_ACROSS;
            const int back = p.facing == ACTOR_FACING_LEFT ? ANGLE_HALF_TURN : 0;
            // The missile starts from the leg's position and angle, not the pod's, so the pod's
            // swing doesn't move the launch point or change the direction.
            launch_missile(p, offset_x_by_angle(leg.x, LEG_POD_ALONG, across, leg.angle),
                           offset_y_by_angle(leg.y, LEG_POD_ALONG, across, leg.angle),
                           leg.angle + back - ANGLE_QUARTER_TURN);
        }
    }
    // Clearing the timer as well as the count means an interrupted salvo is lost, and the next
    // order starts again from the first missile.
    if (!hovering(a.pattern)) {
        p.fire_timer = 0;
        salvo_count(p) = 0;
    }
}

void stage5_boss_body_missile_pod_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (p.state == STATE_NEW) start_part(p);
    count_part_age(p);
    const Actor& a = pool[slot];
    p.facing = a.facing;
    p.angle = a.angle;
    place_part_on_actor(pool, slot16(slot), parts, index16(index), 0);
    p.frame = opening(p) + FRAMES_PER_BODY_FRAME * a.frame;
    if (!pod_busy(a, p)) {
        close_up(p);
        salvo_count(p) = 0;
    } else {
        --p.fire_timer;
        if (p.age % POD_TURN_EVERY == 0) open_up(p);
        if (missile_beat(p)) {
            const bool left = p.facing == ACTOR_FACING_LEFT;
            const double across = left ? -BODY_POD_ACROSS : BODY_POD_ACROSS;
            // The missile leaves along the body's angle, reversed when facing left, from a point
            // to the side of the pod that mirrors with the facing.
            launch_missile(p, offset_x_by_angle(p.x, 0.0, across, p.angle),
                           offset_y_by_angle(p.y, 0.0, across, p.angle), p.angle + (left ? ANGLE_HALF_TURN : 0));
        }
    }
    if (!hovering(a.pattern)) {
        p.fire_timer = 0;
        salvo_count(p) = 0;
    }
    // The pod goes when the body goes; this comes last, so the rest of the update still runs on
    // that frame.
    if (a.state == STATE_FREE) p.state = STATE_FREE;
}
