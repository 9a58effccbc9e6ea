// Stage 5's rows of the handler tables: what each stage type runs in stage 5.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "stages/stage5/handlers.h"
#include "stages/shared/shared_handlers.h"

const StageHandlerRows stage5_handler_rows = {
    {  // map enemy types 10-17
        stage5_midboss_update,  // 10
        stage5_boss_update,  // 11
        stage5_mothership_update,  // 12
        stage5_missile_ship_update,  // 13
        stage5_station_update,  // 14
        stage5_item_drop_update,  // 15
        stage5_first_waves_update,  // 16
        stage5_second_waves_update,  // 17
    },
    {  // spawned unit types 10-13
        stage5_missile_update,  // 10
        // 11-13: none
    },
    {  // scenery types 0-15
        stage5_cloud_emitter_update,  // 0
        stage5_near_cloud_update,  // 1
        stage5_ally_small_ship_update,  // 2
        stage5_ally_large_ship_update,  // 3
        stage5_sky_beam_update,  // 4
        stage5_small_ship_spawner_update,  // 5
        stage5_large_ship_spawner_update,  // 6
        stage5_far_explosion_update,  // 7
        stage5_far_explosion_update,  // 8
        stage5_far_cloud_update,  // 9
        // 10-15: none
    },
    {  // part types 20-44
        stage5_boss_leg_update,  // 20
        stage5_boss_arm_update,  // 21
        stage5_boss_overlay_update,  // 22
        stage5_boss_jet_update,  // 23
        stage5_boss_beam_cannon_update,  // 24
        stage5_mothership_wreck_update,  // 25
        stage5_missile_ship_hatch_update,  // 26
        stage5_station_module_update,  // 27
        stage5_mothership_beam_update,  // 28
        empty_handler,  // 29
        stage5_mothership_damage_update,  // 30
        stage6_midboss_right_blade_update,  // 31
        stage5_midboss_left_turret_update,  // 32
        stage6_midboss_left_blade_update,  // 33
        stage5_midboss_right_turret_update,  // 34
        stage6_midboss_booster_update,  // 35
        stage6_midboss_top_plate_update,  // 36
        stage6_midboss_leg_update,  // 37
        stage6_midboss_flyer_launcher_update,  // 38
        stage5_boss_drone_launcher_update,  // 39
        stage5_boss_leg_missile_pod_update,  // 40
        stage5_boss_body_missile_pod_update,  // 41
        nullptr,  // 42
        nullptr,  // 43
        stage5_mothership_thruster_update,  // 44
    },
    {  // its own handlers of common part types
        {17, stage5_arm_update},
        {18, stage5_gun_update},
    },
};
