// Stage 2's rows of the handler tables: what each stage type runs in stage 2.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "stages/stage2/handlers.h"
#include "stages/shared/shared_handlers.h"

const StageHandlerRows stage2_handler_rows = {
    {  // map enemy types 10-17
        stage2_midboss_update,  // 10
        stage2_boss_update,  // 11
        stage2_falling_terrain_update,  // 12
        stage2_mech_midboss_update,  // 13
        stage2_building_update,  // 14
        stage2_knocked_object_update,  // 15
        common_carrier_update,  // 16
        // 17: none
    },
    {},  // spawned unit types 10-13: none
    {  // scenery types 0-15
        stage2_ally_troops_far_update,  // 0
        stage2_ally_troops_mid_update,  // 1
        stage2_ally_troops_near_update,  // 2
        // 3-15: none
    },
    {  // part types 20-44
        stage2_boss_leg_update,  // 20
        stage2_boss_upper_arm_update,  // 21
        stage2_boss_punch_arm_update,  // 22
        stage2_midboss_pod_update,  // 23
        stage2_midboss_upper_hull_update,  // 24
        stage2_midboss_hull_update,  // 25
        stage2_midboss_turret_update,  // 26
        stage2_boss_arm_link_update,  // 27
        stage2_boss_gatling_update,  // 28
        stage2_boss_beam_cannon_update,  // 29
        stage2_falling_terrain_piece_update,  // 30
        common_mech_walking_legs_update,  // 31
        common_mech_jumping_legs_update,  // 32
        common_mech_landing_legs_update,  // 33
        common_mech_left_punch_update,  // 34
        stage2_mech_midboss_right_gun_update,  // 35
        common_mech_right_punch_update,  // 36
        stage2_mech_midboss_left_gun_update,  // 37
        stage2_mech_midboss_mortar_update,  // 38
        stage2_ally_troop_update,  // 39
        stage2_midboss_missile_bay_update,  // 40
        // 41-44: none
    },
    {  // its own handlers of common part types
    },
};
