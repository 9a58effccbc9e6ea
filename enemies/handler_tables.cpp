// The handler tables and their dispatchers, as data: one entry per type.
// Its tables are laid out by hand (or by their generator), not by the formatter.
// clang-format off
#include "enemies/handler_tables.h"

#include "enemies/arms_and_guns.h"
#include "enemies/launched_units_first_set.h"
#include "enemies/launched_units_second_set.h"
#include "enemies/legs_and_followers.h"
#include "enemies/map_enemies_first_set.h"
#include "enemies/map_enemies_second_set.h"
#include "enemies/markers.h"
#include "enemies/spawned_units_first_set.h"
#include "enemies/spawned_units_second_set.h"
#include "enemies/stage_handlers.h"
#include "enemies/turrets_and_launchers.h"
#include "records/game_state.h"
#include "records/stage_table.h"

void empty_handler(int) {}
void empty_handler(Actor*, uint16_t, ActorPart*, uint16_t) {}

ActorHandler map_enemy_handlers_by_sheet_set[SHEET_SETS][MAP_ENEMY_SHEET_TYPES] = {
    {  // first set
        half1_small_cannon_update,  // 0
        half1_pillbox_update,  // 1
        half1_big_walker_update,  // 2
        half1_bunker_update,  // 3
        half1_missile_walker_update,  // 4
        empty_handler,  // 5
        empty_handler,  // 6
        empty_handler,  // 7
        half1_popup_gun_left_update,  // 8
        half1_popup_gun_right_update,  // 9
    },
    {  // second set
        half2_small_cannon_update,  // 0
        half2_triple_turret_update,  // 1
        half2_big_walker_update,  // 2
        half2_hover_pod_update,  // 3
        half2_missile_walker_update,  // 4
        half2_hover_platform_update,  // 5
        half2_gunship_update,  // 6
        half2_bomb_update,  // 7
        nullptr,  // 8
        nullptr,  // 9
    },
};

ActorHandler map_enemy_handlers_by_stage[MAP_ENEMY_STAGE_TYPES][STAGE_COUNT] = {
    // type 10
    {stage1_midboss_update, stage2_midboss_update, stage3_midboss_update, stage4_midboss_update,
     stage5_midboss_update, stage6_midboss_update, stage7_missile_ship_update},
    // type 11
    {stage1_boss_update, stage2_boss_update, stage3_boss_update, stage4_boss_update, stage5_boss_update,
     stage6_boss_update, stage7_station_update},
    // type 12
    {stage1_transport_update, stage2_falling_terrain_update, stage3_elevator_update, stage4_intro_script_update,
     stage5_mothership_update, stage6_boss_true_form_update, stage7_wrecked_mech_update},
    // type 13
    {stage1_building_update, stage2_mech_midboss_update, stage3_spider_update, stage4_open_container_update,
     stage5_missile_ship_update, stage6_ceiling_turret_a_update, nullptr},
    // type 14
    {stage1_building_update, stage2_building_update, nullptr, nullptr, stage5_station_update,
     stage6_floor_turret_a_update, nullptr},
    // type 15
    {stage1_building_update, stage2_knocked_object_update, nullptr, nullptr, stage5_item_drop_update,
     stage6_ceiling_turret_b_update, nullptr},
    // type 16
    {common_carrier_update, common_carrier_update, nullptr, nullptr, stage5_first_waves_update,
     stage6_floor_turret_b_update, nullptr},
    // type 17
    {nullptr, nullptr, nullptr, nullptr, stage5_second_waves_update, stage6_ceiling_turret_c_update, nullptr},
};

ActorHandler spawned_unit_handlers_by_sheet_set[SHEET_SETS][SPAWNED_UNIT_SHEET_TYPES] = {
    {  // first set
        half1_punch_trooper_update,  // 0
        half1_gun_trooper_update,  // 1
        half1_heavy_walker_update,  // 2
        half1_multi_leg_walker_update,  // 3
        half1_light_tank_update,  // 4
        half1_heavy_tank_update,  // 5
        half1_flyer_update,  // 6
        half1_diving_flyer_update,  // 7
        half1_cannon_walker_update,  // 8
        empty_handler,  // 9
    },
    {  // second set
        half2_assault_trooper_update,  // 0
        half2_gun_trooper_update,  // 1
        half2_heavy_trooper_update,  // 2
        half2_flyer_update,  // 3
        half2_crawler_update,  // 4
        half2_missile_trooper_update,  // 5
        nullptr,  // 6
        nullptr,  // 7
        nullptr,  // 8
        nullptr,  // 9
    },
};

ActorHandler spawned_unit_handlers_by_stage[SPAWNED_UNIT_STAGE_TYPES][STAGE_COUNT] = {
    // type 10
    {stage1_ally_walker_update, nullptr, stage3_hatch_update, stage4_ally_walker_update, stage5_missile_update,
     stage6_electric_discharge_update, nullptr},
    // type 11
    {nullptr, nullptr, nullptr, stage4_intro_walker_update, nullptr, stage6_electric_discharge_update, nullptr},
    // type 12
    {nullptr, nullptr, nullptr, stage4_drop_container_update, nullptr, stage6_warp_aimed_pod_update, nullptr},
    // type 13
    {nullptr, nullptr, nullptr, stage4_dust_streak_update, nullptr, stage6_warp_ring_pod_update, nullptr},
};

ActorHandler launched_unit_handlers_by_sheet_set[SHEET_SETS][LAUNCHED_UNIT_TYPES] = {
    {  // first set
        half1_aimed_missile_update,  // 0
        half1_crab_update,  // 1
        half1_homing_missile_update,  // 2
        half1_drop_missile_update,  // 3
        nullptr,  // 4
        nullptr,  // 5
        nullptr,  // 6
        nullptr,  // 7
    },
    {  // second set
        half2_swaying_bomb_update,  // 0
        half2_rocket_update,  // 1
        half2_homing_missile_update,  // 2
        half2_aimed_missile_update,  // 3
        half2_squad_flyer_update,  // 4
        half2_fast_squad_flyer_update,  // 5
        half2_roaming_drone_update,  // 6
        half2_strike_drone_update,  // 7
    },
};

ActorHandler scenery_handlers_by_stage[SCENERY_TYPES][STAGE_COUNT] = {
    // type 0
    {stage1_ally_squad_update, stage2_ally_troops_far_update, stage3_burning_wreck_update,
     stage4_balloons_far_update, stage5_cloud_emitter_update, stage6_ceiling_discharge_emitter_update, nullptr},
    // type 1
    {stage1_bombardment_update, stage2_ally_troops_mid_update, stage3_flying_debris_update,
     stage4_balloons_mid_update, stage5_near_cloud_update, stage6_floor_discharge_emitter_update, nullptr},
    // type 2
    {stage1_shell_update, stage2_ally_troops_near_update, stage3_smoke_update, stage4_balloons_near_update,
     stage5_ally_small_ship_update, nullptr, nullptr},
    // type 3
    {stage1_sky_flash_update, nullptr, nullptr, nullptr, stage5_ally_large_ship_update, nullptr, nullptr},
    // type 4
    {stage1_enemy_squad_update, nullptr, nullptr, nullptr, stage5_sky_beam_update, nullptr, nullptr},
    // type 5
    {stage1_ally_shot_update, nullptr, nullptr, nullptr, stage5_small_ship_spawner_update, nullptr, nullptr},
    // type 6
    {stage1_small_blast_update, nullptr, nullptr, nullptr, stage5_large_ship_spawner_update, nullptr, nullptr},
    // type 7
    {stage1_tower_shield_update, nullptr, nullptr, nullptr, stage5_far_explosion_update, nullptr, nullptr},
    // type 8
    {stage1_ally_reinforcement_update, nullptr, nullptr, nullptr, stage5_far_explosion_update, nullptr, nullptr},
    // type 9
    {stage1_enemy_shot_update, nullptr, nullptr, nullptr, stage5_far_cloud_update, nullptr, nullptr},
    // type 10
    {stage1_ally_laser_update, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 11
    {stage1_tower_laser_update, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 12
    {stage1_large_blast_update, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 13
    {stage1_ally_trio_a_update, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 14
    {stage1_ally_trio_b_update, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 15
    {stage1_warship_wreck_update, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Types 12 and 13 run their common handler directly; their entries here only
// keep the rows whole.
PartHandler part_handlers_by_sheet_set[SHEET_SETS][PART_SHEET_TYPES] = {
    {  // first set
        common_walking_legs_update,  // 0
        half1_punch_arm_update,  // 1
        half1_gun_arm_update,  // 2
        half1_leg_update,  // 3
        half1_twin_gun_update,  // 4
        empty_handler,  // 5
        half1_paired_leg_update,  // 6
        half1_small_track_update,  // 7
        half1_large_track_update,  // 8
        half1_turret_update,  // 9
        half1_jointed_leg_update,  // 10
        half1_flyer_gun_update,  // 11
        common_fatal_marker_update,  // 12
        common_target_marker_update,  // 13
        half1_beam_cannon_update,  // 14
        half1_leg_chain_update,  // 15
        half1_walker_gun_update,  // 16
        common_walking_legs_update,  // 17
        half1_leg_chain_update,  // 18
        empty_handler,  // 19
    },
    {  // second set
        common_grounded_walking_legs_update,  // 0
        half2_punch_arm_update,  // 1
        half2_pile_gun_arm_update,  // 2
        common_landing_legs_update,  // 3
        common_long_walking_legs_update,  // 4
        half2_heavy_pile_gun_arm_update,  // 5
        half2_leg_update,  // 6
        half2_rocket_launcher_update,  // 7
        half2_follower_update,  // 8
        half2_turret_update,  // 9
        common_long_walking_legs_update,  // 10
        half2_gun_pod_update,  // 11
        common_fatal_marker_update,  // 12
        common_target_marker_update,  // 13
        half2_missile_bay_update,  // 14
        half2_chain_segment_update,  // 15
        half2_lagging_follower_update,  // 16
        common_grounded_walking_legs_update,  // 17 (stage 5: its arm)
        common_landing_legs_update,  // 18 (stage 5: its gun)
        common_long_walking_legs_update,  // 19
    },
};

// Stage 3's tentacle boss draws its pulsing overlay as part type 43, which is
// the common leg chain elsewhere; stage 5's mechs carry an arm and a gun as the
// second set's types 17 and 18, its walking and landing legs elsewhere (stage
// 5 always plays with the second set).
constexpr StagePartHandler stage_own_part_handlers[STAGE_OWN_PART_HANDLERS] = {
    {3, 43, stage3_boss_overlay_update},
    {5, 17, stage5_arm_update},
    {5, 18, stage5_gun_update},
};

PartHandler part_handlers_by_stage[PART_STAGE_TYPES][STAGE_COUNT] = {
    // type 20
    {stage1_boss_outer_leg_update, stage2_boss_leg_update, stage3_boss_core_update, stage4_boss_leg_update,
     stage5_boss_leg_update, stage6_boss_core_update, stage7_missile_ship_hatch_update},
    // type 21
    {stage1_boss_middle_leg_update, stage2_boss_upper_arm_update, stage3_boss_long_tentacle_update,
     stage4_boss_arm_update, stage5_boss_arm_update, stage6_boss_armor_plate_update, stage7_station_module_update},
    // type 22
    {stage1_boss_arm_update, stage2_boss_punch_arm_update, stage3_boss_long_tentacle_tip_update,
     stage4_boss_knee_update, stage5_boss_overlay_update, stage6_boss_true_form_upper_limb_update, nullptr},
    // type 23
    {stage1_boss_arm_gun_update, stage2_midboss_pod_update, stage3_boss_medium_tentacle_update,
     stage4_boss_cannon_update, stage5_boss_jet_update, stage6_boss_true_form_lower_limb_update, nullptr},
    // type 24
    {stage1_midboss_track_update, stage2_midboss_upper_hull_update, stage3_boss_medium_tentacle_tip_update,
     stage4_boss_mortar_update, stage5_boss_beam_cannon_update, stage6_boss_true_form_plate_update, nullptr},
    // type 25
    {stage1_midboss_core_update, stage2_midboss_hull_update, stage3_boss_short_tentacle_update,
     stage4_boss_laser_update, stage5_mothership_wreck_update, stage6_boss_true_form_segment_update, nullptr},
    // type 26
    {stage1_midboss_turret_update, stage2_midboss_turret_update, stage3_boss_short_tentacle_tip_update,
     empty_handler, stage5_missile_ship_hatch_update, stage6_boss_arm_update, nullptr},
    // type 27
    {stage1_midboss_main_gun_update, stage2_boss_arm_link_update, empty_handler, empty_handler,
     stage5_station_module_update, stage6_boss_fist_update, nullptr},
    // type 28
    {stage1_boss_crab_launcher_update, stage2_boss_gatling_update, common_mech_walking_legs_update,
     common_mech_walking_legs_update, stage5_mothership_beam_update, stage6_midboss_leg_update, nullptr},
    // type 29
    {stage1_midboss_aa_gun_update, stage2_boss_beam_cannon_update, common_mech_jumping_legs_update,
     common_mech_jumping_legs_update, empty_handler, stage6_boss_fist_knuckle_update, nullptr},
    // type 30
    {stage1_boss_exhaust_update, stage2_falling_terrain_piece_update, common_mech_landing_legs_update,
     common_mech_landing_legs_update, stage5_mothership_damage_update, stage6_boss_gun_update, nullptr},
    // type 31
    {stage1_battle_unit_update, common_mech_walking_legs_update, common_mech_left_punch_update,
     stage4_midboss_left_gun_update, stage6_midboss_right_blade_update, stage6_midboss_right_blade_update, nullptr},
    // type 32
    {common_grounded_walking_legs_update, common_mech_jumping_legs_update, stage3_midboss_right_gun_update,
     stage4_midboss_right_cannon_update, stage5_midboss_left_turret_update, stage6_midboss_left_beam_cannon_update,
     nullptr},
    // type 33
    {stage1_ally_walker_arm_update, common_mech_landing_legs_update, common_mech_right_punch_update,
     stage4_midboss_right_gun_update, stage6_midboss_left_blade_update, stage6_midboss_left_blade_update, nullptr},
    // type 34
    {common_landing_legs_update, common_mech_left_punch_update, stage3_midboss_left_gun_update,
     stage4_midboss_left_cannon_update, stage5_midboss_right_turret_update, stage6_midboss_right_beam_cannon_update,
     nullptr},
    // type 35
    {stage1_crab_sprite_update, stage2_mech_midboss_right_gun_update, stage3_midboss_beam_cannon_update,
     stage4_midboss_mortar_update, stage6_midboss_booster_update, stage6_midboss_booster_update, nullptr},
    // type 36
    {stage1_warship_wreck_blast_update, common_mech_right_punch_update, nullptr, stage4_balloon_update,
     stage6_midboss_top_plate_update, stage6_midboss_top_plate_update, nullptr},
    // type 37
    {stage1_tank_gun_update, stage2_mech_midboss_left_gun_update, nullptr, stage4_ally_walker_arm_update,
     stage6_midboss_leg_update, stage6_midboss_flyer_launcher_update, nullptr},
    // type 38
    {nullptr, stage2_mech_midboss_mortar_update, stage3_spider_leg_update, common_walking_legs_update,
     stage6_midboss_flyer_launcher_update, stage6_boss_true_form_core_update, nullptr},
    // type 39
    {nullptr, stage2_ally_troop_update, stage3_spider_beam_update, stage4_intro_walker_gun_update,
     stage5_boss_drone_launcher_update, stage6_boss_true_form_missile_pod_update, nullptr},
    // type 40
    {nullptr, stage2_midboss_missile_bay_update, stage3_elevator_player_update, stage4_container_hatch_update,
     stage5_boss_leg_missile_pod_update, stage6_boss_true_form_ball_launcher_update, nullptr},
    // type 41
    {nullptr, nullptr, stage3_wreck_flame_update, stage4_container_landing_blast_update,
     stage5_boss_body_missile_pod_update, stage6_turret_gun_update, nullptr},
    // type 42
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 43
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    // type 44
    {nullptr, nullptr, stage3_boss_scrolling_overlay_update, stage4_container_wall_update,
     stage5_mothership_thruster_update, stage6_boss_claw_update, nullptr},
};

namespace {

constexpr int FIRST_STAGE_MAP_ENEMY_TYPE = MAP_ENEMY_SHEET_TYPES;
constexpr int FIRST_STAGE_SPAWNED_UNIT_TYPE = SPAWNED_UNIT_SHEET_TYPES;
constexpr int FIRST_STAGE_PART_TYPE = PART_SHEET_TYPES;

int sheet_set_row() { return asset_half == FIRST_SHEET_SET ? 0 : 1; }

// Column of the current stage, or -1 outside the campaign (the control check).
int stage_column() { return stage_number >= FIRST_STAGE && stage_number <= LAST_STAGE ? stage_number - FIRST_STAGE : -1; }

void run(ActorHandler handler, int slot) {
    if (handler) handler(slot);
}

void run(PartHandler handler, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    if (handler) handler(pool, slot, parts, index);
}

void run_common_map_enemy(int type, int slot) {
    run(map_enemy_handlers_by_sheet_set[sheet_set_row()][type], slot);
    if (boss_fight) map_enemy_pool[slot].state = STATE_FREE;
}

void run_stage_map_enemy(int type, int slot) {
    const int column = stage_column();
    if (column >= 0) run(map_enemy_handlers_by_stage[type - FIRST_STAGE_MAP_ENEMY_TYPE][column], slot);
}

void run_common_spawned_unit(int type, int slot) { run(spawned_unit_handlers_by_sheet_set[sheet_set_row()][type], slot); }

void run_stage_spawned_unit(int type, int slot) {
    const int column = stage_column();
    if (column >= 0) run(spawned_unit_handlers_by_stage[type - FIRST_STAGE_SPAWNED_UNIT_TYPE][column], slot);
}

void run_launched_unit(int type, int slot) {
    run(launched_unit_handlers_by_sheet_set[sheet_set_row()][type], slot);
    Actor& unit = launched_unit_pool[slot];
    if (kill_launched_units && (unit.state == STATE_NEW || unit.state == STATE_ACTIVE)) unit.state = STATE_DYING;
}

void run_stage_scenery(int type, int slot) {
    const int column = stage_column();
    if (column >= 0) run(scenery_handlers_by_stage[type][column], slot);
}

// The common part types some stage has its own handler for, one bit a type,
// so that the other types skip the search.
constexpr uint64_t stage_owned_part_types() {
    uint64_t types = 0;
    for (const StagePartHandler& own : stage_own_part_handlers) types |= uint64_t{1} << own.type;
    return types;
}
static_assert(PART_TYPES <= 64, "one bit a part type");
constexpr uint64_t STAGE_OWNED_PART_TYPES = stage_owned_part_types();

// A stage's own handler for a common part type, or null. This and the common
// part dispatch are inline in each type's dispatcher: every part runs through
// one each frame.
inline PartHandler stage_own_part_handler(int type) {
    if (((STAGE_OWNED_PART_TYPES >> type) & 1) == 0) return nullptr;
    for (const StagePartHandler& own : stage_own_part_handlers) {
        if (own.stage == stage_number && own.type == type) return own.handler;
    }
    return nullptr;
}

// Part types whose table entry is their handler itself, with no dispatcher.
constexpr uint64_t DIRECT_PART_TYPES = uint64_t{1} << 12 | uint64_t{1} << 13 | uint64_t{1} << 42;
constexpr int LEG_CHAIN_PART_TYPE = 43;

// The handler a part type's dispatcher picks at this moment, or null.
inline PartHandler chosen_part_handler(int type) {
    if (type < PART_SHEET_TYPES) {
        const PartHandler own = stage_own_part_handler(type);
        return own ? own : part_handlers_by_sheet_set[sheet_set_row()][type];
    }
    // Type 43 is the common leg chain unless the stage has its own.
    if (type == LEG_CHAIN_PART_TYPE) {
        const PartHandler own = stage_own_part_handler(type);
        return own ? own : common_leg_chain_update;
    }
    const int column = stage_column();
    return column >= 0 ? part_handlers_by_stage[type - FIRST_STAGE_PART_TYPE][column] : nullptr;
}

inline void run_common_part(int type, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run(chosen_part_handler(type), pool, slot, parts, index);
}

void run_stage_part(int type, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run(chosen_part_handler(type), pool, slot, parts, index);
}

}  // namespace

void dispatch_map_enemy_type0(int slot) { run_common_map_enemy(0, slot); }
void dispatch_map_enemy_type1(int slot) { run_common_map_enemy(1, slot); }
void dispatch_map_enemy_type2(int slot) { run_common_map_enemy(2, slot); }
void dispatch_map_enemy_type3(int slot) { run_common_map_enemy(3, slot); }
void dispatch_map_enemy_type4(int slot) { run_common_map_enemy(4, slot); }
void dispatch_map_enemy_type5(int slot) { run_common_map_enemy(5, slot); }
void dispatch_map_enemy_type6(int slot) { run_common_map_enemy(6, slot); }
void dispatch_map_enemy_type7(int slot) { run_common_map_enemy(7, slot); }
void dispatch_map_enemy_type8(int slot) { run_common_map_enemy(8, slot); }
void dispatch_map_enemy_type9(int slot) { run_common_map_enemy(9, slot); }
void dispatch_map_enemy_type10(int slot) { run_stage_map_enemy(10, slot); }
void dispatch_map_enemy_type11(int slot) { run_stage_map_enemy(11, slot); }
void dispatch_map_enemy_type12(int slot) { run_stage_map_enemy(12, slot); }
void dispatch_map_enemy_type13(int slot) { run_stage_map_enemy(13, slot); }
void dispatch_map_enemy_type14(int slot) { run_stage_map_enemy(14, slot); }
void dispatch_map_enemy_type15(int slot) { run_stage_map_enemy(15, slot); }
void dispatch_map_enemy_type16(int slot) { run_stage_map_enemy(16, slot); }
void dispatch_map_enemy_type17(int slot) { run_stage_map_enemy(17, slot); }
void dispatch_spawned_unit_type0(int slot) { run_common_spawned_unit(0, slot); }
void dispatch_spawned_unit_type1(int slot) { run_common_spawned_unit(1, slot); }
void dispatch_spawned_unit_type2(int slot) { run_common_spawned_unit(2, slot); }
void dispatch_spawned_unit_type3(int slot) { run_common_spawned_unit(3, slot); }
void dispatch_spawned_unit_type4(int slot) { run_common_spawned_unit(4, slot); }
void dispatch_spawned_unit_type5(int slot) { run_common_spawned_unit(5, slot); }
void dispatch_spawned_unit_type6(int slot) { run_common_spawned_unit(6, slot); }
void dispatch_spawned_unit_type7(int slot) { run_common_spawned_unit(7, slot); }
void dispatch_spawned_unit_type8(int slot) { run_common_spawned_unit(8, slot); }
void dispatch_spawned_unit_type9(int slot) { run_common_spawned_unit(9, slot); }
void dispatch_spawned_unit_type10(int slot) { run_stage_spawned_unit(10, slot); }
void dispatch_spawned_unit_type11(int slot) { run_stage_spawned_unit(11, slot); }
void dispatch_spawned_unit_type12(int slot) { run_stage_spawned_unit(12, slot); }
void dispatch_spawned_unit_type13(int slot) { run_stage_spawned_unit(13, slot); }
void dispatch_launched_unit_type0(int slot) { run_launched_unit(0, slot); }
void dispatch_launched_unit_type1(int slot) { run_launched_unit(1, slot); }
void dispatch_launched_unit_type2(int slot) { run_launched_unit(2, slot); }
void dispatch_launched_unit_type3(int slot) { run_launched_unit(3, slot); }
void dispatch_launched_unit_type4(int slot) { run_launched_unit(4, slot); }
void dispatch_launched_unit_type5(int slot) { run_launched_unit(5, slot); }
void dispatch_launched_unit_type6(int slot) { run_launched_unit(6, slot); }
void dispatch_launched_unit_type7(int slot) { run_launched_unit(7, slot); }
void dispatch_scenery_type0(int slot) { run_stage_scenery(0, slot); }
void dispatch_scenery_type1(int slot) { run_stage_scenery(1, slot); }
void dispatch_scenery_type2(int slot) { run_stage_scenery(2, slot); }
void dispatch_scenery_type3(int slot) { run_stage_scenery(3, slot); }
void dispatch_scenery_type4(int slot) { run_stage_scenery(4, slot); }
void dispatch_scenery_type5(int slot) { run_stage_scenery(5, slot); }
void dispatch_scenery_type6(int slot) { run_stage_scenery(6, slot); }
void dispatch_scenery_type7(int slot) { run_stage_scenery(7, slot); }
void dispatch_scenery_type8(int slot) { run_stage_scenery(8, slot); }
void dispatch_scenery_type9(int slot) { run_stage_scenery(9, slot); }
void dispatch_scenery_type10(int slot) { run_stage_scenery(10, slot); }
void dispatch_scenery_type11(int slot) { run_stage_scenery(11, slot); }
void dispatch_scenery_type12(int slot) { run_stage_scenery(12, slot); }
void dispatch_scenery_type13(int slot) { run_stage_scenery(13, slot); }
void dispatch_scenery_type14(int slot) { run_stage_scenery(14, slot); }
void dispatch_scenery_type15(int slot) { run_stage_scenery(15, slot); }
void dispatch_part_type0(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(0, pool, slot, parts, index);
}
void dispatch_part_type1(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(1, pool, slot, parts, index);
}
void dispatch_part_type2(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(2, pool, slot, parts, index);
}
void dispatch_part_type3(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(3, pool, slot, parts, index);
}
void dispatch_part_type4(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(4, pool, slot, parts, index);
}
void dispatch_part_type5(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(5, pool, slot, parts, index);
}
void dispatch_part_type6(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(6, pool, slot, parts, index);
}
void dispatch_part_type7(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(7, pool, slot, parts, index);
}
void dispatch_part_type8(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(8, pool, slot, parts, index);
}
void dispatch_part_type9(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(9, pool, slot, parts, index);
}
void dispatch_part_type10(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(10, pool, slot, parts, index);
}
void dispatch_part_type11(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(11, pool, slot, parts, index);
}
void dispatch_part_type14(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(14, pool, slot, parts, index);
}
void dispatch_part_type15(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(15, pool, slot, parts, index);
}
void dispatch_part_type16(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(16, pool, slot, parts, index);
}
void dispatch_part_type17(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(17, pool, slot, parts, index);
}
void dispatch_part_type18(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(18, pool, slot, parts, index);
}
void dispatch_part_type19(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(19, pool, slot, parts, index);
}
void dispatch_part_type20(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(20, pool, slot, parts, index);
}
void dispatch_part_type21(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(21, pool, slot, parts, index);
}
void dispatch_part_type22(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(22, pool, slot, parts, index);
}
void dispatch_part_type23(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(23, pool, slot, parts, index);
}
void dispatch_part_type24(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(24, pool, slot, parts, index);
}
void dispatch_part_type25(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(25, pool, slot, parts, index);
}
void dispatch_part_type26(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(26, pool, slot, parts, index);
}
void dispatch_part_type27(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(27, pool, slot, parts, index);
}
void dispatch_part_type28(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(28, pool, slot, parts, index);
}
void dispatch_part_type29(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(29, pool, slot, parts, index);
}
void dispatch_part_type30(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(30, pool, slot, parts, index);
}
void dispatch_part_type31(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(31, pool, slot, parts, index);
}
void dispatch_part_type32(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(32, pool, slot, parts, index);
}
void dispatch_part_type33(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(33, pool, slot, parts, index);
}
void dispatch_part_type34(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(34, pool, slot, parts, index);
}
void dispatch_part_type35(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(35, pool, slot, parts, index);
}
void dispatch_part_type36(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(36, pool, slot, parts, index);
}
void dispatch_part_type37(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(37, pool, slot, parts, index);
}
void dispatch_part_type38(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(38, pool, slot, parts, index);
}
void dispatch_part_type39(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(39, pool, slot, parts, index);
}
void dispatch_part_type40(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(40, pool, slot, parts, index);
}
void dispatch_part_type41(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(41, pool, slot, parts, index);
}
void dispatch_part_type43(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(43, pool, slot, parts, index);
}
void dispatch_part_type44(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(44, pool, slot, parts, index);
}

ActorHandler map_enemy_handlers[MAP_ENEMY_TYPES] = {
    dispatch_map_enemy_type0,
    dispatch_map_enemy_type1,
    dispatch_map_enemy_type2,
    dispatch_map_enemy_type3,
    dispatch_map_enemy_type4,
    dispatch_map_enemy_type5,
    dispatch_map_enemy_type6,
    dispatch_map_enemy_type7,
    dispatch_map_enemy_type8,
    dispatch_map_enemy_type9,
    dispatch_map_enemy_type10,
    dispatch_map_enemy_type11,
    dispatch_map_enemy_type12,
    dispatch_map_enemy_type13,
    dispatch_map_enemy_type14,
    dispatch_map_enemy_type15,
    dispatch_map_enemy_type16,
    dispatch_map_enemy_type17,
};

ActorHandler spawned_unit_handlers[SPAWNED_UNIT_TYPES] = {
    dispatch_spawned_unit_type0,
    dispatch_spawned_unit_type1,
    dispatch_spawned_unit_type2,
    dispatch_spawned_unit_type3,
    dispatch_spawned_unit_type4,
    dispatch_spawned_unit_type5,
    dispatch_spawned_unit_type6,
    dispatch_spawned_unit_type7,
    dispatch_spawned_unit_type8,
    dispatch_spawned_unit_type9,
    dispatch_spawned_unit_type10,
    dispatch_spawned_unit_type11,
    dispatch_spawned_unit_type12,
    dispatch_spawned_unit_type13,
};

ActorHandler launched_unit_handlers[LAUNCHED_UNIT_TYPES] = {
    dispatch_launched_unit_type0,
    dispatch_launched_unit_type1,
    dispatch_launched_unit_type2,
    dispatch_launched_unit_type3,
    dispatch_launched_unit_type4,
    dispatch_launched_unit_type5,
    dispatch_launched_unit_type6,
    dispatch_launched_unit_type7,
};

ActorHandler scenery_handlers[SCENERY_TYPES] = {
    dispatch_scenery_type0,
    dispatch_scenery_type1,
    dispatch_scenery_type2,
    dispatch_scenery_type3,
    dispatch_scenery_type4,
    dispatch_scenery_type5,
    dispatch_scenery_type6,
    dispatch_scenery_type7,
    dispatch_scenery_type8,
    dispatch_scenery_type9,
    dispatch_scenery_type10,
    dispatch_scenery_type11,
    dispatch_scenery_type12,
    dispatch_scenery_type13,
    dispatch_scenery_type14,
    dispatch_scenery_type15,
};

PartHandler part_handlers[PART_TYPES] = {
    dispatch_part_type0,  // 0
    dispatch_part_type1,  // 1
    dispatch_part_type2,  // 2
    dispatch_part_type3,  // 3
    dispatch_part_type4,  // 4
    dispatch_part_type5,  // 5
    dispatch_part_type6,  // 6
    dispatch_part_type7,  // 7
    dispatch_part_type8,  // 8
    dispatch_part_type9,  // 9
    dispatch_part_type10,  // 10
    dispatch_part_type11,  // 11
    common_fatal_marker_update,  // 12
    common_target_marker_update,  // 13
    dispatch_part_type14,  // 14
    dispatch_part_type15,  // 15
    dispatch_part_type16,  // 16
    dispatch_part_type17,  // 17
    dispatch_part_type18,  // 18
    dispatch_part_type19,  // 19
    dispatch_part_type20,  // 20
    dispatch_part_type21,  // 21
    dispatch_part_type22,  // 22
    dispatch_part_type23,  // 23
    dispatch_part_type24,  // 24
    dispatch_part_type25,  // 25
    dispatch_part_type26,  // 26
    dispatch_part_type27,  // 27
    dispatch_part_type28,  // 28
    dispatch_part_type29,  // 29
    dispatch_part_type30,  // 30
    dispatch_part_type31,  // 31
    dispatch_part_type32,  // 32
    dispatch_part_type33,  // 33
    dispatch_part_type34,  // 34
    dispatch_part_type35,  // 35
    dispatch_part_type36,  // 36
    dispatch_part_type37,  // 37
    dispatch_part_type38,  // 38
    dispatch_part_type39,  // 39
    dispatch_part_type40,  // 40
    dispatch_part_type41,  // 41
    common_dash_flame_update,  // 42
    dispatch_part_type43,  // 43
    dispatch_part_type44,  // 44
};

namespace {

// The table as built, so that an entry swapped since is told from its
// dispatcher. Constant initialisation fills part_handlers before this copy.
struct PartHandlerTable {
    PartHandler handler[PART_TYPES];
};
const PartHandlerTable built_part_handlers = [] {
    PartHandlerTable table{};
    for (int type = 0; type < PART_TYPES; ++type) table.handler[type] = part_handlers[type];
    return table;
}();

}  // namespace

void choose_running_part_handlers(PartHandler (&running)[PART_TYPES]) {
    for (int type = 0; type < PART_TYPES; ++type) {
        const PartHandler entry = part_handlers[type];
        const bool dispatched = ((DIRECT_PART_TYPES >> type) & 1) == 0;
        running[type] = dispatched && entry == built_part_handlers.handler[type] ? chosen_part_handler(type) : entry;
    }
}
