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
#include "enemies/turrets_and_launchers.h"
#include "records/game_state.h"
#include "records/stage_table.h"

// Picks the update handler for a map enemy, spawned unit, launched unit, scenery item or part from
// its type, the loaded asset half and the current stage. An outer table indexed by type holds
// small dispatchers; each passes its fixed type number to a helper that reads an inner table and
// calls the entry unless it is null. Sheet-set tables are built in, while stage tables do nothing
// until install_stage_handler_rows fills their column. Parts add a stage override for common
// types. choose_running_part_handlers resolves all part types at once, a snapshot to retake
// whenever asset_half, stage_number or the installed rows change.
void empty_handler(int) {}
// The same name serves both signatures; the element type of the table it is listed in selects the
// overload.
void empty_handler(Actor*, uint16_t, ActorPart*, uint16_t) {}

// Indexed by sheet_set_row() and then by type, so an entry's position is its type number and
// entries cannot be reordered. Types 8 and 9 are null in the second set, and run() skips them
// there.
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

// The stage-chosen tables, a column a stage: empty until the stages hand in
// their rows (install_stage_handler_rows).
ActorHandler map_enemy_handlers_by_stage[MAP_ENEMY_STAGE_TYPES][STAGE_COUNT];

// The same type number can mean a different unit in each set: 3 is a multi-leg walker in the first
// and a flyer in the second. Code that spawns by number therefore depends on which half is loaded.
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

// Rows start at the first type after the sheet-set ones, so type 10 is row 0 and type 13 is row 3.
// Static storage starts out null, which run() treats as nothing to do.
ActorHandler spawned_unit_handlers_by_stage[SPAWNED_UNIT_STAGE_TYPES][STAGE_COUNT];

// All launched types are chosen by sheet set, with no stage table behind them. Types 4 to 7 have
// handlers only in the second set.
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

// Scenery has no sheet-set types, so the row is the type number itself, without the offset the
// other stage tables need.
ActorHandler scenery_handlers_by_stage[SCENERY_TYPES][STAGE_COUNT];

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

// A stage's own handlers of common part types, by stage column and type (from
// the stages' rows), and the types any stage owns, one bit a type, so that the
// other types skip the look-up.
namespace {
// Indexed by column first and type second, the reverse of the by-stage tables, and sized for all
// part types, so no offset is subtracted from the type.
PartHandler stage_own_part_handlers[STAGE_COUNT][PART_TYPES];
// The union over all stages: a set bit only says that some stage owns the type, so the current
// stage's entry can still be null.
uint64_t stage_owned_part_types;
// Shifting a 64-bit value by 64 or more is undefined, so the mask needs a wider form before part
// types can pass that count.
static_assert(PART_TYPES <= 64, "one bit a part type");
}  // namespace

// Type 20 is row 0 and type 44 is row 24. The rows of types 42 and 43 are not read by the
// dispatch: 42 has its handler directly in part_handlers, and 43 is settled before this table is
// consulted.
PartHandler part_handlers_by_stage[PART_STAGE_TYPES][STAGE_COUNT];

namespace {

// These offsets turn a type number into a row of a stage table. They equal the sheet-set counts
// because stage types are numbered straight after the common ones.
constexpr int FIRST_STAGE_MAP_ENEMY_TYPE = MAP_ENEMY_SHEET_TYPES;
constexpr int FIRST_STAGE_SPAWNED_UNIT_TYPE = SPAWNED_UNIT_SHEET_TYPES;
constexpr int FIRST_STAGE_PART_TYPE = PART_SHEET_TYPES;

// Any value of asset_half other than FIRST_SHEET_SET selects the second row, so the result is a
// valid row index whatever the variable holds.
int sheet_set_row() { return asset_half == FIRST_SHEET_SET ? 0 : 1; }

// Column of the current stage, or -1 outside the campaign (the control check).
int stage_column() { return stage_number >= FIRST_STAGE && stage_number <= LAST_STAGE ? stage_number - FIRST_STAGE : -1; }

// A null entry leaves the slot untouched. ActorHandler carries only a slot and no pool, so the
// compiler cannot notice a handler listed in the table of another actor family.
void run(ActorHandler handler, int slot) {
    if (handler) handler(slot);
}

// Parts get the owner's pool as an argument, so one part handler can serve owners from different
// pools.
void run(PartHandler handler, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    if (handler) handler(pool, slot, parts, index);
}

// The type must lie within the sheet-set range, since it indexes the row unchecked; the
// dispatchers for types 0 to 9 guarantee that.
void run_common_map_enemy(int type, int slot) {
    run(map_enemy_handlers_by_sheet_set[sheet_set_row()][type], slot);
    // The handler runs first, so a common map enemy still gets one update during a boss fight
    // before its slot is freed. This happens even if the table entry is null. Stage map enemies
    // are not cleared here.
    if (boss_fight) map_enemy_pool[slot].state = STATE_FREE;
}

// Outside the campaign the column is -1, which would index before the row, so the call is dropped.
// Inside it, type 12 reads row 2 of the stage's column.
void run_stage_map_enemy(int type, int slot) {
    const int column = stage_column();
    if (column >= 0) run(map_enemy_handlers_by_stage[type - FIRST_STAGE_MAP_ENEMY_TYPE][column], slot);
}

// Unlike common map enemies, these are not freed when a boss fight is on.
void run_common_spawned_unit(int type, int slot) { run(spawned_unit_handlers_by_sheet_set[sheet_set_row()][type], slot); }

// Follows the same path as run_stage_map_enemy, with its own offset: type 13 reads row 3.
void run_stage_spawned_unit(int type, int slot) {
    const int column = stage_column();
    if (column >= 0) run(spawned_unit_handlers_by_stage[type - FIRST_STAGE_SPAWNED_UNIT_TYPE][column], slot);
}

// The handler goes first and the kill flag is applied to whatever state it leaves, so a unit the
// handler has just freed is not brought back as dying.
void run_launched_unit(int type, int slot) {
    run(launched_unit_handlers_by_sheet_set[sheet_set_row()][type], slot);
    Actor& unit = launched_unit_pool[slot];
    // Only new and active units are moved to dying. Without the state test, a unit already dying
    // would have its state written again each time, and a free slot would come back to life.
    if (kill_launched_units && (unit.state == STATE_NEW || unit.state == STATE_ACTIVE)) unit.state = STATE_DYING;
}

// No sheet-set fallback exists, so scenery does nothing outside the campaign or where the stage
// left the row null.
void run_stage_scenery(int type, int slot) {
    const int column = stage_column();
    if (column >= 0) run(scenery_handlers_by_stage[type][column], slot);
}

// A stage's own handler for a common part type, or null. This and the common
// part dispatch are inline in each type's dispatcher: every part runs through
// one each frame.
inline PartHandler stage_own_part_handler(int type) {
    // The shift needs a type from 0 to 63. For type 17 it tests bit 17; a clear bit means no stage
    // owns the type, and the stage range check and table read are skipped.
    if (((stage_owned_part_types >> type) & 1) == 0) return nullptr;
    const int column = stage_column();
    // Null comes back both outside the campaign and when only another stage owns the type; callers
    // then fall back to the common handler.
    return column >= 0 ? stage_own_part_handlers[column][type] : nullptr;
}

// Part types whose table entry is their handler itself, with no dispatcher.
constexpr uint64_t DIRECT_PART_TYPES = uint64_t{1} << 12 | uint64_t{1} << 13 | uint64_t{1} << 42;
// Numbered among the stage types but resolved like a common one, with a fixed fallback in place of
// a sheet-set entry.
constexpr int LEG_CHAIN_PART_TYPE = 43;

// The handler a part type's dispatcher picks at this moment, or null.
inline PartHandler chosen_part_handler(int type) {
    // The stage's own handler wins over the sheet-set entry. If one stage owns type 17, that stage
    // gets its own handler, while the others find null in their column and use the entry for the
    // loaded half.
    if (type < PART_SHEET_TYPES) {
        const PartHandler own = stage_own_part_handler(type);
        return own ? own : part_handlers_by_sheet_set[sheet_set_row()][type];
    }
    // Type 43 is the common leg chain unless the stage has its own.
    if (type == LEG_CHAIN_PART_TYPE) {
        // This test has to come before the stage table look-up below, which would otherwise return
        // row 23 and lose the common fallback.
        const PartHandler own = stage_own_part_handler(type);
        return own ? own : common_leg_chain_update;
    }
    // What is left are pure stage types. They have no fallback, so the result is null outside the
    // campaign or for a row the stage did not supply, and whoever calls the result has to check
    // for that.
    const int column = stage_column();
    return column >= 0 ? part_handlers_by_stage[type - FIRST_STAGE_PART_TYPE][column] : nullptr;
}

// The choice is made anew on every call, so a change of stage, asset half or installed rows takes
// effect at the next update without touching part_handlers.
inline void run_common_part(int type, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run(chosen_part_handler(type), pool, slot, parts, index);
}

// Makes the same choice as run_common_part, since chosen_part_handler sorts the types itself; only
// the inline request differs.
void run_stage_part(int type, Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run(chosen_part_handler(type), pool, slot, parts, index);
}

}  // namespace

// Handlers receive a slot but not a type, so each type needs a function of its own with the number
// built in. The number passed must match the function's position in the outer table.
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
// From type 10 on, the stage table is used. Passing a number below 10 to this helper would give a
// negative row.
void dispatch_map_enemy_type10(int slot) { run_stage_map_enemy(10, slot); }
void dispatch_map_enemy_type11(int slot) { run_stage_map_enemy(11, slot); }
void dispatch_map_enemy_type12(int slot) { run_stage_map_enemy(12, slot); }
void dispatch_map_enemy_type13(int slot) { run_stage_map_enemy(13, slot); }
void dispatch_map_enemy_type14(int slot) { run_stage_map_enemy(14, slot); }
void dispatch_map_enemy_type15(int slot) { run_stage_map_enemy(15, slot); }
void dispatch_map_enemy_type16(int slot) { run_stage_map_enemy(16, slot); }
void dispatch_map_enemy_type17(int slot) { run_stage_map_enemy(17, slot); }
// Types 0 to 9 follow the loaded asset half.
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
// Types 10 to 13 follow the current stage and do nothing outside the campaign.
void dispatch_spawned_unit_type10(int slot) { run_stage_spawned_unit(10, slot); }
void dispatch_spawned_unit_type11(int slot) { run_stage_spawned_unit(11, slot); }
void dispatch_spawned_unit_type12(int slot) { run_stage_spawned_unit(12, slot); }
void dispatch_spawned_unit_type13(int slot) { run_stage_spawned_unit(13, slot); }
// All eight go through run_launched_unit, so the kill flag reaches them whichever sheet set is
// loaded.
void dispatch_launched_unit_type0(int slot) { run_launched_unit(0, slot); }
void dispatch_launched_unit_type1(int slot) { run_launched_unit(1, slot); }
void dispatch_launched_unit_type2(int slot) { run_launched_unit(2, slot); }
void dispatch_launched_unit_type3(int slot) { run_launched_unit(3, slot); }
void dispatch_launched_unit_type4(int slot) { run_launched_unit(4, slot); }
void dispatch_launched_unit_type5(int slot) { run_launched_unit(5, slot); }
void dispatch_launched_unit_type6(int slot) { run_launched_unit(6, slot); }
void dispatch_launched_unit_type7(int slot) { run_launched_unit(7, slot); }
// A new scenery type needs a dispatcher here, an entry in scenery_handlers and a row in each
// stage's scenery list, all at the same index.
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
// The pool, slot, parts and index are passed through unchanged; only the type is added.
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
// Types 12 and 13 are left out of this run because part_handlers names their handlers directly.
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
// From here the handler comes from the stage's column alone, and own_parts entries are not
// consulted.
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
// Goes through the common path although its number is in the stage range, because a stage may
// override it and the leg chain handler stands in otherwise. Type 42, just before it, has no
// dispatcher.
void dispatch_part_type43(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_common_part(43, pool, slot, parts, index);
}
void dispatch_part_type44(Actor* pool, uint16_t slot, ActorPart* parts, uint16_t index) {
    run_stage_part(44, pool, slot, parts, index);
}

// The position is the type number. If MAP_ENEMY_TYPES grows without a new entry here, the added
// elements are null rather than a compile error.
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

// Types 0 to 9 lead to the sheet-set table and 10 to 13 to the stage table; moving an entry would
// run another type's handler on the slot.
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

// Holds dispatchers rather than the handlers themselves, because the handler for a type changes
// with the loaded half.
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

// The entries stay the same in every stage; only the column their dispatchers read changes.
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

// Types 12, 13 and 42 point straight at their handlers, and DIRECT_PART_TYPES must list exactly
// these. An entry may be replaced at run time, and choose_running_part_handlers keeps such a
// replacement.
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
    // Wrapping the array in a struct lets the lambda below return it by value, which a bare array
    // does not allow.
    PartHandler handler[PART_TYPES];
};
// An entry must be swapped only after this copy is made. One swapped earlier would be recorded as
// built in, and choose_running_part_handlers would then replace it with the normal choice.
const PartHandlerTable built_part_handlers = [] {
    PartHandlerTable table{};
    for (int type = 0; type < PART_TYPES; ++type) table.handler[type] = part_handlers[type];
    return table;
}();

}  // namespace

// Fills the caller's array with final handlers, so that running a part can skip its dispatcher.
// Entries can be null, for example a stage type outside the campaign, and the null check in run()
// is bypassed, so the caller must make its own.
void choose_running_part_handlers(PartHandler (&running)[PART_TYPES]) {
    for (int type = 0; type < PART_TYPES; ++type) {
        const PartHandler entry = part_handlers[type];
        // Direct types match the built copy too, so comparing entries is not enough. Without this
        // test type 42 would be resolved through the stage table, giving row 22 instead of its
        // dash flame handler.
        const bool dispatched = ((DIRECT_PART_TYPES >> type) & 1) == 0;
        // An entry that still equals its built dispatcher is replaced by the handler that
        // dispatcher would pick now. A swapped entry is kept as it is, so the replacement runs in
        // place of the normal choice.
        running[type] = dispatched && entry == built_part_handlers.handler[type] ? chosen_part_handler(type) : entry;
    }
}

// Replaces one stage's whole column in every stage table, so installing the same stage again
// leaves nothing from the earlier rows. An array already filled by choose_running_part_handlers
// does not follow the change and has to be filled again.
void install_stage_handler_rows(int16_t stage, const StageHandlerRows& rows) {
    // A stage outside the campaign has no column, so the call returns before any table is touched.
    if (stage < FIRST_STAGE || stage > LAST_STAGE) return;
    const int column = stage - FIRST_STAGE;
    // Null rows are copied as well, which clears a type the stage does not use. Row 0 of the
    // stage's list is type 10.
    for (int row = 0; row < MAP_ENEMY_STAGE_TYPES; ++row) map_enemy_handlers_by_stage[row][column] = rows.map_enemies[row];
    for (int row = 0; row < SPAWNED_UNIT_STAGE_TYPES; ++row) {
        spawned_unit_handlers_by_stage[row][column] = rows.spawned_units[row];
    }
    for (int row = 0; row < SCENERY_TYPES; ++row) scenery_handlers_by_stage[row][column] = rows.scenery[row];
    for (int row = 0; row < PART_STAGE_TYPES; ++row) part_handlers_by_stage[row][column] = rows.parts[row];
    // The own parts come as a list of types, not a full column, so the old entries must be cleared
    // first; a type missing from the new list would otherwise keep its former handler.
    for (PartHandler& own : stage_own_part_handlers[column]) own = nullptr;
    for (const StageOwnPartHandler& own : rows.own_parts) {
        // The type is used as an index, so entries out of range are skipped, as are those without
        // a handler. If a type is listed twice, the later handler wins. An entry takes effect only
        // for types that look for an override: 0 to 11, 14 to 19 and 43.
        if (own.handler && own.type >= 0 && own.type < PART_TYPES) stage_own_part_handlers[column][own.type] = own.handler;
    }
    // The mask is rebuilt from all stages instead of just adding bits, because this install may
    // have removed the last owner of a type, while types owned by other stages must keep their
    // bits.
    stage_owned_part_types = 0;
    for (const PartHandler(&stage_own)[PART_TYPES] : stage_own_part_handlers) {
        for (int type = 0; type < PART_TYPES; ++type) {
            // With owners for types 17 and 18 only, the mask becomes 131072 + 262144 = 393216, and
            // other types return from stage_own_part_handler at its first test.
            if (stage_own[type]) stage_owned_part_types |= uint64_t{1} << type;
        }
    }
}
