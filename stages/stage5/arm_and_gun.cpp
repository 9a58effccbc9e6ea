// Stage 5's arm and gun: the parts its mechs carry where the second sheet set's
// part types 17 and 18 are walking and landing legs elsewhere (the handler
// tables run these instead in stage 5).
#include "enemies/arms_and_guns.h"
#include "enemies/part_motion.h"
#include "records/game_state.h"
#include "records/maths.h"
#include "stages/stage5/handlers.h"

namespace {

// The arm's four circles facing right (mirrored facing left); the gun's
// arcs and its muzzle.
constexpr int16_t ARM_DX[4] = {49, 37, 25, 14};
constexpr int16_t ARM_DY[4] = {-17, -6, 5, 14};
constexpr int16_t ARM_RADIUS = 8;
// The gun shoots as the gun arms do, on its trigger; its own angle stays in
// the half it faces.
constexpr ArcGun GUN = {
    /*aim_left_from*/ 320,
    /*aim_left_to*/ 512,
    /*aim_right_from*/ 0,
    /*aim_right_to*/ 192,
    /*keeps_own_arc*/ true,
    /*own_left_from*/ 256,
    /*own_left_to*/ 512,
    /*own_right_from*/ 0,
    /*own_right_to*/ 256,
    /*turn*/ 2,
    /*muzzle*/ 48.0,
    /*side*/ 12.0,
    /*shot_speed*/ 5.2,
    /*recoil*/ 3.0,
};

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
    p.frame = work_a(p) * 2 + (left ? 0 : 1);  // the punch's reach
    p.angle = 0;
    run_held_punch(p);
}

void stage5_gun_update(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    update_arc_gun(pool, slot, parts, index, GUN);
}
