// Stage 6's rows of the handler tables: what each stage type runs in stage 6.
// Laid out by hand, one line a type, in type order (replays depend on it);
// the types after a row's last entry run nothing.
// clang-format off
#include "enemies/handler_tables.h"
#include "stages/stage6/handlers.h"
#include "stages/shared/shared_handlers.h"

const StageHandlerRows stage6_handler_rows = {
    {  // map enemy types 10-17
        stage6_midboss_update,  // 10
        stage6_boss_update,  // 11
        stage6_boss_true_form_update,  // 12
        stage6_ceiling_turret_a_update,  // 13
        stage6_floor_turret_a_update,  // 14
        stage6_ceiling_turret_b_update,  // 15
        stage6_floor_turret_b_update,  // 16
        stage6_ceiling_turret_c_update,  // 17
    },
    {  // spawned unit types 10-13
        stage6_electric_discharge_update,  // 10
        stage6_electric_discharge_update,  // 11
        stage6_warp_aimed_pod_update,  // 12
        stage6_warp_ring_pod_update,  // 13
    },
    {  // scenery types 0-15
        stage6_ceiling_discharge_emitter_update,  // 0
        stage6_floor_discharge_emitter_update,  // 1
        // 2-15: none
    },
    {  // part types 20-44
        stage6_boss_core_update,  // 20
        stage6_boss_armor_plate_update,  // 21
        stage6_boss_true_form_upper_limb_update,  // 22
        stage6_boss_true_form_lower_limb_update,  // 23
        stage6_boss_true_form_plate_update,  // 24
        stage6_boss_true_form_segment_update,  // 25
        stage6_boss_arm_update,  // 26
        stage6_boss_fist_update,  // 27
        stage6_midboss_leg_update,  // 28
        stage6_boss_fist_knuckle_update,  // 29
        stage6_boss_gun_update,  // 30
        stage6_midboss_right_blade_update,  // 31
        stage6_midboss_left_beam_cannon_update,  // 32
        stage6_midboss_left_blade_update,  // 33
        stage6_midboss_right_beam_cannon_update,  // 34
        stage6_midboss_booster_update,  // 35
        stage6_midboss_top_plate_update,  // 36
        stage6_midboss_flyer_launcher_update,  // 37
        stage6_boss_true_form_core_update,  // 38
        stage6_boss_true_form_missile_pod_update,  // 39
        stage6_boss_true_form_ball_launcher_update,  // 40
        stage6_turret_gun_update,  // 41
        nullptr,  // 42
        nullptr,  // 43
        stage6_boss_claw_update,  // 44
    },
    {  // its own handlers of common part types
    },
};
