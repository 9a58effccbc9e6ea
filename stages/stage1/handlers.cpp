// Stage 1's rows of the handler tables: what each stage type runs in stage 1.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "enemies/legs_and_followers.h"
#include "stages/stage1/handlers.h"
#include "stages/shared/shared_handlers.h"

const StageHandlerRows stage1_handler_rows = {
    {  // map enemy types 10-17
        stage1_midboss_update,  // 10
        stage1_boss_update,  // 11
        stage1_transport_update,  // 12
        stage1_building_update,  // 13
        stage1_building_update,  // 14
        stage1_building_update,  // 15
        common_carrier_update,  // 16
        // 17: none
    },
    {  // spawned unit types 10-13
        stage1_ally_walker_update,  // 10
        // 11-13: none
    },
    {  // scenery types 0-15
        stage1_ally_squad_update,  // 0
        stage1_bombardment_update,  // 1
        stage1_shell_update,  // 2
        stage1_sky_flash_update,  // 3
        stage1_enemy_squad_update,  // 4
        stage1_ally_shot_update,  // 5
        stage1_small_blast_update,  // 6
        stage1_tower_shield_update,  // 7
        stage1_ally_reinforcement_update,  // 8
        stage1_enemy_shot_update,  // 9
        stage1_ally_laser_update,  // 10
        stage1_tower_laser_update,  // 11
        stage1_large_blast_update,  // 12
        stage1_ally_trio_a_update,  // 13
        stage1_ally_trio_b_update,  // 14
        stage1_warship_wreck_update,  // 15
    },
    {  // part types 20-44
        stage1_boss_outer_leg_update,  // 20
        stage1_boss_middle_leg_update,  // 21
        stage1_boss_arm_update,  // 22
        stage1_boss_arm_gun_update,  // 23
        stage1_midboss_track_update,  // 24
        stage1_midboss_core_update,  // 25
        stage1_midboss_turret_update,  // 26
        stage1_midboss_main_gun_update,  // 27
        stage1_boss_crab_launcher_update,  // 28
        stage1_midboss_aa_gun_update,  // 29
        stage1_boss_exhaust_update,  // 30
        stage1_battle_unit_update,  // 31
        common_grounded_walking_legs_update,  // 32
        stage1_ally_walker_arm_update,  // 33
        common_landing_legs_update,  // 34
        stage1_crab_sprite_update,  // 35
        stage1_warship_wreck_blast_update,  // 36
        stage1_tank_gun_update,  // 37
        // 38-44: none
    },
    {  // its own handlers of common part types
    },
};
