// Stage 5's arm and gun: the parts its mechs carry where the second sheet set's
// part types 17 and 18 are walking and landing legs elsewhere (the handler
// tables run these instead in stage 5).
#include "enemies/arms_and_guns.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "stages/stage_handlers.h"

namespace {

// The arm's four circles facing right (mirrored facing left); the gun's
// arcs and its muzzle.
constexpr int16_t ARM_DX[4] = {49, 37, 25, 14};
constexpr int16_t ARM_DY[4] = {-17, -6, 5, 14};
constexpr int16_t ARM_RADIUS = 8;
constexpr int16_t GUN_LEFT_FROM = 256, GUN_LEFT_TO = 512;
constexpr int16_t AIM_LEFT_FROM = 320, AIM_LEFT_TO = 512;
constexpr int16_t GUN_RIGHT_FROM = 0, GUN_RIGHT_TO = 256;
constexpr int16_t AIM_RIGHT_FROM = 0, AIM_RIGHT_TO = 192;
constexpr int GUN_TURN = 2;
constexpr double MUZZLE = 48.0, SIDE = 12.0;
// The gun shoots as the gun arms do, on its trigger.
constexpr int16_t SHOT_TRIGGER = 1;
constexpr double SHOT_SPEED = 5.2;
constexpr double SHOT_RECOIL = 3.0;

}  // namespace

void stage5_arm_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) {
        for (int i = 0; i < 4; ++i) {
            set_part_hit_circle(parts, index, static_cast<int16_t>(i), ARM_RADIUS, static_cast<int16_t>(-ARM_DX[i]),
                                static_cast<int16_t>(-ARM_DY[i]));
        }
        return;
    }
    if (!attached_and_facing(pool, slot, parts, index)) return;
    const bool left = p.facing == ACTOR_FACING_LEFT;
    for (int i = 0; i < 4; ++i) {
        p.hit_dx[i] = static_cast<int16_t>(left ? -ARM_DX[i] : ARM_DX[i]);
        p.hit_dy[i] = static_cast<int16_t>(left ? -ARM_DY[i] : ARM_DY[i]);
    }
    p.frame = p.anim_counter * 2 + (left ? 0 : 1);
    p.angle = 0;
    run_held_punch(p);
}

void stage5_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    const Actor& a = pool[slot];
    ActorPart& p = parts[index];
    if (start_weapon_part(p)) return;
    if (!attached_and_facing(pool, slot, parts, index)) return;
    const bool left = p.facing == ACTOR_FACING_LEFT;
    const int16_t aim = part_aim(p, player.x, player.y);
    int16_t target;
    if (left) {
        p.frame = 0;
        mirror_angle_to_facing(p);
        p.angle = clamp_part_angle(p.angle, GUN_LEFT_FROM, GUN_LEFT_TO, a.angle);
        target = clamp_part_angle(aim, AIM_LEFT_FROM, AIM_LEFT_TO, a.angle);
    } else {
        p.frame = 1;
        p.angle = clamp_part_angle(p.angle, GUN_RIGHT_FROM, GUN_RIGHT_TO, a.angle);
        target = clamp_part_angle(aim, AIM_RIGHT_FROM, AIM_RIGHT_TO, a.angle);
    }
    p.angle = turn_part_angle(target, p.angle, GUN_TURN);
    if (p.fire_timer != SHOT_TRIGGER) return;
    p.fire_timer = 0;
    fire_part_shot(p, 0, scale_speed_by_difficulty(SHOT_SPEED), MUZZLE, side_by_facing(p, SIDE), SHOT_RECOIL);
}
