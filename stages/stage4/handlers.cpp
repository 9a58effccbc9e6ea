// Stage 4's rows of the handler tables: what each stage type runs in stage 4.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "enemies/legs_and_followers.h"
#include "stages/stage4/handlers.h"
#include "stages/shared/shared_handlers.h"

const StageHandlerRows stage4_handler_rows = {
    {  // map enemy types 10-17
        stage4_midboss_update,  // 10
        stage4_boss_update,  // 11
        stage4_intro_script_update,  // 12
        stage4_open_container_update,  // 13
        // 14-17: none
    },
    {  // spawned unit types 10-13
        stage4_ally_walker_update,  // 10
        stage4_intro_walker_update,  // 11
        stage4_drop_container_update,  // 12
        stage4_dust_streak_update,  // 13
    },
    {  // scenery types 0-15
        stage4_balloons_far_update,  // 0
        stage4_balloons_mid_update,  // 1
        stage4_balloons_near_update,  // 2
        // 3-15: none
    },
    {  // part types 20-44
        stage4_boss_leg_update,  // 20
        stage4_boss_arm_update,  // 21
        stage4_boss_knee_update,  // 22
        stage4_boss_cannon_update,  // 23
        stage4_boss_mortar_update,  // 24
        stage4_boss_laser_update,  // 25
        empty_handler,  // 26
        empty_handler,  // 27
        common_mech_walking_legs_update,  // 28
        common_mech_jumping_legs_update,  // 29
        common_mech_landing_legs_update,  // 30
        stage4_midboss_left_gun_update,  // 31
        stage4_midboss_right_cannon_update,  // 32
        stage4_midboss_right_gun_update,  // 33
        stage4_midboss_left_cannon_update,  // 34
        stage4_midboss_mortar_update,  // 35
        stage4_balloon_update,  // 36
        stage4_ally_walker_arm_update,  // 37
        common_walking_legs_update,  // 38
        stage4_intro_walker_gun_update,  // 39
        stage4_container_hatch_update,  // 40
        stage4_container_landing_blast_update,  // 41
        nullptr,  // 42
        nullptr,  // 43
        stage4_container_wall_update,  // 44
    },
    {  // its own handlers of common part types
    },
};
