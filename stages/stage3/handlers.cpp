// Stage 3's rows of the handler tables: what each stage type runs in stage 3.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "stages/stage3/handlers.h"
#include "stages/shared/shared_handlers.h"

const StageHandlerRows stage3_handler_rows = {
    {  // map enemy types 10-17
        stage3_midboss_update,  // 10
        stage3_boss_update,  // 11
        stage3_elevator_update,  // 12
        stage3_spider_update,  // 13
        // 14-17: none
    },
    {  // spawned unit types 10-13
        stage3_hatch_update,  // 10
        // 11-13: none
    },
    {  // scenery types 0-15
        stage3_burning_wreck_update,  // 0
        stage3_flying_debris_update,  // 1
        stage3_smoke_update,  // 2
        // 3-15: none
    },
    {  // part types 20-44
        stage3_boss_core_update,  // 20
        stage3_boss_long_tentacle_update,  // 21
        stage3_boss_long_tentacle_tip_update,  // 22
        stage3_boss_medium_tentacle_update,  // 23
        stage3_boss_medium_tentacle_tip_update,  // 24
        stage3_boss_short_tentacle_update,  // 25
        stage3_boss_short_tentacle_tip_update,  // 26
        empty_handler,  // 27
        common_mech_walking_legs_update,  // 28
        common_mech_jumping_legs_update,  // 29
        common_mech_landing_legs_update,  // 30
        common_mech_left_punch_update,  // 31
        stage3_midboss_right_gun_update,  // 32
        common_mech_right_punch_update,  // 33
        stage3_midboss_left_gun_update,  // 34
        stage3_midboss_beam_cannon_update,  // 35
        nullptr,  // 36
        nullptr,  // 37
        stage3_spider_leg_update,  // 38
        stage3_spider_beam_update,  // 39
        stage3_elevator_player_update,  // 40
        stage3_wreck_flame_update,  // 41
        nullptr,  // 42
        nullptr,  // 43
        stage3_boss_scrolling_overlay_update,  // 44
    },
    {  // its own handlers of common part types
        {43, stage3_boss_overlay_update},
    },
};
